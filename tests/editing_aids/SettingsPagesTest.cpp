// The settings pages' pieces: the template edit dialog and list, the auto-correction list and the
// dictionary list, driven as the settings dialog will drive them.

#include "base/uConfig.h"
#include "documents/uPageTestWindow.h"
#include "editing_aids/dlgEditTemplate.h"
#include "editing_aids/uSpellChecker.h"
#include "editing_aids/wdgAutoCorrectSettings.h"
#include "editing_aids/wdgSpellSettings.h"
#include "editing_aids/wdgTemplateSettings.h"
#include "options/uApplicationOptions.h"
#include "platform/wdgSourceEditor.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace
{

using SettingsPagesTest = TIsolatedTest;

// OK is refused while the body starts with "[", the box quoting that character, and the dialog
// stays open; with a leading space the same body is accepted and Body returns it unchanged, CRLF
// line ends included.
TEST_F(SettingsPagesTest, TheEditDialogRefusesABodyTheFileCouldNotKeep)
{
    TMessageBoxRecorder boxes;
    TDialogEditTemplate dialog(QStringLiteral("Ctrl+Shift+J"));
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral("Edit Template")));
    dialog.SetTemplate(QStringLiteral("ini"), 0, QStringLiteral("[section]\r\nkey=|"));
    // SetTemplate loads the body without leaving an undo step behind.
    EXPECT_FALSE(dialog.BodyEditor()->CanUndo()) << "the undo history starts empty";
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "OK was refused";
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("\"[\""))) << boxes.Boxes[0].Text;

    dialog.SetTemplate(QStringLiteral("ini"), 0, QStringLiteral(" [section]\r\nkey=|"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Body(), QStringLiteral(" [section]\r\nkey=|"));
}

// The page edits the options in place; Add and Edit run the dialog through the runner, where
// returning true counts as OK. Cancel with the file restores the add, edit and delete and writes
// no user file, which only Confirm writes.
TEST_F(SettingsPagesTest, TheTemplateListAddsEditsDeletesAndRevertsOnCancel)
{
    const QString file =
        WriteFile(QStringLiteral("install/tessary.ctm"),
                  ReadFile(FixturePath(QStringLiteral("editing_aids/templates.ctm"))));
    TTemplateOptions& options = GetApplicationOptions().Template();
    options.LoadTemplateFile(file);
    // The last argument, 6, is the highlighter index that a new template takes.
    TFrameTemplateSettings page(options, QStringLiteral("Ctrl+Shift+J"), QString(), 6);
    ASSERT_EQ(page.List()->topLevelItemCount(), 3);
    EXPECT_EQ(page.List()->topLevelItem(1)->text(0), QStringLiteral("table"));
    EXPECT_EQ(page.List()->topLevelItem(1)->text(1), QStringLiteral("HTML Document"));

    page.SetDialogRunner([](TDialogEditTemplate& dialog) {
        EXPECT_EQ(dialog.Highlighter(), 6) << "a new template takes the active page's scheme";
        dialog.NameEdit()->setText(QStringLiteral("while"));
        // The body is typed with LF line ends, and Add stores it with CRLF.
        dialog.BodyEditor()->SetUtf8Text("while (|)\n{\n}");
        return true;
    });
    page.Add();
    ASSERT_EQ(options.Count(), 4);
    EXPECT_EQ(options.Templates()[3].Body, QStringLiteral("while (|)\r\n{\r\n}"));

    page.List()->setCurrentItem(page.List()->topLevelItem(0));
    page.SetDialogRunner([](TDialogEditTemplate& dialog) {
        EXPECT_EQ(dialog.Name(), QStringLiteral("for"));
        dialog.NameEdit()->setText(QStringLiteral("fr"));
        return true;
    });
    page.Edit();
    EXPECT_EQ(options.Templates()[0].Name, QStringLiteral("fr"));
    EXPECT_EQ(options.Templates()[0].Body, QStringLiteral("for (|;)"));

    page.List()->setCurrentItem(page.List()->topLevelItem(2));
    page.Delete();
    EXPECT_EQ(options.Count(), 3);

    page.Cancel(file);
    EXPECT_EQ(options.Count(), 3);
    EXPECT_EQ(options.Templates()[0].Name, QStringLiteral("for"));
    EXPECT_FALSE(QFileInfo::exists(TTemplateOptions::UserTemplateFilePath()));

    // Deleting after Cancel and then confirming is what finally creates the user template file.
    page.Delete();
    ASSERT_TRUE(page.Confirm());
    EXPECT_TRUE(QFileInfo::exists(TTemplateOptions::UserTemplateFilePath()));
}

// Add asks twice, for the original and then the correction, and an empty correction adds nothing.
// Edit with no current row only shows a box. The "=" answer keeps the offered original while the
// correction changes. Confirm saves, and a fresh load reads the same list.
TEST_F(SettingsPagesTest, TheAutoCorrectionList)
{
    TMessageBoxRecorder boxes;
    TAutoCorrectorOptions& options = GetApplicationOptions().AutoCorrector();
    options.SetItems({{"teh", "the"}});
    TFrameAutoCorrectionSettings page(options);
    QStringList answers;
    // Each call pops one scripted answer; with none left it returns nullopt, as a cancelled box
    // would.
    page.SetInputBox(
        [&answers](const QString&, const QString&, const QString& text) -> std::optional<QString> {
            if (answers.isEmpty())
                return std::nullopt;
            const QString answer = answers.takeFirst();
            return answer == QStringLiteral("=") ? text : answer;
        });
    answers = {QStringLiteral("adn"), QStringLiteral("and")};
    page.Add();
    answers = {QStringLiteral("x"), QString()};
    page.Add(); // an empty correction adds nothing
    EXPECT_EQ(options.Items(), (QList<TAutoCorrectItem>{{"teh", "the"}, {"adn", "and"}}));

    page.List()->clearSelection();
    page.List()->setCurrentRow(-1);
    page.Edit();
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text,
              QStringLiteral("Please select an item before executing this command!"));

    page.List()->setCurrentRow(1);
    answers = {QStringLiteral("="), QStringLiteral("AND")};
    page.Edit();
    EXPECT_EQ(options.Items()[1], (TAutoCorrectItem{"adn", "AND"}));
    page.List()->setCurrentRow(0);
    page.Delete();
    EXPECT_EQ(options.Items(), (QList<TAutoCorrectItem>{{"adn", "AND"}}));

    page.Confirm();
    ResetApplicationOptions();
    GetApplicationOptions().AutoCorrector().Load();
    EXPECT_EQ(GetApplicationOptions().AutoCorrector().Items(),
              (QList<TAutoCorrectItem>{{"adn", "AND"}}));
}

// Ten dictionaries are added without a box, and the eleventh is refused with a message. After a
// delete, a file named like the already loaded "tessary.dic" is refused as loaded although it lies
// in another folder and is not in the list, so the count stays at 9.
TEST_F(SettingsPagesTest, TheDictionaryListRefusesAnEleventhAndTheShippedName)
{
    TMessageBoxRecorder boxes;
    TSpellChecker checker(GetApplicationOptions().Spell());
    TFrameSpellSettings page(checker);
    QString chosen;
    // The chooser returns whatever path chosen holds when Add calls it.
    page.SetFileChooser([&chosen] { return chosen; });
    for (int i = 0; i < 10; ++i) {
        chosen = WriteFile(QStringLiteral("d%1.dic").arg(i), "word\n");
        page.Add();
    }
    EXPECT_EQ(page.List()->topLevelItemCount(), 10);
    EXPECT_TRUE(boxes.Boxes.isEmpty());
    chosen = WriteFile(QStringLiteral("d10.dic"), "word\n");
    page.Add();
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text,
              QStringLiteral("Sorry, but you can't use more than 10 dictionaries"));

    page.List()->setCurrentItem(page.List()->topLevelItem(0));
    page.Delete();
    EXPECT_EQ(page.List()->topLevelItemCount(), 9);
    chosen = WriteFile(QStringLiteral("elsewhere/tessary.dic"), "word\n");
    page.Add();
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_EQ(boxes.Boxes[1].Text, QStringLiteral("This dictionary already loaded!"));
    EXPECT_EQ(page.List()->topLevelItemCount(), 9);
}

} // namespace
