// The recovery folder: this run's session is private and locked; the sessions of runs that are
// gone are found, with every snapshot that cannot be restored named with its reason; folders and
// files that are not private are refused, never used or repaired.

#include "recovery/uRecoveryStore.h"
#include "recovery/uRecoveryManager.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Fixture whose helpers place the recovery root under StateFolder(), read a path's permission
// bits, and lay down the session of a run that has already ended, so each case starts from a known
// folder.
class RecoveryStoreTest : public TIsolatedTest
{
protected:
    // The first case expects this folder and its "tessary" parent both at 0700 once a session has
    // been opened.
    QString Root() const { return StateFolder() + QStringLiteral("/tessary/recovery"); }
    // Uses lstat, so a symbolic link reports its own bits and not its target's. The result is
    // masked to the 0777 permission bits, and 0 comes back for a missing path, which never equals
    // 0700 or 0600.
    static unsigned Mode(const QString& path)
    {
        struct stat info {
        };
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
    // A session of a run that ended without a clean exit: its folder with the snapshots, and
    // its lock free.
    QString DeadSession(const QList<TTextSnapshot>& snapshots)
    {
        TRecoverySession session;
        QString error;
        EXPECT_TRUE(session.Open(Root(), &error)) << error;
        // Snapshots are numbered from 1, so snapshot i lands at SnapshotPath(i + 1). The damage
        // case relies on page-n.snap holding the n-th snapshot passed in.
        for (int i = 0; i < snapshots.size(); ++i) {
            const QByteArray head = SnapshotHead(snapshots[i]);
            EXPECT_TRUE(
                WriteSnapshotFile(session.SnapshotPath(i + 1), head, snapshots[i].Text, &error))
                << error;
        }
        // Only the folder path leaves the helper; the session object ends with it. Later Scan
        // calls then find the folder as the session of a run that is gone.
        return session.Folder();
    }
    static TTextSnapshot Snapshot(const QString& fileName, const QByteArray& text)
    {
        TTextSnapshot snapshot;
        snapshot.State.FileName = fileName;
        // The stamp is taken now, so rewriting the file afterwards makes Scan report
        // FileChangedSince.
        snapshot.State.FileStamp = FileStampOf(fileName);
        // An empty file name marks an untitled page, numbered 1; a named file gets 0.
        snapshot.UntitledNumber = fileName.isEmpty() ? 1 : 0;
        // A fixed edit time keeps the snapshot heads the same from run to run.
        snapshot.EditedMs = 1765650000000;
        snapshot.Text = text;
        return snapshot;
    }
};

TEST_F(RecoveryStoreTest, ASessionIsPrivateAndNobodyElseClaimsItWhileItsRunLives)
{
    TRecoverySession session;
    QString error;
    ASSERT_TRUE(session.Open(Root(), &error)) << error;
    EXPECT_EQ(Mode(Root()), 0700u);
    EXPECT_EQ(Mode(StateFolder() + QStringLiteral("/tessary")), 0700u);
    EXPECT_EQ(Mode(session.Folder()), 0700u);
    // The snapshot file is created at 0600 even though nothing here sets its mode.
    ASSERT_TRUE(
        WriteSnapshotFile(session.SnapshotPath(1), SnapshotHead(Snapshot({}, "x")), "x", &error));
    EXPECT_EQ(Mode(session.SnapshotPath(1)), 0600u);

    // A second claimer scanning while this session is still open finds nothing, because the
    // session's run is still alive.
    TRecoveryClaim other;
    EXPECT_TRUE(other.Scan(Root(), {}).isEmpty());
    // Remove deletes the snapshot and the session folder, leaving the recovery root empty but
    // present.
    session.Remove();
    EXPECT_FALSE(QFileInfo::exists(session.SnapshotPath(1)));
    EXPECT_TRUE(QDir(Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RecoveryStoreTest, TheSnapshotsOfADeadRunAreFoundWithWhetherTheirFileChanged)
{
    const QString same = WriteFile(QStringLiteral("same.txt"), "on disk\n");
    const QString changed = WriteFile(QStringLiteral("changed.txt"), "old\n");
    const QString folder =
        DeadSession({Snapshot(same, "edited same\n"), Snapshot(changed, "edited changed\n"),
                     Snapshot({}, "untitled text")});
    // Rewritten after the snapshot was taken, so its stamp no longer matches the one in the
    // snapshot head.
    WriteFile(QStringLiteral("changed.txt"), "changed by another program\n");

    TRecoveryClaim claim;
    const QList<TOrphanSnapshot> found = claim.Scan(Root(), {});
    // Results come back in snapshot order: same, changed, then untitled.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].State.FileName, same);
    EXPECT_FALSE(found[0].FileChangedSince);
    // 12 is the length of "edited same\n": 11 characters plus the newline.
    EXPECT_EQ(found[0].TextSize, 12);
    EXPECT_EQ(found[1].State.FileName, changed);
    EXPECT_TRUE(found[1].FileChangedSince);
    EXPECT_TRUE(found[2].State.FileName.isEmpty());
    EXPECT_EQ(found[2].UntitledNumber, 1);
    for (const TOrphanSnapshot& snapshot : found)
        EXPECT_TRUE(snapshot.Error.isEmpty()) << snapshot.Error;

    // Claimed: a second look (another copy starting meanwhile) does not offer them again.
    TRecoveryClaim second;
    // The first claim still holds these snapshots, so a scan made meanwhile skips them.
    EXPECT_TRUE(second.Scan(Root(), {}).isEmpty());

    for (const TOrphanSnapshot& snapshot : found)
        EXPECT_TRUE(claim.Discard(snapshot));
    // Discarding the last snapshot of a session also removes its folder; the streamed text
    // describes the failure.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the emptied session stays";
}

TEST_F(RecoveryStoreTest, SnapshotsThatCannotBeRestoredAreListedWithTheirReason)
{
    const QString folder = DeadSession({Snapshot({}, "whole"), Snapshot({}, "cut short"),
                                        Snapshot({}, "garbled"), Snapshot({}, "open")});
    // Snapshot n of the dead session is the file page-n.snap.
    const auto path = [&](int n) { return folder + QStringLiteral("/page-%1.snap").arg(n); };
    QByteArray bytes = ReadFile(path(2));
    // Dropping the last 5 bytes yields "cut short".
    QFile::resize(path(2), bytes.size() - 5);
    bytes = ReadFile(path(3));
    // One byte changed near the end keeps the length, so the check sum is what exposes it.
    bytes[bytes.size() - 20] = 'X';
    QFile garbled(path(3));
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    garbled.write(bytes);
    garbled.close();
    ::chmod(QFile::encodeName(path(4)).constData(), 0644);

    TRecoveryClaim claim;
    const QList<TOrphanSnapshot> found = claim.Scan(Root(), {});
    // Damaged snapshots are still listed, each carrying its reason instead of being dropped.
    ASSERT_EQ(found.size(), 4);
    EXPECT_TRUE(found[0].Error.isEmpty());
    EXPECT_EQ(found[1].Error, QStringLiteral("the snapshot is cut short"));
    EXPECT_EQ(found[2].Error, QStringLiteral("the snapshot is damaged (its check sum differs)"));
    // The mode in the message is written in octal without a leading 0.
    EXPECT_EQ(found[3].Error, path(4) + QStringLiteral(" is open to other users (mode 644)"));
    EXPECT_EQ(Mode(path(4)), 0644u) << "refused, not repaired";
}

TEST_F(RecoveryStoreTest, AFolderThatIsNotPrivateIsRefusedWithAMessage)
{
    const QString folder = DeadSession({Snapshot({}, "text")});
    // Each row spoils the root in one way and gives the message that both Scan and Open must
    // report.
    struct TCase {
        const char* Name;
        QString Path;
        std::function<void()> Spoil;
        QString Expected;
    };
    const TCase cases[] = {
        {"the recovery folder open to others", Root(),
         [&] { ::chmod(QFile::encodeName(Root()).constData(), 0755); },
         Root() + QStringLiteral(" is open to other users (mode 755)")},
        {"the recovery folder of another user", Root(),
         [&] { ::chown(QFile::encodeName(Root()).constData(), 65534, 65534); },
         Root() + QStringLiteral(" belongs to another user")},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // Giving a folder to another uid needs root, so the ownership row runs only with effective
        // uid 0.
        if (QString::fromLatin1(row.Name).contains(QStringLiteral("another user")) &&
            ::geteuid() != 0)
            continue; // only root can give a folder away
        row.Spoil();
        TRecoveryClaim claim;
        QString error;
        // A refused root yields an empty list plus the message, not a list of errors.
        EXPECT_TRUE(claim.Scan(Root(), {}, &error).isEmpty());
        EXPECT_EQ(error, row.Expected);
        TRecoverySession session;
        // Opening a new session is refused with the same message, so neither path works from a
        // root that is not private.
        EXPECT_FALSE(session.Open(Root(), &error));
        EXPECT_EQ(error, row.Expected);
        ::chmod(QFile::encodeName(Root()).constData(), 0700);
        ::chown(QFile::encodeName(Root()).constData(), ::geteuid(), ::getegid());
    }

    // A session folder open to others is listed as refused, and its snapshots are not read.
    ::chmod(QFile::encodeName(folder).constData(), 0750);
    // The session folder at 0750 is reported as a single refused entry; its snapshot is not read.
    TRecoveryClaim claim;
    const QList<TOrphanSnapshot> found = claim.Scan(Root(), {});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].Error, folder + QStringLiteral(" is open to other users (mode 750)"));
    // A refused entry cannot be discarded, and its folder is left in place.
    EXPECT_FALSE(claim.Discard(found[0]));
    EXPECT_TRUE(QFileInfo::exists(folder));
}

} // namespace
