/*
 * Lets the user edit the button lists of several toolbars: a tree on the left offers a separator
 * entry and the commands grouped by category, and a list on the right shows the chosen toolbar's
 * buttons by command name. Edits are kept in m_toolbars. Switching toolbars first saves the shown
 * list back through KeepShownButtons, and Toolbars() reads the shown toolbar live and the others
 * from their saved copies. The Add and Remove buttons, a double click, the Delete key and drags
 * between the two views all lead to InsertButton or RemoveChosen. Additions skip commands already
 * on the toolbar, while separators may repeat, and every change refreshes the push buttons through
 * UpdateButtons.
 */
#include "shell/dlgToolbarCustomizer.h"

#include "base/uLanguage.h"
#include "shell/uToolbarButtons.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// Text numbers passed to LanguageText for the caption, description, reset button and the two list
// labels.
constexpr int cStrCustomizing = 237;
constexpr int cStrDescription = 294;
constexpr int cStrReset = 251;
constexpr int cStrAvailable = 253;
constexpr int cStrCurrent = 254;

// Holds the command's object name on tree and list items. Category rows have none, so an empty
// name tells a group from a command.
constexpr int cNameRole = Qt::UserRole;

// A caption without its accelerator mark and the dots of a command that opens a dialog.
QString PlainCaption(QString text)
{
    // The pattern removes each & not followed by another &. "&Open..." becomes "Open", and "Save
    // && Exit" keeps one & as "Save & Exit".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

QString SeparatorCaption()
{
    return QStringLiteral("\u2014 Separator \u2014");
}

bool IsSeparator(const QString& name)
{
    return name == QLatin1String(cToolbarSeparator);
}

// A command without a picture keeps its caption in line with the others'.
QIcon PictureOf(const QAction* action)
{
    if (!action->icon().isNull())
        return action->icon();
    // A transparent 16 by 16 picture takes the icon's place, so captions without one line up with
    // the rest.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}
} // namespace

TDialogToolbarCustomizer::TDialogToolbarCustomizer(const QList<TCustomizerCategory>& categories,
                                                   const QList<TCustomizerToolbar>& toolbars,
                                                   const QString& current, QWidget* parent)
    : TDialogSimple(PlainCaption(LanguageText(cStrCustomizing)), LanguageText(cStrDescription),
                    parent)
    , m_toolbars(toolbars)
{
    setObjectName(QStringLiteral("dlgToolbarCustomizer"));
    setMinimumSize(640, 480);

    cbToolbar = new QComboBox(this);
    cbToolbar->setObjectName(QStringLiteral("cbToolbar"));
    // Each item keeps the toolbar's name, and combo indexes match m_toolbars indexes, which lets
    // ShowToolbar take the combo index directly.
    for (const TCustomizerToolbar& toolbar : m_toolbars)
        cbToolbar->addItem(PlainCaption(toolbar.Caption), toolbar.Name);
    auto* top = new QHBoxLayout;
    auto* toolbarLabel = new QLabel(QStringLiteral("T&oolbar:"), this);
    toolbarLabel->setBuddy(cbToolbar);
    top->addWidget(toolbarLabel);
    top->addWidget(cbToolbar, 1);
    Panel()->addLayout(top);

    tvCommands = new QTreeWidget(this);
    tvCommands->setObjectName(QStringLiteral("tvCommands"));
    tvCommands->setHeaderHidden(true);
    tvCommands->setDragEnabled(true);
    tvCommands->setAcceptDrops(true);
    tvCommands->setDragDropMode(QAbstractItemView::DragDrop);
    tvCommands->setDefaultDropAction(Qt::CopyAction);
    // The separator is a top-level item carrying the separator name, so it can be added, dragged
    // and double-clicked like any command.
    auto* separator = new QTreeWidgetItem(tvCommands, {SeparatorCaption()});
    separator->setData(0, cNameRole, QLatin1String(cToolbarSeparator));
    for (const TCustomizerCategory& category : categories) {
        if (category.Commands.isEmpty())
            continue;
        auto* group = new QTreeWidgetItem(tvCommands, {PlainCaption(category.Caption)});
        // With only the enabled flag, a group row can be neither selected nor dragged.
        group->setFlags(Qt::ItemIsEnabled);
        for (QAction* action : category.Commands) {
            auto* item = new QTreeWidgetItem(group, {PlainCaption(action->text())});
            item->setIcon(0, PictureOf(action));
            item->setData(0, cNameRole, action->objectName());
            item->setToolTip(0, action->objectName());
            // NewButtonItem turns names into actions through this map, so a toolbar name whose
            // command appears in no category never shows. A name listed twice keeps the action
            // seen last.
            m_commands.insert(action->objectName(), action);
        }
    }

    lbButtons = new QListWidget(this);
    lbButtons->setObjectName(QStringLiteral("lbButtons"));
    // The list reorders itself on internal drags; drops coming from the tree are handled in
    // eventFilter instead.
    lbButtons->setDragDropMode(QAbstractItemView::InternalMove);
    lbButtons->setDefaultDropAction(Qt::MoveAction);
    lbButtons->setAcceptDrops(true);

    auto* available = new QLabel(LanguageText(cStrAvailable), this);
    available->setBuddy(tvCommands);
    auto* shown = new QLabel(LanguageText(cStrCurrent), this);
    shown->setBuddy(lbButtons);

    // autoDefault is off, so Enter goes to the dialog's own default button rather than to Add or
    // Move.
    const auto button = [this](const QString& caption, const char* name) {
        auto* push = new QPushButton(caption, this);
        push->setObjectName(QLatin1String(name));
        push->setAutoDefault(false);
        return push;
    };
    QPushButton* add = button(QStringLiteral("&Add \u2192"), "btnAdd");
    QPushButton* remove = button(QStringLiteral("\u2190 &Remove"), "btnRemove");
    QPushButton* up = button(QStringLiteral("Move &Up"), "btnUp");
    QPushButton* down = button(QStringLiteral("Move &Down"), "btnDown");
    QPushButton* reset = button(LanguageText(cStrReset), "btnReset");
    reset->setToolTip(QStringLiteral("Put back this toolbar's default buttons"));
    btnAdd = add;
    btnRemove = remove;
    btnUp = up;
    btnDown = down;
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (QPushButton* push : {add, remove})
        middle->addWidget(push);
    middle->addSpacing(16);
    for (QPushButton* push : {up, down})
        middle->addWidget(push);
    middle->addStretch(1);
    middle->addWidget(reset);

    auto* grid = new QGridLayout;
    grid->addWidget(available, 0, 0);
    grid->addWidget(shown, 0, 2);
    grid->addWidget(tvCommands, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lbButtons, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    Panel()->addLayout(grid, 1);

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);

    // The combo is connected only after it is filled, so the signals sent while items were added
    // reach no handler.
    connect(cbToolbar, &QComboBox::currentIndexChanged, this,
            &TDialogToolbarCustomizer::ShowToolbar);
    connect(add, &QPushButton::clicked, this, &TDialogToolbarCustomizer::AddChosen);
    connect(remove, &QPushButton::clicked, this, &TDialogToolbarCustomizer::RemoveChosen);
    connect(up, &QPushButton::clicked, this, [this] { MoveChosen(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveChosen(1); });
    connect(reset, &QPushButton::clicked, this, &TDialogToolbarCustomizer::ResetToolbar);
    connect(tvCommands, &QTreeWidget::currentItemChanged, this,
            &TDialogToolbarCustomizer::UpdateButtons);
    // A double click on a category row has no name, so nothing is added.
    connect(tvCommands, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, cNameRole).toString().isEmpty())
            AddChosen();
    });
    connect(lbButtons, &QListWidget::currentRowChanged, this,
            &TDialogToolbarCustomizer::UpdateButtons);
    // A move by drag changes the list's rows behind the dialog's back.
    connect(lbButtons->model(), &QAbstractItemModel::rowsMoved, this,
            &TDialogToolbarCustomizer::UpdateButtons);
    // The list itself is watched for the Delete key, and both viewports for drag and drop events,
    // since drops arrive at the viewports.
    lbButtons->installEventFilter(this);
    lbButtons->viewport()->installEventFilter(this);
    tvCommands->viewport()->installEventFilter(this);

    // The last toolbar whose name matches wins; with no match the first toolbar is shown.
    int index = 0;
    for (int i = 0; i < m_toolbars.size(); ++i)
        if (m_toolbars[i].Name == current)
            index = i;
    // Calling ShowToolbar directly fills the list even when index is 0, where setCurrentIndex
    // would emit nothing. The later emission for another index is then ignored, because that index
    // is already shown.
    ShowToolbar(index);
    cbToolbar->setCurrentIndex(index);
}

QMap<QString, QStringList> TDialogToolbarCustomizer::Toolbars() const
{
    QMap<QString, QStringList> result;
    for (int i = 0; i < m_toolbars.size(); ++i)
        result.insert(m_toolbars[i].Name, i == m_shown ? Buttons() : m_toolbars[i].Buttons);
    return result;
}

QString TDialogToolbarCustomizer::CurrentToolbar() const
{
    // Empty until ShowToolbar has accepted an index, which never happens when there are no
    // toolbars.
    return m_shown >= 0 ? m_toolbars[m_shown].Name : QString();
}

void TDialogToolbarCustomizer::SelectToolbar(const QString& name)
{
    for (int i = 0; i < m_toolbars.size(); ++i)
        if (m_toolbars[i].Name == name)
            cbToolbar->setCurrentIndex(i);
}

QStringList TDialogToolbarCustomizer::Buttons() const
{
    QStringList buttons;
    for (int row = 0; row < lbButtons->count(); ++row)
        buttons.append(lbButtons->item(row)->data(cNameRole).toString());
    return buttons;
}

void TDialogToolbarCustomizer::ShowToolbar(int index)
{
    // Re-showing the same toolbar is skipped, so refilling from the stale saved list never
    // discards unsaved edits.
    if (index < 0 || index >= m_toolbars.size() || index == m_shown)
        return;
    // The order matters: the current list must be saved under the old index before m_shown moves.
    KeepShownButtons();
    m_shown = index;
    FillButtons(m_toolbars[index].Buttons);
}

void TDialogToolbarCustomizer::KeepShownButtons()
{
    if (m_shown >= 0)
        m_toolbars[m_shown].Buttons = Buttons();
}

void TDialogToolbarCustomizer::FillButtons(const QStringList& buttons)
{
    lbButtons->clear();
    for (const QString& name : buttons)
        if (QListWidgetItem* item = NewButtonItem(name))
            lbButtons->addItem(item);
    // The first button is selected when there is one, and nothing when the list is empty.
    lbButtons->setCurrentRow(lbButtons->count() > 0 ? 0 : -1);
    UpdateButtons();
}

QListWidgetItem* TDialogToolbarCustomizer::NewButtonItem(const QString& name) const
{
    auto* item = new QListWidgetItem;
    item->setData(cNameRole, name);
    // Dropping on an item would merge the two in the list's model: items take no drops.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    if (IsSeparator(name)) {
        item->setText(SeparatorCaption());
        return item;
    }
    // value gives null for a name absent from the map.
    QAction* action = m_commands.value(name);
    if (!action) {
        // Only commands the window has are given; a stray name is left out.
        delete item;
        return nullptr;
    }
    item->setText(PlainCaption(action->text()));
    item->setIcon(PictureOf(action));
    item->setToolTip(name);
    return item;
}

bool TDialogToolbarCustomizer::SelectCommand(const QString& name)
{
    // The walk covers every item, including the separator and the groups, and stops at the first
    // match.
    for (QTreeWidgetItemIterator it(tvCommands); *it; ++it) {
        if ((*it)->data(0, cNameRole).toString() == name) {
            tvCommands->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void TDialogToolbarCustomizer::SelectButton(int row)
{
    lbButtons->setCurrentRow(row);
}

QString TDialogToolbarCustomizer::ChosenCommand() const
{
    const QTreeWidgetItem* item = tvCommands->currentItem();
    return item ? item->data(0, cNameRole).toString() : QString();
}

void TDialogToolbarCustomizer::AddChosen()
{
    const int current = lbButtons->currentRow();
    // With rows 0 to 4 and row 2 current, the new button goes in at row 3; with no current row, it
    // is appended.
    InsertButton(current < 0 ? lbButtons->count() : current + 1, ChosenCommand());
}

void TDialogToolbarCustomizer::InsertButton(int row, const QString& name)
{
    // A toolbar shows a command once.
    if (name.isEmpty() || (!IsSeparator(name) && Buttons().contains(name)))
        return;
    QListWidgetItem* item = NewButtonItem(name);
    if (!item)
        return;
    // Clamping keeps row within 0 to count, where count means append.
    row = std::clamp(row, 0, lbButtons->count());
    lbButtons->insertItem(row, item);
    lbButtons->setCurrentRow(row);
    UpdateButtons();
}

void TDialogToolbarCustomizer::RemoveChosen()
{
    const int row = lbButtons->currentRow();
    if (row < 0)
        return;
    delete lbButtons->takeItem(row);
    // The item that moved up into the removed row is selected, or the new last row. When the list
    // empties, min(row, -1) gives -1 and nothing is selected.
    lbButtons->setCurrentRow(std::min(row, lbButtons->count() - 1));
    UpdateButtons();
}

void TDialogToolbarCustomizer::MoveChosen(int delta)
{
    const int row = lbButtons->currentRow();
    const int to = row + delta;
    // With delta ±1, Up does nothing at row 0 and Down does nothing at the last row.
    if (row < 0 || to < 0 || to >= lbButtons->count())
        return;
    QListWidgetItem* item = lbButtons->takeItem(row);
    lbButtons->insertItem(to, item);
    lbButtons->setCurrentRow(to);
    UpdateButtons();
}

void TDialogToolbarCustomizer::ResetToolbar()
{
    if (m_shown < 0)
        return;
    // Only the list is replaced; the saved copy in m_toolbars changes on the next switch, and
    // Toolbars() reads the list live anyway.
    FillButtons(m_toolbars[m_shown].Defaults);
}

void TDialogToolbarCustomizer::UpdateButtons()
{
    const QString chosen = ChosenCommand();
    // Add follows InsertButton's own tests: a name is needed, and a command must not be on the
    // toolbar already, while separators always pass.
    btnAdd->setEnabled(!chosen.isEmpty() && (IsSeparator(chosen) || !Buttons().contains(chosen)));
    const int row = lbButtons->currentRow();
    btnRemove->setEnabled(row >= 0);
    btnUp->setEnabled(row > 0);
    btnDown->setEnabled(row >= 0 && row < lbButtons->count() - 1);
}

bool TDialogToolbarCustomizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbButtons && event->type() == QEvent::KeyPress) {
        // Delete removes the current button and is consumed; every other key passes on to the
        // list.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            RemoveChosen();
            return true;
        }
        return false;
    }
    const bool onButtons = watched == lbButtons->viewport();
    const bool onCommands = watched == tvCommands->viewport();
    if (!onButtons && !onCommands)
        return false;
    // A command dragged from the left onto the buttons is added where it is dropped; a button
    // dragged back to the left is removed. Moves within the buttons are the list's own.
    QWidget* from = onButtons ? static_cast<QWidget*>(tvCommands) : lbButtons;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->source() != from)
            return onCommands; // the commands take no other drops
        drag->setDropAction(onButtons ? Qt::CopyAction : Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() != from)
            return onCommands;
        if (onButtons) {
            // A drop below the middle of a row goes after it. On the lower half of row 2 the
            // button goes to row 3, on the upper half to row 2, and below every row it is
            // appended.
            const QPoint at = drop->position().toPoint();
            const QModelIndex index = lbButtons->indexAt(at);
            int row = index.isValid() ? index.row() : lbButtons->count();
            if (index.isValid() && at.y() > lbButtons->visualRect(index).center().y())
                ++row;
            // The inserted command is the tree's current item, the same one ChosenCommand reads
            // for the Add button.
            InsertButton(row, ChosenCommand());
        } else {
            RemoveChosen();
        }
        // Nothing for the source to remove: the drop did what it meant.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}
