// Complete Template and Insert Template on a real text window: the word before the caret, the
// choice of the template, the indentation of the body, the caret at the first "|" and one undo
// step for the whole expansion.

#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "editing_aids/uTemplateExpander.h"
#include "options/dmHL.h"
#include "platform/wdgSourceEditor.h"
#include "support/TestSupport.h"

namespace
{

// Each test gets a fresh TFormSource, made after TIsolatedTest::SetUp has run and released before
// TIsolatedTest::TearDown, so the editor lives only inside the base fixture's setup.
class TemplateExpanderTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_form = std::make_unique<TFormSource>();
    }
    void TearDown() override
    {
        m_form.reset();
        TIsolatedTest::TearDown();
    }
    // Types text into a new window's editor; "^" marks where the caret is left.
    void Type(const QString& text)
    {
        // indexOf gives -1 when the text has no "^", and the caret then goes to the end of the
        // plain text. For example, "a^ tail" gives caret 1 in "a tail", and "for" gives caret 3.
        const qsizetype caret = text.indexOf(u'^');
        QString plain = text;
        plain.remove(u'^');
        Editor().SetUtf8Text(plain.toUtf8());
        // The index of "^" is also its position in the plain text, because removing the mark
        // leaves everything before it in place.
        const qint64 at = caret < 0 ? plain.size() : caret;
        // A collapsed selection (start equals end), so the expansion sees a bare caret with
        // nothing selected.
        Editor().SetSelection(at, at);
    }
    bool Complete(const QList<TCodeTemplate>& templates, bool caseSensitive = false,
                  int scheme = -1)
    {
        TSourceEditor& editor = Editor();
        // Forwards the caret line's text with the flags. Tests that pass no scheme use -1 and
        // case-insensitive matching.
        return ExpandTemplateAtCaret(editor, editor.LineText(editor.CaretLine() - 1), templates,
                                     caseSensitive, scheme);
    }
    QString Text() const { return QString::fromUtf8(m_form->Editor().Utf8Text()); }
    // The text with "^" where the caret is.
    QString TextWithCaret() const
    {
        QString text = Text();
        // Inserting "^" at SelectionStart mirrors Type's notation, so a call that changes nothing
        // gives back exactly the string that was typed.
        return text.insert(qsizetype(m_form->Editor().SelectionStart()), u'^');
    }
    TSourceEditor& Editor() { return m_form->Editor(); }

    std::unique_ptr<TFormSource> m_form;
};

// The parameter order is name, body, index, but the struct is initialised as name, index, body.
// Most templates here get index "0".
TCodeTemplate T(const char* name, const char* body, const char* index = "0")
{
    return {QString::fromUtf8(name), QString::fromUtf8(index), QString::fromUtf8(body)};
}

TEST_F(TemplateExpanderTest, TheBodyReplacesTheWordAndTheCaretStandsAtTheMark)
{
    // With Unix breaks, a body written with "\r\n" comes out as "\n" in the document (compare the
    // lbDos test).
    Editor().SetLineBreakStyle(lbUnix);
    Type(QStringLiteral("for"));
    // The "|" is dropped and the caret goes where it stood: "for (" is 5 characters, so the caret
    // ends at 5.
    ASSERT_TRUE(Complete({T("for", "for (|;)")}));
    EXPECT_EQ(TextWithCaret(), QStringLiteral("for (^;)"));

    // One undo step brings the word back.
    Editor().Undo();
    // A single Undo restores the word, so removing the word and inserting the body count as one
    // undo step.
    EXPECT_EQ(Text(), QStringLiteral("for"));
}

TEST_F(TemplateExpanderTest, WordsTemplatesAndIndentation)
{
    // Two names share the prefix "for", which makes a bare "for" ambiguous but lets an exact
    // "fori" win.
    const QList<TCodeTemplate> both = {T("fori", "A|"), T("forin", "B|")};
    // Before marks the caret with "^". An empty After means the call must fail and leave both text
    // and caret as typed.
    const struct {
        const char* Name;
        QString Before;
        QList<TCodeTemplate> Templates;
        QString After; // empty: nothing expands
    } cases[] = {
        {"a dot ends the word", "x.fo^", {T("fo", "FO|")}, "x.FO^"},
        {"brackets and braces end it", "{(fo^", {T("fo", "FO|")}, "{(FO^"},
        {"two names begin with the word", "for^", both, {}},
        {"one name begins with it", "for^", {T("fori", "I|")}, "I^"},
        {"an equal name wins over longer ones", "fori^", both, "A^"},
        {"the last of equal names", "x^", {T("x", "1|"), T("x", "2|")}, "2^"},
        {"letter case ignored", "FOR^", {T("for", "f|")}, "f^"},
        {"no mark: the caret after the body", "a^", {T("a", "abc")}, "abc^"},
        {"one final line break dropped", "a^", {T("a", "abc\r\n")}, "abc^"},
        {"second line indented to the word's column",
         "    a^",
         {T("a", "{\r\n|\r\n}")},
         "    {\n    ^\n    }"},
        {"only the first mark goes", "a^", {T("a", "|x|")}, "^x|"},
        {"the text after the caret stays", "a^ tail", {T("a", "<|>")}, "<^> tail"},
        {"Cyrillic word", "для^", {T("для", "for (|)")}, "for (^)"},
        {"no word", "x ^", {T("x", "y")}, {}},
    };
    // In the indentation case the word starts at column 4, so each body line after the first gets
    // 4 leading blanks. The caret lands on the middle line: "    {\n    ^\n    }".
    Editor().SetLineBreakStyle(lbUnix);
    for (const auto& c : cases) {
        Type(c.Before);
        const bool expanded = Complete(c.Templates);
        // Comparing with Before shows that a failed expansion moves neither the text nor the
        // caret.
        if (c.After.isEmpty()) {
            EXPECT_FALSE(expanded) << c.Name;
            EXPECT_EQ(TextWithCaret(), c.Before) << c.Name;
        } else {
            EXPECT_TRUE(expanded) << c.Name;
            EXPECT_EQ(TextWithCaret(), c.After) << c.Name;
        }
    }
}

TEST_F(TemplateExpanderTest, CaseSensitiveNamesMatchOnlyTheirOwnCase)
{
    Type(QStringLiteral("FOR^"));
    // The lower-case name fails and leaves "FOR" in place, so the next call expands that same
    // word.
    EXPECT_FALSE(Complete({T("for", "x")}, true));
    EXPECT_TRUE(Complete({T("FOR", "x")}, true));
}

TEST_F(TemplateExpanderTest, TheBodyTakesTheDocumentsLineBreaks)
{
    // With DOS breaks the body's "\r\n" stays "\r\n" in the document.
    Editor().SetLineBreakStyle(lbDos);
    Type(QStringLiteral("a"));
    ASSERT_TRUE(Complete({T("a", "1\r\n2")}));
    EXPECT_EQ(Text(), QStringLiteral("1\r\n2"));
}

TEST_F(TemplateExpanderTest, ThePagesSchemeComesFirst)
{
    const int html = GetHighlighters().IndexOfScheme(QStringLiteral("HTML Document"));
    const int cpp = GetHighlighters().IndexOfScheme(QStringLiteral("C++ File"));
    // The lookups give -1 for an unknown scheme name; these asserts stop such a value from
    // becoming a template's highlighter index.
    ASSERT_GE(html, 0);
    ASSERT_GE(cpp, 0);
    const QString h = QString::number(html);
    const QString c = QString::number(cpp);
    // Both schemes have a template named "for", and only the HTML scheme also has "fox".
    const QList<TCodeTemplate> templates = {{"for", c, "C|"}, {"for", h, "H|"}, {"fox", h, "X"}};
    Type(QStringLiteral("for"));
    // With the C++ scheme, its own "for" is chosen over the HTML one, giving "C".
    ASSERT_TRUE(Complete(templates, false, cpp));
    EXPECT_EQ(Text(), QStringLiteral("C"));
    Type(QStringLiteral("fo"));
    ASSERT_TRUE(Complete(templates, false, cpp)) << "the one C++ name beginning with fo";
    EXPECT_EQ(Text(), QStringLiteral("C"));
    Type(QStringLiteral("fo"));
    // With the HTML scheme, "fo" matches both "for" and "fox", so nothing expands.
    EXPECT_FALSE(Complete(templates, false, html)) << "two HTML names begin with fo";
}

TEST_F(TemplateExpanderTest, AReadOnlyPageIsLeftAlone)
{
    Type(QStringLiteral("a"));
    Editor().SetReadOnly(true);
    // A read-only editor makes the call return false, and the text stays "a".
    EXPECT_FALSE(Complete({T("a", "b")}));
    EXPECT_EQ(Text(), QStringLiteral("a"));
}

TEST_F(TemplateExpanderTest, InsertTemplateWrapsTheSelection)
{
    Editor().SetLineBreakStyle(lbUnix);
    Type(QStringLiteral("x = a + b;"));
    // Selects characters 4 to 9, which is "a + b" in "x = a + b;".
    Editor().SetSelection(4, 9);
    // The template is picked by the name passed in, not by a word before the caret. The selection
    // goes where "|" stood, and the caret ends right after it.
    ASSERT_TRUE(InsertTemplateAtCaret(Editor(), {T("par", "(|)")}, QStringLiteral("par")));
    EXPECT_EQ(TextWithCaret(), QStringLiteral("x = (a + b^);"));
    Editor().Undo();
    // The wrapping, like the word expansion, is undone in one step.
    EXPECT_EQ(Text(), QStringLiteral("x = a + b;")) << "one undo step";

    // Without a selection the template goes in at the caret.
    Type(QStringLiteral("  ^"));
    // The caret is at column 2 with nothing selected, so the lines after the first are indented by
    // 2 blanks.
    ASSERT_TRUE(InsertTemplateAtCaret(Editor(), {T("blk", "{\r\n|\r\n}")}, QStringLiteral("blk")));
    EXPECT_EQ(TextWithCaret(), QStringLiteral("  {\n  ^\n  }"));
}

} // namespace
