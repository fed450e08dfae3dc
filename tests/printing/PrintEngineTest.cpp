// The print engine: the text it is given, the macros, pagination and wrapping, the margins and
// what a page looks like with and without colours, and the header and footer lines.

#include "options/uPrintOptions.h"
#include "printing/uPrintEngine.h"
#include "printing/uRichText.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace
{
// An A4 sheet at 72 dots per inch: a device unit is a point.
QImage A4Image()
{
    QImage image(595, 842, QImage::Format_RGB32);
    // Margins are later checked as millimetres times 72/25.4 device units, so the image must
    // report 72 dots to the inch: 72 / 0.0254 rounds to 2835 dots per metre on each axis.
    image.setDotsPerMeterX(qRound(72 / 0.0254));
    image.setDotsPerMeterY(qRound(72 / 0.0254));
    // A white page lets HasColouredPixel and DarkPixels see only what the engine paints.
    image.fill(Qt::white);
    return image;
}

TStyledText Lines(int count, const QString& prefix = QStringLiteral("line "))
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += prefix + QString::number(i) + u'\n';
    return TStyledText::FromPlainText(text);
}

// A text of two styles: style 1 is red and bold.
TStyledText RedKeyword()
{
    // FromUtf8 takes one style byte for each byte of the text, so the seven bytes of "int x;\n"
    // need seven style bytes.
    TStyledText text = TStyledText::FromUtf8("int x;\n", QByteArray("\1\1\1\0\0\0\0", 7));
    // Looks is indexed by style number; style 0 is black, so only style 1 can give a coloured
    // pixel.
    text.Looks[0].Fore = clBlack;
    text.Looks[1].Fore = clRed;
    text.Looks[1].Bold = true;
    return text;
}

// A pixel counts as grey when its red, green and blue are equal, so white paper and black or grey
// text never count; any tint does, even a smoothed edge of red text.
bool HasColouredPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return true;
        }
    return false;
}

// Counts pixels whose grey level lies below 128, the middle of 0 to 255; thicker bold strokes
// darken more of them.
int DarkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}
} // namespace

TEST(StyledTextTest, SplitsEveryKindOfLineBreakAndKeepsTheStyleOfEachCharacter)
{
    // "é" is two bytes in UTF-8 and one character: it keeps the style of its lead byte.
    const TStyledText text = TStyledText::FromUtf8("a\r\nb\rc\n\xC3\xA9x\xFFy\n",
                                                   QByteArray("\1\0\0\2\0\0\0\3\4\5\6\7\0", 13));
    // "\r\n" counts as one break and a lone "\r" as another, so the four breaks give four lines;
    // the trailing "\n" ends the last line and adds none.
    ASSERT_EQ(text.Lines,
              (QStringList{"a", "b", "c", QString::fromUtf8("\xC3\xA9x\xEF\xBF\xBDy")}));
    EXPECT_EQ(text.Styles[0], QByteArray("\1", 1));
    // The fourth line has four characters, so it has four styles: the two-byte character keeps the
    // first of its two style bytes and the second is dropped, while each other byte keeps its own.
    EXPECT_EQ(text.Styles[3], QByteArray("\3\5\6\7", 4));
    // An empty text still has one empty line; with two final breaks only the last is dropped, so
    // an empty line remains.
    EXPECT_EQ(TStyledText::FromUtf8("").Lines, QStringList{""});
    EXPECT_EQ(TStyledText::FromUtf8("a\n\n").Lines, (QStringList{"a", ""}));
}

TEST(StyledTextTest, EachTabBecomesTabWidthBlanksWhateverItsColumn)
{
    TStyledText text = TStyledText::FromUtf8("\tx\nabc\ty", QByteArray("\1\2\0\0\0\0\3\4", 8));
    // With a width of 4, "abc\ty" becomes "abc" and four blanks, not the one blank a tab stop at
    // column 4 would need; every blank takes the tab's style, so the tab's style byte appears four
    // times.
    text.ReplaceTabs(4);
    EXPECT_EQ(text.Lines, (QStringList{"    x", "abc    y"}));
    EXPECT_EQ(text.Styles[0], QByteArray("\1\1\1\1\2", 5));
    EXPECT_EQ(text.Styles[1], QByteArray("\0\0\0\3\3\3\3\4", 8));
}

TEST(PrintMacrosTest, ExpandsEveryMacroIgnoringCaseAndNeverAnExpansion)
{
    // The title itself holds $PAGENUM$; the $TITLE$ case expects it back unchanged, so an
    // expansion is never expanded again.
    const TPrintMacros macros{QStringLiteral("a$PAGENUM$b.c"),
                              QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))};
    const QLocale locale = QLocale::system();
    // The expected date uses the system locale's short format, so the test holds for whatever
    // locale runs it.
    const QString date = locale.toString(QDate(2026, 3, 4), QLocale::ShortFormat);
    struct Case {
        const char* Text;
        QString Expected;
    } cases[] = {
        {"$PAGENUM$/$PAGECOUNT$", QStringLiteral("3/9")},
        {"page $pagenum$ of $PageCount$", QStringLiteral("page 3 of 9")},
        {"$TITLE$", macros.Title},
        {"$DATE$", date},
        {"$DATETIME$", date + u' ' + ExpandPrintMacros(QStringLiteral("$TIME$"), 3, 9, macros)},
        {"$TIMEDATE$", ExpandPrintMacros(QStringLiteral("$TIME$"), 3, 9, macros) + u' ' + date},
        {"$ 10$ $PAGE$", QStringLiteral("$ 10$ $PAGE$")},
    };
    // Every case expands for page 3 of 9. Macro names ignore case; "$ 10$" and "$PAGE$" are no
    // macros and stay as written.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandPrintMacros(QString::fromUtf8(c.Text), 3, 9, macros), c.Expected) << c.Text;
    // The time's format comes from the locale, so only the seconds value 7, written "07", is
    // checked.
    const QString time = ExpandPrintMacros(QStringLiteral("$time$"), 3, 9, macros);
    EXPECT_TRUE(time.contains(QStringLiteral("07"))) << time; // the long format has seconds
}

TEST(PrintEngineTest, PaginatesByTheLinesThatFitAndWrapsLongLinesAtBlanks)
{
    QImage image = A4Image();
    TPrintEngine engine;
    TPrintLayout layout;
    // Wrapping is off, so each line is one row and a page's row count is just the lines that fit.
    layout.Wrap = false;
    engine.SetLayout(layout);
    engine.SetDocument(Lines(200));
    engine.Paginate(image, image.size());
    // Page 1 is full, so its row count is the number of rows a page holds.
    const int perPage = int(engine.PageRows(1).size());
    ASSERT_GT(perPage, 20);
    // Ceiling division: with 60 rows a page, (200 + 59) / 60 = 4 pages.
    EXPECT_EQ(engine.PageCount(), (200 + perPage - 1) / perPage);
    // Rows keep 0-based line indices, so the 200th line, 199, ends the last page.
    EXPECT_EQ(engine.PageRows(engine.PageCount()).back().Line, 199);

    // A line of 300 words wraps after a blank, and no row is wider than the text area.
    const QString words = QStringLiteral("word ").repeated(300);
    layout.Wrap = true;
    engine.SetLayout(layout);
    // With no line break the text is a single line of 1500 characters.
    engine.SetDocument(TStyledText::FromPlainText(words));
    engine.Paginate(image, image.size());
    const auto rows = engine.PageRows(1);
    ASSERT_GT(rows.size(), 5u);
    int covered = 0;
    for (const auto& row : rows) {
        // The rows of one line follow each other with no gap or overlap: each starts where the one
        // before it ended.
        EXPECT_EQ(row.Start, covered);
        covered += row.Length;
        // A row ends just after a blank, except the last row, which ends at the end of the text.
        EXPECT_TRUE(words.mid(row.Start, row.Length).endsWith(u' ') ||
                    row.Start + row.Length == words.size());
    }

    layout.Wrap = false;
    engine.SetLayout(layout);
    engine.SetDocument(TStyledText::FromPlainText(words));
    engine.Paginate(image, image.size());
    // Without wrapping the same long line stays a single row.
    EXPECT_EQ(engine.PageRows(1).size(), 1u);
}

TEST(PrintEngineTest, MarginsAreInTheirUnitAndMirrorMarginsSwapThemOnEvenPages)
{
    QImage image = A4Image();
    TPrintOptions options;
    options.SetUnitSystem(TPrintOptions::usCM);
    options.SetLeft(3);
    options.SetRight(1);
    options.SetGutter(1);
    options.SetMirrorMargins(true);
    TPrintEngine engine;
    engine.SetLayout(TPrintLayout::FromOptions(options));
    engine.SetDocument(Lines(300));
    engine.Paginate(image, image.size());
    const double point = 72 / 25.4; // device units a millimetre
    // Page 1's left edge is the left margin plus the gutter: 3 cm + 1 cm = 40 mm, about 113.39
    // units; the right edge is 10 mm in from the 595-unit width.
    EXPECT_NEAR(engine.TextRect(1).left(), 40 * point, 0.01);
    EXPECT_NEAR(engine.TextRect(1).right(), 595 - 10 * point, 0.01);
    // On page 2 the two sides swap: the left takes the 10 mm right margin, and the right takes 40
    // mm, because the gutter moves with the left margin.
    EXPECT_NEAR(engine.TextRect(2).left(), 10 * point, 0.01);
    EXPECT_NEAR(engine.TextRect(2).right(), 595 - 40 * point, 0.01);

    options.SetMirrorMargins(false);
    engine.SetLayout(TPrintLayout::FromOptions(options));
    // Paginating again after the layout changes uses the document that was already set.
    engine.Paginate(image, image.size());
    // Without mirroring, every page keeps page 1's rectangle.
    EXPECT_EQ(engine.TextRect(2), engine.TextRect(1));
}

TEST(PrintEngineTest, ColoursOffPrintsBlackButKeepsBoldAndHighlightOffDropsBoth)
{
    struct Case {
        const char* Name;
        bool Highlight;
        bool Colors;
        bool Coloured;
    } cases[] = {{"colours on", true, true, true},
                 {"colours off", true, false, false},
                 {"highlight off", false, true, false}};
    int darkWithBold = 0;
    int darkPlain = 0;
    for (const Case& c : cases) {
        QImage image = A4Image();
        TPrintEngine engine;
        TPrintLayout layout;
        layout.Highlight = c.Highlight;
        layout.Colors = c.Colors;
        engine.SetLayout(layout);
        TStyledText text = RedKeyword();
        // A 40-point font makes the glyphs cover enough pixels that bold clearly adds dark ones.
        text.Font.Size = 40;
        engine.SetDocument(text);
        engine.Paginate(image, image.size());
        QPainter painter(&image);
        engine.PaintPage(painter, 1);
        painter.end();
        EXPECT_EQ(HasColouredPixel(image), c.Coloured) << c.Name;
        // Colours off still highlights, so "int" is bold but black; highlight off drops the style,
        // so every letter is plain.
        if (!c.Colors)
            darkWithBold = DarkPixels(image);
        if (!c.Highlight)
            darkPlain = DarkPixels(image);
    }
    EXPECT_GT(darkWithBold, darkPlain); // "int" is still bold without colours
}

TEST(PrintEngineTest, LineNumbersInTheTextMoveItAndInTheMarginDoNot)
{
    QImage image = A4Image();
    TPrintEngine engine;
    TPrintLayout layout;
    layout.LineNumbers = true;
    layout.LineNumbersInMargin = true;
    engine.SetLayout(layout);
    engine.SetDocument(Lines(5, QStringLiteral("x")));
    engine.Paginate(image, image.size());
    QPainter painter(&image);
    engine.PaintPage(painter, 1);
    painter.end();
    // The edge of the text area comes from the layout with the numbers in the margin and is reused
    // for the second image.
    const int left = int(engine.TextRect(1).left());
    // The numbers stand in the margin, left of the text area.
    EXPECT_GT(DarkPixels(image.copy(0, 0, left, 842)), 0);

    // A fresh image, so nothing from the first painting remains in the strip left of that edge.
    QImage inText = A4Image();
    layout.LineNumbersInMargin = false;
    engine.SetLayout(layout);
    engine.Paginate(inText, inText.size());
    QPainter painter2(&inText);
    engine.PaintPage(painter2, 1);
    painter2.end();
    // Nothing is painted left of the first layout's text edge, so the numbers now stand inside the
    // text area.
    EXPECT_EQ(DarkPixels(inText.copy(0, 0, left, 842)), 0);
}

TEST(PrintEngineTest, HeaderPartsGiveOneLinePerParagraphInItsOwnFont)
{
    TPrintOptions options;
    TRichParagraph first{
        {{QStringLiteral("$TITLE$ - page $PAGENUM$ of $PAGECOUNT$"),
          TFontSpec{QStringLiteral("Arial"), 14, true, false, false, false, clRed, 1}}},
        TRichAlignment::raLeft};
    TRichParagraph second{
        {{QStringLiteral("second"),
          TFontSpec{QStringLiteral("Courier New"), 8, false, true, false, false, clBlack, 1}}},
        TRichAlignment::raLeft};
    // The left header is stored as the RTF that WriteRtf makes from the two paragraphs, and
    // ApplyHeaderFooter below reads it back.
    options.SetHeaderLeft(QString::fromLatin1(WriteRtf({first, second})));
    options.SetFooterRight(QStringLiteral("plain footer"));
    options.SetHeaderBox(true);
    TPrintEngine engine;
    ApplyHeaderFooter(options, engine);
    ASSERT_EQ(engine.Header().Lines.size(), 2);
    // The header line keeps the text with its macros; they are not expanded when the options are
    // applied.
    EXPECT_EQ(engine.Header().Lines[0].Text, first.Runs[0].Text);
    // Line numbers count the paragraphs from 1.
    EXPECT_EQ(engine.Header().Lines[0].LineNumber, 1);
    const auto sameFont = [](TFontSpec a, const TFontSpec& b) {
        a.Charset = b.Charset; // the stored text names the character set of its fonts
        return a == b;
    };
    EXPECT_TRUE(sameFont(engine.Header().Lines[0].Font, first.Runs[0].Font));
    EXPECT_EQ(engine.Header().Lines[1].LineNumber, 2);
    EXPECT_TRUE(sameFont(engine.Header().Lines[1].Font, second.Runs[0].Font));
    EXPECT_TRUE(engine.Header().Box);
    ASSERT_EQ(engine.Footer().Lines.size(), 1);
    // The plain footer text becomes one line in the default font, aligned right because it was set
    // as the right footer.
    EXPECT_EQ(engine.Footer().Lines[0].Alignment, THFAlignment::haRight);
    EXPECT_EQ(engine.Footer().Lines[0].Font, DefaultHeaderFooterFont());

    // The red header line is drawn above the text area.
    QImage image = A4Image();
    // Gives the header's $TITLE$ and date macros a title and a time to expand from.
    engine.SetMacros({QStringLiteral("a.c"), QDateTime::currentDateTime()});
    engine.SetDocument(Lines(3));
    engine.Paginate(image, image.size());
    QPainter painter(&image);
    engine.PaintPage(painter, 1);
    painter.end();
    // The strip from the top of the page down to the text area holds the header; the red font puts
    // colour there.
    EXPECT_TRUE(HasColouredPixel(image.copy(0, 0, 595, int(engine.TextRect(1).top()))));
}

TEST(PrintEngineTest, PrintsEveryPageToAPdfFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    TPrintEngine engine;
    engine.SetDocument(Lines(300));
    {
        QPdfWriter writer(path);
        // With no margins, Paginate is given the writer's full width and height in its own device
        // units.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        engine.Paginate(writer, QSizeF(writer.width(), writer.height()));
        ASSERT_GT(engine.PageCount(), 3);
        // Print paints every page into the writer; the block's end then destroys the writer, so
        // the PDF is complete on disk before it is read.
        EXPECT_TRUE(engine.Print(writer));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Each page object appears as "/Type /Page" followed by a line break or a blank; "/Type
    // /Pages" matches neither form, because an "s" follows.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), engine.PageCount());
}
