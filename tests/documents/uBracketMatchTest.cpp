/*
 * Checks TBracketMatcher::Find, which returns the token at a caret and, when one exists, its
 * partner, both as TTextRange values. Parse strips the markers from each sample and yields the
 * plain text with the expected offsets. StringsAndComments marks the bytes Find is told to pass
 * over. Further tests give Find a symbol-kind callback, feed it random bytes to check that every
 * range lies inside the text, and cover the search limit and out-of-range carets.
 */
#include "documents/uBracketMatch.h"

#include "support/TestSupport.h"

#include <random>
#include <vector>

// gtest uses this overload to print a TTextRange as {Start, Length} in the message of a failed
// EXPECT_EQ.
void PrintTo(const TTextRange& range, std::ostream* os)
{
    *os << "{" << range.Start << ", " << range.Length << "}";
}

namespace
{

// A text with markers: "|" the caret, "@" where the token starts, "$" where its partner starts.
struct TMarked {
    QByteArray Text;
    // -1 means the marker did not occur; Token and Partner stay -1 in samples that have no token
    // or no partner.
    qsizetype Caret = -1;
    qsizetype Token = -1;
    qsizetype Partner = -1;
};

// Each marker records the length of the text built so far, which is the offset of the next real
// character: "f|@(a" gives Text "f(a" with Caret and Token both 1. A repeated marker keeps its
// last position.
TMarked Parse(const char* marked)
{
    TMarked result;
    for (const char* p = marked; *p; ++p) {
        if (*p == '|')
            result.Caret = result.Text.size();
        else if (*p == '@')
            result.Token = result.Text.size();
        else if (*p == '$')
            result.Partner = result.Text.size();
        else
            result.Text += *p;
    }
    return result;
}

// What the lexer would say for the samples: double-quoted strings and // comments.
std::vector<bool> StringsAndComments(const QByteArray& text)
{
    std::vector<bool> inside(size_t(text.size()), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype end = i;
        // A string ends at the next quote, a backslash steps over the character after it, and an
        // unclosed string runs to the end of the text.
        if (text[i] == '"') {
            for (end = i + 1; end < text.size() && text[end] != '"'; ++end)
                if (text[end] == '\\')
                    ++end;
        } else if (text.mid(i, 2) == "//") {
            // A comment runs up to the line break but does not include it.
            while (end + 1 < text.size() && text[end + 1] != '\n')
                ++end;
        } else {
            continue;
        }
        for (; i <= end && i < text.size(); ++i)
            inside[size_t(i)] = true;
        // The marking loop leaves i one past the span, and stepping back lets the outer ++i resume
        // right after it: for a span from 0 to 2, i becomes 3, then 2, then 3 again.
        --i;
    }
    return inside;
}

TEST(BracketMatchTest, TokenAtTheCaretAndItsPartner)
{
    const struct {
        const char* name;
        const char* scheme;
        const char* marked;
        qsizetype tokenLength;   // 0: no token
        qsizetype partnerLength; // 0: no partner
    } cases[] = {
        {"nested parentheses, forward", "C++ File", "f|@(a, (b), c$)", 1, 1},
        {"at the end of the text the bracket left of the caret counts", "C++ File", "$(a (b) c@)|",
         1, 1},
        {"brackets in strings and comments are passed over", "C++ File", "f|@(\")\", x // )\n, y$)",
         1, 1},
        {"a bracket in a string at the caret is no token", "C++ File", "x = \"|(\";", 0, 0},
        {"the token right of the caret comes before the one left of it", "C++ File", "(a)|@(b$)", 1,
         1},
        {"other brackets do not nest", "C++ File", "|@[ ( $] )", 1, 1},
        {"caret at the start of the text, no token there", "C++ File", "|x(a)", 0, 0},
        {"opening bracket without partner", "C++ File", "f|@(a, (b)", 1, 0},
        {"closing bracket without partner", "C++ File", "a)|@]", 1, 0},
        {"case ... break", "C++ File", "switch (x) { @ca|se 1: f(); $break; }", 4, 5},
        {"case ... return, caret right after the keyword", "C++ File", "@case| 2: $return;", 4, 6},
        {"C++ keywords count letter case", "C++ File", "C|ASE 1: break;", 0, 0},
        {"Pascal begin ... end ignoring case, over a nested case ... end", "Pascal File",
         "@BE|GIN case x of 1: ; End; $end", 5, 3},
        {"Pascal end back over a nested try ... end", "Pascal File",
         "$begin try x; finally y; END; @e|nd", 3, 5},
        {"Pascal keyword in a comment is passed over", "Pascal File", "|@begin // end\n$end", 5, 3},
        {"a keyword inside a longer word is none", "Pascal File", "|beginning end", 0, 0},
        {"Visual Basic For ... Next ignoring case", "Visual Basic File", "|@For i = 1 To 3: $NEXT",
         3, 4},
        {"Visual Basic Until back to Do, caret at the end", "Visual Basic File", "$do\n x\n@until|",
         5, 2},
        {"markup: < ... >", "HTML Document", "|@<div class=\"a\"$>", 1, 1},
        {"markup: /> ends an empty tag", "HTML Document", "|@<br$/>", 1, 2},
        {"markup: CDATA ignoring case", "XML Document", "|@<![CDATA[ x $]]>", 9, 3},
        {"a scheme without pairs", "Python File", "|(a)", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMarked m = Parse(c.marked);
        const std::vector<bool> inside = StringsAndComments(m.Text);
        const auto result =
            TBracketMatcher::ForScheme(QString::fromUtf8(c.scheme))
                .Find(m.Text, m.Caret, [&](qsizetype p) { return inside[size_t(p)]; });
        // When no token is expected, Find must return nothing at all, and the partner is not
        // checked.
        if (c.tokenLength == 0) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        // The token is expected at "@" and the partner at "$", with the lengths from the table,
        // for example 4 and 5 for case and break.
        EXPECT_EQ(result->Token, (TTextRange{m.Token, c.tokenLength}));
        if (c.partnerLength == 0)
            EXPECT_FALSE(result->Partner.has_value());
        else
            EXPECT_EQ(result->Partner, (TTextRange{m.Partner, c.partnerLength}));
    }
}

// The text is "f(ab)", with "(" at 1 and ")" at 4. Under split the two get different symbol kinds,
// so Find returns the "(" but no partner. When every position has one kind, the ")" pairs with it.
TEST(BracketMatchTest, EmbeddedLanguagesKeepTheirSymbolsApart)
{
    const TBracketMatcher matcher = TBracketMatcher::ForScheme("HTML Document");
    const QByteArray text = "f(a"
                            "b)";
    // The ")" lies in a style sheet, the "(" in a script.
    const auto split = [](qsizetype p) {
        return p < 3 ? TMatchingPair::tcScriptSymbol : TMatchingPair::tcCssSymbol;
    };
    const auto apart = matcher.Find(text, 1, {}, split);
    ASSERT_TRUE(apart.has_value());
    EXPECT_EQ(apart->Token, (TTextRange{1, 1}));
    EXPECT_FALSE(apart->Partner.has_value());

    const auto together =
        matcher.Find(text, 1, {}, [](qsizetype) { return TMatchingPair::tcScriptSymbol; });
    ASSERT_TRUE(together.has_value());
    EXPECT_EQ(together->Partner, (TTextRange{4, 1}));
}

TEST(BracketMatchTest, GarbageGivesRangesInsideTheText)
{
    static const char cBytes[] = "()[]{}<>/!?%\r\nbegindcasor \x80\xff";
    // The fixed seed makes every run draw the same texts: 200 per scheme, each under 200 bytes.
    // sizeof minus 1 keeps the terminating NUL out of the draw.
    std::mt19937 random(5);
    for (const char* scheme : {"C++ File", "Pascal File", "HTML Document", "Visual Basic File"}) {
        const TBracketMatcher matcher = TBracketMatcher::ForScheme(QString::fromUtf8(scheme));
        for (int round = 0; round < 200; ++round) {
            QByteArray text(qsizetype(random() % 200), Qt::Uninitialized);
            for (char& c : text)
                c = cBytes[random() % (sizeof(cBytes) - 1)];
            const qsizetype caret = qsizetype(random() % (text.size() + 1));
            const auto result = matcher.Find(text, caret);
            if (!result)
                continue;
            const auto inside = [&](const TTextRange& r) {
                return r.Start >= 0 && r.Length > 0 && r.Start + r.Length <= text.size();
            };
            ASSERT_TRUE(inside(result->Token)) << scheme;
            // The caret may sit inside the token or at either end of it.
            ASSERT_TRUE(result->Token.Start <= caret &&
                        caret <= result->Token.Start + result->Token.Length);
            if (result->Partner) {
                ASSERT_TRUE(inside(*result->Partner)) << scheme;
            }
        }
    }
}

TEST(BracketMatchTest, SearchLimitAndOutOfRangeCarets)
{
    TBracketMatcher matcher = TBracketMatcher::ForScheme("C++ File");
    const QByteArray text = "(abcdef)";
    // With a limit of 3, the ")" seven bytes from the "(" is out of reach in both directions, yet
    // the token itself is still found.
    matcher.SetSearchLimit(3);
    ASSERT_TRUE(matcher.Find(text, 0).has_value());
    EXPECT_FALSE(matcher.Find(text, 0)->Partner.has_value());
    EXPECT_FALSE(matcher.Find(text, 8)->Partner.has_value()) << "backward as well";
    matcher.SetSearchLimit(-1);
    EXPECT_EQ(matcher.Find(text, 0)->Partner, (TTextRange{7, 1}));
    EXPECT_EQ(matcher.Find(text, 8)->Partner, (TTextRange{0, 1}));

    // Carets below 0 or past the text length, and an empty text, give no result.
    EXPECT_FALSE(matcher.Find(text, -1).has_value());
    EXPECT_FALSE(matcher.Find(text, 9).has_value());
    EXPECT_FALSE(matcher.Find(QByteArrayView(), 0).has_value());
}

} // namespace
