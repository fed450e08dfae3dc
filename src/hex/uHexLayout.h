#pragma once

// The hex grid's geometry, without a display: columns, their widths in character cells, the
// offset column's text, and the mapping between cells and bytes. With BPL bytes per line and BPC
// bytes per column:
//
//   column 0                    the offset of the row's first byte
//   column 1                    the marker number
//   columns 2 .. 2*BPL+1        hex digits: byte k uses 2+2k (high) and 3+2k (low)
//   column 2*BPL+2              a blank separator
//   columns 2*BPL+3 .. 3*BPL+2  characters: byte k in 2*BPL+3+k
//
// A hex column c with c mod (2*BPC) = 1 is two cells wide, which leaves a gap after every BPC
// bytes.

#include <QString>

enum class TOffsetDisplayStyle { odHex, odDec, odOctal, odNone };

class THexLayout
{
public:
    THexLayout(int bytesPerLine = 16, int bytesPerColumn = 2,
               TOffsetDisplayStyle offsetDisplay = TOffsetDisplayStyle::odHex);

    int BytesPerLine() const { return m_bytesPerLine; }
    int BytesPerColumn() const { return m_bytesPerColumn; }
    TOffsetDisplayStyle OffsetDisplay() const { return m_offsetDisplay; }

    int ColumnCount() const { return 3 * m_bytesPerLine + 3; }
    static qint64 RowCount(qint64 dataSize, int bytesPerLine);
    int FirstHexColumn() const { return 2; }
    int LastHexColumn() const { return 2 * m_bytesPerLine + 1; }
    int SeparatorColumn() const { return 2 * m_bytesPerLine + 2; }
    int FirstCharColumn() const { return 2 * m_bytesPerLine + 3; }
    int LastCharColumn() const { return 3 * m_bytesPerLine + 2; }
    bool IsHexColumn(int column) const { return column >= 2 && column <= LastHexColumn(); }
    bool IsCharColumn(int column) const { return column >= FirstCharColumn(); }

    // Width of a column in character cells (w); the offset column's comes from OffsetWidth.
    int ColumnCells(int column, qint64 rowCount) const;
    // The offset column's width in characters for a document of rowCount rows.
    int OffsetWidth(qint64 rowCount) const;
    // The offset column's text for a row ("0x0010:" for row 1 with BPL 16 in a short document).
    QString OffsetText(qint64 row, qint64 rowCount, QChar separator = u':') const;
    // The offset column's text of an empty document.
    QString EmptyOffsetText(QChar separator = u':') const;

    // The byte of a cell (never below 0; may be at or beyond the document's end).
    qint64 CellToOffset(int column, qint64 row) const;
    // The row of a byte, and its hex (high digit) or character column.
    qint64 OffsetToRow(qint64 offset) const { return offset / m_bytesPerLine; }
    int OffsetToColumn(qint64 offset, bool inCharacters) const;
    // The cell in the other area that shows the same byte (hex column to character column and
    // back; a hex column's partner is the character column of its byte, a character column's
    // is its byte's high-digit column).
    int PartnerColumn(int column) const;
    // Which group of BPC bytes a hex column belongs to (0 for the first).
    int GroupOf(int column) const { return int((column - 2) / (2 * qint64(m_bytesPerColumn))); }

private:
    int m_bytesPerLine;
    int m_bytesPerColumn;
    TOffsetDisplayStyle m_offsetDisplay;
};
