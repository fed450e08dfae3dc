/*
 * Declares the two option groups that mirror the source editor control. Each keeps one member per
 * table entry, with a getter and setter, and TOptions makes both groups apply to and read from a
 * TEditorProperties. Setters only assign the member. The store sees the change on the next Save
 * and the control on the next ApplyToEditor, so a change made through a setter reaches neither
 * until one of those runs.
 */
#pragma once

// The editor group ("Editor\") and the gutter group ("Gutter\") of the source editor control.
// Their defaults are the state of a fresh editor control: a new text window reads them from its
// control before loading (see ApplyOptionsToNewTextWindow). The active line and the gutter
// background are the exception: their default is clAutomatic, resolved from the background.

#include "options/uCustomOptions.h"

class TEditorOptions : public TOptions
{
public:
    TEditorOptions();

    void Load() override;
    // Replaces the store access object first, then writes every table entry.
    void Save() override;
    // Besides the values of the table, switches the control's fixed behaviour and colours its
    // fold bar. HighlightBracket, AutoBrackets, AutoDown and ShowRuler are not the control's:
    // the text window reads them from the group.
    void ApplyToEditor(TEditorProperties& editor) override;
    // Takes the bound values back from a control; what ApplyToEditor sets outside the table is not
    // taken.
    void ReadFromEditor(const TEditorProperties& editor) override;

    bool CodeFolding() const { return m_codeFolding; }
    void SetCodeFolding(bool value) { m_codeFolding = value; }
    bool FoldingEllipse() const { return m_foldingEllipse; }
    void SetFoldingEllipse(bool value) { m_foldingEllipse = value; }
    bool SmartTabs() const { return m_smartTabs; }
    void SetSmartTabs(bool value) { m_smartTabs = value; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value) { m_wordWrap = value; }
    bool TabsToSpaces() const { return m_tabsToSpaces; }
    void SetTabsToSpaces(bool value) { m_tabsToSpaces = value; }
    bool HighlightBracket() const { return m_highlightBracket; }
    void SetHighlightBracket(bool value) { m_highlightBracket = value; }
    bool ShowSpecialChars() const { return m_showSpecialChars; }
    void SetShowSpecialChars(bool value) { m_showSpecialChars = value; }
    bool AutoBrackets() const { return m_autoBrackets; }
    void SetAutoBrackets(bool value) { m_autoBrackets = value; }
    bool GroupUndo() const { return m_groupUndo; }
    void SetGroupUndo(bool value) { m_groupUndo = value; }
    TFontSpec Font() const { return m_font; }
    void SetFont(const TFontSpec& value) { m_font = value; }
    // Also colours the fold bar on each ApplyToEditor.
    TColor Background() const { return m_background; }
    void SetBackground(TColor value) { m_background = value; }
    TColor ActiveLine() const { return m_activeLine; }
    void SetActiveLine(TColor value) { m_activeLine = value; }
    // The table allows 0 to 3; the setter does not check this.
    int CaretStyle() const { return m_caretStyle; }
    void SetCaretStyle(int value) { m_caretStyle = value; }
    // The table allows 1 to 256; any value passes here.
    int TabStop() const { return m_tabStop; }
    void SetTabStop(int value) { m_tabStop = value; }
    bool AutoDown() const { return m_autoDown; }
    void SetAutoDown(bool value) { m_autoDown = value; }
    bool KeepCaretX() const { return m_keepCaretX; }
    void SetKeepCaretX(bool value) { m_keepCaretX = value; }
    bool RightMouseMovesCursor() const { return m_rightMouseMovesCursor; }
    void SetRightMouseMovesCursor(bool value) { m_rightMouseMovesCursor = value; }
    bool ShowScrollHint() const { return m_showScrollHint; }
    void SetShowScrollHint(bool value) { m_showScrollHint = value; }
    bool ScrollPastEOL() const { return m_scrollPastEOL; }
    void SetScrollPastEOL(bool value) { m_scrollPastEOL = value; }
    bool ScrollPastEOF() const { return m_scrollPastEOF; }
    void SetScrollPastEOF(bool value) { m_scrollPastEOF = value; }
    bool ScrollHalfPage() const { return m_scrollHalfPage; }
    void SetScrollHalfPage(bool value) { m_scrollHalfPage = value; }
    bool ScrollHintFollowsMouse() const { return m_scrollHintFollowsMouse; }
    void SetScrollHintFollowsMouse(bool value) { m_scrollHintFollowsMouse = value; }
    bool DisableScrollArrows() const { return m_disableScrollArrows; }
    void SetDisableScrollArrows(bool value) { m_disableScrollArrows = value; }
    bool ScrollOneLess() const { return m_scrollOneLess; }
    void SetScrollOneLess(bool value) { m_scrollOneLess = value; }
    bool TrimTrailingSpaces() const { return m_trimTrailingSpaces; }
    void SetTrimTrailingSpaces(bool value) { m_trimTrailingSpaces = value; }
    bool AutoIndent() const { return m_autoIndent; }
    void SetAutoIndent(bool value) { m_autoIndent = value; }
    bool EnhanceHomeKey() const { return m_enhanceHomeKey; }
    void SetEnhanceHomeKey(bool value) { m_enhanceHomeKey = value; }
    bool SmartTabDelete() const { return m_smartTabDelete; }
    void SetSmartTabDelete(bool value) { m_smartTabDelete = value; }
    bool TabIndent() const { return m_tabIndent; }
    void SetTabIndent(bool value) { m_tabIndent = value; }
    TColor SelectColor() const { return m_selectColor; }
    void SetSelectColor(TColor value) { m_selectColor = value; }
    TColor SelectBackground() const { return m_selectBackground; }
    void SetSelectBackground(TColor value) { m_selectBackground = value; }
    TColor RightEdgeColor() const { return m_rightEdgeColor; }
    void SetRightEdgeColor(TColor value) { m_rightEdgeColor = value; }
    // The table allows 0 up to the largest qint32; any value passes here.
    int RightEdge() const { return m_rightEdge; }
    void SetRightEdge(int value) { m_rightEdge = value; }
    bool ShowRuler() const { return m_showRuler; }
    void SetShowRuler(bool value) { m_showRuler = value; }
    bool IndentGuides() const { return m_indentGuides; }
    void SetIndentGuides(bool value) { m_indentGuides = value; }

private:
    // Built anew from the current members on each call; nothing is cached.
    TOptionTable Table();

    // Each initialiser equals the default given for the same entry in Table(). Keep the two equal
    // when changing either one.
    bool m_codeFolding = false;
    bool m_foldingEllipse = false;
    bool m_smartTabs = false;
    bool m_wordWrap = false;
    bool m_tabsToSpaces = false;
    bool m_highlightBracket = true;
    bool m_showSpecialChars = false;
    bool m_autoBrackets = false;
    bool m_groupUndo = true;
    TFontSpec m_font;
    TColor m_background = clWindow;
    TColor m_activeLine = clAutomatic;
    qint32 m_caretStyle = 0;
    qint32 m_tabStop = 8;
    bool m_autoDown = false;
    bool m_keepCaretX = false;
    bool m_rightMouseMovesCursor = true;
    bool m_showScrollHint = true;
    bool m_scrollPastEOL = true;
    bool m_scrollPastEOF = false;
    bool m_scrollHalfPage = false;
    bool m_scrollHintFollowsMouse = false;
    bool m_disableScrollArrows = false;
    bool m_scrollOneLess = false;
    bool m_trimTrailingSpaces = false;
    bool m_autoIndent = false;
    bool m_enhanceHomeKey = true;
    bool m_smartTabDelete = true;
    bool m_tabIndent = true;
    TColor m_selectColor = clHighlightText;
    TColor m_selectBackground = clHighlight;
    TColor m_rightEdgeColor = clBtnFace;
    // 80 columns by default; 0 is inside the allowed range.
    qint32 m_rightEdge = 80;
    bool m_showRuler = false;
    bool m_indentGuides = false;
};

// The gutter group, stored under "Gutter\". Unlike the editor group, it adds no fixed settings to
// the control.
class TGutterOptions : public TOptions
{
public:
    TGutterOptions();

    void Load() override;
    void Save() override;
    // Sends only the table's values.
    void ApplyToEditor(TEditorProperties& editor) override;
    void ReadFromEditor(const TEditorProperties& editor) override;

    // Maps to efGutterVisible.
    bool Show() const { return m_show; }
    void SetShow(bool value) { m_show = value; }
    bool ZeroStart() const { return m_zeroStart; }
    void SetZeroStart(bool value) { m_zeroStart = value; }
    bool LeadingZeros() const { return m_leadingZeros; }
    void SetLeadingZeros(bool value) { m_leadingZeros = value; }
    bool ShowNumbers() const { return m_showNumbers; }
    void SetShowNumbers(bool value) { m_showNumbers = value; }
    // Drives the control's efGutterWrapGlyph flag.
    bool ShowIcon() const { return m_showIcon; }
    void SetShowIcon(bool value) { m_showIcon = value; }
    TFontSpec Font() const { return m_font; }
    void SetFont(const TFontSpec& value) { m_font = value; }
    // clAutomatic by default, resolved from the background. It is pushed to the control but never
    // read back from it.
    TColor Background() const { return m_background; }
    void SetBackground(TColor value) { m_background = value; }
    // The table allows 0 to 2; the setter does not check this.
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int value) { m_borderStyle = value; }

private:
    // Built fresh on each call, like the editor group's table.
    TOptionTable Table();

    bool m_show = true;
    bool m_zeroStart = false;
    bool m_leadingZeros = false;
    bool m_showNumbers = true;
    bool m_showIcon = false;
    TFontSpec m_font;
    // Same default as in Table(). The setter accepts any colour, clAutomatic included.
    TColor m_background = clAutomatic;
    qint32 m_borderStyle = 0;
};
