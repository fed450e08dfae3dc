// The floor of the start-up benchmark: the least a Qt program can do to show a source file with
// QScintilla. One QsciScintilla as the only window, the C++ lexer set, the file read whole and
// given to setText, then the program ends as soon as the text area has been painted once, without
// any teardown, as TESSARY_BENCH_QUIT_AFTER_PAINT ends the program. It prints nothing.
//
//   bench_startup_floor FILE
//
// Run by bench/startup beside the program itself.

#include <QApplication>
#include <QFile>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <cstdio>
#include <cstdlib>

namespace
{
class TExitAfterFirstPaint : public QObject
{
public:
    explicit TExitAfterFirstPaint(QWidget* viewport)
        : m_viewport(viewport)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint && !m_exiting) {
            m_exiting = true;
            QMetaObject::invokeMethod(
                qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_viewport;
    bool m_exiting = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup_floor FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerCPP(&editor));
    editor.setText(QString::fromUtf8(file.readAll()));
    editor.resize(1000, 700);
    TExitAfterFirstPaint quit(editor.viewport());
    editor.viewport()->installEventFilter(&quit);
    editor.show();
    return app.exec();
}
