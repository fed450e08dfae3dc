// The editable history fields of every search dialog keep what the user typed: earlier entries
// are offered, never completed into the field or swapped in when the field loses the focus.

#include "support/TestSupport.h"

#include "hex/dlgHexSearch.h"
#include "search/dlgFindRegular.h"
#include "search/dlgFindText.h"
#include "search/dlgSearchInFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace
{

struct THistoryField {
    const char* Name; // the dialog and the field
    std::function<std::unique_ptr<QDialog>()> MakeDialog;
    const char* Field;
};

template<typename T>
std::function<std::unique_ptr<QDialog>()> Make()
{
    return [] { return std::unique_ptr<QDialog>(std::make_unique<T>()); };
}

std::unique_ptr<QDialog> MakeRegular()
{
    return std::make_unique<TDialogSearchRegular>([] { return QByteArray(); });
}

const THistoryField cFields[] = {
    {"FindText", Make<TDialogSearchText>(), "cbSearchText"},
    {"ReplaceSearch", Make<TDialogReplaceText>(), "cbSearchText"},
    {"ReplaceReplacement", Make<TDialogReplaceText>(), "cbReplaceText"},
    {"RegularExpression", MakeRegular, "cbSearchText"},
    {"InFilesText", Make<TDialogSearchInFiles>(), "cboFindText"},
    {"InFilesMasks", Make<TDialogSearchInFiles>(), "cboFileTypes"},
    {"ReplaceInFilesMasks", Make<TDialogReplaceInFiles>(), "cboFileTypes"},
    {"ReplaceInFilesReplacement", Make<TDialogReplaceInFiles>(), "cbReplaceText"},
    {"HexFind", Make<TDialogHexTextSearch>(), "cbSearchText"},
    {"HexReplacement", Make<TDialogHexTextReplace>(), "cbReplaceText"},
};

class HistoryFieldTest : public TIsolatedTest, public ::testing::WithParamInterface<THistoryField>
{
};

// Types into the field over its whole text, as a user who selected it would, and leaves it.
QString TypeAndLeave(QDialog& dialog, QComboBox& combo, const QString& typed)
{
    combo.setFocus();
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), typed);
    const QString whileTyping = combo.currentText();
    // Any other control of the dialog takes the focus.
    auto* other = dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"));
    if (!other)
        other = dialog.findChild<QPushButton*>(QStringLiteral("btnClose"));
    EXPECT_NE(other, nullptr);
    if (other)
        other->setFocus();
    EXPECT_FALSE(combo.hasFocus());
    if (whileTyping != typed)
        return QStringLiteral("while typing: ") + whileTyping;
    return combo.currentText();
}

TEST_P(HistoryFieldTest, KeepsExactlyWhatWasTyped)
{
    const THistoryField& field = GetParam();
    std::unique_ptr<QDialog> dialog = field.MakeDialog();
    auto* combo = dialog->findChild<QComboBox*>(QLatin1String(field.Field));
    ASSERT_NE(combo, nullptr);
    combo->clear();
    combo->addItems(
        {QStringLiteral("*.htm;*.html"), QStringLiteral("Needle"), QStringLiteral("x")});
    combo->setEditText(QStringLiteral("x"));
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

    // A prefix of an entry stays a prefix; the entry is only offered.
    EXPECT_EQ(TypeAndLeave(*dialog, *combo, QStringLiteral("*.h")), QStringLiteral("*.h"));
    ASSERT_NE(combo->completer(), nullptr);
    combo->completer()->setCompletionPrefix(QStringLiteral("*.h"));
    EXPECT_EQ(combo->completer()->currentCompletion(), QStringLiteral("*.htm;*.html"));
    // An entry that differs only in letter case does not replace the typed text.
    EXPECT_EQ(TypeAndLeave(*dialog, *combo, QStringLiteral("needle")), QStringLiteral("needle"));
    // Typing an entry whole is that entry.
    EXPECT_EQ(TypeAndLeave(*dialog, *combo, QStringLiteral("Needle")), QStringLiteral("Needle"));
}

INSTANTIATE_TEST_SUITE_P(SearchDialogs, HistoryFieldTest, ::testing::ValuesIn(cFields),
                         [](const ::testing::TestParamInfo<THistoryField>& info) {
                             return std::string(info.param.Name);
                         });

class SearchDialogFooterTest : public TIsolatedTest
{
};

TEST_F(SearchDialogFooterTest, CancelCarriesItsAccelerator)
{
    TDialogSearchText find;
    TDialogReplaceText replace;
    TDialogSearchInFiles inFiles;
    TDialogReplaceInFiles replaceInFiles;
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&find, &replace, &inFiles, &replaceInFiles}) {
        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        ASSERT_NE(cancel, nullptr) << dialog->objectName();
        EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel")) << dialog->objectName();
    }
}

} // namespace
