/*
 * Tests the HTML helpers: tag templates put around the selection, list tags over selected lines,
 * beautifying and converting pages to text against golden files, and running those formatters on a
 * page. THtmlTagTest and THtmlPageTest each own a TTestPageWindow, whose Buffer holds the text and
 * selection and whose Page is what the commands act on, together with a TMessageBoxRecorder. In a
 * template, "|" marks where the selected text goes; the caret ends after that text and the
 * selection is cleared.
 */
#include "texttools/uHtmlTools.h"
#include "documents/uPageTestWindow.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace
{

class THtmlTagTest : public TIsolatedTest
{
protected:
    // Runs a command on text with the selection [anchor, caret) given as character offsets.
    void Run(const QByteArray& text, qint64 anchor, qint64 caret,
             const std::function<void(TPageSource&)>& command)
    {
        m_window.Buffer.SetUtf8Text(text);
        // With DOS line breaks, the "\r\n" in a template is kept as it is.
        // TemplateLineBreaksFollowThePage shows the same template turned into "\n" on a Unix page.
        m_window.Page.SetLineBreakStyle(lbDos);
        // anchor > caret: a selection made from right to left.
        m_window.Buffer.SetSelection(anchor, caret);
        command(m_window.Page);
    }
    QByteArray Text() const { return m_window.Buffer.Utf8Text().toByteArray(); }
    qint64 Caret() const { return m_window.Buffer.SelectionEnd(); }
    bool Selected() const { return m_window.Buffer.HasSelection(); }

    TMessageBoxRecorder m_boxes;
    TTestPageWindow m_window;
};

// Offsets count characters, and the expected caret comes right after the inserted selection. For
// "a word b", "a <b>word" is 9 characters, so the caret is 9. With no selection, the caret lands
// between the tags, at 4. In the form case, the first line plus "\r\n" is 40 characters, so the
// caret starts the middle line. For the list, each selected line becomes "\t<li>" + line +
// "</li>\r\n". Leading spaces are dropped, and the empty line becomes an empty item, which puts
// the caret at 48, before "</ul>". The emoji counts as one character: the caret is 4.
TEST_F(THtmlTagTest, TagsGoAroundTheSelectionWithTheCaretAfterIt)
{
    const auto bold = [](TPageSource& page) { InsertTag(page, QStringLiteral("<b>|</b>")); };
    const struct {
        const char* Name;
        QByteArray Text;
        qint64 Anchor;
        qint64 Caret;
        std::function<void(TPageSource&)> Command;
        QByteArray Expected;
        qint64 ExpectedCaret;
    } cases[] = {
        {"bold_selected_word", "a word b", 2, 6, bold, "a <b>word</b> b", 9},
        {"bold_right_to_left", "a word b", 6, 2, bold, "a <b>word</b> b", 9},
        {"bold_without_selection", "ab", 1, 1, bold, "a<b></b>b", 4},
        {"anchor_top", "top", 0, 3,
         [](TPageSource& p) { InsertTag(p, QStringLiteral("<a name=\"|\"></a>")); },
         "<a name=\"top\"></a>", 12},
        {"form_three_lines", "", 0, 0,
         [](TPageSource& p) {
             InsertTag(p, QStringLiteral("<form name=\"\" action=\"\" method=\"post\">\r\n|\r\n"
                                         "</form>"));
         },
         "<form name=\"\" action=\"\" method=\"post\">\r\n\r\n</form>", 40},
        {"numbering_without_selection", "", 0, 0,
         [](TPageSource& p) {
             InsertListTag(p, QStringLiteral("<ol>\r\n|</ol>"), QStringLiteral("\t<li>"),
                           QStringLiteral("</li>"));
         },
         "<ol>\r\n</ol>", 6},
        {"bullets_over_lines_with_an_empty_one", "one\r\n  two\r\n\r\nx", 0, 14,
         [](TPageSource& p) {
             InsertListTag(p, QStringLiteral("<ul>\r\n|</ul>"), QStringLiteral("\t<li>"),
                           QStringLiteral("</li>"));
         },
         "<ul>\r\n\t<li>one</li>\r\n\t<li>two</li>\r\n\t<li></li>\r\n</ul>x", 48},
        {"colour_around_a_letter", "x", 0, 1,
         [](TPageSource& p) { InsertTag(p, ColorAttributeTemplate(255, 0, 0)); },
         " color=\"#FF0000\"x", 17},
        {"non_bmp_selection_counts_once", "\xF0\x9F\x98\x80", 0, 1, bold, "<b>\xF0\x9F\x98\x80</b>",
         4},
    };
    for (const auto& c : cases) {
        Run(c.Text, c.Anchor, c.Caret, c.Command);
        EXPECT_EQ(Text(), c.Expected) << c.Name;
        EXPECT_EQ(Caret(), c.ExpectedCaret) << c.Name;
        EXPECT_FALSE(Selected()) << c.Name;
    }
    // The colour template puts the attribute first and the "|" last, so the selected text follows
    // the attribute. For "x" this gives 16 + 1 = 17.
    EXPECT_EQ(ColorAttributeTemplate(0, 0, 255), QStringLiteral(" color=\"#0000FF\"|"));
}

TEST_F(THtmlTagTest, TemplateLineBreaksFollowThePage)
{
    m_window.Buffer.SetUtf8Text("");
    m_window.Page.SetLineBreakStyle(lbUnix);
    InsertListTag(m_window.Page, QStringLiteral("<ol>\r\n|</ol>"), {}, {});
    EXPECT_EQ(Text(), "<ol>\n</ol>");
    // The caret is 5 because "<ol>\n" is one character shorter than its DOS form.
    EXPECT_EQ(Caret(), 5);
}

// Golden files: each page of fixtures/texttools/html beautified and as text, beside it as
// <name>.beautified.html and <name>.txt. A mismatch writes the output as <name>.*.actual.
class THtmlGoldenTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(THtmlGoldenTest, MatchesTheReviewedOutput)
{
    const QString folder = FixturePath(QStringLiteral("texttools/html/"));
    const QString name = QString::fromLatin1(GetParam());
    QFile input(folder + name + QStringLiteral(".html"));
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QByteArray bytes = input.readAll();
    // The Windows-1251 page is read as a page in that charset would hold it.
    QStringDecoder decoder(name.contains(QLatin1String("1251")) ? "windows-1251" : "UTF-8");
    const QString html = decoder(bytes);

    const struct {
        THtmlFormat Format;
        const char* Suffix;
    } outputs[] = {{THtmlFormat::hfBeautify, ".beautified.html"}, {THtmlFormat::hfText, ".txt"}};
    for (const auto& output : outputs) {
        const THtmlResult result = FormatHtml(html, output.Format);
        ASSERT_TRUE(result.Text.has_value()) << result.Error.toStdString();
        const QString expectedPath = folder + name + QString::fromLatin1(output.Suffix);
        QFile expected(expectedPath);
        // If the golden file is missing, the output is compared with empty bytes. A new page
        // therefore fails and leaves its output in .actual for review.
        const QByteArray wanted =
            expected.open(QIODevice::ReadOnly) ? expected.readAll() : QByteArray();
        const QByteArray actual = result.Text->toUtf8();
        if (actual != wanted) {
            QFile dump(expectedPath + QStringLiteral(".actual"));
            if (dump.open(QIODevice::WriteOnly | QIODevice::Truncate))
                dump.write(actual);
        }
        // Comparing as std::string makes gtest print both texts readably when they differ.
        EXPECT_EQ(actual.toStdString(), wanted.toStdString()) << expectedPath.toStdString();
    }
}

// gtest takes only letters, digits and underscores in parameter names, so each "-" becomes "_".
INSTANTIATE_TEST_SUITE_P(Pages, THtmlGoldenTest,
                         ::testing::Values("table", "nested-lists", "broken", "cp1251"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(HtmlFormatTest, TheOriginalCharsetDeclarationStays)
{
    const QString page = QStringLiteral(
        "<html><head><meta charset=\"windows-1251\"><title>t</title></head><body>x</body></html>");
    // Beautifying keeps the page's own charset declaration and adds no UTF-8 one.
    const THtmlResult result = FormatHtml(page, THtmlFormat::hfBeautify);
    ASSERT_TRUE(result.Text);
    EXPECT_TRUE(result.Text->contains(QLatin1String("charset=\"windows-1251\"")))
        << result.Text->toStdString();
    EXPECT_FALSE(result.Text->contains(QLatin1String("utf-8"), Qt::CaseInsensitive));
}

class THtmlPageTest : public TIsolatedTest
{
protected:
    TMessageBoxRecorder m_boxes;
    TTestPageWindow m_window;
};

TEST_F(THtmlPageTest, BeautifyIsOneUndoStepAndShowsPlainText)
{
    const QByteArray page =
        "<html><head><title>t</title></head><body><p>a<b>b</b></p></body></html>";
    // The page is loaded in parts, as a file is read. This leaves a single undo step for the
    // formatter to add.
    m_window.Buffer.BeginLoad(page.size());
    m_window.Buffer.AppendLoad(page);
    m_window.Buffer.EndLoad();
    m_window.Page.SetHighlighter(5);
    ASSERT_TRUE(FormatHtmlInPage(m_window.Page, THtmlFormat::hfBeautify));
    const QByteArray beautified = m_window.Buffer.Utf8Text().toByteArray();
    EXPECT_TRUE(beautified.contains("\n  <head>\n")) << beautified.constData();
    EXPECT_TRUE(beautified.contains("\n    <title>\n")) << beautified.constData();
    // After formatting, the highlighter index 5 is reset to 0.
    EXPECT_EQ(m_window.Page.HighlighterIndex(), 0);
    // A single Undo brings back the whole original page, so the replacement was one undo step.
    m_window.Buffer.Undo();
    EXPECT_EQ(m_window.Buffer.Utf8Text().toByteArray(), page);
}

TEST_F(THtmlPageTest, OnlyTheSelectionIsReplacedAndAnEmptyResultChangesNothing)
{
    m_window.Buffer.SetUtf8Text("keep <ul><li>a</li></ul> keep");
    // Offsets 5 to 24 cover exactly "<ul><li>a</li></ul>" (19 characters). Only that part becomes
    // "- a\n"; the text around it stays.
    m_window.Buffer.SetSelection(5, 24);
    ASSERT_TRUE(FormatHtmlInPage(m_window.Page, THtmlFormat::hfText));
    EXPECT_EQ(m_window.Buffer.Utf8Text().toByteArray(), "keep - a\n keep");

    m_window.Page.SetHighlighter(5);
    m_window.Buffer.SetUtf8Text("<script>x()</script>");
    m_window.Buffer.SetModified(false);
    // A script alone gives no text. FormatHtmlInPage then returns false and leaves the text, the
    // highlighter and the unmodified flag as they were.
    EXPECT_FALSE(FormatHtmlInPage(m_window.Page, THtmlFormat::hfText));
    EXPECT_EQ(m_window.Buffer.Utf8Text().toByteArray(), "<script>x()</script>");
    EXPECT_EQ(m_window.Page.HighlighterIndex(), 5);
    EXPECT_FALSE(m_window.Buffer.IsModified());
}

} // namespace
