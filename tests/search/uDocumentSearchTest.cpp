// Find and replace over an editor buffer, the search group's stored values, and the text page's
// search with its messages.

#include "search/uDocumentSearch.h"
#include "documents/uMemoryEditorBuffer.h"
#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "options/uSearchOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

// One row of the search table: the buffer text, the selection set before the search, the request,
// and the selection expected after it. A negative FoundStart checks only that Found is 0 and
// leaves the selection unchecked.
struct TSearchCase {
    const char* Name;
    const char* Text;
    qint64 SelStart; // the selection before the search
    qint64 SelEnd;
    TDocumentSearchRequest Request;
    qint64 FoundStart; // -1: nothing found
    qint64 FoundEnd;
};

// With entire false the search starts at the selection's end, so "one one one" with 0..3 selected
// finds 4..7. With entire true it starts at the beginning, so "one two one" with the caret at 5
// finds 0..3.
TDocumentSearchRequest Find(const char* text, bool entire = true)
{
    TDocumentSearchRequest request;
    request.Text = QString::fromUtf8(text);
    request.EntireScope = entire;
    return request;
}
// Takes the request by value, lets change set a flag on that copy and returns it, so a table row
// can alter one field inline.
template<class F>
TDocumentSearchRequest With(TDocumentSearchRequest request, F change)
{
    change(request);
    return request;
}

// Offsets are character positions: in "ééx" each é is two UTF-8 bytes, yet x is expected at 2..3,
// not 4..5. In "aaaa" with 0..2 selected the next "aa" is 2..4, so a search from the selection
// reuses none of its characters.
const TSearchCase cSearchCases[] = {
    {"plain: first occurrence", "one two one", 5, 5, Find("one"), 0, 3},
    {"from caret: the next one", "one two one", 1, 1, Find("one", false), 8, 11},
    {"from caret after a match: the next", "one one one", 0, 3, Find("one", false), 4, 7},
    {"ignoring case by default", "xx ABC", 0, 0, Find("abc"), 3, 6},
    {"case sensitive skips other case", "ABC abc", 0, 0,
     With(Find("abc"), [](auto& r) { r.CaseSensitive = true; }), 4, 7},
    {"non-ASCII case folding", "x ÄÖ", 0, 0, Find("äö"), 2, 4},
    {"whole words skip parts of words", "concat cats cat", 0, 0,
     With(Find("cat"), [](auto& r) { r.WholeWords = true; }), 12, 15},
    {"backwards from a selected match: the one before", "ab ab ab", 6, 8,
     With(Find("ab", false), [](auto& r) { r.Backwards = true; }), 3, 5},
    {"backwards entire scope: the last", "ab ab ab", 0, 0,
     With(Find("ab"), [](auto& r) { r.Backwards = true; }), 6, 8},
    {"no wrap-around past the last one", "ab cd", 3, 3, Find("ab", false), -1, -1},
    {"aaaa: aa found at 0", "aaaa", 0, 0, Find("aa"), 0, 2},
    {"aaaa: after the first aa the next is at 2", "aaaa", 0, 2, Find("aa", false), 2, 4},
    {"regex with a class", "id 42 x", 0, 0, With(Find("\\d+"), [](auto& r) { r.Regular = true; }),
     3, 5},
    {"regex across a line break", "a\r\nb", 0, 0,
     With(Find("a\\R"), [](auto& r) { r.Regular = true; }), 0, 3},
    {"regex end of line before CR LF", "ab\r\ncd", 0, 0,
     With(Find("b$"), [](auto& r) { r.Regular = true; }), 1, 2},
    {"selection only: outside is not searched", "ab xx ab", 2, 6,
     With(Find("ab"), [](auto& r) { r.SelectedOnly = true; }), -1, -1},
    {"offsets count characters", "ééx", 0, 0, Find("x"), 2, 3},
};

class DocumentSearchCases : public testing::TestWithParam<TSearchCase>
{
};

// Each row loads its text, sets its selection and searches with an empty answer callback, since no
// row replaces. No row may report an error, and a found row must leave exactly its occurrence
// selected.
TEST_P(DocumentSearchCases, SelectsTheOccurrence)
{
    const TSearchCase& c = GetParam();
    TMemoryEditorBuffer buffer{QByteArray(c.Text)};
    buffer.SetSelection(c.SelStart, c.SelEnd);
    const TDocumentSearchResult result = SearchDocument(buffer, c.Request, {});
    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    if (c.FoundStart < 0) {
        EXPECT_EQ(result.Found, 0);
        return;
    }
    EXPECT_EQ(result.Found, 1);
    EXPECT_EQ(buffer.SelectionStart(), c.FoundStart);
    EXPECT_EQ(buffer.SelectionEnd(), c.FoundEnd);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "aaaa: aa found at 0" gives "aaaa__aa_found_at_0". The cast keeps isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Table, DocumentSearchCases, testing::ValuesIn(cSearchCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TDocumentSearchRequest Replace(const char* text, const char* by, bool regular = false)
{
    TDocumentSearchRequest request = Find(text);
    request.ReplaceText = QString::fromUtf8(by);
    request.Replace = true;
    request.Regular = regular;
    return request;
}

// "a+" matches "aa", "aaa" and "a". Answering raReplaceAll at the first question replaces all
// three, and one Undo restores the whole text with nothing left to undo, so the replacements form
// one undo step.
TEST(DocumentReplace, ReplaceAllOfAPatternIsOneUndoStep)
{
    TMemoryEditorBuffer buffer{QByteArray("aa b aaa c a")};
    const TDocumentSearchResult result = SearchDocument(
        buffer, Replace("a+", "X", true), [](const auto&) { return TReplaceAnswer::raReplaceAll; });
    EXPECT_EQ(buffer.Utf8Text(), "X b X c X");
    EXPECT_EQ(result.Replaced, 3);
    buffer.Undo();
    EXPECT_EQ(buffer.Utf8Text(), "aa b aaa c a");
    EXPECT_FALSE(buffer.CanUndo());
}

// Both "$2" and "\1" refer to groups: in "key=value" group 1 is "key" and group 2 is "value",
// giving "value:key".
TEST(DocumentReplace, GroupsInTheReplacement)
{
    TMemoryEditorBuffer buffer{QByteArray("key=value\nname=x")};
    SearchDocument(buffer, Replace("(\\w+)=(\\w+)", "$2:\\1", true),
                   [](const auto&) { return TReplaceAnswer::raReplace; });
    EXPECT_EQ(buffer.Utf8Text(), "value:key\nx:name");
}

// Starts are positions in the text as changed so far. The first x is at 0; after "YY1" the next is
// at 4, then 7. After the second "YY" the last x is at 11, where raCancel stops with both
// replacements kept.
TEST(DocumentReplace, AnswersDecideEachOccurrenceAndCancelKeepsWhatWasDone)
{
    TMemoryEditorBuffer buffer{QByteArray("x1 x2 x3 x4")};
    QList<TReplaceAnswer> answers{TReplaceAnswer::raReplace, TReplaceAnswer::raSkip,
                                  TReplaceAnswer::raReplace, TReplaceAnswer::raCancel};
    QList<qint64> asked;
    SearchDocument(buffer, Replace("x", "YY"), [&](const TReplaceQuestion& q) {
        asked.append(q.Start);
        EXPECT_EQ(buffer.SelectionStart(), q.Start); // the occurrence is shown selected
        return answers.takeFirst();
    });
    EXPECT_EQ(buffer.Utf8Text(), "YY1 x2 YY3 x4");
    EXPECT_EQ(asked, (QList<qint64>{0, 4, 7, 11}));
}

// Searching backwards, the first question is about the last "a", at 6, which is skipped.
// raReplaceAll then replaces the three before it without asking again, so Found is 4 and Replaced
// is 3.
TEST(DocumentReplace, YesToAllMidwayReplacesTheRestBackwards)
{
    TMemoryEditorBuffer buffer{QByteArray("a-a-a-a")};
    TDocumentSearchRequest request = Replace("a", "bb");
    request.Backwards = true;
    QList<TReplaceAnswer> answers{TReplaceAnswer::raSkip, TReplaceAnswer::raReplaceAll};
    const auto result =
        SearchDocument(buffer, request, [&](const auto&) { return answers.takeFirst(); });
    EXPECT_EQ(buffer.Utf8Text(), "bb-bb-bb-a");
    EXPECT_EQ(result.Found, 4);
    EXPECT_EQ(result.Replaced, 3);
}

// AnswerReplace returns raSkip when the found text equals the replacement, and raReplaceAll when
// its third argument is true. In neither case does it call the question callback, which is empty
// in the second call.
TEST(DocumentReplace, IdenticalReplacementIsSkippedWithoutAsking)
{
    int asked = 0;
    const auto answer = AnswerReplace(QStringLiteral("ab"), QStringLiteral("ab"), false, [&] {
        ++asked;
        return TReplaceAnswer::raReplace;
    });
    EXPECT_EQ(answer, TReplaceAnswer::raSkip);
    EXPECT_EQ(AnswerReplace(QStringLiteral("ab"), QStringLiteral("x"), true, {}),
              TReplaceAnswer::raReplaceAll);
    EXPECT_EQ(asked, 0);
}

// "a(b" cannot be compiled: the search finds nothing and its error names the invalid expression.
// CollectMatches reports "((" through its error argument and returns an empty list.
TEST(DocumentSearchErrors, InvalidAndPathologicalPatternsEndWithAnError)
{
    TMemoryEditorBuffer buffer{QByteArray("abc")};
    TDocumentSearchRequest request = Find("a(b");
    request.Regular = true;
    TDocumentSearchResult result = SearchDocument(buffer, request, {});
    EXPECT_EQ(result.Found, 0);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("Invalid regular expression")))
        << result.Error.toStdString();

    // Forty a's followed by "!" give "(a+)+$" no match, and the nested quantifier tries
    // exponentially many ways to split the a's. The search must end with an error instead.
    TMemoryEditorBuffer slow{QByteArray(40, 'a') + "!"};
    request.Text = QStringLiteral("(a+)+$");
    result = SearchDocument(slow, request, {});
    EXPECT_EQ(result.Found, 0);
    EXPECT_FALSE(result.Error.isEmpty());

    QString error;
    EXPECT_TRUE(CollectMatches("abc", QStringLiteral("(("), error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// Each match's text comes back in order of position, and a valid pattern leaves error empty.
TEST(DocumentSearchErrors, CollectMatchesListsEveryMatch)
{
    QString error;
    EXPECT_EQ(CollectMatches("a1 b22 c333", QStringLiteral("\\d+"), error),
              (QStringList{"1", "22", "333"}));
    EXPECT_TRUE(error.isEmpty());
}

class SearchPageTest : public TIsolatedTest
{
};

// A search from the caret that finds nothing shows one information box and beeps once. The
// selection 0..5 collapses to its end, 5..5.
TEST_F(SearchPageTest, NotFoundShowsTheMessageAndCollapsesTheSelection)
{
    TTestPageWindow window;
    window.Buffer.SetUtf8Text("hello world");
    window.Buffer.SetSelection(0, 5);
    TSearchOptions options;
    options.SetText(QStringLiteral("absent"));
    options.SetFromCaret(true);
    TMessageBoxRecorder boxes;
    SearchTextPage(window.Page, false, false, options, {});
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("Search string \"absent\" not found."));
    EXPECT_EQ(boxes.Boxes[0].Flags & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(boxes.Beeps, 1);
    EXPECT_EQ(window.Buffer.SelectionStart(), 5);
    EXPECT_EQ(window.Buffer.SelectionEnd(), 5);

    // An empty text does nothing and shows nothing.
    options.SetText({});
    SearchTextPage(window.Page, false, false, options, {});
    EXPECT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Beeps, 1);
}

// A new TSearchOptions starts with OpenedFiles true. Of the eleven history entries t0..t10, only
// t0..t9 are loaded back, and the stored history text holds CR LF.
TEST_F(SearchPageTest, OptionsAreStoredAndReloaded)
{
    TSearchOptions options;
    EXPECT_TRUE(options.OpenedFiles());
    options.SetBackwards(true);
    options.SetWholeWords(true);
    options.SetRegular(true);
    options.SetText(QStringLiteral("needle"));
    QStringList history;
    for (int i = 0; i < 11; ++i)
        history.append(QStringLiteral("t%1").arg(i));
    options.SetTextHistory(TSearchOptions::JoinHistory(history));
    options.SetOpenedFiles(false);
    options.Save();

    TSearchOptions loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.Backwards());
    EXPECT_TRUE(loaded.WholeWords());
    EXPECT_TRUE(loaded.Regular());
    EXPECT_FALSE(loaded.OpenedFiles());
    EXPECT_EQ(loaded.Text(), QStringLiteral("needle"));
    EXPECT_EQ(TSearchOptions::HistoryLines(loaded.TextHistory()), history.mid(0, 10));
    EXPECT_TRUE(loaded.TextHistory().contains(QStringLiteral("\r\n")));
}

} // namespace
