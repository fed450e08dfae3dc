/*
 * Tests a wildcard file-name mask, a comma-separated list of such masks, and a folder walker that
 * reports matching files. The TMask tables fix the matching rules and the EMaskError messages,
 * which name a 1-based position in the mask. TSearchFoldersTest builds a tree under an isolated
 * test folder. It configures a TSearchFolders through its setters before calling Scan, and
 * collects every name passed to OnUpdateProc. It then checks those names against CountFiles and
 * FoundFiles, so each file found must be reported exactly once.
 */
#include "search/uFolders.h"

#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

// Name labels a failing row through SCOPED_TRACE, since all rows share one EXPECT line.
struct TMaskCase {
    const char* Name;
    QString Mask;
    QString FileName;
    bool Matches;
};

TEST(TMaskTest, MatchesNamesExactly)
{
    // In "retry after a false start" the star first meets "ab" at index 1 but then has no "c"
    // after it, so it must move on: "*ab*c" against "aabxabyc" succeeds only by letting the final
    // "*c" reach the last character. "literal end" fails because "abba" ends in "a", though it
    // starts with "ab".
    const TMaskCase cases[] = {
        {"star and extension", "*.txt", "notes.txt", true},
        {"case-sensitive names", "*.TXT", "notes.txt", false},
        {"range", "[a-c]*", "beta.pas", true},
        {"outside range", "[a-c]*", "delta.pas", false},
        {"range is case-sensitive", "[a-c]*", "Beta.pas", false},
        {"negated set", "[!a]*", "b", true},
        {"negated set refuses its member", "[!a]*", "a", false},
        {"star question matches empty", "*?", "", true},
        {"question needs one character", "?", "", false},
        {"question takes one", "?", "x", true},
        {"question takes no more", "?", "xy", false},
        {"question takes a whole UTF-8 character", "?.txt", "\u00e9.txt", true},
        {"star.star needs a dot", "*.*", "Makefile", false},
        {"star.star", "*.*", "a.b.c", true},
        {"retry after a false start", "*ab*c", "aabxabyc", true},
        {"literal end", "a*b", "abba", false},
        {"empty mask matches only empty", "", "", true},
        {"empty mask", "", "a", false},
    };
    for (const TMaskCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // A fresh TMask is built per row, so no state carries from one case to the next.
        EXPECT_EQ(TMask(row.Mask).Matches(row.FileName), row.Matches);
    }
}

TEST(TMaskTest, InvalidMasksNameThePosition)
{
    // Each "*a" pair is one star plus one letter: 31 pairs give a 62-character mask, whose last
    // character is the position the message names. Thirty pairs are accepted further down, so
    // thirty stars is the largest count that compiles.
    const QString thirtyOne = QStringLiteral("*a").repeated(31);
    const struct {
        const char* Name;
        QString Mask;
        const char* Message;
    } cases[] = {
        {"set starting with minus", "ab[-z]", "'ab[-z]' is an invalid mask at (4)"},
        {"empty set", "a[]", "'a[]' is an invalid mask at (3)"},
        {"unclosed set", "a[bc", "'a[bc' is an invalid mask at (5)"},
        {"31 wildcards", thirtyOne,
         "'*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a' is an invalid mask "
         "at (62)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        // The constructor is the call that must throw; reaching ADD_FAILURE means the mask was
        // accepted.
        try {
            TMask mask(row.Mask);
            ADD_FAILURE() << "no error";
        } catch (const EMaskError& error) {
            EXPECT_STREQ(error.what(), row.Message);
        }
    }
    // 29 pairs plus "*b" is again 30 stars, so it compiles. A subject of 250 "a" characters never
    // ends in "b", so every star placement fails.
    EXPECT_NO_THROW(TMask(QStringLiteral("*a").repeated(30)));
    // A pathological mask stays fast: only the newest star is ever retried.
    EXPECT_FALSE(TMask(QStringLiteral("*a").repeated(29) + QStringLiteral("*b"))
                     .Matches(QString(250, QLatin1Char('a'))));
}

TEST(TMaskListTest, SplitsAtCommasAndTrimsSpaces)
{
    // Spaces around each entry are dropped, so the masks are "*.pas" and "*.inc".
    const TMaskList list(QStringLiteral(" *.pas , *.inc "));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Matches(QStringLiteral("unit.pas")));
    EXPECT_TRUE(list.Matches(QStringLiteral("unit.inc")));
    // Only the masks are trimmed: a trailing space in the file name still breaks the match.
    EXPECT_FALSE(list.Matches(QStringLiteral("unit.pas ")));
    EXPECT_FALSE(list.Matches(QStringLiteral("unit.c")));
    // An empty entry between two commas still counts as a mask, giving 3.
    EXPECT_EQ(TMaskList(QStringLiteral("a,,b")).Count(), 3);
    // One invalid entry, the unclosed "[x", makes the whole list constructor throw.
    EXPECT_THROW(TMaskList(QStringLiteral("*.c, [x")), EMaskError);
}

class TSearchFoldersTest : public TIsolatedTest
{
protected:
    QStringList Scan(bool recursive, const QString& mask)
    {
        TSearchFolders scanner;
        scanner.SetScanDir(TestFolder() + QStringLiteral("/tree"));
        scanner.SetDoRecursive(recursive);
        scanner.SetFileMask(mask);
        QStringList found;
        scanner.OnUpdateProc = [&found, this](const QString& name) {
            // Strips the test folder plus the six characters of "/tree/", turning
            // ".../tree/sub/c.txt" into "sub/c.txt".
            found.append(name.mid(TestFolder().size() + 6));
        };
        scanner.Scan();
        EXPECT_EQ(scanner.CountFiles(), found.size());
        EXPECT_EQ(scanner.FoundFiles().size(), found.size());
        // Sorted so the comparison does not depend on the order in which the walker visits
        // entries.
        found.sort();
        return found;
    }
};

TEST_F(TSearchFoldersTest, WalksMatchingFilesWithOrWithoutSubfolders)
{
    WriteFile(QStringLiteral("tree/a.txt"), "a");
    WriteFile(QStringLiteral("tree/A.TXT"), "A");
    WriteFile(QStringLiteral("tree/.hidden.txt"), "h");
    WriteFile(QStringLiteral("tree/b.c"), "b");
    WriteFile(QStringLiteral("tree/sub/c.txt"), "c");
    WriteFile(QStringLiteral("tree/sub/deeper/d.txt"), "d");
    // A link loop is walked once.
    ASSERT_TRUE(QFile::link(TestFolder() + QStringLiteral("/tree"),
                            TestFolder() + QStringLiteral("/tree/sub/loop")));

    // Without recursion only top-level files count. The hidden file is kept, while "A.TXT" and
    // "b.c" fail the case-sensitive "*.txt". Sorting puts "." before letters.
    EXPECT_EQ(Scan(false, QStringLiteral("*.txt")),
              (QStringList{QStringLiteral(".hidden.txt"), QStringLiteral("a.txt")}));
    // No "sub/loop/..." entries appear, so the link back to "tree" adds nothing.
    EXPECT_EQ(Scan(true, QStringLiteral("*.txt, *.TXT")),
              (QStringList{QStringLiteral(".hidden.txt"), QStringLiteral("A.TXT"),
                           QStringLiteral("a.txt"), QStringLiteral("sub/c.txt"),
                           QStringLiteral("sub/deeper/d.txt")}));
}

TEST_F(TSearchFoldersTest, MissingFolderYieldsNothingAndStopFlagEndsTheWalk)
{
    // The tree folder does not exist yet, so the scan reports nothing, and Scan already checked
    // that both counters are zero.
    EXPECT_TRUE(Scan(true, QStringLiteral("*")).isEmpty());

    WriteFile(QStringLiteral("tree/a"), "a");
    WriteFile(QStringLiteral("tree/b"), "b");
    // The walker gets only a pointer to the flag. The callback sets it after the first report, and
    // a count of one shows the flag is checked before the second file is reported.
    std::atomic<bool> stop{false};
    TSearchFolders scanner;
    scanner.SetScanDir(TestFolder() + QStringLiteral("/tree"));
    scanner.SetStopFlag(&stop);
    int reported = 0;
    scanner.OnUpdateProc = [&](const QString&) {
        ++reported;
        stop = true;
    };
    scanner.Scan();
    EXPECT_EQ(reported, 1);
}

} // namespace
