/*
 * Tests the helpers that turn a search-in-files choice into a job description, parse result lines
 * and format result text. SearchInFilesJobText writes "[main]", "[files]" and "[dirs]" sections,
 * and ReadSearchJob reads that text back into a TSearchJob. ParseResultLine extracts a file name
 * and an optional line and column from a result line. The caption, progress and summary functions
 * format TSearchCounters.
 */
#include "search/uSearchInFiles.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(SearchInFilesJobTest, TheDescriptionListsTheKeysInOrderAndReadsBack)
{
    TSearchInFilesChoice choice;
    choice.FindText = QStringLiteral("café");
    choice.Replace = true;
    choice.ReplaceText = QStringLiteral("tea");
    choice.MatchCase = true;
    choice.FileFilter = QStringLiteral("*.c;*.h");
    choice.Recurse = true;
    choice.SkipBakFiles = true;
    choice.OpenedFiles = true;
    choice.OpenFiles = {QStringLiteral("/a/x.c")};
    choice.InFolders = false;
    choice.Folders = {QStringLiteral("/src")};
    const QByteArray text = SearchInFilesJobText(choice);
    // The find text is written as UTF-8, so "é" becomes C3 A9. SkipBakFiles set gives
    // forcebakfiles=0. With InFolders false only the open files are listed, and dirs has count 0
    // although Folders is set. Each list writes numbered entries followed by its count.
    EXPECT_EQ(text, QByteArray("[main]\nfindtext=caf\xc3\xa9\nreplacetext=tea\ndoreplace=1\n"
                               "matchcase=1\nfilefilter=*.c;*.h\nrecurse=1\nwholewords=0\n"
                               "regexp=0\ndisplines=1\nskipbinary=0\nforcebakfiles=0\n"
                               "[files]\n1=/a/x.c\ncount=1\n[dirs]\ncount=0\n"));
    const TSearchJob job = ReadSearchJob(text);
    EXPECT_EQ(job.FindText, choice.FindText);
    EXPECT_TRUE(job.DoReplace);
    EXPECT_TRUE(job.MatchCase);
    EXPECT_FALSE(job.ForceBakFiles);
    EXPECT_EQ(job.Files, choice.OpenFiles);
    EXPECT_TRUE(job.Dirs.isEmpty());
}

TEST(SearchInFilesJobTest, ASearchWritesNoReplacementAndOnlyTheFoldersWhenAsked)
{
    TSearchInFilesChoice choice;
    choice.FindText = QStringLiteral("x");
    choice.FileFilter = QStringLiteral("*.*");
    choice.OpenFiles = {QStringLiteral("/a/x.c")};
    choice.InFolders = true;
    choice.Folders = {QStringLiteral("/one"), QStringLiteral("/two")};
    const QByteArray text = SearchInFilesJobText(choice);
    // With Replace off, neither replacement key is written, and forcebakfiles becomes 1 because
    // SkipBakFiles is false.
    EXPECT_FALSE(text.contains("replacetext"));
    EXPECT_FALSE(text.contains("doreplace"));
    EXPECT_TRUE(text.contains("forcebakfiles=1\n"));
    // With InFolders true the files list is empty and only the folders are written.
    EXPECT_TRUE(text.endsWith("[files]\ncount=0\n[dirs]\n1=/one\n2=/two\ncount=2\n"));
}

// Line holds the input text, so the expected line number lives in Line_.
struct TResultLineCase {
    const char* Name;
    const char* Line;
    bool Found;
    const char* FileName;
    bool HasPosition;
    int Line_;
    int Column;
};

class ResultLineTest : public ::testing::TestWithParam<TResultLineCase>
{
};

TEST_P(ResultLineTest, GivesTheFileAndPosition)
{
    const TResultLineCase& c = GetParam();
    const std::optional<TResultLocation> location = ParseResultLine(QString::fromUtf8(c.Line));
    ASSERT_EQ(location.has_value(), c.Found);
    if (!c.Found)
        return;
    EXPECT_EQ(location->FileName, QString::fromUtf8(c.FileName));
    EXPECT_EQ(location->HasPosition, c.HasPosition);
    EXPECT_EQ(location->Line, c.Line_);
    EXPECT_EQ(location->Column, c.Column);
}

// The rows require the file name to end at the first " [", so "/d [1]/f" yields "/d". A line or
// column that is not a number reads as 0, and a missing "]" keeps the name without a position. The
// name lambda turns each row's Name into the test name, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ResultLineTest,
    ::testing::Values(
        TResultLineCase{"match", "/src/a.c [12, 5] \": int x;\"", true, "/src/a.c", true, 12, 5},
        TResultLineCase{"separator", "", false, "", false, 0, 0},
        TResultLineCase{"blank", "   ", false, "", false, 0, 0},
        TResultLineCase{"error_text", "Can't open file /x: denied", false, "", false, 0, 0},
        TResultLineCase{"path_with_bracket", "/d [1]/f [3, 2] \": t\"", true, "/d", true, 0, 2},
        TResultLineCase{"not_numbers", "/f [x, y] \"\"", true, "/f", true, 0, 0},
        TResultLineCase{"no_closing", "/f [3, 2", true, "/f", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SearchInFilesTextTest, HeaderProgressAndSummary)
{
    EXPECT_EQ(SearchHeaderCaption(QStringLiteral("a.b")), QStringLiteral("Search for: \"a.b\""));
    TSearchCounters counters;
    counters.Matches = 7;
    counters.FilesWithMatches = 2;
    counters.FilesSearched = 40;
    counters.ElapsedSeconds = 1;
    // The progress text leaves out the file count and the elapsed time, which only the summary
    // adds.
    EXPECT_EQ(SearchProgressText(counters), QStringLiteral("Found 7 total matches in 2 file(s)"));
    EXPECT_EQ(SearchSummaryText(QStringLiteral("x"), counters),
              QStringLiteral("Find Text is \"x\".\n\nFound 7 total matches in 2 file(s).\n"
                             "Ready, searched 40 files in 1 second(s)."));
}

} // namespace
