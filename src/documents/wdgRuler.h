#pragma once

// The ruler above a text window's editor: column numbers every ten columns, ticks, a mark at the
// caret column, shifted with the editor's horizontal scroll. Pressing or dragging on it picks the
// column under the mouse (the text window makes it the right edge).

#include <QWidget>

class TRuler : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cHeight = 20;

    explicit TRuler(QWidget* parent = nullptr);

    // The x of the left edge of column 1 (may be negative when scrolled) and a column's width.
    void SetGeometry(int origin, double columnWidth);
    // 0-based; -1 for no mark.
    void SetCaretColumn(int column);
    int Origin() const { return m_origin; }
    double ColumnWidth() const { return m_columnWidth; }
    int CaretColumn() const { return m_caretColumn; }
    // The column whose right boundary is nearest to x; at least 1.
    // The x of the left edge of a 0-based column.
    int ColumnX(int column) const;
    int ColumnAt(int x) const;

signals:
    void ColumnPicked(int column);
    void PickFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_origin = 0;
    double m_columnWidth = 8;
    int m_caretColumn = -1;
    bool m_dragging = false;
};
