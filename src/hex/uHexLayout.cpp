/*
 * Computes the hex grid's geometry for a given number of bytes per line and per column: how many
 * rows a document needs, how wide each column is, the offset column's text, and the mapping
 * between cells and byte offsets. OffsetWidth sizes the offset column from the last row's offset,
 * and OffsetText pads every row's offset to that width so the column lines up.
 */
#include "hex/uHexLayout.h"

#include <algorithm>

// Both counts are at least 1, so the divisions and modulo below never see zero.
THexLayout::THexLayout(int bytesPerLine, int bytesPerColumn, TOffsetDisplayStyle offsetDisplay)
    : m_bytesPerLine(std::max(1, bytesPerLine))
    , m_bytesPerColumn(std::max(1, bytesPerColumn))
    , m_offsetDisplay(offsetDisplay)
{
}

qint64 THexLayout::RowCount(qint64 dataSize, int bytesPerLine)
{
    const qint64 perLine = std::max(1, bytesPerLine);
    // Rounds up and never answers fewer than one row: 33 bytes at 16 per line give 3 rows, an
    // empty document 1.
    return std::max<qint64>(1, (std::max<qint64>(0, dataSize) + perLine - 1) / perLine);
}

int THexLayout::ColumnCells(int column, qint64 rowCount) const
{
    if (column == 0)
        return OffsetWidth(rowCount);
    // The last digit of every group of BPC bytes is two cells wide: the gap between groups.
    if (IsHexColumn(column) && column % (2 * qint64(m_bytesPerColumn)) == 1)
        return 2;
    // Every other column, separator and characters included, is one cell; with BPC 2 the wide hex
    // columns are 5, 9, 13 and so on.
    return 1;
}

namespace
{
// The offset of the last row, whose text is the widest.
qint64 LastRowOffset(qint64 rowCount, int bytesPerLine)
{
    // Zero rows are measured as row 0.
    return std::max<qint64>(0, rowCount - 1) * bytesPerLine;
}
} // namespace

int THexLayout::OffsetWidth(qint64 rowCount) const
{
    const qint64 last = LastRowOffset(rowCount, m_bytesPerLine);
    switch (m_offsetDisplay) {
    case TOffsetDisplayStyle::odHex:
        // "0x", the digits and the separator: with two rows of 16 bytes the last offset is 16,
        // "10" in hex, so the width is 5, as in "0x10:".
        return int(QString::number(last, 16).size()) + 3;
    case TOffsetDisplayStyle::odDec:
        return int(QString::number(last).size()) + 1;
    case TOffsetDisplayStyle::odOctal:
        // Written with a leading "0": "0" + the octal digits, after "o " and before the separator.
        return int(QString::number(last, 8).size()) + 1 + 3;
    case TOffsetDisplayStyle::odNone:
        break;
    }
    return 0;
}

QString THexLayout::OffsetText(qint64 row, qint64 rowCount, QChar separator) const
{
    const qint64 offset = std::max<qint64>(0, row) * m_bytesPerLine;
    const int width = OffsetWidth(rowCount);
    switch (m_offsetDisplay) {
    case TOffsetDisplayStyle::odHex:
        return QStringLiteral("0x") +
               QString::number(offset, 16).toUpper().rightJustified(width - 3, u'0') + separator;
    case TOffsetDisplayStyle::odDec:
        return QString::number(offset).rightJustified(width - 1, u' ') + separator;
    case TOffsetDisplayStyle::odOctal:
        return QStringLiteral("o ") +
               (u'0' + QString::number(offset, 8)).rightJustified(width - 3, u'0') + separator;
    case TOffsetDisplayStyle::odNone:
        break;
    }
    return QStringLiteral(" ");
}

QString THexLayout::EmptyOffsetText(QChar separator) const
{
    switch (m_offsetDisplay) {
    case TOffsetDisplayStyle::odHex:
        return QStringLiteral("0x0") + separator;
    case TOffsetDisplayStyle::odDec:
        return QStringLiteral("0") + separator;
    case TOffsetDisplayStyle::odOctal:
        return QStringLiteral("o 0") + separator;
    case TOffsetDisplayStyle::odNone:
        break;
    }
    return QStringLiteral("   ");
}

qint64 THexLayout::CellToOffset(int column, qint64 row) const
{
    const qint64 rowStart = row * m_bytesPerLine;
    // A hex column's byte is found by halving, so both digit columns of a byte map to it: BPL 16,
    // row 1, column 7 gives 16 + 2 = 18. Column 0 of row 0 would give -1, hence the clamp.
    const qint64 offset = IsCharColumn(column) ? rowStart + (column - FirstCharColumn())
                                               : rowStart + (column - 2) / 2;
    return std::max<qint64>(0, offset);
}

int THexLayout::OffsetToColumn(qint64 offset, bool inCharacters) const
{
    // The byte's place within its row picks the column.
    const int inRow = int(std::max<qint64>(0, offset) % m_bytesPerLine);
    return inCharacters ? FirstCharColumn() + inRow : 2 + 2 * inRow;
}

int THexLayout::PartnerColumn(int column) const
{
    // With BPL 16 the first character column is 35: column 38 pairs with hex column 8, and hex
    // columns 8 and 9 both pair with 38.
    if (IsCharColumn(column))
        return 2 * (column - FirstCharColumn()) + 2;
    return (column - 2) / 2 + FirstCharColumn();
}
