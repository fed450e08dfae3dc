// The real program killed with SIGKILL after typing: the next start offers the typed text back,
// exactly, and a kill at any moment never leaves a snapshot that restores in part.

#include "documents/uPageTestWindow.h"
#include "platform/uDesktop.h"
#include "recovery/dlgRecovery.h"
#include "recovery/uRecoveryStore.h"
#include "shell/MainCommandTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QTreeWidget>

#include <csignal>

namespace
{

// The fixture starts the built program as a separate process, so a SIGKILL stops a real run rather
// than one inside the test.
class RecoveryProcessTest : public TMainCommandTest
{
protected:
    void TearDown() override
    {
        // A test that stops on a failed assertion before KillHard would otherwise leave the
        // program running past its own end.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(cWaitDeadlineMs);
        }
        TMainCommandTest::TearDown();
    }
    QString Root() const { return StateFolder() + QStringLiteral("/tessary/recovery"); }
    QString LogPath() const { return TestFolder() + QStringLiteral("/open.log"); }
    // Sessions are the folders below Root, each holding its *.snap files. The count covers all of
    // them, so snapshots in any session folder already there are counted too.
    int SnapshotCount() const
    {
        int count = 0;
        for (const QString& session : QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            count += int(QDir(Root() + QLatin1Char('/') + session)
                             .entryList({QStringLiteral("*.snap")})
                             .size());
        return count;
    }
    // Starts the program on file with a script that types into the file and into a new page.
    void StartTyping(const QString& file)
    {
        // The script types at the start of the file given on the command line, then opens a new
        // page with actFileNew and types there. That makes two pages with unsaved text, hence two
        // snapshots. The escaped \\n reaches the script as a line break, so the file's page reads
        // "typed into the file\non disk\n".
        WriteFile(QStringLiteral("type.js"), "Editor.InsertText('typed into the file\\n');"
                                             "Application.RunCommand('actFileNew');"
                                             "Editor.InsertText('typed into a new page');");
        QProcessEnvironment environment = ProgramEnvironment();
        // The program writes to this log, and Started looks in it for the line that shows the
        // program got going.
        environment.insert(QStringLiteral("TESSARY_TEST_OPEN_LOG"), LogPath());
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(TestFolder());
        m_process.start(
            QStringLiteral(TESSARY_PROGRAM),
            {QStringLiteral("--run-script"), TestFolder() + QStringLiteral("/type.js"), file});
        ASSERT_TRUE(m_process.waitForStarted(cWaitDeadlineMs));
    }
    bool Started() const
    {
        // The wait ends as soon as the log has a "started\t" line or the program has exited. The
        // state check after it tells the two apart, so an early exit gives false at once instead
        // of waiting out the deadline.
        return WaitFor([&] {
                   return ReadFile(LogPath()).contains("started\t") ||
                          m_process.state() == QProcess::NotRunning;
               }) &&
               m_process.state() == QProcess::Running;
    }
    void KillHard()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        ASSERT_TRUE(m_process.waitForFinished(cWaitDeadlineMs));
        EXPECT_EQ(m_process.exitStatus(), QProcess::CrashExit);
    }

    QProcess m_process;
};

TEST_F(RecoveryProcessTest, TextTypedBeforeAKillIsOfferedAndRestoredExactlyAtTheNextStart)
{
    const QString file = WriteFile(QStringLiteral("doc.txt"), "on disk\n");
    StartTyping(file);
    ASSERT_TRUE(Started());
    // At most the snapshot delay after the typing, both pages have their snapshots.
    ASSERT_TRUE(WaitFor([&] { return SnapshotCount() == 2; })) << SnapshotCount();
    KillHard();
    // The file still holds only its disk text, so the typed text can come back only from the
    // snapshots.
    EXPECT_EQ(ReadFile(file), QByteArray("on disk\n"));

    // The next start: both are listed and Restore All brings them back exactly.
    ShowWindow();
    ASSERT_TRUE(WaitFor([&] { return Window->RecoveryDialog() != nullptr; }));
    TRecoveryDialog& list = *Window->RecoveryDialog();
    ASSERT_EQ(list.RowCount(), 2);
    QStringList names;
    for (int row = 0; row < list.RowCount(); ++row)
        names.append(list.lvSnapshots->topLevelItem(row)->text(0));
    // The test does not rely on the row order, so the names are sorted first; the new page is
    // listed as Untitled-1.
    names.sort();
    EXPECT_EQ(names, (QStringList{file, QStringLiteral("Untitled-1")}));
    list.btnRestoreAll->click();
    QStringList texts;
    for (int i = 0; i < Window->Pages().PageCount(); ++i) {
        const TPageEditor* page = Window->Pages().EditorPageAt(i);
        EXPECT_TRUE(page->GetModified());
        // The new page has an empty file name, which is why its expected entry starts with '|'.
        texts.append(page->GetFileName() + QLatin1Char('|') + page->GetText());
    }
    texts.sort();
    QStringList expected = {QStringLiteral("|typed into a new page"),
                            file + QStringLiteral("|typed into the file\non disk\n")};
    expected.sort();
    EXPECT_EQ(texts, expected);

    // This run ends cleanly with nothing unsaved: the start after it offers nothing.
    TMessageBoxRecorder boxes;
    // Both answers turn down saving, so the close completes without writing the restored text to
    // the file.
    boxes.Answers = {IDNO, IDNO};
    Window->close();
    Window.reset();
    ShowWindow();
    // The wait and event round give the new window time to show a recovery list if it had one,
    // before the check that none appeared.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->RecoveryDialog(), nullptr);
    Window.reset();
    // Once the second window is gone the recovery folder must be empty, with not even an empty
    // session folder left.
    EXPECT_TRUE(QDir(Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RecoveryProcessTest, AKillAtARandomMomentLeavesWholeSnapshotsOrNone)
{
    const QString file = WriteFile(QStringLiteral("doc.txt"), "on disk\n");
    const QStringList typed = {QStringLiteral("typed into the file\non disk\n"),
                               QStringLiteral("typed into a new page")};
    // The generator is seeded from the global one, so each run kills the program at other moments.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The log of the round before is removed, so Started waits for this round's line.
        QFile::remove(LogPath());
        StartTyping(file);
        ASSERT_TRUE(Started());
        // The kill lands anywhere from just after start to three seconds later. That can be before
        // any snapshot exists, during a write, or after both snapshots are done, so found may hold
        // 0, 1 or 2 entries.
        QThread::msleep(random.bounded(3000));
        KillHard();

        TRecoveryClaim claim;
        QString error;
        // Each snapshot the killed run left must read back whole and hold exactly one of the two
        // typed texts; a partial text fails the contains check.
        const QList<TOrphanSnapshot> found = claim.Scan(Root(), {}, &error);
        EXPECT_TRUE(error.isEmpty()) << error;
        EXPECT_LE(found.size(), 2);
        for (const TOrphanSnapshot& orphan : found) {
            ASSERT_TRUE(orphan.Error.isEmpty()) << orphan.Error;
            const std::optional<TTextSnapshot> snapshot = ReadSnapshotFile(orphan.Path);
            ASSERT_TRUE(snapshot);
            EXPECT_TRUE(typed.contains(QString::fromUtf8(snapshot->Text)))
                << snapshot->Text.toStdString();
            // Discarding each snapshot and then removing empty sessions leaves the recovery folder
            // empty for the next round.
            EXPECT_TRUE(claim.Discard(orphan));
        }
        claim.RemoveEmptySessions();
    }
}

} // namespace
