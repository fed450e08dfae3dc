/*
 * Shows the page collection's window list in a flat, single-selection view that shares the model
 * and selection model it is given, so its rows and current row are the collection's. What to do is
 * left to the THandlers callbacks. A change of current row while the list has the focus calls
 * Activate, a plain Delete calls Close, and a double click on empty space calls Open. Column 0 of
 * each row carries the page pointer under Qt::UserRole, which CurrentPage reads back.
 */
#include "projects/pnlWindow.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>

TPanelWindow::TPanelWindow(QStandardItemModel& windows, QItemSelectionModel& selection,
                           THandlers handlers, QWidget* parent)
    : TPanelBase("pnlWindow", QStringLiteral("Windows"), parent)
    , m_windows(windows)
    , m_handlers(std::move(handlers))
{
    lvWindowList = new QTreeView(this);
    lvWindowList->setObjectName(QStringLiteral("lvWindowList"));
    lvWindowList->setRootIsDecorated(false);
    lvWindowList->setItemsExpandable(false);
    lvWindowList->setUniformRowHeights(true);
    lvWindowList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvWindowList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvWindowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvWindowList->setModel(&windows);
    lvWindowList->setSelectionModel(&selection);
    lvWindowList->header()->setSectionsClickable(false);
    lvWindowList->header()->resizeSection(0, 100);
    lvWindowList->header()->setStretchLastSection(true);
    lvWindowList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Headers are set only when the shared model has none, so captions set by its owner stay.
    if (windows.headerData(0, Qt::Horizontal).toString().isEmpty()) {
        windows.setHeaderData(0, Qt::Horizontal, QStringLiteral("Filename"));
        windows.setHeaderData(1, Qt::Horizontal, QStringLiteral("Path"));
    }
    setWidget(lvWindowList);

    connect(&selection, &QItemSelectionModel::currentRowChanged, this,
            &TPanelWindow::CurrentRowChanged);
    connect(lvWindowList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_contextMenu)
            m_contextMenu->popup(lvWindowList->viewport()->mapToGlobal(at));
    });
    lvWindowList->installEventFilter(this);
    // Mouse events reach the viewport rather than the view, so both need the filter: keys on the
    // list, double clicks on the viewport.
    lvWindowList->viewport()->installEventFilter(this);
}

TPageCustom* TPanelWindow::CurrentPage() const
{
    const QModelIndex current = lvWindowList->currentIndex();
    if (!current.isValid())
        return nullptr;
    // Column 0 holds the pointer whatever column the current index is in.
    return reinterpret_cast<TPageCustom*>(
        m_windows.index(current.row(), 0).data(Qt::UserRole).value<quintptr>());
}

void TPanelWindow::CurrentRowChanged()
{
    // Only the user's choice in the list brings a window up; the list following an activation
    // elsewhere must not.
    if (m_activating || !isVisible() || !lvWindowList->hasFocus())
        return;
    TPageCustom* page = CurrentPage();
    if (!page || !m_handlers.Activate)
        return;
    // The flag stops a nested call: if Activate moves the current row through the shared selection
    // model, the signal comes back here.
    m_activating = true;
    m_handlers.Activate(page);
    m_activating = false;
    // Gives the focus back to the list in case the handler moved it.
    lvWindowList->setFocus();
}

bool TPanelWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvWindowList) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plainDelete =
            (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
            key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier;
        if (plainDelete && event->type() == QEvent::ShortcutOverride) {
            // The key comes to the list instead of triggering the window's Delete command.
            event->accept();
            return true;
        }
        if (plainDelete) {
            if (TPageCustom* page = CurrentPage(); page && m_handlers.Close) {
                // If the handler destroys the list, the QPointer becomes null and the focus call
                // is skipped.
                QPointer<QTreeView> list = lvWindowList;
                m_handlers.Close(page);
                if (list)
                    list->setFocus();
            }
            // Every plain Delete is consumed, even with no current page or no Close handler.
            return true;
        }
    } else if (watched == lvWindowList->viewport() &&
               event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // A double click on a row is left to the view.
        if (!lvWindowList->indexAt(click->position().toPoint()).isValid()) {
            if (m_handlers.Open)
                m_handlers.Open();
            return true;
        }
    }
    return TPanelBase::eventFilter(watched, event);
}
