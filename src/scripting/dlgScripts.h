#pragma once

// The script selector: the scripts of both folders with the shortcut each is bound to. Run
// closes it with the chosen script; Assign binds the chosen script to the shortcut of the chooser
// (or to none); Edit opens the script editor; Add makes a new script in the user's folder and
// opens it in the editor.

#include "platform/dlgSimple.h"
#include "scripting/uScriptCatalogue.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TScriptsOptions;

class TDialogScripts : public TDialogSimple
{
    Q_OBJECT
public:
    // Asks for the name of a new script (preset "NewScript.js"); nullopt when cancelled.
    using TNameAsker = std::function<std::optional<QString>()>;
    // Opens the editor for a script name.
    using TEditorOpener = std::function<void(const QString& name)>;

    TDialogScripts(const TScriptCatalogue& catalogue, TScriptsOptions& scriptSlots,
                   QWidget* parent = nullptr);

    // The script Run chose; empty when the dialog was closed otherwise.
    QString ChosenName() const { return m_chosen; }

    // Replace the input box and the editor (tests).
    void SetNameAsker(TNameAsker asker) { m_askName = std::move(asker); }
    void SetEditorOpener(TEditorOpener opener) { m_openEditor = std::move(opener); }

    QTreeWidget* List() const { return lvScripts; }
    QComboBox* ShortcutChooser() const { return cbShortcut; }
    // Selects the entry of that name; false when the list has none.
    bool SelectScript(const QString& name);

    void Assign();
    void Edit();
    void Add();
    void Run();

private:
    void Fill();
    void SelectionChanged();
    QString SelectedName() const;

    const TScriptCatalogue m_catalogue;
    TScriptsOptions& m_slots;
    QString m_chosen;
    TNameAsker m_askName;
    TEditorOpener m_openEditor;
    QTreeWidget* lvScripts = nullptr;
    QLabel* lblShortcut = nullptr;
    QComboBox* cbShortcut = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnAssign = nullptr;
    QPushButton* btnEdit = nullptr;
};
