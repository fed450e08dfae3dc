// The option groups meeting an editor control: a new text window, the transfer both ways, the
// console view.

#include "FakeEditor.h"
#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "support/TestSupport.h"

namespace
{
// Fixture for pushing option groups into a fake editor control: each test runs isolated, and the
// system colour hook answers RGB(100,110,120) for index 15 and RGB(250,240,230) for any other
// index, so automatic colour blends have fixed, checkable results.
class NewTextWindowTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        SetSystemColorResolver([](int index) {
            return index == 15 ? RGBColor(100, 110, 120) : RGBColor(250, 240, 230);
        });
    }
    void TearDown() override
    {
        // Clearing the hook before the base tear-down mirrors SetUp and keeps the fixed colours
        // from reaching later tests.
        SetSystemColorResolver({});
        TIsolatedTest::TearDown();
    }
    // Opens the key below the settings root, creating it when missing, and hands it to the writer;
    // a failed ASSERT_TRUE returns from this helper only, so the caller goes on with nothing
    // written.
    static void WriteEditorValues(const QString& key, const std::function<void(TRegistry&)>& write)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(SettingsRoot() + key, true));
        write(reg);
        reg.CloseKey();
    }
};

TEST_F(NewTextWindowTest, EmptyStoreKeepsTheControlStateAndBlendsTheAutomaticColours)
{
    TFakeEditor editor;
    editor.Background = clWindow;                   // the hook answers 250,240,230 for it
    editor.Flags[TEditorFlag::efAutoIndent] = true; // the control's own design-time state
    editor.Flags[TEditorFlag::efDropFiles] = true;
    // A copy taken before applying, so every field the apply must leave alone can be compared with
    // the control's own state.
    const TFakeEditor before = editor;
    TApplicationOptions& o = GetApplicationOptions();
    ApplyOptionsToNewTextWindow(editor, o);

    // (250*80 + 100*20 + 50) / 100 = 220 and so on; the gutter mixes 60 of the same.
    const TColor activeLine = RGBColor(220, 214, 208);
    // The gutter mixes at 60 per cent: (250*60 + 100*40 + 50) / 100 = 190, (240*60 + 110*40 + 50)
    // / 100 = 188, (230*60 + 120*40 + 50) / 100 = 186.
    const TColor gutter = RGBColor(190, 188, 186);
    // The blended colour is written back into the options as well as pushed into the control.
    EXPECT_EQ(o.Editor().ActiveLine(), activeLine);
    EXPECT_EQ(editor.ActiveLine, activeLine);
    EXPECT_EQ(o.Gutter().Background(), gutter);
    EXPECT_EQ(editor.Gutter, gutter);

    // With nothing stored, the options take these values from the control, so AutoIndent is true
    // only because the control had it set.
    EXPECT_EQ(o.Editor().TabStop(), before.Tab);
    EXPECT_EQ(o.Editor().Font(), before.TextFont);
    EXPECT_TRUE(o.Editor().AutoIndent());
    EXPECT_EQ(editor.Tab, before.Tab);
    EXPECT_EQ(editor.Edge, before.Edge);
    EXPECT_EQ(editor.GutterFontSpec, before.GutterFontSpec);
    EXPECT_EQ(editor.Border, before.Border);

    // A flag and the state it must have after applying, whatever the control had before;
    // efDropFiles was set true above and must come out false.
    struct TSwitch {
        TEditorFlag Flag;
        bool On;
    };
    const TSwitch fixed[] = {
        {TEditorFlag::efAltSetsColumnMode, true},   {TEditorFlag::efAutoSizeMaxScrollWidth, true},
        {TEditorFlag::efDragDropEditing, true},     {TEditorFlag::efDropFiles, false},
        {TEditorFlag::efHideShowScrollbars, false}, {TEditorFlag::efNoCaret, false},
        {TEditorFlag::efNoSelection, false},        {TEditorFlag::efSpecialLineDefaultFg, false},
    };
    // The lookup default is the opposite of the expected state, so a flag the apply never set
    // fails instead of passing by chance.
    for (const TSwitch& s : fixed)
        EXPECT_EQ(editor.Flags.value(s.Flag, !s.On), s.On) << int(s.Flag);
    // The fold background follows the control's editor background, while the fold lines and
    // collapsed marks are fixed silver.
    EXPECT_EQ(editor.FoldBack, before.Background);
    EXPECT_EQ(editor.FoldLines, clSilver);
    EXPECT_EQ(editor.Collapsed, clSilver);
}

// Stored values beat both the control's state and changes made in memory but never saved.
TEST_F(NewTextWindowTest, StoredValuesWinAndUnsavedChangesAreReplaced)
{
    WriteEditorValues(QStringLiteral("Editor\\"), [](TRegistry& reg) {
        reg.WriteInteger(QStringLiteral("TabStop"), 3);
        reg.WriteInteger(QStringLiteral("ActiveLine"), clLime);
        reg.WriteInteger(QStringLiteral("Background"), clWhite);
        reg.WriteBool(QStringLiteral("WordWrap"), true);
    });
    WriteEditorValues(QStringLiteral("Gutter\\"), [](TRegistry& reg) {
        // Blended with the stored white background at 60 per cent: (255*60 + 100*40 + 50) / 100 =
        // 193, then 197 and 201 for green and blue.
        reg.WriteInteger(QStringLiteral("Background"), -9999);
        // As the expected spec below shows, the four digits map in order onto the four booleans,
        // so only the third is set, and the stored 255 comes back as clRed.
        reg.WriteString(QStringLiteral("Font"), QStringLiteral("Mono,6,0010,255,0"));
    });
    TApplicationOptions& o = GetApplicationOptions();
    o.Editor().SetRightEdge(132); // never saved
    TFakeEditor editor;
    ApplyOptionsToNewTextWindow(editor, o);

    EXPECT_EQ(editor.Tab, 3);
    EXPECT_EQ(editor.ActiveLine, clLime);
    EXPECT_TRUE(editor.Flags.value(TEditorFlag::efWordWrap));
    // A value missing from the store is taken from the control when applying, which replaces the
    // in-memory 132.
    EXPECT_EQ(o.Editor().RightEdge(), 100) << "the control's value, not the unsaved 132";
    // The stored -9999 is blended from the stored editor background (white).
    EXPECT_EQ(editor.Gutter, RGBColor(193, 197, 201));
    EXPECT_EQ(editor.GutterFontSpec,
              (TFontSpec{QStringLiteral("Mono"), 6, false, false, true, false, clRed, 0}));
}

// Pushes every value the control binds into a fake editor, reads it back into fresh groups and
// checks that each one survives the trip.
TEST_F(NewTextWindowTest, ApplyAndReadCarryEveryBoundValue)
{
    TEditorOptions source;
    source.SetCodeFolding(true);
    source.SetFoldingEllipse(true);
    source.SetSmartTabs(true);
    source.SetWordWrap(true);
    source.SetTabsToSpaces(true);
    source.SetShowSpecialChars(true);
    source.SetGroupUndo(false);
    source.SetFont({QStringLiteral("X"), 14, true, false, false, false, clRed, 2});
    source.SetBackground(clNavy);
    source.SetActiveLine(clMaroon);
    source.SetCaretStyle(2);
    source.SetTabStop(6);
    source.SetKeepCaretX(true);
    source.SetRightMouseMovesCursor(false);
    source.SetShowScrollHint(false);
    source.SetScrollPastEOL(false);
    source.SetScrollPastEOF(true);
    source.SetScrollHalfPage(true);
    source.SetScrollHintFollowsMouse(true);
    source.SetDisableScrollArrows(true);
    source.SetScrollOneLess(true);
    source.SetTrimTrailingSpaces(true);
    source.SetAutoIndent(true);
    source.SetEnhanceHomeKey(false);
    source.SetSmartTabDelete(false);
    source.SetTabIndent(false);
    source.SetSelectColor(clGreen);
    source.SetSelectBackground(clGray);
    source.SetRightEdgeColor(clBlue);
    source.SetRightEdge(99);
    source.SetIndentGuides(true);
    // Not the control's: these must not travel.
    source.SetHighlightBracket(false);
    source.SetAutoBrackets(true);
    source.SetAutoDown(true);
    source.SetShowRuler(true);

    TGutterOptions gutterSource;
    gutterSource.SetShow(false);
    gutterSource.SetZeroStart(true);
    gutterSource.SetLeadingZeros(true);
    gutterSource.SetShowNumbers(false);
    gutterSource.SetShowIcon(true);
    gutterSource.SetFont({QStringLiteral("G"), 5, false, true, false, false, clLime, 3});
    gutterSource.SetBackground(clSilver);
    gutterSource.SetBorderStyle(2);

    TFakeEditor editor;
    source.ApplyToEditor(editor);
    gutterSource.ApplyToEditor(editor);
    EXPECT_EQ(editor.FoldBack, clNavy);

    TEditorOptions target;
    TGutterOptions gutterTarget;
    target.ReadFromEditor(editor);
    gutterTarget.ReadFromEditor(editor);

    EXPECT_TRUE(target.CodeFolding());
    EXPECT_TRUE(target.FoldingEllipse());
    EXPECT_TRUE(target.SmartTabs());
    EXPECT_TRUE(target.WordWrap());
    EXPECT_TRUE(target.TabsToSpaces());
    EXPECT_TRUE(target.ShowSpecialChars());
    EXPECT_FALSE(target.GroupUndo());
    EXPECT_EQ(target.Font(), source.Font());
    EXPECT_EQ(target.Background(), clNavy);
    EXPECT_EQ(editor.ActiveLine, clMaroon);
    // ActiveLine goes into the control, but reading back leaves the target at its clAutomatic
    // default.
    EXPECT_EQ(target.ActiveLine(), clAutomatic) << "pushed, never taken from the control";
    EXPECT_EQ(target.CaretStyle(), 2);
    EXPECT_EQ(target.TabStop(), 6);
    EXPECT_TRUE(target.KeepCaretX());
    EXPECT_FALSE(target.RightMouseMovesCursor());
    EXPECT_FALSE(target.ShowScrollHint());
    EXPECT_FALSE(target.ScrollPastEOL());
    EXPECT_TRUE(target.ScrollPastEOF());
    EXPECT_TRUE(target.ScrollHalfPage());
    EXPECT_TRUE(target.ScrollHintFollowsMouse());
    EXPECT_TRUE(target.DisableScrollArrows());
    EXPECT_TRUE(target.ScrollOneLess());
    EXPECT_TRUE(target.TrimTrailingSpaces());
    EXPECT_TRUE(target.AutoIndent());
    EXPECT_FALSE(target.EnhanceHomeKey());
    EXPECT_FALSE(target.SmartTabDelete());
    EXPECT_FALSE(target.TabIndent());
    EXPECT_EQ(target.SelectColor(), clGreen);
    EXPECT_EQ(target.SelectBackground(), clGray);
    EXPECT_EQ(target.RightEdgeColor(), clBlue);
    EXPECT_EQ(target.RightEdge(), 99);
    EXPECT_TRUE(target.IndentGuides());
    // These four keep the fresh target's defaults rather than the source's opposite settings,
    // which shows they neither went into the control nor came out of it.
    EXPECT_TRUE(target.HighlightBracket());
    EXPECT_FALSE(target.AutoBrackets());
    EXPECT_FALSE(target.AutoDown());
    EXPECT_FALSE(target.ShowRuler());

    EXPECT_FALSE(gutterTarget.Show());
    EXPECT_TRUE(gutterTarget.ZeroStart());
    EXPECT_TRUE(gutterTarget.LeadingZeros());
    EXPECT_FALSE(gutterTarget.ShowNumbers());
    EXPECT_TRUE(gutterTarget.ShowIcon());
    EXPECT_EQ(gutterTarget.Font(), gutterSource.Font());
    // The gutter background works like ActiveLine: pushed into the control, left at clAutomatic
    // when read back.
    EXPECT_EQ(editor.Gutter, clSilver);
    EXPECT_EQ(gutterTarget.Background(), clAutomatic);
    EXPECT_EQ(gutterTarget.BorderStyle(), 2);
}

// The console group is filled from its view first; a Load with nothing stored then leaves those
// values in place.
TEST_F(NewTextWindowTest, ConsoleTakesFromAndPushesIntoItsView)
{
    TConsoleOptions& console = GetApplicationOptions().Console();
    TFakeConsoleView view;
    console.ReadFromConsole(view);
    console.Load(); // nothing stored: the view's state stays
    EXPECT_EQ(console.Font(), view.ViewFont);
    // Navy comes from the view through ReadFromConsole, since Load found nothing to override it.
    EXPECT_EQ(console.Background(), clNavy);

    console.SetBackground(clMaroon);
    console.SetFont({QStringLiteral("C"), 9, true, false, false, false, clLime, 0});
    console.ApplyToConsole(view);
    EXPECT_EQ(view.Background, clMaroon);
    EXPECT_EQ(view.ViewFont, console.Font());
}
} // namespace
