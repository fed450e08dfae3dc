#pragma once

// What the hex editor option group reads from and applies to a hex editor control. The control
// (wdgHexEditor) implements it; tests fake it.

#include "platform/uColors.h"
#include "platform/uFontSpec.h"

enum class TCaretStyle { csFull = 0, csLeftLine = 1, csBottomLine = 2 };

// The nine colours of a hex control (0x00BBGGRR values or system colours).
struct THexColors {
    TColor Background = clWindow;
    TColor Offset = clBtnShadow;
    TColor PositionText = clWhite;
    TColor PositionBackground = clMaroon;
    TColor ChangedText = clMaroon;
    TColor ChangedBackground = 0xA8FFFF;
    TColor CursorFrame = clNavy;
    TColor OddColumn = 0xFF9859;
    TColor EvenColumn = 0xFF6000;

    bool operator==(const THexColors&) const = default;
};

class THexEditorProperties
{
public:
    virtual ~THexEditorProperties() = default;

    virtual TFontSpec HexFont() const = 0;
    virtual void SetHexFont(const TFontSpec& font) = 0;
    virtual int BytesPerLine() const = 0;
    // False, with nothing changed, outside 1..256.
    virtual bool SetBytesPerLine(int bytesPerLine) = 0;
    virtual int BytesPerColumn() const = 0;
    // False, with nothing changed, below 1.
    virtual bool SetBytesPerColumn(int bytesPerColumn) = 0;
    virtual TCaretStyle CaretStyle() const = 0;
    virtual void SetCaretStyle(TCaretStyle style) = 0;
    virtual THexColors Colors() const = 0;
    virtual void SetColors(const THexColors& colors) = 0;
};
