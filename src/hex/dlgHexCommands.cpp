/*
 * Carries out the main window's commands on hex pages over the page collection. FormOf turns a
 * page into its hex window, skipping pages of other kinds and windows that are closing;
 * ActiveHexForm and HexForms are built on it. Every dialog goes through Run and thus through
 * m_runDialog, including the questions a hex window asks once Attach has given it a runner. The
 * search, options and font-size commands each start from the active hex page or window and return
 * quietly when there is none.
 */
#include "hex/dlgHexCommands.h"
#include "hex/uPageHex.h"

#include "base/uLanguage.h"
#include "documents/uPageCollector.h"
#include "hex/dlgHexOptions.h"
#include "hex/dlgHexSearch.h"
#include "hex/frmHex.h"
#include "hex/wdgHexEditor.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"

#include <QPointer>
#include <memory>

namespace
{
constexpr int cStrError = 150;

TFormHex* FormOf(const TPageCustom* page)
{
    // The dynamic_cast gives null for a window of another type; a closing form is treated as
    // absent too, so no command reaches it.
    auto* form = page ? dynamic_cast<TFormHex*>(page->Window()) : nullptr;
    return form && !form->IsClosing() ? form : nullptr;
}
} // namespace

THexCommands::THexCommands(QWidget* window, TPageCollector& pages)
    : QObject(window)
    , m_window(window)
    , m_pages(pages)
{
}

int THexCommands::Run(QDialog& dialog)
{
    return RunDialog(dialog, m_runDialog);
}

void THexCommands::Attach(TFormHex& form)
{
    // The QPointer turns null if this object is destroyed before the form, and the form's runner
    // then falls back to a plain exec instead of calling through a dangling pointer.
    QPointer<THexCommands> commands(this);
    form.SetDialogRunner(
        [commands](QDialog& dialog) { return commands ? commands->Run(dialog) : dialog.exec(); });
}

TFormHex* THexCommands::ActiveHexForm() const
{
    return FormOf(ActiveHexPage(m_pages));
}

QList<TFormHex*> THexCommands::HexForms() const
{
    QList<TFormHex*> forms;
    for (int i = 0; i < m_pages.PageCount(); ++i)
        if (TFormHex* form = FormOf(m_pages.PageAt(i)))
            forms.append(form);
    return forms;
}

void THexCommands::ShowSearchDialog(bool replace)
{
    TPageHex* page = ActiveHexPage(m_pages);
    if (!page)
        return;
    TSearchOptions& options = GetApplicationOptions().Search();
    std::unique_ptr<TDialogHexTextSearch> dialog;
    if (replace)
        dialog = std::make_unique<TDialogHexTextReplace>(m_window);
    else
        dialog = std::make_unique<TDialogHexTextSearch>(m_window);
    dialog->LoadFrom(options);
    const int result = Run(*dialog);
    // Only OK or Replace All goes on; any other result leaves the search options exactly as they
    // were.
    if (result != cResultOk && result != cResultReplaceAll)
        return;
    dialog->StoreTo(options);
    // The page may have gone while the dialog ran.
    if (ActiveHexPage(m_pages) != page || options.Text().isEmpty())
        return;
    // A Replace All result asks ReplaceRun for the whole run; otherwise the replace dialog starts
    // a single replace run.
    if (replace)
        page->ReplaceRun(result == cResultReplaceAll);
    else
        page->SearchReplace(false, false);
}

void THexCommands::ShowOptionsDialog()
{
    TFormHex* active = ActiveHexForm();
    if (!active)
        return;
    THexEditorOptions& options = GetApplicationOptions().HexEditor();
    // The dialog starts from the active editor's current settings, which are first copied into the
    // group.
    options.ReadFromEditor(active->Hex());
    TDialogHexOptions dialog(options, m_window);
    if (Run(dialog) != QDialog::Accepted)
        return;
    bool refused = false;
    for (TFormHex* form : HexForms()) {
        // ApplyToEditor is evaluated before the old flag, so every window still receives the
        // settings after one has refused, and refused stays true once any refusal is seen.
        refused = !options.ApplyToEditor(form->Hex()) || refused;
        form->Hex().viewport()->update();
    }
    // The group is saved even when a window refused; the message afterwards reports the refusal.
    options.Save();
    if (refused)
        ShowMessageBox(LanguageText(cStrError), QStringLiteral("Invalid BytesPerLine argument"),
                       MB_OK | MB_ICONERROR);
}

void THexCommands::ChangeFontSize(int delta)
{
    TFormHex* form = ActiveHexForm();
    if (!form)
        return;
    THexEditor& hex = form->Hex();
    // At a limit SteppedFontSize returns the same size, and the method returns without touching
    // the control or saving.
    const int size = SteppedFontSize(hex.FontSize(), delta);
    if (size == hex.FontSize())
        return;
    hex.SetFontSize(size);
    THexEditorOptions& options = GetApplicationOptions().HexEditor();
    options.SetFont(hex.HexFont());
    options.Save();
}
