// Bookmarks in the gutter: a badge as high as the text line with its number, in colours that
// stand out from a light and from a dark gutter, at every font size.

#include "support/TestSupport.h"

#include "platform/uColors.h"
#include "platform/wdgSourceEditor.h"

#include <QTest>
#include <cmath>

namespace
{

// The relative luminance contrast of two colours (1 to 21).
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Nearly the same colour, channel by channel.
bool SameColour(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           30;
}

struct TGutterCase {
    const char* Name;
    int FontSize;
    TColor Gutter;
};

class BookmarkPictureTest : public TIsolatedTest, public ::testing::WithParamInterface<TGutterCase>
{
};

TEST_P(BookmarkPictureTest, ABadgeWithItsNumberInColoursThatStandOut)
{
    const TGutterCase& row = GetParam();
    TSourceEditor editor;
    TFontSpec font = editor.Font();
    font.Size = row.FontSize;
    editor.SetFont(font);
    editor.SetGutterColor(row.Gutter);
    editor.SetUtf8Text("one\ntwo\nthree\n");
    editor.resize(400, 200);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    const QImage three = editor.BookmarkPicture(3);
    const QImage eight = editor.BookmarkPicture(8);
    ASSERT_FALSE(three.isNull());
    EXPECT_NE(three, eight) << "the number is drawn";
    // As high as a text line: taller for larger fonts, never a thin mark.
    const int lineHeight = editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
    EXPECT_EQ(three.height(), lineHeight);
    EXPECT_GE(three.width(), lineHeight * 3 / 4);

    // The badge's fill is the colour at its middle left; the number's colour is the one that
    // differs most from it.
    const QColor gutter =
        QColor::fromRgb(RedOf(ColorToRGB(row.Gutter)), GreenOf(ColorToRGB(row.Gutter)),
                        BlueOf(ColorToRGB(row.Gutter)));
    const QColor fill = three.pixelColor(2, three.height() / 2);
    QColor digit = fill;
    for (int y = 0; y < three.height(); ++y)
        for (int x = 0; x < three.width(); ++x) {
            const QColor c = three.pixelColor(x, y);
            if (c.alpha() == 255 && Contrast(c, fill) > Contrast(digit, fill))
                digit = c;
        }
    EXPECT_EQ(fill.alpha(), 255);
    EXPECT_GE(Contrast(fill, gutter), 3.0) << "the badge stands out from the gutter";
    EXPECT_GE(Contrast(digit, fill), 4.5) << "the number reads on the badge";

    // In the gutter: the bookmark margin is wide enough for the badge, and the badge is drawn on
    // the bookmark's line.
    editor.SetBookmark(3, 1, 2);
    QCoreApplication::processEvents();
    const QImage shown = editor.viewport()->grab().toImage();
    int lineTop = lineHeight; // line 2
    int fillPixels = 0;
    for (int y = lineTop; y < lineTop + lineHeight; ++y)
        for (int x = 0; x < 60 && x < shown.width(); ++x)
            if (SameColour(shown.pixelColor(x, y), fill))
                ++fillPixels;
    int pictureFill = 0;
    for (int y = 0; y < three.height(); ++y)
        for (int x = 0; x < three.width(); ++x)
            if (three.pixelColor(x, y).alpha() == 255 && SameColour(three.pixelColor(x, y), fill))
                ++pictureFill;
    EXPECT_GT(pictureFill, 0);
    EXPECT_GE(fillPixels, pictureFill * 4 / 5) << "the badge on line 2";
    int fillAbove = 0;
    for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < 60 && x < shown.width(); ++x)
            if (SameColour(shown.pixelColor(x, y), fill))
                ++fillAbove;
    EXPECT_EQ(fillAbove, 0) << "nothing on line 1";
}

INSTANTIATE_TEST_SUITE_P(
    GuttersAndSizes, BookmarkPictureTest,
    ::testing::Values(TGutterCase{"LightSmall", 6, RGBColor(0xF0, 0xF0, 0xF0)},
                      TGutterCase{"LightLarge", 28, RGBColor(0xFF, 0xFF, 0xFF)},
                      TGutterCase{"DarkSmall", 6, RGBColor(0x2B, 0x2B, 0x2B)},
                      TGutterCase{"DarkLarge", 28, RGBColor(0x10, 0x10, 0x10)},
                      TGutterCase{"SystemFace", 10, clBtnFace}),
    [](const ::testing::TestParamInfo<TGutterCase>& info) { return std::string(info.param.Name); });

} // namespace
