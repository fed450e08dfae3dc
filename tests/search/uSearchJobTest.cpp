// The job description of a search in files: what it writes reads back the same, and a hand-written
// one is read leniently.

#include "search/uSearchJob.h"

#include "support/TestSupport.h"

namespace
{

TEST(SearchJobTest, JobDescriptionReadsWhatItWrites)
{
    // Every field away from its default, so that a field the writer or the reader drops shows.
    TSearchJob job;
    job.FindText = QStringLiteral("f\u00e9");
    job.ReplaceText = QStringLiteral("r");
    job.DoReplace = true;
    job.MatchCase = true;
    job.WholeWords = true;
    job.RegExp = true;
    job.Recurse = true;
    job.FileFilter = QStringLiteral("*.c, *.h");
    job.DispLines = true;
    job.MatchCount = true;
    job.CheckBinary = true;
    job.SkipBinary = true;
    job.ForceBakFiles = true;
    job.Backup = false;
    job.EscapeSeq = true;
    job.Idle = 5;
    job.Files = {QStringLiteral("/src/a.c")};
    job.Dirs = {QStringLiteral("/src/"), QStringLiteral("/inc/")};
    // Writing then reading back must keep every field set above.
    const TSearchJob back = ReadSearchJob(WriteSearchJob(job));
    EXPECT_EQ(back.FindText, job.FindText);
    EXPECT_EQ(back.ReplaceText, job.ReplaceText);
    EXPECT_EQ(back.DoReplace, job.DoReplace);
    EXPECT_EQ(back.MatchCase, job.MatchCase);
    EXPECT_EQ(back.WholeWords, job.WholeWords);
    EXPECT_EQ(back.RegExp, job.RegExp);
    EXPECT_EQ(back.Recurse, job.Recurse);
    EXPECT_EQ(back.FileFilter, job.FileFilter);
    EXPECT_EQ(back.DispLines, job.DispLines);
    EXPECT_EQ(back.MatchCount, job.MatchCount);
    EXPECT_EQ(back.CheckBinary, job.CheckBinary);
    EXPECT_EQ(back.SkipBinary, job.SkipBinary);
    EXPECT_EQ(back.ForceBakFiles, job.ForceBakFiles);
    EXPECT_EQ(back.Backup, job.Backup);
    EXPECT_EQ(back.EscapeSeq, job.EscapeSeq);
    EXPECT_EQ(back.Idle, job.Idle);
    EXPECT_EQ(back.Files, job.Files);
    EXPECT_EQ(back.Dirs, job.Dirs);
    // operator== compares the whole job, so a field added to TSearchJob but missing from the
    // checks above still fails here.
    EXPECT_TRUE(back == job) << "a field the list above misses";

    bool hasMain = false;
    // The hand-written text mixes a ";" comment line, an upper-case section name, a CRLF line end,
    // spaces around a key and its value, a repeated key in other case, a hex idle value, ";"
    // between filters and a dirs list with no count line.
    const TSearchJob read = ReadSearchJob("; comment\n[MAIN]\r\n findtext = a \nFindText=b\n"
                                          "doreplace=1\nidle=0x10\nbackup=no\nfilefilter=*.c;*.h\n"
                                          "[files]\ncount=1\n1=/x\n2=/y\n3=/z\n[dirs]\n1=/d\n",
                                          &hasMain);
    EXPECT_TRUE(hasMain);
    // The later "FindText=b" wins over the first "findtext = a".
    EXPECT_EQ(read.FindText, QStringLiteral("b"));
    // With doreplace set and no replacetext, the replacement reads as the find text.
    EXPECT_EQ(read.ReplaceText, QStringLiteral("b"));
    EXPECT_TRUE(read.DoReplace);
    EXPECT_TRUE(read.CheckBinary && read.SkipBinary);
    EXPECT_EQ(read.Idle, 16);
    EXPECT_TRUE(read.Backup);
    // The ";" separator is rewritten as ", ".
    EXPECT_EQ(read.FileFilter, QStringLiteral("*.c, *.h"));
    EXPECT_EQ(read.Files, (QStringList{QStringLiteral("/x"), QStringLiteral("/y")}));
    EXPECT_EQ(read.Dirs, QStringList{QStringLiteral("/d")});
    // Setting only doreplace, with no find text, reads as no replace.
    EXPECT_FALSE(ReadSearchJob("[main]\ndoreplace=1\n").DoReplace);
    ReadSearchJob("findtext=a\n", &hasMain);
    // Without a "[main]" section hasMain is false, even though a findtext key is present.
    EXPECT_FALSE(hasMain);
}

} // namespace
