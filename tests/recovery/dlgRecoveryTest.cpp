// Snapshots of the main window's unsaved pages and the recovery list at the next start, driven
// through the real window: snapshots follow the edits, saves and closes of the run, a clean exit
// leaves nothing, and the list restores, compares and discards what a run that died left.

#include "recovery/dlgRecovery.h"
#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "recovery/uRecoveryManager.h"
#include "recovery/uRecoveryRestore.h"
#include "shell/MainCommandTestSupport.h"
#include "support/TestScreenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

class RecoveryWindowTest : public TMainCommandTest
{
protected:
    QString Root() const { return StateFolder() + QStringLiteral("/tessary/recovery"); }
    // The snapshot files below the recovery folder, of every session.
    QStringList SnapshotFiles() const
    {
        QStringList files;
        for (const QString& session : QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& file :
                 QDir(Root() + QLatin1Char('/') + session).entryList({QStringLiteral("*.snap")}))
                files.append(Root() + QLatin1Char('/') + session + QLatin1Char('/') + file);
        return files;
    }
    TRecoveryManager& Recovery() const
    {
        return Required(Window->Recovery(), "the window's snapshots");
    }
    // The snapshot of a page as it is on disk once the writer is done.
    std::optional<TTextSnapshot> SnapshotOf(const TPageEditor* page) const
    {
        EXPECT_TRUE(Recovery().WaitIdle(cWaitDeadlineMs));
        const QString path = Recovery().SnapshotPath(page);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return std::nullopt;
        return ReadSnapshotFile(path);
    }
    // A session left by a run that was killed: its snapshots, its lock free.
    QString DeadSession(const QList<TTextSnapshot>& snapshots) const
    {
        TRecoverySession session;
        QString error;
        EXPECT_TRUE(session.Open(Root(), &error)) << error;
        for (int i = 0; i < snapshots.size(); ++i)
            EXPECT_TRUE(WriteSnapshotFile(session.SnapshotPath(i + 1), SnapshotHead(snapshots[i]),
                                          snapshots[i].Text, &error))
                << error;
        return session.Folder();
    }
    static TTextSnapshot Snapshot(const QString& fileName, const QByteArray& text, int untitled = 0)
    {
        TTextSnapshot snapshot;
        snapshot.State.FileName = fileName;
        snapshot.State.FileStamp = FileStampOf(fileName);
        snapshot.State.Writing = {teUTF8, 9, false};
        snapshot.State.LineBreaks = lbUnix;
        snapshot.UntitledNumber = untitled;
        snapshot.EditedMs = 1765650000000;
        snapshot.Text = text;
        return snapshot;
    }
    TRecoveryDialog& ListShown() const
    {
        EXPECT_TRUE(WaitFor([&] { return Window->RecoveryDialog() != nullptr; }));
        return Required(Window->RecoveryDialog(), "the recovery list");
    }
};

TEST_F(RecoveryWindowTest, SnapshotsFollowTheEditsSavesAndClosesOfTheRun)
{
    const QString file = WriteFile(QStringLiteral("a.txt"), "first\r\nsecond\r\n");
    ShowWindow();
    TPageEditor* untitled = NewPageWithText(QStringLiteral("typed "));
    ASSERT_NE(untitled, nullptr);
    static_cast<TPageSource*>(untitled)->InsertText(QStringLiteral("ü"));
    TPageEditor* opened = Window->OpenFile(file);
    ASSERT_TRUE(untitled && opened);
    QTest::keyClicks(&EditorOf(opened), QStringLiteral("more "));

    // The timer's round comes by itself after the first edit.
    ASSERT_TRUE(WaitFor([&] { return SnapshotFiles().size() == 2; })) << SnapshotFiles().join(' ');
    const std::optional<TTextSnapshot> fromUntitled = SnapshotOf(untitled);
    ASSERT_TRUE(fromUntitled);
    EXPECT_EQ(fromUntitled->Text, QByteArray("typed \xC3\xBC"));
    EXPECT_TRUE(fromUntitled->State.FileName.isEmpty());
    EXPECT_EQ(fromUntitled->UntitledNumber, untitled->GetUntitledNumber());
    const std::optional<TTextSnapshot> fromFile = SnapshotOf(opened);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->Text, QByteArray("more first\r\nsecond\r\n"));
    EXPECT_EQ(fromFile->State.FileName, file);
    EXPECT_EQ(fromFile->State.LineBreaks, lbDos);
    EXPECT_EQ(fromFile->State.CaretColumn, 6);
    EXPECT_EQ(fromFile->State.FileStamp, FileStampOf(file));

    // A later edit replaces the snapshot; a save removes it.
    QTest::keyClicks(&EditorOf(opened), QStringLiteral("x"));
    Recovery().TakeSnapshots();
    EXPECT_EQ(SnapshotOf(opened)->Text, QByteArray("more xfirst\r\nsecond\r\n"));
    Window->Pages().ShowPage(opened);
    Run("actFileSave");
    Recovery().TakeSnapshots();
    ASSERT_TRUE(Recovery().WaitIdle(cWaitDeadlineMs));
    EXPECT_EQ(SnapshotFiles().size(), 1);
    EXPECT_TRUE(Recovery().SnapshotPath(opened).isEmpty());

    // Closed without saving: gone too; and with nothing unsaved the run ends clean.
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDNO};
    const QString untitledSnapshot = Recovery().SnapshotPath(untitled);
    ASSERT_TRUE(Window->CloseWindow(untitled));
    ASSERT_TRUE(Recovery().WaitIdle(cWaitDeadlineMs));
    EXPECT_FALSE(QFileInfo::exists(untitledSnapshot));
    const QString session = Recovery().SessionFolder();
    Window.reset();
    EXPECT_FALSE(QFileInfo::exists(session));
}

TEST_F(RecoveryWindowTest, ARunThatEndsWithUnsavedPagesKeepsThemForTheNextStart)
{
    ShowWindow();
    NewPageWithText(QStringLiteral("not saved"));
    const QString session = Recovery().SessionFolder();
    Window.reset();
    EXPECT_TRUE(QFileInfo::exists(session));
    ASSERT_EQ(SnapshotFiles().size(), 1);
    EXPECT_EQ(ReadSnapshotFile(SnapshotFiles().first())->Text, QByteArray("not saved"));

    // Switched off: no snapshots are taken, but what an earlier run left is still offered.
    GetApplicationOptions().General().SetSnapshots(false);
    ShowWindow();
    EXPECT_EQ(Window->Recovery(), nullptr);
    EXPECT_EQ(ListShown().RowCount(), 1);
}

TEST_F(RecoveryWindowTest, TheListRestoresComparesAndDiscardsWhatADeadRunLeft)
{
    const QString file = WriteFile(QStringLiteral("notes.txt"), "one\ntwo\nthree\n");
    const QString folder =
        DeadSession({Snapshot(file, "one\n2\nthree\nfour\n"), Snapshot({}, "untitled text", 3),
                     Snapshot({}, "will be cut")});
    const QString cut = folder + QStringLiteral("/page-3.snap");
    QFile::resize(cut, QFileInfo(cut).size() - 3);

    ShowWindow();
    TRecoveryDialog& list = ListShown();
    ASSERT_EQ(list.RowCount(), 3);
    const QTreeWidgetItem* fileRow = list.lvSnapshots->topLevelItem(0);
    EXPECT_EQ(fileRow->text(0), file);
    EXPECT_EQ(fileRow->text(3), QStringLiteral("unchanged"));
    EXPECT_EQ(list.lvSnapshots->topLevelItem(1)->text(0), QStringLiteral("Untitled-3"));
    EXPECT_EQ(list.lvSnapshots->topLevelItem(2)->text(3),
              QStringLiteral("cannot be restored: the snapshot is cut short"));
    Screenshot(list, QStringLiteral("recovery-list"));
    list.lvSnapshots->setCurrentItem(list.lvSnapshots->topLevelItem(2));
    EXPECT_FALSE(list.btnRestore->isEnabled());
    EXPECT_TRUE(list.btnDiscard->isEnabled());

    // Show Differences: a read-only page with the difference from the file on disk.
    ASSERT_TRUE(list.ShowDifferences(0));
    const TPageSource* differences = Window->Pages().ActiveTextPage();
    ASSERT_NE(differences, nullptr);
    EXPECT_TRUE(differences->GetReadOnly());
    EXPECT_FALSE(differences->GetModified());
    EXPECT_EQ(differences->GetText(),
              QStringLiteral("--- %1 (on disk)\n+++ %1 (recovered)\n@@ -1,3 +1,4 @@\n one\n-two\n"
                             "+2\n three\n+four\n")
                  .arg(file));
    EXPECT_EQ(list.RowCount(), 3);

    // Restore: the page of the file, modified, covered by this run's snapshot before the old one
    // goes; the file itself untouched.
    list.lvSnapshots->setCurrentItem(list.lvSnapshots->topLevelItem(0));
    list.btnRestore->click();
    TPageSource* restored = Window->Pages().ActiveTextPage();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetFileName(), file);
    EXPECT_EQ(restored->GetText(), QStringLiteral("one\n2\nthree\nfour\n"));
    EXPECT_TRUE(restored->GetModified());
    EXPECT_EQ(restored->Caption(), QStringLiteral("*notes.txt"));
    EXPECT_EQ(ReadFile(file), QByteArray("one\ntwo\nthree\n"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/page-1.snap")));
    const std::optional<TTextSnapshot> covered = SnapshotOf(restored);
    ASSERT_TRUE(covered);
    EXPECT_EQ(covered->Text, QByteArray("one\n2\nthree\nfour\n"));

    // Discard the damaged one, Restore All the rest: the list is done and closes, and the dead
    // session is gone.
    list.lvSnapshots->setCurrentItem(list.lvSnapshots->topLevelItem(1));
    list.btnDiscard->click();
    EXPECT_FALSE(QFileInfo::exists(cut));
    QPointer<TRecoveryDialog> guard(&list);
    list.btnRestoreAll->click();
    TPageSource* untitled = Window->Pages().ActiveTextPage();
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->GetText(), QStringLiteral("untitled text"));
    EXPECT_TRUE(untitled->IsUntitled());
    EXPECT_TRUE(untitled->GetModified());
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); })) << "the list stays open";
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Save writes the recovered text to its file.
    Window->Pages().ShowPage(restored);
    Run("actFileSave");
    EXPECT_EQ(ReadFile(file), QByteArray("one\n2\nthree\nfour\n"));
    EXPECT_FALSE(restored->GetModified());
}

TEST_F(RecoveryWindowTest, SavingARecoveredPageOverAFileChangedSinceAsksFirst)
{
    const QString file = WriteFile(QStringLiteral("f.txt"), "as it was\n");
    const TTextSnapshot snapshot = Snapshot(file, "recovered\n");
    DeadSession({snapshot});
    WriteFile(QStringLiteral("f.txt"), "changed by someone else, longer\n");

    ShowWindow();
    TRecoveryDialog& list = ListShown();
    EXPECT_EQ(list.lvSnapshots->topLevelItem(0)->text(3), QStringLiteral("changed since"));
    ASSERT_TRUE(list.Restore(0));
    TPageSource* page = Window->Pages().ActiveTextPage();
    ASSERT_NE(page, nullptr);

    TMessageBoxRecorder boxes;
    boxes.Answers = {IDNO};
    EXPECT_FALSE(page->Save());
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text,
              QStringLiteral("f.txt changed on disk after the recovered text "
                             "was last edited.\nDo you wish to overwrite it?"));
    EXPECT_EQ(ReadFile(file), QByteArray("changed by someone else, longer\n"));
    EXPECT_TRUE(page->GetModified());

    boxes.Answers = {IDYES};
    EXPECT_TRUE(page->Save());
    EXPECT_EQ(ReadFile(file), QByteArray("recovered\n"));
    // Once saved, the page and the file agree again: the next save asks nothing.
    page->InsertText(QStringLiteral("+"));
    EXPECT_TRUE(page->Save());
    EXPECT_EQ(boxes.Boxes.size(), 2);
}

TEST_F(RecoveryWindowTest, ARestoreOverAPageWithChangesOfItsOwnIsRefused)
{
    const QString file = WriteFile(QStringLiteral("g.txt"), "disk\n");
    DeadSession({Snapshot(file, "recovered\n")});
    ShowWindow();
    TRecoveryDialog& list = ListShown();
    TPageEditor* open = Window->OpenFile(file);
    ASSERT_NE(open, nullptr);
    QTest::keyClicks(&EditorOf(open), QStringLiteral("mine "));

    TMessageBoxRecorder boxes;
    EXPECT_FALSE(list.Restore(0));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text, file + QStringLiteral(" is open with changes of its own; save "
                                                         "or close it first."));
    EXPECT_EQ(open->GetText(), QStringLiteral("mine disk\n"));
    EXPECT_EQ(list.RowCount(), 1) << "the snapshot stays offered";
}

} // namespace
