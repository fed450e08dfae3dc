/*
 * Tests a regular expression wrapper over byte strings and its replacement-template helpers.
 * TRegex is compiled with option flags, then searched with Find from a byte offset. FindNext
 * continues from the previous TRegexMatch, and each search returns rrMatch, rrNoMatch or rrError.
 * After a failed compile, ErrorString and ErrorOffset describe the failure, and a later successful
 * compile clears them. ExpandReplacement fills "$n", "\n" and "${n}" references from a match's
 * groups, and HasGroupReferences tells whether a template holds any.
 */
#include "search/uRegex.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Every match of pattern in subject as "start-end" pairs, through FindNext.
QList<QPair<qsizetype, qsizetype>> AllMatches(const QByteArray& pattern, const QByteArray& subject,
                                              unsigned options = roNone)
{
    TRegex regex;
    EXPECT_TRUE(regex.Compile(pattern, options)) << regex.ErrorString();
    QList<QPair<qsizetype, qsizetype>> found;
    TRegexMatch match;
    TRegexResult result = regex.Find(subject, 0, match);
    while (result == TRegexResult::rrMatch) {
        found.append({match.Start(), match.End()});
        TRegexMatch next;
        // FindNext receives the previous match so that it can step past an empty one; the result
        // goes into a fresh object and is then copied back.
        result = regex.FindNext(subject, match, next);
        match = next;
    }
    // The loop must end in rrNoMatch, so an rrError that stopped it fails the test.
    EXPECT_EQ(result, TRegexResult::rrNoMatch) << regex.ErrorString();
    return found;
}

using TSpans = QList<QPair<qsizetype, qsizetype>>;

TEST(TRegexTest, FindsEveryMatchLeftToRightWithoutRepeatingAnEmptyOne)
{
    EXPECT_EQ(AllMatches("a+", "caab a"), (TSpans{{1, 3}, {5, 6}}));
    // "a*" on "baa": an empty match at 0 before "b", then "aa" as 1-3, then an empty match at the
    // end, 3-3. The empty match at 0 is not returned twice.
    EXPECT_EQ(AllMatches("a*", "baa"), (TSpans{{0, 0}, {1, 3}, {3, 3}}));
    // An empty alternative first: the non-empty match at the same place still comes.
    EXPECT_EQ(AllMatches("(?:|ab)", "ab"), (TSpans{{0, 0}, {0, 2}, {2, 2}}));
    EXPECT_EQ(AllMatches("x", ""), TSpans{});
}

TEST(TRegexTest, CaseInsensitiveOnlyWhenAsked)
{
    EXPECT_EQ(AllMatches("ab", "AB ab aB"), (TSpans{{3, 5}}));
    // With the flag, all three spellings match, at 0, 3 and 6.
    EXPECT_EQ(AllMatches("ab", "AB ab aB", roCaseInsensitive), (TSpans{{0, 2}, {3, 5}, {6, 8}}));
}

TEST(TRegexTest, Utf8ModeMatchesCharactersBytesModeMatchesBytes)
{
    const QByteArray subject = "\xc3\xa9t\xc3\xa9"; // "été"
    // "é" is two bytes, so in UTF-8 mode "." spans 0-2, 2-3 and 3-5. Byte mode below gives one
    // match per byte, five in all.
    EXPECT_EQ(AllMatches(".", subject, roUtf8), (TSpans{{0, 2}, {2, 3}, {3, 5}}));
    EXPECT_EQ(AllMatches(".", subject).size(), 5);
    // Unicode case folding in UTF-8 mode: "É" finds "é".
    EXPECT_EQ(AllMatches("\xc3\x89", subject, roUtf8 | roCaseInsensitive),
              (TSpans{{0, 2}, {3, 5}}));
    // Invalid UTF-8 in the subject is no error: the valid parts still match.
    EXPECT_EQ(AllMatches("t", "\xff\xfet\xc3", roUtf8), (TSpans{{2, 3}}));
    // An empty pattern never stops inside a UTF-8 sequence.
    EXPECT_EQ(AllMatches("", "\xc3\xa9", roUtf8), (TSpans{{0, 0}, {2, 2}}));
}

TEST(TRegexTest, FindFromOffsetKeepsTheTextBeforeAsContext)
{
    TRegex regex;
    ASSERT_TRUE(regex.Compile("^b|\\bc"));
    TRegexMatch match;
    // "^" does not match at the offset, and \b sees the "a" before it.
    EXPECT_EQ(regex.Find("abac c", 1, match), TRegexResult::rrMatch);
    // At offset 1, "^" fails on "b". The "c" at 3 follows "a", so "\b" fails there too, and the
    // first match is the "c" at 5, after the space.
    EXPECT_EQ(match.Start(), 5);
    ASSERT_TRUE(regex.Compile("^b", roMultiline));
    EXPECT_EQ(regex.Find("a\r\nb", 0, match), TRegexResult::rrMatch);
    // With roMultiline, "^" matches after the "\n" of "\r\n", at byte 3.
    EXPECT_EQ(match.Start(), 3);
    // An offset of 4 lies past the end of the three-byte "abc" and gives rrNoMatch, not an error.
    EXPECT_EQ(regex.Find("abc", 4, match), TRegexResult::rrNoMatch);
}

TEST(TRegexTest, CompileErrorGivesMessageAndOffset)
{
    TRegex regex;
    EXPECT_FALSE(regex.Compile("ab(c"));
    EXPECT_FALSE(regex.IsValid());
    EXPECT_FALSE(regex.ErrorString().isEmpty());
    // Offset 4 is the end of the four-byte pattern "ab(c", where the missing ")" is noticed. For
    // "a{2,1}" the offset is 5.
    EXPECT_EQ(regex.ErrorOffset(), 4);
    EXPECT_FALSE(regex.Compile("a{2,1}"));
    EXPECT_EQ(regex.ErrorOffset(), 5);
    TRegexMatch match;
    // After a failed compile, searching reports rrError rather than no match.
    EXPECT_EQ(regex.Find("abc", 0, match), TRegexResult::rrError);
    EXPECT_TRUE(regex.Compile("ok"));
    EXPECT_TRUE(regex.ErrorString().isEmpty());
    EXPECT_EQ(regex.ErrorOffset(), -1);
}

// The error shows that a limit cut the search short; without limits it would end, if ever, with
// no match.
TEST(TRegexTest, CatastrophicBacktrackingEndsWithAnError)
{
    // Each pattern nests a repetition. Forty "a" bytes followed by "!" keep "$" from ever
    // matching, so every split of the run is tried unless a limit stops it.
    for (const char* pattern : {"(a+)+$", "(a|aa)+$", "(\\w+\\s?)+$"}) {
        SCOPED_TRACE(pattern);
        TRegex regex;
        ASSERT_TRUE(regex.Compile(pattern));
        const QByteArray subject = QByteArray(40, 'a') + '!';
        TRegexMatch match;
        EXPECT_EQ(regex.Find(subject, 0, match), TRegexResult::rrError);
        EXPECT_FALSE(regex.ErrorString().isEmpty());
    }
}

TEST(TRegexTest, GroupsAndReplacementReferences)
{
    TRegex regex;
    ASSERT_TRUE(regex.Compile("(\\w+)@(\\w+)(x)?"));
    const QByteArray subject = "mail: joe@host!";
    TRegexMatch match;
    ASSERT_EQ(regex.Find(subject, 0, match), TRegexResult::rrMatch);
    // Four groups counts group 0, the whole match. Group 3, "(x)?", took no part and has Start -1.
    ASSERT_EQ(match.Groups.size(), 4);
    EXPECT_EQ(match.Groups[3].Start, -1);

    struct TCase {
        const char* Name;
        QByteArray Replacement;
        QByteArray Expected;
    };
    // "$12" reads as group 1 followed by a literal "2" because group 12 does not exist. "${1}1"
    // uses braces to separate the reference from the following digit.
    const TCase cases[] = {
        {"dollar references", "$2 at $1", "host at joe"},
        {"backslash references", "\\2/\\1/\\0", "host/joe/joe@host"},
        {"braced reference", "${1}1", "joe1"},
        {"unset and missing groups are empty", "[$3][$9][\\7]", "[][][]"},
        {"two digits only when that group exists", "$12", "joe2"},
        {"escaped dollar and backslash", "$$1 \\\\1", "$1 \\1"},
        {"other characters kept", "\\n $x ${ ${1", "\\n $x ${ ${1"},
        {"trailing dollar and backslash", "a$", "a$"},
        {"trailing backslash", "a\\", "a\\"},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ExpandReplacement(row.Replacement, subject, match), row.Expected);
    }
    EXPECT_TRUE(HasGroupReferences("x$1"));
    EXPECT_TRUE(HasGroupReferences("\\0"));
    // "$x", "\n" and a trailing "$" are not references.
    EXPECT_FALSE(HasGroupReferences("$x \\n a$"));
}

} // namespace
