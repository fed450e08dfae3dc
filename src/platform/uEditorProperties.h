#pragma once

// What the option groups push into a source editor control and take from it. The editor control
// implements this; the option groups never see the control itself.

#include "platform/uColors.h"
#include "platform/uFontSpec.h"

// The control's on/off switches. The first block mirrors the boolean values of the editor group,
// the second the switches ApplyToEditor sets whatever the options say, the third the gutter's.
enum class TEditorFlag {
    efCodeFolding,
    efFoldingEllipse, // collapse mark drawn as an ellipse instead of a square
    efSmartTabs,
    efWordWrap,
    efTabsToSpaces,
    efShowSpecialChars,
    efGroupUndo,
    efKeepCaretX,
    efRightMouseMovesCursor,
    efShowScrollHint,
    efScrollPastEOL,
    efScrollPastEOF,
    efScrollHalfPage,
    efScrollHintFollowsMouse,
    efDisableScrollArrows,
    efScrollOneLess,
    efTrimTrailingSpaces,
    efAutoIndent,
    efEnhanceHomeKey,
    efSmartTabDelete,
    efTabIndent,
    efIndentGuides,

    efAltSetsColumnMode,      // column selection while Alt is held
    efAutoSizeMaxScrollWidth, // the horizontal scroll range grows with the longest line
    efDragDropEditing,        // selected text can be moved by drag and drop
    efDropFiles,              // the control accepts dropped files
    efHideShowScrollbars,     // scroll bars that are not needed are hidden
    efNoCaret,
    efNoSelection,
    efSpecialLineDefaultFg, // specially coloured lines keep the default foreground

    efGutterVisible,
    efGutterZeroStart,
    efGutterLeadingZeros,
    efGutterShowLineNumbers,
    efGutterWrapGlyph, // a glyph marks each line continued by word wrap
};

class TEditorProperties
{
public:
    virtual ~TEditorProperties() = default;

    virtual bool Flag(TEditorFlag flag) const = 0;
    virtual void SetFlag(TEditorFlag flag, bool on) = 0;

    virtual TFontSpec Font() const = 0;
    virtual void SetFont(const TFontSpec& font) = 0;
    virtual TColor Color() const = 0; // text background
    virtual void SetColor(TColor color) = 0;
    virtual TColor ActiveLineColor() const = 0;
    virtual void SetActiveLineColor(TColor color) = 0;
    virtual int
    InsertCaret() const = 0; // 0 vertical line, 1 horizontal line, 2 half block, 3 block
    virtual void SetInsertCaret(int style) = 0;
    virtual int TabWidth() const = 0;
    virtual void SetTabWidth(int columns) = 0;
    virtual TColor SelectedForeground() const = 0;
    virtual void SetSelectedForeground(TColor color) = 0;
    virtual TColor SelectedBackground() const = 0;
    virtual void SetSelectedBackground(TColor color) = 0;
    virtual TColor RightEdgeColor() const = 0;
    virtual void SetRightEdgeColor(TColor color) = 0;
    virtual int RightEdge() const = 0; // column of the right-margin line
    virtual void SetRightEdge(int column) = 0;

    virtual TColor FoldBarBackground() const = 0;
    virtual void SetFoldBarBackground(TColor color) = 0;
    virtual TColor FoldBarLines() const = 0;
    virtual void SetFoldBarLines(TColor color) = 0;
    virtual TColor CollapsedLineColor() const = 0; // the line drawn under a collapsed region
    virtual void SetCollapsedLineColor(TColor color) = 0;

    virtual TFontSpec GutterFont() const = 0;
    virtual void SetGutterFont(const TFontSpec& font) = 0;
    virtual TColor GutterColor() const = 0;
    virtual void SetGutterColor(TColor color) = 0;
    // Line between gutter and text: 0 none, 1 in the middle of the right margin, 2 at its edge.
    virtual int GutterBorderStyle() const = 0;
    virtual void SetGutterBorderStyle(int style) = 0;
};

// The console's output view.
class TConsoleViewProperties
{
public:
    virtual ~TConsoleViewProperties() = default;

    virtual TFontSpec Font() const = 0;
    virtual void SetFont(const TFontSpec& font) = 0;
    virtual TColor Color() const = 0;
    virtual void SetColor(TColor color) = 0;
};
