// The version-control commands against real clients: a git repository made by "git init" and a
// Subversion repository made by "svnadmin create" and checked out through file://.

#include "webtools/uVersionControl.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUrl>

namespace
{
// Runs a program in a folder and returns its output; a failure fails the test.
QString RunProgram(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merging standard error into standard output puts the client's error messages into the
    // returned text and into the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(process.readAll());
    // The check is EXPECT rather than ASSERT because the helper returns a value, and gtest's fatal
    // assertions only compile in functions returning void. A failed setup command is recorded and
    // the test goes on, so later checks fail as well. When waitForFinished returns false after a
    // timeout or a failed start, the exit code means nothing, so both conditions are required.
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << program << ' ' << arguments.join(' ') << ": " << output;
    return output;
}

// Fixture for the version-control tests; TestFolder, WriteFile and ReadFile come from
// TIsolatedTest.
class VersionControlTest : public TIsolatedTest
{
protected:
    void TearDown() override
    {
        // Tests may narrow the client search path. Resetting it before the base teardown keeps
        // that narrowing out of later tests; an empty list brings back the default lookup, as
        // NoClientOnTheSearchPathIsNoClient shows.
        SetVcsSearchPath({});
        TIsolatedTest::TearDown();
    }
    // Runs a command's steps and waits for the result.
    std::pair<bool, QString> RunCommand(TVcsKind kind, TVcsCommand command, const QString& file,
                                        const QString& message = {})
    {
        TVcsRunner runner;
        // The spy is connected before Start, so a Finished that arrives early is still counted.
        QSignalSpy finished(&runner, &TVcsRunner::Finished);
        EXPECT_TRUE(runner.Start(VcsSteps(kind, FindVcsClient(kind), command, file, message)));
        EXPECT_TRUE(WaitFor([&] { return finished.size() == 1; }));
        // After a timed-out wait the spy is empty and finished[0] would be out of range. Returning
        // false with empty output lets the callers' own checks report the failure. Otherwise
        // argument 0 of the first emission is the success flag and argument 1 the output.
        if (finished.isEmpty())
            return {false, {}};
        return {finished[0][0].toBool(), finished[0][1].toString()};
    }
    QString GitRepository()
    {
        // A local name and email are set because git refuses to commit without an identity, and
        // the test machine may have no global one.
        const QString folder = TestFolder() + QStringLiteral("/repo");
        QDir().mkpath(folder);
        RunProgram(folder, QStringLiteral("git"), {"init", "-q"});
        RunProgram(folder, QStringLiteral("git"), {"config", "user.name", "Ann Smith"});
        RunProgram(folder, QStringLiteral("git"), {"config", "user.email", "ann@example.org"});
        return folder;
    }
};

// Only marker files are written, not real repositories. g/sub/deep/a.txt lies two folders below g,
// which holds .git, so the lookup has to climb from the file's folder. The folder n has no marker
// at all and gives vkNone.
TEST_F(VersionControlTest, WorkingCopiesAreFoundUpwards)
{
    WriteFile(QStringLiteral("g/.git/HEAD"), "ref: refs/heads/main\n");
    WriteFile(QStringLiteral("g/sub/deep/a.txt"), "a");
    WriteFile(QStringLiteral("s/.svn/wc.db"), "");
    WriteFile(QStringLiteral("s/b.txt"), "b");
    WriteFile(QStringLiteral("n/c.txt"), "c");
    EXPECT_EQ(WorkingCopyKind(TestFolder() + QStringLiteral("/g/sub/deep/a.txt")), TVcsKind::vkGit);
    EXPECT_EQ(WorkingCopyKind(TestFolder() + QStringLiteral("/s/b.txt")), TVcsKind::vkSubversion);
    EXPECT_EQ(WorkingCopyKind(TestFolder() + QStringLiteral("/n/c.txt")), TVcsKind::vkNone);
}

// The file name "-rf.txt" and the message "--amend" both look like options. Every built step must
// end in "--" followed by the file and nothing else, and must run in the file's folder "/w". The
// client path "/usr/bin/x" is never executed because the steps are only built.
TEST_F(VersionControlTest, FileNamesComeAfterADoubleDash)
{
    const QString file = QStringLiteral("/w/-rf.txt");
    for (TVcsKind kind : {TVcsKind::vkGit, TVcsKind::vkSubversion}) {
        for (TVcsCommand command : {TVcsCommand::vcCommit, TVcsCommand::vcDiff,
                                    TVcsCommand::vcRevert, TVcsCommand::vcShowLog}) {
            const QList<TVcsStep> steps = VcsSteps(kind, QStringLiteral("/usr/bin/x"), command,
                                                   file, QStringLiteral("--amend"));
            ASSERT_FALSE(steps.isEmpty());
            for (const TVcsStep& step : steps) {
                const qsizetype dashes = step.Arguments.indexOf(QStringLiteral("--"));
                ASSERT_GE(dashes, 0) << step.Arguments.join(' ');
                EXPECT_EQ(step.Arguments.mid(dashes + 1), QStringList{file})
                    << step.Arguments.join(' ');
                EXPECT_EQ(step.WorkingFolder, QStringLiteral("/w"));
            }
        }
    }
    // Subversion has no steps for vcGraph, so the list is empty.
    EXPECT_TRUE(VcsSteps(TVcsKind::vkSubversion, QStringLiteral("svn"), TVcsCommand::vcGraph, file)
                    .isEmpty());
}

TEST_F(VersionControlTest, NoClientOnTheSearchPathIsNoClient)
{
    // The test folder contains no client, so no git is found there. Clearing the path afterwards
    // restores the normal lookup.
    SetVcsSearchPath({TestFolder()});
    EXPECT_TRUE(FindVcsClient(TVcsKind::vkGit).isEmpty());
    EXPECT_FALSE(AnyVcsClientInstalled());
    SetVcsSearchPath({});
    EXPECT_FALSE(FindVcsClient(TVcsKind::vkGit).isEmpty()) << "git is a build dependency";
}

TEST_F(VersionControlTest, GitCommitDiffLogAndRevert)
{
    // The commit is checked twice: through the runner's result and by reading the subject lines
    // from "git log" directly.
    const QString folder = GitRepository();
    // A name that would be an option without the double dash.
    const QString file = WriteFile(QStringLiteral("repo/-n.txt"), "one\n");
    auto [committed, commitOutput] =
        RunCommand(TVcsKind::vkGit, TVcsCommand::vcCommit, file, QStringLiteral("First version"));
    EXPECT_TRUE(committed) << commitOutput;
    EXPECT_TRUE(RunProgram(folder, QStringLiteral("git"), {"log", "--format=%s"})
                    .contains(QStringLiteral("First version")));

    WriteFile(QStringLiteral("repo/-n.txt"), "one\ntwo\n");
    auto [diffed, diff] = RunCommand(TVcsKind::vkGit, TVcsCommand::vcDiff, file);
    EXPECT_TRUE(diffed);
    EXPECT_TRUE(diff.contains(QStringLiteral("+two"))) << diff;

    auto [logged, log] = RunCommand(TVcsKind::vkGit, TVcsCommand::vcShowLog, file);
    EXPECT_TRUE(log.contains(QStringLiteral("First version"))) << log;

    // Revert must bring the file back to its committed text, "one\n", dropping the added "two"
    // line.
    auto [reverted, revertOutput] = RunCommand(TVcsKind::vkGit, TVcsCommand::vcRevert, file);
    EXPECT_TRUE(reverted) << revertOutput;
    EXPECT_EQ(ReadFile(file), QByteArray("one\n"));
}

TEST_F(VersionControlTest, AFailingStepStopsTheCommandAndReportsIt)
{
    const QString folder = GitRepository();
    const QString file = WriteFile(QStringLiteral("repo/a.txt"), "a\n");
    // Nothing committed yet: there is no HEAD to compare with.
    auto [ok, output] = RunCommand(TVcsKind::vkGit, TVcsCommand::vcDiff, file);
    // The failure is expected from the client, and the output must carry its message.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(output.isEmpty());
}

TEST_F(VersionControlTest, SubversionCommitDiffAndStatusThroughFileUrl)
{
    // Unlike git, Subversion is optional, so the test skips instead of failing.
    if (QStandardPaths::findExecutable(QStringLiteral("svnadmin")).isEmpty())
        GTEST_SKIP() << "subversion is not installed";
    const QString repository = TestFolder() + QStringLiteral("/svnrepo");
    RunProgram(TestFolder(), QStringLiteral("svnadmin"), {"create", repository});
    RunProgram(TestFolder(), QStringLiteral("svn"),
               {"checkout", "-q", QUrl::fromLocalFile(repository).toString(), "wc"});
    const QString file = WriteFile(QStringLiteral("wc/-page.html"), "<p>one</p>\n");
    // The "--" keeps the leading dash of "-page.html" from being read as an option while
    // scheduling the add.
    RunProgram(TestFolder() + QStringLiteral("/wc"), QStringLiteral("svn"),
               {"add", "-q", "--", file});
    auto [committed, commitOutput] = RunCommand(TVcsKind::vkSubversion, TVcsCommand::vcCommit, file,
                                                QStringLiteral("Add the page"));
    EXPECT_TRUE(committed) << commitOutput;
    EXPECT_TRUE(commitOutput.contains(QStringLiteral("Committed revision 1"))) << commitOutput;

    WriteFile(QStringLiteral("wc/-page.html"), "<p>two</p>\n");
    auto [diffed, diff] = RunCommand(TVcsKind::vkSubversion, TVcsCommand::vcDiff, file);
    EXPECT_TRUE(diffed) << diff;
    EXPECT_TRUE(diff.contains(QStringLiteral("+<p>two</p>"))) << diff;

    auto [checked, status] = RunCommand(TVcsKind::vkSubversion, TVcsCommand::vcCheckModif, file);
    EXPECT_TRUE(checked) << status;
    // svn status marks a modified file with a leading 'M'.
    EXPECT_TRUE(status.startsWith(QLatin1Char('M'))) << status;

    auto [logged, log] = RunCommand(TVcsKind::vkSubversion, TVcsCommand::vcShowLog, file);
    EXPECT_TRUE(log.contains(QStringLiteral("Add the page"))) << log;
}

TEST_F(VersionControlTest, AProgramThatCannotStartIsReported)
{
    TVcsRunner runner;
    QSignalSpy finished(&runner, &TVcsRunner::Finished);
    // The single step has the missing program, no arguments and the test folder, in brace order.
    // Start still returns true: the failure to launch arrives later through Finished, as false
    // with a message.
    ASSERT_TRUE(runner.Start(
        {TVcsStep{TestFolder() + QStringLiteral("/no-such-client"), {}, TestFolder()}}));
    ASSERT_TRUE(WaitFor([&] { return finished.size() == 1; }));
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_TRUE(finished[0][1].toString().contains(QStringLiteral("could not be started")));
}
} // namespace
