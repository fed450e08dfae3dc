/*
 * Paints the hex editor's viewport, cell by cell, for the rows and columns that meet the exposed
 * rectangle. CellLook works out each cell's background, text, colour and font from the document
 * and the layout. paintEvent turns the exposed rectangle into rows from m_topRow and m_rowHeight.
 * It paints the horizontally scrolled columns, clipped right of FixedWidth, then columns 0 and 1
 * in the fixed strip, and last calls PaintCaret. One-character texts in the normal font come from
 * a cache of prepared QStaticText glyphs, and one painter pen and font are kept across cells so
 * that setters run only on a change.
 */
#include "hex/wdgHexEditor.h"

// Painting: the texts and colours of every cell, then the caret and the partner cell's frame
// over them. Only the rows and columns that meet the exposed rectangle are painted.

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace
{
QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// Each of red, green and blue replaced by 255 minus itself.
QColor Complement(const QColor& color)
{
    // For example (255, 0, 64) becomes (0, 255, 191).
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

// Indexed by a nibble, 0 to 15.
constexpr char cHexDigits[] = "0123456789ABCDEF";
} // namespace

QColor THexEditor::FontColor() const
{
    return ToQColor(m_fontSpec.Color);
}

// Starts from the background and font colours and returns them unchanged outside the layout's
// columns or m_rowCount, for the separator column and for byte cells past the data's end.
THexCellLook THexEditor::CellLook(int column, qint64 row) const
{
    THexCellLook look;
    look.Background = ToQColor(m_colors.Background);
    look.Foreground = FontColor();
    if (column < 0 || column >= m_layout.ColumnCount() || row < 0 || row >= m_rowCount)
        return look;

    const qint64 size = m_document->DataSize();
    // An empty document shows the empty offset text at column 0, row 0 only, and three spaces in
    // the offset colour in every other cell.
    if (size == 0) {
        look.Foreground = ToQColor(m_colors.Offset);
        look.Text = column == 0 && row == 0 ? m_layout.EmptyOffsetText(m_offsetSeparator)
                                            : QStringLiteral("   ");
        return look;
    }
    if (column == 0) {
        look.Foreground = ToQColor(m_colors.Offset);
        look.Text = m_layout.OffsetText(row, m_rowCount, m_offsetSeparator);
        return look;
    }
    if (column == 1) {
        const int marker = m_document->MarkerAt(row);
        if (marker >= 0) {
            // The marker number is added to '0', so marker 3 shows "3".
            look.Text = QString(QChar(u'0' + marker));
            look.Foreground = ToQColor(m_colors.PositionText);
            look.Background = ToQColor(m_colors.PositionBackground);
            look.MarkerFont = true;
        }
        return look;
    }
    if (column == m_layout.SeparatorColumn())
        return look;

    // An offset at or past the data size is a blank cell after the last byte.
    const qint64 offset = m_layout.CellToOffset(column, row);
    if (offset >= size)
        return look;
    const unsigned char byte = m_document->ByteAt(offset);
    const bool hex = m_layout.IsHexColumn(column);
    // A group whose index is even takes m_colors.OddColumn, an odd one m_colors.EvenColumn.
    const QColor group =
        ToQColor(m_layout.GroupOf(column) % 2 == 0 ? m_colors.OddColumn : m_colors.EvenColumn);
    // A hex column with even (column - 2) shows the high nibble and an odd one the low nibble, so
    // byte 0x3C reads '3' then 'C'.
    if (hex)
        look.Text = QString(QChar(cHexDigits[(column - 2) % 2 == 0 ? byte >> 4 : byte & 0x0F]));
    else
        look.Text = QString(HexDisplayChar(m_document->Translation(), byte));

    // Changed bytes take the changed colours in both panes, unchanged hex digits their group
    // colour, and unchanged characters keep the font colour.
    const bool changed = m_document->IsChanged(offset);
    if (changed) {
        look.Foreground = ToQColor(m_colors.ChangedText);
        look.Background = ToQColor(m_colors.ChangedBackground);
    } else if (hex) {
        look.Foreground = group;
    }
    if (m_document->IsSelected(offset)) {
        std::swap(look.Foreground, look.Background);
        // A selected digit shows the complement on its group's colour.
        if (!changed && hex)
            look.Foreground = Complement(group);
    }
    return look;
}

// Looks the character up by its UTF-16 code unit and, on a miss, prepares a plain-text static text
// with m_font and an identity transform and stores it, so each entry keeps the font of its first
// use.
const QStaticText& THexEditor::Glyph(QChar character) const
{
    auto it = m_glyphs.find(character.unicode());
    if (it == m_glyphs.end()) {
        QStaticText text{QString(character)};
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), m_font);
        it = m_glyphs.insert(character.unicode(), text);
    }
    return *it;
}

void THexEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, ToQColor(m_colors.Background));

    // For example m_topRow 100, m_rowHeight 16 and an exposed top of 40 give first row 102. With
    // no rows, lastRow is -1 and no row is painted.
    const qint64 firstRow = m_topRow + std::max(0, exposed.top()) / m_rowHeight;
    const qint64 lastRow =
        std::min(m_rowCount - 1, m_topRow + std::max(0, exposed.bottom()) / m_rowHeight);
    const int fixed = FixedWidth();
    // Added to viewport x to get layout x for the scrolled columns.
    const int scroll = horizontalScrollBar()->value();

    // Pen and font change rarely from one cell to the next; setting them costs more than a cell.
    painter.setFont(m_font);
    bool markerFont = false;
    // The painter's current pen colour, so the first cell sets a pen only when it differs.
    QColor pen = painter.pen().color();
    const auto paintCell = [&](int column, qint64 row) {
        const QRect cell = CellRect(column, row);
        const THexCellLook look = CellLook(column, row);
        painter.fillRect(cell, look.Background);
        // Blank cells get only their background, with no pen or font change.
        if (look.Text.isEmpty())
            return;
        if (look.Foreground != pen) {
            pen = look.Foreground;
            painter.setPen(pen);
        }
        if (look.MarkerFont != markerFont) {
            markerFont = look.MarkerFont;
            painter.setFont(markerFont ? m_markerFont : m_font);
        }
        // Offsets and marker digits are drawn with drawText at the baseline, the cell top plus the
        // ascent of the font in use.
        if (!markerFont && look.Text.size() == 1) {
            painter.drawStaticText(cell.topLeft(), Glyph(look.Text.front()));
            return;
        }
        const int ascent = markerFont ? m_markerAscent : m_ascent;
        painter.drawText(QPoint(cell.left(), cell.top() + ascent), look.Text);
    };

    // The scrolled columns first, kept right of the fixed ones; a glyph wider than its cell is
    // covered by the next cell's background.
    const QRect scrolled =
        exposed & QRect(fixed, 0, viewport()->width() - fixed, viewport()->height());
    if (!scrolled.isEmpty()) {
        painter.save();
        painter.setClipRect(scrolled);
        const int fromX = scrolled.left() + scroll;
        const int toX = scrolled.right() + scroll;
        const int columns = m_layout.ColumnCount();
        // The first left edge past fromX, searched from column 2; the column before it holds
        // fromX. With lefts 0, 60, 80, 100, 120 and fromX 105, the edge 120 at index 4 gives
        // column 3.
        const auto first =
            std::upper_bound(m_columnLeft.begin() + 2, m_columnLeft.end() - 1, fromX);
        const int firstColumn = std::max(2, int(first - m_columnLeft.begin()) - 1);
        for (qint64 row = firstRow; row <= lastRow; ++row) {
            // Stops at the first column whose left edge lies past the clip's right end.
            for (int column = firstColumn; column < columns && ColumnLeft(column) <= toX; ++column)
                paintCell(column, row);
        }
        painter.restore();
    }
    const QRect fixedPart = exposed & QRect(0, 0, fixed, viewport()->height());
    if (!fixedPart.isEmpty()) {
        painter.save();
        painter.setClipRect(fixedPart);
        for (qint64 row = firstRow; row <= lastRow; ++row) {
            // A zero-width offset column is not painted.
            if (ColumnWidth(0) > 0)
                paintCell(0, row);
            paintCell(1, row);
        }
        painter.restore();
    }
    // Last, so the inverting caret lands on finished cells.
    PaintCaret(painter);
}

// Draws only with focus and for a caret row from m_topRow through m_topRow + VisibleRows(). It is
// clipped to the scrolled area, so it never covers columns 0 and 1.
void THexEditor::PaintCaret(QPainter& painter) const
{
    if (!hasFocus())
        return;
    const qint64 row = CaretRow();
    if (row < m_topRow || row > m_topRow + VisibleRows())
        return;
    const int fixed = FixedWidth();
    painter.save();
    painter.setClipRect(QRect(fixed, 0, viewport()->width() - fixed, viewport()->height()));

    // The caret is drawn inverting, like a system caret: the complement of CursorFrame over a
    // white background gives CursorFrame, and the digit under it stays readable.
    const int column = CaretColumn();
    const QRect cell = CellRect(column, row);
    // The block fills the cell width and the row height less 2. With m_rowHeight 18 the height is
    // 16 and a bottom line covers pixels 14 and 15, while a left line is 2 pixels wide, or the
    // cell width if that is less.
    const int height = m_rowHeight - 2;
    QRect caret(cell.left(), cell.top(), m_cellWidth, height);
    if (m_caretStyle == TCaretStyle::csLeftLine)
        caret.setWidth(std::min(2, m_cellWidth));
    else if (m_caretStyle == TCaretStyle::csBottomLine)
        caret = QRect(cell.left(), cell.top() + height - 2, m_cellWidth, 2);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret, Complement(ToQColor(m_colors.CursorFrame)));

    // The partner frame is one pixel narrower and lower than the cell, so its outline stays inside
    // the cell.
    if (m_document->DataSize() > 0) {
        const QRect partner = CellRect(m_layout.PartnerColumn(column), row);
        const QRect frame(partner.left(), partner.top(), m_cellWidth - 1, m_rowHeight - 1);
        // The dotted frame is drawn while the XOR mode is still set, which inverts what it covers;
        // the other branch goes back to SourceOver for a solid CursorFrame outline.
        if (m_focusFrame) {
            // A dotted focus rectangle, inverting what it covers.
            painter.setPen(QPen(Qt::white, 0, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        } else {
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setPen(QPen(ToQColor(m_colors.CursorFrame), 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        }
    }
    // Gives the caller its clip and composition mode back.
    painter.restore();
}
