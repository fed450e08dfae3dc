// The hex editor group: its stored layout, what reaches the hex control, and stored values the
// control cannot show.

#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <functional>

namespace
{
// A hex control as the group sees it: it refuses what the real one refuses and logs the order
// of the setters.
class TFakeHexEditor : public THexEditorProperties
{
public:
    // These start values differ from the group's defaults (16, 2, csFull), so a test can tell
    // whether the group pushed its own values onto the control.
    TFontSpec Font{QStringLiteral("Fake Mono"), 12, false, false, false, false, clGray, 1};
    int Line = 8;
    int Column = 4;
    TCaretStyle Caret = TCaretStyle::csLeftLine;
    THexColors HexColors{RGBColor(1, 1, 1), RGBColor(2, 2, 2), RGBColor(3, 3, 3),
                         RGBColor(4, 4, 4), RGBColor(5, 5, 5), RGBColor(6, 6, 6),
                         RGBColor(7, 7, 7), RGBColor(8, 8, 8), RGBColor(9, 9, 9)};
    // Each setter appends its name before any check, so refused calls are logged as well.
    QStringList Calls;

    TFontSpec HexFont() const override { return Font; }
    void SetHexFont(const TFontSpec& font) override
    {
        Calls << QStringLiteral("Font");
        Font = font;
    }
    int BytesPerLine() const override { return Line; }
    bool SetBytesPerLine(int bytesPerLine) override
    {
        Calls << QStringLiteral("BytesPerLine");
        // Takes 1 to 256. Anything else is refused: the old value stays and the setter returns
        // false.
        if (bytesPerLine < 1 || bytesPerLine > 256)
            return false;
        Line = bytesPerLine;
        return true;
    }
    int BytesPerColumn() const override { return Column; }
    bool SetBytesPerColumn(int bytesPerColumn) override
    {
        Calls << QStringLiteral("BytesPerColumn");
        // Any positive count is taken; there is no upper bound.
        if (bytesPerColumn < 1)
            return false;
        Column = bytesPerColumn;
        return true;
    }
    TCaretStyle CaretStyle() const override { return Caret; }
    void SetCaretStyle(TCaretStyle style) override
    {
        Calls << QStringLiteral("CaretStyle");
        Caret = style;
    }
    THexColors Colors() const override { return HexColors; }
    void SetColors(const THexColors& colors) override
    {
        Calls << QStringLiteral("Colors");
        HexColors = colors;
    }
};

class HexEditorOptionsTest : public TIsolatedTest
{
protected:
    static QString Key() { return SettingsRoot() + QStringLiteral("HexEditor\\"); }
    static void WriteRaw(const std::function<void(TRegistry&)>& write)
    {
        TRegistry reg;
        // Passing true creates the key. If opening fails, the test is marked failed and this
        // helper returns without writing.
        ASSERT_TRUE(reg.OpenKey(Key(), true));
        write(reg);
        reg.CloseKey();
    }
    // A new hex window: the control's state is the default, then the store, then the control.
    static void OpenWindow(THexEditorOptions& options, TFakeHexEditor& editor)
    {
        // Reading the control first fills the group with the control's state. Load then changes
        // only what the store holds, and Apply writes the rest back unchanged.
        options.ReadFromEditor(editor);
        options.Load();
        options.ApplyToEditor(editor);
    }
};

TEST_F(HexEditorOptionsTest, ANewGroupHoldsTheDefaultsAndAnEmptyStoreChangesNothing)
{
    THexEditorOptions& options = GetApplicationOptions().HexEditor();
    // With no key in the store, Load keeps every default and creates nothing.
    options.Load();
    EXPECT_EQ(options.BytesPerLine(), 16);
    EXPECT_EQ(options.BytesPerColumn(), 2);
    EXPECT_EQ(options.CaretStyle(), TCaretStyle::csFull);
    const THexColors colors = options.Colors();
    EXPECT_EQ(colors.PositionText, clWhite);
    EXPECT_EQ(colors.CursorFrame, clNavy);
    EXPECT_EQ(colors.Background, clWindow);
    EXPECT_EQ(colors.Offset, clBtnShadow);
    EXPECT_EQ(colors.ChangedText, clMaroon);
    EXPECT_EQ(colors.ChangedBackground, 0xA8FFFF);
    EXPECT_EQ(colors.EvenColumn, 0xFF6000);
    EXPECT_EQ(colors.PositionBackground, clMaroon);
    EXPECT_EQ(colors.OddColumn, 0xFF9859);
    EXPECT_EQ(FontToString(options.Font()), QStringLiteral("Courier New,10,1000,-16777208,1"));
    EXPECT_FALSE(TRegistry().KeyExists(Key())) << "loading wrote something";

    // Without stored values a window keeps its control's own state.
    TFakeHexEditor editor;
    // A second fake with the same start values to compare against.
    const TFakeHexEditor before;
    OpenWindow(options, editor);
    EXPECT_EQ(editor.Font, before.Font);
    EXPECT_EQ(editor.Line, before.Line);
    EXPECT_EQ(editor.Column, before.Column);
    EXPECT_EQ(editor.Caret, before.Caret);
    EXPECT_EQ(editor.HexColors, before.HexColors);
}

TEST_F(HexEditorOptionsTest, SaveThenLoadRoundTripsEveryValueUnderItsNameAndType)
{
    const TFontSpec font{QStringLiteral("DejaVu Sans Mono"),
                         14,
                         false,
                         true,
                         true,
                         false,
                         RGBColor(10, 20, 30),
                         204};
    const THexColors colors{
        RGBColor(11, 0, 0), RGBColor(12, 0, 0), RGBColor(13, 0, 0), RGBColor(14, 0, 0), clNone,
        clHighlight,        RGBColor(17, 0, 0), RGBColor(18, 0, 0), RGBColor(19, 0, 0)};
    {
        THexEditorOptions& first = GetApplicationOptions().HexEditor();
        first.SetFont(font);
        first.SetBytesPerLine(32);
        first.SetBytesPerColumn(8);
        first.SetCaretStyle(TCaretStyle::csBottomLine);
        first.SetColors(colors);
        first.Save();
    }
    // Dropping the group makes the second one see only what Save put in the store.
    ResetApplicationOptions();
    THexEditorOptions& second = GetApplicationOptions().HexEditor();
    second.Load();
    EXPECT_EQ(second.Font(), font);
    EXPECT_EQ(second.BytesPerLine(), 32);
    EXPECT_EQ(second.BytesPerColumn(), 8);
    EXPECT_EQ(second.CaretStyle(), TCaretStyle::csBottomLine);
    EXPECT_EQ(second.Colors(), colors);

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key()));
    // Every value except the font is stored as an integer. csBottomLine goes in as 2, and colours
    // such as clNone and clHighlight go in as their integer values.
    const struct {
        const char* Name;
        qint32 Value;
    } integers[] = {
        {"BytesPerLine", 32},
        {"BytesPerColumn", 8},
        {"CaretStyle", 2},
        {"PositionText", colors.PositionText},
        {"CursorFrame", colors.CursorFrame},
        {"Background", colors.Background},
        {"Offset", colors.Offset},
        {"ChangedText", colors.ChangedText},
        {"ChangedBackground", colors.ChangedBackground},
        {"EvenColumn", colors.EvenColumn},
        {"PositionBackground", colors.PositionBackground},
        {"OddColumn", colors.OddColumn},
    };
    for (const auto& value : integers) {
        const QString name = QLatin1String(value.Name);
        EXPECT_EQ(reg.GetDataType(name), TRegDataType::rdInteger) << value.Name;
        EXPECT_EQ(reg.ReadInteger(name), value.Value) << value.Name;
    }
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Font")), TRegDataType::rdString);
    // Name, size, the four flags as digits (false, true, true, false gives "0110"), the colour as
    // an integer, and 204 last.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Font")),
              QStringLiteral("DejaVu Sans Mono,14,0110,1971210,204"));
    // 12 integers plus Font make 13 values; nothing else is written.
    EXPECT_EQ(reg.GetValueNames().size(), 13);
}

TEST_F(HexEditorOptionsTest, StoredValuesTheControlCannotShowKeepTheControlsState)
{
    struct TCase {
        const char* What;
        std::function<void(TRegistry&)> Store;
    };
    const TCase cases[] = {
        {"BytesPerLine 0", [](TRegistry& r) { r.WriteInteger(QStringLiteral("BytesPerLine"), 0); }},
        {"BytesPerLine 999",
         [](TRegistry& r) { r.WriteInteger(QStringLiteral("BytesPerLine"), 999); }},
        {"BytesPerLine as text",
         [](TRegistry& r) { r.WriteString(QStringLiteral("BytesPerLine"), QStringLiteral("32")); }},
        {"BytesPerColumn 0",
         [](TRegistry& r) { r.WriteInteger(QStringLiteral("BytesPerColumn"), 0); }},
        {"BytesPerColumn -3",
         [](TRegistry& r) { r.WriteInteger(QStringLiteral("BytesPerColumn"), -3); }},
        {"CaretStyle 7", [](TRegistry& r) { r.WriteInteger(QStringLiteral("CaretStyle"), 7); }},
        {"CaretStyle -1", [](TRegistry& r) { r.WriteInteger(QStringLiteral("CaretStyle"), -1); }},
        {"font size 0",
         [](TRegistry& r) {
             r.WriteString(QStringLiteral("Font"), QStringLiteral("Courier New,0,0000,0,1"));
         }},
        {"font size -12",
         [](TRegistry& r) {
             r.WriteString(QStringLiteral("Font"), QStringLiteral("Courier New,-12,0000,0,1"));
         }},
    };
    // Each case starts from an empty key and fresh options, so only its one bad value is in play.
    for (const TCase& c : cases) {
        TRegistry().DeleteKey(Key());
        WriteRaw(c.Store);
        ResetApplicationOptions();
        TFakeHexEditor editor;
        const TFakeHexEditor before;
        THexEditorOptions& options = GetApplicationOptions().HexEditor();
        OpenWindow(options, editor);
        EXPECT_EQ(editor.Line, before.Line) << c.What;
        EXPECT_EQ(editor.Column, before.Column) << c.What;
        EXPECT_EQ(editor.Caret, before.Caret) << c.What;
        EXPECT_EQ(editor.Font.Size, before.Font.Size) << c.What;
        // The group also keeps the control's value, because an unusable stored value does not
        // replace what ReadFromEditor gave it.
        EXPECT_EQ(options.BytesPerLine(), before.Line) << c.What;
        EXPECT_EQ(options.BytesPerColumn(), before.Column) << c.What;
        EXPECT_EQ(options.CaretStyle(), before.Caret) << c.What;
    }

    // A malformed font string applies the fields before the fault, as everywhere.
    TRegistry().DeleteKey(Key());
    // The name "Arial" is taken, but size 0 is not, so the fake's 12 stays. BytesPerLine 256, the
    // largest the fake takes, still applies, so the bad font string stops nothing else.
    WriteRaw([](TRegistry& r) {
        r.WriteString(QStringLiteral("Font"), QStringLiteral("Arial,0,10"));
        r.WriteInteger(QStringLiteral("BytesPerLine"), 256);
    });
    TFakeHexEditor editor;
    OpenWindow(GetApplicationOptions().HexEditor(), editor);
    EXPECT_EQ(editor.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(editor.Font.Size, 12);
    EXPECT_EQ(editor.Line, 256);
}

TEST_F(HexEditorOptionsTest, ApplyKeepsItsOrderAndReportsARefusedLayoutWhileApplyingTheRest)
{
    THexEditorOptions& options = GetApplicationOptions().HexEditor();
    const THexColors colors{clRed,    clLime,  clBlue,  clNavy,  clGray,
                            clSilver, clBlack, clWhite, clMaroon};
    options.SetColors(colors);
    options.SetCaretStyle(TCaretStyle::csBottomLine);
    options.SetFont({QStringLiteral("Mono"), 9, true, false, false, false, clRed, 0});

    struct TCase {
        const char* What;
        int Line;
        int Column;
        bool Taken;
    };
    const TCase cases[] = {
        {"both taken", 24, 3, true},
        {"bytes per line 257 refused", 257, 3, false},
        {"bytes per line 0 refused", 0, 3, false},
        {"bytes per column 0 refused", 24, 0, false},
    };
    for (const TCase& c : cases) {
        TFakeHexEditor editor;
        const TFakeHexEditor before;
        options.SetBytesPerLine(c.Line);
        options.SetBytesPerColumn(c.Column);
        // ApplyToEditor returns false when either layout setter refuses.
        EXPECT_EQ(options.ApplyToEditor(editor), c.Taken) << c.What;
        // The order stays Font, BytesPerLine, BytesPerColumn, CaretStyle, Colors, even after a
        // refusal.
        EXPECT_EQ(editor.Calls,
                  QStringList({"Font", "BytesPerLine", "BytesPerColumn", "CaretStyle", "Colors"}))
            << c.What;
        // Mirrors the fake's rule: a refused value leaves the control's own.
        EXPECT_EQ(editor.Line, c.Line >= 1 && c.Line <= 256 ? c.Line : before.Line) << c.What;
        EXPECT_EQ(editor.Column, c.Column >= 1 ? c.Column : before.Column) << c.What;
        EXPECT_EQ(editor.Font, options.Font()) << c.What;
        EXPECT_EQ(editor.Caret, TCaretStyle::csBottomLine) << c.What;
        EXPECT_EQ(editor.HexColors, colors) << c.What;
    }

    // A caret style the control does not know is not passed on.
    TFakeHexEditor editor;
    options.SetBytesPerLine(16);
    options.SetBytesPerColumn(2);
    options.SetCaretStyle(static_cast<TCaretStyle>(7));
    // Skipping an unknown caret style is not a refusal. Apply still returns true, and the control
    // keeps csLeftLine.
    EXPECT_TRUE(options.ApplyToEditor(editor));
    EXPECT_EQ(editor.Caret, TCaretStyle::csLeftLine);
    EXPECT_FALSE(editor.Calls.contains(QStringLiteral("CaretStyle")));

    // ReadFromEditor takes everything back.
    editor.Font.Size = 20;
    editor.Line = 48;
    editor.Column = 6;
    // Copies every field back, including the caret the control kept. The colours match because the
    // last Apply set them.
    options.ReadFromEditor(editor);
    EXPECT_EQ(options.Font(), editor.Font);
    EXPECT_EQ(options.BytesPerLine(), 48);
    EXPECT_EQ(options.BytesPerColumn(), 6);
    EXPECT_EQ(options.CaretStyle(), TCaretStyle::csLeftLine);
    EXPECT_EQ(options.Colors(), colors);
}
} // namespace
