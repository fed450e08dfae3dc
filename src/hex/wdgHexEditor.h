#pragma once

// THexEditor: the hex editor control. It paints its own grid over a THexDocument (offsets,
// marker numbers, hex digits in groups of BytesPerColumn, a blank separator and the characters)
// and turns keys and mouse clicks into caret moves, selections and byte changes. Geometry comes
// from THexLayout; the vertical scroll bar counts rows (several rows a step once there are more
// than an int holds), so documents of any size scroll.
//
// Editing always overwrites; bytes are inserted only through the document's InsertBuffer. Only
// the visible rows are painted, each reading its bytes through the document's view window.

#include "hex/uHexDocument.h"
#include "hex/uHexLayout.h"
#include "platform/uHexEditorProperties.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <vector>

class QPainter;

// What one cell is painted with: its text (drawn at the cell's top-left corner) and colours.
struct THexCellLook {
    QString Text;
    QColor Foreground;
    QColor Background;
    bool MarkerFont = false; // the marker column's smaller font
};

class THexEditor : public QAbstractScrollArea, public THexEditorProperties
{
    Q_OBJECT

public:
    // Form values of the hex page: "Courier New" 13 pixels bold, odHex, ":" separator, csFull,
    // focus frame on, the page's colours, no border.
    explicit THexEditor(QWidget* parent = nullptr);
    ~THexEditor() override;

    THexDocument& Document() const { return *m_document; }

    // THexEditorProperties. Changing BytesPerLine keeps the caret on its byte and column kind
    // and keeps the selection.
    TFontSpec HexFont() const override;
    void SetHexFont(const TFontSpec& font) override;
    int BytesPerLine() const override;
    bool SetBytesPerLine(int bytesPerLine) override;
    int BytesPerColumn() const override;
    bool SetBytesPerColumn(int bytesPerColumn) override;
    TCaretStyle CaretStyle() const override;
    void SetCaretStyle(TCaretStyle style) override;
    THexColors Colors() const override;
    void SetColors(const THexColors& colors) override;

    TOffsetDisplayStyle OffsetDisplay() const;
    void SetOffsetDisplay(TOffsetDisplayStyle style);
    QChar OffsetSeparator() const;
    void SetOffsetSeparator(QChar separator);
    bool FocusFrame() const;
    void SetFocusFrame(bool on);
    TTranslationType Translation() const;
    void SetTranslation(TTranslationType translation);
    // Blocks typing and the Ctrl+Delete removal.
    bool ReadOnlyView() const;
    void SetReadOnlyView(bool on);
    // Toggled by the Insert key; editing overwrites either way.
    bool InsertMode() const;

    // Font size in points, for the larger and smaller font commands.
    int FontSize() const;
    void SetFontSize(int points);

    // The grid's cell size in pixels (w and the row height) and the first visible row.
    int CellWidth() const;
    int RowHeight() const;
    qint64 TopRow() const;
    void SetTopRow(qint64 row);
    // Rows that fit in the viewport.
    int VisibleRows() const;
    // The caret's cell in viewport coordinates (empty when it is not visible); the replace
    // question is placed by it.
    QRect CaretRect() const;
    // Scrolls so that the caret's row is visible.
    void EnsureCaretVisible();

    // The caret's cell: column 2 of row 0 in an empty document.
    int CaretColumn() const;
    qint64 CaretRow() const;
    // A cell's rectangle in viewport coordinates (it may lie outside the viewport).
    QRect CellRect(int column, qint64 row) const;
    // The text and colours the painter uses for a cell (the caret and the partner frame are
    // drawn over them); for tests and the painter alike.
    THexCellLook CellLook(int column, qint64 row) const;
    QString CellText(int column, qint64 row) const { return CellLook(column, row).Text; }

signals:
    // The document's state notice (queued, once per change).
    void StateChanged();

protected:
    // Takes the keys the control handles before the window's shortcuts can (Ctrl+digits for the
    // markers, Tab, Ctrl+T, Insert, the navigation keys, typed characters, ...).
    bool event(QEvent* event) override;
    QSize viewportSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override; // Tab goes to the partner column
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // A left press or double click: the caret to the clicked cell, the selection cleared; a
    // single press also starts selecting.
    void LeftClick(QMouseEvent& event, bool startSelecting);
    // Geometry (wdgHexEditor.cpp).
    void UpdateFontMetrics();
    void RefreshLayout();
    void UpdateScrollBars();
    qint64 MaxTopRow() const;
    int FixedWidth() const;
    int ContentWidth() const;
    int ColumnLeft(int column) const; // in content pixels; fixed columns are not scrolled
    int ColumnWidth(int column) const;
    // The cell under a viewport point; false when there is none. With clamp, a point outside the
    // grid gives the nearest cell (dragging past the edges).
    bool CellAt(const QPoint& point, bool clamp, int& column, qint64& row) const;
    void OnDocumentChanged();

    // Painting (wdgHexEditorPaint.cpp).
    QColor FontColor() const;
    // One character laid out once in the grid's font: most cells hold a single character, and
    // laying text out again for every cell costs more than drawing it.
    const QStaticText& Glyph(QChar character) const;
    void PaintCaret(QPainter& painter) const;

    // Input (wdgHexEditorInput.cpp).
    // The grid's "may this cell become current" check and the move itself; false when refused
    // (a redirected move to the last byte counts as taken).
    bool MoveCaretTo(int column, qint64 row);
    bool HandleNavigationKey(QKeyEvent* event);
    bool IsHandledShortcut(const QKeyEvent* event) const;
    void TypeCharacter(QChar character);
    void ScrollRows(qint64 rows);
    void PostStateNotice();

    THexDocument* m_document = nullptr; // a child
    THexLayout m_layout;
    TFontSpec m_fontSpec;
    QFont m_font;
    QFont m_markerFont;
    int m_cellWidth = 8;
    int m_rowHeight = 16;
    int m_ascent = 12;
    int m_markerAscent = 9;
    mutable QHash<char16_t, QStaticText> m_glyphs; // for m_font; emptied when it changes
    THexColors m_colors;
    QChar m_offsetSeparator = u':';
    bool m_focusFrame = true;
    TCaretStyle m_caretStyle = TCaretStyle::csFull;
    bool m_readOnlyView = false;
    bool m_insertMode = false;

    // Scrolling: the vertical bar counts rows, scaled down by m_rowScale when there are more
    // rows than an int holds; m_topRow is the authority, the bar follows it.
    qint64 m_topRow = 0;
    qint64 m_rowCount = 1;
    int m_rowScale = 1;
    bool m_syncingScrollBars = false;
    // Left edges of the columns in content pixels, one more entry than columns.
    std::vector<int> m_columnLeft;

    // Input state: whether the left button is held (dragging) and whether the key being handled
    // carries Shift; the grid's current-cell rules depend on both.
    bool m_leftButtonDown = false;
    bool m_shiftDown = false;
    // The caret as last seen, to scroll it into view when the document moved it.
    THexCaret m_lastCaret;
};
