/*
 * Builds the main window's toolbars, menu bar and tab strip context menu from layout tables.
 * ResolveMenu filters each table through the ExistsIn predicate, so entries whose command, menu or
 * widget is absent drop out; FillToolbar and TMenuBuilder then turn the remaining entries into Qt
 * objects. CreateMenus calls the steps in a fixed order, with the tab strip commands registered
 * first so the layouts can find them. The window list and related-files list are rebuilt each time
 * their menu is about to show: old items are deleted, new ones are inserted before a hidden anchor
 * action, and TidySeparators then fixes which separators show.
 */
#include "shell/dlgMain.h"

#include "base/uCommandNames.h"
#include "base/uLanguage.h"
#include "documents/frmSource.h"
#include "documents/uPageEditor.h"
#include "shell/uMenuLayout.h"
#include "shell/wdgActionList.h"
#include "shell/wdgTabStrip.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

namespace
{
// Text numbers passed to LanguageText for the two tab-strip docking commands.
constexpr int cStrTabToTop = 331;
constexpr int cStrTabToBottom = 332;

// The dynamic lists of a menu are inserted before these hidden items.
constexpr char cWindowListAnchor[] = "anchorWindowList";
// Anchors are hidden actions, so TidySeparators never counts them as items and they never show.
constexpr char cRelatedFilesAnchor[] = "anchorRelatedFiles";

// A menu item's text shows "&" as an accelerator mark; a file name's own "&" must stay a "&".
QString MenuText(QString text)
{
    // Example: "R&D.txt" becomes "R&&D.txt", which the menu shows as "R&D.txt" with no
    // accelerator.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Separators of a menu whose items change at run time: a separator shows only between two shown
// items, and never twice in a row.
void TidySeparators(QMenu* menu)
{
    // pending is the first hidden separator after a shown item; it is shown only once another
    // shown item follows. Example: A, sep1, sep2, B shows sep1 only; a leading or trailing
    // separator stays hidden.
    QAction* pending = nullptr;
    bool itemBefore = false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            action->setVisible(false);
            // Once a separator is pending, later ones in the same run stay hidden, so a run of
            // separators shows as one.
            if (itemBefore && !pending)
                pending = action;
            continue;
        }
        // Hidden items, anchors among them, neither count as items nor bring up a pending
        // separator. So in A, sep1, hidden X, sep2, B only sep1 shows.
        if (!action->isVisible())
            continue;
        if (pending)
            pending->setVisible(true);
        pending = nullptr;
        itemBefore = true;
    }
}

void AddAnchor(QMenu* menu, const char* name)
{
    auto* anchor = new QAction(menu);
    anchor->setObjectName(QLatin1String(name));
    anchor->setVisible(false);
    menu->addAction(anchor);
}

// What the layout tables name that exists in the window now.
TItemExists ExistsIn(const QWidget& window, const TActionList& actions)
{
    // The lambda holds references, so the window and the action list must outlive it; here it is
    // used only within the calls that build it. Any other kind of item counts as absent.
    return [&window, &actions](TMenuItemKind kind, const QString& name) {
        switch (kind) {
        case TMenuItemKind::mkAction:
            return actions.Find(name) != nullptr;
        case TMenuItemKind::mkSubmenu:
            return window.findChild<QMenu*>(name) != nullptr;
        case TMenuItemKind::mkWidget:
            return window.findChild<QWidget*>(name) != nullptr;
        default:
            return false;
        }
    };
}

// tpTop and tpTopSecond both map to the top area; PlaceToolbars starts the second row with a
// toolbar break.
Qt::ToolBarArea AreaOf(TToolbarPlace place)
{
    switch (place) {
    case TToolbarPlace::tpLeft:
        return Qt::LeftToolBarArea;
    case TToolbarPlace::tpBottom:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// Only actions, separators and widgets go on a toolbar; submenu entries and the other kinds are
// skipped.
void FillToolbar(QToolBar* bar, const QList<TMenuEntry>& entries, const QWidget& window,
                 const TActionList& actions)
{
    for (const TMenuEntry& entry : entries) {
        if (entry.Kind == TMenuItemKind::mkAction) {
            // Find is not checked for null here; the entries are already resolved, so each action
            // name was found by ExistsIn.
            QAction* action = actions.Find(entry.Name);
            // A command that carries a widget (the marker's text box) shows the widget.
            if (auto* widget =
                    qobject_cast<QWidget*>(action->property("toolbarWidget").value<QObject*>()))
                bar->addWidget(widget);
            else
                bar->addAction(action);
        } else if (entry.Kind == TMenuItemKind::mkSeparator) {
            bar->addSeparator();
        } else if (entry.Kind == TMenuItemKind::mkWidget) {
            // A widget entry is shown as a label with the item's UTF-8 text, followed by the
            // widget found by object name.
            bar->addWidget(new QLabel(QString::fromUtf8(entry.Item->Text), bar));
            bar->addWidget(window.findChild<QWidget*>(entry.Name));
        }
    }
}

// Builds menus from resolved layout entries: commands from the registry, run-time menus found
// among the window's children, submenus made here.
class TMenuBuilder
{
public:
    TMenuBuilder(QWidget& window, TActionList& actions)
        : m_window(window)
        , m_actions(actions)
    {
    }

    // The menu's parent is the window, so findChild can find it later by its object name; an item
    // with no Name gets none.
    QMenu* NewMenu(const TMenuItem& item)
    {
        auto* menu = new QMenu(ItemCaption(item, GetLanguage()), &m_window);
        if (item.Name)
            menu->setObjectName(QLatin1String(item.Name));
        m_actions.WatchMenu(menu);
        return menu;
    }

    // Walks the entries in order, so the menu keeps the layout's order; the two list kinds leave
    // only a hidden anchor to fill at run time.
    void Fill(QMenu* menu, const QList<TMenuEntry>& entries)
    {
        for (const TMenuEntry& entry : entries) {
            switch (entry.Kind) {
            case TMenuItemKind::mkAction:
                menu->addAction(m_actions.Find(entry.Name));
                break;
            case TMenuItemKind::mkSeparator:
                menu->addSeparator();
                break;
            case TMenuItemKind::mkSubmenu:
                AddSubmenu(menu, entry);
                break;
            case TMenuItemKind::mkWindowList:
                AddAnchor(menu, cWindowListAnchor);
                break;
            case TMenuItemKind::mkRelatedFiles:
                AddAnchor(menu, cRelatedFilesAnchor);
                break;
            case TMenuItemKind::mkWidget:
                // Widget entries exist for toolbars and add nothing to a menu.
                break; // toolbars only
            }
        }
    }

private:
    void AddSubmenu(QMenu* parent, const TMenuEntry& entry)
    {
        QMenu* submenu = nullptr;
        // A run-time submenu already exists as a named child of the window, such as the hex
        // charset menu. Its own title is kept, and the layout caption is used only when it has
        // none.
        if (entry.Item->RunTime) {
            submenu = m_window.findChild<QMenu*>(entry.Name);
            if (submenu->title().isEmpty())
                submenu->setTitle(ItemCaption(*entry.Item, GetLanguage()));
            m_actions.WatchMenu(submenu);
        } else {
            submenu = NewMenu(*entry.Item);
            Fill(submenu, entry.Items);
        }
        // With a carrier, the submenu hangs from an existing command's action, so the item keeps
        // that command's text and state. Without one, it is added as a plain menu item.
        if (entry.Carrier.isEmpty()) {
            parent->addMenu(submenu);
            return;
        }
        QAction* carrier = m_actions.Find(entry.Carrier);
        carrier->setMenu(submenu);
        parent->addAction(carrier);
    }

    QWidget& m_window;
    TActionList& m_actions;
};
} // namespace

// The order matters: the tab strip commands must exist before the toolbars and menu bar resolve
// their layouts against the action list. The tab strip menu comes last, once everything it names
// exists.
void TMainDialog::CreateMenus()
{
    CreateTabStripActions();
    SetActionIcons();
    CreateToolbars();
    CreateToolbarsMenu();
    BuildMenuBar();
    AttachToolbarDropDowns();
    CreateTabStripMenu();
}

void TMainDialog::CreateTabStripActions()
{
    // Each docking command is checkable; its update handler checks it while the tab strip sits in
    // the matching area, so exactly one of the two shows a check.
    const auto dockCommand = [this](const char* name, int caption, Qt::ToolBarArea area) {
        m_actions->Add(
            name, LanguageText(caption, GetLanguage()), {}, [this, area] { DockTabStrip(area); },
            [this, area](QAction& action) { action.setChecked(toolBarArea(tbTabStrip) == area); },
            true);
    };
    dockCommand(cmd::actTabToTop, cStrTabToTop, Qt::TopToolBarArea);
    dockCommand(cmd::actTabToBottom, cStrTabToBottom, Qt::BottomToolBarArea);
}

void TMainDialog::CreateToolbars()
{
    // One predicate serves every toolbar layout.
    const TItemExists exists = ExistsIn(*this, *m_actions);
    for (const TToolbarLayout& layout : ToolbarLayouts()) {
        // A layout with nothing left after resolving makes no toolbar, so PlaceToolbars does not
        // find it and skips it.
        const QList<TMenuEntry> entries = ResolveMenu(layout.Items, exists);
        if (entries.isEmpty())
            continue;
        auto* bar = new QToolBar(ToolbarCaption(layout, GetLanguage()), this);
        bar->setObjectName(QLatin1String(layout.Name));
        // Toolbars with this flag cannot be docked on the left or right sides.
        if (layout.TopOrBottomOnly)
            bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        FillToolbar(bar, entries, *this, *m_actions);
    }
    PlaceToolbars();
}

void TMainDialog::PlaceToolbars()
{
    // Row by row: the table lists the toolbars in their own order, not their places'.
    for (const TToolbarPlace place : {TToolbarPlace::tpTop, TToolbarPlace::tpTopSecond,
                                      TToolbarPlace::tpLeft, TToolbarPlace::tpBottom}) {
        // rowStarted makes the break go in once, before the first second-row toolbar that exists,
        // so no empty row appears. Example: a table of Edit (second row), File (top), Search
        // (second row) gives File on the first row, then a break, then Edit and Search.
        bool rowStarted = false;
        for (const TToolbarLayout& layout : ToolbarLayouts()) {
            if (layout.Place != place)
                continue;
            auto* bar =
                findChild<QToolBar*>(QLatin1String(layout.Name), Qt::FindDirectChildrenOnly);
            if (!bar)
                continue;
            if (place == TToolbarPlace::tpTopSecond && !rowStarted)
                addToolBarBreak(Qt::TopToolBarArea);
            rowStarted = true;
            addToolBar(AreaOf(place), bar);
            // The layout's Shown flag decides visibility; a toolbar it marks as shown that is
            // hidden is shown again.
            if (!layout.Shown)
                bar->hide();
            else if (bar->isHidden())
                bar->show();
        }
    }
    // The tab strip keeps a row of its own, next to the documents.
    DockTabStrip(Qt::TopToolBarArea);
}

void TMainDialog::BuildMenuBar()
{
    TMenuBuilder builder(*this, *m_actions);
    const TItemExists exists = ExistsIn(*this, *m_actions);
    for (const TMenuItem& item : MenuBarLayout()) {
        const QList<TMenuEntry> entries = ResolveMenu(item.Items, exists);
        if (entries.isEmpty())
            continue;
        QMenu* menu = builder.NewMenu(item);
        builder.Fill(menu, entries);
        menuBar()->addMenu(menu);
        // The menu holding the window-list anchor becomes mnuWindow and gets its list rebuilt on
        // each opening; its separators are tidied once now, while the list is still empty.
        if (menu->findChild<QAction*>(QLatin1String(cWindowListAnchor))) {
            mnuWindow = menu;
            connect(menu, &QMenu::aboutToShow, this, &TMainDialog::RebuildWindowList);
            TidySeparators(menu);
        }
    }
}

void TMainDialog::RebuildWindowList()
{
    // Deleting the previous items also removes them from the menu, so each opening lists only the
    // tabs open at that moment.
    qDeleteAll(m_windowListItems);
    m_windowListItems.clear();
    auto* anchor = mnuWindow->findChild<QAction*>(QLatin1String(cWindowListAnchor));
    const TPageCustom* active = m_pages.ActivePage();
    for (const TViewEntry& tab : m_pages.Tabs()) {
        TPageCustom* page = tab.Page;
        auto* item = new QAction(MenuText(page->Caption()), mnuWindow);
        item->setCheckable(true);
        item->setChecked(page == active);
        // The QPointer goes null if the page's form is destroyed while the menu is built, and the
        // click then does nothing. The raw page pointer is used only while that form is alive.
        QPointer<QObject> form = FormOfPage(page);
        connect(item, &QAction::triggered, this, [this, page, form] {
            if (form)
                TabChosen(tsTabs->IndexOfPage(page));
        });
        m_windowListItems.append(item);
    }
    // Inserting before the anchor keeps the list in its layout place among the fixed Window items.
    mnuWindow->insertActions(anchor, m_windowListItems);
    TidySeparators(mnuWindow);
}

void TMainDialog::CreateTabStripMenu()
{
    mnuTabStrip = new QMenu(this);
    mnuTabStrip->setObjectName(QStringLiteral("mnuTabStrip"));
    m_actions->WatchMenu(mnuTabStrip);
    // The fixed items are built once; only the related-files items change, each time the menu
    // opens.
    TMenuBuilder(*this, *m_actions)
        .Fill(mnuTabStrip, ResolveMenu(TabStripMenuLayout(), ExistsIn(*this, *m_actions)));
    TidySeparators(mnuTabStrip);
    connect(mnuTabStrip, &QMenu::aboutToShow, this, &TMainDialog::RebuildRelatedFiles);
    // The strip sends right-clicks as customContextMenuRequested with a position in its own
    // coordinates, which ShowTabStripMenu takes.
    tsTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tsTabs, &QWidget::customContextMenuRequested, this, &TMainDialog::ShowTabStripMenu);
}

void TMainDialog::ShowTabStripMenu(const QPoint& position)
{
    // The commands act on the active page: the clicked tab's page comes up first. Outside any tab
    // they act on the page that is up.
    if (const int index = tsTabs->tabAt(position); index >= 0)
        TabChosen(index);
    // Opening the menu fires aboutToShow, so RebuildRelatedFiles reads the page that TabChosen has
    // just activated.
    mnuTabStrip->popup(tsTabs->mapToGlobal(position));
}

void TMainDialog::RebuildRelatedFiles()
{
    qDeleteAll(m_relatedFileItems);
    m_relatedFileItems.clear();
    auto* anchor = mnuTabStrip->findChild<QAction*>(QLatin1String(cRelatedFilesAnchor));
    // With no anchor, the layout had no related-files entry; the old items are already gone, and
    // nothing new is added.
    if (!anchor)
        return;
    // The caption shows only the file's name, escaped for "&". The full path goes into the item's
    // data and the slot, and OpenFile resolves it when the item is clicked.
    for (const QString& file : m_pages.RelatedFiles(m_pages.ActiveEditorPage())) {
        auto* item = new QAction(MenuText(QFileInfo(file).fileName()), mnuTabStrip);
        item->setData(file);
        connect(item, &QAction::triggered, this, [this, file] { OpenFile(file); });
        m_relatedFileItems.append(item);
    }
    mnuTabStrip->insertActions(anchor, m_relatedFileItems);
    TidySeparators(mnuTabStrip);
}
