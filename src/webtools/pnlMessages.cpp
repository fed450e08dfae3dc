/*
 * Implements the validator's dock panel: a QListWidget of message texts painted by a custom
 * delegate, with m_rows holding each row's line and column at the same index. SetRows refills both
 * together, and a double click, Enter or Space (through the event filter) or a direct call to
 * ActivateRow emits GoToRequested for a row.
 */
#include "webtools/pnlMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace
{
// Fixed at 16 pixels to match the arrow's 16 by 16 box; with uniform item sizes the view can take
// every row's height from this one value.
constexpr int cRowHeight = 16;

// A selected row is filled from 16 pixels in and marked by an arrow before its text; the text
// starts 20 pixels in.
class TMessageDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // save and restore keep the pen and font set here from leaking into the painting of the
        // next row.
        painter->save();
        const QRect row = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        if (selected) {
            // The highlight starts 16 pixels in; the first 16 pixels get the base colour, so the
            // arrow stands on the background and not on the highlight.
            painter->fillRect(row.adjusted(16, 0, 0, 0), palette.brush(QPalette::Highlight));
            painter->fillRect(QRect(row.left(), row.top(), 16, row.height()),
                              palette.brush(QPalette::Base));
            const QIcon arrow = QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
            arrow.paint(painter, QRect(row.left(), row.top(), 16, 16));
            painter->setPen(palette.color(QPalette::HighlightedText));
        } else {
            painter->fillRect(row, palette.brush(QPalette::Base));
            painter->setPen(palette.color(QPalette::Text));
        }
        painter->setFont(option.font);
        // The text starts 20 pixels in, 4 pixels past the arrow column, for selected and
        // unselected rows alike, so it does not shift when a row is selected.
        painter->drawText(row.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = row;
            focus.palette = palette;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is overridden; the width stays as the base delegate measures it.
        size.setHeight(cRowHeight);
        return size;
    }
};
} // namespace

TPanelMessages::TPanelMessages(QWidget* parent)
    : QDockWidget(QStringLiteral("Web Validator"), parent)
{
    setObjectName(QStringLiteral("winMessages"));
    lbMessage = new QListWidget(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setUniformItemSizes(true);
    lbMessage->setItemDelegate(new TMessageDelegate(lbMessage));
    lbMessage->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    lbMessage->setFont(font);
    // The filter is what lets Enter and Space activate the current row.
    lbMessage->installEventFilter(this);
    setWidget(lbMessage);
    connect(lbMessage, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ActivateRow(lbMessage->row(item)); });
}

void TPanelMessages::SetRows(const QList<TWebMessageRow>& rows)
{
    // The count check catches a list emptied through List() while m_rows still holds the same
    // rows; in that case the list is refilled.
    if (rows == m_rows && lbMessage->count() == rows.size())
        return;
    // Both values are read before clear(), which resets the current row and the scroll position.
    const int selected = lbMessage->currentRow();
    const int top = lbMessage->verticalScrollBar()->value();
    m_rows = rows;
    QStringList texts;
    texts.reserve(rows.size());
    for (const TWebMessageRow& row : rows)
        texts.append(row.Text);
    lbMessage->setUpdatesEnabled(false);
    lbMessage->clear();
    // One insertion of every row: a list of thousands of messages is refilled while the user
    // types, and row by row that held up the window for tens of milliseconds.
    lbMessage->addItems(texts);
    // They are restored only when the old row still exists: row 7 of a list that now has 5 rows
    // leaves nothing selected. The scroll value is set after setCurrentRow, which may scroll to
    // show the row, so the old top row wins.
    if (selected >= 0 && selected < lbMessage->count()) {
        lbMessage->setCurrentRow(selected);
        lbMessage->verticalScrollBar()->setValue(top);
    }
    lbMessage->setUpdatesEnabled(true);
}

void TPanelMessages::Clear()
{
    m_rows.clear();
    lbMessage->clear();
}

int TPanelMessages::RowCount() const
{
    return lbMessage->count();
}

QString TPanelMessages::RowText(int row) const
{
    const QListWidgetItem* item = lbMessage->item(row);
    return item ? item->text() : QString();
}

void TPanelMessages::ActivateRow(int row)
{
    // The bounds come from m_rows, whose index matches the list's rows; -1, meaning no current
    // row, does nothing.
    if (row < 0 || row >= m_rows.size())
        return;
    emit GoToRequested(m_rows[row].Line, m_rows[row].Column);
}

bool TPanelMessages::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbMessage && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys without modifiers act, so Shift+Enter passes on; returning true stops the list
        // from also handling the key.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
             key->key() == Qt::Key_Space) &&
            key->modifiers() == Qt::NoModifier) {
            ActivateRow(lbMessage->currentRow());
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
