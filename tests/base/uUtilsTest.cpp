/*
 * Table-driven tests for text helpers: escape expansion, caption cleaning, finding a key marked
 * with '*' in a list, and splitting text into lines at CR, LF and CR LF.
 */
#include "base/uUtils.h"

#include <gtest/gtest.h>

namespace
{

// One named row of input and expected output; Name goes to SCOPED_TRACE so a failing row can be
// told apart.
struct TTextRow {
    const char* Name;
    QString Input;
    QString Expected;
};

} // namespace

TEST(UtilsText, ExpandEscapes)
{
    // Escapes are expanded in one pass: a backslash pair yields a backslash that is not read
    // again, yet a backslash made from a numeric code joins the next character, so \92n gives CR
    // LF. Codes take up to three digits greedily and only values up to 255 are turned into
    // characters; \300 keeps its digits and drops the backslash.
    const TTextRow rows[] = {
        {"tab between letters", QStringLiteral("a\\tb"), QStringLiteral("a\tb")},
        {"every letter sequence", QStringLiteral("\\a\\b\\r\\s\\t\\v"),
         QStringLiteral("\a\b\r \t\v")},
        {"\\n gives CR LF", QStringLiteral("x\\ny"), QStringLiteral("x\r\ny")},
        {"\\f gives a line feed", QStringLiteral("\\f"), QStringLiteral("\n")},
        {"letters are case-sensitive", QStringLiteral("\\N\\T"), QStringLiteral("NT")},
        {"trailing backslash stays", QStringLiteral("abc\\"), QStringLiteral("abc\\")},
        {"lone backslash stays", QStringLiteral("\\"), QStringLiteral("\\")},
        {"escaped backslash is not examined again", QStringLiteral("\\\\n"), QStringLiteral("\\n")},
        {"three backslashes and n", QStringLiteral("\\\\\\n"), QStringLiteral("\\\r\n")},
        {"produced backslash combines with next", QStringLiteral("\\92n"), QStringLiteral("\r\n")},
        {"produced backslash pairs with a backslash", QStringLiteral("\\92\\92n"),
         QStringLiteral("\\92n")},
        {"produced backslash at the end stays", QStringLiteral("a\\92"), QStringLiteral("a\\")},
        {"code above 255 keeps its digits", QStringLiteral("\\300"), QStringLiteral("300")},
        {"digits taken greedily, at most three", QStringLiteral("\\0659"), QStringLiteral("A9")},
        {"one and two digit codes", QStringLiteral("\\65\\9x"), QStringLiteral("A\tx")},
        {"code 255", QStringLiteral("\\255"), QString(QChar(255))},
        {"code 0", QStringLiteral("a\\0b"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"unknown sequence drops the backslash", QStringLiteral("\\q\\."), QStringLiteral("q.")},
        {"no escapes", QStringLiteral("plain text"), QStringLiteral("plain text")},
        {"empty", QString(), QString()},
    };
    for (const TTextRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ExpandEscapes(row.Input), row.Expected);
    }
}

TEST(UtilsText, CleanCaption)
{
    // Ampersands, dots and colons are dropped while blanks stay, so "file.txt" becomes "filetxt".
    EXPECT_EQ(CleanCaption(QStringLiteral("&Open...")), QStringLiteral("Open"));
    EXPECT_EQ(CleanCaption(QStringLiteral("Save &As: file.txt")),
              QStringLiteral("Save As filetxt"));
}

TEST(UtilsText, FindMarkedItem)
{
    // The result is the index of the first entry that starts with the key directly followed by
    // '*'; an entry that is the key alone or the key plus a blank does not match, and case counts.
    const QString key = QStringLiteral("/a/b");
    const struct {
        const char* Name;
        QStringList List;
        int Expected;
    } rows[] = {
        {"marked entry after a longer name", {"/a/bc*1", "/a/b*2", "/a/b*3"}, 1},
        {"key without a mark", {"/a/b", "/a/b 1"}, -1},
        {"key found later in another entry of the same length", {"/x/y*/a/b", "/a/b*7"}, 1},
        {"names compare case-sensitively", {"/A/B*1"}, -1},
        {"empty list", {}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FindMarkedItem(key, row.List), row.Expected);
    }
}

TEST(UtilsText, SplitTextLines)
{
    // Empty text gives no lines, and a final break adds no empty line.
    const struct {
        const char* Text;
        QStringList Lines;
    } rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        // A CR LF is one break; LF CR is two, and so is CR CR.
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\n", {"a", ""}},
        {"\n\n", {"", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(SplitTextLines(QString::fromLatin1(row.Text)), row.Lines);
    }
}
