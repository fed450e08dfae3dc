// TMainDialog: the File commands that make, save, close and associate documents. Opening (the
// Open dialog, recent files, drops) is in dlgMainFileOpen.cpp.

#include "base/uCommandNames.h"
#include "base/uLanguage.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "projects/uProject.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <exception>

namespace
{
// Indexes into the language texts, read through LanguageText.
constexpr int cStrAssociate = 21;
constexpr int cStrAssociateWith = 22;
constexpr int cStrError = 150;
constexpr int cStrUntitled = 192;

} // namespace

// The File commands each get a handler and an update function; the recent files menu is made here
// and filled afresh each time it opens.
void TMainDialog::CreateFileActions()
{
    TActionList& actions = Actions();
    // Save and Save As need an editor page; Close and Close All But This (windowOpen) need only
    // some page.
    const auto editorActive = [this](QAction& action) {
        action.setEnabled(m_pages.ActiveEditorPage() != nullptr);
    };
    const auto windowOpen = [this](QAction& action) { action.setEnabled(m_pages.PageCount() > 0); };

    actions.Add(cmd::actFileNew, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
                [this] { NewDocumentOrCopy(); });
    actions.Add(cmd::actFileOpen, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                [this] { OpenWithDialog(); });
    actions.Add(
        cmd::actUpdReopen, QStringLiteral("Reopen"), {},
        [this] {
            // The count is tested before constFirst, which must not be called on an empty list.
            if (m_recentFiles.Count() > 0)
                OpenRecentFile(m_recentFiles.Items().constFirst());
        },
        [this](QAction& action) { action.setEnabled(m_recentFiles.Count() > 0); });
    actions.Add(
        cmd::actFileSave, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { SaveActivePage(); }, editorActive);
    actions.Add(
        cmd::actFileSaveAs, QStringLiteral("S&ave As..."), {},
        [this] {
            if (TPageEditor* page = m_pages.ActiveEditorPage())
                SaveAs(*page);
        },
        editorActive);
    actions.Add(
        cmd::actFileSaveAll, QStringLiteral("Save A&ll"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAllPages(); },
        [this](QAction& action) {
            // Enabled when any editor page has unsaved changes; the loop stops at the first such
            // page.
            bool modified = false;
            for (int i = 0; i < m_pages.PageCount() && !modified; ++i)
                if (const TPageEditor* page = m_pages.EditorPageAt(i))
                    modified = page->GetModified();
            action.setEnabled(modified);
        });
    actions.Add(
        cmd::actFileClose, QStringLiteral("Close"), {},
        [this] {
            if (TPageCustom* page = m_pages.ActivePage())
                CloseWindow(page);
        },
        windowOpen);
    actions.Add(
        cmd::actFileCloseAll, QStringLiteral("Close All"), {}, [this] { CloseAllAndProject(); },
        [this](QAction& action) {
            // Stays enabled with no window open as long as the project has files.
            action.setEnabled(m_pages.PageCount() > 0 || GetProject().HasFiles());
        });
    actions.Add(
        cmd::actFileCloseAllButThis, QStringLiteral("Close All But This"), {},
        [this] {
            if (TPageCustom* page = m_pages.ActivePage())
                CloseAllWindows(page);
        },
        windowOpen);
    actions.Add(cmd::actFileExit, QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_F4),
                [this] { close(); });
    actions.Add(
        cmd::actFileExtAssoc, LanguageText(cStrAssociate), {},
        [this] { AssociateActiveExtension(); },
        [this](QAction& action) {
            const TPageEditor* page = m_pages.ActiveEditorPage();
            const QString extension = page ? page->GetExtension() : QString();
            action.setEnabled(!extension.isEmpty());
            // The caption names the extension, for example a page "notes.txt" with extension "txt"
            // gives ".TXT" in the cStrAssociateWith text; with no extension it falls back to the
            // plain text and the command is disabled.
            action.setText(extension.isEmpty()
                               ? LanguageText(cStrAssociate)
                               : FormatLanguageText(LanguageText(cStrAssociateWith),
                                                    {QLatin1Char('.') + extension.toUpper()}));
        });
    // Both need a file: for an untitled page there is no path to copy and no folder to show.
    const auto fileActive = [this](QAction& action) {
        const TPageEditor* page = m_pages.ActiveEditorPage();
        action.setEnabled(page && !page->IsUntitled());
    };
    actions.Add(
        cmd::actCopyFullPath, QStringLiteral("Copy Full Path"), {},
        [this] {
            // The test is repeated when the command runs, since the handler does not depend on the
            // update function having run.
            if (const TPageEditor* page = m_pages.ActiveEditorPage(); page && !page->IsUntitled())
                QGuiApplication::clipboard()->setText(page->GetFileName());
        },
        fileActive);
    actions.Add(
        cmd::actOpenContainFolder, QStringLiteral("Open Containing Folder"), {},
        [this] {
            if (const TPageEditor* page = m_pages.ActiveEditorPage(); page && !page->IsUntitled())
                ShellOpen(QFileInfo(page->GetFileName()).absolutePath());
        },
        fileActive);

    // RebuildRecentFilesMenu fills the menu on aboutToShow, so it always shows the current list.
    mnuRecentFiles = new QMenu(this);
    mnuRecentFiles->setObjectName(QStringLiteral("mnuRecentFiles"));
    mnuRecentFiles->setTitle(LanguageText(9));
    connect(mnuRecentFiles, &QMenu::aboutToShow, this, &TMainDialog::RebuildRecentFilesMenu);
    WatchFileDropsAndClicks();
}

// With the OnlyOne option a new untitled page opens in this window, brought to the front first if
// minimized; otherwise another copy of this program is started with no arguments.
void TMainDialog::NewDocumentOrCopy()
{
    if (GetApplicationOptions().General().OnlyOne()) {
        if (isMinimized())
            BringToFront();
        NewUntitledPage();
        return;
    }
    // Another copy runs on its own: it takes no hand-off and opens its own first document.
    const QString program = QCoreApplication::applicationFilePath();
    // m_startProgram, when set, replaces QProcess::startDetached; a false result from either
    // brings up the error box.
    const bool started =
        m_startProgram ? m_startProgram(program, {}) : QProcess::startDetached(program, {});
    if (!started)
        ShowMessageBox(LanguageText(cStrError), QStringLiteral("Cannot start \"%1\".").arg(program),
                       MB_OK | MB_ICONERROR);
}

// Workers stay paused while the TWorkerPause lives, that is for the whole save; an untitled page
// goes through Save As to get a name.
bool TMainDialog::SaveActivePage()
{
    TPageEditor* page = m_pages.ActiveEditorPage();
    if (!page)
        return false;
    const TWorkerPause pause(m_workers);
    return page->IsUntitled() ? SaveAs(*page) : page->Save();
}

bool TMainDialog::SaveAs(TPageEditor& page)
{
    const TWorkerPause pause(m_workers);
    QString proposed = page.GetFileName();
    QString suffix = page.GetExtension();
    if (page.IsUntitled()) {
        // An untitled page proposes the word at the caret; one shorter than 3 characters, such as
        // "ab", gives way to the untitled text, a hyphen and the page's number, for example 4.
        proposed = page.GetWordAtCaret();
        if (proposed.size() < 3)
            proposed = LanguageText(cStrUntitled) + QLatin1Char('-') +
                       QString::number(page.GetUntitledNumber());
        const TGeneralOptions& general = GetApplicationOptions().General();
        // The default folder is put before the name only when its option is on and a folder is
        // set.
        if (general.UseDefaultFolder() && !general.DefaultFolder().isEmpty())
            proposed = QDir(general.DefaultFolder()).filePath(proposed);
        const auto* text = dynamic_cast<TPageSource*>(&page);
        // An untitled text page offers its default extension as the dialog's suffix; any other
        // untitled page gets none.
        suffix = text ? text->DefaultExtension() : QString();
    }
    QString name;
    // m_chooseSaveName, when set, replaces the file dialog; an empty name from either means cancel
    // and nothing is written.
    if (m_chooseSaveName) {
        name = m_chooseSaveName(proposed);
    } else {
        QFileDialog dialog(this, QString(), proposed);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().constFirst();
    }
    if (name.isEmpty())
        return false;
    // One page a file: a file that another page shows is written over only when the user says
    // so, and that page then goes, since it no longer shows what the file holds.
    QPointer<TFormCustom> replaced;
    // FindPage is given this page to pass over, so saving a page under its own name asks nothing.
    if (TPageEditor* other = m_pages.FindPage(name, &page)) {
        const QString question =
            other->GetModified()
                ? QStringLiteral(" is open in another window, with unsaved changes.\nDo you wish "
                                 "to overwrite it? That window will be closed and its changes "
                                 "lost.")
                : QStringLiteral(" is open in another window.\nDo you wish to overwrite it? That "
                                 "window will be closed.");
        if (ShowMessageBox(QStringLiteral("Warning"), ExtractFileName(name) + question,
                           MB_ICONQUESTION | MB_YESNO) != IDYES)
            return false;
        // Held in a QPointer: if that window goes away while the file is written, it is not closed
        // a second time.
        replaced = FormOfPage(other);
    }
    // If the write fails the other window stays open and nothing else changes.
    if (!page.SaveToFile(name))
        return false;
    // The other window is closed only after the file is written, and this page is then brought
    // back to the front.
    if (replaced) {
        replaced->FinishClosing();
        replaced->CloseWindow();
        m_pages.ShowPage(&page);
    }
    // The highlighter is chosen again from the new name; when none matches, index 0 is used.
    if (auto* text = dynamic_cast<TPageSource*>(&page))
        text->SetHighlighter(GetHighlighters()
                                 .SchemeForOpenedFile(text->GetFileName(), std::nullopt, false)
                                 .value_or(0));
    // The frame shows the whole name, which may change while the caption stays.
    if (TFormCustom* form = FormOfPage(&page))
        form->SetWindowCaption(page.Caption());
    m_pages.RefreshViews(&page);
    return true;
}

// The project file is saved first, then each modified page, with workers paused throughout.
void TMainDialog::SaveAllPages()
{
    // Collected first: a Save As brings its page to the front, which reorders the windows.
    QList<QPointer<TFormCustom>> modified;
    // Collected from the last index down, and saved in that order.
    for (int i = m_pages.PageCount() - 1; i >= 0; --i)
        if (const TPageEditor* page = m_pages.EditorPageAt(i); page && page->GetModified())
            modified.append(FormOfPage(page));
    const TWorkerPause pause(m_workers);
    SaveProjectFile();
    for (const QPointer<TFormCustom>& form : std::as_const(modified)) {
        // The QPointer and the new modified check skip windows that a Save As on an earlier page
        // closed or that were saved in the meantime.
        TPageEditor* page = form ? form->EditorPage() : nullptr;
        if (!page || !page->GetModified())
            continue;
        if (page->IsUntitled()) {
            // The user sees which document the dialog is asking about.
            m_pages.ShowPage(page);
            page->Focus();
            SaveAs(*page);
        } else {
            page->Save();
        }
    }
    UpdateStatusBar();
}

// Every window but keep's is closed, stopping at the first that refuses; a null keep closes them
// all. The result tells whether none refused.
bool TMainDialog::CloseAllWindows(TPageCustom* keep)
{
    // A close query's box runs the event loop, and a closed window goes with its page: the
    // windows are held by guarded pointers.
    QList<QPointer<TFormCustom>> forms;
    for (int i = m_pages.PageCount() - 1; i >= 0; --i)
        if (TPageCustom* page = m_pages.PageAt(i); page && page != keep)
            if (TFormCustom* form = FormOfPage(page))
                forms.append(form);
    bool allClosed = true;
    for (const QPointer<TFormCustom>& form : std::as_const(forms)) {
        // A window already closing is passed over, not asked again.
        if (form && !form->IsClosing() && !form->CloseWindow()) {
            allClosed = false;
            break;
        }
    }
    // keep comes back to the front only if some page is left.
    if (keep && m_pages.PageCount() > 0)
        m_pages.ShowPage(keep);
    UpdateStatusBar();
    return allClosed;
}

// Only a text page with a file can be associated; the highlighter's name goes with the file name
// to TAssociation.
void TMainDialog::AssociateActiveExtension()
{
    const TPageSource* page = m_pages.ActiveTextPage();
    if (!page || page->IsUntitled())
        return;
    const TAssociation association(QCoreApplication::applicationFilePath(), {},
                                   m_runCommand ? m_runCommand : TCommandRunner(RunCommand));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TAssociationResult result;
    try {
        result = association.Associate(page->GetFileName(),
                                       GetHighlighters().Entry(page->HighlighterIndex()).Name);
    } catch (const std::exception& error) {
        result.Outcome = TAssociationOutcome::aoFailed;
        result.Message = QString::fromLocal8Bit(error.what());
    }
    QApplication::restoreOverrideCursor();
    if (result.Outcome == TAssociationOutcome::aoFailed)
        ShowMessageBox(LanguageText(cStrError), result.Message, MB_OK | MB_ICONERROR);
}
