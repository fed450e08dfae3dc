/*
 * Tests the text and file statistics helpers: word and letter counts, size and transfer-time text,
 * file-time text, the owner's write bit, and the background checksum watcher. The pure helpers are
 * checked against tables of cases. The file helpers and the watcher run in TIsolatedTest fixtures,
 * so every file they touch lies in the test's own temporary folder. Each watcher test starts a
 * TCRC32Thread with a short interval and reads its FileChanged reports through a QSignalSpy, so
 * waiting for a report spins the event loop.
 */
#include "texttools/uFileStatistics.h"
#include "documents/uChecksum.h"
#include "texttools/uCRC32Thread.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

TEST(FileStatisticsTest, WordsAndLetters)
{
    // By these cases, a letter is any character that is not whitespace: "Hello, world! (test)" has
    // 18 of them. Words split at whitespace and at . : ? [ ] ^ *, which gives 8 words in
    // "a.b:c?d[e]f^g*h". A hyphen or underscore does not split, so "one-two three_four" is 2 words
    // and 17 letters.
    const struct {
        const char* Text;
        qint64 Words;
        qint64 Letters;
    } cases[] = {
        {"Hello, world! (test)", 3, 18}, {"", 0, 0}, {" \t\r\n", 0, 0}, {"a.b:c?d[e]f^g*h", 8, 15},
        {"one-two three_four", 2, 17},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(CountWords(text), c.Words) << c.Text;
        EXPECT_EQ(CountLetters(text), c.Letters) << c.Text;
    }
    // The emoji is two UTF-16 units in a QString. Counting it once, plus the x, gives 2, which
    // shows that letters are counted by code point.
    EXPECT_EQ(CountLetters(QStringLiteral("\U0001F600x")), 2) << "a character, not two halves";
}

TEST(FileStatisticsTest, SizesAndTransferTimes)
{
    // QLocale::setDefault changes the default for the whole program, so the default is restored
    // after the loop for the tests that follow.
    const QLocale saved;
    const struct {
        QLocale::Language Language;
        qint64 Bytes;
        const char* Expected;
    } cases[] = {
        {QLocale::English, 0, "0 Byte"},
        {QLocale::English, 1023, "1.0 KB"},
        {QLocale::German, 1023, "1 KB"},
        {QLocale::German, 1536, "1,5 KB"},
        {QLocale::English, qint64(9.4 * 1048576), "9.4 MB"},
        {QLocale::English, qint64(9.5 * 1048576), "10 MB"},
        {QLocale::English, qint64(10.5 * 1048576), "10 MB"},
        {QLocale::English, qint64(3) << 30, "3 GB"},
        {QLocale::English, qint64(5) << 40, "5,120 GB"},
    };
    // By the cases, 9.4 MB keeps one decimal, while 9.5 MB and 10.5 MB both show as 10 MB. GB is
    // the largest unit: 5 TB shows as 5,120 GB, with the locale's thousands separator.
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.Language));
        EXPECT_EQ(FormatSize(c.Bytes), QString::fromUtf8(c.Expected)) << c.Bytes;
    }
    QLocale::setDefault(saved);

    // The rate is in bits per second. 1,000,000 bytes is 8,000,000 bits: at 1,544,000 that is 5.18
    // s, shown as 5, and at 56,600 it is 141.3 s, shown as 141. A zero rate gives 0 instead of
    // dividing by zero.
    EXPECT_EQ(TransferSeconds(1000000, 1544000), 5);
    EXPECT_EQ(TransferSeconds(1000000, 56600), 141);
    EXPECT_EQ(TransferSeconds(1000000, 0), 0);
}

TEST(FileStatisticsTest, FileTimesReadInLocalTime)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English));
    // FormatFileTime shows times in local time. The expected text is therefore built from
    // toLocalTime, so the test holds in any time zone.
    const QDateTime utc(QDate(2026, 12, 13), QTime(14, 5, 9), Qt::UTC);
    const QDateTime local = utc.toLocalTime();
    EXPECT_EQ(FormatFileTime(utc),
              QLocale().toString(local, QStringLiteral("dddd, dd. MMMM, yyyy HH:mm:ss")));
    // A QDateTime made without a time spec is already local, so its text can be fixed. The English
    // default gives the weekday and month names.
    EXPECT_EQ(FormatFileTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9))),
              QStringLiteral("Sunday, 13. December, 2026 14:05:09"));
    EXPECT_EQ(FormatFileTime({}), QString());
    QLocale::setDefault(saved);
}

class TReadOnlyFileTest : public TIsolatedTest
{
};

// 0764 is rwx for the owner, rw- for the group and r-- for others. Read-only clears only the
// owner's write bit (0200), giving 0564. Clearing read-only sets that bit again and nothing else.
TEST_F(TReadOnlyFileTest, OnlyTheOwnersWriteBitChanges)
{
    const QString path = WriteFile(QStringLiteral("script.sh"), "#!/bin/sh\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0764), 0);
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    const auto mode = [&] {
        struct stat status {
        };
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    };
    EXPECT_FALSE(IsFileReadOnly(path));
    ASSERT_TRUE(SetFileReadOnly(path, true));
    EXPECT_EQ(mode(), 0564u) << "execute bits and the group's write bit stay";
    EXPECT_TRUE(IsFileReadOnly(path));
    ASSERT_TRUE(SetFileReadOnly(path, false));
    EXPECT_EQ(mode(), 0764u);

    QString error;
    // A path that does not exist makes SetFileReadOnly fail and fill the optional error text.
    EXPECT_FALSE(SetFileReadOnly(path + QStringLiteral(".gone"), true, &error));
    EXPECT_FALSE(error.isEmpty());
}

class TCRC32ThreadTest : public TIsolatedTest
{
protected:
    // This is the watcher's check interval in milliseconds. Quiet waits last 10 or 15 of these, so
    // a report that was due would surely have come.
    static constexpr int cInterval = 40;

    // Waits for the watcher's next report (or for a few intervals when none is expected).
    static bool Reported(QSignalSpy& spy, int timeoutMs = 3000) { return spy.wait(timeoutMs); }

    // Truncate then write replaces the content of the same path, as an outside program saving the
    // file would.
    void Rewrite(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(TCRC32ThreadTest, ReportsAnOutsideChangeOnceUntilToldTheChecksumAgain)
{
    const QString path = WriteFile(QStringLiteral("watched.txt"), "first");
    // The watcher is handed the file's current checksum, so its first checks find no change.
    TCRC32Thread watcher(nullptr, cInterval);
    QSignalSpy spy(&watcher, &TCRC32Thread::FileChanged);
    watcher.Watch(path, FileChecksumText(path));
    watcher.start();

    EXPECT_FALSE(Reported(spy, 10 * cInterval)) << "the page's own checksum is no change";
    Rewrite(path, "second, longer");
    // The report carries the path, then the file's new checksum.
    ASSERT_TRUE(Reported(spy));
    EXPECT_EQ(spy.at(0).at(0).toString(), path);
    EXPECT_EQ(spy.at(0).at(1).toString(), FileChecksumText(path));
    // After one report, the watcher stays quiet about the same content until Watch gives it a
    // checksum again.
    EXPECT_FALSE(Reported(spy, 10 * cInterval)) << "reported once";

    // The answer No: the page takes the new checksum; nothing until the next change.
    watcher.Watch(path, FileChecksumText(path));
    EXPECT_FALSE(Reported(spy, 10 * cInterval));
    Rewrite(path, "third");
    EXPECT_TRUE(Reported(spy));
}

TEST_F(TCRC32ThreadTest, AnUnchangedFileIsReadOnce)
{
    // The file is 1 MiB, large enough that extra reads would show in ChecksumsComputed.
    const QString path = WriteFile(QStringLiteral("big.bin"), QByteArray(1 << 20, 'x'));
    TCRC32Thread watcher(nullptr, cInterval);
    watcher.Watch(path, FileChecksumText(path));
    watcher.start();
    // The test thread sleeps without spinning its event loop, while the watcher keeps checking on
    // its own thread. After 15 intervals, only one checksum has been computed.
    QThread::msleep(15 * cInterval);
    EXPECT_EQ(watcher.ChecksumsComputed(), 1);

    // Touched but not changed: read again, not reported.
    QSignalSpy spy(&watcher, &TCRC32Thread::FileChanged);
    Rewrite(path, QByteArray(1 << 20, 'x'));
    EXPECT_FALSE(Reported(spy, 15 * cInterval));
    // Rewriting the same bytes makes the watcher read the file a second time. The checksum
    // matches, so no report is sent.
    EXPECT_EQ(watcher.ChecksumsComputed(), 2);
}

TEST_F(TCRC32ThreadTest, DeletedFilesAndPausedWatchersReportNothing)
{
    const QString path = WriteFile(QStringLiteral("gone.txt"), "text");
    TCRC32Thread watcher(nullptr, cInterval);
    QSignalSpy spy(&watcher, &TCRC32Thread::FileChanged);
    watcher.Watch(path, QStringLiteral("$00000000"));
    watcher.Pause();
    // Pausing before start means no check runs at all until Resume.
    watcher.start();
    EXPECT_FALSE(Reported(spy, 10 * cInterval)) << "paused";
    ASSERT_TRUE(QFile::remove(path));
    watcher.Resume();
    EXPECT_FALSE(Reported(spy, 10 * cInterval)) << "a deleted file is not reported";

    // On resume the provider names what to watch.
    const QString other = WriteFile(QStringLiteral("other.txt"), "other");
    // The provider returns a path and checksum pair. The report for other.txt shows that Pause and
    // Resume replaced the deleted path with the provider's pair.
    watcher.SetProvider([&] { return std::pair(other, QStringLiteral("$12345678")); });
    watcher.Pause();
    watcher.Resume();
    ASSERT_TRUE(Reported(spy));
    EXPECT_EQ(spy.at(0).at(0).toString(), other);
}

} // namespace
