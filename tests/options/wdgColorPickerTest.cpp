// The colour list of the settings pages: names, exact values back, and the custom colour.

#include "options/wdgColorPicker.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace
{
using ColorPickerTest = TIsolatedTest;

// Covers named colours, system colours, clNone, clDefault, custom RGB values and an unnamed system
// colour index.
TEST_F(ColorPickerTest, EveryKindOfValueComesBackExactlyWithAReadableName)
{
    struct TCase {
        TColor Color;
        const char* Name;
    };
    // TColor keeps red in the low byte, so the custom name reverses the bytes. In 0xA8FFFF red is
    // FF, green FF and blue A8, giving #FFFFA8; 0xFF9859 gives #5998FF. The system flag with index
    // 0x63 gives "System Colour 99".
    const TCase cases[] = {
        {clMaroon, "Maroon"},
        {0x808000, "Teal"},
        {clWindow, "Window Background"},
        {clBtnShadow, "Button Shadow"},
        {clNone, "None"},
        {0xA8FFFF, "Custom (#FFFFA8)"},
        {0xFF9859, "Custom (#5998FF)"},
        {TColor(0xFF000063u), "System Colour 99"},
        {clDefault, "Default"},
    };
    TColorPicker picker;
    // The entry count before any value that is not listed has been set.
    const int listed = picker.count();
    // SetColor, Color, the shown text and the static ColorName must agree for every value.
    for (const TCase& c : cases) {
        picker.SetColor(c.Color);
        EXPECT_EQ(picker.Color(), c.Color) << c.Name;
        EXPECT_EQ(picker.currentText(), QLatin1String(c.Name));
        EXPECT_EQ(TColorPicker::ColorName(c.Color), QLatin1String(c.Name));
    }
    // Values that are not listed share one custom entry, and "Custom..." stays last.
    EXPECT_EQ(picker.count(), listed + 1);
    EXPECT_EQ(picker.itemText(picker.count() - 1), QStringLiteral("Custom..."));
    // After a custom value, a listed colour is still selected by its own entry.
    picker.SetColor(clRed);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Red"));
}

TEST_F(ColorPickerTest, CustomEntryAsksForAColourAndACancelKeepsTheFormerOne)
{
    TColorPicker picker;
    // The chooser returns this optional. An empty optional stands for a cancelled dialog.
    std::optional<TColor> answer = RGBColor(0x12, 0x34, 0x56);
    TColor offered = clNone;
    // The chooser records the colour it was offered, so the dialog's starting colour can be
    // checked.
    picker.SetCustomColorChooser([&](TColor current, QWidget*) {
        offered = current;
        return answer;
    });
    QSignalSpy changed(&picker, &TColorPicker::ColorChanged);
    picker.SetColor(clGreen);
    // Selects the next-to-last entry and presses Down, so the last entry, "Custom...", is reached
    // by keyboard as a user would reach it.
    const auto pickChooseEntry = [&picker] {
        picker.setCurrentIndex(picker.count() - 2);
        QTest::keyClick(&picker, Qt::Key_Down);
    };

    pickChooseEntry();
    EXPECT_EQ(picker.Color(), RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Custom (#123456)"));
    // Choosing a colour emits ColorChanged exactly once, carrying the new TColor as a qint32.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).value<qint32>(), RGBColor(0x12, 0x34, 0x56));

    // Cancelling keeps the chosen custom colour, emits no further signal, and the dialog was
    // opened with the current colour.
    answer.reset();
    pickChooseEntry();
    EXPECT_EQ(picker.Color(), RGBColor(0x12, 0x34, 0x56)) << "cancel changed the colour";
    EXPECT_EQ(offered, RGBColor(0x12, 0x34, 0x56)) << "the dialog did not start from the colour";
    EXPECT_EQ(changed.count(), 1);
}
} // namespace
