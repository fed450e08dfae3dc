// The hex grid's geometry: column widths with the gaps between groups, the offset column's texts
// in the four styles, and the mapping between cells, bytes and partner cells.

#include "hex/uHexLayout.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace
{
TEST(HexLayoutTest, EveryGroupOfBytesEndsInADoubleWidthDigit)
{
    const THexLayout layout(16, 2);
    const qint64 rows = 4;
    // There are 51 columns: the offset and the marker, 32 digit columns (2 to 33), the separator,
    // and 16 character columns.
    ASSERT_EQ(layout.ColumnCount(), 51);
    EXPECT_EQ(layout.ColumnCells(1, rows), 1); // the marker
    for (int column = 2; column <= 33; ++column) {
        // Each 2-byte group covers 4 digit columns starting at 2, so its low digit at 5, 9 and so
        // on up to 33 takes two cells.
        const bool gap = (column - 5) % 4 == 0; // columns 5, 9, 13, ..., 33
        EXPECT_EQ(layout.ColumnCells(column, rows), gap ? 2 : 1) << "column " << column;
    }
    EXPECT_EQ(layout.ColumnCells(layout.SeparatorColumn(), rows), 1);
    for (int column = layout.FirstCharColumn(); column <= layout.LastCharColumn(); ++column)
        EXPECT_EQ(layout.ColumnCells(column, rows), 1) << "column " << column;

    // One byte a group: every low digit is followed by a gap.
    const THexLayout single(4, 1);
    // The hex columns are 2 to 9, and each odd column is a byte's low digit.
    for (int column = 2; column <= single.LastHexColumn(); ++column)
        EXPECT_EQ(single.ColumnCells(column, rows), column % 2 == 1 ? 2 : 1) << column;

    // Groups longer than a line leave no gap and one colour (the settings accept any size).
    const THexLayout whole(16, std::numeric_limits<int>::max());
    for (int column = 2; column <= whole.LastHexColumn(); ++column) {
        EXPECT_EQ(whole.ColumnCells(column, rows), 1) << column;
        EXPECT_EQ(whole.GroupOf(column), 0) << column;
    }
}

// One offset-style case: the texts expected for the first and last rows, and the width of the
// offset column.
struct TOffsetCase {
    const char* Name;
    TOffsetDisplayStyle Style;
    const char* FirstRow;
    const char* LastRow;
    int Width;
};

// Lets gtest show the case name in failure output.
std::ostream& operator<<(std::ostream& os, const TOffsetCase& c)
{
    return os << c.Name;
}

class HexOffsetTextTest : public ::testing::TestWithParam<TOffsetCase>
{
};

TEST_P(HexOffsetTextTest, ADocumentOf0x1234BytesHasOffsetsOfOneWidth)
{
    const TOffsetCase& c = GetParam();
    const THexLayout layout(16, 2, c.Style);
    // 0x1234 is 4660 bytes, which need 292 rows, 0x124, the last starting at 0x1230. In decimal
    // that offset is 4656 and in octal 011060.
    const qint64 rows = THexLayout::RowCount(0x1234, 16);
    ASSERT_EQ(rows, 0x124);
    EXPECT_EQ(layout.OffsetWidth(rows), c.Width);
    EXPECT_EQ(layout.ColumnCells(0, rows), c.Width);
    EXPECT_EQ(layout.OffsetText(0, rows), QString::fromLatin1(c.FirstRow));
    EXPECT_EQ(layout.OffsetText(rows - 1, rows), QString::fromLatin1(c.LastRow));
    // With no offsets the text is one space but the width is 0, so the length check is skipped.
    if (c.Style != TOffsetDisplayStyle::odNone) {
        EXPECT_EQ(layout.OffsetText(0, rows).size(), c.Width);
        EXPECT_EQ(layout.OffsetText(rows - 1, rows).size(), c.Width);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, HexOffsetTextTest,
    ::testing::Values(TOffsetCase{"hex", TOffsetDisplayStyle::odHex, "0x0000:", "0x1230:", 7},
                      TOffsetCase{"decimal", TOffsetDisplayStyle::odDec, "   0:", "4656:", 5},
                      TOffsetCase{"octal", TOffsetDisplayStyle::odOctal,
                                  "o 000000:", "o 011060:", 9},
                      TOffsetCase{"none", TOffsetDisplayStyle::odNone, " ", " ", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HexLayoutTest, OffsetsFollowTheSeparatorAndTheLineLength)
{
    const THexLayout layout(10, 2, TOffsetDisplayStyle::odHex);
    const qint64 rows = THexLayout::RowCount(1000, 10);
    EXPECT_EQ(rows, 100);
    // Row 1 starts at 10, shown as 0x00A with the given separator. The last row starts at 990,
    // 0x3DE, so three digits are used.
    EXPECT_EQ(layout.OffsetText(1, rows, u'|'), QStringLiteral("0x00A|"));
    EXPECT_EQ(layout.OffsetText(99, rows), QStringLiteral("0x3DE:"));
}

TEST(HexLayoutTest, AnEmptyDocumentShowsOneRowWithOffsetZero)
{
    EXPECT_EQ(THexLayout::RowCount(0, 16), 1);
    EXPECT_EQ(THexLayout::RowCount(16, 16), 1);
    EXPECT_EQ(THexLayout::RowCount(17, 16), 2);
    // 3 << 30 bytes at one byte a line give one row per byte.
    EXPECT_EQ(THexLayout::RowCount(qint64(3) << 30, 1), qint64(3) << 30);
    EXPECT_EQ(THexLayout(16, 2, TOffsetDisplayStyle::odHex).EmptyOffsetText(),
              QStringLiteral("0x0:"));
    EXPECT_EQ(THexLayout(16, 2, TOffsetDisplayStyle::odDec).EmptyOffsetText(),
              QStringLiteral("0:"));
    EXPECT_EQ(THexLayout(16, 2, TOffsetDisplayStyle::odOctal).EmptyOffsetText(),
              QStringLiteral("o 0:"));
    EXPECT_EQ(THexLayout(16, 2, TOffsetDisplayStyle::odNone).EmptyOffsetText(),
              QStringLiteral("   "));
    // Its offset column is as wide as that text.
    EXPECT_EQ(THexLayout(16, 2, TOffsetDisplayStyle::odHex).OffsetWidth(1), 4);
}

TEST(HexLayoutTest, OffsetsBeyondFourGigabytesKeepTheirDigits)
{
    const THexLayout layout(16, 2);
    const qint64 rows = THexLayout::RowCount(qint64(5) << 30, 16);
    // 5 << 30 bytes end at 0x13FFFFFFF, so the last row starts at 0x13FFFFFF0, which has nine hex
    // digits.
    EXPECT_EQ(layout.OffsetText(rows - 1, rows), QStringLiteral("0x13FFFFFF0:"));
}

TEST(HexLayoutTest, CellsMapToBytesAndBack)
{
    const THexLayout layout(16, 2);
    // Both digits of a byte and its character show the same byte.
    EXPECT_EQ(layout.CellToOffset(2, 0), 0);
    EXPECT_EQ(layout.CellToOffset(3, 0), 0);
    // Column 4 is the high digit of byte 1, so on row 3 (bytes 48 to 63) it maps to 49.
    EXPECT_EQ(layout.CellToOffset(4, 3), 49);
    EXPECT_EQ(layout.CellToOffset(33, 3), 63);
    EXPECT_EQ(layout.CellToOffset(layout.FirstCharColumn(), 3), 48);
    EXPECT_EQ(layout.CellToOffset(layout.LastCharColumn(), 3), 63);
    // The separator stands for the next row's first byte (past the end on the last row).
    EXPECT_EQ(layout.CellToOffset(layout.SeparatorColumn(), 3), 64);

    // Each offset maps to its row and its digit or character column, and back; 1 << 33 checks
    // offsets beyond 32 bits.
    for (qint64 offset : {qint64(0), qint64(15), qint64(16), qint64(1000), qint64(1) << 33}) {
        const qint64 row = layout.OffsetToRow(offset);
        EXPECT_EQ(layout.CellToOffset(layout.OffsetToColumn(offset, false), row), offset);
        EXPECT_EQ(layout.CellToOffset(layout.OffsetToColumn(offset, true), row), offset);
    }
    // Byte 17 is byte 1 of row 1, whose high digit sits at column 4.
    EXPECT_EQ(layout.OffsetToColumn(17, false), 4);
    EXPECT_EQ(layout.OffsetToColumn(17, true), layout.FirstCharColumn() + 1);
}

TEST(HexLayoutTest, PartnersAreTheOtherAreasCellOfTheSameByte)
{
    const THexLayout layout(8, 4);
    // With 8 bytes a line: columns 0 and 1, 16 digit columns (2 to 17), the separator at 18, then
    // characters from 19.
    ASSERT_EQ(layout.FirstCharColumn(), 19);
    EXPECT_EQ(layout.PartnerColumn(2), 19);
    EXPECT_EQ(layout.PartnerColumn(3), 19);
    // Column 17 is the low digit of byte 7, whose character is 19 + 7 = 26.
    EXPECT_EQ(layout.PartnerColumn(17), 26);
    EXPECT_EQ(layout.PartnerColumn(19), 2);
    EXPECT_EQ(layout.PartnerColumn(26), 16); // a character's partner is its high digit
    // Group 0 holds bytes 0 to 3, whose digits fill columns 2 to 9, so column 10 begins group 1.
    EXPECT_EQ(layout.GroupOf(9), 0);
    EXPECT_EQ(layout.GroupOf(10), 1);
    EXPECT_TRUE(layout.IsHexColumn(17));
    EXPECT_FALSE(layout.IsHexColumn(18));
    EXPECT_FALSE(layout.IsCharColumn(18));
    EXPECT_TRUE(layout.IsCharColumn(19));
}
} // namespace
