// The hex page's Find and Replace dialogs: filled from the search group, pressed like a user
// would, and read back.

#include "hex/dlgHexSearch.h"
#include "options/uSearchOptions.h"
#include "support/TestScreenshot.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{
using HexSearchDialogTest = TIsolatedTest;

// The combo's item texts, in order.
QStringList Entries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// Captions of the push buttons visible relative to the dialog; isVisibleTo works before the dialog
// is shown.
QStringList FooterButtons(const QDialog& dialog)
{
    QStringList captions;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisibleTo(&dialog))
            captions << button->text();
    return captions;
}

QString Label(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("(missing)");
}

TEST_F(HexSearchDialogTest, FindIsFilledFromTheGroupAndOkStoresItBackWithoutGrowingTheHistory)
{
    TSearchOptions options;
    options.SetCaseSensitive(true);
    options.SetFromCaret(false);
    options.SetText(QStringLiteral("cafe"));
    QStringList history;
    // 11 entries, "text1" to "text11", are joined with "\r\n".
    for (int i = 1; i <= 11; ++i)
        history << QStringLiteral("text%1").arg(i);
    options.SetTextHistory(history.join(QStringLiteral("\r\n")));

    TDialogHexTextSearch dialog;
    dialog.LoadFrom(options);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessary - Find"));
    EXPECT_EQ(Label(dialog, "lblHeading"), QStringLiteral("Find"));
    EXPECT_EQ(Label(dialog, "lblDescription"),
              QStringLiteral("Find the specified text in the current file."));
    EXPECT_EQ(FooterButtons(dialog), QStringList({"&OK", "&Cancel"}));
    EXPECT_TRUE(dialog.cbSearchCaseSensitive->isChecked());
    EXPECT_FALSE(dialog.cbSearchFromCursor->isChecked());
    // The combo shows all 11 entries.
    EXPECT_EQ(Entries(dialog.cbSearchText), history);
    EXPECT_EQ(dialog.cbSearchText->currentText(), QStringLiteral("cafe"));

    dialog.open();
    Screenshot(dialog, QStringLiteral("hexsearch-find"));
    // The old text is cleared first, so the typed keys become the whole search text.
    dialog.cbSearchText->lineEdit()->clear();
    QTest::keyClicks(dialog.cbSearchText, QStringLiteral("babe"));
    // Space toggles each box: case-sensitive goes true to false, and from-cursor goes false to
    // true.
    QTest::keyClick(dialog.cbSearchCaseSensitive, Qt::Key_Space);
    QTest::keyClick(dialog.cbSearchFromCursor, Qt::Key_Space);
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), cResultOk);

    TSearchOptions stored;
    // The replace text is preset so the test can show that Find's StoreTo leaves it alone.
    stored.SetReplaceText(QStringLiteral("untouched"));
    dialog.StoreTo(stored);
    EXPECT_FALSE(stored.CaseSensitive());
    EXPECT_TRUE(stored.FromCaret());
    EXPECT_EQ(stored.Text(), QStringLiteral("babe"));
    EXPECT_EQ(stored.TextHistory(), history.mid(0, 10).join(QStringLiteral("\r\n")))
        << "the history holds its first 10 entries, without the new text";
    EXPECT_EQ(stored.ReplaceText(), QStringLiteral("untouched"));
}

TEST_F(HexSearchDialogTest, ReplaceCarriesBothTextsAndEachFooterButtonItsResult)
{
    TSearchOptions options;
    options.SetText(QStringLiteral("AB"));
    options.SetTextHistory(QStringLiteral("AB\r\nXY"));
    options.SetReplaceText(QStringLiteral("CD"));
    // This history uses lone "\n" breaks and a trailing break. It loads as CD and EF and is stored
    // back as "CD\r\nEF".
    options.SetReplaceTextHistory(QStringLiteral("CD\nEF\n"));

    struct TCase {
        const char* Button;
        int Result;
    };
    // Each footer button must close the dialog with its own result. Every case gets a fresh dialog
    // loaded from the same options.
    const TCase cases[] = {
        {"btnReplaceAll", cResultReplaceAll},
        {"btnOK", cResultOk},
        {"btnCancel", cResultCancel},
    };
    for (const TCase& c : cases) {
        TDialogHexTextReplace dialog;
        dialog.LoadFrom(options);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessary - Replace"));
        EXPECT_EQ(Label(dialog, "lblHeading"), QStringLiteral("Replace"));
        EXPECT_EQ(Label(dialog, "lblDescription"),
                  QStringLiteral("Replace the specified text with different text."));
        EXPECT_EQ(FooterButtons(dialog), QStringList({"Replace &All", "&OK", "&Cancel"}));
        EXPECT_EQ(Entries(dialog.cbReplaceText), QStringList({"CD", "EF"}));
        EXPECT_EQ(dialog.cbReplaceText->currentText(), QStringLiteral("CD"));

        dialog.open();
        // The edited replace text is stored for every button, Cancel included, while the find text
        // and its history come back unchanged.
        dialog.cbReplaceText->setEditText(QStringLiteral("GH"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(c.Button)), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << c.Button;
        EXPECT_EQ(dialog.result(), c.Result) << c.Button;

        TSearchOptions stored;
        dialog.StoreTo(stored);
        EXPECT_EQ(stored.Text(), QStringLiteral("AB"));
        EXPECT_EQ(stored.TextHistory(), QStringLiteral("AB\r\nXY"));
        EXPECT_EQ(stored.ReplaceText(), QStringLiteral("GH"));
        EXPECT_EQ(stored.ReplaceTextHistory(), QStringLiteral("CD\r\nEF"));
    }

    // Escape closes the dialog as a cancel: neither of the results that go on to replace.
    TDialogHexTextReplace dialog;
    dialog.LoadFrom(options);
    dialog.open();
    Screenshot(dialog, QStringLiteral("hexsearch-replace"));
    // Escape closes the dialog, and the test checks only that the result is neither of the two
    // results that lead to replacing.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_NE(dialog.result(), cResultOk);
    EXPECT_NE(dialog.result(), cResultReplaceAll);
}
} // namespace
