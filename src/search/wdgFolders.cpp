/*
 * Builds a reusable list frame whose Up, Down, Add and Remove actions are shared by a toolbar and
 * a context menu, plus a folder-list form whose Add asks for a folder. The constructor wires the
 * actions to MoveSelected, RemoveSelected and the virtual AddItem. It wires selection changes to
 * UpdateEnabling, which keeps Up, Down and Remove in step with the selection and with
 * m_listEnabled. Each change made through the actions ends with ListChanged. A right press on the
 * list is filtered so that it selects rows before the menu pops up. The folder picker is one
 * swappable function for the whole process.
 */
#include "search/wdgFolders.h"

#include "base/uLanguage.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace
{
// A function-local static shared by every folder frame; while it holds no function, AddItem falls
// back to PickFolder.
TFrameFolders::TFolderChooser& FolderChooser()
{
    static TFrameFolders::TFolderChooser chooser;
    return chooser;
}

QString PickFolder(QWidget* parent, const QString& start)
{
    // Qt's own dialog offers the button that makes a new folder on every desktop.
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Add Folder"), start,
                                             QFileDialog::ShowDirsOnly |
                                                 QFileDialog::DontUseNativeDialog);
}
} // namespace

TFrameOrderedList::TFrameOrderedList(QWidget* parent)
    : QWidget(parent)
{
    lblHeader = new QLabel(QStringLiteral(" Items:"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    tbItems = new QToolBar(this);
    tbItems->setObjectName(QStringLiteral("tbItems"));
    tbItems->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    lstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstItems->viewport()->installEventFilter(this);

    // Each action's hint is split at the first '|': "Up|Move selected Item up" gives the tooltip
    // "Up" and the status tip "Move selected Item up". Adding the action to this widget with
    // WidgetWithChildrenShortcut makes Insert or Delete fire only while focus is inside this
    // frame.
    const auto item = [this](const char* name, const QString& caption, const QString& hint,
                             const QKeySequence& shortcut) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        action->setStatusTip(hint.section(QLatin1Char('|'), 1));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    tbiMoveUp = item("tbiMoveUp", QStringLiteral("&Up"), QStringLiteral("Up|Move selected Item up"),
                     QKeySequence(Qt::CTRL | Qt::Key_Up));
    tbiMoveDown =
        item("tbiMoveDown", QStringLiteral("&Down"), QStringLiteral("Down|Move selected Item down"),
             QKeySequence(Qt::CTRL | Qt::Key_Down));
    tbiAdd = item("tbiAdd", QStringLiteral("&Add"), QStringLiteral("Add|Add item"),
                  QKeySequence(Qt::Key_Insert));
    tbiRemove =
        item("tbiRemove", QStringLiteral("&Remove"),
             QStringLiteral("Remove|Remove selected Items(s)"), QKeySequence(Qt::Key_Delete));
    popItems = new QMenu(this);
    popItems->setObjectName(QStringLiteral("popItems"));
    popItems->addAction(tbiMoveUp);
    popItems->addAction(tbiMoveDown);
    popItems->addSeparator();
    popItems->addAction(tbiAdd);
    popItems->addAction(tbiRemove);
    tbItems->addAction(tbiMoveUp);
    tbItems->addAction(tbiMoveDown);
    tbItems->addSeparator();
    tbItems->addAction(tbiAdd);
    tbItems->addAction(tbiRemove);
    lstItems->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped to global coordinates from
    // the viewport rather than from the list.
    connect(lstItems, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popItems->popup(lstItems->viewport()->mapToGlobal(at)); });

    connect(tbiMoveUp, &QAction::triggered, this, [this] { MoveSelected(-1); });
    connect(tbiMoveDown, &QAction::triggered, this, [this] { MoveSelected(1); });
    connect(tbiRemove, &QAction::triggered, this, [this] { RemoveSelected(); });
    connect(tbiAdd, &QAction::triggered, this, [this] { AddItem(); });
    connect(lstItems, &QListWidget::itemSelectionChanged, this, [this] { UpdateEnabling(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->addWidget(lblHeader);
    header->addStretch(1);
    header->addWidget(tbItems);
    layout->addLayout(header);
    layout->addWidget(lstItems, 1);
    // The list starts empty, so Up, Down and Remove start disabled.
    UpdateEnabling();
}

QStringList TFrameOrderedList::Items() const
{
    QStringList items;
    for (int i = 0; i < lstItems->count(); ++i)
        items.append(lstItems->item(i)->text());
    return items;
}

void TFrameOrderedList::SetItems(const QStringList& items)
{
    lstItems->clear();
    lstItems->addItems(items);
    UpdateEnabling();
}

// Add is switched here directly because UpdateEnabling never touches it.
void TFrameOrderedList::SetListEnabled(bool on)
{
    m_listEnabled = on;
    lstItems->setEnabled(on);
    tbiAdd->setEnabled(on);
    UpdateEnabling();
}

// item(0) and item(count - 1) are read only when some entry is selected, which implies count >= 1,
// because && stops early. Example: with four rows and rows 0 and 2 selected, Remove and Down are
// on and Up is off.
void TFrameOrderedList::UpdateEnabling()
{
    const int count = lstItems->count();
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = any || lstItems->item(i)->isSelected();
    tbiRemove->setEnabled(m_listEnabled && any);
    tbiMoveUp->setEnabled(m_listEnabled && any && !lstItems->item(0)->isSelected());
    tbiMoveDown->setEnabled(m_listEnabled && any && !lstItems->item(count - 1)->isSelected());
}

void TFrameOrderedList::MoveSelected(int step)
{
    const int count = lstItems->count();
    // Up walks from the second entry down the list, Down from the second-to-last up, so a block
    // of selected entries moves as one.
    const int first = step < 0 ? 1 : count - 2;
    // For Up, step is -1, so i -= step walks 1, 2, 3... towards the end. For Down it walks count -
    // 2 down to 0. With fewer than two rows the loop does not run. Example Up on A, B, C with B
    // and C selected: B swaps with A (B A C), then C swaps with A (B C A).
    for (int i = first; i >= 0 && i < count; i -= step) {
        // An entry moves only if it is selected and its target neighbour is not. Selected entries
        // therefore keep their order, and a block that already touches the end stays where it is.
        if (!lstItems->item(i)->isSelected() || lstItems->item(i + step)->isSelected())
            continue;
        QListWidgetItem* moved = lstItems->takeItem(i);
        lstItems->insertItem(i + step, moved);
        // The entry is selected again after the take and insert, so the next press moves the same
        // entries.
        moved->setSelected(true);
    }
    UpdateEnabling();
    emit ListChanged();
}

void TFrameOrderedList::RemoveSelected()
{
    // Removing from the end backwards keeps the indices still to visit valid. takeItem hands the
    // item to the caller, so it is deleted here.
    for (int i = lstItems->count() - 1; i >= 0; --i)
        if (lstItems->item(i)->isSelected())
            delete lstItems->takeItem(i);
    UpdateEnabling();
    emit ListChanged();
}

// A right press on a row sets the selection before the menu appears. Ctrl toggles that row, Shift
// selects the range from the current row to it, and a plain press selects only it. The current row
// is left unchanged, and a press on empty space changes nothing. The event is passed on
// afterwards.
bool TFrameOrderedList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstItems->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex index = lstItems->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                const int row = index.row();
                const int current = lstItems->currentRow();
                if (mouse->modifiers() & Qt::ControlModifier) {
                    lstItems->item(row)->setSelected(!lstItems->item(row)->isSelected());
                } else if ((mouse->modifiers() & Qt::ShiftModifier) && current >= 0) {
                    lstItems->clearSelection();
                    for (int i = std::min(row, current); i <= std::max(row, current); ++i)
                        lstItems->item(i)->setSelected(true);
                } else {
                    lstItems->clearSelection();
                    lstItems->item(row)->setSelected(true);
                }
                UpdateEnabling();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

TFrameFolders::TFrameFolders(QWidget* parent)
    : TFrameOrderedList(parent)
{
    setObjectName(QStringLiteral("FrameFolders"));
    SetLanguage();
}

void TFrameFolders::SetLanguage()
{
    // The base class's English tooltips and status tips for Add and Remove are cleared, so only
    // the translated captions remain.
    lblHeader->setText(QStringLiteral(" ") + LanguageText(392) + QStringLiteral(":"));
    tbiAdd->setText(LanguageText(156));
    tbiAdd->setToolTip(QString());
    tbiAdd->setStatusTip(QString());
    tbiRemove->setText(LanguageText(157));
    tbiRemove->setToolTip(QString());
    tbiRemove->setStatusTip(QString());
}

TFrameFolders::TFolderChooser TFrameFolders::SetFolderChooser(TFolderChooser chooser)
{
    // The previous chooser is handed back so a caller can put it back later.
    return std::exchange(FolderChooser(), std::move(chooser));
}

void TFrameFolders::AddItem()
{
    // The dialog starts at the current entry's folder, or with an empty start when there is no
    // current entry, and is owned by the top-level window.
    QListWidgetItem* current = lstItems->currentItem();
    const QString start = current ? current->text() : QString();
    QWidget* owner = window();
    const QString folder =
        FolderChooser() ? FolderChooser()(owner, start) : PickFolder(owner, start);
    // An empty answer means the dialog was cancelled; the list and ListChanged stay untouched.
    if (folder.isEmpty())
        return;
    lstItems->addItem(folder);
    // The new folder is appended at the end and becomes current, so the next Add starts from it.
    lstItems->setCurrentRow(lstItems->count() - 1);
    UpdateEnabling();
    emit ListChanged();
}
