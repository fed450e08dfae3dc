/*
 * Lists the catalogue's scripts with the shortcut each is bound to and acts on the current entry.
 * Chooser item 0 is "None" and item k + 1 is slot k; SelectionChanged, Assign and AssignScriptSlot
 * all rely on this offset. Add and Edit go through two replaceable callbacks, a name asker and an
 * editor opener, which the constructor sets to real dialogs. Run stores the chosen name and closes
 * with OK, so callers read ChosenName after exec.
 */
#include "scripting/dlgScripts.h"

#include "base/uLanguage.h"
#include "options/uScriptsOptions.h"
#include "platform/uDesktop.h"
#include "scripting/dlgScriptEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace
{
constexpr int cStrScripts = 342;
constexpr int cStrDescription = 296;
constexpr int cStrRun = 343;
constexpr int cStrClose = 220;
constexpr int cStrAssign = 300;
constexpr int cStrEdit = 154;
constexpr int cStrAdd = 156;
constexpr int cStrFileName = 72;
constexpr int cStrShortcut = 302;

// Strips '.', '&' and ':' from the language entry, so a menu caption with an accelerator or an
// ellipsis reads as a plain title.
QString Heading()
{
    QString text = GetLanguage().Entry(cStrScripts);
    text.remove(u'.');
    text.remove(u'&');
    text.remove(u':');
    return text;
}
} // namespace

TDialogScripts::TDialogScripts(const TScriptCatalogue& catalogue, TScriptsOptions& scriptSlots,
                               QWidget* parent)
    : TDialogSimple(Heading(), GetLanguage().Entry(cStrDescription), parent)
    , m_catalogue(catalogue)
    , m_slots(scriptSlots)
{
    setObjectName(QStringLiteral("dlgScripts"));
    setMinimumSize(420, 360);
    const TLanguage& language = GetLanguage();

    auto* row = new QHBoxLayout;
    lblShortcut = new QLabel(language.Entry(cStrShortcut), this);
    lblShortcut->setObjectName(QStringLiteral("lblShortcut"));
    cbShortcut = new QComboBox(this);
    cbShortcut->setObjectName(QStringLiteral("cbShortcut"));
    // The loop starts at -1, so the first item is SlotShortcutText(-1), "None", and item k + 1
    // shows slot k.
    for (int slot = -1; slot < TScriptsOptions::cSlotCount; ++slot)
        cbShortcut->addItem(SlotShortcutText(slot));
    row->addWidget(lblShortcut, 1);
    row->addWidget(cbShortcut);
    Panel()->addLayout(row);

    lvScripts = new QTreeWidget(this);
    lvScripts->setObjectName(QStringLiteral("lvScripts"));
    lvScripts->setRootIsDecorated(false);
    lvScripts->setHeaderLabels({language.Entry(cStrFileName), language.Entry(cStrShortcut)});
    lvScripts->setColumnWidth(0, 200);
    lvScripts->setColumnWidth(1, 130);
    Panel()->addWidget(lvScripts, 1);

    btnRun = AddFooterButton(language.Entry(cStrRun), "btnRun");
    btnRun->setDefault(true);
    // Close ends the dialog with cResultCancel directly, so m_chosen stays empty.
    AddFooterButton(language.Entry(cStrClose), cResultCancel, "btnClose");
    btnAssign = AddFooterButton(language.Entry(cStrAssign), "btnAssign");
    btnEdit = AddFooterButton(language.Entry(cStrEdit), "btnEdit");
    QPushButton* add = AddFooterButton(language.Entry(cStrAdd), "btnAdd");

    connect(btnRun, &QPushButton::clicked, this, &TDialogScripts::Run);
    connect(btnAssign, &QPushButton::clicked, this, &TDialogScripts::Assign);
    connect(btnEdit, &QPushButton::clicked, this, &TDialogScripts::Edit);
    connect(add, &QPushButton::clicked, this, &TDialogScripts::Add);
    connect(lvScripts, &QTreeWidget::currentItemChanged, this, &TDialogScripts::SelectionChanged);
    // The double click runs only while Run is enabled, that is, while an entry is current.
    connect(lvScripts, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnRun->isEnabled())
            Run();
    });

    // The default asker is the standard input box; SetNameAsker replaces it.
    m_askName = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, QStringLiteral("Add New Script"), QStringLiteral("Script Name:"),
            QLineEdit::Normal, QStringLiteral("NewScript.js"), &ok);
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    m_openEditor = [this](const QString& name) {
        // The editor saves itself on OK, and the list is not refilled afterwards.
        TDialogScriptEditor editor(m_catalogue, name, this);
        editor.exec();
    };
    Fill();
}

// Rebuilds the rows from the catalogue, user scripts first. Shipped entries get their full path as
// a tooltip. The first row becomes current, and SelectionChanged is called explicitly so the
// buttons and label also match an empty list, where no currentItemChanged arrives.
void TDialogScripts::Fill()
{
    lvScripts->clear();
    for (const TScriptEntry& entry : m_catalogue.Scripts()) {
        const int slot = m_slots.IndexOf(entry.Name);
        auto* item = new QTreeWidgetItem(
            lvScripts, {entry.Name, slot >= 0 ? SlotShortcutText(slot) : QString()});
        if (entry.Shipped)
            item->setToolTip(0, entry.Path);
    }
    if (lvScripts->topLevelItemCount() > 0)
        lvScripts->setCurrentItem(lvScripts->topLevelItem(0));
    SelectionChanged();
}

QString TDialogScripts::SelectedName() const
{
    const QTreeWidgetItem* item = lvScripts->currentItem();
    return item ? item->text(0) : QString();
}

bool TDialogScripts::SelectScript(const QString& name)
{
    for (int i = 0; i < lvScripts->topLevelItemCount(); ++i)
        if (lvScripts->topLevelItem(i)->text(0) == name) {
            lvScripts->setCurrentItem(lvScripts->topLevelItem(i));
            return true;
        }
    return false;
}

void TDialogScripts::SelectionChanged()
{
    const QString name = SelectedName();
    const bool selected = !name.isEmpty();
    btnRun->setEnabled(selected);
    btnAssign->setEnabled(selected);
    btnEdit->setEnabled(selected);
    const QString shortcut = GetLanguage().Entry(cStrShortcut);
    lblShortcut->setText(selected ? shortcut + QStringLiteral(" - ") + name : shortcut);
    // The slot index plus one selects the chooser item; a result of -1 selects item 0, "None".
    cbShortcut->setCurrentIndex(m_slots.IndexOf(name) + 1);
}

// First clears the shortcut column of every row that shows the chosen shortcut text, so that
// shortcut appears on one row only. The binding itself is stored through AssignScriptSlot, which
// also frees the script's earlier slot.
void TDialogScripts::Assign()
{
    QTreeWidgetItem* current = lvScripts->currentItem();
    if (!current)
        return;
    const QString text = cbShortcut->currentText();
    for (int i = 0; i < lvScripts->topLevelItemCount(); ++i)
        if (lvScripts->topLevelItem(i)->text(1) == text)
            lvScripts->topLevelItem(i)->setText(1, QString());
    AssignScriptSlot(m_slots, current->text(0), cbShortcut->currentIndex());
    // Choosing item 0 shows an empty cell rather than "None", just as Fill shows unbound scripts.
    current->setText(1, cbShortcut->currentIndex() > 0 ? text : QString());
}

void TDialogScripts::Edit()
{
    const QString name = SelectedName();
    if (!name.isEmpty() && m_openEditor)
        m_openEditor(name);
}

// The typed name is trimmed and given ".js" when it has no suffix, so " Tidy " becomes "Tidy.js".
// Only an existing user script of that name asks before being replaced. A shipped script of the
// same name gets no question: the new user copy simply hides it, because Scripts lists user names
// first and skips shipped duplicates.
void TDialogScripts::Add()
{
    const std::optional<QString> typed = m_askName ? m_askName() : std::nullopt;
    if (!typed)
        return;
    const QString name = TScriptCatalogue::NewScriptName(*typed);
    // IsValidName also refuses "." and "..", and names holding a NUL character.
    if (!TScriptCatalogue::IsValidName(name)) {
        ShowMessageBox(QStringLiteral("Error"),
                       QStringLiteral("\"%1\" cannot be the name of a script: a name may not be "
                                      "empty or hold \"/\".")
                           .arg(name),
                       MB_OK | MB_ICONERROR);
        return;
    }
    // Replacing the user's own script loses it: ask first.
    if (m_catalogue.UserScriptExists(name) &&
        ShowMessageBox(QStringLiteral("Warning"),
                       QStringLiteral("The script \"%1\" exists already. Replace it?").arg(name),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    QString error;
    if (!m_catalogue.CreateScript(name, error)) {
        ShowMessageBox(QStringLiteral("Error"), error, MB_OK | MB_ICONERROR);
        return;
    }
    // Refills the list so the new file appears, selects it, then opens it in the editor.
    Fill();
    SelectScript(name);
    if (m_openEditor)
        m_openEditor(name);
}

void TDialogScripts::Run()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    // The name is stored before done, so it can be read once exec returns OK.
    m_chosen = name;
    done(cResultOk);
}
