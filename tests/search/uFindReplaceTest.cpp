/*
 * Tests the search-in-files engine through TFindReplaceRun, its worker thread TThreadFindReplace
 * and the program's --search-in-files command line. Each test writes files into the isolated test
 * folder, builds a TSearchJob with Job, runs it, and compares the result lines, counters, failures
 * and the files' contents afterwards. A result line reads path [line, column] "text": the text is
 * ": " plus the line when DispLines is set, and empty otherwise. The tables expect an empty line
 * after a file's match lines. Run shows the test folder as "@", so the expected lines do not
 * depend on where that folder lies.
 */
#include "search/uFindReplace.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace
{

class TFindReplaceTest : public TIsolatedTest
{
protected:
    // Runs the job and returns its result lines with the test folder shown as "@".
    QStringList Run(const TSearchJob& job, TSearchCounters* counters = nullptr)
    {
        // Each call builds a new TFindReplaceRun, and Error must stay empty. The bad-mask case in
        // FailuresGiveTheirResultLines therefore drives TFindReplaceRun itself.
        TFindReplaceRun run(job);
        run.Execute();
        EXPECT_TRUE(run.Error().isEmpty()) << run.Error();
        if (counters)
            *counters = run.Counters();
        QStringList lines = run.ResultLines();
        for (QString& line : lines)
            line.replace(TestFolder(), QStringLiteral("@"));
        return lines;
    }
    // ReplaceText starts as a copy of FindText and DoReplace stays unset, so the job only searches
    // until a test turns replacing on. Each listed file becomes a full path in the test folder.
    TSearchJob Job(const char* findText, const QStringList& files)
    {
        TSearchJob job;
        job.FindText = QString::fromUtf8(findText);
        job.ReplaceText = job.FindText;
        for (const QString& file : files)
            job.Files.append(TestFolder() + QLatin1Char('/') + file);
        return job;
    }
};

// Lines is the complete expected result and After the content expected after a replace row. When
// Replace is null, the file must still equal Content.
struct TSearchCase {
    const char* Name;
    QByteArray Content;
    const char* Find;
    const char* Replace; // nullptr: search only
    unsigned Flags;
    QStringList Lines;
    QByteArray After; // the file after a replace run
};
// Bits of TSearchCase::Flags; the loop below copies each into one job field.
enum : unsigned { fMatchCase = 1, fWholeWords = 2, fRegExp = 4, fDispLines = 8 };

TEST_F(TFindReplaceTest, SearchAndReplaceTable)
{
    const TSearchCase cases[] = {
        {"mixed line breaks kept",
         "one\r\ntwo x\rthree\nx four",
         "x",
         "YY",
         fDispLines,
         {"@/f.txt [2, 5] \": two YY\"", "@/f.txt [4, 1] \": YY four\"", ""},
         "one\r\ntwo YY\rthree\nYY four"},
        {"whole words",
         "abc\nxab\n(ab)\nab",
         "ab",
         nullptr,
         fWholeWords,
         {"@/f.txt [3, 2] \"\"", "@/f.txt [4, 1] \"\"", ""},
         {}},
        {"ignoring case is ASCII only",
         "ab aB \xc3\x89 \xc3\xa9",
         "AB \xc3\x89",
         nullptr,
         0,
         {"@/f.txt [1, 4] \"\"", ""},
         {}},
        {"aa in aaaa",
         "aaaa",
         "aa",
         nullptr,
         0,
         {"@/f.txt [1, 1] \"\"", "@/f.txt [1, 3] \"\"", ""},
         {}},
        {"aa in aaaa replaced by b",
         "aaaa\n",
         "aa",
         "b",
         fDispLines,
         {"@/f.txt [1, 1] \": baa\"", "@/f.txt [1, 2] \": bb\"", ""},
         "bb\n"},
        {"a+ replaced by X",
         "caab a\r\n",
         "a+",
         "X",
         fRegExp | fDispLines,
         {"@/f.txt [1, 2] \": cXb a\"", "@/f.txt [1, 5] \": cXb X\"", ""},
         "cXb X\r\n"},
        {"expression search reports every match",
         "caab a",
         "a+",
         nullptr,
         fRegExp,
         {"@/f.txt [1, 2] \"\"", "@/f.txt [1, 6] \"\"", ""},
         {}},
        {"expression never spans lines", "ab\nb", "b\\s*b", nullptr, fRegExp, {}, {}},
        {"invalid expression",
         "abc",
         "a(",
         nullptr,
         fRegExp,
         {"Regular Expression Error: missing closing parenthesis at offset 2"},
         {}},
        {"runaway expression",
         QByteArray(40, 'a') + '!',
         "(a+)+$",
         nullptr,
         fRegExp,
         {"Regular Expression Error: match limit exceeded"},
         {}},
    };
    // f.txt is rewritten for each row and Backup is off, so each row starts from its own content
    // and leaves no backup behind.
    for (const TSearchCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const QString path = WriteFile(QStringLiteral("f.txt"), row.Content);
        TSearchJob job = Job(row.Find, {QStringLiteral("f.txt")});
        job.MatchCase = row.Flags & fMatchCase;
        job.WholeWords = row.Flags & fWholeWords;
        job.RegExp = row.Flags & fRegExp;
        job.DispLines = row.Flags & fDispLines;
        job.Backup = false;
        if (row.Replace) {
            job.DoReplace = true;
            job.ReplaceText = QString::fromUtf8(row.Replace);
        }
        EXPECT_EQ(Run(job), row.Lines);
        EXPECT_EQ(ReadFile(path), row.Replace ? row.After : row.Content);
    }
}

// a.txt is listed twice and also lies in the searched folder, yet it gives one line and counts
// once. A.txt is a second file, so two files are searched, each with one match.
TEST_F(TFindReplaceTest, FileListedTwiceOrAlsoInAFolderIsSearchedOnce)
{
    WriteFile(QStringLiteral("dir/a.txt"), "x");
    WriteFile(QStringLiteral("dir/A.txt"), "x");
    TSearchJob job = Job("x", {QStringLiteral("dir/a.txt"), QStringLiteral("dir/a.txt")});
    job.Dirs = {TestFolder() + QStringLiteral("/dir")};
    TSearchCounters counters;
    QStringList lines = Run(job, &counters);
    EXPECT_EQ(lines.count(QStringLiteral("@/dir/a.txt [1, 1] \"\"")), 1);
    // Names differing in case are two files.
    EXPECT_EQ(lines.count(QStringLiteral("@/dir/A.txt [1, 1] \"\"")), 1);
    EXPECT_EQ(counters.FilesSearched, 2);
    EXPECT_EQ(counters.FilesWithMatches, 2);
    EXPECT_EQ(counters.Matches, 2);
}

// Replacing "x" by "xx" doubles the x's each run: "x1", "xx1", "xxxx1". With ForceBakFiles the
// first run saves "x1" to .bak; the second, with .bak present, saves "xx1" to .bak1. The rewritten
// file keeps its mode 0640.
TEST_F(TFindReplaceTest, BackupsBakAndBak1)
{
    const QString path = WriteFile(QStringLiteral("dir/a.txt"), "x1");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    TSearchJob job = Job("x", {});
    job.Dirs = {TestFolder() + QStringLiteral("/dir")};
    job.FileFilter = QStringLiteral("*.txt");
    job.DoReplace = true;
    job.ReplaceText = QStringLiteral("xx");
    job.ForceBakFiles = true;
    Run(job);
    Run(job);
    EXPECT_EQ(ReadFile(path), "xxxx1");
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), "x1");
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak1")), "xx1");
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // Without forcebakfiles only the newer .bak remains; a planted link is replaced, not
    // written through.
    const QString other = WriteFile(QStringLiteral("other.txt"), "keep");
    QFile::remove(path + QStringLiteral(".bak"));
    ASSERT_TRUE(QFile::link(other, path + QStringLiteral(".bak")));
    job.ForceBakFiles = false;
    // This run saves "xxxx1", the text before it, into .bak. The folder still holds three files:
    // a.txt, .bak and .bak1.
    Run(job);
    EXPECT_EQ(ReadFile(path), "xxxxxxxx1");
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), "xxxx1");
    EXPECT_FALSE(QFileInfo(path + QStringLiteral(".bak")).isSymLink());
    EXPECT_EQ(ReadFile(other), "keep");
    EXPECT_EQ(QDir(TestFolder() + QStringLiteral("/dir")).entryList(QDir::Files).size(), 3);
}

TEST_F(TFindReplaceTest, ZeroBytesWithEachBinaryOption)
{
    // The length is given because the literal holds a zero byte, where a plain const char*
    // constructor would stop. The eight bytes are "ab", zero, "ab", LF, "ab".
    const QByteArray content("ab\0ab\nab", 8);
    const QString path = WriteFile(QStringLiteral("bin.dat"), content);
    const struct {
        const char* Name;
        bool Check;
        bool Skip;
        bool Replace;
        QStringList Lines;
    } cases[] = {
        {"no option: text before the zero byte",
         false,
         false,
         false,
         {"@/bin.dat [1, 1] \": ab\"", ""}},
        {"checkbinary: zero reads as bell",
         true,
         false,
         false,
         {"@/bin.dat [1, 1] \": ab\aab\"", "@/bin.dat [1, 4] \": ab\aab\"",
          "@/bin.dat [2, 1] \": ab\"", ""}},
        {"skipbinary: searched, nothing found", false, true, false, {}},
        {"replace: never rewritten", false, false, true, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        TSearchJob job = Job("ab", {QStringLiteral("bin.dat")});
        job.DispLines = true;
        job.CheckBinary = row.Check;
        job.SkipBinary = row.Skip;
        job.DoReplace = row.Replace;
        job.ReplaceText = QStringLiteral("X");
        TSearchCounters counters;
        EXPECT_EQ(Run(job, &counters), row.Lines);
        EXPECT_EQ(counters.FilesSearched, 1);
        EXPECT_EQ(ReadFile(path), content);
    }
}

TEST_F(TFindReplaceTest, BlockSearchFindsWhatTheWholeFileSearchesFind)
{
    // Plain searches without replacing read files in 256 KB blocks; the other paths read the
    // whole file. Lines that straddle blocks, a CR LF split by a block end, a line longer than
    // a block and a final line without a break must come out alike.
    const qsizetype block = 256 * 1024;
    QByteArray content;
    // Whole lines up to exactly end.
    auto fillTo = [&](qsizetype end, const QByteArray& line) {
        // From 10 bytes with a 19-byte line and an end of 25, no copy fits (10 + 19 is not below
        // 25), so 14 'p's and an LF make exactly 25.
        while (content.size() + line.size() < end)
            content += line;
        content += QByteArray(end - content.size() - 1, 'p') + '\n';
    };
    // The 19-byte filler stops 7 bytes short of the block, and the 7 bytes of "needle\r" fill it
    // exactly, as the assertion checks.
    fillTo(block - 7, "filler needle line\n");
    content += "needle\r"; // the CR is the block's last byte, its LF the next block's first
    ASSERT_EQ(content.size(), block);
    // The CR after "pair" is a lone CR before the "x needle" lines. "straddling needle" starts 3
    // bytes before the second block's end.
    content += "\nneedle after the pair\r";
    fillTo(2 * block - 3, "x needle\r\n");
    content += "straddling needle\n";
    // A run of block + 100 'y's is longer than any block. It ends in a needle and a lone CR, then
    // come the tail lines and a last line without a break.
    content += QByteArray(block + 100, 'y') + "needle at the end of a long line\rlone CR needle\n";
    fillTo(4 * block + 50, "tail needle\n");
    content += "last needle without a break";
    WriteFile(QStringLiteral("big.txt"), content);

    TSearchJob job = Job("needle", {QStringLiteral("big.txt")});
    job.DispLines = true;
    job.MatchCase = true;
    TSearchCounters blockCounters;
    const QStringList byBlocks = Run(job, &blockCounters);
    // Each filler line holds a needle, so thousands of lines come back.
    ASSERT_GT(byBlocks.size(), 1000);
    EXPECT_TRUE(byBlocks.contains(
        QStringLiteral("@/big.txt [%1, 1] \": needle\"").arg(content.left(block).count('\n') + 1)));

    TSearchJob whole = job;
    whole.SkipBinary = true; // the whole-file read, same results for a file without zero bytes
    TSearchCounters wholeCounters;
    EXPECT_EQ(Run(whole, &wholeCounters), byBlocks);
    EXPECT_EQ(wholeCounters.Matches, blockCounters.Matches);

    TSearchJob regular = job;
    regular.RegExp = true; // line by line over the whole file
    EXPECT_EQ(Run(regular), byBlocks);

    // A zero byte in a later block ends the text there, as it does for the whole file; with
    // checkbinary it reads as a bell and the search goes on.
    content[3 * block + 10] = '\0';
    WriteFile(QStringLiteral("big.txt"), content);
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "checkbinary" : "no binary option");
        TSearchJob zero = job;
        zero.CheckBinary = check;
        TSearchJob zeroRegular = zero;
        zeroRegular.RegExp = true;
        const QStringList lines = Run(zero);
        EXPECT_EQ(lines, Run(zeroRegular));
        EXPECT_EQ(lines.size() < byBlocks.size(), !check);
    }
}

TEST_F(TFindReplaceTest, BlockSearchCountsSkippedLinesOnlyForMatches)
{
    // Blocks without a match are not counted; a later match counts the bytes before it by
    // reading them again. A CR LF split between two of those reads must count once.
    const qsizetype block = 256 * 1024;
    QByteArray content;
    auto fillTo = [&](qsizetype end, const QByteArray& line) {
        while (content.size() + line.size() < end)
            content += line;
        content += QByteArray(end - content.size() - 1, 'p') + '\n';
    };
    content += "first needle\n";
    // From after the first needle to 4 * block + 333 no needle occurs, so these mixed-break lines
    // are counted only when the second needle is found.
    fillTo(block, "a\r\nb\rc\n");
    fillTo(2 * block - 1, "plain line\r\n");
    // fillTo stopped at 2 * block - 1, so this CR is the second block's last byte.
    content += '\r'; // the CR of a CR LF at the end of the first re-read, its LF after it
    content += "\nmore\r\n";
    fillTo(4 * block + 333, "x\ry\r\n");
    content += "second needle\r\n";
    fillTo(6 * block, "tail\n");
    content += "third needle";
    WriteFile(QStringLiteral("sparse.txt"), content);

    TSearchJob job = Job("needle", {QStringLiteral("sparse.txt")});
    job.DispLines = true;
    const QStringList byBlocks = Run(job);
    // Three needles, each on its own line, plus the empty line that closes the file's lines.
    ASSERT_EQ(byBlocks.size(), 4);
    TSearchJob whole = job;
    whole.SkipBinary = true;
    EXPECT_EQ(Run(whole), byBlocks);
    TSearchJob regular = job;
    regular.RegExp = true;
    EXPECT_EQ(Run(regular), byBlocks);
}

// A missing listed file gives a "not fount" line, and a listed folder gives a "Can't open file"
// line with the system's message for EISDIR. One file counts as searched, and the vanished folder
// adds no result line.
TEST_F(TFindReplaceTest, FailuresGiveTheirResultLines)
{
    WriteFile(QStringLiteral("folder.txt/inner"), "x");
    TSearchJob job = Job("x", {QStringLiteral("missing.txt"), QStringLiteral("folder.txt")});
    job.Dirs = {TestFolder() + QStringLiteral("/vanished")};
    TSearchCounters counters;
    EXPECT_EQ(Run(job, &counters), (QStringList{QStringLiteral("File \"@/missing.txt\" not fount"),
                                                QStringLiteral("Can't open file @/folder.txt: ") +
                                                    SystemMessage(EISDIR)}));
    EXPECT_EQ(counters.FilesSearched, 1);
    EXPECT_EQ(counters.FilesWithMatches, 0);

    // A mask list that cannot be parsed makes Execute return false, with the message in Error and
    // no result lines.
    job.FileFilter = QStringLiteral("*.txt, [");
    TFindReplaceRun run(job);
    EXPECT_FALSE(run.Execute());
    EXPECT_EQ(run.Error(), QStringLiteral("'[' is an invalid mask at (2)"));
    EXPECT_TRUE(run.ResultLines().isEmpty());
}

// Something a run cannot do, in a folder "dir" holding a.txt ("x") and b.txt ("x"), searched
// for x (and, in a replace run, x replaced by y).
struct TRunFailureCase {
    const char* Name;
    bool Replace;
    // Makes the obstacle and returns the failure expected ("@" for the test folder); may adjust
    // the job.
    QString (*Make)(const QString& folder, TSearchJob& job);
    // Expected for both FilesWithMatches and Matches, since each file holds one x.
    qint64 FilesWithMatches;
    bool Permissions = false; // fails only where permissions hold (see TNoFileAccessOverride)
};

class TRunFailureTest : public TFindReplaceTest,
                        public ::testing::WithParamInterface<TRunFailureCase>
{
protected:
    // Mode 0700 lets the folder be removed after rows that made parts of it unreadable or
    // read-only. As root, chown back to 0 undoes RewriteRefused giving the paths to 65534. Paths
    // that no row touched get the same calls, and the results are ignored.
    void TearDown() override
    {
        // The rows take permissions away (and, as root, owners): give them back.
        for (const char* name : {"/dir", "/dir/a.txt", "/dir/closed"}) {
            const QByteArray path = QFile::encodeName(TestFolder() + QLatin1String(name));
            ::chmod(path.constData(), 0700);
            if (::geteuid() == 0) [[maybe_unused]]
                const int changed = ::chown(path.constData(), 0, 0);
        }
        TFindReplaceTest::TearDown();
    }
};

// Each row starts from dir holding a.txt and b.txt with one x each, searched recursively; Make
// then adds its obstacle. Exactly one failure must be reported, and its text, with the folder
// shown as "@", must begin with the row's expected text.
TEST_P(TRunFailureTest, IsNamedAndCountsNothingThatWasNotDone)
{
    const TRunFailureCase& row = GetParam();
    WriteFile(QStringLiteral("dir/a.txt"), "x");
    WriteFile(QStringLiteral("dir/b.txt"), "x");
    TSearchJob job = Job("x", {});
    job.Dirs = {TestFolder() + QStringLiteral("/dir")};
    job.Recurse = true;
    if (row.Replace) {
        job.DoReplace = true;
        job.ReplaceText = QStringLiteral("y");
    }
    const QString failure = row.Make(TestFolder(), job);
    // The override is dropped only around Execute, after Make has built the obstacle, and reset
    // ends it before the checks. A row whose override cannot become active is skipped.
    std::optional<TNoFileAccessOverride> noOverride;
    if (row.Permissions) {
        noOverride.emplace();
        if (!noOverride->Active())
            GTEST_SKIP() << "runs as root and cannot give up the right to open any file";
    }

    TFindReplaceRun run(job);
    run.Execute();
    noOverride.reset();
    ASSERT_EQ(run.Failures().size(), 1) << run.Failures().join(QLatin1Char('\n'));
    EXPECT_EQ(
        QString(run.Failures()[0]).replace(TestFolder(), QStringLiteral("@")).left(failure.size()),
        failure);
    EXPECT_EQ(run.Counters().FilesWithMatches, row.FilesWithMatches);
    EXPECT_EQ(run.Counters().Matches, row.FilesWithMatches);
    if (row.Replace) {
        EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/dir/a.txt")), QByteArray("x"))
            << "a.txt is the file that could not be changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TRunFailureTest,
    ::testing::Values(
        TRunFailureCase{"MissingListedFolder", false,
                        [](const QString& folder, TSearchJob& job) {
                            // A listed folder that does not exist is a failure shown with a
                            // trailing '/', while both files of dir are still found.
                            job.Dirs.append(folder + QStringLiteral("/vanished"));
                            return QStringLiteral("cannot search the folder @/vanished/: No such "
                                                  "file or directory");
                        },
                        2},
        TRunFailureCase{"ListedFolderThatIsAFile", false,
                        [](const QString& folder, TSearchJob& job) {
                            // A file listed as a folder fails with "Not a directory", and dir's
                            // two matches still count.
                            job.Dirs.append(folder + QStringLiteral("/dir/b.txt"));
                            return QStringLiteral(
                                "cannot search the folder @/dir/b.txt/: Not a directory");
                        },
                        2},
        TRunFailureCase{"MissingListedFile", false,
                        [](const QString& folder, TSearchJob& job) {
                            // Here a missing file listed by name becomes a failure, worded
                            // differently from its result line in FailuresGiveTheirResultLines.
                            job.Files.append(folder + QStringLiteral("/missing.txt"));
                            return QStringLiteral(
                                "cannot read @/missing.txt: No such file or directory");
                        },
                        2},
        TRunFailureCase{"OldBackupInTheWay", true,
                        [](const QString& folder, TSearchJob&) {
                            // A non-empty folder named a.txt.bak stands where the backup would go,
                            // so a.txt stays "x" and only b.txt counts.
                            QDir().mkpath(folder + QStringLiteral("/dir/a.txt.bak/keep"));
                            return QStringLiteral("@/dir/a.txt was not changed: ERROR: Cannot "
                                                  "replace backup file @/dir/a.txt.bak");
                        },
                        1},
        TRunFailureCase{"UnreadableFile", false,
                        [](const QString& folder, TSearchJob&) {
                            ::chmod(QFile::encodeName(folder + "/dir/a.txt").constData(), 0);
                            // With mode 0, a.txt cannot be read where permissions hold, which
                            // leaves b.txt as the one file with a match.
                            return QStringLiteral("cannot read @/dir/a.txt: Permission denied");
                        },
                        1, true},
        TRunFailureCase{"UnlistableSubfolder", false,
                        [](const QString& folder, TSearchJob&) {
                            // An empty subfolder with mode 0 cannot be listed, yet both files
                            // beside it are still found.
                            const QString closed = folder + QStringLiteral("/dir/closed");
                            QDir().mkpath(closed);
                            ::chmod(QFile::encodeName(closed).constData(), 0);
                            return QStringLiteral(
                                "cannot search the folder @/dir/closed/: Permission denied");
                        },
                        2, true},
        // The folder takes no new file and the file refuses writes; root owns neither, so it
        // cannot make them writable as an owner could.
        TRunFailureCase{"RewriteRefused", true,
                        [](const QString& folder, TSearchJob& job) {
                            job.Backup = false;
                            QFile::remove(folder + QStringLiteral("/dir/b.txt"));
                            // name[4] is the '/' before "a.txt" in "/dir/a.txt" and the
                            // terminating zero in "/dir", so the file gets 0444 and the folder
                            // 0555. With b.txt removed, a.txt is the only file, and since it stays
                            // unchanged nothing counts.
                            for (const char* name : {"/dir/a.txt", "/dir"}) {
                                const QByteArray path =
                                    QFile::encodeName(folder + QLatin1String(name));
                                if (::geteuid() == 0) [[maybe_unused]]
                                    const int changed = ::chown(path.constData(), 65534, 65534);
                                ::chmod(path.constData(), name[4] ? 0444 : 0555);
                            }
                            // Only this start is compared; the reason that follows is left open.
                            return QStringLiteral("@/dir/a.txt was not changed: ");
                        },
                        0, true}),
    [](const ::testing::TestParamInfo<TRunFailureCase>& info) {
        return std::string(info.param.Name);
    });

// The walk removes the first row's file: ".a.txt.tessary-save." plus six letters or digits, with
// mode 0600 and no lock held. Each kept row differs from it in one respect: a held lock, the
// backup infix, mode 0644, no leading dot, five characters, or a '-'.
TEST_F(TFindReplaceTest, AWalkClearsOurStaleTemporariesAndNothingElse)
{
    const QString dir = TestFolder() + QStringLiteral("/dir");
    WriteFile(QStringLiteral("dir/a.txt"), "x");
    // name, mode, held by a writer, removed by the walk
    const std::tuple<const char*, int, bool, bool> files[] = {
        {".a.txt.tessary-save.AbCd12", 0600, false, true},
        {".b.txt.tessary-save.XyZ789", 0600, true, false},    // a save in progress
        {".a.txt.tessary-backup.Qw12er", 0600, false, false}, // the user's data
        {".c.txt.tessary-save.AbCd12", 0644, false, false},   // not as we leave them
        {"c.txt.tessary-save.AbCd12", 0600, false, false},    // not our form
        {".c.txt.tessary-save.AbCd1", 0600, false, false},    // not our form
        {".c.txt.tessary-save.AbC-12", 0600, false, false},   // not our form
    };
    std::vector<int> held;
    // Locked rows are opened read-only and held with an exclusive flock until the checks are done;
    // the descriptors are closed at the end.
    for (const auto& [name, mode, locked, removed] : files) {
        const QByteArray path = QFile::encodeName(WriteFile(QStringLiteral("dir/") + name, "x"));
        ASSERT_EQ(::chmod(path.constData(), mode_t(mode)), 0);
        if (locked) {
            held.push_back(::open(path.constData(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
    }
    TSearchJob job = Job("x", {});
    job.Dirs = {dir};
    job.FileFilter = QStringLiteral("*");
    const QStringList lines = Run(job);
    for (const auto& [name, mode, locked, removed] : files)
        EXPECT_EQ(QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(name)), !removed)
            << name;
    EXPECT_EQ(lines.filter(QStringLiteral("tessary-save.XyZ789")), QStringList())
        << "a save's temporary file is no document";
    EXPECT_EQ(lines.filter(QStringLiteral("tessary-backup")).size(), 1)
        << "a backup is the user's data: searched like any file";
    for (const int fd : held)
        ::close(fd);
}

// An empty find text lists a.txt once at [1, 1] with no empty line after it. b.c does not fit
// "*.txt*", and a.txt.bak fits it yet gives no line.
TEST_F(TFindReplaceTest, EmptyFindTextListsEachFileOnce)
{
    WriteFile(QStringLiteral("dir/a.txt"), "x");
    WriteFile(QStringLiteral("dir/b.c"), "x");
    WriteFile(QStringLiteral("dir/a.txt.bak"), "x");
    TSearchJob job = Job("", {});
    job.Dirs = {TestFolder() + QStringLiteral("/dir")};
    job.FileFilter = QStringLiteral("*.txt*");
    EXPECT_EQ(Run(job), QStringList{QStringLiteral("@/dir/a.txt [1, 1] \"\"")});
}

TEST_F(TFindReplaceTest, WorkerThreadReportsAndStopsPromptly)
{
    // Each of the 200 files holds one x, so the run reports 200 matches. Its batches add up to 400
    // lines: one match line and one empty line per file.
    for (int i = 0; i < 200; ++i)
        WriteFile(QStringLiteral("many/%1.txt").arg(i), "x\n");
    TSearchJob job = Job("x", {});
    job.Dirs = {TestFolder() + QStringLiteral("/many")};
    {
        TThreadFindReplace thread(job);
        // The spies record in the worker's thread; they are read once it has ended.
        QSignalSpy finished(&thread, &TThreadFindReplace::Finished);
        QSignalSpy results(&thread, &TThreadFindReplace::ResultsReady);
        thread.start();
        // wait returns false when the deadline passes first, which fails the test instead of
        // hanging it.
        ASSERT_TRUE(thread.wait(cWaitDeadlineMs));
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().first().value<TSearchCounters>().Matches, 200);
        qsizetype lines = 0;
        for (const QList<QVariant>& batch : results)
            lines += batch.first().toStringList().size();
        EXPECT_EQ(lines, 400);
    }
    // A pause before each file twice as long as the wait below: a run that ends within the wait
    // was cut short by the stop, not by the pause running out. The missing file first gives a
    // result line, sent before the walk reaches the first real file and its pause.
    job.Idle = 2 * cWaitDeadlineMs;
    job.Files = {TestFolder() + QStringLiteral("/missing.txt")};
    TThreadFindReplace thread(job);
    QSignalSpy finished(&thread, &TThreadFindReplace::Finished);
    // receiver lives in the test's thread, so each ResultsReady from the worker is queued there,
    // and batches is touched only by the test's thread.
    QObject receiver;
    int batches = 0;
    QObject::connect(&thread, &TThreadFindReplace::ResultsReady, &receiver, [&] { ++batches; });
    thread.start();
    ASSERT_TRUE(WaitFor([&] { return batches > 0; }));
    thread.Terminate();
    ASSERT_TRUE(thread.wait(cWaitDeadlineMs)) << "the stop did not cut the pause short";
    EXPECT_EQ(finished.size(), 0) << "a stopped run does not report that it finished";
    // 1 when the stop came in the first file's pause, 0 in the moment before the walk reached it.
    EXPECT_LE(thread.Counters().FilesSearched, 1);
}

// The job file gives the find text, DispLines and the masks under [main], and one folder under
// [dirs], whose count says how many numbered entries follow. The display variables are removed so
// the program must run with no window system.
TEST_F(TFindReplaceTest, CommandLineRunsAJobWithoutAWindow)
{
    WriteFile(QStringLiteral("src/a.c"), "int x;\nx = 1;\n");
    WriteFile(QStringLiteral("src/b.h"), "no match\n");
    const QString jobFile =
        WriteFile(QStringLiteral("job.ini"),
                  "[main]\nfindtext=x\ndisplines=1\nfilefilter=*.c;*.h\n[dirs]\ncount=1\n1=" +
                      QFile::encodeName(TestFolder()) + "/src\n");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSARY_PROGRAM), {QStringLiteral("--search-in-files"), jobFile});
    ASSERT_TRUE(process.waitForFinished(cWaitDeadlineMs));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString folder = TestFolder() + QStringLiteral("/src/a.c");
    // The seconds are those the run took: any whole number.
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // Everything but the seconds is escaped and taken literally, and the anchored match must cover
    // the whole output. That output is a.c's two lines, an empty line, and totals for 2 files
    // searched (a.c and b.h), 1 with matches.
    const QString expected =
        QRegularExpression::escape(folder + QStringLiteral(" [1, 5] \": int x;\"\n") + folder +
                                   QStringLiteral(" [2, 1] \": x = 1;\"\n\n"
                                                  "Found 2 total matches in 1 file(s).\n"
                                                  "Ready, searched 2 files in ")) +
        QStringLiteral("\\d+ second\\(s\\)\\.\\n");
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(expected)).match(output).hasMatch())
        << output;

    // A run that could not do everything says what, and ends with 1; the totals count only the
    // files that were changed.
    QDir().mkpath(TestFolder() + QStringLiteral("/src/a.c.bak/keep"));
    // This job replaces x by y in src and in a folder that does not exist, while the folder at
    // a.c.bak blocks a.c's backup. Expected: exit code 1, one stderr line per failure prefixed
    // "tessary: ", totals of 0 although both files were searched, and a.c as it was.
    const QString replaceJob = WriteFile(
        QStringLiteral("replace.ini"),
        "[main]\nfindtext=x\nreplacetext=y\ndoreplace=1\nfilefilter=*.c;*.h\n[dirs]\ncount=2\n1=" +
            QFile::encodeName(TestFolder()) + "/src\n2=" + QFile::encodeName(TestFolder()) +
            "/vanished\n");
    process.start(QStringLiteral(TESSARY_PROGRAM),
                  {QStringLiteral("--search-in-files"), replaceJob});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              QStringLiteral("tessary: %1/src/a.c was not changed: ERROR: Cannot replace backup "
                             "file %1/src/a.c.bak\n"
                             "tessary: cannot search the folder %1/vanished/: No such file or "
                             "directory\n")
                  .arg(TestFolder()));
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput())
                    .endsWith(QStringLiteral("Found 0 total matches in 0 file(s).\n"
                                             "Ready, searched 2 files in 0 second(s).\n")));
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/src/a.c")), QByteArray("int x;\nx = 1;\n"));

    // A file without a [main] section is rejected with exit code 2, one stderr line and no
    // standard output. So 0, 1 and 2 separate the three outcomes seen here: all done, a run with
    // failures, and a file that is not a job.
    const QString badJob = WriteFile(QStringLiteral("bad.ini"), "findtext=x\n");
    process.start(QStringLiteral(TESSARY_PROGRAM), {QStringLiteral("--search-in-files"), badJob});
    ASSERT_TRUE(process.waitForFinished(cWaitDeadlineMs));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardError()),
        QStringLiteral("tessary: %1 is not a search job: it has no [main] section\n").arg(badJob));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

} // namespace
