// The main window's Search in Files and Replace in Files commands, driven through the real
// window: the dialogs are answered in place of the user, the progress dialog runs the real worker.

#include "shell/MainCommandTestSupport.h"

#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "search/dlgSearchInFiles.h"
#include "search/dlgSearchInFilesCommands.h"
#include "search/pnlSearchResults.h"
#include "search/uSearchJob.h"
#include "search/wdgFolders.h"
#include "support/TestScreenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

namespace
{

class MainSearchInFilesTest : public TMainCommandTest
{
protected:
    // Both helpers find the window's children by object name. Required fails the test with the
    // given description when a child is missing.
    TSearchInFilesCommands& Commands() const
    {
        return Required(
            Window->findChild<TSearchInFilesCommands*>(QStringLiteral("SearchInFilesCommands")),
            "the search-in-files commands");
    }
    TSearchResultsPanel& Panel() const
    {
        return Required(Window->findChild<TSearchResultsPanel*>(QStringLiteral("winSearch")),
                        "the results panel");
    }
    // Answers the search dialog with a search over folder for text in the files of mask; the
    // progress dialog runs as it would for the user.
    void AnswerWith(const QString& folder, const QString& text, const QString& mask,
                    const QString& replacement = {})
    {
        // The runner takes the place of exec for every dialog the commands open. Search and
        // replace dialogs are filled and accepted without being shown; any other dialog, such as
        // the progress dialog, really runs.
        Commands().SetDialogRunner([=, this](QDialog& dialog) {
            auto* search = qobject_cast<TDialogSearchInFiles*>(&dialog);
            if (!search)
                return dialog.exec();
            search->cboFindText->setEditText(text);
            search->cboFileTypes->setEditText(mask);
            search->chkInFolder->setChecked(true);
            // Recursion is off, so tree/sub/d.txt is never searched. With the *.txt mask this
            // leaves a.txt and b.txt, the "searched 2 files" in the summary.
            search->chkRecurse->setChecked(false);
            search->ckkAddOpenedFiles->setChecked(false);
            search->FrameFolders->SetItems({folder});
            // The replace dialog is a search dialog as well, so it gets the same fields and also
            // the replacement text.
            if (auto* replace = qobject_cast<TDialogReplaceInFiles*>(search))
                replace->cbReplaceText->setEditText(replacement);
            // DialogsShown counts only the search or replace dialogs that were answered, not the
            // progress dialog.
            ++DialogsShown;
            return cResultOk;
        });
    }
    int DialogsShown = 0;
};

TEST_F(MainSearchInFilesTest, SearchListsTheMatchesAndADoubleClickOpensTheFileAtTheMatch)
{
    ShowWindow();
    // The results panel stays hidden until the first search.
    EXPECT_TRUE(Panel().isHidden());
    const QString a = WriteFile(QStringLiteral("tree/a.txt"), "first line\n  foo here\nno\n");
    WriteFile(QStringLiteral("tree/b.txt"), "nothing\n");
    WriteFile(QStringLiteral("tree/c.log"), "foo in a file the mask leaves out\n");
    WriteFile(QStringLiteral("tree/sub/d.txt"), "foo below\n");
    AnswerWith(TestFolder() + QStringLiteral("/tree"), QStringLiteral("foo"),
               QStringLiteral("*.txt"));
    TMessageBoxRecorder boxes;
    Run("actFindSearchInFiles");

    ASSERT_EQ(DialogsShown, 1);
    EXPECT_FALSE(Panel().isHidden());
    EXPECT_EQ(Panel().windowTitle(), QStringLiteral("Search for: \"foo\""));
    EXPECT_EQ(Panel().Lines(),
              (QStringList{a + QStringLiteral(" [2, 3] \":   foo here\""), QString()}));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.startsWith(
        QStringLiteral("Find Text is \"foo\".\n\nFound 1 total matches in 1 file(s).\n"
                       "Ready, searched 2 files in ")))
        << boxes.Boxes[0].Text;
    // The search text is stored in the options while the text history stays empty.
    EXPECT_EQ(GetApplicationOptions().Search().Text(), QStringLiteral("foo"));
    EXPECT_TRUE(GetApplicationOptions().Search().TextHistory().isEmpty());
    Screenshot(*Window, QStringLiteral("hinfiles-panel"));

    QListWidget* list = Panel().lbLog;
    list->setCurrentRow(0);
    const QRect row = list->visualItemRect(list->item(0));
    // ResultOpened is counted to check that the double click opens exactly one result.
    QSignalSpy opened(&Panel(), &TSearchResultsPanel::ResultOpened);
    // The view takes a double click only on the row the press before it went to.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(opened.count(), 1);
    TPageSource* page = Window->Pages().ActiveTextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFileName(), a);
    // The caret lands where the row's "[2, 3]" points.
    EXPECT_EQ(page->CaretLine(), 2);
    EXPECT_EQ(page->CaretColumn(), 3);
}

TEST_F(MainSearchInFilesTest, ARunWithoutMatchesKeepsThePanelAndShowsOnlyTheSummary)
{
    ShowWindow();
    WriteFile(QStringLiteral("tree/a.txt"), "alpha\n");
    AnswerWith(TestFolder() + QStringLiteral("/tree"), QStringLiteral("alpha"),
               QStringLiteral("*.txt"));
    TMessageBoxRecorder boxes;
    Run("actFindSearchInFiles");
    const QStringList first = Panel().Lines();
    ASSERT_EQ(first.size(), 2);

    // The second run for "omega" finds nothing. The panel keeps the earlier lines and title, and
    // only the second summary box reports zero matches.
    AnswerWith(TestFolder() + QStringLiteral("/tree"), QStringLiteral("omega"),
               QStringLiteral("*.txt"));
    Run("actFindSearchInFiles");
    EXPECT_EQ(Panel().Lines(), first);
    EXPECT_EQ(Panel().windowTitle(), QStringLiteral("Search for: \"alpha\""));
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_TRUE(
        boxes.Boxes[1].Text.contains(QStringLiteral("Found 0 total matches in 0 file(s).")));
}

TEST_F(MainSearchInFilesTest, ReplaceRewritesOnlyTheMatchesAndLeavesBackups)
{
    ShowWindow();
    // Whole words keep "concat" unchanged, and the CRLF endings survive the rewrite. A .bak copy
    // of the old content is made only for the changed a.txt, and the mask leaves out c.log.
    const QString a = WriteFile(QStringLiteral("tree/a.txt"), "cat\r\nconcat cat\r\n");
    const QString b = WriteFile(QStringLiteral("tree/b.txt"), "dog only\n");
    const QString c = WriteFile(QStringLiteral("tree/c.log"), "cat\n");
    GetApplicationOptions().Search().SetWholeWords(true);
    AnswerWith(TestFolder() + QStringLiteral("/tree"), QStringLiteral("cat"),
               QStringLiteral("*.txt"), QStringLiteral("lion"));
    TMessageBoxRecorder boxes;
    Run("actSearchReplaceInFiles");

    ASSERT_EQ(DialogsShown, 1);
    EXPECT_EQ(ReadFile(a), QByteArray("lion\r\nconcat lion\r\n"));
    EXPECT_EQ(ReadFile(a + QStringLiteral(".bak")), QByteArray("cat\r\nconcat cat\r\n"));
    EXPECT_EQ(ReadFile(b), QByteArray("dog only\n"));
    EXPECT_FALSE(QFileInfo::exists(b + QStringLiteral(".bak")));
    EXPECT_EQ(ReadFile(c), QByteArray("cat\n"));
    // The three lines are two match lines and the closing empty one.
    EXPECT_EQ(Panel().Lines().size(), 3);
    EXPECT_EQ(GetApplicationOptions().Search().ReplaceText(), QStringLiteral("lion"));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(
        boxes.Boxes[0].Text.contains(QStringLiteral("Found 2 total matches in 1 file(s).")));
}

TEST_F(MainSearchInFilesTest, CancelStopsARunOverManyFiles)
{
    ShowWindow();
    constexpr int cFiles = 2;
    for (int i = 0; i < cFiles; ++i)
        WriteFile(QStringLiteral("many/f%1.txt").arg(i), "needle\n");
    TMessageBoxRecorder boxes;
    // IDYES answers the "really cancel" question that the Cancel click raises.
    boxes.Answers = {IDYES};
    int progressShown = 0;
    Commands().SetDialogRunner([&](QDialog& dialog) {
        if (auto* search = qobject_cast<TDialogSearchInFiles*>(&dialog)) {
            search->cboFindText->setEditText(QStringLiteral("needle"));
            search->chkInFolder->setChecked(true);
            search->ckkAddOpenedFiles->setChecked(false);
            search->FrameFolders->SetItems({TestFolder() + QStringLiteral("/many")});
            return cResultOk;
        }
        auto* progress = qobject_cast<TDialogProgressSearch*>(&dialog);
        EXPECT_NE(progress, nullptr);
        if (!progress)
            return cResultCancel;
        ++progressShown;
        // A long pause before each file holds the worker until the Cancel below stops it,
        // however fast or slow the machine.
        progress->Job().Idle = cWaitDeadlineMs;
        // A zero-delay timer fires only once exec's event loop runs, so the Cancel click reaches
        // the shown progress dialog.
        QTimer::singleShot(0, progress, [progress] {
            Screenshot(*progress, QStringLiteral("hinfiles-progress"));
            progress->btnCancel->click();
        });
        return dialog.exec();
    });
    Run("actFindSearchInFiles");

    EXPECT_EQ(progressShown, 1);
    // The two boxes are the cancel question and then the summary, whose file count shows where the
    // run stopped.
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_EQ(boxes.Boxes[0].Caption, QString());
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("Do you really want to cancel?"));
    const QRegularExpression searched(QStringLiteral("searched (\\d+) files"));
    const QRegularExpressionMatch match = searched.match(boxes.Boxes[1].Text);
    ASSERT_TRUE(match.hasMatch()) << boxes.Boxes[1].Text;
    // The stop comes in the first file's pause (or just before it).
    EXPECT_LE(match.captured(1).toInt(), 1);
}

TEST_F(MainSearchInFilesTest, TheDialogStartsFromTheSearchGroupAndTheActivePage)
{
    ShowWindow();
    NewPageWithText(QStringLiteral("x"));
    TSearchOptions& options = GetApplicationOptions().Search();
    options.SetText(QStringLiteral("needle"));
    // The CRLF-separated history becomes the two combo entries.
    options.SetTextHistory(QStringLiteral("needle\r\nhay"));
    options.SetInFolders(false);
    options.SetRecurse(true);
    options.SetOpenedFiles(true);
    bool checked = false;
    Commands().SetDialogRunner([&](QDialog& dialog) {
        auto* search = qobject_cast<TDialogReplaceInFiles*>(&dialog);
        EXPECT_NE(search, nullptr);
        if (!search)
            return cResultCancel;
        EXPECT_EQ(search->windowTitle(), QStringLiteral("Tessary - Replace In Files"));
        EXPECT_EQ(search->cboFindText->currentText(), QStringLiteral("needle"));
        EXPECT_EQ(ComboEntries(search->cboFindText),
                  (QStringList{QStringLiteral("needle"), QStringLiteral("hay")}));
        EXPECT_EQ(search->cboFileTypes->itemText(0), QStringLiteral("*.*"));
        EXPECT_GT(search->cboFileTypes->count(), 10);
        // An untitled page has no folder: the list starts with the current one.
        EXPECT_EQ(search->FrameFolders->Items(), QStringList{QDir::currentPath()});
        EXPECT_TRUE(search->chkRecurse->isChecked());
        // With the folder option off, the recurse box and the folder list are disabled. Checking
        // chkInFolder enables them again.
        EXPECT_FALSE(search->chkRecurse->isEnabled());
        EXPECT_FALSE(search->FrameFolders->lstItems->isEnabled());
        EXPECT_FALSE(search->FrameFolders->tbiAdd->isEnabled());
        search->chkInFolder->setChecked(true);
        EXPECT_TRUE(search->chkRecurse->isEnabled());
        EXPECT_TRUE(search->FrameFolders->tbiAdd->isEnabled());
        search->resize(search->sizeHint());
        Screenshot(*search, QStringLiteral("hinfiles-replace"));
        search->cboFindText->setEditText(QStringLiteral("changed"));
        checked = true;
        return cResultCancel;
    });
    Run("actSearchReplaceInFiles");
    EXPECT_TRUE(checked);
    // Cancel stores nothing.
    EXPECT_EQ(options.Text(), QStringLiteral("needle"));
}

TEST_F(MainSearchInFilesTest, OpenFilesAreSearchedWhenTheFolderBoxIsCleared)
{
    ShowWindow();
    const QString open = WriteFile(QStringLiteral("o/open.txt"), "pin\n");
    WriteFile(QStringLiteral("o/closed.txt"), "pin\n");
    Window->OpenFile(open);
    NewPageWithText(QStringLiteral("pin in an untitled page"));
    Commands().SetDialogRunner([](QDialog& dialog) {
        auto* search = qobject_cast<TDialogSearchInFiles*>(&dialog);
        if (!search)
            return dialog.exec();
        search->cboFindText->setEditText(QStringLiteral("pin"));
        search->cboFileTypes->setEditText(QStringLiteral("*.*"));
        // With the folder box cleared and opened files added, closed.txt is not searched. Only the
        // saved open page's match appears, and the untitled page's text gives no line.
        search->chkInFolder->setChecked(false);
        search->ckkAddOpenedFiles->setChecked(true);
        return cResultOk;
    });
    TMessageBoxRecorder boxes;
    Run("actFindSearchInFiles");
    EXPECT_EQ(Panel().Lines(),
              (QStringList{open + QStringLiteral(" [1, 1] \": pin\""), QString()}));
}

TEST_F(MainSearchInFilesTest, ResultLinesWithoutAPositionOpenNothing)
{
    ShowWindow();
    const int before = OpenWindows();
    TSearchInFilesCommands& commands = Commands();
    for (const char* line : {"", "   ", "Regular Expression Error: bad", "----"})
        commands.OpenResult(QLatin1String(line));
    EXPECT_EQ(OpenWindows(), before);
}

// A mask typed over the field's text is the job's mask, although an entry of the list begins
// with it: Replace in Files with "*.h" rewrites the headers and nothing else.
TEST_F(MainSearchInFilesTest, ATypedMaskIsTheJobsMaskAndReplaceTouchesOnlyThoseFiles)
{
    ShowWindow();
    const QString header = WriteFile(QStringLiteral("src/a.h"), "int old;\n");
    const QString other = WriteFile(QStringLiteral("src/b.h"), "old\n");
    const QString page = WriteFile(QStringLiteral("src/page.htm"), "<p>old</p>\n");
    const QString site = WriteFile(QStringLiteral("src/site.html"), "<p>old</p>\n");
    QByteArray job;
    Commands().SetDialogRunner([&](QDialog& dialog) {
        auto* replace = qobject_cast<TDialogReplaceInFiles*>(&dialog);
        if (!replace)
            return dialog.exec();
        // The dialog is shown and made active so that the key clicks reach the combo's line edit
        // as typed text.
        replace->show();
        QApplication::setActiveWindow(replace);
        EXPECT_TRUE(QTest::qWaitForWindowActive(replace));
        EXPECT_TRUE(ComboEntries(replace->cboFileTypes).contains(QStringLiteral("*.htm;*.html")));
        replace->cboFindText->setEditText(QStringLiteral("old"));
        replace->cbReplaceText->setEditText(QStringLiteral("new"));
        replace->chkInFolder->setChecked(true);
        replace->ckkAddOpenedFiles->setChecked(false);
        replace->FrameFolders->SetItems({TestFolder() + QStringLiteral("/src")});
        QLineEdit* masks = replace->cboFileTypes->lineEdit();
        replace->cboFileTypes->setFocus();
        masks->selectAll();
        // The typed "*.h" is a prefix of the list entry "*.htm;*.html". Moving focus away
        // afterwards ends the edit before JobText reads the fields.
        QTest::keyClicks(masks, QStringLiteral("*.h"));
        replace->chkSkipBinary->setFocus();
        job = Commands().JobText(*replace);
        replace->btnOK->click();
        return replace->result();
    });
    TMessageBoxRecorder boxes;
    Run("actSearchReplaceInFiles");

    // The job holds exactly "*.h". So both headers change, the .htm and .html pages keep "old",
    // and no .bak is made for them: 2 matches in 2 files.
    EXPECT_EQ(ReadSearchJob(job).FileFilter, QStringLiteral("*.h"));
    EXPECT_EQ(ReadFile(header), QByteArray("int new;\n"));
    EXPECT_EQ(ReadFile(other), QByteArray("new\n"));
    EXPECT_EQ(ReadFile(page), QByteArray("<p>old</p>\n"));
    EXPECT_EQ(ReadFile(site), QByteArray("<p>old</p>\n"));
    EXPECT_FALSE(QFileInfo::exists(page + QStringLiteral(".bak")));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("Found 2 total matches in 2 file(s).")))
        << boxes.Boxes[0].Text;
}

TEST(FrameFoldersTest, UpDownAndRemoveMoveTheSelectedEntriesAsABlock)
{
    TFrameFolders frame;
    QSignalSpy changed(&frame, &TFrameOrderedList::ListChanged);
    frame.SetItems({"a", "b", "c", "d"});
    EXPECT_FALSE(frame.tbiMoveUp->isEnabled());
    EXPECT_FALSE(frame.tbiRemove->isEnabled());
    // Rows c and d are selected and move as a block. Up gives a,c,d,b and then c,d,a,b, where Up
    // is disabled. Down gives a,c,d,b again, and Remove drops both selected rows, leaving a,b.
    frame.lstItems->item(2)->setSelected(true);
    frame.lstItems->item(3)->setSelected(true);
    EXPECT_TRUE(frame.tbiMoveUp->isEnabled());
    EXPECT_FALSE(frame.tbiMoveDown->isEnabled());
    frame.tbiMoveUp->trigger();
    EXPECT_EQ(frame.Items(), (QStringList{"a", "c", "d", "b"}));
    frame.tbiMoveUp->trigger();
    EXPECT_EQ(frame.Items(), (QStringList{"c", "d", "a", "b"}));
    EXPECT_FALSE(frame.tbiMoveUp->isEnabled());
    frame.tbiMoveDown->trigger();
    EXPECT_EQ(frame.Items(), (QStringList{"a", "c", "d", "b"}));
    frame.tbiRemove->trigger();
    EXPECT_EQ(frame.Items(), (QStringList{"a", "b"}));
    // Three moves and one remove make 4 signals, so SetItems, called after the spy was made, emits
    // no ListChanged.
    EXPECT_EQ(changed.count(), 4);

    // The chooser is replaced for the test and restored afterwards. It gets the current row's "a"
    // as its start, and the new folder is appended at the end and becomes the current row.
    const auto previous = TFrameFolders::SetFolderChooser(
        [](QWidget*, const QString& start) { return start + QStringLiteral("/new"); });
    frame.lstItems->setCurrentRow(0);
    frame.tbiAdd->trigger();
    TFrameFolders::SetFolderChooser(previous);
    EXPECT_EQ(frame.Items(), (QStringList{"a", "b", "a/new"}));
    EXPECT_EQ(frame.lstItems->currentRow(), 2);
    EXPECT_EQ(frame.lblHeader->text(), QStringLiteral(" Folders:"));
    EXPECT_EQ(frame.tbiRemove->text(), QStringLiteral("&Delete"));
}

} // namespace
