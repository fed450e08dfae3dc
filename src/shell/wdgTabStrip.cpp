/*
 * TTabStrip is a tab bar that stores each tab's page pointer as quintptr tab data and turns mouse
 * input into three signals. TWindowViews implements the TPageViews callbacks by mirroring
 * page-collection changes onto the strip and onto the two-column window-list model. It forwards
 * visibility and panel clearing to the functions the main window passes in. PageAt and PageOfRow
 * turn the stored integers back into pointers; they give nullptr for a tab or row without data.
 */
#include "shell/wdgTabStrip.h"

#include "platform/uFileTypeIcons.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStandardItemModel>

TTabStrip::TTabStrip(QWidget* parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("tsTabs"));
    setDocumentMode(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    // With ElideNone and no expanding, tabs keep their full captions and natural widths, and
    // scroll buttons handle the overflow. NoFocus means the strip never takes keyboard focus.
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// An invalid index or a tab without data yields an empty QVariant, whose quintptr value is 0, so
// the result is nullptr.
TPageCustom* TTabStrip::PageAt(int index) const
{
    return reinterpret_cast<TPageCustom*>(tabData(index).value<quintptr>());
}

// A linear search; -1 when the page has no tab.
int TTabStrip::IndexOfPage(const TPageCustom* page) const
{
    for (int i = 0; i < count(); ++i)
        if (PageAt(i) == page)
            return i;
    return -1;
}

// setCurrentIndex emits currentChanged but not TabChosen, which only a left mouse press emits.
void TTabStrip::SelectPage(const TPageCustom* page)
{
    const int index = IndexOfPage(page);
    if (index >= 0)
        setCurrentIndex(index);
}

void TTabStrip::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position().toPoint());
    if (event->button() == Qt::MiddleButton) {
        // The tab under the press is stored, -1 over empty space. The press is not passed on, so
        // the middle button never selects a tab or starts a drag.
        m_middlePressed = index;
        event->accept();
        return;
    }
    // The base class runs first so the tab is current before TabChosen fires, even when it was
    // already current.
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && index >= 0)
        emit TabChosen(index);
}

void TTabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        // Press and release on the same tab: a click, not a drag off the strip.
        const int index = tabAt(event->position().toPoint());
        // Press on tab 2 and release on tab 3 emits nothing. The stored press is reset either way,
        // so a later release cannot pair with it.
        const bool click = index >= 0 && index == m_middlePressed;
        m_middlePressed = -1;
        event->accept();
        if (click)
            emit TabMiddleClicked(index);
        return;
    }
    QTabBar::mouseReleaseEvent(event);
}

// Double clicks on a tab go to QTabBar as usual; only one over empty strip space becomes
// EmptySpaceDoubleClicked.
void TTabStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && tabAt(event->position().toPoint()) < 0) {
        event->accept();
        emit EmptySpaceDoubleClicked();
        return;
    }
    QTabBar::mouseDoubleClickEvent(event);
}

// Only references are kept, so the strip, model and selection model must outlive this object.
// Either callback may be empty.
TWindowViews::TWindowViews(TTabStrip& strip, QStandardItemModel& windowList,
                           QItemSelectionModel& windowListSelection,
                           std::function<void()> updateVisibility,
                           std::function<void()> clearPanels)
    : m_strip(strip)
    , m_windowList(windowList)
    , m_selection(windowListSelection)
    , m_updateVisibility(std::move(updateVisibility))
    , m_clearPanels(std::move(clearPanels))
{
}

TPageCustom* TWindowViews::PageOfRow(const QStandardItemModel& windowList, int row)
{
    return reinterpret_cast<TPageCustom*>(
        windowList.index(row, 0).data(Qt::UserRole).value<quintptr>());
}

void TWindowViews::InsertTab(int index, const TViewEntry& entry)
{
    // QTabBar appends when the index is out of range, so the returned index is used to put the
    // data on the tab actually created.
    index = m_strip.insertTab(index, FileTypeIcon(entry.IconFile), entry.Caption);
    m_strip.setTabData(index, QVariant::fromValue(reinterpret_cast<quintptr>(entry.Page)));
}

void TWindowViews::UpdateTab(int index, const TViewEntry& entry)
{
    if (index < 0 || index >= m_strip.count())
        return;
    m_strip.setTabText(index, entry.Caption);
    m_strip.setTabIcon(index, FileTypeIcon(entry.IconFile));
}

void TWindowViews::RemoveTab(int index)
{
    if (index >= 0 && index < m_strip.count())
        m_strip.removeTab(index);
}

// Also makes the tab current, which emits currentChanged but not TabChosen.
void TWindowViews::ScrollToTab(int index)
{
    // The current tab is always scrolled into view; the new page becomes the active one anyway.
    if (index >= 0 && index < m_strip.count())
        m_strip.setCurrentIndex(index);
}

void TWindowViews::MoveTab(int from, int to)
{
    if (from >= 0 && from < m_strip.count() && to >= 0 && to < m_strip.count())
        m_strip.moveTab(from, to);
}

// Both items of the row must exist; every caller checks the row range first.
void TWindowViews::SetListRow(int index, const TViewEntry& entry)
{
    QStandardItem* caption = m_windowList.item(index, 0);
    QStandardItem* folder = m_windowList.item(index, 1);
    caption->setText(entry.Caption);
    caption->setIcon(FileTypeIcon(entry.IconFile));
    caption->setData(QVariant::fromValue(reinterpret_cast<quintptr>(entry.Page)), Qt::UserRole);
    caption->setData(entry.Id, cWindowListIdRole);
    folder->setText(entry.Folder);
}

void TWindowViews::InsertListEntry(int index, const TViewEntry& entry)
{
    // index == rowCount is allowed and appends a row.
    if (index < 0 || index > m_windowList.rowCount())
        return;
    auto* caption = new QStandardItem;
    caption->setEditable(false);
    auto* folder = new QStandardItem;
    folder->setEditable(false);
    m_windowList.insertRow(index, {caption, folder});
    SetListRow(index, entry);
}

void TWindowViews::UpdateListEntry(int index, const TViewEntry& entry)
{
    if (index >= 0 && index < m_windowList.rowCount())
        SetListRow(index, entry);
}

void TWindowViews::RemoveListEntry(int index)
{
    if (index >= 0 && index < m_windowList.rowCount())
        m_windowList.removeRow(index);
}

// Replaces the whole selection with the full row and makes its first cell current.
void TWindowViews::SelectListEntry(int index)
{
    if (index >= 0 && index < m_windowList.rowCount())
        m_selection.setCurrentIndex(m_windowList.index(index, 0),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
}

// An empty callback makes this a no-op; ClearDocumentPanels behaves the same way.
void TWindowViews::UpdateTabStripVisibility()
{
    if (m_updateVisibility)
        m_updateVisibility();
}

void TWindowViews::ClearDocumentPanels()
{
    if (m_clearPanels)
        m_clearPanels();
}
