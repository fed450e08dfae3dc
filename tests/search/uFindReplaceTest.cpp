#include "search/uFindReplace.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace
{

class TFindReplaceTest : public TIsolatedTest
{
protected:
    // Runs the job and returns its result lines with the test folder shown as "@".
    QStringList Run(const TSearchJob& job, TSearchCounters* counters = nullptr)
    {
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

struct TSearchCase {
    const char* Name;
    QByteArray Content;
    const char* Find;
    const char* Replace; // nullptr: search only
    unsigned Flags;
    QStringList Lines;
    QByteArray After; // the file after a replace run
};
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
    Run(job);
    EXPECT_EQ(ReadFile(path), "xxxxxxxx1");
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), "xxxx1");
    EXPECT_FALSE(QFileInfo(path + QStringLiteral(".bak")).isSymLink());
    EXPECT_EQ(ReadFile(other), "keep");
    EXPECT_EQ(QDir(TestFolder() + QStringLiteral("/dir")).entryList(QDir::Files).size(), 3);
}

TEST_F(TFindReplaceTest, ZeroBytesWithEachBinaryOption)
{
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
        while (content.size() + line.size() < end)
            content += line;
        content += QByteArray(end - content.size() - 1, 'p') + '\n';
    };
    fillTo(block - 7, "filler needle line\n");
    content += "needle\r"; // the CR is the block's last byte, its LF the next block's first
    ASSERT_EQ(content.size(), block);
    content += "\nneedle after the pair\r";
    fillTo(2 * block - 3, "x needle\r\n");
    content += "straddling needle\n";
    content += QByteArray(block + 100, 'y') + "needle at the end of a long line\rlone CR needle\n";
    fillTo(4 * block + 50, "tail needle\n");
    content += "last needle without a break";
    WriteFile(QStringLiteral("big.txt"), content);

    TSearchJob job = Job("needle", {QStringLiteral("big.txt")});
    job.DispLines = true;
    job.MatchCase = true;
    TSearchCounters blockCounters;
    const QStringList byBlocks = Run(job, &blockCounters);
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
    fillTo(block, "a\r\nb\rc\n");
    fillTo(2 * block - 1, "plain line\r\n");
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
    ASSERT_EQ(byBlocks.size(), 4);
    TSearchJob whole = job;
    whole.SkipBinary = true;
    EXPECT_EQ(Run(whole), byBlocks);
    TSearchJob regular = job;
    regular.RegExp = true;
    EXPECT_EQ(Run(regular), byBlocks);
}

TEST_F(TFindReplaceTest, FailuresGiveTheirResultLines)
{
    WriteFile(QStringLiteral("folder.txt/inner"), "x");
    TSearchJob job = Job("x", {QStringLiteral("missing.txt"), QStringLiteral("folder.txt")});
    job.Dirs = {TestFolder() + QStringLiteral("/vanished")};
    TSearchCounters counters;
    EXPECT_EQ(Run(job, &counters),
              (QStringList{QStringLiteral("File \"@/missing.txt\" not fount"),
                           QStringLiteral("Can't open file @/folder.txt: Is a directory")}));
    EXPECT_EQ(counters.FilesSearched, 1);
    EXPECT_EQ(counters.FilesWithMatches, 0);

    job.FileFilter = QStringLiteral("*.txt, [");
    TFindReplaceRun run(job);
    EXPECT_FALSE(run.Execute());
    EXPECT_EQ(run.Error(), QStringLiteral("'[' is an invalid mask at (2)"));
    EXPECT_TRUE(run.ResultLines().isEmpty());
}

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
    for (int i = 0; i < 200; ++i)
        WriteFile(QStringLiteral("many/%1.txt").arg(i), "x\n");
    TSearchJob job = Job("x", {});
    job.Dirs = {TestFolder() + QStringLiteral("/many")};
    {
        TThreadFindReplace thread(job);
        QSignalSpy finished(&thread, &TThreadFindReplace::Finished);
        QSignalSpy results(&thread, &TThreadFindReplace::ResultsReady);
        thread.start();
        // The run may be over before the wait begins: wait() only counts later signals.
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
        EXPECT_EQ(finished.first().first().value<TSearchCounters>().Matches, 200);
        qsizetype lines = 0;
        for (const QList<QVariant>& batch : results)
            lines += batch.first().toStringList().size();
        EXPECT_EQ(lines, 400);
    }
    // With a pause before each file the run is far from done when it is stopped, and the stop
    // does not wait for the pause to run out (the bound leaves room for a loaded machine).
    job.Idle = 5000;
    TThreadFindReplace thread(job);
    QSignalSpy finished(&thread, &TThreadFindReplace::Finished);
    thread.start();
    QThread::msleep(50);
    QElapsedTimer timer;
    timer.start();
    thread.Terminate();
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_EQ(thread.Counters().FilesSearched, 1);
}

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
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString folder = TestFolder() + QStringLiteral("/src/a.c");
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              folder + QStringLiteral(" [1, 5] \": int x;\"\n") + folder +
                  QStringLiteral(" [2, 1] \": x = 1;\"\n\n"
                                 "Found 2 total matches in 1 file(s).\n"
                                 "Ready, searched 2 files in 0 second(s).\n"));

    const QString badJob = WriteFile(QStringLiteral("bad.ini"), "findtext=x\n");
    process.start(QStringLiteral(TESSARY_PROGRAM), {QStringLiteral("--search-in-files"), badJob});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardError()),
        QStringLiteral("tessary: %1 is not a search job: it has no [main] section\n").arg(badJob));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

} // namespace
