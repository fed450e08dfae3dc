// Opens one large file into a source editor control the way a text page does (blocks read from
// the file, decoded when the file is 8-bit, handed to the document loader) and reports, as one
// line of key=value pairs: the time until the control is shown and editable, the peak resident
// memory, and optionally the time of typing one character in the middle of the document.
//
//   bench_open_large FILE [--encoding=utf8|ansi] [--styles=auto|on|off] [--insert]
//
// Run by bench/open-large, which makes the files and sets the figures beside `wc -l`.

#include "documents/uCharsetStream.h"
#include "platform/wdgSourceEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <Qsci/qscilexercpp.h>
#include <cstdio>
#include <sys/resource.h>

namespace
{
qint64 PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

void PaintNow(TSourceEditor& editor)
{
    editor.viewport()->repaint();
    QApplication::processEvents();
}

// Styling follows the view: what lies before it is styled in the background. Lets that finish so
// that the keystrokes below are timed alone; answers how long it took.
double StyleUpToView(TSourceEditor& editor)
{
    QElapsedTimer timer;
    timer.start();
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    while (editor.HasStyles() && editor.lexer() &&
           editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < caret &&
           timer.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return timer.nsecsElapsed() / 1e9;
}

// The exact UTF-8 size of an 8-bit file in a single-byte charset: every byte value decodes to
// text of one length, so a histogram of the bytes gives it (one quick pass over the file).
qint64 DecodedSize(QFile& file)
{
    qint64 lengths[256];
    for (int byte = 0; byte < 256; ++byte)
        lengths[byte] = DecodeText(QByteArray(1, char(byte)), teAnsi, cCharsetWindows).text.size();
    qint64 counts[256] = {};
    QByteArray block(qint64(4) << 20, Qt::Uninitialized);
    for (qint64 n; (n = file.read(block.data(), block.size())) > 0;)
        for (qint64 i = 0; i < n; ++i)
            ++counts[static_cast<unsigned char>(block[i])];
    file.seek(0);
    qint64 total = 0;
    for (int byte = 0; byte < 256; ++byte)
        total += counts[byte] * lengths[byte];
    return total;
}

struct TKeystroke {
    double editMs = 0;  // the key press handled: the text changed, the handlers ran
    double shownMs = 0; // and the view repainted
};

TKeystroke TypeOneCharacter(TSourceEditor& editor)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &release);
    TKeystroke keystroke;
    keystroke.editMs = timer.nsecsElapsed() / 1e6;
    QApplication::processEvents();
    keystroke.shownMs = timer.nsecsElapsed() / 1e6;
    return keystroke;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_open_large FILE [--encoding=utf8|ansi] "
                             "[--styles=auto|on|off] [--insert]\n");
        return 2;
    }
    const QString path = args.at(1);
    const bool ansi = args.contains(QStringLiteral("--encoding=ansi"));
    const bool insert = args.contains(QStringLiteral("--insert"));
    QString styles = QStringLiteral("auto");
    for (const QString& arg : args)
        if (arg.startsWith(QStringLiteral("--styles=")))
            styles = arg.mid(9);

    TSourceEditor::SetLexerFactory(
        [](int, QObject* parent) -> QsciLexer* { return new QsciLexerCPP(parent); });
    TSourceEditor editor;
    editor.resize(1000, 700);
    if (styles == QStringLiteral("on"))
        editor.SetUnstyledThreshold(std::numeric_limits<qint64>::max());
    else if (styles == QStringLiteral("off"))
        editor.SetUnstyledThreshold(0);
    const qint64 baseline = PeakResidentBytes();

    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    const qint64 size = file.size();
    constexpr qint64 cBlock = qint64(4) << 20;
    QByteArray block(cBlock, Qt::Uninitialized);
    QByteArray decoded;
    TTextDecoder decoder(teAnsi, cCharsetWindows);
    // The control reserves the text it is told about; growing later copies the whole buffer.
    editor.BeginLoad(ansi ? DecodedSize(file) : size);
    for (;;) {
        const qint64 n = file.read(block.data(), cBlock);
        if (n <= 0)
            break;
        const QByteArrayView bytes(block.constData(), n);
        if (ansi) {
            decoded.clear();
            decoder.Feed(bytes, decoded);
            editor.AppendLoad(decoded);
        } else {
            editor.AppendLoad(bytes);
        }
    }
    if (ansi) {
        decoded.clear();
        decoder.Finish(decoded);
        editor.AppendLoad(decoded);
    }
    editor.EndLoad();
    const double loadSeconds = timer.nsecsElapsed() / 1e9;
    editor.SetHighlighter(0);
    editor.show();
    PaintNow(editor);
    const double editableSeconds = timer.nsecsElapsed() / 1e9;
    const qint64 peak = PeakResidentBytes();

    std::printf("file_bytes=%lld text_bytes=%lld lines=%d styled=%d load_s=%.3f editable_s=%.3f "
                "peak_rss_bytes=%lld baseline_rss_bytes=%lld peak_per_byte=%.3f "
                "added_per_byte=%.3f",
                (long long)size, (long long)editor.Utf8Text().size(), editor.LineCount(),
                int(editor.HasStyles()), loadSeconds, editableSeconds, (long long)peak,
                (long long)baseline, double(peak) / double(size),
                double(peak - baseline) / double(size));

    if (insert) {
        editor.SetCaretLine(editor.LineCount() / 2);
        editor.SetCaretColumn(5);
        PaintNow(editor);
        const double backgroundSeconds = StyleUpToView(editor);
        const TKeystroke first = TypeOneCharacter(editor);
        constexpr int cMore = 20;
        TKeystroke next;
        for (int i = 0; i < cMore; ++i) {
            const TKeystroke one = TypeOneCharacter(editor);
            next.editMs += one.editMs / cMore;
            next.shownMs += one.shownMs / cMore;
        }
        // A keystroke a quarter of the document away: the gap of the buffer moves again.
        editor.SetCaretLine(editor.LineCount() / 4);
        PaintNow(editor);
        StyleUpToView(editor);
        const TKeystroke moved = TypeOneCharacter(editor);
        std::printf(" background_styling_s=%.2f", backgroundSeconds);
        std::printf(" insert_edit_ms=%.2f insert_shown_ms=%.2f next_edit_ms=%.2f "
                    "next_shown_ms=%.2f elsewhere_edit_ms=%.2f elsewhere_shown_ms=%.2f",
                    first.editMs, first.shownMs, next.editMs, next.shownMs, moved.editMs,
                    moved.shownMs);
    }
    std::printf("\n");
    return 0;
}
