// The main window's Edit commands and Esc, driven through the real window, and the enabled state
// every File and Edit command's update handler gives in each situation.

#include "shell/MainCommandTestSupport.h"

#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"

#include <QClipboard>
#include <QGuiApplication>

namespace
{

using MainEditTest = TMainCommandTest;

TEST_F(MainEditTest, EditCommandsActOnTheActivePage)
{
    // Each Edit command runs by its registered name on one page, and every step starts from the
    // text, selection and clipboard the step before left, so a change to one expectation moves
    // those after it.
    ShowWindow();
    TPageEditor* page = NewPageWithText(QStringLiteral("hello world"));
    // The cast gives the selection and caret setters used below; it relies on the new page being a
    // TPageSource.
    auto* text = static_cast<TPageSource*>(page);

    Run("actEditSelectAll");
    EXPECT_EQ(page->GetSelText(), QStringLiteral("hello world"));
    Run("actEditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello world"));

    // Characters 0 to 6 are "hello " with its space, so the cut leaves "world" and puts "hello "
    // on the clipboard.
    text->SetSelStart(0);
    text->SetSelEnd(6);
    Run("actEditCut");
    EXPECT_EQ(page->GetText(), QStringLiteral("world"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello "));
    // The caret is moved so that the paste lands after "world", as the expected "worldhello "
    // shows.
    text->SetCaretPosition(6, 1);
    Run("actEditPaste");
    EXPECT_EQ(page->GetText(), QStringLiteral("worldhello "));

    // One Undo takes back only the paste, and Redo puts it back; the cut stays done throughout.
    Run("actEditUndo");
    EXPECT_EQ(page->GetText(), QStringLiteral("world"));
    Run("actEditRedo");
    EXPECT_EQ(page->GetText(), QStringLiteral("worldhello "));

    // Characters 0 to 5 are "world", so Delete leaves the pasted "hello ".
    text->SetSelStart(0);
    text->SetSelEnd(5);
    Run("actEditDelete");
    EXPECT_EQ(page->GetText(), QStringLiteral("hello "));
}

TEST_F(MainEditTest, EscClosesTheActiveWindowOrExitsWhenTheOptionIsOn)
{
    TMainDialog& window = ShowWindow();
    // The first page is left empty and the second holds typed text, so only the second gets a
    // close query.
    TPageEditor* first = NewPageWithText(QString());
    TPageEditor* second = NewPageWithText(QStringLiteral("typed"));
    ASSERT_EQ(OpenWindows(), 2);

    // Recorded boxes take their answers in order, one per box; No declines saving "typed", so that
    // page closes unsaved.
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDNO};
    QTest::keyClick(&EditorOf(second), Qt::Key_Escape);
    EXPECT_EQ(OpenWindows(), 1) << "the editor let Esc through";
    EXPECT_EQ(boxes.Boxes.size(), 1) << "the closing window's close query ran";
    EXPECT_EQ(window.Pages().ActiveEditorPage(), first);

    // With one page left, Esc in its editor exits the main window instead of closing the page.
    QTest::keyClick(&EditorOf(first), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible()) << "one window: Esc exits";
}

TEST_F(MainEditTest, EscWithTheOptionOffOnlyClosesACompletionList)
{
    // The option is switched off before the window is shown.
    GetApplicationOptions().General().SetEsc(false);
    TMainDialog& window = ShowWindow();
    NewPageWithText(QString());
    TPageEditor* page = NewPageWithText(QStringLiteral("al"));
    TSourceEditor& editor = EditorOf(page);

    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_TRUE(window.isVisible());

    // A user list stands in for a completion list; actEsc closes it and leaves both pages open.
    editor.showUserList(1, {QStringLiteral("alpha"), QStringLiteral("alphabet")});
    ASSERT_TRUE(editor.isListActive());
    Run("actEsc");
    EXPECT_FALSE(editor.isListActive());
    EXPECT_EQ(OpenWindows(), 2);

    // With the option on, an open list is closed first and the window stays.
    GetApplicationOptions().General().SetEsc(true);
    // The same list is opened again, now with the option on, to check that the list takes
    // precedence over closing the window.
    editor.showUserList(1, {QStringLiteral("alpha"), QStringLiteral("alphabet")});
    Run("actEsc");
    EXPECT_FALSE(editor.isListActive());
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_EQ(page->GetText(), QStringLiteral("al")) << "nothing was chosen from the list";
}

// What each command's update handler says in each situation.
TEST_F(MainEditTest, UpdateHandlersEnableTheCommandsAsTheSituationAllows)
{
    // These values index each row's Enabled array, so their order must match the columns;
    // situationNames follows the same order.
    enum TSituation { sNoPage, sFreshUntitled, sFileWithSelection, sReadOnlyFile };
    const char* const situationNames[] = {"no page", "fresh untitled page",
                                          "modified file with a selection", "read-only file"};
    const struct {
        const char* Action;
        bool Enabled[4]; // by TSituation
    } rows[] = {
        {"actFileNew", {true, true, true, true}},
        {"actFileOpen", {true, true, true, true}},
        {"actFileExit", {true, true, true, true}},
        {"actEsc", {true, true, true, true}},
        {"actUpdReopen", {false, false, false, false}},
        {"actFileSave", {false, true, true, true}},
        {"actFileSaveAs", {false, true, true, true}},
        {"actFileSaveAll", {false, false, true, false}},
        {"actFileClose", {false, true, true, true}},
        {"actFileCloseAll", {false, true, true, true}},
        {"actFileCloseAllButThis", {false, true, true, true}},
        {"actFileExtAssoc", {false, false, true, true}},
        {"actCopyFullPath", {false, false, true, true}},
        {"actOpenContainFolder", {false, false, true, true}},
        {"actEditUndo", {false, false, true, false}},
        {"actEditRedo", {false, false, false, false}},
        {"actEditCut", {false, false, true, false}},
        {"actEditCopy", {false, false, true, true}},
        {"actEditPaste", {false, true, true, false}},
        {"actEditDelete", {false, true, true, false}},
        {"actEditSelectAll", {false, true, true, true}},
    };
    // The clipboard holds text, so Paste's enabled state depends on the page alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    const QString file = WriteFile(QStringLiteral("f.txt"), "some text\n");
    // Each pass builds one situation after ShowWindow: sFreshUntitled adds an untitled page, and
    // the last two open the same file.
    for (int situation = sNoPage; situation <= sReadOnlyFile; ++situation) {
        TMainDialog& window = ShowWindow();
        if (situation == sFreshUntitled)
            window.NewUntitledPage();
        if (situation >= sFileWithSelection) {
            auto* page = static_cast<TPageSource*>(window.OpenFile(file));
            ASSERT_NE(page, nullptr);
            if (situation == sFileWithSelection) {
                // The typed "x" marks the file modified, which enables Undo and Save All in this
                // column only.
                QTest::keyClicks(&EditorOf(page), QStringLiteral("x"));
            } else {
                // A read-only page keeps Copy and Select All but loses Cut, Paste, Delete and
                // Undo, as the last column shows.
                page->SetReadOnly(true);
            }
            // The same four-character selection is made in both file situations, so Copy is
            // enabled in both and Cut only where the page is writable.
            page->SetSelStart(0);
            page->SetSelEnd(4);
        }
        // The update handlers run here; without this call the enabled states would still be those
        // from before the situation was set up.
        window.UpdateActions();
        for (const auto& row : rows)
            EXPECT_EQ(Command(row.Action).isEnabled(), row.Enabled[situation])
                << row.Action << " with " << situationNames[situation];
    }
}

} // namespace
