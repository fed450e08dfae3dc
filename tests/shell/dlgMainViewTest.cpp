// The main window's view and window commands on the real window: switches that change the active
// page and are stored for the next one, font sizes, folding, Full Screen, Stay On Top, the window
// arrangements, the run-time menus with their checks, bookmarks by keyboard, the text window's
// popup menus and the status bar panels' clicks.

#include "base/uConfig.h"
#include "documents/CharsetTestSupport.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "documents/wdgRuler.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgSourceEditor.h"
#include "shell/dlgMain.h"
#include "shell/uStatusPanels.h"
#include "shell/uWindowLayout.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

namespace
{

const QByteArray cCppSnippet = "int f()\n"    // 0
                               "{\n"          // 1
                               "  if (x) {\n" // 2
                               "    y();\n"   // 3
                               "  }\n"        // 4
                               "}\n";         // 5

class MainViewTest : public TIsolatedTest
{
protected:
    // The window is created per test, shown and activated. The test waits until it is active, so
    // that the simulated key clicks reach it; if it never becomes active, the failed assertion
    // ends the test.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_window = std::make_unique<TMainDialog>();
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void TearDown() override
    {
        // Open popups are closed before the window is destroyed, so no menu outlives the window.
        CloseMenus();
        m_window.reset();
        TIsolatedTest::TearDown();
    }

    TMainDialog& Window() const { return *m_window; }
    QAction* Act(const char* name) const { return m_window->Action(QString::fromLatin1(name)); }
    // Runs a command as a menu click does, then brings every command's state up to date.
    void Run(const char* name) const
    {
        QAction* action = Act(name);
        ASSERT_NE(action, nullptr) << name;
        // Enabled and checked states only change in UpdateActions, so each run is followed by one.
        action->trigger();
        m_window->UpdateActions();
    }
    bool Enabled(const char* name) const
    {
        m_window->UpdateActions();
        // Required ends the test with the command's name when no command of that name exists.
        return Required(Act(name), name).isEnabled();
    }
    bool Checked(const char* name) const
    {
        m_window->UpdateActions();
        return Required(Act(name), name).isChecked();
    }
    static TFormSource& FormOf(const TPageEditor* page)
    {
        // The static cast relies on every text page's form being a TFormSource.
        return *static_cast<TFormSource*>(TMainDialog::FormOfPage(page));
    }
    TFormSource& ActiveForm() const { return FormOf(m_window->Pages().ActiveEditorPage()); }
    TFormSource& OpenText(const QString& name, const QByteArray& bytes) const
    {
        // The file is written under the test folder and opened. A failed open is reported with the
        // file's name.
        TPageEditor* page = m_window->OpenFile(WriteFile(name, bytes));
        return FormOf(&Required(page, "the page of " + name.toStdString()));
    }
    TFormSource& NewPage() const
    {
        m_window->NewUntitledPage();
        return ActiveForm();
    }
    // The menu of that name; a missing one ends the test.
    QMenu* Menu(const char* name) const
    {
        return &Required(m_window->findChild<QMenu*>(QString::fromLatin1(name)), name);
    }
    QLabel* Panel(const char* name) const
    {
        return &Required(m_window->findChild<QLabel*>(QString::fromLatin1(name)), name);
    }
    // The checked item of a run-time menu, after its update.
    QString CheckedItem(const char* menuName) const
    {
        QMenu* menu = Menu(menuName);
        // The run-time menus build and check their items when about to show, so emitting the
        // signal stands in for opening the menu. An empty string comes back when nothing is
        // checked.
        emit menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->isChecked())
                return item->text();
        return {};
    }
    // The item of the menu with that text; a missing one ends the test.
    static QAction* ItemOf(const QMenu* menu, const QString& text)
    {
        for (QAction* item : menu->actions())
            if (item->text() == text)
                return item;
        return &Required<QAction>(nullptr, "menu item " + text.toStdString());
    }
    static void CloseMenus()
    {
        // Closes one popup after another until none is left, nested submenus included.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // What the settings file on disk holds for a boolean of a group.
    static bool StoredBool(const char* group, const char* name)
    {
        // A new store read from the settings file, so the value checked is what was written to
        // disk and not what is held in memory.
        TSettingsStore reread(SettingsFilePath());
        TRegistry reg(reread);
        EXPECT_TRUE(reg.OpenKeyReadOnly(SettingsRoot() + QLatin1String(group)));
        return reg.ReadBool(QLatin1String(name));
    }
    static void Click(QWidget* widget)
    {
        // A left click at the widget's centre.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

private:
    std::unique_ptr<TMainDialog> m_window;
};

// ---------------------------------------------------------------------------------------------
// Switches of the active page, stored for the next one

struct TSwitchCase {
    const char* Action;
    // The group and Value are the stored setting's place and name. Action is the command's name.
    const char* Group; // where the value is stored: "Editor" or "Gutter"
    const char* Value;
    // What the text window shows.
    std::function<bool(TFormSource&)> Shown;
};

// Each check reads the editor's state directly. Margin 1 is the gutter and margin 0 the line
// numbers. Special characters count only when both spaces and line ends are visible. Scrolling
// past the end shows as the user-accessible virtual-space flag.
const TSwitchCase cSwitches[] = {
    {"actFormatWordWrap", "Editor", "WordWrap",
     [](TFormSource& f) { return f.Editor().wrapMode() != QsciScintilla::WrapNone; }},
    {"actFormatShowGutter", "Gutter", "Show",
     [](TFormSource& f) { return f.Editor().marginWidth(1) > 0; }},
    {"actFormatLineNum", "Gutter", "ShowNumbers",
     [](TFormSource& f) { return f.Editor().marginWidth(0) > 0; }},
    {"actFormatSpecChar", "Editor", "ShowSpecialChars",
     [](TFormSource& f) {
         return f.Editor().whitespaceVisibility() == QsciScintilla::WsVisible &&
                f.Editor().eolVisibility();
     }},
    {"actFormatAutoDown", "Editor", "ScrollPastEOL",
     [](TFormSource& f) {
         return f.Editor().SendScintilla(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS) &
                QsciScintillaBase::SCVS_USERACCESSIBLE;
     }},
    {"actViewIndentGuides", "Editor", "IndentGuides",
     [](TFormSource& f) { return f.Editor().indentationGuides(); }},
    {"actViewCodeFolding", "Editor", "CodeFolding",
     [](TFormSource& f) { return f.Editor().folding() != QsciScintilla::NoFoldStyle; }},
    {"actViewRuler", "Editor", "ShowRuler", [](TFormSource& f) { return !f.Ruler().isHidden(); }},
};

TEST_F(MainViewTest, SwitchesChangeTheActivePageAndTheNextPageOpensTheSameWay)
{
    // Each case runs twice, so the page and the stored setting end as they began. The next case
    // thus starts from the original settings, and a case that fails after the first run can leave
    // a changed setting behind.
    for (const TSwitchCase& c : cSwitches) {
        SCOPED_TRACE(c.Action);
        TFormSource& first = NewPage();
        const bool before = c.Shown(first);
        EXPECT_EQ(Checked(c.Action), before);

        Run(c.Action);
        EXPECT_EQ(c.Shown(first), !before);
        EXPECT_EQ(Checked(c.Action), !before);
        EXPECT_EQ(StoredBool(c.Group, c.Value), !before) << "saved at once";

        // The new page must open with the changed value and the command checked to match it.
        TFormSource& next = NewPage();
        EXPECT_EQ(c.Shown(next), !before);
        EXPECT_EQ(Checked(c.Action), !before);

        Run(c.Action);
        EXPECT_EQ(c.Shown(next), before) << "a second run switches back";
        EXPECT_EQ(StoredBool(c.Group, c.Value), before);
    }
}

TEST_F(MainViewTest, TextCommandsAreDisabledWithoutATextPageAndWindowCommandsWithoutWindows)
{
    // With no page, the text commands and the window arrangements are off, while the window-wide
    // switches stay on.
    for (const char* name :
         {"actFormatWordWrap", "actFormatShowGutter", "actFormatLineNum", "actViewCodeFolding",
          "actViewRuler", "actFormatColumnMode", "actHighlighter", "actFormatHL", "actViewIncFont",
          "actWindowTileHor", "actWindowCascade", "actToggleBookmark0"})
        EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : {"actFormatAlwaysTop", "actFormatFullScreen", "actFormatUT8BOM"})
        EXPECT_TRUE(Enabled(name)) << name;
    NewPage();
    for (const char* name : {"actFormatWordWrap", "actViewIncFont", "actWindowTileHor",
                             "actFormatHL", "actToggleBookmark0"})
        EXPECT_TRUE(Enabled(name)) << name;
}

TEST_F(MainViewTest, LineNumbersAndFoldingAreDisabledWhileTheGutterIsHidden)
{
    // Line numbers and folding depend on the gutter, so hiding the gutter turns both commands off.
    NewPage();
    EXPECT_TRUE(Enabled("actFormatLineNum"));
    EXPECT_TRUE(Enabled("actViewCodeFolding"));
    Run("actFormatShowGutter");
    EXPECT_FALSE(Checked("actFormatShowGutter"));
    EXPECT_FALSE(Enabled("actFormatLineNum"));
    EXPECT_FALSE(Enabled("actViewCodeFolding"));
    Run("actFormatShowGutter");
    EXPECT_TRUE(Enabled("actFormatLineNum"));
}

TEST_F(MainViewTest, FoldingOffWhileFoldsAreCollapsedOpensThemFirst)
{
    TFormSource& form = OpenText(QStringLiteral("f.cpp"), cCppSnippet);
    TSourceEditor& editor = form.Editor();
    // Folding starts off here, so the collapse commands are off too.
    EXPECT_FALSE(Enabled("actViewCollapseAll")) << "only while folding is on";
    Run("actViewCodeFolding");
    ASSERT_TRUE(Enabled("actViewCollapseAll"));
    ASSERT_TRUE(Enabled("actViewUncollapseAll"));

    Run("actViewCollapseAll");
    EXPECT_TRUE(editor.IsLineShown(1)) << "the header stays";
    for (int line = 2; line <= 4; ++line)
        EXPECT_FALSE(editor.IsLineShown(line)) << line;
    Run("actViewUncollapseAll");
    for (int line = 0; line <= 5; ++line)
        EXPECT_TRUE(editor.IsLineShown(line)) << line;

    // Switching folding off while folds are collapsed must first show every line again.
    Run("actViewCollapseAll");
    Run("actViewCodeFolding");
    for (int line = 0; line <= 5; ++line)
        EXPECT_TRUE(editor.IsLineShown(line)) << line;
    EXPECT_FALSE(Enabled("actViewCollapseAll"));

    // Folding back on: the folds are open, so one click on the header closes it.
    Run("actViewCodeFolding");
    editor.ToggleFold(1);
    EXPECT_FALSE(editor.IsLineShown(2));
}

TEST_F(MainViewTest, FontSizeStopsAt50And6AndGrowsTheGutterFontToo)
{
    TFormSource& form = NewPage();
    TSourceEditor& editor = form.Editor();
    // The gutter's size is noted before the first change, so the checks below can count its steps.
    const int gutterBefore = editor.GutterFont().Size;
    TFontSpec font = editor.Font();
    font.Size = 49;
    editor.SetFont(font);

    // From 49 the first step reaches 50 and grows the gutter by one. The second step is refused,
    // and the gutter does not grow again.
    Run("actViewIncFont");
    EXPECT_EQ(editor.Font().Size, 50);
    EXPECT_EQ(editor.GutterFont().Size, gutterBefore + 1);
    Run("actViewIncFont");
    EXPECT_EQ(editor.Font().Size, 50) << "50 points is the largest";
    EXPECT_EQ(editor.GutterFont().Size, gutterBefore + 1);
    EXPECT_EQ(NewPage().Editor().Font().Size, 50) << "stored for the next page";
    EXPECT_EQ(ActiveForm().Editor().GutterFont().Size, gutterBefore + 1);

    // From 7 one step reaches 6, and the next is refused.
    font.Size = 7;
    ActiveForm().Editor().SetFont(font);
    Run("actViewDecFont");
    EXPECT_EQ(ActiveForm().Editor().Font().Size, 6);
    Run("actViewDecFont");
    EXPECT_EQ(ActiveForm().Editor().Font().Size, 6) << "6 points is the smallest";
    EXPECT_EQ(NewPage().Editor().Font().Size, 6);
}

TEST_F(MainViewTest, FontShortcutsAreTheKeypadKeysAndTheMainKeyboardsPlusAndMinus)
{
    TSourceEditor& editor = NewPage().Editor();
    const int before = editor.Font().Size;
    // Ctrl+Shift with plus or minus is one step each, from the keypad or the main keyboard. Two
    // steps up and two down end at the starting size.
    const auto modifiers = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyClick(&editor, Qt::Key_Plus, modifiers | Qt::KeypadModifier);
    EXPECT_EQ(editor.Font().Size, before + 1);
    QTest::keyClick(&editor, Qt::Key_Plus, modifiers);
    EXPECT_EQ(editor.Font().Size, before + 2);
    QTest::keyClick(&editor, Qt::Key_Minus, modifiers | Qt::KeypadModifier);
    QTest::keyClick(&editor, Qt::Key_Minus, modifiers);
    EXPECT_EQ(editor.Font().Size, before);
    EXPECT_TRUE(editor.Utf8Text().isEmpty()) << "no key reached the text";
}

TEST_F(MainViewTest, ColumnModeIsSwitchedByItsCommandAndOffByALeftClick)
{
    TFormSource& form = OpenText(QStringLiteral("c.txt"), "abc\ndef\n");
    // Alt+C switches column mode on.
    QTest::keyClick(&form.Editor(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(form.Page().ColumnSelection());
    EXPECT_TRUE(Checked("actFormatColumnMode"));
    // The right click opens a popup, which is closed. Column mode is still on.
    QTest::mouseClick(form.Editor().viewport(), Qt::RightButton, {}, QPoint(40, 5));
    CloseMenus();
    EXPECT_TRUE(form.Page().ColumnSelection()) << "only the left button";
    // A left press and release switches column mode off.
    QTest::mousePress(form.Editor().viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    QTest::mouseRelease(form.Editor().viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_FALSE(form.Page().ColumnSelection());
    EXPECT_FALSE(Checked("actFormatColumnMode"));
}

TEST_F(MainViewTest, HighlighterCommandSwitchesHighlightingOffAndBackToThePagesScheme)
{
    TFormSource& form = OpenText(QStringLiteral("h.cpp"), cCppSnippet);
    const int scheme = form.Page().HighlighterIndex();
    ASSERT_EQ(GetHighlighters().Entry(scheme).Name, QStringLiteral("C++ File"));
    EXPECT_TRUE(Checked("actHighlighter"));
    // Alt+F10 switches highlighting off (position -1). The status panel keeps showing the page's
    // scheme, and running the command again brings back the same index.
    QTest::keyClick(&form.Editor(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(form.Editor().HighlighterPosition(), -1);
    EXPECT_FALSE(Checked("actHighlighter"));
    EXPECT_EQ(Window().ShownStatusPanels().Scheme, QStringLiteral("C++ File")) << "kept";
    Run("actHighlighter");
    EXPECT_EQ(form.Editor().HighlighterPosition(), scheme);
    EXPECT_TRUE(Checked("actHighlighter"));
}

TEST_F(MainViewTest, UsedSchemesOpensItsDialog)
{
    NewPage();
    QString shown;
    // Destroyed before shown: a timer that has not fired by the end goes with it.
    QObject context;
    // Runs once the dialog's loop is running. It records the modal dialog's object name and
    // rejects it.
    QTimer::singleShot(0, &context, [&shown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->objectName();
            dialog->reject();
        }
    });
    Run("actFormatHL");
    EXPECT_EQ(shown, QStringLiteral("dlgUsedSchemes"));
    // The scheme menu has one item per highlighter.
    EXPECT_EQ(Menu("subMenuCS")->actions().size(), GetHighlighters().Count());
}

TEST_F(MainViewTest, Utf8WithoutBomIsAGeneralOptionSavedAtOnce)
{
    // The setting is stored under the settings root, not in a group.
    const bool before = GetApplicationOptions().General().UTF8BOM();
    Run("actFormatUT8BOM");
    EXPECT_EQ(GetApplicationOptions().General().UTF8BOM(), !before);
    EXPECT_EQ(Checked("actFormatUT8BOM"), !before);
    TSettingsStore reread(SettingsFilePath());
    TRegistry reg(reread);
    ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot()));
    EXPECT_EQ(reg.ReadBool(QStringLiteral("UTF8BOM")), !before);
}

// ---------------------------------------------------------------------------------------------
// Stay On Top and Full Screen

TEST_F(MainViewTest, StayOnTopKeepsTheWindowShownWhereItWas)
{
    Window().showNormal();
    Window().setGeometry(120, 90, 640, 480);
    // The geometry is applied before it is read as the starting point.
    QCoreApplication::processEvents();
    const QRect before = Window().geometry();
    // Alt+F12 switches Stay On Top. Changing window flags in Qt hides the window, so the test
    // checks that it is shown again at the same geometry.
    QTest::keyClick(&Window(), Qt::Key_F12, Qt::AltModifier);
    EXPECT_TRUE(Window().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Required(Act("actFormatAlwaysTop"), "actFormatAlwaysTop").isChecked());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().geometry(), before);
    Run("actFormatAlwaysTop");
    EXPECT_FALSE(Window().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().geometry(), before);
}

TEST_F(MainViewTest, FullScreenTwiceReturnsToTheStatePlaceAndSize)
{
    // One extra bar starts hidden and one shown. Full screen hides the shown bar and the status
    // bar, and leaving it may bring back only what was shown before.
    auto* hiddenBar = new QToolBar(&Window());
    Window().addToolBar(hiddenBar);
    hiddenBar->hide();
    auto* shownBar = new QToolBar(&Window());
    Window().addToolBar(shownBar);
    QCoreApplication::processEvents(); // a bar added to a shown window shows later
    ASSERT_FALSE(shownBar->isHidden());
    // Each state is tried in turn. Both the current geometry and the normal one must come back, so
    // a maximised window also keeps the size it will return to.
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximised" : "normal");
        if (maximized) {
            Window().showMaximized();
        } else {
            Window().showNormal();
            Window().setGeometry(150, 100, 600, 400);
        }
        QCoreApplication::processEvents();
        const QRect before = Window().geometry();
        const QRect normalBefore = Window().normalGeometry();

        // F11 enters full screen; the command leaves it again.
        QTest::keyClick(&Window(), Qt::Key_F11);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Window().IsFullScreenMode());
        EXPECT_TRUE(Window().isFullScreen());
        EXPECT_EQ(Window().geometry(), Window().screen()->geometry());
        EXPECT_TRUE(Window().statusBar()->isHidden());
        EXPECT_TRUE(shownBar->isHidden());

        Run("actFormatFullScreen");
        QCoreApplication::processEvents();
        EXPECT_FALSE(Window().IsFullScreenMode());
        EXPECT_FALSE(Window().isFullScreen());
        EXPECT_EQ(Window().isMaximized(), maximized);
        EXPECT_EQ(Window().geometry(), before);
        EXPECT_EQ(Window().normalGeometry(), normalBefore);
        EXPECT_FALSE(Window().statusBar()->isHidden());
        EXPECT_FALSE(shownBar->isHidden());
        EXPECT_TRUE(hiddenBar->isHidden()) << "a bar hidden before stays hidden";
    }
}

TEST_F(MainViewTest, ClosingInFullScreenBringsTheBarsBackFirst)
{
    auto* bar = new QToolBar(&Window());
    Window().addToolBar(bar);
    QCoreApplication::processEvents(); // a bar added to a shown window shows later
    ASSERT_FALSE(bar->isHidden());
    // Full screen hides the bar; closing must bring it and the status bar back.
    Run("actFormatFullScreen");
    ASSERT_TRUE(bar->isHidden());
    Window().close();
    EXPECT_FALSE(Window().IsFullScreenMode());
    EXPECT_FALSE(bar->isHidden()) << "the stored toolbar layout must not keep them hidden";
    EXPECT_FALSE(Window().statusBar()->isHidden());
}

// ---------------------------------------------------------------------------------------------
// Window arrangements

TEST_F(MainViewTest, TileAndCascadeArrangeTheChildWindowsActiveFirst)
{
    NewPage();
    NewPage();
    TFormSource& active = NewPage();
    QMdiArea& area = *Window().MdiArea();
    // StackingOrder lists the bottom window first, so the list is reversed to put the front window
    // at index 0.
    const auto framesTopFirst = [&area] {
        QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::StackingOrder);
        std::reverse(windows.begin(), windows.end());
        return windows;
    };

    Run("actWindowTileHor");
    // Measured once no window is maximised: the tab strip above the area has gone.
    const QRect viewport = area.viewport()->rect();
    QList<QMdiSubWindow*> frames = framesTopFirst();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0]->widget(), &active);
    QList<QRect> shown;
    for (QMdiSubWindow* frame : frames) {
        EXPECT_FALSE(frame->isMaximized());
        shown.append(frame->geometry());
    }
    // The expected rectangles come from the layout helper for three windows in one column, listed
    // front window first.
    EXPECT_EQ(shown, TileHorizontal(viewport, 3, 1)) << "one above the other, active on top";
    EXPECT_EQ(area.activeSubWindow()->widget(), &active);

    Run("actWindowTileVert");
    shown.clear();
    for (QMdiSubWindow* frame : framesTopFirst())
        shown.append(frame->geometry());
    EXPECT_EQ(shown, TileVertical(viewport, 3, 1)) << "side by side, active on the left";

    Run("actWindowCascade");
    frames = framesTopFirst();
    EXPECT_EQ(frames[0]->widget(), &active) << "still in front";
    // Each window sits one equal diagonal step from the one behind it. The back window is at the
    // viewport's top-left, and all have the same size.
    const QPoint step = frames[0]->pos() - frames[1]->pos();
    EXPECT_GT(step.x(), 0);
    EXPECT_EQ(step.x(), step.y());
    EXPECT_EQ(frames[1]->pos() - frames[2]->pos(), step);
    EXPECT_EQ(frames[2]->pos(), viewport.topLeft());
    EXPECT_EQ(frames[0]->size(), frames[2]->size());

    Run("actWindowMinimizeAll");
    // The minimised windows are checked in the order they were created, each along the viewport's
    // bottom edge.
    frames = area.subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* frame : frames) {
        EXPECT_TRUE(frame->isMinimized());
        EXPECT_EQ(frame->geometry().bottom(), viewport.bottom()) << "along the bottom";
    }
    // The first window is moved away. Arrange puts the minimised windows back in a row at the
    // bottom-left: the first at x 0, the next right after its width.
    frames[0]->move(200, 50);
    Run("actWindowArrange");
    EXPECT_EQ(frames[0]->pos(), QPoint(0, viewport.bottom() + 1 - frames[0]->height()));
    EXPECT_EQ(frames[1]->x(), frames[0]->width());

    // The area shows one window maximised, the active one, and maximises each it activates.
    area.setActiveSubWindow(frames[2]);
    Run("actWindowMaximizeAll");
    EXPECT_EQ(area.activeSubWindow(), frames[2]);
    EXPECT_TRUE(frames[2]->isMaximized());
    for (QMdiSubWindow* frame : frames)
        EXPECT_FALSE(frame->isMinimized());
    area.setActiveSubWindow(frames[0]);
    EXPECT_TRUE(frames[0]->isMaximized());
}

// ---------------------------------------------------------------------------------------------
// Run-time menus

TEST_F(MainViewTest, MenuChecksFollowTheActivePageAndItemsChangeIt)
{
    const TCodePages russian(1251, 866);
    // Before any page is open the line break menu checks nothing, and its first item is off.
    EXPECT_EQ(CheckedItem("subMenuLine"), QString()) << "no page: nothing checked";
    EXPECT_FALSE(Menu("subMenuLine")->actions().constFirst()->isEnabled());
    // A windows-1251 text file with CRLF line breaks. It shows as Text File, Windows and DOS.
    TFormSource& ansi = OpenText(QStringLiteral("ru.txt"),
                                 EncodeAs(QString::fromUtf8("Привет\r\n"), "windows-1251"));
    // A UTF-8 C++ file with LF line breaks. Opened last, it is the active page when the menus are
    // first read.
    TFormSource& utf8 =
        OpenText(QStringLiteral("u.cpp"), QString::fromUtf8("é\nü\nö\nä\n").toUtf8());
    for (const char* name :
         {"subMenuCS", "subMenuCharset", "subMenuLine", "subMenuTBM", "subMenuGBM"})
        EXPECT_NE(Menu(name), nullptr) << name;
    // The eleven, and the More submenu after a separator.
    ASSERT_EQ(Menu("subMenuCharset")->actions().size(), 13);
    EXPECT_EQ(Menu("subMenuCharset")->actions().at(12)->menu(), Menu("subMenuCharsetMore"));

    EXPECT_EQ(CheckedItem("subMenuCS"), QStringLiteral("C++ File"));
    EXPECT_EQ(CheckedItem("subMenuCharset"), QStringLiteral("UTF-8"));
    EXPECT_EQ(CheckedItem("subMenuLine"), QStringLiteral("Unix"));
    ansi.ShowWindow();
    EXPECT_EQ(CheckedItem("subMenuCS"), QStringLiteral("Text File"));
    EXPECT_EQ(CheckedItem("subMenuCharset"), QStringLiteral("Windows"));
    EXPECT_EQ(CheckedItem("subMenuLine"), QStringLiteral("DOS"));

    // The DOS item sets the page's character set to 1 and updates the menu check and the status
    // panel with it.
    ItemOf(Menu("subMenuCharset"), QStringLiteral("DOS"))->trigger();
    EXPECT_EQ(ansi.Page().Charset(), 1);
    EXPECT_EQ(CheckedItem("subMenuCharset"), QStringLiteral("DOS"));
    EXPECT_EQ(Window().ShownStatusPanels().Charset, QStringLiteral("DOS"));

    utf8.ShowWindow();
    ItemOf(Menu("subMenuLine"), QStringLiteral("Mac"))->trigger();
    EXPECT_EQ(utf8.Page().LineBreakStyle(), lbMac);
    EXPECT_EQ(CheckedItem("subMenuLine"), QStringLiteral("Mac"));
    EXPECT_EQ(Window().ShownStatusPanels().LineBreak, QStringLiteral("Mac"));

    ItemOf(Menu("subMenuCS"), QStringLiteral("Java File"))->trigger();
    EXPECT_EQ(GetHighlighters().Entry(utf8.Page().HighlighterIndex()).Name,
              QStringLiteral("Java File"));
    EXPECT_EQ(CheckedItem("subMenuCS"), QStringLiteral("Java File"));
    EXPECT_EQ(Window().ShownStatusPanels().Scheme, QStringLiteral("Java File"));
    // Each page keeps its own line break style: the line break change went only to the UTF-8 page.
    EXPECT_EQ(ansi.Page().LineBreakStyle(), lbDos) << "the other page keeps its own";
}

TEST_F(MainViewTest, BookmarkShortcutsToggleAndGoWithTheGoItemsEnabledWhileSet)
{
    TFormSource& form = OpenText(QStringLiteral("b.txt"), "one\ntwo\nthree\nfour\n");
    TSourceEditor& editor = form.Editor();
    // The menu has ten bookmark items; index 3 is bookmark 3, so they are numbered from 0.
    EXPECT_EQ(Menu("subMenuGBM")->actions().size(), 10);
    EXPECT_EQ(Menu("subMenuGBM")->actions().at(3)->text(), QStringLiteral("Goto Bookmark 3"));
    EXPECT_EQ(Menu("subMenuTBM")->actions().at(3)->text(), QStringLiteral("Toggle Bookmark 3"));
    EXPECT_FALSE(Enabled("actGotoBookmark3"));

    form.Page().SetCaretPosition(2, 3);
    // Ctrl+Shift+digit toggles that bookmark, and its go command is enabled only while it is set.
    QTest::keyClick(&editor, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(form.Page().IsBookmarkSet(3));
    EXPECT_TRUE(Enabled("actGotoBookmark3"));
    EXPECT_FALSE(Enabled("actGotoBookmark4"));

    form.Page().SetCaretPosition(1, 1);
    QTest::keyClick(&editor, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(form.Page().CaretLine(), 3);
    EXPECT_EQ(editor.Utf8Text(), "one\ntwo\nthree\nfour\n") << "no key reached the text";

    // The mark moves with the text.
    form.Page().SetCaretPosition(1, 1);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(form.Page().CaretLine(), 5);

    QTest::keyClick(&editor, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(form.Page().IsBookmarkSet(3)) << "a set bookmark is cleared";
    EXPECT_FALSE(Enabled("actGotoBookmark3"));

    // The go items follow the page that is active.
    QTest::keyClick(&editor, Qt::Key_5, Qt::ShiftModifier | Qt::ControlModifier);
    NewPage();
    EXPECT_FALSE(Enabled("actGotoBookmark5"));
    form.ShowWindow();
    EXPECT_TRUE(Enabled("actGotoBookmark5"));

    // A load brings a document without marks.
    ASSERT_TRUE(form.Page().Reload());
    EXPECT_FALSE(Enabled("actGotoBookmark5"));
}

// ---------------------------------------------------------------------------------------------
// The text window's popup menus

TEST_F(MainViewTest, F8PopsTheSchemeMenuUpAtTheScreensCorner)
{
    TFormSource& form = OpenText(QStringLiteral("p.cpp"), cCppSnippet);
    // Shift+F8 opens nothing; F8 alone opens the scheme menu.
    QTest::keyClick(&form.Editor(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "only without modifiers";
    QTest::keyClick(&form.Editor(), Qt::Key_F8);
    QMenu* menu = Menu("subMenuCS");
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    // Taller than the screen, the menu is laid out in columns and kept a frame's width inside it.
    const QPoint offset = menu->frameGeometry().topLeft() - Window().screen()->geometry().topLeft();
    // A Manhattan distance of at most 4 from the screen's top-left allows for the menu's frame.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ',' << offset.y();
    EXPECT_EQ(ItemOf(menu, QStringLiteral("C++ File"))->isChecked(), true);
}

TEST_F(MainViewTest, RightClickShowsTheEditorPopupWithTheEditCommandsThatExist)
{
    TFormSource& form = OpenText(QStringLiteral("r.txt"), "text\n");
    QWidget* viewport = form.Editor().viewport();
    const QPoint at(30, 5);
    // The context menu request is sent straight to the viewport, as a right click would deliver
    // it.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QStringList wanted = {"actEditUndo",   "actEditRedo",       "actEditCut",
                                "actEditCopy",   "actEditCopyAsHTML", "actEditPaste",
                                "actEditDelete", "actEditSelectAll",  "actEditCodeCompletion",
                                "actEditCalc",   "subMenuConv",       "actEditGotoLine"};
    QStringList existing;
    // Only the listed commands that exist are expected, in this order. When none exists, no menu
    // may open at all, not even the control's own.
    for (const QString& name : wanted)
        if (Window().Action(name) || Window().findChild<QMenu*>(name))
            existing.append(name);
    if (existing.isEmpty()) {
        EXPECT_EQ(menu, nullptr) << "no edit command yet: no menu, and not the control's own";
        return;
    }
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    // Starting as true makes a separator in first place fail the check below, as a double one
    // does.
    bool lastWasSeparator = true;
    for (QAction* item : menu->actions()) {
        EXPECT_FALSE(item->isSeparator() && lastWasSeparator) << "no leading or double separator";
        lastWasSeparator = item->isSeparator();
        if (!item->isSeparator())
            shown.append(item->menu() ? item->menu()->objectName() : item->objectName());
    }
    EXPECT_FALSE(lastWasSeparator) << "no trailing separator";
    EXPECT_EQ(shown, existing);
}

// ---------------------------------------------------------------------------------------------
// Status bar panels

TEST_F(MainViewTest, PanelClicksToggleInsertModeAndPopTheMenusUpAtTheirPanels)
{
    // High on the screen, so that the menus below the panels fit.
    Window().showNormal();
    // A short window at the top-left of the screen, so that the menus opened below its panels fit.
    Window().setGeometry(QRect(QPoint(0, 0), QSize(600, 250)));
    QCoreApplication::processEvents();
    // Without a text page the scheme panel opens nothing.
    Click(Panel("lblScheme"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "nothing without a text page";

    TFormSource& form = OpenText(QStringLiteral("s.cpp"), cCppSnippet);
    QLabel* insert = Panel("lblInsertMode");
    // A click on the panel switches to overwrite. Typing X then replaces the i of "int", which
    // gives "Xnt".
    Click(insert);
    EXPECT_TRUE(form.Editor().overwriteMode());
    EXPECT_EQ(insert->text(), QStringLiteral("Overwrite"));
    QTest::keyClicks(&form.Editor(), QStringLiteral("X"));
    EXPECT_TRUE(form.Editor().Utf8Text().startsWith("Xnt")) << "typed over";
    Click(insert);
    EXPECT_EQ(insert->text(), QStringLiteral("Insert"));

    // The scheme menu is taller than the screen: it is laid out in columns and moved to fit.
    enum { AtPanel, Above, AnyHeight };
    const struct {
        const char* Panel;
        const char* Menu;
        int Place;
    } cases[] = {{"lblScheme", "subMenuCS", AnyHeight},
                 {"lblCharset", "subMenuCharset", AtPanel},
                 {"lblLineBreak", "subMenuLine", Above}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Panel);
        QLabel* panel = Panel(c.Panel);
        Click(panel);
        QMenu* menu = Menu(c.Menu);
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        const QPoint corner = panel->mapToGlobal(QPoint(0, 0));
        const QRect frame = menu->frameGeometry();
        if (c.Place == Above) {
            EXPECT_EQ(frame.left(), corner.x());
            EXPECT_LE(frame.bottom(), corner.y());
        } else if (c.Place == AtPanel) {
            EXPECT_EQ(frame.topLeft(), corner);
        }
        CloseMenus();
    }
    // The caret and size panels open no popup.
    Click(Panel("lblCaret"));
    Click(Panel("lblSize"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "their commands do not exist yet";
}

} // namespace
