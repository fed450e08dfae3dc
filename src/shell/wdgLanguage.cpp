/*
 * Puts the loaded language's captions and hints on objects found by their object names.
 * ApplyLanguage groups the assignment list by name, leaving out entries beyond the loaded table.
 * It then walks every object reachable from the root and hands each matching assignment to Apply.
 * Apply uses the assignment's kind to choose a caption setter, a column-header setter or the
 * bookmark formatter.
 */
#include "shell/wdgLanguage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QToolBar>

namespace
{
// root, its descendants, and the actions and submenus reachable from its widgets: menus and
// actions are often owned by a command registry rather than by the widget that shows them.
QList<QObject*> ReachableObjects(QWidget* root)
{
    // A depth-first walk over an explicit stack. The seen set makes an object reachable twice (for
    // example, an action shown on both a menu and a toolbar) count only once, and it also stops
    // cycles.
    QList<QObject*> result;
    QSet<QObject*> seen;
    QList<QObject*> pending{root};
    while (!pending.isEmpty()) {
        QObject* object = pending.takeLast();
        // Null entries come from actions without a submenu, where menu() returns nullptr.
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        result.append(object);
        pending.append(object->children());
        if (auto* widget = qobject_cast<QWidget*>(object))
            for (QAction* action : widget->actions()) {
                pending.append(action);
                pending.append(action->menu<QMenu*>());
            }
    }
    return result;
}

// For a menu, the hint goes on its menuAction, the item that shows the menu inside its parent.
void SetHint(QObject* object, const QString& hint)
{
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->menuAction()->setToolTip(hint);
        menu->menuAction()->setStatusTip(hint);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->setToolTip(hint);
        widget->setStatusTip(hint);
    }
}

// The order of the casts matters: QMenu, QLabel, QAbstractButton and QGroupBox are all QWidgets,
// so each must be tested before the final generic branch.
void SetCaption(QObject* object, const QString& caption)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setText(caption);
    else if (auto* menu = qobject_cast<QMenu*>(object))
        menu->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle(caption);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setWindowTitle(caption); // panels, toolbars and their toggle actions
}

void SetColumnCaption(QObject* object, int column, const QString& caption)
{
    auto* view = qobject_cast<QAbstractItemView*>(object);
    // A column outside the model's current column count is ignored.
    if (!view || !view->model() || column < 0 || column >= view->model()->columnCount())
        return;
    view->model()->setHeaderData(column, Qt::Horizontal, caption);
}

// Every non-separator item whose data converts to an int gets the formatted entry. Data 3 becomes
// Format(entry, {"3"}).
void SetBookmarkCaptions(QObject* object, int entry, const TLanguage& language)
{
    auto* menu = qobject_cast<QMenu*>(object);
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        bool ok = false;
        const int bookmark = action->data().toInt(&ok);
        if (ok && !action->isSeparator())
            action->setText(language.Format(entry, {QString::number(bookmark)}));
    }
}

void Apply(QObject* object, const TLanguageAssignment& assignment, const TLanguage& language)
{
    switch (assignment.Kind) {
    case TAssignmentKind::akCaption:
        SetCaption(object, assignment.Dots ? language.EntryDots(assignment.Caption)
                                           : language.Entry(assignment.Caption));
        // A negative Hint means no hint; an index past the table is skipped as well.
        if (assignment.Hint >= 0 && assignment.Hint < language.Count())
            SetHint(object, language.Entry(assignment.Hint));
        break;
    case TAssignmentKind::akColumn:
        SetColumnCaption(object, assignment.Column, language.Entry(assignment.Caption));
        break;
    case TAssignmentKind::akBookmarkItems:
        SetBookmarkCaptions(object, assignment.Caption, language);
        break;
    }
}
} // namespace

// Applying the same language twice gives the same result, because each setter overwrites rather
// than appends.
void ApplyLanguage(QWidget* root, const TLanguage& language)
{
    if (!root || !language.IsLoaded())
        return;
    // Kept in list order, so a name listed twice ends with its last assignment.
    QHash<QString, QList<const TLanguageAssignment*>> byName;
    // Assignments whose Caption is past the loaded table are dropped, so none of their kinds is
    // applied.
    for (const TLanguageAssignment& assignment : LanguageAssignments())
        if (assignment.Caption < language.Count())
            byName[QString::fromLatin1(assignment.Name)].append(&assignment);
    if (byName.isEmpty())
        return;
    // Objects without a listed name, or without any name, are passed over.
    for (QObject* object : ReachableObjects(root)) {
        const auto found = byName.constFind(object->objectName());
        if (found == byName.constEnd())
            continue;
        for (const TLanguageAssignment* assignment : *found)
            Apply(object, *assignment, language);
    }
}
