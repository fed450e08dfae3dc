// The main window's menu bar, toolbars and tab strip menu, built from the command registry, and
// the window layout stored between runs.

#include "base/uConfig.h"
#include "documents/uPageEditor.h"
#include "platform/uSettingsStore.h"
#include "shell/dlgMain.h"
#include "shell/uMenuLayout.h"
#include "shell/uToolbarButtons.h"
#include "shell/wdgActionList.h"
#include "shell/wdgTabStrip.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace
{
// The menus other parts of the window fill at run time: their items are theirs.
const QStringList cRunTimeMenus = {
    QStringLiteral("mnuRecentFiles"), QStringLiteral("subMenuTBM"), QStringLiteral("subMenuGBM"),
    QStringLiteral("subMenuCharset"), QStringLiteral("subMenuCS"),  QStringLiteral("subMenuLine"),
};

// What each menu holds when every command exists, in order, separators aside. "carrier/menu"
// is a submenu shown through its carrying command (the menu alone when the command is missing);
// "menu:a,b" a submenu made of the commands a and b.
const struct {
    // Object name of a top-level menu, matched by BarMenu against the menus the menu bar carries.
    const char* Menu;
    // Entries in the formats described above, parsed by Expected. Run-time menus appear with an
    // empty carrier, as in "/subMenuTBM", so only the menu object's existence decides whether they
    // are listed.
    QStringList Items;
} cMenus[] = {
    {"mnuFile",
     {"actFileNew", "actFileOpen", "actUpdReopen/mnuRecentFiles", "actFileSave", "actFileSaveAs",
      "actProjectSave", "actProjectSaveAs", "actFileSaveAll", "actFileCloseAll",
      "mnuFileImport:actFileImportRtfText,actFileImportRTF",
      "mnuFileExport:actFileExportRTF,actFileExportHTML,actFileExportTEX", "actFileStat",
      "actFilePrintPreview", "actPrintSetup", "actFilePrint", "actFileExit"}},
    {"mnuEdit",
     {"actEditUndo", "actEditRedo", "actEditCut", "actEditCopy", "actEditCopyAsHTML",
      "actEditPaste", "actEditDelete", "actEditSelectAll", "actFormatColumnMode", "actEditCalc",
      "actEditSort", "actEditIncIndent", "actEditDecIndent", "actEditCodeCompletion",
      "actEditCTemp", "actEditAutoCorrect",
      "subMenuConv:actFormatUpperCase,actFormatLowerCase,actFormatTitleCase,actFormatToggleCase,"
      "actEditRemoveSpaceLines,actEditTabToSpace,actEditSpaceToTabs,actEditBeautyHTML,"
      "actEditHTMLText",
      "subMenuInsert:actEditITemp,actEditInsertCharacter,actEditInsertColor,"
      "actEditInsertCurrentFileName,actEditDateTime,actEditInsertFile,actEditInsertGUID"}},
    {"mnuSearch",
     {"actEditFind", "actEditFindNext", "actEditFindPrev", "actEditReplace", "actEditRegExpr",
      "actFindSearchInFiles", "actSearchReplaceInFiles", "/subMenuTBM", "/subMenuGBM",
      "actFormatBrack", "actEditGotoLine"}},
    {"mnuView",
     {"/sMenuToolbars", "actViewThemes", "actViewConsole", "actViewWindow", "actViewProject",
      "actViewExplorer", "actViewValidator",
      "sMenuEditor:actViewDecFont,actViewIncFont,actFormatWordWrap,actHighlighter,"
      "actFormatSpecChar,actFormatAutoDown",
      "actViewRuler", "actFormatShowGutter", "actFormatLineNum",
      "actViewCodeFolding/subMenuCodeFolding:actViewCollapseAll,actViewUncollapseAll",
      "actViewIndentGuides", "actFormatAlwaysTop", "actFormatFullScreen"}},
    {"mnuProject", {"actProjectNew", "actProjectAdd", "actProjectRemove"}},
    {"mnuSVN",
     {"actSVNCommit", "actSVNUpdate", "actSVNRevert", "actSVNDiff", "actSVNShowLog",
      "actSVNRepoBrowser", "actSVNCheckModif", "actSVNGraph", "actSVNSettings", "actSVNHelp",
      "actSVNAbout"}},
    {"mnuFormat",
     {"actFormatScripts", "actFormatSpellChecker", "/subMenuCharset", "/subMenuCS", "actFormatHL",
      "/subMenuLine", "actFormatUT8BOM", "actFileExtAssoc", "actFormatOptionsEditor",
      "actFormatOptions"}},
    {"mnuWindow",
     {"actViewAsHexText", "actWindowTileHor", "actWindowTileVert", "actWindowCascade",
      "actWindowArrange", "actWindowMaximizeAll", "actWindowMinimizeAll"}},
    {"mnuHelp",
     {"actHelpTessary", "actHelpOnline", "actHelpFAQ", "actHelpCheckNewVer", "actHelpWWW",
      "actHelpForum",
      "subMenuEmail:actHelpMailBug,actHelpMailInfo,actHelpMailFeatures,actHelpMailTip",
      "actHelpTips", "actHelpAbout"}},
};

// Gives the name an item is compared under. A nameless item that carries a menu is named by that
// menu, so "subMenuConv" is compared by its menu's name. A command that carries a submenu, such as
// actViewCodeFolding, keeps its own object name.
QString NameOf(QAction* action)
{
    if (action->objectName().isEmpty() && action->menu<QMenu*>())
        return action->menu<QMenu*>()->objectName();
    return action->objectName();
}

// Keeps only the visible items, so the separator and empty-submenu checks look at what the user
// would actually see, not at hidden entries.
QList<QAction*> ShownItems(const QMenu* menu)
{
    QList<QAction*> shown;
    for (QAction* action : menu->actions())
        if (action->isVisible())
            shown.append(action);
    return shown;
}

// Every helper is static and takes the window, so one test can use them on several TMainDialog
// instances, one after another, in the same run.
class MainMenusTest : public TIsolatedTest
{
protected:
    // Searches only the menu bar's own top-level items, not nested submenus. It returns nullptr
    // when no menu has that name, which the first test uses to check that a menu with nothing to
    // show was left off the bar.
    static QMenu* BarMenu(const TMainDialog& window, const QString& name)
    {
        for (QAction* action : window.menuBar()->actions())
            if (auto* menu = action->menu<QMenu*>(); menu && menu->objectName() == name)
                return menu;
        return nullptr;
    }
    // Only direct children of the window count. A missing bar gives nullptr, and callers test for
    // that before using it.
    static QToolBar* Bar(const TMainDialog& window, const char* name)
    {
        return window.findChild<QToolBar*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    // Emits aboutToShow on the View > Toolbars menu before searching, so items built when the menu
    // opens are there to be found. Returns nullptr if the menu or the named toggle is absent.
    static QAction* Toggle(const TMainDialog& window, const char* name)
    {
        auto* menu = window.findChild<QMenu*>(QStringLiteral("sMenuToolbars"));
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
        return nullptr;
    }
    // The names the menu shows for the listed items that exist, in the listed order.
    static QStringList Expected(const TMainDialog& window, const QStringList& items)
    {
        // Worked cases: "actFileNew" is listed only if the window has that action.
        // "actUpdReopen/mnuRecentFiles" lists actUpdReopen if it exists, else "mnuRecentFiles" if
        // that menu object exists. "mnuFileImport:a,b" lists "mnuFileImport" if a or b exists.
        QStringList names;
        for (const QString& item : items) {
            // For "/subMenuTBM" the carrier is the empty text before the slash, so it is treated
            // as having no carrier.
            const QString carrier =
                item.contains(QLatin1Char('/')) ? item.section('/', 0, 0) : QString();
            // section('/', 1) keeps everything after the first slash, so a ':' list after the menu
            // name stays in rest.
            const QString rest = item.contains(QLatin1Char('/')) ? item.section('/', 1) : item;
            const QString menu = rest.section(':', 0, 0);
            // Without a ':' the section is empty, and SkipEmptyParts turns that into an empty list
            // rather than one empty name.
            const QStringList own = rest.section(':', 1).split(',', Qt::SkipEmptyParts);
            // A bare command entry: it counts only if the window created that action.
            if (own.isEmpty() && menu.startsWith(QLatin1String("act"))) {
                if (window.Action(menu))
                    names.append(menu);
                continue;
            }
            bool menuShown = false;
            // A bare menu entry counts when the menu object exists, whatever it holds.
            if (own.isEmpty())
                menuShown = window.findChild<QMenu*>(menu) != nullptr;
            // A menu built from listed commands is shown as soon as any one of them exists.
            for (const QString& name : own)
                menuShown = menuShown || window.Action(name);
            // The carrying command takes precedence over its menu's name, matching what NameOf
            // reports for that item.
            if (!carrier.isEmpty() && window.Action(carrier))
                names.append(carrier);
            else if (menuShown)
                names.append(menu);
        }
        return names;
    }
    // Among visible items, a separator may not come first or last, and may not follow another
    // separator. Each submenu outside cRunTimeMenus must show at least one item and is checked
    // recursively, with its text added to the path used in failure messages. Run-time menus are
    // skipped because other parts of the window fill them and they may be empty.
    static void ExpectTidy(const QMenu* menu, const QString& path)
    {
        const QList<QAction*> shown = ShownItems(menu);
        for (int i = 0; i < shown.size(); ++i) {
            if (!shown[i]->isSeparator())
                continue;
            EXPECT_NE(i, 0) << "leading separator in " << path;
            EXPECT_NE(i, shown.size() - 1) << "trailing separator in " << path;
            EXPECT_FALSE(i > 0 && shown[i - 1]->isSeparator()) << "two separators in " << path;
        }
        for (QAction* action : shown) {
            auto* submenu = action->menu<QMenu*>();
            if (!submenu || cRunTimeMenus.contains(submenu->objectName()))
                continue;
            EXPECT_FALSE(ShownItems(submenu).isEmpty())
                << "empty submenu " << path << " > " << action->text();
            ExpectTidy(submenu, path + QStringLiteral(" > ") + action->text());
        }
    }
    // Removes the stored panel layout (the Dock key) and the Toolbars value, so the next
    // TMainDialog starts as on a first run.
    static void ClearStoredLayout()
    {
        TRegistry reg;
        reg.DeleteKey(SettingsRoot() + QStringLiteral("Dock"));
        ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
        reg.DeleteValue(QStringLiteral("Toolbars"));
        reg.CloseKey();
    }
    // Only bars that exist are checked. tpLeft maps to the left area, tpBottom to the bottom, and
    // any other place to the top. Each bar's visibility must equal the layout's Shown flag.
    static void ExpectDefaultLayout(const TMainDialog& window, const char* row)
    {
        for (const TToolbarLayout& layout : ToolbarLayouts()) {
            QToolBar* bar = Bar(window, layout.Name);
            if (!bar)
                continue;
            const Qt::ToolBarArea area = layout.Place == TToolbarPlace::tpLeft ? Qt::LeftToolBarArea
                                         : layout.Place == TToolbarPlace::tpBottom
                                             ? Qt::BottomToolBarArea
                                             : Qt::TopToolBarArea;
            EXPECT_EQ(window.toolBarArea(bar), area) << row << ": " << layout.Name;
            EXPECT_EQ(!bar->isHidden(), layout.Shown) << row << ": " << layout.Name;
        }
        if (QToolBar* format = Bar(window, "ToolbarFormat")) {
            // Passes either when the format bar starts a new toolbar row or when the SVN toolbar
            // exists.
            EXPECT_TRUE(window.toolBarBreak(format) || Bar(window, "ToolbarSVN"))
                << row << ": the convert toolbar starts the second row";
        }
        EXPECT_EQ(window.toolBarArea(Bar(window, "tbTabStrip")), Qt::TopToolBarArea) << row;
        EXPECT_FALSE(window.statusBar()->isHidden()) << row;
    }
};

} // namespace

// Checks each menu's non-separator items against Expected, then the order of the menus on the bar
// against the menus expected to be present.
TEST_F(MainMenusTest, MenusListTheExistingCommandsInOrderWithoutStraySeparators)
{
    TMainDialog window;
    window.show();
    QStringList menusShown;
    for (QAction* action : window.menuBar()->actions())
        menusShown.append(NameOf(action));
    QStringList menusExpected;
    for (const auto& menu : cMenus) {
        QStringList expected = Expected(window, menu.Items);
        // The Window menu ends with an item named anchorWindowList, which cMenus does not
        // describe.
        if (QLatin1String(menu.Menu) == QLatin1String("mnuWindow"))
            expected.append(QStringLiteral("anchorWindowList"));
        if (expected.isEmpty()) {
            EXPECT_EQ(BarMenu(window, QLatin1String(menu.Menu)), nullptr)
                << menu.Menu << " has nothing to show";
            continue;
        }
        menusExpected.append(QLatin1String(menu.Menu));
        QMenu* shown = BarMenu(window, QLatin1String(menu.Menu));
        ASSERT_NE(shown, nullptr) << menu.Menu;
        QStringList names;
        for (QAction* action : shown->actions())
            if (!action->isSeparator())
                names.append(NameOf(action));
        EXPECT_EQ(names, expected) << menu.Menu;
        EXPECT_FALSE(shown->title().isEmpty()) << menu.Menu;
        ExpectTidy(shown, QLatin1String(menu.Menu));
    }
    // A menu whose commands all failed to exist must be left out here as well as absent from the
    // bar.
    EXPECT_EQ(menusShown, menusExpected);

    // Submenus hold their own commands in order.
    if (QAction* folding = window.Action(u"actViewCodeFolding");
        folding && folding->menu<QMenu*>()) {
        QStringList names;
        for (QAction* action : folding->menu<QMenu*>()->actions())
            names.append(action->objectName());
        EXPECT_EQ(names, Expected(window, {"actViewCollapseAll", "actViewUncollapseAll"}));
    }
}

// Every visible item, down through submenus and in the tab strip menu, must be the very QAction
// the registry returns for its name, not a copy with the same name. The window is never shown for
// this check.
TEST_F(MainMenusTest, EveryMenuItemIsACommandOfTheRegistry)
{
    TMainDialog window;
    // Toggles and run-time lists are views of bars and windows, not commands.
    const QStringList notCommands = cRunTimeMenus + QStringList{QStringLiteral("sMenuToolbars")};
    // A std::function is needed so the lambda can call itself through walk.
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            // A submenu's own item has no name; a command carrying a submenu has its own.
            auto* submenu = action->menu<QMenu*>();
            // Nameless items that only carry a submenu are skipped, because there is no registry
            // name to look up.
            if (!submenu || !action->objectName().isEmpty()) {
                EXPECT_EQ(window.Actions().Find(action->objectName()), action)
                    << menu->objectName() << " > " << action->text();
            }
            if (submenu && !notCommands.contains(submenu->objectName()))
                walk(submenu);
        }
    };
    // Assumes every top-level menu-bar item carries a menu.
    for (QAction* action : window.menuBar()->actions())
        walk(action->menu<QMenu*>());
    walk(window.TabStripMenu());
}

// The file path added to the recent list need not exist; only the list's emptiness decides whether
// the Open button gets a drop-down.
TEST_F(MainMenusTest, ToolbarsStartInTheirDefaultPlacesWithTheirDropDowns)
{
    TMainDialog window;
    window.show();
    ExpectDefaultLayout(window, "first start");
    ASSERT_NE(Bar(window, "Toolbar"), nullptr);
    ASSERT_NE(Bar(window, "toolbarCommands"), nullptr);
    // isVisible rather than isHidden, so this holds even though the window itself is shown.
    EXPECT_FALSE(Bar(window, "toolbarCommands")->isVisible()) << "hidden until the user shows it";

    auto* open = qobject_cast<QToolButton*>(
        Bar(window, "Toolbar")->widgetForAction(window.Action(u"actFileOpen")));
    ASSERT_NE(open, nullptr);
    window.RecentFiles().Add(QStringLiteral("/x/a.txt"));
    // The drop-down is attached or removed by UpdateActions, not by the recent list itself, so
    // each change to the list is followed by a call.
    window.UpdateActions();
    EXPECT_EQ(open->menu(), window.findChild<QMenu*>(QStringLiteral("mnuRecentFiles")));
    EXPECT_EQ(open->popupMode(), QToolButton::MenuButtonPopup);
    window.RecentFiles().Clear();
    window.UpdateActions();
    EXPECT_EQ(open->menu(), nullptr) << "no drop-down while the list is empty";

    QAction* folding = window.Action(u"actViewCodeFolding");
    // The folding check runs only when both the command and the view toolbar exist.
    if (QToolBar* view = Bar(window, "ToolbarView"); folding && view) {
        auto* button = qobject_cast<QToolButton*>(view->widgetForAction(folding));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
        EXPECT_NE(folding->menu<QMenu*>(), nullptr);
    }
}

// Rows toggle the main toolbar (MenuMain) or the status bar (MenuSBar). Each is tried once with
// the window closed and once with it only destroyed, so the hidden state must be stored without a
// close event.
TEST_F(MainMenusTest, ABarHiddenThroughViewToolbarsStaysHiddenInTheNextWindow)
{
    const struct {
        const char* Toggle;
        bool Close; // false: the window is destroyed without closing
    } rows[] = {{"MenuMain", true}, {"MenuMain", false}, {"MenuSBar", true}, {"MenuSBar", false}};
    for (const auto& row : rows) {
        // Each row starts from a cleared layout, so one row's stored state cannot leak into the
        // next.
        ClearStoredLayout();
        const std::string name = std::string(row.Toggle) + (row.Close ? ", closed" : ", destroyed");
        // In the destroyed case the hidden bar must still win over that earlier stored layout in
        // the next window.
        if (!row.Close) {
            // An earlier run closed normally: its panel layout, all bars shown, is the older one.
            TMainDialog earlier;
            earlier.show();
            earlier.close();
        }
        // Picks the status bar for the MenuSBar rows and the main toolbar otherwise.
        const auto bar = [&row](const TMainDialog& window) -> QWidget* {
            if (QLatin1String(row.Toggle) == QLatin1String("MenuSBar"))
                return window.statusBar();
            return Bar(window, "Toolbar");
        };
        {
            TMainDialog window;
            window.show();
            QAction* toggle = Toggle(window, row.Toggle);
            ASSERT_NE(toggle, nullptr) << name;
            ASSERT_NE(bar(window), nullptr) << name;
            EXPECT_TRUE(toggle->isChecked()) << name;
            toggle->trigger();
            EXPECT_TRUE(bar(window)->isHidden()) << name;
            if (row.Close)
                window.close();
        }
        TMainDialog window;
        // Checked before showing and again after, so a restore that only happens at creation, or
        // is undone by the first show, both fail.
        EXPECT_TRUE(bar(window)->isHidden()) << name << ": restored at creation";
        window.show();
        EXPECT_TRUE(bar(window)->isHidden()) << name << ": and after the first showing";
        EXPECT_FALSE(Toggle(window, row.Toggle)->isChecked()) << name;
        EXPECT_FALSE(Bar(window, "ToolbarView")->isHidden()) << name << ": the others stay";

        // Toggle is looked up again on the new window. Triggering it must reverse the stored
        // hidden state.
        Toggle(window, row.Toggle)->trigger();
        EXPECT_FALSE(bar(window)->isHidden()) << name << ": shown again";
    }
}

// Moving the strip to the bottom must also flip its tab shape. Both the area and the shape, plus
// the checked state of the two commands, must survive a close and a new window.
TEST_F(MainMenusTest, TheTabStripAtTheBottomStaysThereAfterARestart)
{
    {
        TMainDialog window;
        window.show();
        QToolBar* strip = Bar(window, "tbTabStrip");
        // The checked state of the tab-position commands is refreshed by UpdateActions, so it is
        // called before reading them.
        window.UpdateActions();
        EXPECT_TRUE(window.Action(u"actTabToTop")->isChecked());
        window.Action(u"actTabToBottom")->trigger();
        EXPECT_EQ(window.toolBarArea(strip), Qt::BottomToolBarArea);
        EXPECT_EQ(window.TabStrip()->shape(), QTabBar::RoundedSouth) << "tabs face the documents";
        window.close();
    }
    TMainDialog window;
    window.show();
    window.UpdateActions();
    EXPECT_EQ(window.toolBarArea(Bar(window, "tbTabStrip")), Qt::BottomToolBarArea);
    EXPECT_EQ(window.TabStrip()->shape(), QTabBar::RoundedSouth);
    EXPECT_TRUE(window.Action(u"actTabToBottom")->isChecked());
    EXPECT_FALSE(window.Action(u"actTabToTop")->isChecked());
    EXPECT_TRUE(window.IsTabStripShown());

    // Moving the strip back to the top must restore the north shape in the restarted window too.
    window.Action(u"actTabToTop")->trigger();
    EXPECT_EQ(window.toolBarArea(Bar(window, "tbTabStrip")), Qt::TopToolBarArea);
    EXPECT_EQ(window.TabStrip()->shape(), QTabBar::RoundedNorth);
}

// Every row stores something that is not a usable toolbar layout. The window must fall back to the
// default layout both right after construction and after being shown.
TEST_F(MainMenusTest, AStoredLayoutThatIsNotOneIsIgnored)
{
    // Encodes a layout whose window state is invalid, reused in the last two rows.
    const QString junkLayout = EncodeWindowLayout({5, "junk", "junk", false});
    const struct {
        const char* Shows;
        std::function<void(TRegistry&)> Store;
    } rows[] = {
        {"text that is no layout",
         [](TRegistry& reg) { reg.WriteString(QStringLiteral("Toolbars"), "garbage"); }},
        {"an integer", [](TRegistry& reg) { reg.WriteInteger(QStringLiteral("Toolbars"), 5); }},
        {"binary", [](TRegistry& reg) { reg.WriteFloat(QStringLiteral("Toolbars"), 1.5); }},
        {"a layout whose state the window cannot read",
         [&](TRegistry& reg) { reg.WriteString(QStringLiteral("Toolbars"), junkLayout); }},
        {"the same as the panel layout",
         [&](TRegistry& reg) {
             // This row opens the Dock subkey inside Store, so the value lands there rather than
             // under the settings root.
             ASSERT_TRUE(reg.OpenKey(SettingsRoot() + QStringLiteral("Dock"), true));
             reg.WriteString(QStringLiteral("State"), junkLayout);
         }},
    };
    for (const auto& row : rows) {
        // Each row clears first and then stores only its own value, so rows do not combine.
        ClearStoredLayout();
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
            row.Store(reg);
            reg.CloseKey();
        }
        TMainDialog window;
        ExpectDefaultLayout(window, row.Shows);
        window.show();
        ExpectDefaultLayout(window, row.Shows);
    }
}

// A first window hides the main toolbar and moves the tab strip, then closes, leaving a stored
// layout. Custom buttons and a Reset flag are added after it.
TEST_F(MainMenusTest, AResetRequestDeletesTheStoredLayout)
{
    {
        TMainDialog window;
        window.show();
        Toggle(window, "MenuMain")->trigger();
        window.Action(u"actTabToBottom")->trigger();
        window.close();
    }
    TRegistry reg;
    // Closing the first window must have written the Dock key, otherwise the later deletion check
    // would prove nothing.
    ASSERT_TRUE(reg.KeyExists(SettingsRoot() + QStringLiteral("Dock")));
    ASSERT_TRUE(WriteCustomToolbars(reg, {{QStringLiteral("Toolbar"), {"actFileNew"}}}));
    ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
    reg.WriteInteger(QStringLiteral("Reset"), 1);
    reg.CloseKey();

    TMainDialog window;
    // The reset is applied in the constructor: the keys are gone before the window is shown.
    EXPECT_FALSE(reg.KeyExists(SettingsRoot() + QStringLiteral("Dock")));
    EXPECT_FALSE(reg.KeyExists(SettingsRoot() + QStringLiteral("ToolbarButtons")));
    // The main toolbar's item count must equal what its default items resolve to, given the
    // commands this window has, rather than the single stored custom button.
    EXPECT_EQ(Bar(window, "Toolbar")->actions().size(),
              ResolveMenu(ToolbarLayouts()[0].Items,
                          [&window](TMenuItemKind, const QString& name) {
                              return window.Action(name) != nullptr;
                          })
                  .size())
        << "the main toolbar's default buttons";
    ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot()));
    // The reset also removes the Toolbars value, reopened read-only here to look.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Toolbars")));
    reg.CloseKey();
    window.show();
    ExpectDefaultLayout(window, "after the reset");
}

// Window entries are the visible, nameless, non-separator items. Every command in the menu has an
// object name, so this tells the two apart.
TEST_F(MainMenusTest, TheWindowMenuListsTheWindowsAndBringsUpTheChosenOne)
{
    TMainDialog window;
    window.show();
    QMenu* menu = BarMenu(window, QStringLiteral("mnuWindow"));
    ASSERT_NE(menu, nullptr);
    const auto listed = [menu] {
        QList<QAction*> items;
        for (QAction* action : ShownItems(menu))
            if (action->objectName().isEmpty() && !action->isSeparator())
                items.append(action);
        return items;
    };
    // Emitting aboutToShow is what builds the window list; without it the list would not reflect
    // the pages just opened.
    emit menu->aboutToShow();
    EXPECT_TRUE(listed().isEmpty());
    ExpectTidy(menu, QStringLiteral("no windows"));

    TPageEditor* first = window.OpenFile(WriteFile(QStringLiteral("one.txt"), "1"));
    // An ampersand in the file name must be doubled in the item text, so it is shown as a literal
    // character instead of marking an accelerator.
    TPageEditor* second = window.OpenFile(WriteFile(QStringLiteral("R&D.txt"), "2"));
    ASSERT_TRUE(first && second);
    emit menu->aboutToShow();
    QList<QAction*> items = listed();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("one.txt"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("R&&D.txt")) << "no accelerator from a file name";
    EXPECT_FALSE(items[0]->isChecked());
    // The file opened last is the active page, so its entry is the checked one.
    EXPECT_TRUE(items[1]->isChecked()) << "the active window";
    ExpectTidy(menu, QStringLiteral("two windows"));

    items[0]->trigger();
    EXPECT_EQ(window.Pages().ActivePage(), first);
    emit menu->aboutToShow();
    items = listed();
    // Opening the menu again must replace the window entries, not append a second set.
    ASSERT_EQ(items.size(), 2) << "rebuilt, not added to";
    EXPECT_TRUE(items[0]->isChecked());
}

// a.c and a.h share a.txt's base name and folder. A.h differs only in letter case and ab.txt only
// shares a prefix, so neither may be offered as a related file.
TEST_F(MainMenusTest, TheTabMenuActsOnTheClickedTabAndOpensARelatedFile)
{
    const QString a = WriteFile(QStringLiteral("rel/a.txt"), "a");
    const QString ac = WriteFile(QStringLiteral("rel/a.c"), "c");
    const QString ah = WriteFile(QStringLiteral("rel/a.h"), "h");
    WriteFile(QStringLiteral("rel/A.h"), "other case");
    WriteFile(QStringLiteral("rel/ab.txt"), "not related");
    const QString b = WriteFile(QStringLiteral("rel/b.txt"), "b");
    TMainDialog window;
    window.show();
    TPageEditor* pageA = window.OpenFile(a);
    ASSERT_NE(window.OpenFile(b), nullptr);

    const QPoint at = window.TabStrip()->tabRect(0).center();
    // sendEvent delivers the context-menu event synchronously, so the menu and the page switch are
    // in place when the next lines run.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, window.TabStrip()->mapToGlobal(at));
    QApplication::sendEvent(window.TabStrip(), &click);
    QMenu* menu = window.TabStripMenu();
    EXPECT_TRUE(menu->isVisible());
    // The right-clicked tab is tab 0, a.txt, even though b.txt was the active page before the
    // click.
    EXPECT_EQ(window.Pages().ActivePage(), pageA) << "the clicked tab's page comes up first";

    QStringList names;
    QStringList related;
    QAction* chosen = nullptr;
    // Items are sorted three ways: submenu carriers by their menu name, nameless items as related
    // files whose path is in data(), and everything else as commands by object name.
    for (QAction* action : ShownItems(menu)) {
        if (action->isSeparator())
            continue;
        if (const auto* submenu = action->menu<QMenu*>()) {
            names.append(submenu->objectName());
            continue;
        }
        if (action->objectName().isEmpty()) {
            related.append(action->data().toString());
            if (action->data().toString() == ah)
                chosen = action;
        } else {
            names.append(action->objectName());
        }
    }
    // The related files appear in this order and hold exactly these paths.
    EXPECT_EQ(related, (QStringList{ac, ah}));
    EXPECT_EQ(names, Expected(window, {"actFileSave", "actFileClose", "actFileCloseAllButThis",
                                       "actSVNCommit", "actSVNUpdate",
                                       "subMenuTabSVN:actSVNDiff,actSVNRevert", "actProjectAddThis",
                                       "actCopyFullPath", "actOpenContainFolder",
                                       "actViewAsHexText", "actTabToTop", "actTabToBottom"}));
    ExpectTidy(menu, QStringLiteral("tab menu"));
    EXPECT_TRUE(window.Action(u"actTabToTop")->isChecked()) << "brought up to date as it opened";

    // Triggering the a.h entry must open that file as a third page and make it the active editor
    // page.
    ASSERT_NE(chosen, nullptr);
    chosen->trigger();
    menu->hide();
    ASSERT_NE(window.Pages().ActiveEditorPage(), nullptr);
    EXPECT_EQ(window.Pages().ActiveEditorPage()->GetFileName(), ah);
    EXPECT_EQ(window.Pages().PageCount(), 3);
}
