/*
 * Tests the program's way of saving a file. Data is written to a private hidden temporary file
 * next to the target, which is then renamed over the target while keeping its mode, owner and
 * group. Symbolic links are followed to the file they name, and a file with several hard links is
 * written in place instead. The tests also cover error text that names both the cause and the
 * path, backup names and copies, and saves killed at random moments. Each test runs in its own
 * folder from TIsolatedTest.
 */
#include "platform/uFileWriter.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

struct stat StatOf(const QString& path)
{
    // The struct is zeroed, and the result of stat is not checked, so a missing path yields
    // all-zero fields.
    struct stat st {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

unsigned ModeOf(const QString& path)
{
    // Keeps the permission bits together with the setuid, setgid and sticky bits, dropping the
    // file-type bits.
    return StatOf(path).st_mode & 07777;
}

void SetMode(const QString& path, unsigned mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Every name in the folder, hidden ones included, sorted.
QStringList Listing(const QString& folder)
{
    // Hidden files are included so that the dot-named temporary files show up. Folders are not
    // listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Cycles through 61 byte values starting at the seed, so Pattern('a', 3) is "abc". Two different
// seeds differ at every offset, which makes any mixture of old and new bytes detectable.
QByteArray Pattern(char seed, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 61);
    return bytes;
}

class TFileWriterTest : public TIsolatedTest
{
};

} // namespace

TEST_F(TFileWriterTest, ReplacesTheFileAndKeepsItsPermissions)
{
    const QString target = WriteFile(QStringLiteral("a.txt"), "old content");
    SetMode(target, 0640);
    const ino_t oldInode = StatOf(target).st_ino;

    QString error;
    ASSERT_TRUE(WriteFileSafely(target, "new", &error)) << error;
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    // A new inode shows that the target was replaced by renaming a new file over it. A listing
    // with only a.txt shows the temporary file is gone.
    EXPECT_NE(StatOf(target).st_ino, oldInode) << "a renamed temporary file, not a rewrite";
    EXPECT_EQ(Listing(TestFolder()), QStringList{QStringLiteral("a.txt")});
}

TEST_F(TFileWriterTest, NewFileGetsTheUmaskModeAndTheTemporaryFileIsPrivate)
{
    const QString target = TestFolder() + QStringLiteral("/new.txt");
    TFileWriter writer(target);
    ASSERT_TRUE(writer.Open()) << writer.ErrorString();
    ASSERT_TRUE(writer.Write("x"));
    const QStringList during = Listing(TestFolder());
    ASSERT_EQ(during.size(), 1);
    // While the save is open, its only trace is one hidden file named after the target. That file
    // has mode 0600 whatever the umask.
    EXPECT_TRUE(during[0].startsWith(QStringLiteral(".new.txt.tessary-save."))) << during[0];
    EXPECT_EQ(ModeOf(TestFolder() + QLatin1Char('/') + during[0]), 0600u);
    ASSERT_TRUE(writer.Commit()) << writer.ErrorString();

    // The umask can only be read by setting it, so it is set and then put straight back. With
    // umask 022 the new file gets 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(ModeOf(target), 0666u & ~unsigned(mask));
    EXPECT_EQ(ReadFile(target), "x");
}

TEST_F(TFileWriterTest, ReadOnlyFileIsReplacedAndStaysReadOnly)
{
    const QString target = WriteFile(QStringLiteral("ro.txt"), "old");
    // A read-only file is still replaced, because renaming over it depends on the folder, not the
    // file. Its 0444 mode carries over to the new file.
    SetMode(target, 0444);
    EXPECT_TRUE(IsReadOnlyFile(target));
    ASSERT_TRUE(WriteFileSafely(target, "new"));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_TRUE(IsReadOnlyFile(target));

    SetMode(target, 0644);
    EXPECT_FALSE(IsReadOnlyFile(target));
    // A file that does not exist is not reported as read-only.
    EXPECT_FALSE(IsReadOnlyFile(TestFolder() + QStringLiteral("/missing.txt")));
}

TEST_F(TFileWriterTest, SymbolicLinksAreSavedThroughToTheirFile)
{
    struct TCase {
        const char* name;
        const char* link;     // link name below the test folder
        const char* pointsTo; // as stored in the link
        const char* file;     // the file that must receive the bytes
        bool fileExists;
    };
    // Order matters here. "chain.txt" points at the link made in the first case, and the dangling
    // case creates real/two.txt, which the final listing expects.
    const TCase cases[] = {
        {"relative link", "rel.txt", "real/one.txt", "real/one.txt", true},
        {"link to a link", "chain.txt", "rel.txt", "real/one.txt", true},
        {"dangling link creates its file", "dangling.txt", "real/two.txt", "real/two.txt", false},
    };
    QDir(TestFolder()).mkpath(QStringLiteral("real"));
    WriteFile(QStringLiteral("real/one.txt"), "old");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString link = TestFolder() + QLatin1Char('/') + QLatin1String(c.link);
        const QString file = TestFolder() + QLatin1Char('/') + QLatin1String(c.file);
        // Each link stores the text of pointsTo as given, so relative targets resolve from the
        // link's own folder.
        ASSERT_TRUE(QFile::link(QLatin1String(c.pointsTo), link));
        EXPECT_EQ(QFileInfo::exists(file), c.fileExists);
        TFileWriter writer(link);
        ASSERT_TRUE(writer.Open()) << writer.ErrorString();
        // TargetPath follows the whole chain of links to the file that finally receives the bytes.
        EXPECT_EQ(writer.TargetPath(), file);
        ASSERT_TRUE(writer.Write(c.name) && writer.Commit()) << writer.ErrorString();
        // The link itself survives the save, since the rename happened at the resolved file.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(ReadFile(file), c.name);
    }
    // An absolute link, and a link in another folder than its file.
    const QString absolute = TestFolder() + QStringLiteral("/abs.txt");
    ASSERT_TRUE(QFile::link(TestFolder() + QStringLiteral("/real/one.txt"), absolute));
    ASSERT_TRUE(WriteFileSafely(absolute, "absolute"));
    EXPECT_TRUE(QFileInfo(absolute).isSymLink());
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/real/one.txt")), "absolute");
    EXPECT_EQ(Listing(TestFolder() + QStringLiteral("/real")),
              (QStringList{QStringLiteral("one.txt"), QStringLiteral("two.txt")}));
}

TEST_F(TFileWriterTest, HardLinkedFileIsWrittenInPlace)
{
    // Starting with 5000 bytes and writing only "shorter" checks that an in-place write also
    // truncates the old tail.
    const QString target = WriteFile(QStringLiteral("a.txt"), Pattern('a', 5000));
    const QString other = TestFolder() + QStringLiteral("/b.txt");
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()),
              0);
    SetMode(target, 0444);
    const ino_t inode = StatOf(target).st_ino;

    TFileWriter writer(target);
    ASSERT_TRUE(writer.Open()) << writer.ErrorString();
    EXPECT_TRUE(writer.WritesInPlace());
    ASSERT_TRUE(writer.Write("shorter") && writer.Commit()) << writer.ErrorString();
    // The same inode and a link count of 2 show that both names still share one file, so b.txt
    // sees the new content.
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(StatOf(target).st_nlink, 2u);
    EXPECT_EQ(ReadFile(other), "shorter");
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_EQ(Listing(TestFolder()),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}))
        << "the backup copy and the staging file are gone";
}

TEST_F(TFileWriterTest, OwnerAndGroupAreKept)
{
    // Changing a file's owner needs root, so the test is skipped for other users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    const QString target = WriteFile(QStringLiteral("theirs.txt"), "old");
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 4321, 4322), 0);
    // The 04750 mode includes the setuid bit, which must also survive the replacement.
    SetMode(target, 04750);
    TFileWriter writer(target);
    ASSERT_TRUE(writer.Open());
    // A single-link file is still replaced by a new file, yet the owner, group and mode are copied
    // onto it.
    EXPECT_FALSE(writer.WritesInPlace());
    ASSERT_TRUE(writer.Write("new") && writer.Commit()) << writer.ErrorString();
    EXPECT_EQ(StatOf(target).st_uid, 4321u);
    EXPECT_EQ(StatOf(target).st_gid, 4322u);
    EXPECT_EQ(ModeOf(target), 04750u);
}

TEST_F(TFileWriterTest, FailuresLeaveTheOldFileAndSayWhy)
{
    WriteFile(QStringLiteral("blocker"), "a file where a folder should be");
    // "gone" is created and removed again so that its path is certainly missing. "dir.txt" is a
    // folder posing as a file name.
    QDir(TestFolder()).mkpath(QStringLiteral("gone"));
    QDir(TestFolder()).mkpath(QStringLiteral("dir.txt"));
    QDir(TestFolder()).rmdir(QStringLiteral("gone"));
    struct TCase {
        const char* name;
        const char* target;
        int reason;
    };
    const TCase cases[] = {
        {"folder vanished", "gone/a.txt", ENOENT},
        {"path blocked by a file", "blocker/a.txt", ENOTDIR},
        {"target is a folder", "dir.txt", EISDIR},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = TestFolder() + QLatin1Char('/') + QLatin1String(c.target);
        QString error;
        EXPECT_FALSE(WriteFileSafely(target, "new", &error));
        // Each message must carry the system's text for the errno and the folder path, so the user
        // learns both why it failed and where.
        EXPECT_TRUE(error.contains(SystemMessage(c.reason))) << error;
        EXPECT_TRUE(error.contains(TestFolder())) << error;
    }
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/blocker")),
              "a file where a folder should be");
    // Only "blocker" is listed, because Listing skips folders. No temporary file survives any
    // failure.
    EXPECT_EQ(Listing(TestFolder()), QStringList{QStringLiteral("blocker")});
}

// A full disk in the middle of a save: the file size limit makes the write fail the same way.
TEST_F(TFileWriterTest, WriteFailingMidwayLeavesTheOldFileWhole)
{
    const QByteArray old = Pattern('o', 100000);
    const QString target = WriteFile(QStringLiteral("a.txt"), old);
    struct rlimit saved {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of killing the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // The 200000-byte limit lets the temporary file start but stops the 3,000,000-byte pattern
    // partway through.
    limited.rlim_cur = 200000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool written = WriteFileSafely(target, Pattern('n', 3000000), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write"))) << error;
    EXPECT_TRUE(error.contains(SystemMessage(EFBIG))) << error;
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(Listing(TestFolder()), QStringList{QStringLiteral("a.txt")});
}

// A save running in another writer is not swept away by a second save of the same file.
TEST_F(TFileWriterTest, SaveInProgressKeepsItsTemporaryFile)
{
    const QString target = WriteFile(QStringLiteral("a.txt"), "old");
    TFileWriter first(target);
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(first.Write("first"));
    // A second save completes while the first writer still holds its temporary file. That file
    // must not be counted as stale or deleted.
    ASSERT_TRUE(WriteFileSafely(target, "second"));
    EXPECT_TRUE(StaleTemporaryFiles(target).isEmpty());
    ASSERT_TRUE(first.Commit()) << first.ErrorString();
    // The last commit wins, so the first writer's content replaces the second save's.
    EXPECT_EQ(ReadFile(target), "first");
    EXPECT_EQ(Listing(TestFolder()), QStringList{QStringLiteral("a.txt")});
}

TEST_F(TFileWriterTest, DiscardedSaveLeavesNothing)
{
    const QString target = WriteFile(QStringLiteral("a.txt"), "old");
    {
        // Destroying a writer without calling Commit drops its temporary file and leaves the
        // target untouched.
        TFileWriter writer(target);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write("never"));
    }
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Listing(TestFolder()), QStringList{QStringLiteral("a.txt")});
}

TEST_F(TFileWriterTest, BackupFileNames)
{
    // Only the last suffix of the file name is replaced by ".bak", so "a.tar.gz" becomes
    // "a.tar.bak". Dots in folder names are ignored, and a name whose only dot is its first
    // character gets ".bak" appended. Per the table, a trailing "~" is dropped along with the
    // suffix.
    const std::pair<const char*, const char*> cases[] = {
        {"/w/a.txt", "/w/a.bak"},         {"/w/notes", "/w/notes.bak"},
        {"/w/a.tar.gz", "/w/a.tar.bak"},  {"/w/.bashrc", "/w/.bashrc.bak"},
        {"/w.d/notes", "/w.d/notes.bak"}, {"/w/notes.txt~", "/w/notes.bak"},
        {"/w/.cfg.ini", "/w/.cfg.bak"},   {"a.txt", "a.bak"},
    };
    for (const auto& [name, backup] : cases)
        EXPECT_EQ(BackupFileName(QLatin1String(name)), QLatin1String(backup)) << name;
}

TEST_F(TFileWriterTest, BackupCopyTakesBytesAndPermissionsAndLeavesTheSource)
{
    // The length of 14 keeps the NUL byte and what follows it, so the copy is checked byte for
    // byte, including CR LF.
    const QString source = WriteFile(QStringLiteral("a.txt"), QByteArray("one\r\ntwo\0three", 14));
    SetMode(source, 0600);
    const ino_t inode = StatOf(source).st_ino;
    const QString backup = WriteFile(QStringLiteral("a.bak"), "an older copy, readable by all");
    SetMode(backup, 0644);

    QString error;
    ASSERT_TRUE(MakeBackupCopy(source, backup, &error)) << error;
    EXPECT_EQ(ReadFile(backup), ReadFile(source));
    // The backup takes the source's 0600 mode, not the 0644 of the file it overwrites.
    EXPECT_EQ(ModeOf(backup), 0600u) << "a private file's copy stays private";
    // An unchanged inode shows that the source was copied, not moved.
    EXPECT_EQ(StatOf(source).st_ino, inode);

    EXPECT_FALSE(MakeBackupCopy(TestFolder() + QStringLiteral("/missing"), backup, &error));
    EXPECT_TRUE(error.contains(SystemMessage(ENOENT))) << error;
}

// A save killed at random moments leaves the target whole: old or new, never a mixture or a
// truncated file, and at most the one leftover of the last killed save.
TEST_F(TFileWriterTest, KilledSaveLeavesOldOrNewFile)
{
    const QByteArray first = Pattern('a', 4 << 20);
    const QByteArray second = Pattern('b', 3 << 20);
    const QString target = WriteFile(QStringLiteral("big.txt"), first);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(WriteFileSafely(target, second));
    ASSERT_TRUE(WriteFileSafely(target, first));
    // Two saves were timed, so nanoseconds over 2000 give microseconds per save. For example,
    // 40,000,000 ns gives 20000 µs, with a floor of 1000 µs.
    const qint64 saveMicroseconds = std::max<qint64>(timer.nsecsElapsed() / 2000, 1000);

    // The seed is printed with every failure so that a failing run can be repeated with the same
    // delays.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Delays of up to three save times let the kill land anywhere, from before the first save to
    // within a later one.
    std::uniform_int_distribution<qint64> delay(0, 3 * saveMicroseconds);
    for (int round = 0; round < 50; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves forever, alternating contents starting with "second", until the
            // parent kills it with SIGKILL. No cleanup code in the child can run.
            for (int save = 0;; ++save)
                WriteFileSafely(target, save % 2 ? first : second);
        }
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const QByteArray now = ReadFile(target);
        ASSERT_TRUE(now == first || now == second)
            << "round " << round << ": " << now.size() << " bytes";
        const QStringList leftovers = StaleTemporaryFiles(target);
        ASSERT_LE(leftovers.size(), 1) << "round " << round;
        // Apart from the target, the folder may hold only the reported leftover, so nothing goes
        // unaccounted for.
        EXPECT_EQ(Listing(TestFolder()).size(), 1 + leftovers.size());
    }
    // A completed save after the kills leaves only the target, so the leftover from the last
    // killed save is removed.
    ASSERT_TRUE(WriteFileSafely(target, second));
    EXPECT_EQ(ReadFile(target), second);
    EXPECT_EQ(Listing(TestFolder()), QStringList{QStringLiteral("big.txt")});
}
