#pragma once

// The hex editor group ("HexEditor\"): font, layout, caret and colours of the hex control. Its
// defaults are the state of the control in a new hex window: the window reads them from its
// control (ReadFromEditor) before every Load.

#include "options/uCustomOptions.h"
#include "platform/uHexEditorProperties.h"

class THexEditorOptions : public TCustomOptions
{
public:
    // The ranges the control can show. A stored value outside them keeps the value from before
    // the Load, so a damaged store never reaches the control.
    static constexpr int cMinBytesPerLine = 1;
    static constexpr int cMaxBytesPerLine = 256;
    static constexpr int cMinBytesPerColumn = 1;
    static constexpr int cMinFontSize = 1;
    static constexpr int cMaxFontSize = 1000;

    THexEditorOptions();

    void Load() override;
    void Save() override;

    // Copies the font, bytes per line and column, caret style and the nine colours.
    void ReadFromEditor(const THexEditorProperties& editor);
    // Sets the font, BytesPerLine, BytesPerColumn, the caret style and the colours, in this
    // order. False when the control refused BytesPerLine or BytesPerColumn; everything else is
    // applied all the same. A caret style outside TCaretStyle is not passed on.
    bool ApplyToEditor(THexEditorProperties& editor) const;

    TFontSpec Font() const { return m_font; }
    void SetFont(const TFontSpec& value) { m_font = value; }
    int BytesPerLine() const { return m_bytesPerLine; }
    void SetBytesPerLine(int value) { m_bytesPerLine = value; }
    int BytesPerColumn() const { return m_bytesPerColumn; }
    void SetBytesPerColumn(int value) { m_bytesPerColumn = value; }
    TCaretStyle CaretStyle() const { return static_cast<TCaretStyle>(m_caretStyle); }
    void SetCaretStyle(TCaretStyle value) { m_caretStyle = static_cast<qint32>(value); }
    THexColors Colors() const { return m_colors; }
    void SetColors(const THexColors& value) { m_colors = value; }

private:
    TOptionTable Table();

    qint32 m_bytesPerLine = 16;
    qint32 m_bytesPerColumn = 2;
    qint32 m_caretStyle = 0;
    THexColors m_colors;
    TFontSpec m_font;
};
