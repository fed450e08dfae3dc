/*
 * Defines the editor and gutter groups each as one table that Table() builds fresh on every call.
 * Every entry ties a store value name to a member and its default, and optionally to the control:
 * Flag for an editor flag, Bind for a getter and setter pair, or Push for a setter alone. The
 * constructors hand that table to SetOptionDefaults, and Load and Save pass it with the group's
 * key to LoadTable and SaveTable. ApplyToEditor and ReadFromEditor pass it to the editor helpers.
 * Entries with none of Flag, Bind or Push have no counterpart in the control.
 */
#include "options/uEditorOptions.h"

#include "base/uConfig.h"

#include <limits>

namespace
{
using P = TEditorProperties;
using F = TEditorFlag;

// Upper bound of the right edge entry, the largest qint32.
constexpr qint32 cMaxInt = std::numeric_limits<qint32>::max();

// Default of the editor's Font entry; its text colour is the system window-text colour.
TFontSpec DefaultEditorFont()
{
    TFontSpec font;
    font.Name = QStringLiteral("Courier New");
    font.Size = 10;
    font.Color = clWindowText;
    return font;
}

// Default of the gutter's Font entry: smaller, and in the button-shadow system colour.
TFontSpec DefaultGutterFont()
{
    TFontSpec font;
    font.Name = QStringLiteral("Tahoma");
    font.Size = 7;
    font.Color = clBtnShadow;
    return font;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TEditorOptions

TEditorOptions::TEditorOptions()
{
    SetOptionDefaults(Table());
}

TOptionTable TEditorOptions::Table()
{
    // The strings are the store's value names, and LoadTable and SaveTable find values by them.
    // Changing one leaves the values stored under the old name unread.
    return {
        BoolOption(QStringLiteral("CodeFolding"), m_codeFolding, false).Flag(F::efCodeFolding),
        BoolOption(QStringLiteral("FoldingEllipse"), m_foldingEllipse, false)
            .Flag(F::efFoldingEllipse),
        BoolOption(QStringLiteral("SmartTabs"), m_smartTabs, false).Flag(F::efSmartTabs),
        BoolOption(QStringLiteral("WordWrap"), m_wordWrap, false).Flag(F::efWordWrap),
        BoolOption(QStringLiteral("TabsToSpaces"), m_tabsToSpaces, false).Flag(F::efTabsToSpaces),
        BoolOption(QStringLiteral("HiglightBracket"), m_highlightBracket, true),
        BoolOption(QStringLiteral("ShowSpecialChars"), m_showSpecialChars, false)
            .Flag(F::efShowSpecialChars),
        BoolOption(QStringLiteral("AutoBrackets"), m_autoBrackets, false),
        BoolOption(QStringLiteral("GroupUndo"), m_groupUndo, true).Flag(F::efGroupUndo),
        FontOption(QStringLiteral("Font"), m_font, DefaultEditorFont()).Bind(&P::Font, &P::SetFont),
        ColorOption(QStringLiteral("Background"), m_background, clWindow)
            .Bind(&P::Color, &P::SetColor),
        // The two automatic colours are not taken from the control: their default is
        // clAutomatic, which a new window resolves from the background.
        ColorOption(QStringLiteral("ActiveLine"), m_activeLine, clAutomatic)
            .AutomaticWhenMissing()
            .Push(&P::SetActiveLineColor),
        IntegerOption(QStringLiteral("CaretStyle"), m_caretStyle, 0)
            .Range(0, 3)
            .Bind(&P::InsertCaret, &P::SetInsertCaret),
        IntegerOption(QStringLiteral("TabStop"), m_tabStop, 8)
            .Range(1, 256)
            .Bind(&P::TabWidth, &P::SetTabWidth),
        BoolOption(QStringLiteral("AutoDown"), m_autoDown, false),
        BoolOption(QStringLiteral("KeepCaretX"), m_keepCaretX, false).Flag(F::efKeepCaretX),
        BoolOption(QStringLiteral("RightMouseMovesCursor"), m_rightMouseMovesCursor, true)
            .Flag(F::efRightMouseMovesCursor),
        BoolOption(QStringLiteral("ShowScrollHint"), m_showScrollHint, true)
            .Flag(F::efShowScrollHint),
        BoolOption(QStringLiteral("ScrollPastEOL"), m_scrollPastEOL, true).Flag(F::efScrollPastEOL),
        BoolOption(QStringLiteral("ScrollPastEOF"), m_scrollPastEOF, false)
            .Flag(F::efScrollPastEOF),
        BoolOption(QStringLiteral("ScrollHalfPage"), m_scrollHalfPage, false)
            .Flag(F::efScrollHalfPage),
        BoolOption(QStringLiteral("ScrollHintFollowsMouse"), m_scrollHintFollowsMouse, false)
            .Flag(F::efScrollHintFollowsMouse),
        BoolOption(QStringLiteral("DisableScrollArrows"), m_disableScrollArrows, false)
            .Flag(F::efDisableScrollArrows),
        BoolOption(QStringLiteral("ScrollOneLess"), m_scrollOneLess, false)
            .Flag(F::efScrollOneLess),
        BoolOption(QStringLiteral("TrimTrailingSpaces"), m_trimTrailingSpaces, false)
            .Flag(F::efTrimTrailingSpaces),
        BoolOption(QStringLiteral("AutoIndent"), m_autoIndent, false).Flag(F::efAutoIndent),
        BoolOption(QStringLiteral("EnhanceHomeKey"), m_enhanceHomeKey, true)
            .Flag(F::efEnhanceHomeKey),
        BoolOption(QStringLiteral("SmartTabDelete"), m_smartTabDelete, true)
            .Flag(F::efSmartTabDelete),
        BoolOption(QStringLiteral("TabIndent"), m_tabIndent, true).Flag(F::efTabIndent),
        ColorOption(QStringLiteral("SelectColor"), m_selectColor, clHighlightText)
            .Bind(&P::SelectedForeground, &P::SetSelectedForeground),
        ColorOption(QStringLiteral("SelectBackground"), m_selectBackground, clHighlight)
            .Bind(&P::SelectedBackground, &P::SetSelectedBackground),
        ColorOption(QStringLiteral("RightEghteColor"), m_rightEdgeColor, clBtnFace)
            .Bind(&P::RightEdgeColor, &P::SetRightEdgeColor),
        IntegerOption(QStringLiteral("RightEghte"), m_rightEdge, 80)
            .Range(0, cMaxInt)
            .Bind(&P::RightEdge, &P::SetRightEdge),
        BoolOption(QStringLiteral("ShowRuler"), m_showRuler, false),
        BoolOption(QStringLiteral("IndentGuides"), m_indentGuides, false).Flag(F::efIndentGuides),
    };
}

void TEditorOptions::Load()
{
    TCustomOptions::Load();
    LoadTable(SettingsRoot() + QStringLiteral("Editor\\"), Table());
}

void TEditorOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(SettingsRoot() + QStringLiteral("Editor\\"), Table());
}

void TEditorOptions::ApplyToEditor(TEditorProperties& editor)
{
    // The flags set after the table have no entry in it. They are set the same way on every call,
    // whatever the stored settings say.
    ApplyOptionTableToEditor(Table(), editor);
    editor.SetFlag(F::efAltSetsColumnMode, true);
    editor.SetFlag(F::efAutoSizeMaxScrollWidth, true);
    editor.SetFlag(F::efDragDropEditing, true);
    editor.SetFlag(F::efDropFiles, false);
    editor.SetFlag(F::efHideShowScrollbars, false);
    editor.SetFlag(F::efNoCaret, false);
    editor.SetFlag(F::efNoSelection, false);
    editor.SetFlag(F::efSpecialLineDefaultFg, false);
    // The fold bar takes the group's background, so a new background colour reaches it on the next
    // apply. Its lines and collapsed-line marks stay clSilver.
    editor.SetFoldBarBackground(m_background);
    editor.SetFoldBarLines(clSilver);
    editor.SetCollapsedLineColor(clSilver);
}

void TEditorOptions::ReadFromEditor(const TEditorProperties& editor)
{
    // Only the table's entries are read back; the fixed flags and fold bar colours have no member
    // in this group.
    ReadOptionTableFromEditor(Table(), editor);
}

// ---------------------------------------------------------------------------------------------
// TGutterOptions

TGutterOptions::TGutterOptions()
{
    SetOptionDefaults(Table());
}

// Five switches map to gutter flags, and ShowIcon drives efGutterWrapGlyph. The background is
// pushed to the control only, with clAutomatic as its default.
TOptionTable TGutterOptions::Table()
{
    return {
        BoolOption(QStringLiteral("Show"), m_show, true).Flag(F::efGutterVisible),
        BoolOption(QStringLiteral("ZeroStart"), m_zeroStart, false).Flag(F::efGutterZeroStart),
        BoolOption(QStringLiteral("LeadingZeros"), m_leadingZeros, false)
            .Flag(F::efGutterLeadingZeros),
        BoolOption(QStringLiteral("ShowNumbers"), m_showNumbers, true)
            .Flag(F::efGutterShowLineNumbers),
        BoolOption(QStringLiteral("ShowIcon"), m_showIcon, false).Flag(F::efGutterWrapGlyph),
        FontOption(QStringLiteral("Font"), m_font, DefaultGutterFont())
            .Bind(&P::GutterFont, &P::SetGutterFont),
        ColorOption(QStringLiteral("Background"), m_background, clAutomatic)
            .AutomaticWhenMissing()
            .Push(&P::SetGutterColor),
        IntegerOption(QStringLiteral("BorderStyle"), m_borderStyle, 0)
            .Range(0, 2)
            .Bind(&P::GutterBorderStyle, &P::SetGutterBorderStyle),
    };
}

void TGutterOptions::Load()
{
    TCustomOptions::Load();
    // Stored under its own "Gutter\" key, separate from the editor group.
    LoadTable(SettingsRoot() + QStringLiteral("Gutter\\"), Table());
}

void TGutterOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(SettingsRoot() + QStringLiteral("Gutter\\"), Table());
}

void TGutterOptions::ApplyToEditor(TEditorProperties& editor)
{
    // No fixed settings here: the table alone reaches the control.
    ApplyOptionTableToEditor(Table(), editor);
}

void TGutterOptions::ReadFromEditor(const TEditorProperties& editor)
{
    ReadOptionTableFromEditor(Table(), editor);
}
