// The web validator's tokenizer: golden pages with known errors, the version tables, where a
// problem is placed, and the row text.

#include "webtools/uWebValidator.h"
#include "support/TestSupport.h"

#include <QFile>

namespace
{
// One golden page: the fixture file under webtools/, the document kind, and the HTML, CSS and PHP
// versions that are copied into a TWebVersionChoice.
struct TGoldenCase {
    const char* File;
    TWebDocument Document;
    int Html;
    int Css;
    int Php;
};

class WebValidatorGoldenTest : public ::testing::TestWithParam<TGoldenCase>
{
};

// The rows of a fixture against "<file>.expected"; a mismatch writes "<file>.actual" beside it for
// review.
TEST_P(WebValidatorGoldenTest, RowsMatchTheReviewedList)
{
    const TGoldenCase& c = GetParam();
    const QString path = FixturePath(QStringLiteral("webtools/") + QLatin1String(c.File));
    QFile input(path);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly)) << path;
    TWebVersionChoice versions;
    versions.Html = c.Html;
    versions.Css = c.Css;
    versions.Php = c.Php;
    QString actual;
    // Every row, the last one included, ends in a newline, so an expected file must end with one
    // too.
    for (const TWebMessageRow& row : WebMessageRows(input.readAll(), c.Document, versions))
        actual += row.Text + QLatin1Char('\n');
    QFile expectedFile(path + QStringLiteral(".expected"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(expectedFile.readAll());
    if (actual != expected) {
        // The ".actual" file is written only on a mismatch, so a new list can be reviewed and then
        // copied over ".expected".
        QFile out(path + QStringLiteral(".actual"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
    }
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WebValidatorGoldenTest,
    ::testing::Values(TGoldenCase{"misspelt.html", TWebDocument::wdHtml, hvHtml5, cvCss3, pvPhp5},
                      TGoldenCase{"strict.xhtml", TWebDocument::wdHtml, hvXhtml10Strict, cvCss21,
                                  pvPhp5},
                      TGoldenCase{"site.css", TWebDocument::wdCss, hvHtml5, cvCss3, pvPhp5},
                      TGoldenCase{"app.js", TWebDocument::wdJavaScript, hvHtml5, cvCss3, pvPhp5},
                      TGoldenCase{"page.php", TWebDocument::wdPhp, hvHtml5, cvCss3, pvPhp5},
                      TGoldenCase{"data.xml", TWebDocument::wdXml, hvHtml5, cvCss3, pvPhp5}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so each dot becomes an
        // underscore: "misspelt.html" turns into "misspelt_html".
        std::string name = info.param.File;
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

// One inline case: Name becomes the test name, and an empty Rows string means the text must give
// no rows.
struct TVersionCase {
    const char* Name;
    TWebDocument Document;
    const char* Text;
    TWebVersionChoice Versions;
    const char* Rows; // "\n"-separated row texts
};

class WebValidatorVersionTest : public ::testing::TestWithParam<TVersionCase>
{
};

TEST_P(WebValidatorVersionTest, KnowsWhatTheVersionKnows)
{
    const TVersionCase& c = GetParam();
    QStringList rows;
    for (const TWebMessageRow& row : WebMessageRows(c.Text, c.Document, c.Versions))
        rows.append(row.Text);
    // Joining an empty list gives an empty string, which matches the cases that expect no
    // problems.
    EXPECT_EQ(rows.join(QLatin1Char('\n')), QString::fromUtf8(c.Rows));
}

constexpr TWebVersionChoice Html(int html, int css = cvCss3, int php = pvPhp5)
{
    // The fourth field is always mvWml13, and CSS and PHP default to cvCss3 and pvPhp5, so each
    // case names only the version it varies.
    return {html, css, php, mvWml13};
}

// Columns are 1-based and point at a name's first character. In "<font>a</font>" the opening name
// starts at column 2 and the closing one at 10, after "<font>a</". In "<?php try { f(); } catch",
// "catch" starts at column 20. Line and column are right-aligned to three places, as in "[  1,
// 2]".
INSTANTIATE_TEST_SUITE_P(
    Versions, WebValidatorVersionTest,
    ::testing::Values(
        TVersionCase{"font_is_transitional", TWebDocument::wdHtml, "<font>a</font>",
                     Html(hvHtml401Transitional), ""},
        TVersionCase{"font_is_not_strict", TWebDocument::wdHtml, "<font>a</font>",
                     Html(hvHtml401Strict),
                     "[  1,   2] - HTML: Invalid tag \"font\"\n"
                     "[  1,  10] - HTML: Invalid tag \"font\""},
        TVersionCase{"frames_only_in_frameset", TWebDocument::wdHtml, "<frameset></frameset>",
                     Html(hvHtml401Frameset), ""},
        TVersionCase{"nav_is_html5", TWebDocument::wdHtml, "<nav data-x=1></nav>", Html(hvHtml5),
                     ""},
        TVersionCase{"nav_is_not_html4", TWebDocument::wdHtml, "<nav></nav>",
                     Html(hvHtml401Transitional),
                     "[  1,   2] - HTML: Invalid tag \"nav\"\n"
                     "[  1,   8] - HTML: Invalid tag \"nav\""},
        TVersionCase{"html_ignores_case", TWebDocument::wdHtml, "<TABLE BORDER=1></TABLE>",
                     Html(hvHtml401Strict), ""},
        TVersionCase{"xhtml_wants_lower_case_and_quotes", TWebDocument::wdHtml, "<br CLASS=a />",
                     Html(hvXhtml10Transitional),
                     "[  1,   5] - HTML: Invalid attribute \"CLASS\"\n"
                     "[  1,  11] - HTML: Invalid token \"a\""},
        TVersionCase{"radius_is_css3", TWebDocument::wdCss, "a { border-radius: 1rem }",
                     Html(hvHtml5, cvCss3), ""},
        TVersionCase{"radius_is_not_css21", TWebDocument::wdCss, "a { border-radius: 1rem }",
                     Html(hvHtml5, cvCss21),
                     "[  1,   5] - CSS: Invalid property \"border-radius\"\n"
                     "[  1,  20] - CSS: Invalid value \"1rem\""},
        TVersionCase{"hover_is_not_css1", TWebDocument::wdCss, "a:hover { color: red }",
                     Html(hvHtml5, cvCss1), "[  1,   2] - CSS: Invalid selector \":hover\""},
        TVersionCase{"vendor_and_custom_properties", TWebDocument::wdCss,
                     ":root { --gap: 4px; -webkit-appearance: none }", Html(hvHtml5, cvCss3), ""},
        TVersionCase{"php4_has_no_exceptions", TWebDocument::wdPhp,
                     "<?php try { f(); } catch (E $e) { } ?>", Html(hvHtml5, cvCss3, pvPhp4),
                     "[  1,   7] - PHP: Invalid token \"try\"\n"
                     "[  1,  20] - PHP: Invalid token \"catch\""},
        TVersionCase{"php5_has_them", TWebDocument::wdPhp, "<?php try { f(); } catch (E $e) { } ?>",
                     Html(hvHtml5, cvCss3, pvPhp5), ""},
        TVersionCase{"svg_children_are_not_html", TWebDocument::wdHtml,
                     "<svg viewBox=\"0 0 1 1\"><circle r=\"1\"/></svg><blink>", Html(hvHtml5),
                     "[  1,  46] - HTML: Invalid tag \"blink\""},
        TVersionCase{"markup_in_script_strings_is_text", TWebDocument::wdHtml,
                     "<script>document.write(\"<tabel>\" + 1 / 2);</script>", Html(hvHtml5), ""},
        TVersionCase{"regex_with_slashes", TWebDocument::wdJavaScript,
                     "x = a / b; y = /[/]\\//g.test(s); z = (1) / 2;", Html(hvHtml5), ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WebValidatorPlaceTest, LinesAndColumnsCountCharactersAndEveryLineBreak)
{
    // Lines end in LF, CR LF and a lone CR; the "ä" and "€" are one column each.
    const QByteArray text = "<p>\n<p>\r\n<p>\r  <x>\näé€ <y>";
    const QList<TWebProblem> problems = ValidateWebText(text, TWebDocument::wdHtml, {});
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].Line, 4);
    EXPECT_EQ(problems[0].Column, 4);
    EXPECT_EQ(problems[0].Text, QStringLiteral("x"));
    EXPECT_EQ(problems[1].Line, 5);
    EXPECT_EQ(problems[1].Column, 6);
}

TEST(WebValidatorPlaceTest, AColumnPast4095AndAFarLineStayWhole)
{
    QByteArray text(600000, '\n');
    text += QByteArray(4999, ' ') + "<foo>";
    const QList<TWebMessageRow> rows = WebMessageRows(text, TWebDocument::wdHtml, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Line, 600001);
    EXPECT_EQ(rows[0].Column, 5001);
    EXPECT_EQ(rows[0].Text, QStringLiteral("[600001, 5001] - HTML: Invalid tag \"foo\""));
}

TEST(WebValidatorRowTest, RowTextRightAlignsLineAndColumn)
{
    TWebProblem problem;
    problem.Kind = wpInvalidTag;
    problem.Text = QStringLiteral("foo");
    // Both numbers are padded to width three: 12 becomes " 12" and 5 becomes "  5".
    EXPECT_EQ(WebMessageRowText(12, 5, WebProblemMessage(problem, TWebDocument::wdHtml)),
              QStringLiteral("[ 12,   5] - HTML: Invalid tag \"foo\""));
    EXPECT_EQ(WebProblemMessage(problem, TWebDocument::wdXml),
              QStringLiteral("XML: Invalid tag \"foo\""));
    problem.Kind = wpInvalidValue;
    // For wpInvalidValue the prefix is "CSS" even in a PHP document, while an invalid tag takes
    // its prefix from the document kind, as the XML line above shows.
    EXPECT_EQ(WebProblemMessage(problem, TWebDocument::wdPhp),
              QStringLiteral("CSS: Invalid value \"foo\""));
}

TEST(WebValidatorRowTest, SchemesOfTheWebFamilyChooseTheDocumentKind)
{
    EXPECT_EQ(WebDocumentOfScheme(QStringLiteral("HTML Document")), TWebDocument::wdHtml);
    EXPECT_EQ(WebDocumentOfScheme(QStringLiteral("Cascading Stylesheet")), TWebDocument::wdCss);
    EXPECT_EQ(WebDocumentOfScheme(QStringLiteral("Javascript File")), TWebDocument::wdJavaScript);
    EXPECT_EQ(WebDocumentOfScheme(QStringLiteral("PHP File")), TWebDocument::wdPhp);
    EXPECT_EQ(WebDocumentOfScheme(QStringLiteral("XML Document")), TWebDocument::wdXml);
    EXPECT_EQ(WebDocumentOfScheme(QStringLiteral("WML Document")), TWebDocument::wdWml);
    // A scheme outside the web family gives no kind: std::nullopt rather than a default.
    EXPECT_EQ(WebDocumentOfScheme(QStringLiteral("Text File")), std::nullopt);
}

TEST(WebValidatorRowTest, TheListStopsAtItsLimit)
{
    // One "<q>" followed by cMaxWebProblems + 50 copies of "< " gives more candidates than the
    // limit, and the list must stop at exactly cMaxWebProblems.
    const QByteArray text =
        QByteArray("<q>").repeated(1) + QByteArray("< ").repeated(cMaxWebProblems + 50);
    EXPECT_EQ(ValidateWebText(text, TWebDocument::wdHtml, {}).size(), cMaxWebProblems);
}
} // namespace
