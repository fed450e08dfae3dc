#pragma once

// The Windows panel: the open document windows as a list (caption and folder), over the window
// list that the page collection keeps. Choosing a row while the list has the focus brings its
// window up and leaves the focus in the list; Delete closes the chosen row's window (the window
// asks about unsaved changes itself), and a double click beside the rows opens files. While the
// list has the focus, Delete is the list's: the editor's Delete command does not see it.

#include "projects/pnlBase.h"

#include <functional>

class QItemSelectionModel;
class QMenu;
class QStandardItemModel;
class QTreeView;
class TPageCustom;

class TPanelWindow : public TPanelBase
{
    Q_OBJECT
public:
    struct THandlers {
        std::function<void(TPageCustom*)> Activate;
        std::function<void(TPageCustom*)> Close;
        std::function<void()> Open;
    };

    TPanelWindow(QStandardItemModel& windows, QItemSelectionModel& selection, THandlers handlers,
                 QWidget* parent = nullptr);

    QTreeView* lvWindowList = nullptr;

    // The menu the list shows on a right click (the main window's Window menu).
    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    // The page of the list's current row; nullptr for none.
    TPageCustom* CurrentPage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CurrentRowChanged();

    QStandardItemModel& m_windows;
    THandlers m_handlers;
    QMenu* m_contextMenu = nullptr;
    bool m_activating = false;
};
