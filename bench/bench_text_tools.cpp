// The text transformations on a 100 MB document, each as a page command on the real editor
// control (one undo step, on Qt's offscreen platform unless a display is given), beside the Unix
// tool that does the same to the same file: upper case against `tr a-z A-Z`, Sort Selection
// (ascending, ignoring case) against `sort -f`, Delete Blank Lines against `grep -v '^$'`. The
// tools write to /dev/null. Prints one line per command: our seconds, the tool's, and the ratio.
//
//   bench_text_tools [MEGABYTES]   (default 100)

#include "documents/uPageSource.h"
#include "platform/wdgSourceEditor.h"
#include "texttools/uTextTransform.h"
#include "uBenchPageWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace
{

// Lines of 0 to 80 letters and blanks, one in eight of them empty, seeded: the same bytes every
// run.
QByteArray MakeText(qint64 bytes)
{
    QRandomGenerator random(17);
    QByteArray text;
    text.reserve(bytes + 100);
    while (text.size() < bytes) {
        if (random.bounded(8) == 0) {
            text += '\n';
            continue;
        }
        const int length = int(random.bounded(80));
        for (int i = 0; i < length; ++i) {
            const int kind = int(random.bounded(30));
            text += kind < 5 ? ' ' : char((kind < 18 ? 'a' : 'A') + random.bounded(26));
        }
        text += '\n';
    }
    return text;
}

double ToolSeconds(const QString& program, const QStringList& arguments, const QString& input)
{
    QProcess process;
    process.setStandardInputFile(input);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessEnvironment([] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return environment;
    }());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() > 1)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

double PageSeconds(const QByteArray& text, const std::function<void(TPageSource&)>& command)
{
    TBenchPageWindow window;
    TSourceEditor buffer;
    buffer.BeginLoad(text.size());
    buffer.AppendLoad(text);
    buffer.EndLoad();
    TPageSource page(buffer, &window);
    QElapsedTimer timer;
    timer.start();
    command(page);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!buffer.CanUndo())
        fprintf(stderr, "the command left no undo step\n");
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("text.txt"));
    const QByteArray text = MakeText(megabytes << 20);
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 2;
    }
    const struct {
        const char* Name;
        std::function<void(TPageSource&)> Command;
        QString Tool;
        QStringList Arguments;
    } rows[] = {
        {"upper-case",
         [](TPageSource& page) {
             page.SelectAll();
             ChangeCaseInPage(page, TCaseChange::ccUpper);
         },
         QStringLiteral("tr"),
         {QStringLiteral("a-z"), QStringLiteral("A-Z")}},
        {"sort",
         [](TPageSource& page) {
             page.SelectAll();
             SortSelectionInPage(page, {});
         },
         QStringLiteral("sort"),
         {QStringLiteral("-f")}},
        {"delete-blank-lines",
         [](TPageSource& page) { DeleteBlankLinesInPage(page); },
         QStringLiteral("grep"),
         {QStringLiteral("-v"), QStringLiteral("^$")}},
    };
    printf("%-20s %10s %10s %8s  (%lld MB)\n", "command", "tessary_s", "tool_s", "ratio",
           static_cast<long long>(megabytes));
    for (const auto& row : rows) {
        const double ours = PageSeconds(text, row.Command);
        const double tool = ToolSeconds(row.Tool, row.Arguments, input);
        printf("%-20s %10.2f %10.2f %8.2f\n", row.Name, ours, tool, tool > 0 ? ours / tool : 0.0);
        fflush(stdout);
    }
    return 0;
}
