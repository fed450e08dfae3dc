// The per-file matchers of a search in files: the line list that keeps each terminator, and the
// plain matcher against a naive walk.

#include "search/uSearch.h"

#include "support/TestSupport.h"

#include <random>

namespace
{

TEST(TUnixStringListTest, KeepsEachLineTerminator)
{
    TUnixStringList list;
    list.SetText(QByteArray("a\r\nb\rc\nd\0e", 10));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Terminator(0), TUnixStringList::ltCrLf);
    EXPECT_EQ(list.Terminator(1), TUnixStringList::ltCr);
    EXPECT_EQ(list.Terminator(2), TUnixStringList::ltLf);
    EXPECT_EQ(list.Terminator(3), TUnixStringList::ltNone);
    list.SetLine(1, "B");
    EXPECT_EQ(list.Text(), "a\r\nB\rc\nd");
    list.SetText("x\n");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Text(), "x\n");
}

} // namespace

namespace
{

// The plain matcher filters candidates sixteen positions at a time on two pattern bytes and
// falls back to memmem when the filter lets through too many false ones; every row must give the
// columns a naive walk gives.
TEST(TSearchPlainTest, FilterAndFallbackFindWhatANaiveWalkFinds)
{
    const QByteArray periodic = QByteArray("ab").repeated(300);
    struct TRow {
        const char* Name;
        QByteArray Text;
        QByteArray Pattern;
        bool MatchCase;
        QList<qint64> Columns; // all on line 1
    };
    const TRow rows[] = {
        {"folding lets [ through as {, the whole compare rejects it",
         QByteArray(20, '.') + "A{ a[ A[",
         "a[",
         false,
         {24, 27}},
        {"occurrence in the last bytes, after the sixteen-byte blocks",
         QByteArray(40, 'x') + "Needle",
         "needle",
         false,
         {41}},
        {"matching case", QByteArray(30, '-') + "Ab ab AB", "ab", true, {34}},
        {"common bytes only: the fallback takes over",
         periodic + "abc" + periodic + "abc",
         QByteArray("ab").repeated(40) + "c",
         true,
         {523, 1126}},
        {"common bytes without matching case",
         periodic + "ABC",
         QByteArray("ab").repeated(40) + "c",
         false,
         {523}},
        {"one-byte pattern", "xAxa", "a", false, {2, 4}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TSearch search;
        search.SetMatchCase(row.MatchCase);
        search.SetPattern(row.Pattern);
        search.SetText(row.Text);
        QList<qint64> columns;
        search.OnMatch = [&columns](const TSearchMatch& match) {
            EXPECT_EQ(match.Line, 1);
            columns.append(match.Column);
        };
        EXPECT_EQ(search.Execute(), !row.Columns.isEmpty());
        EXPECT_EQ(columns, row.Columns);
    }
}

TEST(TSearchPlainTest, WideAndNarrowFiltersAgreeWithANaiveFind)
{
    // Random texts over a small alphabet give many candidates at every offset, in the 32-byte
    // loop, the 16-byte loop and the tail.
    std::mt19937 random(7);
    const QByteArray alphabet("abAB_\n");
    for (int round = 0; round < 400; ++round) {
        QByteArray text(int(random() % 300), '\0');
        for (char& c : text)
            c = alphabet[int(random() % 5)]; // no line breaks: every match is on line 1
        QByteArray pattern(int(1 + random() % 4), '\0');
        for (char& c : pattern)
            c = alphabet[int(random() % 5)];
        const bool matchCase = random() % 2;
        const QByteArray haystack = matchCase ? text : text.toLower();
        const QByteArray needle = matchCase ? pattern : pattern.toLower();
        QList<qint64> expected;
        for (qsizetype at = haystack.indexOf(needle); at >= 0;
             at = haystack.indexOf(needle, at + needle.size()))
            expected.append(at + 1);

        TSearch search;
        search.SetMatchCase(matchCase);
        search.SetPattern(pattern);
        search.SetText(text);
        QList<qint64> columns;
        search.OnMatch = [&columns](const TSearchMatch& match) { columns.append(match.Column); };
        search.Execute();
        ASSERT_EQ(columns, expected) << text.constData() << " / " << pattern.constData();
    }
}

TEST(TSearchPlainTest, LineBreakCountCountsEachBreakOnce)
{
    EXPECT_EQ(LineBreakCount(""), 0);
    EXPECT_EQ(LineBreakCount("a\r\nb\rc\n"), 3);
    EXPECT_EQ(LineBreakCount("\r\r\n\n\r"), 4);
    EXPECT_EQ(LineBreakCount("no break"), 0);
    // Long enough for the wide loops and their lane flushes (every 255 blocks).
    std::mt19937 random(3);
    for (const bool withCr : {false, true}) {
        QByteArray text(40000 + int(random() % 100), 'x');
        qint64 expected = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const unsigned roll = random() % 10;
            if (roll == 0)
                text[i] = '\n';
            else if (roll == 1 && withCr)
                text[i] = '\r';
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' ||
                (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                ++expected;
        }
        EXPECT_EQ(LineBreakCount(text), expected) << withCr;
    }
}

} // namespace
