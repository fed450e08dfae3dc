/*
 * Draws a column ruler whose columns follow the origin and width that SetGeometry sets, and turns
 * mouse presses and drags into column picks. ColumnX maps a 0-based column to a pixel and ColumnAt
 * maps a pixel back. Painting and the mouse handlers both go through these two, so the ticks, the
 * caret mark and the picks stay lined up. The setters repaint only when a value changes.
 */
#include "documents/wdgRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

TRuler::TRuler(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(cHeight);
    setAutoFillBackground(false);
    setCursor(Qt::SizeHorCursor);
}

void TRuler::SetGeometry(int origin, double columnWidth)
{
    // A width of at least one pixel keeps the divisions in ColumnAt and paintEvent away from zero
    // and from huge column counts.
    columnWidth = std::max(columnWidth, 1.0);
    if (origin == m_origin && columnWidth == m_columnWidth)
        return;
    m_origin = origin;
    m_columnWidth = columnWidth;
    update();
}

void TRuler::SetCaretColumn(int column)
{
    if (column == m_caretColumn)
        return;
    m_caretColumn = column;
    update();
}

int TRuler::ColumnX(int column) const
{
    return m_origin + int(std::lround(column * m_columnWidth));
}

// Rounds to the nearest column boundary. With origin 10 and width 8, x 35 gives 25 / 8 = 3.125, so
// column 3. Any x at or left of the origin gives 1.
int TRuler::ColumnAt(int x) const
{
    const double columns = double(x - m_origin) / m_columnWidth;
    return std::max(1, int(std::lround(columns)));
}

void TRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(Qt::black);
    painter.drawLine(0, height() - 1, width(), height() - 1);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(9);
    painter.setFont(font);

    // Only the columns inside the strip are drawn, however far the editor is scrolled.
    const int first = std::max(0, int(-m_origin / m_columnWidth));
    // With origin -100, width 8 and a 400-pixel strip, columns 12 through 63 are drawn. The extra
    // column covers the partial one at the right edge.
    const int last = int((width() - m_origin) / m_columnWidth) + 1;
    for (int column = first; column <= last; ++column) {
        const int x = ColumnX(column);
        // Ticks are 6 pixels long on every tenth column, 4 on every fifth and 2 otherwise. Only
        // the tenth columns past 0 get a number.
        const int tick = column % 10 == 0 ? 6 : column % 5 == 0 ? 4 : 2;
        painter.drawLine(x, height() - 1 - tick, x, height() - 1);
        if (column % 10 == 0 && column > 0)
            painter.drawText(QRect(x - 20, 0, 40, height() - 7), Qt::AlignHCenter | Qt::AlignBottom,
                             QString::number(column));
    }
    // The caret mark is a small triangle that spans the caret's column and points down to the
    // baseline.
    if (m_caretColumn >= 0) {
        const int x = ColumnX(m_caretColumn);
        const int next = ColumnX(m_caretColumn + 1);
        const QPoint mark[] = {
            {x, height() - 5}, {next, height() - 5}, {(x + next) / 2, height() - 1}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(mark, 3);
    }
}

void TRuler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // A press alone is a complete pick. The release repeats both signals with the mouse's final
    // position.
    emit ColumnPicked(ColumnAt(event->position().toPoint().x()));
    emit PickFinished();
}

void TRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        emit ColumnPicked(ColumnAt(event->position().toPoint().x()));
}

void TRuler::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    emit ColumnPicked(ColumnAt(event->position().toPoint().x()));
    emit PickFinished();
}
