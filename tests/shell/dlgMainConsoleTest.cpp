// The console panel in the main window: View > Console, following the active document's folder,
// and scripts that run console commands.

#include "shell/MainCommandTestSupport.h"

#include "base/uCommandNames.h"
#include "console/pnlConsole.h"
#include "scripting/uScriptHost.h"
#include "scripting/uScriptStorage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>

namespace
{
class MainConsoleTest : public TMainCommandTest
{
protected:
    void SetUp() override
    {
        TMainCommandTest::SetUp();
        // The user's own shell may print greetings of its own; the tests speak to sh.
        qputenv("SHELL", "/bin/sh");
    }
    // Waits until the panel's run is over.
    static bool Idle(TConsolePanel& panel)
    {
        return WaitFor([&] { return !panel.IsRunning(); });
    }
};
} // namespace

TEST_F(MainConsoleTest, ViewConsoleShowsThePanelInTheActiveDocumentsFolder)
{
    TMainDialog& window = ShowWindow();
    const QString a = WriteFile(QStringLiteral("one/a.txt"), "a");
    const QString b = WriteFile(QStringLiteral("two x$(touch y)/b.txt"), "b");
    ASSERT_NE(window.OpenFile(a), nullptr);
    EXPECT_EQ(Command(cmd::actViewConsole).shortcut(), QKeySequence(Qt::Key_F12));
    Run(cmd::actViewConsole);
    TConsolePanel& panel = *window.ConsolePanel();
    EXPECT_TRUE(panel.isVisible());
    window.UpdateActions();
    EXPECT_TRUE(Command(cmd::actViewConsole).isChecked());
    ASSERT_TRUE(Idle(panel));
    EXPECT_EQ(panel.Runner().Folder(), TestFolder() + QStringLiteral("/one"));

    // Another folder's page moves the console there; the odd name is entered, never run.
    ASSERT_NE(window.OpenFile(b), nullptr);
    ASSERT_TRUE(Idle(panel));
    EXPECT_EQ(panel.Runner().Folder(), TestFolder() + QStringLiteral("/two x$(touch y)"));
    EXPECT_FALSE(QFileInfo::exists(TestFolder() + QStringLiteral("/two x$(touch y)/y")));
    panel.CommandBox()->setEditText(QStringLiteral("pwd"));
    Run(cmd::actFormatRunConsole);
    ASSERT_TRUE(Idle(panel));
    EXPECT_EQ(panel.Text(), TestFolder() + QStringLiteral("/two x$(touch y)\n"));

    // Switching back by the tab moves it back.
    window.Pages().ShowPage(window.Pages().FindPage(a));
    ASSERT_TRUE(Idle(panel));
    EXPECT_EQ(panel.Runner().Folder(), TestFolder() + QStringLiteral("/one"));

    Run(cmd::actViewConsole);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(MainConsoleTest, StopDuringALongCommandBreaksAtOnce)
{
    TMainDialog& window = ShowWindow();
    Run(cmd::actViewConsole);
    TConsolePanel& panel = *window.ConsolePanel();
    ASSERT_TRUE(Idle(panel));
    panel.CommandBox()->setEditText(QStringLiteral("sleep 100"));
    Run(cmd::actFormatRunConsole);
    window.UpdateActions();
    EXPECT_TRUE(Command(cmd::actFormatStopConsole).isEnabled());
    EXPECT_FALSE(Command(cmd::actFormatRunConsole).isEnabled());
    // The panel stays while a run goes on.
    panel.close();
    EXPECT_TRUE(panel.isVisible());
    Run(cmd::actFormatStopConsole);
    EXPECT_TRUE(panel.Text().endsWith(QLatin1String("----->BREAK\n")));
    window.UpdateActions();
    EXPECT_TRUE(Command(cmd::actFormatRunConsole).isEnabled());
}

TEST_F(MainConsoleTest, ConsoleExecuteWaitsForTheRunAndTextReadsIt)
{
    TMainDialog& window = ShowWindow();
    ASSERT_TRUE(window.RunScript(QStringLiteral("Console.Execute('echo from script');"
                                                "Storage.AddItem('out', Console.Text());"
                                                "Console.SetVisible(false);"),
                                 true));
    EXPECT_EQ(window.Scripts().Storage().Value(QStringLiteral("out")),
              QStringLiteral("from script\n"));
    EXPECT_FALSE(window.ConsolePanel()->isVisible());
}

TEST_F(MainConsoleTest, CtrlTabReleasedMovesTheFocusBetweenTheTextAndTheCommandBox)
{
    TMainDialog& window = ShowWindow();
    TPageEditor* page = window.OpenFile(WriteFile(QStringLiteral("a.txt"), "a"));
    ASSERT_NE(page, nullptr);
    TSourceEditor& editor = EditorOf(page);
    const auto releaseCtrlTab = [] {
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    };
    const auto inCommandBox = [&] {
        QWidget* focus = QApplication::focusWidget();
        QComboBox* box = window.ConsolePanel()->CommandBox();
        return focus && (focus == box || box->isAncestorOf(focus));
    };

    // Without the panel the key changes nothing.
    page->Focus();
    ASSERT_TRUE(WaitFor([&] { return editor.hasFocus(); }));
    releaseCtrlTab();
    EXPECT_TRUE(editor.hasFocus());

    Run(cmd::actViewConsole);
    ASSERT_TRUE(Idle(*window.ConsolePanel()));
    page->Focus();
    ASSERT_TRUE(WaitFor([&] { return editor.hasFocus(); }));
    releaseCtrlTab();
    EXPECT_TRUE(WaitFor(inCommandBox));
    releaseCtrlTab();
    EXPECT_TRUE(WaitFor([&] { return editor.hasFocus(); }));
    // Only the release moves it, and Tab alone is the editor's own.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(editor.hasFocus());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(editor.hasFocus());
}
