// The highlighters' colours for a dark theme: text light enough to read on a dark background,
// dark backgrounds, hues kept, and what follows the theme left alone.

#include "options/uDarkColors.h"
#include "support/TestSupport.h"

#include <QColor>

namespace
{
// Weighted luma scaled to 0..1; the weights sum to 1.0, so white gives 1.0 and black 0. For
// example, RGBColor(255, 255, 200) gives (76.245 + 149.685 + 22.8) / 255 ≈ 0.975.
double Luma(TColor color)
{
    return (0.299 * RedOf(color) + 0.587 * GreenOf(color) + 0.114 * BlueOf(color)) / 255.0;
}
// Qt's hslHue returns -1 for an achromatic colour, so this value only means something for colours
// with saturation.
int Hue(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color)).hslHue();
}
} // namespace

TEST(DarkColorsTest, TextGetsLightAndBackgroundsDarkWithTheirHues)
{
    // Each row pairs a light-theme colour with a label that is printed when one of its checks
    // fails.
    const struct {
        const char* Shows;
        TColor Color;
    } rows[] = {
        {"black", clBlack},
        {"navy keywords", clNavy},
        {"maroon", clMaroon},
        {"green comments", clGreen},
        {"pure blue", clBlue},
        {"grey", clGray},
        {"light yellow paper", RGBColor(255, 255, 200)},
        {"white", clWhite},
    };
    // Every colour, dark or light, must give text at luma 0.6 or more and paper at 0.2 or less. So
    // black turns into readable text and white into a dark background.
    for (const auto& row : rows) {
        const TColor text = DarkTextColor(row.Color);
        EXPECT_GE(Luma(text), 0.6) << row.Shows;
        const TColor paper = DarkPaperColor(row.Color);
        EXPECT_LE(Luma(paper), 0.2) << row.Shows;
        // Greys have no hue, so black, grey and white skip the hue comparison. The tolerance of 3
        // degrees allows for rounding when the lightness changes.
        if (QColor(RedOf(row.Color), GreenOf(row.Color), BlueOf(row.Color)).hslSaturation() > 0) {
            EXPECT_NEAR(Hue(text), Hue(row.Color), 3) << row.Shows;
            EXPECT_NEAR(Hue(paper), Hue(row.Color), 3) << row.Shows;
        }
    }
    // Light text stays as it is; so do colours that follow the theme.
    EXPECT_EQ(DarkTextColor(RGBColor(255, 200, 100)), RGBColor(255, 200, 100));
    // These values stand for the theme or for no colour rather than an RGB value, so DarkTextColor
    // passes each of them through unchanged.
    for (const TColor kept : {clNone, clDefault, clAutomatic, clWindowText, clWindow})
        EXPECT_EQ(DarkTextColor(kept), kept);
    EXPECT_EQ(DarkPaperColor(clNone), clNone);
}

TEST(DarkColorsTest, AttributesKeepTheirNamesAndStyles)
{
    // Fields in order: name, style id, foreground, background, font style flags.
    const QList<THighlighterAttribute> light = {{"Comment", 1, clGreen, clNone, fsItalic},
                                                {"String", 2, clNavy, RGBColor(255, 255, 200), 0}};
    const QList<THighlighterAttribute> dark = DarkAttributes(light);
    ASSERT_EQ(dark.size(), 2);
    EXPECT_EQ(dark[0].Name, "Comment");
    EXPECT_EQ(dark[0].StyleId, 1);
    EXPECT_EQ(dark[0].Style, int(fsItalic));
    // A background of clNone stays clNone, as DarkPaperColor(clNone) does.
    EXPECT_EQ(dark[0].Background, clNone);
    // Navy is dark, so its foreground must have been lightened.
    EXPECT_NE(dark[1].Foreground, clNavy);
    // Converting the same list twice gives equal colours, and the converted list differs from the
    // light one.
    EXPECT_TRUE(SameColors(dark, DarkAttributes(light)));
    EXPECT_FALSE(SameColors(dark, light));
    // SameColors matches attributes by name, so order does not matter, but lists of different
    // lengths never match.
    EXPECT_TRUE(SameColors({light[1], light[0]}, light)) << "by name, not by order";
    EXPECT_FALSE(SameColors({light[0]}, light));
}
