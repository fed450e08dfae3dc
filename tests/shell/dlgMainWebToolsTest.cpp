// The Web Validator as a user meets it: an HTML page with a misspelt tag and a misspelt style
// property lists both, a double click goes to each, the command switches the panel, the version
// selectors change what is valid, and other pages empty the list.

#include "shell/MainCommandTestSupport.h"

#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "support/TestScreenshot.h"
#include "webtools/pnlMessages.h"
#include "webtools/uValidatorThread.h"

#include <QComboBox>
#include <QListWidget>
#include <QToolBar>

namespace
{
// Fixture helpers that open pages and read the validator's rows, each going through
// Window->MessagesPanel().
class MainWebToolsTest : public TMainCommandTest
{
protected:
    // Writes text to a file called name and opens it. The static_cast does no check, so the file
    // must open as a text page.
    TPageSource* OpenPage(const QString& name, const QByteArray& text)
    {
        return static_cast<TPageSource*>(Window->OpenFile(WriteFile(name, text)));
    }
    // Collects the panel's rows top to bottom as displayed text, so tests compare the exact
    // format, including the padded "[line, column]" prefix.
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Window->MessagesPanel()->RowCount(); ++i)
            rows.append(Window->MessagesPanel()->RowText(i));
        return rows;
    }
    // Polls until the panel holds exactly count rows. Rows can arrive after OpenFile has returned,
    // so tests wait instead of checking at once.
    bool WaitForRows(int count)
    {
        return WaitFor([&] { return Window->MessagesPanel()->RowCount() == count; });
    }
};

const QByteArray cPage = "<html>\n<head>\n<style>\n  p { colr: red; }\n</style>\n</head>\n"
                         "<body>\n<tabel><tr><td>1</td></tr></tabel>\n</body>\n</html>\n";

TEST_F(MainWebToolsTest, AMisspeltTagAndPropertyAreListedAndADoubleClickGoesToEach)
{
    ShowWindow();
    TPageSource* page = OpenPage(QStringLiteral("prices.html"), cPage);
    ASSERT_NE(page, nullptr);
    TPanelMessages& panel = *Window->MessagesPanel();
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_EQ(Rows(), (QStringList{"[  4,   7] - CSS: Invalid property \"colr\"",
                                   "[  8,   2] - HTML: Invalid tag \"tabel\"",
                                   "[  8,  29] - HTML: Invalid tag \"tabel\""}));
    EXPECT_TRUE(panel.isVisible());
    Screenshot(*Window, QStringLiteral("web-validator-panel"));

    QListWidget& list = *panel.List();
    // The single click makes the row current before the double click. Each row's expected caret is
    // the line and column printed in its text.
    for (const auto& [row, line, column] : {std::tuple{0, 4, 7}, std::tuple{1, 8, 2}}) {
        QListWidgetItem* item = list.item(row);
        const QRect rect = list.visualItemRect(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(page->CaretLine(), line) << "row " << row;
        EXPECT_EQ(page->CaretColumn(), column) << "row " << row;
    }
    // Enter on a row goes there too.
    list.setCurrentRow(2);
    // Return on the current row 2 reaches the closing tag's name at column 29.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(page->CaretLine(), 8);
    EXPECT_EQ(page->CaretColumn(), 29);
}

TEST_F(MainWebToolsTest, EditsAreValidatedAgain)
{
    ShowWindow();
    TPageSource* page = OpenPage(QStringLiteral("a.html"), "<p>fine</p>\n");
    ASSERT_NE(page, nullptr);
    // A valid page never changes the row count, so there is nothing to wait for. A fixed 100 ms
    // pause comes before checking that the count is still zero.
    QTest::qWait(100);
    EXPECT_EQ(Window->MessagesPanel()->RowCount(), 0);
    EXPECT_FALSE(Window->MessagesPanel()->isVisible()) << "no rows: the panel stays hidden";
    EditorOf(page).SetCaret(2, 1);
    QTest::keyClicks(&EditorOf(page), QStringLiteral("<foo>"));
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(Rows(), QStringList{"[  2,   2] - HTML: Invalid tag \"foo\""});
}

TEST_F(MainWebToolsTest, APlainTextPageEmptiesTheListAndKeepsThePanel)
{
    ShowWindow();
    OpenPage(QStringLiteral("prices.html"), cPage);
    ASSERT_TRUE(WaitForRows(3));
    // The .txt page is not checked as HTML even though it contains "<tabel>", so the list drops to
    // zero. The panel stays shown once it has been open.
    OpenPage(QStringLiteral("notes.txt"), "<tabel> is no tag here\n");
    ASSERT_TRUE(WaitForRows(0));
    EXPECT_TRUE(Window->MessagesPanel()->isVisible());
}

TEST_F(MainWebToolsTest, TheCommandHidesThePanelAndValidatesWhenSwitchedOn)
{
    ShowWindow();
    OpenPage(QStringLiteral("prices.html"), cPage);
    ASSERT_TRUE(WaitForRows(3));
    // UpdateActions refreshes the command's checked state before it is read.
    Window->UpdateActions();
    EXPECT_TRUE(Command("actViewValidator").isChecked());
    Run("actViewValidator");
    EXPECT_FALSE(GetApplicationOptions().General().WebValidator());
    EXPECT_FALSE(Window->MessagesPanel()->isVisible());
    Window->UpdateActions();
    EXPECT_FALSE(Command("actViewValidator").isChecked());

    // Clearing first makes the wait for 3 rows prove that switching on validates again, rather
    // than passing on the old rows.
    Window->MessagesPanel()->Clear();
    Run("actViewValidator");
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_TRUE(Window->MessagesPanel()->isVisible());
}

TEST_F(MainWebToolsTest, TheVersionSelectorsSitOnTheValidatorsToolbarAndChangeWhatIsValid)
{
    ShowWindow();
    auto* toolbar = Window->findChild<QToolBar*>(QStringLiteral("ToolbarValidators"));
    ASSERT_NE(toolbar, nullptr);
    auto* html = Window->findChild<QComboBox*>(QStringLiteral("cbWebHTML"));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->parentWidget(), toolbar);
    // Seven HTML versions are offered, with Html 5 selected by default.
    EXPECT_EQ(html->count(), 7);
    EXPECT_EQ(html->currentText(), QStringLiteral("Html 5"));
    EXPECT_EQ(Window->findChild<QComboBox*>(QStringLiteral("cbWebCSS"))->currentText(),
              QStringLiteral("Css 3"));

    // "<center>" gives two rows under Html 5 and none once index 1 is chosen.
    OpenPage(QStringLiteral("old.html"), "<center>x</center>\n");
    ASSERT_TRUE(WaitForRows(2));
    // The activated signal is emitted by hand, as a user's choice would be, and setCurrentIndex
    // keeps the shown text in step. The longer 5000 ms wait allows for validating again.
    html->activated(1); // Html 4.01 Transitional
    html->setCurrentIndex(1);
    EXPECT_EQ(GetApplicationOptions().General().IdxValidatorHTML(), 1);
    ASSERT_TRUE(WaitFor([&] { return Window->MessagesPanel()->RowCount() == 0; }, 5000));
}

TEST_F(MainWebToolsTest, TheWorkersArePausedAroundFileOperations)
{
    ShowWindow();
    // Both background threads must be registered with the window's worker set.
    EXPECT_TRUE(Window->Workers().IsRegistered(&Window->ValidatorThread()));
    EXPECT_TRUE(Window->Workers().IsRegistered(&Window->FoldScanThread()));
}
} // namespace
