// The switch-off dialog of the highlighter catalogue, driven as the user would.

#include "options/dlgUsedSchemes.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "options/dmHL.h"
#include "platform/uDesktop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace
{
// One message box the test handler received instead of showing it.
struct TShownBox {
    QString Caption;
    QString Text;
    int Flags = 0;
};

class UsedSchemesDialogTest : public TIsolatedTest
{
protected:
    // Each test starts from the full catalogue and the built-in texts. Every message box is
    // recorded and answered with IDOK, so nothing waits for input. TearDown restores the previous
    // handler and resets the catalogue again.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        ResetHighlighters();
        GetLanguage().LoadBuiltIn();
        m_previousHandler =
            SetMessageBoxHandler([this](const QString& caption, const QString& text, int flags) {
                m_boxes.append({caption, text, flags});
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previousHandler);
        ResetHighlighters();
        TIsolatedTest::TearDown();
    }

    // Any state other than Qt::Checked counts as unchecked.
    static QList<int> UncheckedRows(const TdlgUsedSchemes& dialog)
    {
        QList<int> rows;
        for (int row = 0; row < dialog.SchemeList()->count(); ++row)
            if (dialog.SchemeList()->item(row)->checkState() != Qt::Checked)
                rows.append(row);
        return rows;
    }
    // Selects the row and presses Space, which toggles its box as a click does.
    static void ToggleRow(TdlgUsedSchemes& dialog, int row)
    {
        dialog.SchemeList()->setCurrentRow(row);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(dialog.SchemeList(), &press);
    }
    // nullopt tells a value that was never written apart from one stored as an empty string.
    static std::optional<QString> StoredNotUsed()
    {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(SettingsRoot()) ||
            !registry.ValueExists(QStringLiteral("notUsedHL")))
            return std::nullopt;
        return registry.ReadString(QStringLiteral("notUsedHL"));
    }

    QList<TShownBox> m_boxes;
    TMessageBoxHandler m_previousHandler;
};

TEST_F(UsedSchemesDialogTest, ShowsEveryEntryButTheFirstWithThisRunsChoice)
{
    // The numbers are list rows, and the list leaves out catalogue entry 0. So row 17 shows
    // "Pascal File", which stands at catalogue position 18, and rows 3 and 17 come up unchecked.
    GetHighlighters().ApplyNotUsed(QStringLiteral("17-3-"));
    TdlgUsedSchemes dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessary - Color Scheme"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblHeading"))->text(),
              QStringLiteral("Used Color Schemes"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
              GetLanguage().Entry(285));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("&Cancel"));

    QListWidget* list = dialog.SchemeList();
    ASSERT_EQ(list->count(), 64);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("MS-DOS Batch File"));
    EXPECT_EQ(list->item(17)->text(), QStringLiteral("Pascal File"));
    EXPECT_EQ(list->item(63)->text(), QStringLiteral("Concorde Xal"));
    EXPECT_EQ(UncheckedRows(dialog), QList<int>({3, 17}));
    // The preset choice alone does not count as a change.
    EXPECT_FALSE(dialog.Changed());
}

TEST_F(UsedSchemesDialogTest, OkStoresTheUncheckedEntriesAndAsksForARestart)
{
    {
        // The dialog lives in an inner scope, so it is gone before the store and the boxes are
        // checked.
        TdlgUsedSchemes dialog;
        dialog.show();
        // The rows are toggled as 9 then 2, yet the stored text lists them in ascending order.
        ToggleRow(dialog, 9);
        ToggleRow(dialog, 2);
        EXPECT_TRUE(dialog.Changed());
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(StoredNotUsed(), QStringLiteral("2-9-"));
    // Confirming a change shows exactly one notice, built from the built-in texts.
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].Caption, QStringLiteral("Information"));
    EXPECT_EQ(m_boxes[0].Text, QStringLiteral("Restart for apply changes."));
    EXPECT_EQ(m_boxes[0].Flags, MB_OK | MB_ICONINFORMATION);
    // The catalogue of this run keeps every entry.
    EXPECT_EQ(GetHighlighters().Count(), 65);

    // Reopened in the same run: the same entries unchecked. Checking one again stores the rest.
    TdlgUsedSchemes again;
    again.show();
    EXPECT_EQ(UncheckedRows(again), QList<int>({2, 9}));
    ToggleRow(again, 2);
    again.OkButton()->click();
    // Re-checking row 2 drops it from the store, and the switched-off list of this run follows the
    // stored text.
    EXPECT_EQ(StoredNotUsed(), QStringLiteral("9-"));
    EXPECT_EQ(GetHighlighters().SwitchedOffList(), QList<int>({9}));
}

TEST_F(UsedSchemesDialogTest, OkWithoutClicksStoresTheEmptyListSilently)
{
    TdlgUsedSchemes dialog;
    dialog.show();
    dialog.OkButton()->click();
    // OK writes the value even when no row is unchecked, as an empty string, and shows no notice.
    EXPECT_EQ(StoredNotUsed(), QString());
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(UsedSchemesDialogTest, CancelChangesNothing)
{
    GetHighlighters().ApplyNotUsed(QStringLiteral("5-"));
    {
        TdlgUsedSchemes dialog;
        dialog.show();
        ToggleRow(dialog, 1);
        ToggleRow(dialog, 5);
        dialog.CancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Nothing is written at all. The choice applied before the dialog is what the catalogue and a
    // new dialog still show.
    EXPECT_EQ(StoredNotUsed(), std::nullopt);
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_EQ(GetHighlighters().SwitchedOffList(), QList<int>({5}));
    TdlgUsedSchemes again;
    EXPECT_EQ(UncheckedRows(again), QList<int>({5}));
}
} // namespace
