// Remembered dialog placements: stored when a dialog closes, given back to the next one of the
// same key, and ignored when malformed or out of every screen.

#include "shell/MainCommandTestSupport.h"

#include "base/uConfig.h"
#include "platform/dlgSimple.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgDialogPlacement.h"
#include "search/dlgFindCommands.h"
#include "search/dlgFindRegular.h"
#include "search/dlgSearchInFilesCommands.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace
{

using DialogPlacementTest = TMainCommandTest;

// Reads the four integers stored under the key, or returns an empty QRect when the key cannot be
// opened.
QRect StoredPlacement(const QString& key)
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(SettingsRoot() + key))
        return {};
    return QRect(registry.ReadInteger(QStringLiteral("Left")),
                 registry.ReadInteger(QStringLiteral("Top")),
                 registry.ReadInteger(QStringLiteral("Width")),
                 registry.ReadInteger(QStringLiteral("Height")));
}

// Writes one integer, creating the key if needed. A failed ASSERT returns only from this helper.
void Store(const QString& key, const QString& name, qint32 value)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsRoot() + key, true));
    registry.WriteInteger(name, value);
    registry.CloseKey();
}

TEST_F(DialogPlacementTest, FindAndReplaceShareOnePlacementAndTheRegularDialogKeepsItsOwn)
{
    ShowWindow();
    NewPageWithText(QStringLiteral("text"));
    auto* commands = Window->findChild<TFindCommands*>(QStringLiteral("FindCommands"));
    ASSERT_NE(commands, nullptr);
    // Offsets from the primary screen's available area, so the moved placement lies on a screen
    // and is not rejected as unreachable.
    const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    const QRect moved(origin + QPoint(40, 30), QSize(610, 420));

    QList<QRect> seen;
    // Records where each dialog opens, moves every dialog except the regular-expression one, and
    // cancels. The placement is stored on closing even after Cancel.
    commands->SetDialogRunner([&](QDialog& dialog) {
        seen.append(QRect(dialog.pos(), dialog.size()));
        if (qobject_cast<TDialogSearchRegular*>(&dialog) == nullptr)
            dialog.setGeometry(moved);
        return cResultCancel;
    });
    Run("actEditFind");
    EXPECT_EQ(StoredPlacement(QStringLiteral("DialogSearchText\\")), moved);
    Run("actEditReplace");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1], moved) << "the Replace dialog opens where the Find dialog was";
    Run("actEditRegExpr");
    ASSERT_EQ(seen.size(), 3);
    // The regular-expression dialog uses a key of its own, so it does not open where the Find
    // dialog was moved.
    EXPECT_NE(seen[2].topLeft(), moved.topLeft());
    EXPECT_TRUE(StoredPlacement(QStringLiteral("DialogSearchRegular\\")).isValid());
}

TEST_F(DialogPlacementTest, SearchAndReplaceInFilesShareOnePlacement)
{
    ShowWindow();
    auto* commands =
        Window->findChild<TSearchInFilesCommands*>(QStringLiteral("SearchInFilesCommands"));
    ASSERT_NE(commands, nullptr);
    const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    const QRect moved(origin + QPoint(70, 50), QSize(640, 480));
    QList<QRect> seen;
    commands->SetDialogRunner([&](QDialog& dialog) {
        seen.append(QRect(dialog.pos(), dialog.size()));
        dialog.setGeometry(moved);
        return cResultCancel;
    });
    Run("actFindSearchInFiles");
    Run("actSearchReplaceInFiles");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1], moved);
    EXPECT_EQ(StoredPlacement(QStringLiteral("DialogSearchInFiles\\")), moved);
}

TEST_F(DialogPlacementTest, MalformedOrUnreachablePlacementsAreIgnored)
{
    const QString key = QStringLiteral("DialogTest\\");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct TCase {
        const char* Name;
        QRect Stored;
    };
    const TCase cases[] = {
        {"no width", QRect(screen.left() + 10, screen.top() + 10, 0, 200)},
        {"negative height", QRect(screen.left() + 10, screen.top() + 10, 300, -5)},
        {"far outside every screen", QRect(screen.right() + 5000, screen.top(), 300, 200)},
    };
    // Every row overwrites all four values, so nothing from an earlier row carries over.
    for (const TCase& row : cases) {
        Store(key, QStringLiteral("Left"), row.Stored.left());
        Store(key, QStringLiteral("Top"), row.Stored.top());
        Store(key, QStringLiteral("Width"), row.Stored.width());
        Store(key, QStringLiteral("Height"), row.Stored.height());
        QDialog dialog;
        // A known size and the starting position let the test see any change the restore makes.
        dialog.resize(123, 45);
        const QPoint before = dialog.pos();
        RestoreDialogPlacement(dialog, key);
        EXPECT_EQ(dialog.size(), QSize(123, 45)) << row.Name;
        EXPECT_EQ(dialog.pos(), before) << row.Name;
    }

    // A text where an integer belongs is ignored too.
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsRoot() + key, true));
        // Only Width is rewritten. Left, Top and Height keep the values of the last row above.
        registry.WriteString(QStringLiteral("Width"), QStringLiteral("wide"));
        registry.CloseKey();
    }
    QDialog dialog;
    dialog.resize(123, 45);
    RestoreDialogPlacement(dialog, key);
    EXPECT_EQ(dialog.size(), QSize(123, 45));

    // A valid placement is taken, but never below the dialog's minimum size.
    Store(key, QStringLiteral("Left"), screen.left() + 20);
    Store(key, QStringLiteral("Top"), screen.top() + 20);
    // Each side is limited on its own: width 50 is raised to the minimum of 200, and height 300,
    // already above 100, is kept.
    Store(key, QStringLiteral("Width"), 50);
    Store(key, QStringLiteral("Height"), 300);
    QDialog small;
    small.setMinimumSize(200, 100);
    RestoreDialogPlacement(small, key);
    EXPECT_EQ(small.size(), QSize(200, 300));
    EXPECT_EQ(small.pos(), screen.topLeft() + QPoint(20, 20));
}

} // namespace
