/*
 * Computes child window rectangles for tiling, cascading and icon rows as pure geometry, from an
 * area and a count. Both tile directions share Tile, which splits the area into lines along one
 * axis and slices each line evenly along the other with SliceStart. AreaAboveIcons uses the same
 * per-row count as ArrangeIcons, so windows tiled inside it stay clear of the icon rows.
 */
#include "shell/uWindowLayout.h"

#include <algorithm>

namespace
{
// The n-th of parts equal slices of a span: integer bounds whose slices cover the span exactly.
int SliceStart(int origin, int extent, int index, int parts)
{
    // The product is taken in qint64 so it cannot overflow int. Floor division makes neighbouring
    // slices meet exactly, and the last slice ends at origin + extent: extent 100 in 3 parts gives
    // bounds 0, 33, 66, 100.
    return origin + int(qint64(extent) * index / parts);
}

// Windows in columns (vertical == false: each column stacks its windows) or in rows.
QList<QRect> Tile(const QRect& area, int count, int minExtent, bool sideBySide)
{
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    // Along the stacking direction each window gets at least minExtent while that fits.
    const int stackExtent = sideBySide ? area.width() : area.height();
    const int perLine = std::clamp(stackExtent / std::max(minExtent, 1), 1, count);
    const int lines = (count + perLine - 1) / perLine;
    const int base = count / lines;
    const int extra = count % lines;
    const int crossExtent = sideBySide ? area.height() : area.width();
    const int crossOrigin = sideBySide ? area.top() : area.left();
    const int stackOrigin = sideBySide ? area.left() : area.top();
    for (int line = 0; line < lines; ++line) {
        // Only the last extra lines get one window more.
        const int inLine = base + (line >= lines - extra ? 1 : 0);
        const int crossStart = SliceStart(crossOrigin, crossExtent, line, lines);
        const int crossEnd = SliceStart(crossOrigin, crossExtent, line + 1, lines);
        for (int i = 0; i < inLine; ++i) {
            const int start = SliceStart(stackOrigin, stackExtent, i, inLine);
            const int end = SliceStart(stackOrigin, stackExtent, i + 1, inLine);
            // sideBySide swaps the axes: windows run along x and lines along y.
            rects.append(sideBySide ? QRect(start, crossStart, end - start, crossEnd - crossStart)
                                    : QRect(crossStart, start, crossEnd - crossStart, end - start));
        }
    }
    return rects;
}
} // namespace

QList<QRect> TileHorizontal(const QRect& area, int count, int minHeight)
{
    return Tile(area, count, minHeight, false);
}

QList<QRect> TileVertical(const QRect& area, int count, int minWidth)
{
    return Tile(area, count, minWidth, true);
}

QList<QRect> Cascade(const QRect& area, int count, int step)
{
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    // A step below 1 is raised to 1, which keeps the division below defined.
    step = std::max(step, 1);
    const int room = std::min(area.width(), area.height()) / 2;
    // With area 400x300, step 30 and count 8: room 150, positions 6, size 250x150. Windows 6 and 7
    // restart at offsets 0 and 30.
    const int positions = std::clamp(room / step + 1, 1, count);
    const QSize size(area.width() - (positions - 1) * step, area.height() - (positions - 1) * step);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % positions) * step;
        rects.append(QRect(area.topLeft() + QPoint(offset, offset), size));
    }
    return rects;
}

QList<QRect> ArrangeIcons(const QRect& area, int count, const QSize& icon)
{
    QList<QRect> rects;
    if (count <= 0 || icon.isEmpty())
        return rects;
    // At least one icon per row, even when an icon is wider than the area.
    const int perRow = std::max(area.width() / icon.width(), 1);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        // Row 0 sits on the bottom edge at top + height - icon height, and each further row moves
        // up one icon height.
        rects.append(QRect(QPoint(area.left() + column * icon.width(),
                                  area.top() + area.height() - (row + 1) * icon.height()),
                           icon));
    }
    return rects;
}

QRect AreaAboveIcons(const QRect& area, int iconCount, const QSize& icon)
{
    if (iconCount <= 0 || icon.isEmpty())
        return area;
    const int perRow = std::max(area.width() / icon.width(), 1);
    const int rows = (iconCount + perRow - 1) / perRow;
    QRect above = area;
    // Only the height shrinks, by the icon rows, and never below 0; the top edge stays.
    above.setHeight(std::max(area.height() - rows * icon.height(), 0));
    return above;
}
