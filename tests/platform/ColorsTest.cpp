/*
 * Checks colour blending and system-colour handling against fixed figures. BlendColor mixes each
 * channel by weight with rounding. System colours are first turned into RGB, either through a
 * resolver hook installed with SetSystemColorResolver or through the built-in classic palette. The
 * fixture clears the hook after every test, so a hook set by one test never reaches the next.
 */
#include "platform/uColors.h"

#include <gtest/gtest.h>

namespace
{
// Restores the classic palette whatever a test did.
class ColorsTest : public ::testing::Test
{
protected:
    void TearDown() override { SetSystemColorResolver({}); }
};

struct TBlendCase {
    const char* What;
    TColor A;
    TColor B;
    int Weight;
    TColor Expected;
};

TEST_F(ColorsTest, BlendColorFigures)
{
    // Per the expected figures, weights below 100 are percentages of A with 50 added before
    // dividing by 100, while weights from 100 up are per mille with 500 added. For example,
    // (10,20,30) over (200,100,0) at 60 gives (10*60+200*40+50)/100 = 86 for red. A weight of 2000
    // is checked only with equal colours.
    const TBlendCase cases[] = {
        {"white over black at 80: 20450/100", clWhite, clBlack, 80, RGBColor(204, 204, 204)},
        {"channels mix separately", RGBColor(10, 20, 30), RGBColor(200, 100, 0), 60,
         RGBColor(86, 52, 18)},
        {"half rounds up: (1*50+50)/100", RGBColor(1, 1, 1), clBlack, 50, RGBColor(1, 1, 1)},
        {"below half rounds down: (1*49+50)/100", RGBColor(1, 1, 1), clBlack, 49, clBlack},
        {"weight 100 divides by 1000 (10% of a)", clWhite, clBlack, 100, RGBColor(26, 26, 26)},
        {"weight 600 of 1000", RGBColor(200, 200, 200), RGBColor(100, 100, 100), 600,
         RGBColor(160, 160, 160)},
        {"weight 0 gives b", clWhite, RGBColor(9, 8, 7), 0, RGBColor(9, 8, 7)},
        {"weight beyond 1000 stays a colour", clWhite, clWhite, 2000, clWhite},
        {"classic window over button face at 80", clWindow, clBtnFace, 80, RGBColor(246, 246, 244)},
        {"classic window over button face at 60", clWindow, clBtnFace, 60, RGBColor(238, 236, 233)},
        {"clNone counts as its low bytes (white)", clNone, clBlack, 50, RGBColor(128, 128, 128)},
    };
    for (const TBlendCase& c : cases)
        EXPECT_EQ(BlendColor(c.A, c.B, c.Weight), c.Expected) << c.What;
}

TEST_F(ColorsTest, BlendResolvesSystemColoursThroughTheHook)
{
    int asked = 0;
    // Counting the calls shows that each of the two system colours is resolved through the hook
    // exactly once. With these answers, clWindow must arrive as index 5, since 250*80+100*20 gives
    // 220.
    SetSystemColorResolver([&](int index) {
        ++asked;
        return index == 5 ? RGBColor(250, 240, 230) : RGBColor(100, 110, 120);
    });
    EXPECT_EQ(BlendColor(clWindow, clBtnFace, 80), RGBColor(220, 214, 208));
    EXPECT_EQ(asked, 2);
    // A hook answering with a system colour must not leak the marker byte into the result.
    SetSystemColorResolver([](int) { return clBtnFace; });
    EXPECT_EQ(ColorToRGB(clWindow), TColor(0x00000F));

    // An empty resolver restores the classic palette, where button face is (212,208,200).
    SetSystemColorResolver({});
    EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(212, 208, 200));
}

TEST_F(ColorsTest, OnlyTheSystemRangeIsSystemColour)
{
    EXPECT_TRUE(IsSystemColor(clWindow));
    EXPECT_TRUE(IsSystemColor(clBtnShadow));
    EXPECT_FALSE(IsSystemColor(clAutomatic));
    EXPECT_FALSE(IsSystemColor(clNone));
    EXPECT_FALSE(IsSystemColor(clDefault));
    EXPECT_FALSE(IsSystemColor(clSilver));
    // These checks pin the exact bit patterns: clAutomatic lies outside the system range even
    // though its high byte is set, and clWindowText reads as a negative int.
    EXPECT_EQ(clAutomatic, TColor(0xFFFFD8F1u));
    EXPECT_EQ(clWindowText, -16777208);
}
} // namespace
