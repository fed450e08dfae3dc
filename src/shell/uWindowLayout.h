#pragma once

// Where the Window menu's arrangements put the child windows: rectangles in the coordinates of the
// area that holds them, one per window, in the order the windows are given.

#include <QList>
#include <QRect>
#include <QSize>

// One above the other, each the area's full width. When a window would be lower than minHeight,
// the windows go into as many side-by-side columns as needed, the columns' counts differing by
// one at most (the later columns take the extra window).
QList<QRect> TileHorizontal(const QRect& area, int count, int minHeight);
// Side by side, each the area's full height; rows of them when a window would be narrower than
// minWidth.
QList<QRect> TileVertical(const QRect& area, int count, int minWidth);
// Each window step pixels right of and below the one before, all of one size. When the windows
// would get smaller than half the area, the staircase starts again at the top-left corner.
QList<QRect> Cascade(const QRect& area, int count, int step);
// Minimised windows of the given size along the bottom edge from the left; a row that is full
// continues in the row above.
QList<QRect> ArrangeIcons(const QRect& area, int count, const QSize& icon);
// The part of the area that tiling uses while iconCount minimised windows lie along its bottom.
QRect AreaAboveIcons(const QRect& area, int iconCount, const QSize& icon);
