// The console: the end marker, quoting for the shell, the runner on a real shell, and the panel.

#include "console/pnlConsole.h"
#include "console/uConsoleRunner.h"
#include "support/TestScreenshot.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Runs the line through the shell's -c option and returns its standard output, decoded as UTF-8,
// to see what the shell itself makes of a quoted name.
QString RunShell(const QString& shell, const QString& line)
{
    QProcess process;
    process.start(shell, {QStringLiteral("-c"), line});
    // If the process outlives cWaitDeadlineMs, whatever it wrote so far is returned and the
    // comparison fails.
    process.waitForFinished(cWaitDeadlineMs);
    return QString::fromUtf8(process.readAll());
}

class ConsoleRunnerTest : public TIsolatedTest
{
protected:
    // Runs a command to its end; the output.
    QString RunToEnd(const QString& command)
    {
        QString output;
        const auto connection = QObject::connect(&Runner, &TConsoleRunner::Output,
                                                 [&](const QString& text) { output += text; });
        QSignalSpy finished(&Runner, &TConsoleRunner::Finished);
        Runner.Run(command);
        EXPECT_TRUE(WaitFor([&] { return finished.count() > 0; })) << command.toStdString();
        // The lambda holds the local output by reference, so the connection must go before
        // returning or later runs on the same Runner would write into a dead variable.
        QObject::disconnect(connection);
        return output;
    }
    // One runner per test, reused across several runs within it.
    TConsoleRunner Runner;
};

using ConsolePanelTest = ConsoleRunnerTest;
} // namespace

TEST(ConsoleMarkerTest, TheMarkerIsFoundWhereverTheChunksSplitIt)
{
    const QString marker = QStringLiteral("--end-0123--");
    // The marker stands on its own line after output that ends in "exit"; everything except the
    // marker is shown, the text after it included.
    const QString stream = QStringLiteral("out\nexit\n") + marker + QStringLiteral("\nlate\n");
    // Every split of the stream into two chunks gives the same text and one end.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        // A fresh filter for each cut; a marker split across the two chunks must still be found
        // once and removed.
        TConsoleOutputFilter filter(marker);
        QString shown = filter.Feed(stream.left(cut));
        const bool early = filter.Finished();
        shown += filter.Feed(stream.mid(cut));
        EXPECT_TRUE(filter.Finished()) << cut;
        // indexOf(marker) is 9 and the marker has 12 characters, so Finished must already be true
        // after the first chunk exactly for cuts of 21 and more.
        EXPECT_EQ(early, cut >= stream.indexOf(marker) + marker.size()) << cut;
        EXPECT_EQ(shown, QStringLiteral("out\nexit\nlate\n")) << cut;
    }
    // A part of the marker that does not go on is shown after all.
    TConsoleOutputFilter filter(marker);
    // "--end-" could begin the marker; once "9" shows it does not, the held text is shown after
    // all, by Flush at the latest.
    QString shown = filter.Feed(QStringLiteral("a--end-"));
    shown += filter.Feed(QStringLiteral("9"));
    shown += filter.Flush();
    EXPECT_EQ(shown, QStringLiteral("a--end-9"));
    EXPECT_FALSE(filter.Finished());
}

TEST(ConsoleShellTest, FoldersAreQuotedSoTheyAreEnteredNeverRun)
{
    // Names with metacharacters, quotes, a backslash, a newline and a leading dash; each must come
    // back from printf unchanged, proving it reached the shell as one literal word.
    const QStringList names = {
        QStringLiteral("plain"),     QStringLiteral("a;b"),   QStringLiteral("x$(touch y)"),
        QStringLiteral("it's"),      QStringLiteral("`id`"),  QStringLiteral("back\\slash"),
        QStringLiteral("new\nline"), QStringLiteral("-dash"), QStringLiteral("\"quoted\" *"),
    };
    for (const QString& shell : {QStringLiteral("/bin/sh"), QStringLiteral("/bin/bash")}) {
        // A shell not present on this machine is skipped.
        if (!QFileInfo(shell).isExecutable())
            continue;
        for (const QString& name : names)
            EXPECT_EQ(RunShell(shell, QStringLiteral("printf '%s' ") + QuoteForShell(name, shell)),
                      name)
                << shell.toStdString() << ": " << name.toStdString();
    }
    // For fish, a single quote and a backslash inside single quotes are each escaped with a
    // backslash.
    EXPECT_EQ(QuoteForShell(QStringLiteral("it's \\"), QStringLiteral("/usr/bin/fish")),
              QStringLiteral("'it\\'s \\\\'"));
    // An absolute bash path is kept; an empty value, /usr/bin/python3 and the bare name bash all
    // give /bin/sh.
    EXPECT_EQ(ConsoleShell(QStringLiteral("/bin/bash")), QStringLiteral("/bin/bash"));
    EXPECT_EQ(ConsoleShell(QString()), QStringLiteral("/bin/sh"));
    EXPECT_EQ(ConsoleShell(QStringLiteral("/usr/bin/python3")), QStringLiteral("/bin/sh"));
    EXPECT_EQ(ConsoleShell(QStringLiteral("bash")), QStringLiteral("/bin/sh"));
}

TEST_F(ConsoleRunnerTest, ARunEndsAtItsMarkerNotAtOutputThatLooksLikeAnEnd)
{
    Runner.SetShell(QStringLiteral("/bin/sh"));
    // Output reading "exit" does not end the run; only the runner's own marker does.
    EXPECT_EQ(RunToEnd(QStringLiteral("echo one; echo exit")), QStringLiteral("one\nexit\n"));
    EXPECT_EQ(RunToEnd(QStringLiteral("printf 'no line break'")), QStringLiteral("no line break"));
    // The CR LF inside the command is taken as a line break, so two commands run.
    EXPECT_EQ(RunToEnd(QStringLiteral("echo a\r\necho b")), QStringLiteral("a\nb\n"));
    // An empty command still finishes, with empty output.
    EXPECT_EQ(RunToEnd(QString()), QString());
    // A program reading the shell's input may see the marker's command, never the marker itself,
    // and it gets the end of its input instead of waiting for ever.
    const QString echoed = RunToEnd(QStringLiteral("cat"));
    EXPECT_FALSE(
        echoed.contains(QRegularExpression(QStringLiteral("--tessary-end-[0-9a-f]{32}--"))))
        << echoed.toStdString();
    EXPECT_FALSE(Runner.IsRunning());
    // Standard error is shown along with standard output.
    EXPECT_EQ(RunToEnd(QStringLiteral("echo err >&2")), QStringLiteral("err\n"));
    // Output is decoded as UTF-8: the two octal bytes become one character.
    EXPECT_EQ(RunToEnd(QStringLiteral("printf '\\303\\251\\n'")), QStringLiteral("\u00e9\n"));
}

TEST_F(ConsoleRunnerTest, RunsStartInTheFolderAndAWeirdFolderNameRunsNothing)
{
    // The name holds a command substitution and a semicolon; had any part of it run, a file y
    // would appear in the test folder or the new folder.
    const QString folder = TestFolder() + QStringLiteral("/x$(touch y);a");
    ASSERT_TRUE(QDir().mkpath(folder));
    Runner.SetShell(QStringLiteral("/bin/sh"));
    // From the test folder the quoted cd must land in the odd folder; then SetFolder with that
    // folder must start the run there directly.
    Runner.SetFolder(TestFolder());
    EXPECT_EQ(RunToEnd(QStringLiteral("cd ") + QuoteForShell(folder, Runner.Shell()) +
                       QStringLiteral("; pwd")),
              folder + u'\n');
    Runner.SetFolder(folder);
    EXPECT_EQ(RunToEnd(QStringLiteral("pwd")), folder + u'\n');
    EXPECT_FALSE(QFileInfo::exists(TestFolder() + QStringLiteral("/y")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/y")));
}

TEST_F(ConsoleRunnerTest, StopEndsTheShellAndEverythingItStarted)
{
    const QString pidFile = TestFolder() + QStringLiteral("/pid");
    Runner.SetShell(QStringLiteral("/bin/sh"));
    // The shell starts sleep in the background, writes its pid to a file and waits, so the runner
    // stays busy and the shell has a child to end.
    Runner.Run(QStringLiteral("sleep 100 & echo $! > '%1'; wait").arg(pidFile));
    ASSERT_TRUE(WaitFor([&] { return !ReadFile(pidFile).trimmed().isEmpty(); }));
    const int pid = ReadFile(pidFile).trimmed().toInt();
    ASSERT_GT(pid, 0);
    QElapsedTimer timer;
    timer.start();
    Runner.Stop();
    EXPECT_FALSE(Runner.IsRunning());
    // The child counts as ended once /proc has no entry for it or its stat shows state Z, a zombie
    // awaiting its parent.
    EXPECT_TRUE(WaitFor([&] {
        return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) ||
               ReadFile(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") Z ");
    })) << "the shell's child lives on";
}

TEST_F(ConsolePanelTest, RunShowsOutputKeepsHistoryAndStopBreaksAtOnce)
{
    // Passing the actions lets the panel enable run while idle and stop while busy.
    QAction run(QStringLiteral("Run"));
    QAction stop(QStringLiteral("Stop"));
    TConsolePanel panel(&run, &stop);
    panel.Runner().SetShell(QStringLiteral("/bin/sh"));
    panel.show();
    QSignalSpy finished(&panel, &TConsolePanel::RunFinished);

    // While a run is in progress, run and the command box are disabled and stop is enabled; when
    // it finishes this flips back.
    panel.Run(QStringLiteral("echo $HOME"));
    EXPECT_FALSE(run.isEnabled());
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_FALSE(panel.CommandBox()->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    // Text holds only the latest run's output, with $HOME expanded by the shell.
    EXPECT_EQ(panel.Text(), qEnvironmentVariable("HOME") + u'\n');
    EXPECT_TRUE(run.isEnabled());
    EXPECT_FALSE(stop.isEnabled());

    panel.Run(QStringLiteral("echo $HOME"));
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 2; }));
    panel.Run(QStringLiteral("echo one\necho two"));
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 3; }));
    EXPECT_EQ(panel.Text(), QStringLiteral("one\ntwo\n"));
    // The same command run twice gives one entry, and the latest command is at index 0.
    EXPECT_EQ(panel.CommandBox()->count(), 2) << "the same command twice is kept once";
    EXPECT_EQ(panel.CommandBox()->itemText(0), QStringLiteral("echo one\necho two"));

    panel.Run(QStringLiteral("echo started; sleep 100"));
    ASSERT_TRUE(WaitFor([&] { return panel.Text().contains(QLatin1String("started")); }));
    QElapsedTimer timer;
    timer.start();
    // Stop must not wait for sleep 100: it returns within five seconds and appends the break line
    // after the output so far.
    panel.Stop();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(panel.Text(), QStringLiteral("started\n----->BREAK\n"));
    EXPECT_TRUE(panel.CommandBox()->isEnabled());
    EXPECT_TRUE(run.isEnabled());
    EXPECT_FALSE(panel.IsRunning());
    Screenshot(panel, QStringLiteral("console-panel"));
}

TEST_F(ConsolePanelTest, EnterInTheCommandBoxRuns)
{
    TConsolePanel panel(nullptr, nullptr);
    panel.Runner().SetShell(QStringLiteral("/bin/sh"));
    panel.show();
    QSignalSpy finished(&panel, &TConsolePanel::RunFinished);
    panel.CommandBox()->setEditText(QStringLiteral("echo typed"));
    // Return in the box's line edit runs its text, and the run is marked as started by the user.
    QTest::keyClick(panel.CommandBox()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(panel.Text(), QStringLiteral("typed\n"));
    EXPECT_TRUE(panel.UserStarted());
}

TEST_F(ConsolePanelTest, AMillionLinesKeepTheViewToItsCapAndStopEndsThem)
{
    TConsolePanel panel(nullptr, nullptr);
    panel.Runner().SetShell(QStringLiteral("/bin/sh"));
    panel.show();
    QSignalSpy finished(&panel, &TConsolePanel::RunFinished);
    // seq prints a million lines; the view keeps at most cConsoleLineCap blocks, plus one for the
    // empty block after the final line break, and the newest lines remain.
    panel.Run(QStringLiteral("seq 1000000"));
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    const QString text = panel.Text();
    EXPECT_LE(panel.OutputView()->document()->blockCount(), cConsoleLineCap + 1);
    EXPECT_TRUE(text.endsWith(QLatin1String("999999\n1000000\n"))) << text.right(40).toStdString();

    // yes writes without end; after 300 ms Stop must still return within five seconds, the view
    // stays under its cap and the break line is the last text.
    panel.Run(QStringLiteral("yes"));
    QTest::qWait(300);
    QElapsedTimer timer;
    timer.start();
    panel.Stop();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_LE(panel.OutputView()->document()->blockCount(), cConsoleLineCap + 1);
    EXPECT_TRUE(panel.Text().endsWith(QLatin1String("----->BREAK\n")));
}
