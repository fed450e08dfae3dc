/*
 * Builds the dock that lists search result lines. ShowResults replaces the whole list and its
 * caption, and Lines reads the items back in order. A double click, or Return or Enter while the
 * list has the focus, emits ResultOpened with the current item's text, but only when that item is
 * selected. TResultRowDelegate draws every row at a fixed height in plain font. A selected row
 * gets the highlight fill and an arrow mark at its left edge.
 */
#include "search/pnlSearchResults.h"

#include "base/uLanguage.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace
{
constexpr int cRowHeight = 16;
constexpr int cMarkWidth = 16;
// The text starts 4 pixels to the right of the 16-pixel mark.
constexpr int cTextIndent = 20;

// Fixed rows: the selected one is filled from beside its mark, which stands at the left edge.
class TResultRowDelegate : public QStyledItemDelegate
{
public:
    explicit TResultRowDelegate(QObject* parent)
        : QStyledItemDelegate(parent)
    {
        m_mark = QIcon::fromTheme(QStringLiteral("go-next"),
                                  QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        // Width is indent plus text plus 4: a 100-pixel text gives 124. Height stays 16 whatever
        // the font, which matches the uniform item sizes set on the list.
        return QSize(cTextIndent + option.fontMetrics.horizontalAdvance(text) + 4, cRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        // Bold, italic and underline are stripped so every row looks the same whatever the item
        // data asks for.
        QFont font = option.font;
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        painter->setFont(font);
        const QRect row = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        if (selected) {
            // The first 16 pixels of a selected row are left unfilled; the mark is drawn there.
            painter->fillRect(row.adjusted(cMarkWidth, 0, 0, 0), palette.highlight());
            m_mark.paint(painter, QRect(row.left(), row.top(), cMarkWidth, cRowHeight));
            painter->setPen(palette.color(QPalette::HighlightedText));
        } else {
            painter->fillRect(row, palette.base());
            painter->setPen(palette.color(QPalette::Text));
        }
        painter->drawText(row.adjusted(cTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies only the base QStyleOption part (rect, state, palette and so on) into the
            // focus option.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }

private:
    QIcon m_mark;
};
} // namespace

TSearchResultsPanel::TSearchResultsPanel(QWidget* parent)
    : QDockWidget(LanguageText(382), parent)
{
    setObjectName(QStringLiteral("winSearch"));
    lbLog = new QListWidget(this);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    lbLog->setUniformItemSizes(true);
    lbLog->setItemDelegate(new TResultRowDelegate(lbLog));
    // The filter sees Return and Enter before the list widget handles them.
    lbLog->installEventFilter(this);
    setWidget(lbLog);
    connect(lbLog, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
}

void TSearchResultsPanel::ShowResults(const QString& caption, const QStringList& lines)
{
    show();
    lbLog->clear();
    lbLog->addItems(lines);
    setWindowTitle(caption);
}

QStringList TSearchResultsPanel::Lines() const
{
    QStringList lines;
    for (int i = 0; i < lbLog->count(); ++i)
        lines.append(lbLog->item(i)->text());
    return lines;
}

bool TSearchResultsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbLog && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelected();
            // Returning true consumes the key, so the list does not act on it as well.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void TSearchResultsPanel::OpenSelected()
{
    const QListWidgetItem* item = lbLog->currentItem();
    // A list can have a current item that is not selected; only a selected one is opened.
    if (item && item->isSelected())
        emit ResultOpened(item->text());
}
