#pragma once

// The tab strip above the child windows and the window list's model, kept in step with the page
// collection through TWindowViews.
//
// Tabs and window-list rows carry their page (Qt::UserRole, as quintptr); the window list has two
// columns, caption and folder, and keeps the entry's id in cWindowListIdRole.

#include "documents/uPageCollector.h"

#include <QIcon>
#include <QTabBar>
#include <functional>

class QItemSelectionModel;
class QStandardItemModel;

class TTabStrip : public QTabBar
{
    Q_OBJECT

public:
    explicit TTabStrip(QWidget* parent = nullptr);

    TPageCustom* PageAt(int index) const;
    int IndexOfPage(const TPageCustom* page) const;
    // Makes the page's tab the current one without reporting it as a user's choice.
    void SelectPage(const TPageCustom* page);

signals:
    // A left click chose the tab (also the current one).
    void TabChosen(int index);
    void TabMiddleClicked(int index);
    void EmptySpaceDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_middlePressed = -1;
};

inline constexpr int cWindowListIdRole = Qt::UserRole + 1;

class TWindowViews : public TPageViews
{
public:
    // updateVisibility and clearPanels do what the main window means by them.
    TWindowViews(TTabStrip& strip, QStandardItemModel& windowList,
                 QItemSelectionModel& windowListSelection, std::function<void()> updateVisibility,
                 std::function<void()> clearPanels);

    static TPageCustom* PageOfRow(const QStandardItemModel& windowList, int row);

    void InsertTab(int index, const TViewEntry& entry) override;
    void UpdateTab(int index, const TViewEntry& entry) override;
    void RemoveTab(int index) override;
    void ScrollToTab(int index) override;
    void MoveTab(int from, int to) override;
    void InsertListEntry(int index, const TViewEntry& entry) override;
    void UpdateListEntry(int index, const TViewEntry& entry) override;
    void RemoveListEntry(int index) override;
    void SelectListEntry(int index) override;
    void UpdateTabStripVisibility() override;
    void ClearDocumentPanels() override;

private:
    void SetListRow(int index, const TViewEntry& entry);

    TTabStrip& m_strip;
    QStandardItemModel& m_windowList;
    QItemSelectionModel& m_selection;
    std::function<void()> m_updateVisibility;
    std::function<void()> m_clearPanels;
};
