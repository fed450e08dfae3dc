/*
 * Keeps the owner window's commands as QActions, each found by its name and refreshed by an
 * optional update handler. Running a command, opening a watched menu, or an input event caught by
 * the application-wide filter leads to an UpdateAll. UpdateAll runs the handlers in the order the
 * actions were added.
 */
#include "shell/wdgActionList.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

TActionList::TActionList(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    // The filter covers the whole application, so input in any window schedules a refresh; the
    // destructor removes it.
    qApp->installEventFilter(this);
}

TActionList::~TActionList()
{
    qApp->removeEventFilter(this);
}

QAction* TActionList::Add(const char* name, const QString& caption, const QKeySequence& shortcut,
                          TExecuteHandler execute, TUpdateHandler update, bool checkable)
{
    const QString key = QLatin1String(name);
    // Names must be unique, since Find looks actions up by name.
    Q_ASSERT_X(!m_byName.contains(key), "TActionList::Add", name);
    auto* action = new QAction(caption, this);
    action->setObjectName(key);
    action->setShortcut(shortcut);
    action->setCheckable(checkable);
    // The shortcut works while the owner's window is active.
    action->setShortcutContext(Qt::WindowShortcut);
    if (execute)
        connect(action, &QAction::triggered, this, [this, execute = std::move(execute)] {
            execute();
            // The command may have changed what other actions show, so a refresh follows.
            ScheduleUpdate();
        });
    if (update)
        m_updaters.insert(action, std::move(update));
    // Qt only fires a shortcut for an action added to a widget, so the owner gets every action,
    // including ones in no menu.
    m_owner->addAction(action);
    m_actions.append(action);
    m_byName.insert(key, action);
    return action;
}

QAction* TActionList::Find(QStringView name) const
{
    return m_byName.value(name.toString());
}

void TActionList::UpdateAll()
{
    // Cleared first, so a schedule made during the walk queues a further one.
    m_scheduled = false;
    // A handler that opens a box runs the event loop: no nested walk.
    if (m_updating)
        return;
    m_updating = true;
    for (QAction* action : std::as_const(m_actions))
        if (auto it = m_updaters.constFind(action); it != m_updaters.cend())
            (*it)(*action);
    m_updating = false;
}

void TActionList::ScheduleUpdate()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // A zero timer runs once control returns to the event loop, folding a burst of events into one
    // walk.
    QTimer::singleShot(0, this, &TActionList::UpdateAll);
}

void TActionList::WatchMenu(QMenu* menu)
{
    // The menu's items are refreshed just before it appears.
    connect(menu, &QMenu::aboutToShow, this, &TActionList::UpdateAll);
}

bool TActionList::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::ShortcutOverride:
        ScheduleUpdate();
        break;
    default:
        break;
    }
    // The filter only observes; events pass on unchanged.
    return QObject::eventFilter(watched, event);
}
