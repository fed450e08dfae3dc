// The command registry: commands by name, and when their update handlers run.

#include "shell/wdgActionList.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

TEST(ActionListTest, UpdateHandlersRunOnRequestAfterTheEventLoopAndBeforeAMenuShows)
{
    QWidget owner;
    TActionList actions(&owner);
    int updates = 0;
    // The handler enables the action only on even calls, so the enabled state shows which run
    // happened last: the first run disables it, the second enables it.
    QAction* save = actions.Add("actSave", QStringLiteral("Save"), QKeySequence::Save, {},
                                [&updates](QAction& action) {
                                    ++updates;
                                    action.setEnabled(updates % 2 == 0);
                                });
    EXPECT_EQ(actions.Find(u"actSave"), save);
    EXPECT_EQ(actions.Find(u"actOther"), nullptr);
    EXPECT_EQ(save->objectName(), QStringLiteral("actSave"));
    EXPECT_TRUE(owner.actions().contains(save)) << "its shortcut works in the owner's window";

    actions.UpdateAll();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(save->isEnabled());

    // Two requests made before the event loop runs lead to a single update.
    actions.ScheduleUpdate();
    actions.ScheduleUpdate();
    EXPECT_EQ(updates, 1) << "not before the events now waiting are handled";
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 2) << "two requests, one run";
    EXPECT_TRUE(save->isEnabled());

    QMenu menu;
    menu.addAction(save);
    actions.WatchMenu(&menu);
    // Emitting aboutToShow by hand runs the handlers as opening the watched menu would, without
    // showing it.
    emit menu.aboutToShow();
    EXPECT_EQ(updates, 3);
}

TEST(ActionListTest, ACheckableCommandTogglesBeforeItRuns)
{
    QWidget owner;
    TActionList actions(&owner);
    QList<bool> seen;
    QAction* wrap = nullptr;
    // wrap is captured by reference and assigned before any trigger. Reading isChecked in the
    // handler shows the toggle has already happened: first true, then false. The final true makes
    // the command checkable.
    wrap = actions.Add(
        "actWrap", QStringLiteral("Wrap"), {}, [&] { seen.append(wrap->isChecked()); }, {}, true);
    wrap->trigger();
    wrap->trigger();
    EXPECT_EQ(seen, (QList<bool>{true, false}));
}
