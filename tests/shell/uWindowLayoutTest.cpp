// The geometry of the Window menu's arrangements: tiles that cover the area without gaps or
// overlaps, a cascade that starts again before its windows get too small, and icons along the
// bottom edge.

#include "shell/uWindowLayout.h"
#include "support/TestSupport.h"

#include <QRegion>
#include <functional>

// Readable rectangles in assertion messages; found by argument-dependent lookup.
static std::ostream& operator<<(std::ostream& os, const QRect& r)
{
    // Prints, for example, (0,380 100x20).
    return os << '(' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

namespace
{

// Every pixel of the area in exactly one tile.
void ExpectExactCover(const QRect& area, const QList<QRect>& tiles)
{
    // Three checks together prove an exact cover. No tile meets the union of the earlier tiles,
    // the tile areas add up to the area, and the union equals the area.
    QRegion covered;
    qint64 pixels = 0;
    for (const QRect& tile : tiles) {
        EXPECT_TRUE(area.contains(tile)) << tile;
        EXPECT_FALSE(covered.intersects(tile)) << tile << " overlaps another tile";
        covered += tile;
        // The products are computed in qint64 so that large areas cannot overflow int.
        pixels += qint64(tile.width()) * tile.height();
    }
    EXPECT_EQ(pixels, qint64(area.width()) * area.height());
    EXPECT_EQ(covered, QRegion(area));
}

struct TTileCase {
    const char* Name;
    // The arrangement under test, called with the area, the window count and MinExtent.
    std::function<QList<QRect>(const QRect&, int, int)> Tile;
    QRect Area;
    int Count;
    // The smallest height (horizontal) or width (vertical) a tile may have before the windows are
    // split into columns or rows.
    int MinExtent;
    QList<QRect> Expected; // empty: only the cover is checked
};

class TileTest : public ::testing::TestWithParam<TTileCase>
{
};

TEST_P(TileTest, TilesCoverTheAreaExactly)
{
    const TTileCase& c = GetParam();
    const QList<QRect> tiles = c.Tile(c.Area, c.Count, c.MinExtent);
    // The count is asserted first, so the cover check and the comparison never run on a list of
    // the wrong length.
    ASSERT_EQ(tiles.size(), c.Count);
    ExpectExactCover(c.Area, tiles);
    if (!c.Expected.isEmpty()) {
        EXPECT_EQ(tiles, c.Expected);
    }
}

// The name of each case becomes its test name, such as
// Arrangements/TileTest.TilesCoverTheAreaExactly/OneWindowFillsTheArea. Worked numbers: 100 high
// for 3 tiles gives 33 each with 1 left over, so the last tile is 34 high. 100 wide with minimum
// 40 fits two side by side, so three windows go into rows of 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, TileTest,
    ::testing::Values(
        TTileCase{"HorizontalThreeOneAboveTheOther",
                  TileHorizontal,
                  QRect(0, 0, 300, 600),
                  3,
                  40,
                  {QRect(0, 0, 300, 200), QRect(0, 200, 300, 200), QRect(0, 400, 300, 200)}},
        TTileCase{"HorizontalHeightsThatDoNotDivideEvenly",
                  TileHorizontal,
                  QRect(10, 20, 300, 100),
                  3,
                  20,
                  {QRect(10, 20, 300, 33), QRect(10, 53, 300, 33), QRect(10, 86, 300, 34)}},
        // Two fit one above the other: five go into three columns of 1, 2 and 2.
        TTileCase{"HorizontalTooLowGoesIntoColumns",
                  TileHorizontal,
                  QRect(0, 0, 300, 100),
                  5,
                  40,
                  {QRect(0, 0, 100, 100), QRect(100, 0, 100, 50), QRect(100, 50, 100, 50),
                   QRect(200, 0, 100, 50), QRect(200, 50, 100, 50)}},
        TTileCase{"VerticalThreeSideBySide",
                  TileVertical,
                  QRect(0, 0, 600, 300),
                  3,
                  40,
                  {QRect(0, 0, 200, 300), QRect(200, 0, 200, 300), QRect(400, 0, 200, 300)}},
        TTileCase{"VerticalTooNarrowGoesIntoRows",
                  TileVertical,
                  QRect(0, 0, 100, 300),
                  3,
                  40,
                  {QRect(0, 0, 100, 150), QRect(0, 150, 50, 150), QRect(50, 150, 50, 150)}},
        TTileCase{"OneWindowFillsTheArea",
                  TileVertical,
                  QRect(5, 5, 640, 480),
                  1,
                  40,
                  {QRect(5, 5, 640, 480)}},
        TTileCase{"ManyWindowsInATinyArea", TileHorizontal, QRect(0, 0, 97, 61), 23, 40, {}}),
    [](const ::testing::TestParamInfo<TTileCase>& info) { return std::string(info.param.Name); });

TEST(WindowLayoutTest, NothingToArrangeGivesNoRectangles)
{
    // A count of zero, or an empty area with a count of 3, gives no rectangles.
    EXPECT_TRUE(TileHorizontal(QRect(0, 0, 100, 100), 0, 10).isEmpty());
    EXPECT_TRUE(TileVertical(QRect(), 3, 10).isEmpty());
    EXPECT_TRUE(Cascade(QRect(0, 0, 100, 100), 0, 10).isEmpty());
    EXPECT_TRUE(ArrangeIcons(QRect(0, 0, 100, 100), 0, QSize(10, 10)).isEmpty());
}

TEST(WindowLayoutTest, CascadeStepsDownAndRightWithWindowsOfOneSize)
{
    // Each window is the area less (count - 1) steps: 400 - 2*20 = 360 wide and 300 - 2*20 = 260
    // high, offset by 0, 20 and 40.
    const QList<QRect> rects = Cascade(QRect(10, 10, 400, 300), 3, 20);
    EXPECT_EQ(rects, (QList<QRect>{QRect(10, 10, 360, 260), QRect(30, 30, 360, 260),
                                   QRect(50, 50, 360, 260)}));
}

TEST(WindowLayoutTest, CascadeStartsAgainBeforeWindowsGetSmallerThanHalfTheArea)
{
    // Half of 100 leaves room for two steps of 20: three places, then the top-left again.
    const QList<QRect> rects = Cascade(QRect(0, 0, 100, 120), 5, 20);
    ASSERT_EQ(rects.size(), 5);
    for (const QRect& rect : rects) {
        // The window size comes from the three places, not the five windows: 100 - 2*20 = 60 and
        // 120 - 2*20 = 80.
        EXPECT_EQ(rect.size(), QSize(60, 80)) << rect;
        EXPECT_TRUE(QRect(0, 0, 100, 120).contains(rect)) << rect;
    }
    EXPECT_EQ(rects[2].topLeft(), QPoint(40, 40));
    EXPECT_EQ(rects[3].topLeft(), QPoint(0, 0));
    EXPECT_EQ(rects[4].topLeft(), QPoint(20, 20));
}

TEST(WindowLayoutTest, IconsFillTheBottomRowFromTheLeftThenTheRowAbove)
{
    // With an area 250 wide and icons 100 wide, two icons fit in a row. So three icons fill the
    // bottom row at y = 380 and start a row at y = 360.
    const QRect area(0, 0, 250, 400);
    const QSize icon(100, 20);
    EXPECT_EQ(
        ArrangeIcons(area, 3, icon),
        (QList<QRect>{QRect(0, 380, 100, 20), QRect(100, 380, 100, 20), QRect(0, 360, 100, 20)}));
    // The area above the icons ends where their highest row begins.
    EXPECT_EQ(AreaAboveIcons(area, 3, icon), QRect(0, 0, 250, 360));
    EXPECT_EQ(AreaAboveIcons(area, 0, icon), area);
    // An area narrower than one icon still takes one a row.
    EXPECT_EQ(ArrangeIcons(QRect(0, 0, 50, 100), 2, icon),
              (QList<QRect>{QRect(0, 80, 100, 20), QRect(0, 60, 100, 20)}));
}

} // namespace
