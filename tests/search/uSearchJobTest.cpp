// The job description of a search in files: what it writes reads back the same, and a hand-written
// one is read leniently.

#include "search/uSearchJob.h"

#include "support/TestSupport.h"

namespace
{

TEST(SearchJobTest, JobDescriptionReadsWhatItWrites)
{
    TSearchJob job;
    job.FindText = QStringLiteral("f\u00e9");
    job.DoReplace = true;
    job.ReplaceText = QStringLiteral("r");
    job.RegExp = true;
    job.FileFilter = QStringLiteral("*.c, *.h");
    job.Idle = 5;
    job.Files = {QStringLiteral("/src/a.c")};
    job.Dirs = {QStringLiteral("/src/"), QStringLiteral("/inc/")};
    job.CheckBinary = job.SkipBinary = true;
    const TSearchJob back = ReadSearchJob(WriteSearchJob(job));
    EXPECT_EQ(WriteSearchJob(back), WriteSearchJob(job));

    bool hasMain = false;
    const TSearchJob read = ReadSearchJob("; comment\n[MAIN]\r\n findtext = a \nFindText=b\n"
                                          "doreplace=1\nidle=0x10\nbackup=no\nfilefilter=*.c;*.h\n"
                                          "[files]\ncount=1\n1=/x\n2=/y\n3=/z\n[dirs]\n1=/d\n",
                                          &hasMain);
    EXPECT_TRUE(hasMain);
    EXPECT_EQ(read.FindText, QStringLiteral("b"));
    EXPECT_EQ(read.ReplaceText, QStringLiteral("b"));
    EXPECT_TRUE(read.DoReplace);
    EXPECT_TRUE(read.CheckBinary && read.SkipBinary);
    EXPECT_EQ(read.Idle, 16);
    EXPECT_TRUE(read.Backup);
    EXPECT_EQ(read.FileFilter, QStringLiteral("*.c, *.h"));
    EXPECT_EQ(read.Files, (QStringList{QStringLiteral("/x"), QStringLiteral("/y")}));
    EXPECT_EQ(read.Dirs, QStringList{QStringLiteral("/d")});
    EXPECT_FALSE(ReadSearchJob("[main]\ndoreplace=1\n").DoReplace);
    ReadSearchJob("findtext=a\n", &hasMain);
    EXPECT_FALSE(hasMain);
}

} // namespace
