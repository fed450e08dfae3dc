// The main window's find and replace commands, driven through the real window with the dialogs
// answered in place of the user.

#include "shell/MainCommandTestSupport.h"

#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "platform/dlgSimple.h"
#include "search/dlgFindCommands.h"
#include "search/dlgFindRegular.h"
#include "search/dlgFindText.h"
#include "support/TestScreenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace
{

using MainSearchTest = TMainCommandTest;

// The find commands are looked up by object name among the window's children, so each test drives
// the object the window's own actions use; Required is given a label to name what it looked for.
TFindCommands& FindCommandsOf(TMainDialog& window)
{
    return Required(window.findChild<TFindCommands*>(QStringLiteral("FindCommands")),
                    "the find commands");
}

// "one two one two" is 15 characters long, with "two" at 4..7 and 12..15. From the caret at 0, F3
// selects 4..7. The next F3 starts after that selection and lands on 12, and Shift+F3 searches
// back from 12 to 4.
TEST_F(MainSearchTest, F3FromTheEditorFindsTheNextOccurrence)
{
    ShowWindow();
    TPageEditor* page = NewPageWithText(QStringLiteral("one two one two"));
    auto* text = static_cast<TPageSource*>(page);
    TSearchOptions& options = GetApplicationOptions().Search();
    options.SetText(QStringLiteral("two"));
    options.SetFromCaret(true);
    text->SetSelStart(0);
    text->SetSelEnd(0);
    // The search text and the from-caret flag were changed behind the window, so the actions are
    // re-evaluated before F3 is pressed.
    Window->UpdateActions();

    QTest::keyClick(&EditorOf(page), Qt::Key_F3);
    EXPECT_EQ(text->SelStart(), 4);
    EXPECT_EQ(text->SelEnd(), 7);
    QTest::keyClick(&EditorOf(page), Qt::Key_F3);
    EXPECT_EQ(text->SelStart(), 12);
    QTest::keyClick(&EditorOf(page), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(text->SelStart(), 4);

    // The recorder captures message boxes instead of letting them block the test.
    TMessageBoxRecorder boxes;
    // With the caret at the end (15), nothing follows. The search reports the miss with one box
    // rather than wrapping back to 4.
    text->SetSelStart(15);
    text->SetSelEnd(15);
    QTest::keyClick(&EditorOf(page), Qt::Key_F3);
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("Search string \"two\" not found."));
}

// With whole words on, only the two standalone "cat"s change; the "cat" inside "concat" stays. Any
// dialog other than the replace dialog is counted and cancelled, so a count of zero shows that
// Replace All never asked for confirmation.
TEST_F(MainSearchTest, ReplaceDialogWithReplaceAllStoresTheSettingsAndReplacesWithoutAsking)
{
    ShowWindow();
    TPageEditor* page = NewPageWithText(QStringLiteral("cat cat concat"));
    TFindCommands& commands = FindCommandsOf(*Window);
    int confirmations = 0;
    // The runner takes the place of showing the dialog modally: it fills in the fields and returns
    // the result code the command acts on.
    commands.SetDialogRunner([&](QDialog& dialog) {
        if (auto* replace = qobject_cast<TDialogReplaceText*>(&dialog)) {
            replace->cbSearchText->setEditText(QStringLiteral("cat"));
            replace->cbReplaceText->setEditText(QStringLiteral("dog"));
            replace->cbSearchWholeWords->setChecked(true);
            Screenshot(*replace, QStringLiteral("hdocsearch-replace"));
            return cResultReplaceAll;
        }
        ++confirmations;
        return cConfirmCancel;
    });
    Run("actEditReplace");
    EXPECT_EQ(page->GetText(), QStringLiteral("dog dog concat"));
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(commands.ReplaceAllChosen());
    EXPECT_FALSE(commands.SeedFromClipboard());

    // A fresh options object loaded from storage shows that the dialog's values were written out,
    // not only kept in memory.
    TSearchOptions stored;
    stored.Load();
    EXPECT_EQ(stored.Text(), QStringLiteral("cat"));
    EXPECT_EQ(stored.ReplaceText(), QStringLiteral("dog"));
    EXPECT_TRUE(stored.WholeWords());
    EXPECT_TRUE(GetApplicationOptions().Search().FromCaret());

    // Undo takes back every replacement of the run at once.
    Run("actEditUndo");
    EXPECT_EQ(page->GetText(), QStringLiteral("cat cat concat"));
}

// The history starts as "abc" and "other", separated by CR LF. Accepting "ABC" puts it on top and
// drops "abc", so matching an entry ignores case and leaves {"ABC", "other"} with no duplicate.
TEST_F(MainSearchTest, FindDialogOkMovesTheTextToTheTopOfTheHistory)
{
    ShowWindow();
    NewPageWithText(QStringLiteral("ABC abc"));
    GetApplicationOptions().Search().SetTextHistory(QStringLiteral("abc\r\nother"));
    TFindCommands& commands = FindCommandsOf(*Window);
    // Any dialog other than the find dialog fails the expectation and is cancelled, so the command
    // is not left waiting for input.
    commands.SetDialogRunner([](QDialog& dialog) {
        auto* find = qobject_cast<TDialogSearchText*>(&dialog);
        EXPECT_NE(find, nullptr);
        if (!find)
            return cResultCancel;
        find->cbSearchText->setEditText(QStringLiteral("ABC"));
        Screenshot(*find, QStringLiteral("hdocsearch-find"));
        // done() stores the result on the dialog as an OK click would, and the runner hands that
        // same code back to the command.
        find->done(cResultOk);
        return find->result();
    });
    Run("actEditFind");
    EXPECT_EQ(TSearchOptions::HistoryLines(GetApplicationOptions().Search().TextHistory()),
              (QStringList{"ABC", "other"}));
}

// "\d+" over "a1 b22 c333" matches "1", "22" and "333". They are listed one per line, and the
// result label counts three.
TEST_F(MainSearchTest, RegularExpressionDialogListsTheMatches)
{
    ShowWindow();
    NewPageWithText(QStringLiteral("a1 b22 c333"));
    QString listed;
    QString result;
    FindCommandsOf(*Window).SetDialogRunner([&](QDialog& dialog) {
        auto* regular = qobject_cast<TDialogSearchRegular*>(&dialog);
        EXPECT_NE(regular, nullptr);
        if (!regular)
            return cResultCancel;
        regular->cbSearchText->setEditText(QStringLiteral("\\d+"));
        // The Find button's handler is called directly, so the list fills while the dialog stays
        // open.
        regular->btnFindClick();
        listed = regular->mRes->toPlainText();
        result = regular->lblResult->text();
        Screenshot(*regular, QStringLiteral("hdocsearch-regexpr"));
        return cResultCancel;
    });
    Run("actEditRegExpr");
    EXPECT_EQ(listed, QStringLiteral("1\n22\n333"));
    EXPECT_EQ(result, QStringLiteral("Found 3 matches"));
}

// The search menu's actions are compared by object name, so the check does not depend on the
// language file's captions.
TEST_F(MainSearchTest, SearchMenuShowsTheCommands)
{
    TMainDialog& window = ShowWindow();
    NewPageWithText(QStringLiteral("x"));
    auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuSearch"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (const QAction* action : menu->actions())
        names.append(action->objectName());
    for (const char* name :
         {"actEditFind", "actEditFindNext", "actEditFindPrev", "actEditReplace", "actEditRegExpr"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // Ctrl+F is the find command's shortcut.
    EXPECT_EQ(window.Action(u"actEditFind")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

} // namespace
