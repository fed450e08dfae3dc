/*
 * Keeps the hex control's bytes per line and per column, caret style, nine colours and font under
 * the "HexEditor\" sub-key of the settings root. One option table drives the defaults in the
 * constructor, Load and Save. ReadFromEditor copies a control's current state into the members,
 * and ApplyToEditor pushes the members back to the control. Load relies on the table's ranges to
 * reject bad integers, and checks the font size by hand afterwards because the font row has no
 * range.
 */
#include "options/uHexEditorOptions.h"

#include "base/uConfig.h"

#include <limits>

namespace
{
QString HexEditorKey()
{
    return SettingsRoot() + QStringLiteral("HexEditor\\");
}

TFontSpec DefaultHexFont()
{
    TFontSpec font;
    font.Name = QStringLiteral("Courier New");
    font.Size = 10;
    font.Bold = true;
    font.Color = clWindowText;
    // 1 is the "Standard characters" entry of the font charset list.
    font.Charset = 1;
    return font;
}

// Accepts the same range that the CaretStyle row allows, so ApplyToEditor never casts a number
// outside it to TCaretStyle.
bool IsCaretStyle(qint32 value)
{
    return value >= qint32(TCaretStyle::csFull) && value <= qint32(TCaretStyle::csBottomLine);
}
} // namespace

THexEditorOptions::THexEditorOptions()
{
    SetOptionDefaults(Table());
}

TOptionTable THexEditorOptions::Table()
{
    // A default-constructed colour set supplies each colour row's default, so the defaults match a
    // fresh THexColors.
    const THexColors colors;
    // BytesPerColumn has only a lower bound, so any positive qint32 passes the load check.
    constexpr qint32 maxInt = std::numeric_limits<qint32>::max();
    return {
        IntegerOption(QStringLiteral("BytesPerLine"), m_bytesPerLine, 16)
            .Range(cMinBytesPerLine, cMaxBytesPerLine),
        IntegerOption(QStringLiteral("BytesPerColumn"), m_bytesPerColumn, 2)
            .Range(cMinBytesPerColumn, maxInt),
        IntegerOption(QStringLiteral("CaretStyle"), m_caretStyle, qint32(TCaretStyle::csFull))
            .Range(qint32(TCaretStyle::csFull), qint32(TCaretStyle::csBottomLine)),
        ColorOption(QStringLiteral("PositionText"), m_colors.PositionText, colors.PositionText),
        ColorOption(QStringLiteral("CursorFrame"), m_colors.CursorFrame, colors.CursorFrame),
        ColorOption(QStringLiteral("Background"), m_colors.Background, colors.Background),
        ColorOption(QStringLiteral("Offset"), m_colors.Offset, colors.Offset),
        ColorOption(QStringLiteral("ChangedText"), m_colors.ChangedText, colors.ChangedText),
        ColorOption(QStringLiteral("ChangedBackground"), m_colors.ChangedBackground,
                    colors.ChangedBackground),
        ColorOption(QStringLiteral("EvenColumn"), m_colors.EvenColumn, colors.EvenColumn),
        ColorOption(QStringLiteral("PositionBackground"), m_colors.PositionBackground,
                    colors.PositionBackground),
        ColorOption(QStringLiteral("OddColumn"), m_colors.OddColumn, colors.OddColumn),
        FontOption(QStringLiteral("Font"), m_font, DefaultHexFont()),
    };
}

void THexEditorOptions::Load()
{
    TCustomOptions::Load();
    // The font row replaces the whole TFontSpec, so the size is saved first to be able to restore
    // it alone.
    const int size = m_font.Size;
    LoadTable(HexEditorKey(), Table());
    // The font string carries its size as plain text; a size the control cannot draw keeps the
    // one from before, like the integer values outside their range.
    if (m_font.Size < cMinFontSize || m_font.Size > cMaxFontSize)
        m_font.Size = size;
}

void THexEditorOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(HexEditorKey(), Table());
}

void THexEditorOptions::ReadFromEditor(const THexEditorProperties& editor)
{
    m_font = editor.HexFont();
    m_bytesPerLine = editor.BytesPerLine();
    m_bytesPerColumn = editor.BytesPerColumn();
    m_caretStyle = static_cast<qint32>(editor.CaretStyle());
    m_colors = editor.Colors();
}

bool THexEditorOptions::ApplyToEditor(THexEditorProperties& editor) const
{
    editor.SetHexFont(m_font);
    // Both results are kept in named values, so BytesPerColumn is still set when BytesPerLine was
    // refused.
    const bool lineTaken = editor.SetBytesPerLine(m_bytesPerLine);
    const bool columnTaken = editor.SetBytesPerColumn(m_bytesPerColumn);
    // An out-of-range style is skipped, and the control keeps the style it already had.
    if (IsCaretStyle(m_caretStyle))
        editor.SetCaretStyle(static_cast<TCaretStyle>(m_caretStyle));
    editor.SetColors(m_colors);
    return lineTaken && columnTaken;
}
