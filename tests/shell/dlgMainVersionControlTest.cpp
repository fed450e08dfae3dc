// The SVN menu in a git working copy, as a new user meets it: Difference on an edited file shows
// the diff, Commit with a message records it, Revert asks first, and without a client the
// commands say which package to install.

#include "shell/MainCommandTestSupport.h"

#include "console/pnlConsole.h"

#include "platform/uDesktop.h"
#include "webtools/uVersionControl.h"

#include <QProcess>
#include <Qsci/qscilexerdiff.h>

namespace
{
// Runs git in the folder with stdout and stderr merged. It waits up to a minute and returns all
// output decoded in the local 8-bit encoding. If git cannot start, the result is empty.
QString Git(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("git"), arguments);
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAll());
}

class MainVersionControlTest : public TMainCommandTest
{
protected:
    void SetUp() override
    {
        TMainCommandTest::SetUp();
        // Every message box is recorded by its text and answered with Answer, so a test can set
        // the answer before the command that asks. The previous handler is kept for TearDown.
        m_previousBox = SetMessageBoxHandler([this](const QString&, const QString& text, int) {
            Boxes.append(text);
            return Answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previousBox);
        // Resets the client search path, which one test narrows to an empty folder.
        SetVcsSearchPath({});
        TMainCommandTest::TearDown();
    }
    QString Repository()
    {
        // A fresh repository in the test folder, given a user name and e-mail so that commits made
        // in it can succeed.
        const QString folder = TestFolder() + QStringLiteral("/repo");
        QDir().mkpath(folder);
        Git(folder, {"init", "-q"});
        Git(folder, {"config", "user.name", "Ann Smith"});
        Git(folder, {"config", "user.email", "ann@example.org"});
        return folder;
    }
    bool WaitForCommand() const
    {
        // True once the version control runner has finished the command started last.
        return WaitFor([this] { return !Window->VcsRunner().IsRunning(); });
    }

    QStringList Boxes;
    // Yes unless a test changes it before the command whose question it should answer.
    int Answer = IDYES;

private:
    TMessageBoxHandler m_previousBox;
};

TEST_F(MainVersionControlTest, DifferenceShowsTheDiffAndCommitRecordsIt)
{
    const QString folder = Repository();
    const QString file = WriteFile(QStringLiteral("repo/index.html"), "<p>one</p>\n");
    Git(folder, {"add", "index.html"});
    Git(folder, {"commit", "-q", "-m", "start"});
    ShowWindow();
    TPageEditor* page = Window->OpenFile(file);
    ASSERT_NE(page, nullptr);
    Window->UpdateActions();
    // In a git working copy the help command names git.
    EXPECT_EQ(Command("actSVNHelp").text(), QStringLiteral("git &Help"));

    // Typed at the start of the one line, so the line becomes "<p>new</p><p>one</p>". The diff
    // shows that as an added line.
    QTest::keyClicks(&EditorOf(page), QStringLiteral("<p>new</p>"));
    EditorOf(page).setFocus();
    Run("actSVNDiff");
    ASSERT_TRUE(WaitForCommand());
    EXPECT_FALSE(page->GetModified()) << "Difference saves first";
    TPageSource* result = Window->VcsResultPage();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->GetText().contains(QStringLiteral("+<p>new</p><p>one</p>")))
        << result->GetText();
    EXPECT_TRUE(result->GetReadOnly());
    EXPECT_FALSE(result->GetModified());
    // Read as a difference: the added line in the added lines' colour.
    TSourceEditor& shown = EditorOf(result);
    ASSERT_NE(qobject_cast<QsciLexerDiff*>(shown.lexer()), nullptr);
    const QString added = QStringLiteral("+<p>new</p><p>one</p>");
    // Scintilla positions count UTF-8 bytes, so the offset is looked up in the UTF-8 text.
    // SCI_COLOURISE from 0 to -1 styles the whole document first, so the style is known even where
    // nothing has been painted.
    const long at = long(result->GetText().toUtf8().indexOf(added.toUtf8()));
    shown.SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    EXPECT_EQ(shown.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, at),
              long(QsciLexerDiff::LineAdded));

    // A fixed message is returned in place of the message dialog.
    Window->SetCommitMessageChooser([](const QString&) { return QStringLiteral("New paragraph"); });
    // The edited page is made active again, because the diff result page took its place.
    Window->Pages().ShowPage(page);
    Run("actSVNCommit");
    ASSERT_TRUE(WaitForCommand());
    // The last commit's subject, followed by the line break that git's format prints. Empty short
    // status means nothing is left uncommitted.
    EXPECT_EQ(Git(folder, {"log", "-1", "--format=%s"}), QStringLiteral("New paragraph\n"));
    EXPECT_TRUE(Git(folder, {"status", "--short"}).isEmpty());
}

TEST_F(MainVersionControlTest, WhatACommandSaysGoesToTheConsoleBelowItsCommandLine)
{
    const QString folder = Repository();
    // A file name starting with a dash. The "--" makes git take it as a path, and the status line
    // " M -n.txt" shows that the command listed it as a file.
    const QString file = WriteFile(QStringLiteral("repo/-n.txt"), "one\n");
    Git(folder, {"add", "--", "-n.txt"});
    Git(folder, {"commit", "-q", "-m", "start"});
    WriteFile(QStringLiteral("repo/-n.txt"), "two\n");
    ShowWindow();
    ASSERT_NE(Window->OpenFile(file), nullptr);
    // The count taken now shows later that the status command opened no result page.
    const int pages = Window->Pages().PageCount();

    Run("actSVNCheckModif");
    ASSERT_TRUE(WaitForCommand());
    TConsolePanel& console = *Window->ConsolePanel();
    EXPECT_TRUE(console.isVisible());
    const QString text = console.Text();
    // The console first echoes the command line, after "> ", and then what the command printed.
    EXPECT_TRUE(text.startsWith(QStringLiteral("> git status"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral(" M -n.txt"))) << text;
    EXPECT_EQ(Window->Pages().PageCount(), pages) << "no result page";
}

TEST_F(MainVersionControlTest, RevertAsksAndBringsTheCommittedTextBack)
{
    const QString folder = Repository();
    const QString file = WriteFile(QStringLiteral("repo/a.txt"), "kept\n");
    Git(folder, {"add", "a.txt"});
    Git(folder, {"commit", "-q", "-m", "start"});
    WriteFile(QStringLiteral("repo/a.txt"), "changed\n");
    ShowWindow();
    TPageEditor* page = Window->OpenFile(file);
    ASSERT_NE(page, nullptr);

    // Revert asks before doing anything. A No answer leaves the runner idle and the file
    // unchanged.
    Answer = IDNO;
    Run("actSVNRevert");
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_FALSE(Window->VcsRunner().IsRunning());
    EXPECT_EQ(ReadFile(file), QByteArray("changed\n"));

    Answer = IDYES;
    Run("actSVNRevert");
    ASSERT_TRUE(WaitForCommand());
    // After Yes, the file holds the committed text and the open page is reloaded from it.
    EXPECT_EQ(ReadFile(file), QByteArray("kept\n"));
    EXPECT_EQ(page->GetText(), QStringLiteral("kept\n")) << "the page shows the file again";
}

TEST_F(MainVersionControlTest, FileCommandsAreOffForAnUntitledPage)
{
    ShowWindow();
    // An untitled page has no file, so the file commands are off, while About does not need one.
    Window->NewUntitledPage();
    Window->UpdateActions();
    EXPECT_FALSE(Command("actSVNCommit").isEnabled());
    EXPECT_FALSE(Command("actSVNDiff").isEnabled());
    EXPECT_TRUE(Command("actSVNAbout").isEnabled());
}

TEST_F(MainVersionControlTest, WithoutAClientTheCommandsNameThePackages)
{
    // The search path holds only the empty test folder, so no client is found and the message
    // names both packages.
    SetVcsSearchPath({TestFolder()});
    ShowWindow();
    Run("actSVNAbout");
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("subversion"))) << Boxes[0];
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("git"))) << Boxes[0];
}

TEST_F(MainVersionControlTest, AFileOutsideAWorkingCopyIsSaidSo)
{
    // Only Repository() creates a working copy, and this folder is outside it.
    const QString file = WriteFile(QStringLiteral("loose/a.txt"), "a\n");
    ShowWindow();
    Window->OpenFile(file);
    Run("actSVNShowLog");
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("not in a Subversion or git working copy")))
        << Boxes[0];
}
} // namespace
