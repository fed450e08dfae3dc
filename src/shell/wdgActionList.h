#pragma once

// The command registry of the main window. Every command is one QAction, created once by its
// name (the action's object name, which the language tables, the menus, the toolbars and the
// shortcut schemes use to find it) with its English caption, its default shortcut, what it does
// and when it is enabled or checked. Menus and toolbars only show the actions they find here.
//
// Update handlers run when the program is idle: after input, focus and activation changes, when
// a menu is about to show, and whenever ScheduleUpdate is called. They read state and change
// nothing but their action (enabled, checked, caption).

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

class TActionList : public QObject
{
    Q_OBJECT

public:
    using TExecuteHandler = std::function<void()>;
    using TUpdateHandler = std::function<void(QAction& action)>;

    // The actions are added to owner, so their shortcuts work wherever its window has the focus.
    explicit TActionList(QWidget* owner);
    ~TActionList() override;

    // Creates a command. A checkable command toggles its check mark before execute runs. Adding
    // a name twice is a programming error.
    QAction* Add(const char* name, const QString& caption, const QKeySequence& shortcut,
                 TExecuteHandler execute, TUpdateHandler update = {}, bool checkable = false);
    // nullptr when no command of that name exists (yet).
    QAction* Find(QStringView name) const;
    QAction* Find(const char* name) const { return Find(QString::fromLatin1(name)); }
    // The commands in the order they were added.
    const QList<QAction*>& Actions() const { return m_actions; }

    // Runs every update handler now.
    void UpdateAll();
    // Runs them once the events now waiting have been handled.
    void ScheduleUpdate();
    // The menu's items are brought up to date just before it shows.
    void WatchMenu(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_owner;
    QList<QAction*> m_actions;
    QHash<QString, QAction*> m_byName;
    QHash<QAction*, TUpdateHandler> m_updaters;
    bool m_scheduled = false;
    bool m_updating = false;
};
