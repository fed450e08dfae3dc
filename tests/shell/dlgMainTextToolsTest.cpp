// The text tools through the main window, as a new user meets them: evaluating a selection,
// sorting, changing case, inserting the date, Go to Line, Beautify HTML with its undo, the
// checksum watcher's question, and View in Browser.

#include "shell/MainCommandTestSupport.h"

#include "support/TestScreenshot.h"

#include "documents/uPageTestWindow.h"
#include "texttools/dlgGoto.h"
#include "texttools/dlgSortDirection.h"
#include "texttools/dlgStatistic.h"
#include "texttools/uCRC32Thread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace
{

using MainTextToolsTest = TMainCommandTest;

// Answers the next modal dialog with a function, once it shows.
template<typename TDialog>
void AnswerNextDialog(std::function<void(TDialog&)> answer)
{
    // The zero-delay timer fires the next time an event loop runs. When the command that follows
    // opens a modal dialog, that is the dialog's own loop. The timer scans the top-level widgets
    // once for a visible dialog of the requested type. If none is visible at that moment, the
    // answer is never applied and the timer does not try again.
    QTimer::singleShot(0, [answer] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<TDialog*>(widget); dialog && dialog->isVisible()) {
                // The answer goes to the first visible match only, so each call answers at most
                // one dialog.
                answer(*dialog);
                return;
            }
    });
}

// Each command is run by name through the main window, as a menu click or its shortcut would run
// it, on a page the fixture created.
TEST_F(MainTextToolsTest, EvaluateSortAndUpperCaseAsANewUserWould)
{
    ShowWindow();
    TPageEditor* page = NewPageWithText(QStringLiteral("2*(3+4)^2"));
    ASSERT_NE(page, nullptr);
    TSourceEditor& editor = EditorOf(page);
    editor.SelectAll();
    EXPECT_EQ(Command("actEditCalc").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    // The result is appended to the selection after an equals sign. (3+4) is 7, 7^2 is 49 and 2*49
    // is 98, so ^ binds tighter than * here.
    Run("actEditCalc");
    EXPECT_EQ(page->GetText(), QStringLiteral("2*(3+4)^2=98"));

    // Ten lines sorted descending through the dialog; it remembers the choice.
    const QString lines = QStringLiteral("c\nj\na\nd\nb\ni\ne\nh\nf\ng");
    // SetText lives on the source page, so the cast relies on the new page being a TPageSource.
    auto* source = static_cast<TPageSource*>(page);
    source->SetText(lines);
    editor.SelectAll();
    // The answer is queued before Run, because Run does not return until the sort dialog is
    // closed.
    AnswerNextDialog<TDialogSortDirection>([](TDialogSortDirection& dialog) {
        Screenshot(dialog, QStringLiteral("sort-dialog"));
        dialog.findChild<QRadioButton*>(QStringLiteral("rbDescending"))->setChecked(true);
        dialog.accept();
    });
    Run("actEditSort");
    // The input has no final line break but the output does: the sorted text ends every line, the
    // last one included, with a line break.
    EXPECT_EQ(page->GetText(), QStringLiteral("j\ni\nh\ng\nf\ne\nd\nc\nb\na\n"));
    bool descendingKept = false;
    // This second dialog is rejected, so nothing is sorted again. Its Settings() shows what the
    // dialog opened with. The lambda captures by reference, which is fine because it runs inside
    // the Run below.
    AnswerNextDialog<TDialogSortDirection>([&](TDialogSortDirection& dialog) {
        descendingKept = !dialog.Settings().Ascending;
        dialog.reject();
    });
    editor.SelectAll();
    Run("actEditSort");
    EXPECT_TRUE(descendingKept) << "the dialog reopens with the last confirmed direction";

    source->SetText(QStringLiteral("make this loud"));
    // In "make this loud" the offsets 5 to 9 cover "this" (t is at 5, the space at 9), so the end
    // offset is exclusive.
    editor.SetSelection(5, 9);
    Run("actFormatUpperCase");
    EXPECT_EQ(page->GetText(), QStringLiteral("make THIS loud"));
    // One undo brings back the whole case change.
    Run("actEditUndo");
    EXPECT_EQ(page->GetText(), QStringLiteral("make this loud"));
}

TEST_F(MainTextToolsTest, TheTextCommandsAreOffWithoutATextPage)
{
    TMainDialog& window = ShowWindow();
    // Command states are only read after UpdateActions; with no page open, every listed command
    // must be off.
    window.UpdateActions();
    for (const char* name : {"actFormatUpperCase", "actEditSort", "actEditCalc", "actEditDateTime",
                             "actEditGotoLine", "actEditBeautyHTML", "actHTMLBold"})
        EXPECT_FALSE(Command(name).isEnabled()) << name;
}

TEST_F(MainTextToolsTest, DateGotoLineAndBeautifyWithItsUndo)
{
    ShowWindow();
    TPageEditor* page = NewPageWithText(QString());
    ASSERT_NE(page, nullptr);
    auto* source = static_cast<TPageSource*>(page);
    // On an empty page the date lands at offset 0. The check follows the machine's locale, using
    // its short date format.
    Run("actEditDateTime");
    EXPECT_TRUE(
        page->GetText().startsWith(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)))
        << page->GetText().toStdString();

    QString longText;
    for (int line = 1; line <= 1000; ++line)
        longText += QStringLiteral("line %1\n").arg(line);
    source->SetText(longText);
    AnswerNextDialog<TDialogGoto>([](TDialogGoto& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("eNewLine"));
        edit->setText(QStringLiteral("500"));
        // Return in the line field confirms the dialog the way a user would, rather than calling
        // accept directly.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Run("actEditGotoLine");
    EXPECT_EQ(source->CaretLine(), 500);
    EXPECT_EQ(source->CaretColumn(), 1);
    TSourceEditor& editor = EditorOf(page);
    EXPECT_LE(editor.FirstShownLine() + 1, 500);
    EXPECT_GE(editor.LastShownLine() + 1, 500);

    const QString oneLine = QStringLiteral(
        "<html><head><title>T</title></head><body><ul><li>a</li><li>b</li></ul></body></html>");
    source->SetText(oneLine);
    Run("actEditBeautyHTML");
    const QString beautified = page->GetText();
    // The one-line page must be spread over more than eight lines, with each list item three
    // levels deep, indented six spaces.
    EXPECT_GT(beautified.count(u'\n'), 8) << beautified.toStdString();
    EXPECT_TRUE(beautified.contains(QStringLiteral("\n      <li>a\n"))) << beautified.toStdString();
    EXPECT_EQ(source->HighlighterIndex(), 0);
    // A single undo reverts the whole beautify and brings back the original one-line text.
    Run("actEditUndo");
    EXPECT_EQ(page->GetText(), oneLine);
}

TEST_F(MainTextToolsTest, AnOutsideChangeIsOfferedAndYesReloads)
{
    TMainDialog& window = ShowWindow();
    const QString path = WriteFile(QStringLiteral("watched.txt"), "old text\n");
    TPageEditor* page = window.OpenFile(path);
    ASSERT_NE(page, nullptr);
    TMessageBoxRecorder boxes;
    // The first recorded box is answered Yes, which here accepts the reload question.
    boxes.Answers = {IDYES};
    // The spy exists before the file changes, so a report that comes early is not missed.
    QSignalSpy reported(&window.ChecksumWatcher(), &TCRC32Thread::FileChanged);
    {
        // The inner scope closes the file, so the new bytes are on disk before the watcher reads
        // them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("new text from another program\n");
    }
    // The watcher looks every three seconds.
    ASSERT_TRUE(reported.wait(8000));
    // The question is asked from the event loop once the report arrives.
    for (int waited = 0;
         page->GetText() != QStringLiteral("new text from another program\n") && waited < 3000;
         waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(page->GetText(), QStringLiteral("new text from another program\n"));
    // Exactly one box: the reload question, asked once for the one change.
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("File watched.txt was changed.  Reload now?"));
}

TEST_F(MainTextToolsTest, ViewInBrowserSavesFirstAndNeverOpensAStaleOrMissingFile)
{
    TMainDialog& window = ShowWindow();
    QList<QUrl> opened;
    // The browser launch is replaced: each requested URL is recorded and reported as opened.
    window.SetUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    // An untitled page whose Save As is cancelled: nothing starts.
    window.SetSaveNameChooser([](const QString&) { return QString(); });
    TPageEditor* untitled = NewPageWithText(QStringLiteral("<p>x</p>"));
    ASSERT_NE(untitled, nullptr);
    Run("actHTMLBrowse");
    EXPECT_TRUE(opened.isEmpty());

    const QString path = WriteFile(QStringLiteral("page.html"), "<p>old</p>\n");
    TPageEditor* page = window.OpenFile(path);
    ASSERT_NE(page, nullptr);
    // The caret of a freshly opened file is at its start, so "new" is typed in front of the old
    // text. That is why the saved file starts with it.
    QTest::keyClicks(&EditorOf(page), QStringLiteral("new"));
    Run("actHTMLBrowse");
    ASSERT_EQ(opened.size(), 1);
    // The browser gets the saved file's path as a local-file URL, not the page's text.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(path));
    EXPECT_FALSE(page->GetModified()) << "saved before the browser starts";
    EXPECT_TRUE(ReadFile(path).startsWith("new"));
}

TEST_F(MainTextToolsTest, TheMarkerHighlightsEveryOccurrenceInTheShownLines)
{
    TMainDialog& window = ShowWindow();
    TPageEditor* page = NewPageWithText(QString());
    ASSERT_NE(page, nullptr);
    // With "a?c" the ? matches any one character. The matches are "abc" at 0–2, "a-c" at 4–6 and
    // "abc" at 12–14, so offsets 0, 2, 4, 6 and 12 are marked. The x at offset 8 lies in no match.
    static_cast<TPageSource*>(page)->SetText(QStringLiteral("abc a-c xyz\nabc"));
    TSourceEditor& editor = EditorOf(page);
    QLineEdit* box = window.MarkerBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->parentWidget(), &window) << "the box stands on the marker toolbar";
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(window.findChild<QToolBar*>(QStringLiteral("ToolbarMarker"))->isVisible());
    EXPECT_EQ(box->parentWidget(), window.findChild<QToolBar*>(QStringLiteral("ToolbarMarker")));
    box->setText(QStringLiteral("a?c"));
    // The HTML toolbar is shown only so that it appears in the screenshot.
    window.findChild<QToolBar*>(QStringLiteral("ToolbarHTML"))->show();
    Screenshot(window, QStringLiteral("marker-and-html-toolbar"));
    for (const qint64 position : {0, 2, 4, 6, 12})
        EXPECT_TRUE(editor.HasMarkerMark(position)) << position;
    EXPECT_FALSE(editor.HasMarkerMark(8));

    // With word wrap on nothing is highlighted and the box is off.
    Run("actFormatWordWrap");
    window.UpdateActions();
    EXPECT_FALSE(editor.HasMarkerMark(0));
    EXPECT_FALSE(box->isEnabled());
    Run("actFormatWordWrap");
    window.UpdateActions();
    EXPECT_TRUE(editor.HasMarkerMark(0));
    // An empty box means no pattern, so every mark is removed.
    box->clear();
    EXPECT_FALSE(editor.HasMarkerMark(0));
}

class TStatisticDialogTest : public TIsolatedTest
{
protected:
    // Records every message box raised by a test of this fixture, for the whole of that test.
    TMessageBoxRecorder m_boxes;
};

TEST_F(TStatisticDialogTest, CountsTransferTimeAndTheReadOnlyBox)
{
    // The file on disk is a million bytes. The page's text is then replaced with 20 characters, so
    // the size field and the transfer time come from the file, not from the edited text.
    const QString path = WriteFile(QStringLiteral("stats.txt"), QByteArray(1000000, 'x'));
    TTestPageWindow window;
    ASSERT_TRUE(window.Page.LoadFromFile(path, false));
    window.Page.SetText(QStringLiteral("Hello, world! (test)"));
    TDialogStatistic dialog(window.Page);
    const auto field = [&](const char* name) {
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    };
    // "Hello, world! (test)" has three words. Its 18 letters are the 20 characters minus the two
    // spaces, so punctuation is counted too.
    EXPECT_EQ(field("lNumWords"), QStringLiteral("3"));
    EXPECT_EQ(field("lNumLett"), QStringLiteral("18"));
    EXPECT_EQ(field("txtFileName"), path);
    EXPECT_TRUE(field("txtSize").endsWith(QStringLiteral("(1000000 byte)")));
    auto* speed = dialog.findChild<QComboBox*>(QStringLiteral("cboConnection"));
    EXPECT_EQ(speed->currentText(), QStringLiteral("56600"));
    speed->setCurrentIndex(speed->findText(QStringLiteral("1544000")));
    // 1,000,000 bytes are 8,000,000 bits; at 1,544,000 bits per second that is about 5.2 seconds,
    // shown as 5.
    EXPECT_EQ(field("txtDownTime"), QStringLiteral("5 sec."));
    dialog.show();
    Screenshot(dialog, QStringLiteral("statistics-general"));
    dialog.findChild<QTabWidget*>(QStringLiteral("Pages"))->setCurrentIndex(1);
    Screenshot(dialog, QStringLiteral("statistics-counts"));

    auto* readOnly = dialog.findChild<QCheckBox*>(QStringLiteral("chkReadOnly"));
    // Clicking only changes the box; ApplyReadOnly carries it over, marking the page read-only and
    // removing the owner's write permission from the file.
    readOnly->click();
    dialog.ApplyReadOnly();
    EXPECT_TRUE(window.Page.GetReadOnly());
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

TEST_F(TStatisticDialogTest, AnUntitledPageShowsItsTitleAndChangesNoFile)
{
    TTestPageWindow window;
    // An untitled page has a title from its number but no file name. Its read-only box therefore
    // changes neither the page nor any file.
    window.Page.SetUntitledNumber(3);
    window.Page.UpdateCaption();
    TDialogStatistic dialog(window.Page);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text(), QString());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("txtFileTitle"))->text().isEmpty());
    dialog.findChild<QCheckBox*>(QStringLiteral("chkReadOnly"))->click();
    dialog.ApplyReadOnly();
    EXPECT_FALSE(window.Page.GetReadOnly());
}

} // namespace
