// Every name the menus, the toolbars, the tab strip's menu, the toolbar pictures and the language
// assignments use resolves: a command is one of the registry or one listed as planned for later
// work, and a window part is one of the main window, one the layouts declare, or one a later part
// builds. A name that resolves nowhere is misspelt, and its item would silently be left out.

#include "base/uCommandNames.h"
#include "base/uLanguage.h"
#include "shell/dlgMain.h"
#include "shell/uMenuLayout.h"
#include "shell/wdgActionList.h"
#include "support/TestSupport.h"

#include <QSet>
#include <span>

namespace
{

// Window parts the language assignments name that later work builds: the labels of the status
// bar's popup menus.
const QSet<QString> cPlannedParts = {
    QStringLiteral("popLineBrLabel"),
    QStringLiteral("popCharLabel"),
};

struct TNameUse {
    QString Name;
    QString Where;
};

bool IsCommandName(const QString& name)
{
    return name.startsWith(QLatin1String("act")) || name.startsWith(QLatin1String("ActComm_"));
}

// The commands a layout names, and the window parts (menus, toolbars, widgets) it declares.
void Collect(std::span<const TMenuItem> items, const QString& where, QList<TNameUse>& commands,
             QSet<QString>& parts)
{
    for (const TMenuItem& item : items) {
        if (item.Carrier)
            commands.append({QLatin1String(item.Carrier), where});
        if (!item.Name)
            continue;
        const QString name = QLatin1String(item.Name);
        if (item.Kind == TMenuItemKind::mkAction) {
            commands.append({name, where});
            continue;
        }
        parts.insert(name);
        Collect(item.Items, where + QStringLiteral(" > ") + name, commands, parts);
    }
}

class CommandNamesTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        Collect(MenuBarLayout(), QStringLiteral("menu bar"), Commands, Parts);
        Collect(TabStripMenuLayout(), QStringLiteral("tab strip menu"), Commands, Parts);
        for (const TToolbarLayout& toolbar : ToolbarLayouts()) {
            Parts.insert(QLatin1String(toolbar.Name));
            Collect(toolbar.Items, QLatin1String(toolbar.Name), Commands, Parts);
        }
        for (const TToolbarToggle& toggle : ToolbarToggles())
            Parts.insert(QLatin1String(toggle.Name));
        for (const QString& name : TMainDialog::PicturedCommandNames())
            Commands.append({name, QStringLiteral("toolbar pictures")});
        for (const TLanguageAssignment& assignment : LanguageAssignments()) {
            const QString name = QLatin1String(assignment.Name);
            if (IsCommandName(name))
                Commands.append({name, QStringLiteral("language assignments")});
            else
                AssignedParts.append({name, QStringLiteral("language assignments")});
        }
        for (const char* name : PlannedCommandNames())
            Planned.insert(QLatin1String(name));
    }

    QList<TNameUse> Commands;
    QSet<QString> Parts;
    QList<TNameUse> AssignedParts;
    QSet<QString> Planned;
};

} // namespace

TEST_F(CommandNamesTest, EveryCommandNameIsBuiltOrPlanned)
{
    TMainDialog window;
    ASSERT_GT(Commands.size(), 150) << "the layouts were read";
    for (const TNameUse& use : Commands) {
        const bool built = window.Actions().Find(use.Name) != nullptr;
        EXPECT_TRUE(built || Planned.contains(use.Name))
            << use.Name << " (" << use.Where
            << "): neither a command of the registry nor planned; misspelt?";
    }
    for (const QString& name : Planned)
        EXPECT_EQ(window.Actions().Find(name), nullptr)
            << name << " is built now: take it off the planned commands";
}

TEST_F(CommandNamesTest, EveryAssignedWindowPartExistsOrIsDeclaredOrPlanned)
{
    TMainDialog window;
    ASSERT_FALSE(AssignedParts.isEmpty());
    for (const TNameUse& use : AssignedParts) {
        const bool exists = window.findChild<QObject*>(use.Name) != nullptr;
        EXPECT_TRUE(exists || Parts.contains(use.Name) || cPlannedParts.contains(use.Name))
            << use.Name << " (" << use.Where << "): no part of the window is named so; misspelt?";
    }
    for (const QString& name : cPlannedParts)
        EXPECT_EQ(window.findChild<QObject*>(name), nullptr)
            << name << " is built now: take it off the planned parts";
}
