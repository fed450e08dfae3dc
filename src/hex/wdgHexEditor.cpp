/*
 * Builds the hex grid's geometry from the document's row count, a THexLayout and the font's cell
 * size, and keeps the view scrolled by rows. Every setting that changes the font or the layout
 * ends in RefreshLayout, which recomputes the column edges in m_columnLeft and both scroll bars.
 * UpdateFontMetrics has to run before RefreshLayout, because the edges are cell counts times
 * m_cellWidth. m_topRow holds the vertical position: the scroll bar shows it divided by
 * m_rowScale, and only scrollContentsBy turns the bar's value back into a row, and only when the
 * bar moved by itself. Document change notices recompute the layout when the row count changes and
 * scroll when the caret moved.
 */
#include "hex/wdgHexEditor.h"

// Construction, the published settings, geometry and scrolling. Painting is in
// wdgHexEditorPaint.cpp, keys and the mouse in wdgHexEditorInput.cpp.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace
{
// The control's starting font; UpdateFontMetrics turns Size into pixels and falls back to the
// desktop's fixed-pitch face when this family is not installed.
TFontSpec FormFont()
{
    TFontSpec font;
    font.Name = QStringLiteral("Courier New");
    font.Size = 10; // 13 pixels at 96 dots per inch
    font.Bold = true;
    font.Color = clWindowText;
    font.Charset = 1;
    return font;
}

// The scroll bar holds an int; beyond that many rows it moves in steps of several rows.
constexpr qint64 cScrollBarRows = std::numeric_limits<int>::max() / 2;
} // namespace

THexEditor::THexEditor(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_fontSpec(FormFont())
{
    m_document = new THexDocument(this);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_document, &THexDocument::Changed, this, &THexEditor::OnDocumentChanged);
    connect(m_document, &THexDocument::StateChanged, this, &THexEditor::StateChanged);
    // Built from the document's BytesPerLine so the two agree from the start, with two bytes per
    // column and hexadecimal offsets as the starting grouping and style.
    m_layout = THexLayout(m_document->BytesPerLine(), 2, TOffsetDisplayStyle::odHex);
    // Seeded with the current caret so that OnDocumentChanged scrolls only once the document
    // really moves it.
    m_lastCaret = m_document->Caret();
    // Font metrics come before the layout, because RefreshLayout multiplies cell counts by
    // m_cellWidth.
    UpdateFontMetrics();
    RefreshLayout();
}

THexEditor::~THexEditor()
{
    // The document goes first, so that its signals cannot reach a half-destroyed widget.
    disconnect(m_document, nullptr, this, nullptr);
    // The document is also a child of the widget; deleting it here takes it out of the children,
    // so QObject's own cleanup does not delete it a second time.
    delete m_document;
    m_document = nullptr;
}

// ---- Settings ----

TFontSpec THexEditor::HexFont() const
{
    return m_fontSpec;
}

void THexEditor::SetHexFont(const TFontSpec& font)
{
    m_fontSpec = font;
    UpdateFontMetrics();
    RefreshLayout();
}

int THexEditor::FontSize() const
{
    return m_fontSpec.Size;
}

void THexEditor::SetFontSize(int points)
{
    TFontSpec font = m_fontSpec;
    font.Size = points;
    SetHexFont(font);
}

int THexEditor::BytesPerLine() const
{
    return m_layout.BytesPerLine();
}

bool THexEditor::SetBytesPerLine(int bytesPerLine)
{
    // Only 1 to 256 bytes per row are accepted; the current value returns true without changing
    // anything.
    if (bytesPerLine < 1 || bytesPerLine > 256)
        return false;
    if (bytesPerLine == m_layout.BytesPerLine())
        return true;
    // The caret stays on its byte and column kind (on the byte's first digit) and the selection
    // on its bytes; both are kept in byte terms, only rows change.
    THexCaret caret = m_document->Caret();
    const qint64 anchor = m_document->SelAnchor();
    const qint64 lower = m_document->SelLower();
    const qint64 upper = m_document->SelUpper();
    const bool selecting = m_document->Selecting();
    // The layout first: the document's change notice repaints with it.
    const THexLayout previous = m_layout;
    m_layout = THexLayout(bytesPerLine, m_layout.BytesPerColumn(), m_layout.OffsetDisplay());
    if (!m_document->SetBytesPerLine(bytesPerLine)) {
        m_layout = previous;
        return false;
    }
    // A hex caret on its second digit lands on the byte's first digit in the new layout.
    caret.Nibble = 0;
    m_document->SetCaret(caret);
    // The selection is rebuilt only if the document's row change moved it: it is cleared, then
    // extended from the saved anchor to whichever saved end is not the anchor, so an anchor at 40
    // with bounds 10..40 extends back to 10.
    if (m_document->SelAnchor() != anchor || m_document->SelLower() != lower ||
        m_document->SelUpper() != upper) {
        m_document->ClearSelection();
        if (anchor >= 0)
            m_document->ExtendSelection(anchor, anchor == lower ? upper : lower);
    }
    // The selecting state saved above is put back after the clearing and extending.
    m_document->SetSelecting(selecting);
    RefreshLayout();
    // The new row width moves the caret's row, so the view follows it.
    EnsureCaretVisible();
    return true;
}

int THexEditor::BytesPerColumn() const
{
    return m_layout.BytesPerColumn();
}

bool THexEditor::SetBytesPerColumn(int bytesPerColumn)
{
    if (bytesPerColumn < 1)
        return false;
    // Grouping changes only the layout's columns; the caret and selection are kept in byte terms
    // and stay as they are.
    if (bytesPerColumn != m_layout.BytesPerColumn()) {
        m_layout = THexLayout(m_layout.BytesPerLine(), bytesPerColumn, m_layout.OffsetDisplay());
        RefreshLayout();
    }
    return true;
}

TCaretStyle THexEditor::CaretStyle() const
{
    return m_caretStyle;
}

void THexEditor::SetCaretStyle(TCaretStyle style)
{
    m_caretStyle = style;
    viewport()->update();
}

THexColors THexEditor::Colors() const
{
    return m_colors;
}

void THexEditor::SetColors(const THexColors& colors)
{
    m_colors = colors;
    viewport()->update();
}

TOffsetDisplayStyle THexEditor::OffsetDisplay() const
{
    return m_layout.OffsetDisplay();
}

void THexEditor::SetOffsetDisplay(TOffsetDisplayStyle style)
{
    if (style == m_layout.OffsetDisplay())
        return;
    // A different offset style can change the offset column's width, so the column edges are
    // recomputed.
    m_layout = THexLayout(m_layout.BytesPerLine(), m_layout.BytesPerColumn(), style);
    RefreshLayout();
}

QChar THexEditor::OffsetSeparator() const
{
    return m_offsetSeparator;
}

void THexEditor::SetOffsetSeparator(QChar separator)
{
    m_offsetSeparator = separator;
    viewport()->update();
}

bool THexEditor::FocusFrame() const
{
    return m_focusFrame;
}

void THexEditor::SetFocusFrame(bool on)
{
    m_focusFrame = on;
    viewport()->update();
}

TTranslationType THexEditor::Translation() const
{
    return m_document->Translation();
}

void THexEditor::SetTranslation(TTranslationType translation)
{
    if (translation == m_document->Translation())
        return;
    m_document->SetTranslation(translation);
    // Only the character column's text depends on the translation, so a repaint is enough.
    viewport()->update();
}

bool THexEditor::ReadOnlyView() const
{
    return m_readOnlyView;
}

void THexEditor::SetReadOnlyView(bool on)
{
    // Only input consults this flag, so nothing is repainted.
    m_readOnlyView = on;
}

bool THexEditor::InsertMode() const
{
    return m_insertMode;
}

// ---- Geometry ----

void THexEditor::UpdateFontMetrics()
{
    QFont font(m_fontSpec.Name);
    // Sizes are points as the settings keep them; the pixel height follows the screen's
    // resolution the way the font dialogs computed it (10 points at 96 dots per inch: 13 pixels).
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Adding 36, half of 72, rounds to the nearest pixel: 11 points at 96 dots per inch give (1056
    // + 36) / 72 = 15 pixels for an exact 14.67; a zero or negative size still gives 1 pixel.
    font.setPixelSize(std::max(1, (m_fontSpec.Size * dpi + 36) / 72));
    font.setBold(m_fontSpec.Bold);
    font.setItalic(m_fontSpec.Italic);
    font.setUnderline(m_fontSpec.Underline);
    font.setStrikeOut(m_fontSpec.StrikeOut);
    font.setStyleHint(QFont::TypeWriter);
    // A face this system does not have would be replaced by some proportional one: take the
    // desktop's fixed-pitch face instead.
    if (QFontInfo(font).family().compare(m_fontSpec.Name, Qt::CaseInsensitive) != 0)
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    m_font = font;
    // Glyphs laid out in the previous font no longer match, so the cache starts empty.
    m_glyphs.clear();

    const QFontMetrics metrics(m_font);
    // The advance of w sets the width of every cell, at least 1 pixel.
    m_cellWidth = std::max(1, metrics.horizontalAdvance(u'w'));
    // Two pixels of spacing between rows on top of the font's height.
    m_rowHeight = metrics.height() + 2;
    m_ascent = metrics.ascent();

    m_markerFont = QFont(QStringLiteral("Arial"));
    m_markerFont.setStyleHint(QFont::SansSerif);
    m_markerFont.setBold(m_fontSpec.Bold);
    // Marker numbers use three quarters of the grid's pixel size, rounded: 13 pixels give (39 + 2)
    // / 4 = 10.
    m_markerFont.setPixelSize(std::max(1, (m_font.pixelSize() * 3 + 2) / 4));
    m_markerAscent = QFontMetrics(m_markerFont).ascent();
}

void THexEditor::RefreshLayout()
{
    // The row count feeds both the column widths, since ColumnCells is given it, and the scroll
    // range; OnDocumentChanged calls this again whenever the count changes.
    m_rowCount = m_document->RowCount();
    const int columns = m_layout.ColumnCount();
    // One more entry than columns: the last holds the total content width, so ColumnWidth can
    // subtract neighbouring edges for every column.
    m_columnLeft.assign(columns + 1, 0);
    int left = 0;
    for (int column = 0; column < columns; ++column) {
        m_columnLeft[column] = left;
        left += m_layout.ColumnCells(column, m_rowCount) * m_cellWidth;
    }
    m_columnLeft[columns] = left;
    UpdateScrollBars();
    updateGeometry();
    viewport()->update();
}

int THexEditor::VisibleRows() const
{
    // A viewport shorter than a row still counts as one row, which keeps page moves and MaxTopRow
    // from working with zero.
    return std::max(1, viewport()->height() / std::max(1, m_rowHeight));
}

qint64 THexEditor::MaxTopRow() const
{
    // The top row that puts the last row at the bottom of the view; 0 when all rows fit.
    return std::max<qint64>(0, m_rowCount - VisibleRows());
}

void THexEditor::UpdateScrollBars()
{
    const qint64 maxTop = MaxTopRow();
    // Rows per bar step: a maxTop below cScrollBarRows gives 1; maxTop 3,000,000,000 against
    // 1,073,741,823 gives 3, and the range below becomes 1,000,000,000, within an int.
    m_rowScale = int(maxTop / cScrollBarRows) + 1;
    // A shrinking document or a taller viewport may leave the top row past the new maximum.
    m_topRow = std::clamp<qint64>(m_topRow, 0, maxTop);
    // setValue below calls scrollContentsBy, which must not recompute m_topRow from the scaled
    // value and so lose the rows between two steps.
    m_syncingScrollBars = true;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, int((maxTop + m_rowScale - 1) / m_rowScale));
    vertical->setSingleStep(1);
    vertical->setPageStep(std::max(1, VisibleRows() / m_rowScale));
    vertical->setValue(int(m_topRow / m_rowScale));
    QScrollBar* horizontal = horizontalScrollBar();
    // Horizontal scrolling is in pixels and covers however far the content extends past the
    // viewport.
    horizontal->setRange(0, std::max(0, ContentWidth() - viewport()->width()));
    horizontal->setSingleStep(m_cellWidth);
    // A page is the part of the viewport not taken by the fixed columns.
    horizontal->setPageStep(std::max(m_cellWidth, viewport()->width() - FixedWidth()));
    m_syncingScrollBars = false;
}

int THexEditor::FixedWidth() const
{
    // Columns 0 and 1 stay put when scrolling horizontally, so column 2's left edge is their total
    // width; it is 0 until the layout has been computed.
    return m_columnLeft.size() > 2 ? m_columnLeft[2] : 0;
}

int THexEditor::ContentWidth() const
{
    return m_columnLeft.empty() ? 0 : m_columnLeft.back();
}

int THexEditor::ColumnLeft(int column) const
{
    // at() throws for a column outside the computed edges rather than reading past them.
    return m_columnLeft.at(column);
}

int THexEditor::ColumnWidth(int column) const
{
    return m_columnLeft.at(column + 1) - m_columnLeft.at(column);
}

int THexEditor::CellWidth() const
{
    return m_cellWidth;
}

int THexEditor::RowHeight() const
{
    return m_rowHeight;
}

qint64 THexEditor::TopRow() const
{
    return m_topRow;
}

void THexEditor::SetTopRow(qint64 row)
{
    const qint64 top = std::clamp<qint64>(row, 0, MaxTopRow());
    if (top == m_topRow)
        return;
    m_topRow = top;
    m_syncingScrollBars = true;
    verticalScrollBar()->setValue(int(m_topRow / m_rowScale));
    m_syncingScrollBars = false;
    viewport()->update();
    updateMicroFocus();
}

QRect THexEditor::CellRect(int column, qint64 row) const
{
    if (column < 0 || column >= m_layout.ColumnCount())
        return {};
    // Columns 0 and 1 ignore the horizontal scroll.
    const int scroll = column < 2 ? 0 : horizontalScrollBar()->value();
    const qint64 y = (row - m_topRow) * m_rowHeight;
    // Rows far from the view are clamped to ±16,777,216 pixels so the int rectangle cannot
    // overflow; such rows still lie outside the viewport.
    const int top = int(std::clamp<qint64>(y, -(1 << 24), 1 << 24));
    return QRect(ColumnLeft(column) - scroll, top, ColumnWidth(column), m_rowHeight);
}

bool THexEditor::CellAt(const QPoint& point, bool clamp, int& column, qint64& row) const
{
    const int y = point.y();
    // Rounds toward minus infinity so that points above the viewport give negative row offsets:
    // with 16-pixel rows, y = -1 and y = -16 give -1, and y = -17 gives -2.
    qint64 at = m_topRow + (y >= 0 ? y / m_rowHeight : -1 - (-y - 1) / m_rowHeight);
    if (at < 0 || at >= m_rowCount) {
        if (!clamp)
            return false;
        // Dragging above or below the rows keeps to the first or the last row.
        at = std::clamp<qint64>(at, 0, m_rowCount - 1);
    }
    row = at;
    const int fixed = FixedWidth();
    if (point.x() < fixed) {
        // While dragging, the fixed columns count as the first scrolled column.
        if (clamp) {
            column = 2;
            return true;
        }
        if (point.x() < 0)
            return false;
        // Unclamped, the point picks column 0 or 1 by column 1's left edge.
        column = point.x() < ColumnLeft(1) ? 0 : 1;
        return true;
    }
    // From here on x is in content pixels, matching m_columnLeft.
    const int x = point.x() + horizontalScrollBar()->value();
    if (x >= ContentWidth()) {
        if (!clamp)
            return false;
        column = m_layout.ColumnCount() - 1;
        return true;
    }
    // The column whose span holds x: the last left edge not beyond it.
    const auto edge = std::upper_bound(m_columnLeft.begin() + 2, m_columnLeft.end(), x);
    // The search starts at column 2's edge, and here x is at least FixedWidth and below
    // ContentWidth, so the result is a column from 2 to the last; x on column 3's left edge finds
    // column 4's edge and gives 3.
    column = int(edge - m_columnLeft.begin()) - 1;
    return true;
}

int THexEditor::CaretColumn() const
{
    // An empty document has only the first hex cell.
    if (m_document->DataSize() == 0)
        return m_layout.FirstHexColumn();
    const THexCaret caret = m_document->Caret();
    const int column = m_layout.OffsetToColumn(caret.Offset, caret.InCharacters);
    // A hex byte takes two cells, one per digit, so the nibble is added to the column of the
    // byte's first digit.
    return caret.InCharacters ? column : column + caret.Nibble;
}

qint64 THexEditor::CaretRow() const
{
    if (m_document->DataSize() == 0)
        return 0;
    return m_layout.OffsetToRow(m_document->Caret().Offset);
}

QRect THexEditor::CaretRect() const
{
    const qint64 row = CaretRow();
    // One row past the visible count is allowed because a partly shown row at the bottom can still
    // show the caret.
    if (row < m_topRow || row >= m_topRow + VisibleRows() + 1)
        return {};
    const QRect cell = CellRect(CaretColumn(), row);
    // The caret's column may be scrolled out of view horizontally.
    if (!cell.intersects(viewport()->rect()))
        return {};
    return cell;
}

void THexEditor::EnsureCaretVisible()
{
    const qint64 row = CaretRow();
    const int visible = VisibleRows();
    // Scrolls the least: a caret above the view becomes the top row, one below it the bottom row.
    if (row < m_topRow)
        SetTopRow(row);
    else if (row >= m_topRow + visible)
        SetTopRow(row - visible + 1);

    // Horizontally the caret's cell goes into the scrolled part of the viewport.
    const int column = CaretColumn();
    const int left = ColumnLeft(column);
    const int right = left + m_cellWidth;
    const int shown = std::max(m_cellWidth, viewport()->width() - FixedWidth());
    QScrollBar* horizontal = horizontalScrollBar();
    const int scroll = horizontal->value();
    // Both sides are measured from column 2's edge, like the scroll bar's value. With 8-pixel
    // cells, fixed columns 96 wide and a 400-pixel viewport, 304 pixels show; a caret cell at 500
    // ends at 508, 412 exceeds 304, and the bar goes to 108.
    if (left - FixedWidth() < scroll)
        horizontal->setValue(left - FixedWidth());
    else if (right - FixedWidth() > scroll + shown)
        horizontal->setValue(right - FixedWidth() - shown);
}

void THexEditor::scrollContentsBy(int, int)
{
    if (!m_syncingScrollBars) {
        const QScrollBar* vertical = verticalScrollBar();
        // A move of the bar that this code did not make is turned back into rows: the bar's end
        // maps to the last page, and any other value is multiplied by the scale, so value 10 with
        // scale 3 gives top row 30.
        m_topRow = vertical->value() >= vertical->maximum()
                       ? MaxTopRow()
                       : std::min<qint64>(qint64(vertical->value()) * m_rowScale, MaxTopRow());
    }
    viewport()->update();
    updateMicroFocus();
}

void THexEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The visible row count and the width change with the viewport, and with them the scroll
    // ranges and the maximum top row.
    UpdateScrollBars();
}

QSize THexEditor::viewportSizeHint() const
{
    // Asks for the full content width and 24 rows.
    return QSize(ContentWidth(), 24 * m_rowHeight);
}

void THexEditor::OnDocumentChanged()
{
    // A changed row count moves the column widths and the scroll range, so only then is the layout
    // recomputed.
    if (m_document->RowCount() != m_rowCount)
        RefreshLayout();
    const THexCaret caret = m_document->Caret();
    // Compared with the caret as last seen, so byte edits that leave the caret in place do not
    // scroll the view.
    if (!(caret == m_lastCaret)) {
        m_lastCaret = caret;
        EnsureCaretVisible();
        updateMicroFocus();
    }
    viewport()->update();
}

void THexEditor::PostStateNotice()
{
    // Queued, so StateChanged is emitted once control returns to the event loop, after the key
    // handling that changed the state.
    QMetaObject::invokeMethod(this, &THexEditor::StateChanged, Qt::QueuedConnection);
}
