// The typing aids through the main window, as a new user meets them: the shipped templates,
// completion lists, auto-correction list and the spelling command.

#include "shell/MainCommandTestSupport.h"

#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "editing_aids/wdgEditingAids.h"
#include "editing_aids/wdgSpellMarker.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/wdgSourceEditor.h"
#include "support/TestScreenshot.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace
{

using MainEditingAidsTest = TMainCommandTest;

// Opens an untitled page and gives it the named scheme's highlighter. If IndexOfScheme gives a
// negative position, the page keeps its default highlighter, and a null pointer comes back when
// there is no active text page.
TPageSource* NewPageOfScheme(TMainDialog& window, const char* scheme)
{
    window.NewUntitledPage();
    auto* page = window.Pages().ActiveTextPage();
    // The scheme is looked up by its shown name, which must match a shipped scheme exactly.
    const int position = GetHighlighters().IndexOfScheme(QString::fromUtf8(scheme));
    if (page && position >= 0)
        page->SetHighlighter(position);
    return page;
}

TEST_F(MainEditingAidsTest, TheShippedTableTemplateExpandsInAnHtmlPage)
{
    TMainDialog& window = ShowWindow();
    // An HTML page is needed because the template word "table" is looked up in that scheme's
    // templates.
    TPageSource* page = NewPageOfScheme(window, "HTML Document");
    ASSERT_NE(page, nullptr);
    TSourceEditor& editor = EditorOf(page);
    QTest::keyClicks(&editor, QStringLiteral("table"));
    // Insert Template expands the word typed just before the caret.
    Run("actEditCTemp");
    const QString text = QString::fromUtf8(editor.Utf8Text());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<table>"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("<th></th>"))) << text;
    // The caret stands between <th> and </th>.
    QTest::keyClicks(&editor, QStringLiteral("Name"));
    // Typing "Name" fills the header cell, which proves that the expansion left the caret inside
    // it.
    EXPECT_TRUE(QString::fromUtf8(editor.Utf8Text()).contains(QStringLiteral("<th>Name</th>")));

    // Insert Template's menu lists the shipped templates.
    EXPECT_GE(window.EditingAids().TemplateMenu()->actions().size(), 40);
}

TEST_F(MainEditingAidsTest, CodeCompletionInAPhpPageOffersPhpFunctions)
{
    TMainDialog& window = ShowWindow();
    TPageSource* page = NewPageOfScheme(window, "PHP File");
    ASSERT_NE(page, nullptr);
    TSourceEditor& editor = EditorOf(page);
    // The typed prefix "str_repl" is the word before the caret that completion matches.
    QTest::keyClicks(&editor, QStringLiteral("<?php str_repl"));
    Run("actEditCodeCompletion");
    EXPECT_TRUE(editor.isListActive());
    const TCompletionLists& lists = window.EditingAids().CompletionLists();
    // The completion lists follow the page's scheme, so a scheme change on the page changes what
    // is offered.
    EXPECT_EQ(lists.SchemeName(), QStringLiteral("PHP File"));
    EXPECT_TRUE(lists.Matching(QStringLiteral("str_repl")).contains(QStringLiteral("str_replace")));
    // Return takes the highlighted entry in place of the typed prefix, which leaves exactly "<?php
    // str_replace".
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.Utf8Text().toByteArray(), QByteArray("<?php str_replace"));
}

TEST_F(MainEditingAidsTest, TypingTehGivesTheWithTheShippedList)
{
    ShowWindow();
    // The page is created with "teh " and reads "the " afterwards, with the shipped
    // auto-correction list in force.
    TPageEditor* page = NewPageWithText(QStringLiteral("teh "));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetText(), QStringLiteral("the "));
    EXPECT_EQ(Command("actEditAutoCorrect").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(MainEditingAidsTest, F7UnderlinesAMisspellingInACommentButNotAnIdentifier)
{
    // The test is skipped rather than failed when the system has no English dictionary.
    const QString dic = TSpellChecker::SystemDictionaryFolder() + QStringLiteral("en_US.dic");
    if (!QFileInfo::exists(dic))
        GTEST_SKIP() << "no en_US Hunspell dictionary: install hunspell-en-us";
    TMainDialog& window = ShowWindow();
    TPageSource* page = NewPageOfScheme(window, "C++ File");
    ASSERT_NE(page, nullptr);
    TSourceEditor& editor = EditorOf(page);
    // On the first line, position 3 is the "w" of "we" and position 6 is the "r" of "recieve". The
    // first line takes 17 characters, so position 22 is the "e" in the identifier "recieveData" on
    // the second line.
    editor.SetUtf8Text("// we recieve it\nint recieveData;\n");
    EXPECT_EQ(QKeySequence(Qt::Key_F7), Command("actFormatSpellChecker").shortcut());
    // F7 turns spelling on; UpdateActions is needed before the command's checked state can be
    // read.
    Run("actFormatSpellChecker");
    window.UpdateActions();
    EXPECT_TRUE(Command("actFormatSpellChecker").isChecked());
    // The dictionaries load in the background, and the marker's check runs after they are loaded,
    // so both are waited for before any mark is read.
    window.EditingAids().Spelling().WaitForLanguageDictionaries();
    // MarkerOf takes the page's form, which is reached through FormOfPage and cast to TFormSource.
    auto* form = static_cast<TFormSource*>(TMainDialog::FormOfPage(page));
    TSpellMarker* marker = window.EditingAids().MarkerOf(*form);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !marker->Pending(); }));
    EXPECT_TRUE(editor.HasSpellMark(6));
    EXPECT_FALSE(editor.HasSpellMark(3)) << "we";
    EXPECT_FALSE(editor.HasSpellMark(22)) << "recieveData";
    EXPECT_FALSE(Screenshot(window, QStringLiteral("spelling-on")).isNull());

    // A right click on the word: the popup offers "receive", which replaces it.
    const QPoint local = editor.PointAtPosition(6) + QPoint(2, 2);
    // The context menu event carries both the viewport-local point and its global position, and
    // goes to the viewport as a real right click would.
    QContextMenuEvent click(QContextMenuEvent::Mouse, local, editor.viewport()->mapToGlobal(local));
    QCoreApplication::sendEvent(editor.viewport(), &click);
    QMenu* popup = window.EditingAids().SpellingMenu();
    // The spelling popup must already be showing when sendEvent returns; the loop then looks for
    // its "receive" item.
    ASSERT_TRUE(popup->isVisible());
    QAction* receive = nullptr;
    for (QAction* item : popup->actions())
        if (item->text() == QStringLiteral("receive"))
            receive = item;
    ASSERT_NE(receive, nullptr);
    receive->trigger();
    popup->hide();
    // Only the word in the comment changes; the identifier on the second line keeps its spelling.
    EXPECT_EQ(editor.Utf8Text().toByteArray(), QByteArray("// we receive it\nint recieveData;\n"));
    // The edit starts a fresh check, which must finish before the absence of the mark means
    // anything.
    ASSERT_TRUE(WaitFor([&] { return !marker->Pending(); }));
    EXPECT_FALSE(editor.HasSpellMark(6));
    // The identifier has the editor's own menu.
    const QPoint inCode = editor.PointAtPosition(22) + QPoint(2, 2);
    // ShowSpellingMenu refuses a point in code, which leaves the right click to the editor's own
    // menu.
    EXPECT_FALSE(
        window.EditingAids().ShowSpellingMenu(*form, editor.viewport()->mapToGlobal(inCode)));

    // A second F7 turns the option off and removes the existing marks.
    Run("actFormatSpellChecker");
    EXPECT_FALSE(GetApplicationOptions().Spell().Enabled());
    EXPECT_FALSE(editor.HasSpellMark(6));
}

TEST_F(MainEditingAidsTest, TheSpellingPanelShowsTheSwitchAndAClickOnItRunsIt)
{
    TMainDialog& window = ShowWindow();
    window.NewUntitledPage();
    window.UpdateActions();
    QLabel* panel = window.SpellPanel();
    ASSERT_NE(panel, nullptr);
    // The page is new and spelling starts off, so the panel shows the off picture.
    EXPECT_FALSE(window.SpellPanelShowsOn());
    ASSERT_FALSE(panel->pixmap().isNull());
    // The off picture is kept, so that later pictures can be compared with it.
    const QImage off = panel->pixmap().toImage();

    // A click on the panel toggles the same option and command as F7 does.
    QTest::mouseClick(panel, Qt::LeftButton);
    window.UpdateActions();
    EXPECT_TRUE(GetApplicationOptions().Spell().Enabled());
    EXPECT_TRUE(Command("actFormatSpellChecker").isChecked());
    EXPECT_TRUE(window.SpellPanelShowsOn());
    EXPECT_NE(panel->pixmap().toImage(), off);
    QTest::mouseClick(panel, Qt::LeftButton);
    window.UpdateActions();
    EXPECT_FALSE(GetApplicationOptions().Spell().Enabled());
    EXPECT_FALSE(window.SpellPanelShowsOn());
    EXPECT_EQ(panel->pixmap().toImage(), off);
    // Switching on started loading dictionaries, and that is waited out before the settings dialog
    // part begins.
    window.EditingAids().Spelling().WaitForLanguageDictionaries();

    // A checker not used at all: the click opens its settings instead.
    GetApplicationOptions().Spell().SetNotUse(true);
    // With the checker not used at all, the command is disabled, and the panel click opens the
    // settings dialog instead.
    window.UpdateActions();
    EXPECT_FALSE(Command("actFormatSpellChecker").isEnabled());
    QString shown;
    QObject context;
    // The zero-delay timer fires inside the modal dialog's event loop, records the dialog's name
    // and rejects it. Without it, the click below would not return. The local context object ends
    // the timer's lifetime with this scope.
    QTimer::singleShot(0, &context, [&shown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->objectName();
            dialog->reject();
        }
    });
    QTest::mouseClick(panel, Qt::LeftButton);
    // NotUse is reset as soon as the click returns, before the checks below.
    GetApplicationOptions().Spell().SetNotUse(false);
    EXPECT_EQ(shown, QStringLiteral("TDialogSpellSettings"));
    // Rejecting the settings leaves spelling off.
    EXPECT_FALSE(GetApplicationOptions().Spell().Enabled());
}

} // namespace
