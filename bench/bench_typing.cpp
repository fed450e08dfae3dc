// Typing into a large C++ file: 2,000 characters of code (letters, spaces, line breaks, braces,
// strings) typed one key at a time in the middle of the file, each keystroke timed until the
// window has repainted what it changed. Reports, as key=value pairs on two lines, the mean,
// median, 99th percentile and worst time per keystroke, the processor time, the part spent before
// the repaint (the key handled: text changed, fold levels and bracket marks updated, status bar
// told), the share of the text area repainted and the five slowest keys.
//
//   bench_typing FILE [--editor=program|spelling|validator|completion|floor|bare] [--keys=N]
//
// program: the main window with FILE opened through it, highlighting from the file's scheme and
// code folding switched on in the editor options, as a user who turned folding on sees it.
// spelling: the same with spelling switched on (F7), its language dictionaries read.
// validator: the same as program, named apart: given an HTML page, the Web Validator (on by
// default) lists its messages while the keys are typed.
// completion: the same window with a completion list of 10,000 words for the scheme, all matching
// the word at the caret; Ctrl+Space timed until the list shows, KEYS times (at most 200).
// floor: one QsciScintilla with the C++ lexer and its own folding, the same file given to
// setText, the same keys at the same place; bare: the same without narrowing its events (below).
//
// Keys go through QTest::keyClick (shortcut override, event filters, the editor's key handler);
// the repaint is the processing of the events that follow, in which the posted update request
// paints every dirty region. Run by bench/typing, which makes the file and sets the two beside
// each other.

#include "base/uConfig.h"
#include "documents/frmSource.h"
#include "editing_aids/uCompletionLists.h"
#include "editing_aids/wdgEditingAids.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgSourceEditor.h"
#include "shell/dlgMain.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <time.h>
#include <vector>

namespace
{
// What is typed, over and over: a statement block as someone writes it, indentation typed by
// hand (automatic indentation is off by default). Every opened brace is closed a few lines later,
// so the fold levels below the caret change and change back.
constexpr char cTyped[] = "    if (count > 10) {\n"
                          "        total += Compute(count, \"a { b\");\n"
                          "        // keep the sum below the limit\n"
                          "    }\n"
                          "    for (int i = 0; i < total; ++i) {\n"
                          "        Log(QStringLiteral(\"%1\").arg(i));\n"
                          "    }\n";

// Counts the paints of the text area and the share of it they cover.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;
    double Area = 0; // sum over the paints of the painted share of the viewport
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++Paints;
            const QSize size = static_cast<QWidget*>(watched)->size();
            qint64 painted = 0;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                painted += qint64(rect.width()) * rect.height();
            Area += double(painted) / std::max<double>(1, double(size.width()) * size.height());
        }
        return false;
    }
};

// The first line past the middle of the text that starts a return statement: a line inside a
// function body, 0-based.
int MiddleLine(const QByteArray& text)
{
    const qsizetype at = text.indexOf("\n    return ", text.size() / 2);
    return at < 0 ? 0 : int(text.left(at + 1).count('\n'));
}

void SettleEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct TStroke {
    char key = 0;
    double handledMs = 0;
    double shownMs = 0;
    double cpuMs = 0; // processor time of this thread until shown: no wait for other processes
    bool painted = false;
    double paintedShare = 0; // of the text area
};

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The first pass over the text is typed untimed: the first time a character is shown, its glyph
// is loaded and shaped, once per run, in both editors alike.
std::vector<TStroke> Type(QWidget& editor, QWidget& viewport, int keys)
{
    for (const char c : std::string_view(cTyped)) {
        if (c == '\n')
            QTest::keyClick(&editor, Qt::Key_Return);
        else
            QTest::keyClick(&editor, c);
        QApplication::processEvents();
    }
    TPaintCounter counter;
    viewport.installEventFilter(&counter);
    std::vector<TStroke> strokes;
    strokes.reserve(size_t(keys));
    const std::string_view typed(cTyped);
    for (int i = 0; i < keys; ++i) {
        const char c = typed[size_t(i) % typed.size()];
        const int paintsBefore = counter.Paints;
        const double areaBefore = counter.Area;
        const double cpuStart = ThreadCpuMs();
        QElapsedTimer timer;
        timer.start();
        if (c == '\n')
            QTest::keyClick(&editor, Qt::Key_Return);
        else
            QTest::keyClick(&editor, c);
        TStroke stroke;
        stroke.key = c;
        stroke.handledMs = double(timer.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        stroke.shownMs = double(timer.nsecsElapsed()) / 1e6;
        stroke.cpuMs = ThreadCpuMs() - cpuStart;
        stroke.painted = counter.Paints > paintsBefore;
        stroke.paintedShare = counter.Area - areaBefore;
        strokes.push_back(stroke);
    }
    viewport.removeEventFilter(&counter);
    return strokes;
}

std::string KeyName(char key)
{
    if (key == '\n')
        return "Enter";
    if (key == ' ')
        return "Space";
    return std::string(1, key);
}

void Report(const char* editorName, const std::vector<TStroke>& strokes, int lines, bool styled,
            bool folding)
{
    std::vector<double> shown;
    double handled = 0;
    double cpu = 0;
    double cpuWorst = 0;
    double paintedShare = 0;
    int painted = 0;
    // Braces change the fold level of every line after them; line breaks add a line.
    double braces = 0, breaks = 0, others = 0;
    int braceCount = 0, breakCount = 0;
    for (const TStroke& stroke : strokes) {
        shown.push_back(stroke.shownMs);
        handled += stroke.handledMs;
        cpu += stroke.cpuMs;
        cpuWorst = std::max(cpuWorst, stroke.cpuMs);
        painted += stroke.painted ? 1 : 0;
        paintedShare += stroke.paintedShare;
        if (stroke.key == '{' || stroke.key == '}') {
            braces += stroke.shownMs;
            ++braceCount;
        } else if (stroke.key == '\n') {
            breaks += stroke.shownMs;
            ++breakCount;
        } else {
            others += stroke.shownMs;
        }
    }
    const int otherCount = int(strokes.size()) - braceCount - breakCount;
    const size_t n = shown.size();
    const double mean = std::accumulate(shown.begin(), shown.end(), 0.0) / double(n);
    const auto worst =
        std::max_element(strokes.begin(), strokes.end(),
                         [](const TStroke& a, const TStroke& b) { return a.shownMs < b.shownMs; });
    std::sort(shown.begin(), shown.end());
    const auto over = [&shown](double ms) {
        return long(shown.end() - std::upper_bound(shown.begin(), shown.end(), ms));
    };
    std::printf("editor=%s keys=%zu lines=%d styled=%d folding=%d painted=%d mean_ms=%.3f "
                "median_ms=%.3f p99_ms=%.3f worst_ms=%.3f worst_key=%ld worst_handled_ms=%.3f "
                "worst_char=%s handled_mean_ms=%.3f over_2ms=%ld over_16ms=%ld brace_mean_ms=%.3f "
                "enter_mean_ms=%.3f other_mean_ms=%.3f cpu_mean_ms=%.3f cpu_worst_ms=%.3f "
                "painted_share=%.3f\n",
                editorName, n, lines, int(styled), int(folding), painted, mean, shown[n / 2],
                shown[std::min(n - 1, n * 99 / 100)], worst->shownMs, long(worst - strokes.begin()),
                worst->handledMs, KeyName(worst->key).c_str(), handled / double(n), over(2.0),
                over(16.0), braces / std::max(1, braceCount), breaks / std::max(1, breakCount),
                others / std::max(1, otherCount), cpu / double(n), cpuWorst,
                paintedShare / double(n));
    // The five slowest keystrokes, as index:key:milliseconds.
    std::vector<size_t> order(strokes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const size_t shownCount = std::min<size_t>(5, order.size());
    std::partial_sort(
        order.begin(), order.begin() + long(shownCount), order.end(),
        [&strokes](size_t a, size_t b) { return strokes[a].shownMs > strokes[b].shownMs; });
    QByteArray slowest;
    for (size_t i = 0; i < shownCount; ++i) {
        const TStroke& stroke = strokes[order[i]];
        if (i)
            slowest += ',';
        slowest += QByteArray::number(qulonglong(order[i])) + ':' + KeyName(stroke.key).c_str() +
                   ':' + QByteArray::number(stroke.shownMs, 'f', 1);
    }
    std::printf("editor=%s slowest=%s\n", editorName, slowest.constData());
}

int RunProgram(const QString& path, int keys, bool spelling, const char* name)
{
    // Spelling on: every new text window underlines unknown words in comments and strings.
    if (spelling) {
        TRegistry registry;
        if (!registry.OpenKey(SettingsRoot() + QStringLiteral("Spell\\"), true))
            return 1;
        registry.WriteBool(QStringLiteral("Enabled"), true);
        registry.CloseKey();
    }
    // Code folding is off by default; the stored option turns it on for every new text window.
    {
        TRegistry registry;
        if (!registry.OpenKey(SettingsRoot() + QStringLiteral("Editor\\"), true))
            return 1;
        registry.WriteBool(QStringLiteral("CodeFolding"), true);
        registry.CloseKey();
    }
    TMainDialog window;
    window.show();
    TPageEditor* page = window.OpenFile(path);
    auto* form = dynamic_cast<TFormSource*>(TMainDialog::FormOfPage(page));
    if (!form) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    TSourceEditor& editor = form->Editor();
    // The language dictionaries are read in the background; the keys are timed once they are
    // there, while the lines below the shown ones are still being checked in idle slices.
    if (spelling)
        window.EditingAids().Spelling().WaitForLanguageDictionaries();
    // A document this size gets its first fold scan in slices while the program is idle.
    QElapsedTimer scan;
    scan.start();
    while (form->FoldScanPending() && scan.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const int line = MiddleLine(QByteArray(editor.Utf8Text().data(), editor.Utf8Text().size()));
    window.activateWindow();
    editor.setFocus();
    editor.SetCaretLine(line + 1);
    editor.SetCaretColumn(1);
    SettleEvents(300);
    const bool folding = editor.Flag(TEditorFlag::efCodeFolding) && editor.OwnFoldLevels();
    const bool styled = editor.HasStyles() && editor.lexer();
    const std::vector<TStroke> strokes = Type(editor, *editor.viewport(), keys);
    Report(name, strokes, editor.LineCount(), styled, folding);
    // The typed text is never saved: the window goes without asking.
    editor.SetModified(false);
    return 0;
}

// bare: QScintilla as it comes. floor: with the two remedies our editor applies to QScintilla's
// accessibility support, which otherwise re-reads the document from its start on every insertion
// and counts the characters from the start to the caret on every update of the view: the
// modification events are narrowed, and the accessible is a plain editable-text widget. Without
// them the floor would time those walks rather than the control.
QAccessibleInterface* PlainAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QsciScintilla") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

// Ctrl+Space with a completion list of 10,000 words, all of which begin with the word at the
// caret: the time from the command to the list shown, over the given number of openings.
int RunCompletion(const QString& path, int openings)
{
    const QString folder = TCompletionLists::FolderOf(UserDataFolder(), QStringLiteral("C++ File"));
    QDir().mkpath(folder);
    QFile list(folder + QStringLiteral("insert"));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < 10000; ++i)
        list.write(QStringLiteral("word%1\n").arg(i, 5, 10, QLatin1Char('0')).toLatin1());
    list.close();

    TMainDialog window;
    window.show();
    TPageEditor* page = window.OpenFile(path);
    auto* form = dynamic_cast<TFormSource*>(TMainDialog::FormOfPage(page));
    auto* command = window.findChild<QAction*>(QStringLiteral("actEditCodeCompletion"));
    if (!form || !command) {
        std::fprintf(stderr, "cannot open %s or find the command\n", qPrintable(path));
        return 1;
    }
    TSourceEditor& editor = form->Editor();
    window.activateWindow();
    editor.setFocus();
    editor.SetCaretLine(MiddleLine(QByteArray(editor.Utf8Text().data(), editor.Utf8Text().size())));
    editor.SetCaretColumn(1);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, QStringLiteral("wor"));
    SettleEvents(300);
    std::vector<double> times;
    for (int i = 0; i < openings; ++i) {
        QElapsedTimer timer;
        timer.start();
        command->trigger();
        while (!editor.isListActive() && timer.elapsed() < 5000)
            QApplication::processEvents();
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!editor.isListActive()) {
            std::fprintf(stderr, "the list did not open\n");
            return 1;
        }
        editor.cancelList();
        SettleEvents(20);
    }
    std::sort(times.begin(), times.end());
    std::printf("editor=completion words=10000 openings=%d median_ms=%.2f worst_ms=%.2f\n",
                openings, times[times.size() / 2], times.back());
    // The typed text is never saved: the window goes without asking.
    editor.SetModified(false);
    return 0;
}

int RunFloor(const QString& path, int keys, bool bare)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray text = file.readAll();
    if (!bare)
        QAccessible::installFactory(PlainAccessible);
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerCPP(&editor));
    editor.setFolding(QsciScintilla::BoxedTreeFoldStyle);
    editor.setMarginLineNumbers(0, true);
    editor.setMarginWidth(0, QStringLiteral("0000000"));
    if (!bare)
        editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                             QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                 QsciScintillaBase::SC_MOD_BEFOREDELETE);
    editor.setText(QString::fromUtf8(text));
    editor.resize(1000, 700);
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    editor.setCursorPosition(MiddleLine(text), 0);
    editor.ensureCursorVisible();
    SettleEvents(300);
    const std::vector<TStroke> strokes = Type(editor, *editor.viewport(), keys);
    Report(bare ? "bare" : "floor", strokes, editor.lines(), true, true);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and the runtime folder of this run only: the user's own are never read or written.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toLocal8Bit());

    QApplication app(argc, argv);
    TSettingsStore::Instance().SetFilePath(SettingsFilePath());
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(
            stderr,
            "usage: bench_typing FILE [--editor=program|spelling|validator|completion|floor|"
            "bare] "
            "[--keys=N]\n");
        return 2;
    }
    const QString path = QDir(QDir::currentPath()).absoluteFilePath(args.at(1));
    QString editor = QStringLiteral("program");
    int keys = 2000;
    for (const QString& arg : args.mid(2)) {
        if (arg.startsWith(QStringLiteral("--editor=")))
            editor = arg.mid(9);
        else if (arg.startsWith(QStringLiteral("--keys=")))
            keys = std::max(1, arg.mid(7).toInt());
    }
    if (editor == QStringLiteral("program") || editor == QStringLiteral("spelling") ||
        editor == QStringLiteral("validator"))
        return RunProgram(path, keys, editor == QStringLiteral("spelling"), qPrintable(editor));
    if (editor == QStringLiteral("completion"))
        return RunCompletion(path, std::min(keys, 200));
    if (editor == QStringLiteral("floor") || editor == QStringLiteral("bare"))
        return RunFloor(path, keys, editor == QStringLiteral("bare"));
    std::fprintf(stderr, "unknown editor %s\n", qPrintable(editor));
    return 2;
}
