// Applying the loaded language to a window: captions, hints and "..." of commands, menus, panels,
// toolbars, list columns and the bookmark items.

#include "shell/wdgLanguage.h"
#include "base/LanguageTestSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>
#include <vector>

namespace
{

// Builds a main window whose menus, actions, dock, toolbar and list carry object names. Their
// first captions are plain keys such as "MNU_FILE", so a caption left unchanged is easy to spot.
class ApplyLanguageTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        mnuFile = window.menuBar()->addMenu(QStringLiteral("MNU_FILE"));
        mnuFile->setObjectName(QStringLiteral("mnuFile"));
        actFileNew = Action(mnuFile, "actFileNew");
        actFileOpen = Action(mnuFile, "actFileOpen");
        actHelpCheckNewVer = Action(mnuFile, "actHelpCheckNewVer");
        actSearchReplaceInFiles = Action(mnuFile, "actSearchReplaceInFiles");
        actFileExit = Action(mnuFile, "actFileExit");
        actUnknown = Action(mnuFile, "actUnknown");

        // A submenu owned by nobody in the window, reached only through the menu that shows it.
        subMenuTBM = new QMenu(QStringLiteral("SUB_TBM"));
        subMenuTBM->setObjectName(QStringLiteral("subMenuTBM"));
        ownedMenus.emplace_back(subMenuTBM);
        mnuFile->addMenu(subMenuTBM);
        // Three items carrying data 0, 1 and 2 are expected to read "Toggle Bookmark 0" to "Toggle
        // Bookmark 2". The separator and the "no bookmark" item stay as they are, making five
        // actions in all.
        for (int n = 0; n < 3; ++n)
            subMenuTBM->addAction(QStringLiteral("TBM"))->setData(n);
        subMenuTBM->addSeparator();
        subMenuTBM->addAction(QStringLiteral("no bookmark"));

        mnuProject = window.menuBar()->addMenu(QStringLiteral("MNU_PROJECT"));
        mnuProject->setObjectName(QStringLiteral("mnuProject"));

        winConsole = new QDockWidget(QStringLiteral("WIN_CONSOLE"), &window);
        winConsole->setObjectName(QStringLiteral("winConsole"));
        window.addDockWidget(Qt::BottomDockWidgetArea, winConsole);
        toolbar = window.addToolBar(QStringLiteral("TOOLBAR"));
        toolbar->setObjectName(QStringLiteral("Toolbar"));

        windowList = new QTreeWidget(&window);
        windowList->setObjectName(QStringLiteral("lvWindowList"));
        windowList->setHeaderLabels({QStringLiteral("COL1"), QStringLiteral("COL2")});
    }

    QAction* Action(QMenu* menu, const char* name)
    {
        // Owned by a command registry outside the window, as the program's actions are.
        auto* action = new QAction(QStringLiteral("KEY_") + QLatin1String(name), &registry);
        action->setObjectName(QLatin1String(name));
        menu->addAction(action);
        return action;
    }

    // Members are destroyed in reverse order: the owned menus first, then the window, then
    // registry with its actions.
    QObject registry;
    QMainWindow window;
    std::vector<std::unique_ptr<QMenu>> ownedMenus;
    QMenu* mnuFile = nullptr;
    QMenu* mnuProject = nullptr;
    QMenu* subMenuTBM = nullptr;
    QAction* actFileNew = nullptr;
    QAction* actFileOpen = nullptr;
    QAction* actHelpCheckNewVer = nullptr;
    QAction* actSearchReplaceInFiles = nullptr;
    QAction* actFileExit = nullptr;
    QAction* actUnknown = nullptr;
    QDockWidget* winConsole = nullptr;
    QToolBar* toolbar = nullptr;
    QTreeWidget* windowList = nullptr;
};

TEST_F(ApplyLanguageTest, CaptionsHintsAndDots)
{
    TLanguage language;
    language.LoadBuiltIn();
    ApplyLanguage(&window, language);

    EXPECT_EQ(mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(mnuProject->title(), QStringLiteral("Project"));
    EXPECT_EQ(actFileNew->text(), QStringLiteral("&New"));
    EXPECT_EQ(actFileNew->toolTip(), QStringLiteral("Create New File"));
    EXPECT_EQ(actFileNew->statusTip(), QStringLiteral("Create New File"));
    EXPECT_EQ(actFileOpen->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(actFileOpen->toolTip(), QStringLiteral("Open File"));
    EXPECT_EQ(actFileExit->text(), QStringLiteral("E&xit"));
    // Exit gets no status hint, so its status tip stays empty.
    EXPECT_EQ(actFileExit->statusTip(), QString());
    // "+" items: the entry followed by "...".
    EXPECT_EQ(actHelpCheckNewVer->text(), QStringLiteral("Check For New Version..."));
    EXPECT_EQ(actSearchReplaceInFiles->text(), QStringLiteral("Replace In Files..."));
    // An action the table has no entry for keeps its caption.
    EXPECT_EQ(actUnknown->text(), QStringLiteral("KEY_actUnknown"));

    EXPECT_EQ(winConsole->windowTitle(), QStringLiteral("Console Output"));
    EXPECT_EQ(toolbar->windowTitle(), QStringLiteral("Main Toolbar"));
    EXPECT_EQ(windowList->headerItem()->text(0), QStringLiteral("Filename:"));
    EXPECT_EQ(windowList->headerItem()->text(1), QStringLiteral("Path"));

    EXPECT_EQ(subMenuTBM->title(), QStringLiteral("Toggle Bookmarks"));
    const QList<QAction*> items = subMenuTBM->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Toggle Bookmark 0"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Toggle Bookmark 2"));
    EXPECT_EQ(items[4]->text(), QStringLiteral("no bookmark"));
}

TEST_F(ApplyLanguageTest, ShortTableKeepsCaptionsItHasNoEntryFor)
{
    // Per the expected captions, entry n reads "t" followed by n: the File menu takes entry 1, and
    // New takes entries 7 and 8.
    const QString path = WriteFile(QStringLiteral("short.lng"), LanguageFileLines(401, "t"));
    TLanguage language;
    ASSERT_TRUE(language.LoadLanguageFile(path));
    ApplyLanguage(&window, language);
    EXPECT_EQ(mnuFile->title(), QStringLiteral("t1"));
    EXPECT_EQ(actFileNew->text(), QStringLiteral("t7"));
    EXPECT_EQ(actFileNew->toolTip(), QStringLiteral("t8"));
    EXPECT_EQ(mnuProject->title(), QStringLiteral("MNU_PROJECT")); // entry 401 does not exist
}

TEST_F(ApplyLanguageTest, NothingLoadedChangesNothing)
{
    TLanguage language;
    // With nothing loaded, captions are left as they are, and a null window is accepted.
    ApplyLanguage(&window, language);
    ApplyLanguage(nullptr, language);
    EXPECT_EQ(mnuFile->title(), QStringLiteral("MNU_FILE"));
    EXPECT_EQ(actFileNew->text(), QStringLiteral("KEY_actFileNew"));
}

} // namespace
