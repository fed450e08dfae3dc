// TMainDialog: the scripts. The selector and the twelve slot commands (Ctrl+F1 .. Ctrl+F12, also
// on the commands toolbar), the script host with the objects scripts see, and what those objects
// ask of the window.

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "editing_aids/wdgEditingAids.h"
#include "options/uApplicationOptions.h"
#include "options/uScriptsOptions.h"
#include "platform/uDesktop.h"
#include "platform/uKeyProbe.h"
#include "platform/wdgSourceEditor.h"
#include "printing/wdgPrintCommands.h"
#include "scripting/dlgScriptDialog.h"
#include "scripting/dlgScripts.h"
#include "scripting/uScriptCatalogue.h"
#include "scripting/uScriptHost.h"
#include "scripting/uScriptObjects.h"
#include "scripting/uScriptStorage.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>

namespace
{
const char* const cSlotCommands[TScriptsOptions::cSlotCount] = {
    cmd::ActComm_F1, cmd::ActComm_F2,  cmd::ActComm_F3,  cmd::ActComm_F4,
    cmd::ActComm_F5, cmd::ActComm_F6,  cmd::ActComm_F7,  cmd::ActComm_F8,
    cmd::ActComm_F9, cmd::ActComm_F10, cmd::ActComm_F11, cmd::ActComm_F12,
};
} // namespace

void TMainDialog::CreateScriptActions()
{
    // The host must exist before InstallScriptStopKey runs, since that function hands its stop
    // request to m_scripts.
    m_scripts = new TScriptHost(m_pages, this, this);
    m_scripts->setObjectName(QStringLiteral("ScriptHost"));
    // Script dialogs described by a spec are shown by ShowScriptDialog, parented to this window,
    // and its return value goes straight back to the dialog storage.
    m_scripts->DialogStorage().SetShower(
        [this](const TScriptDialogSpec& spec, TNamedValues& values) {
            return ShowScriptDialog(spec, values, this);
        });
    // Scripts get lock-key access only when the platform is X11 ("xcb"); on any other platform the
    // shell's lock keys are null.
    m_scripts->Shell().SetLockKeys(
        QGuiApplication::platformName() == QLatin1String("xcb") ? OpenX11LockKeys() : nullptr);
    InstallScriptStopKey();

    TActionList& actions = Actions();
    actions.Add(cmd::actFormatScripts, QStringLiteral("&Scripts..."), {},
                [this] { ShowScriptSelector(); });
    // Slot numbers and keys are derived together from the loop index. Slot 0 becomes "Ctrl-F1" on
    // Ctrl+F1, and slot 11 becomes "Ctrl-F12" on Ctrl+F12, because Qt's F-key codes are
    // consecutive from Key_F1. Each slot starts hidden until RefreshSlotCommands finds a script
    // for it.
    for (int slot = 0; slot < TScriptsOptions::cSlotCount; ++slot) {
        QAction* action = actions.Add(cSlotCommands[slot], QStringLiteral("Ctrl-F%1").arg(slot + 1),
                                      QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + slot)),
                                      [this, slot] { RunSlot(slot); });
        // The data holds the one-based slot number, so slot 2 (Ctrl+F3) stores 3.
        action->setData(slot + 1);
        action->setVisible(false);
    }
}

void TMainDialog::RefreshSlotCommands()
{
    const TScriptsOptions& scriptSlots = GetApplicationOptions().Scripts();
    const TScriptCatalogue catalogue = TScriptCatalogue::Default();
    for (int slot = 0; slot < TScriptsOptions::cSlotCount; ++slot)
        if (QAction* action = Action(cSlotCommands[slot])) {
            const QString name = scriptSlots.Slot(slot);
            // A slot is shown only when its name is set and the catalogue resolves that name to a
            // path. A slot naming a script that is no longer in any scripts folder therefore
            // disappears.
            action->setVisible(!name.isEmpty() && !catalogue.PathOf(name).isEmpty());
            // The tooltip is the caption, plus the script name when one is set; slot 2 holding
            // "sort.js" gives "Ctrl-F3 sort.js".
            action->setToolTip(name.isEmpty() ? action->text() : action->text() + u' ' + name);
        }
}

void TMainDialog::ShowScriptSelector()
{
    TScriptsOptions& scriptSlots = GetApplicationOptions().Scripts();
    const TScriptCatalogue catalogue = TScriptCatalogue::Default();
    QString chosen;
    {
        TDialogScripts dialog(catalogue, scriptSlots, this);
        dialog.exec();
        chosen = dialog.ChosenName();
    }
    // The slots are saved however the dialog ended, because the dialog edits scriptSlots in place.
    scriptSlots.Save();
    RefreshSlotCommands();
    if (!chosen.isEmpty())
        RunNamedScript(chosen);
}

void TMainDialog::RunSlot(int slot)
{
    const QString name = GetApplicationOptions().Scripts().Slot(slot);
    if (!name.isEmpty())
        RunNamedScript(name);
}

bool TMainDialog::RunScript(const QString& text, bool isJScript)
{
    const bool done = m_scripts->RunScript(text, isJScript);
    // The status bar and command states are refreshed after every run, whether or not it
    // succeeded, since the script may have changed the document or the selection.
    UpdateStatusBar();
    Actions().ScheduleUpdate();
    return done;
}

bool TMainDialog::RunNamedScript(const QString& name)
{
    const QString path = TScriptCatalogue::Default().PathOf(name);
    if (path.isEmpty()) {
        ShowMessageBox(
            QStringLiteral("Error"),
            QStringLiteral("Cannot open the script \"%1\": it is in no scripts folder.").arg(name),
            MB_OK | MB_ICONERROR);
        return false;
    }
    return RunScriptFile(path);
}

bool TMainDialog::RunScriptFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Only names that IsJScriptName accepts reach RunScript, and they are always run as
    // JavaScript.
    if (!IsJScriptName(name)) {
        ShowMessageBox(QStringLiteral("Error"),
                       QStringLiteral("The script \"%1\" cannot run: only JavaScript scripts "
                                      "(\".js\") can run.")
                           .arg(name),
                       MB_OK | MB_ICONERROR);
        return false;
    }
    QString text;
    QString error;
    if (!TScriptCatalogue::ReadScript(path, text, error)) {
        ShowMessageBox(QStringLiteral("Error"),
                       QStringLiteral("Cannot open file \"%1\": %2").arg(path, error),
                       MB_OK | MB_ICONERROR);
        return false;
    }
    return RunScript(text, true);
}

void TMainDialog::RunCommandLineScript(const QString& path)
{
    // The result is dropped; every failure has already been reported in a message box.
    RunScriptFile(path);
}

// ---- What the script objects ask of the window ----

bool TMainDialog::RunCommandByName(const QString& name)
{
    QAction* action = Action(name);
    if (!action)
        return false;
    // Command states are refreshed first, so the enabled check reflects the current page and not
    // the last scheduled update. A disabled command is not triggered and reports false.
    UpdateActions();
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}

bool TMainDialog::OpenDocument(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    // A failed open that throws a std::exception reaches the script as false instead of escaping.
    try {
        OpenFileAt(fileName, -1, -1);
    } catch (const std::exception&) {
        return false;
    }
    // Success means the active page is now this file. The page's name is compared with fileName
    // resolved against the current directory, so a relative name from a script still matches. If a
    // different page is active afterwards, the result is false.
    const TPageEditor* page = m_pages.ActiveEditorPage();
    return page && !page->IsUntitled() &&
           QFileInfo(page->GetFileName()) ==
               QFileInfo(ResolveFileName(fileName, QDir::currentPath()));
}

std::optional<QString> TMainDialog::InputText(const QString& caption, const QString& prompt,
                                              const QString& preset)
{
    return AskScriptText(caption, prompt, preset, nullptr);
}

int TMainDialog::SelectItem(const QString& caption, const QString& description,
                            const QStringList& items)
{
    TDialogSelectItem dialog(caption, description, items, this);
    // A cancelled selection gives -1; otherwise the chosen item's index is returned.
    if (dialog.exec() != cResultOk)
        return -1;
    return dialog.SelectedIndex();
}

void TMainDialog::GoToLineCentred(int line)
{
    if (TFormSource* form = ActiveSourceForm())
        GoToLineCentred(*form, line);
}

void TMainDialog::ExpandTemplateAtCaret()
{
    if (TFormSource* form = ActiveSourceForm())
        m_aids->CompleteTemplate(*form);
}

QString TMainDialog::WordAtMouse() const
{
    const TFormSource* form = ActiveSourceForm();
    return form ? form->Editor().WordUnderMouse() : QString();
}

QString TMainDialog::WordAtRowCol(int column, int row) const
{
    const TFormSource* form = ActiveSourceForm();
    return form ? form->Editor().WordAtDisplayCell(column, row) : QString();
}

TPrintOperations* TMainDialog::PrintOperations()
{
    return m_print;
}

void TMainDialog::InstallScriptStopKey()
{
    // The stop key is wired only under X11; on other platforms SetStopRequest is never called.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    std::shared_ptr<TKeyProbe> probe = OpenX11KeyProbe();
    // Capturing the shared pointer by value keeps the probe alive for as long as the host holds
    // the request. The host is told to stop while Escape is held down.
    if (probe)
        m_scripts->SetStopRequest([probe] { return probe->IsEscapeDown(); });
}
