// TMainDialog: the project commands (New, Add, Add this, Remove, Save Project, Save Project As),
// the project files that the Open dialog, the recent files, drops, the command line and the
// hand-off open as projects, and the side panels (Windows, Project, Explorer) with their View
// commands.

#include "base/uCommandNames.h"
#include "base/uLanguage.h"
#include "base/uUtils.h"
#include "documents/uPageEditor.h"
#include "platform/uDesktop.h"
#include "projects/dlgRemoveFromProject.h"
#include "projects/pnlExplorer.h"
#include "projects/pnlProject.h"
#include "projects/pnlWindow.h"
#include "projects/uProject.h"
#include "shell/dlgMain.h"
#include "shell/uFileFilters.h"
#include "shell/wdgActionList.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTreeView>

namespace
{
// Keys passed to LanguageText for the error caption and for the Synchronize command's caption.
constexpr int cStrError = 150;
constexpr int cStrSynchronize = 236;

// Only the name part is shown, e.g. "C:/docs/a.txt" gives "The file "a.txt" not found.".
QString NotFoundText(const QString& fileName)
{
    return QStringLiteral("The file \"%1\" not found.").arg(ExtractFileName(fileName));
}
} // namespace

// The extension alone decides, in any letter case, so "a.BHTPROJ" counts and the file is not read.
bool TMainDialog::IsProjectFile(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".bhtproj"), Qt::CaseInsensitive);
}

void TMainDialog::CreateProjectActions()
{
    TActionList& actions = Actions();
    // hasFiles enables a command only while the project lists a file; fileActive only while the
    // active editor page has been saved under a name.
    const auto hasFiles = [](QAction& action) { action.setEnabled(GetProject().HasFiles()); };
    const auto fileActive = [this](QAction& action) {
        const TPageEditor* page = m_pages.ActiveEditorPage();
        action.setEnabled(page && !page->IsUntitled());
    };
    // Synchronize is added before the side panels are made because CreateSidePanels looks it up
    // with Action(cmd::actSync) for the Explorer panel; it does nothing while that panel is
    // hidden.
    actions.Add(
        cmd::actSync, LanguageText(cStrSynchronize), {},
        [this] {
            const TPageEditor* page = m_pages.ActiveEditorPage();
            if (page && !page->IsUntitled() && !pnlExplorer->isHidden())
                pnlExplorer->Synchronize(page->GetFileName());
        },
        fileActive);
    CreateSidePanels();

    actions.Add(cmd::actProjectNew, QStringLiteral("New Project"), {}, [this] { NewProject(); });
    actions.Add(
        cmd::actProjectAdd, QStringLiteral("Add to Project..."),
        QKeySequence(Qt::SHIFT | Qt::Key_F11), [this] {
            // The dialog opens in the folder of the active saved page, else in the current
            // directory.
            QString folder = QDir::currentPath();
            if (const TPageEditor* page = m_pages.ActiveEditorPage(); page && !page->IsUntitled())
                folder = QFileInfo(page->GetFileName()).absolutePath();
            const QStringList filters =
                DialogFilterList(QStringLiteral("All Files (*.*)|*.*|Brennsholt Tessary Project "
                                                "(*.bhtproj)|*.bhtproj"));
            QStringList files;
            // When m_chooseOpenNames is set it replaces the file dialog, and the Files of its
            // result are taken as the choice.
            if (m_chooseOpenNames) {
                files = m_chooseOpenNames(folder, filters).Files;
            } else {
                QFileDialog dialog(this, CleanCaption(LanguageText(404)), folder);
                dialog.setFileMode(QFileDialog::ExistingFiles);
                dialog.setNameFilters(filters);
                if (dialog.exec() == QDialog::Accepted)
                    files = dialog.selectedFiles();
            }
            // AddFileToProject opens and adds each name, and quietly skips one that is not an
            // existing file.
            for (const QString& file : std::as_const(files))
                AddFileToProject(file);
            if (!files.isEmpty())
                ShowProjectPanel();
        });
    actions.Add(
        cmd::actProjectAddThis, QStringLiteral("Add to Project"), {},
        [this] {
            if (const TPageEditor* page = m_pages.ActiveEditorPage(); page && !page->IsUntitled())
                AddFileToProject(page->GetFileName());
        },
        fileActive);
    actions.Add(
        cmd::actProjectRemove, QStringLiteral("Remove From Project..."), {},
        [this] { RemoveFromProjectWithDialog(); }, hasFiles);
    actions.Add(
        cmd::actProjectSave, QStringLiteral("Save Project..."), {}, [this] { SaveProject(); },
        hasFiles);
    actions.Add(
        cmd::actProjectSaveAs, QStringLiteral("Save Project As..."), {},
        [this] { SaveProjectAs(); }, hasFiles);

    // The last true argument makes each panel command checkable; triggering flips the panel's
    // visibility, and the check follows whether the panel is shown.
    const auto panelCommand = [&actions](const char* name, const QString& caption,
                                         QDockWidget* panel) {
        actions.Add(
            name, caption, {}, [panel] { panel->setVisible(panel->isHidden()); },
            [panel](QAction& action) { action.setChecked(!panel->isHidden()); }, true);
    };
    panelCommand(cmd::actViewWindow, QStringLiteral("Windows"), pnlWindow);
    panelCommand(cmd::actViewProject, QStringLiteral("Project"), pnlProject);
    panelCommand(cmd::actViewExplorer, QStringLiteral("Explorer"), pnlExplorer);
}

void TMainDialog::CreateSidePanels()
{
    pnlExplorer = new TPanelExplorer(Action(cmd::actSync), this);
    TPanelWindow::THandlers handlers;
    // The worker pause lasts only while ShowPage runs, ending when pause leaves scope.
    handlers.Activate = [this](TPageCustom* page) {
        const TWorkerPause pause(m_workers);
        m_pages.ShowPage(page);
    };
    handlers.Close = [this](TPageCustom* page) { CloseWindow(page); };
    handlers.Open = [this] { OpenWithDialog(); };
    pnlWindow = new TPanelWindow(*m_windowList, *m_windowListSelection, handlers, this);
    pnlProject = new TPanelProject(GetProject(), this);
    // Docked together at the left, hidden until the user (or a project) asks for them; the
    // stored layout, restored at the first showing, puts them where the user left them.
    for (QDockWidget* panel :
         {static_cast<QDockWidget*>(pnlExplorer), static_cast<QDockWidget*>(pnlWindow),
          static_cast<QDockWidget*>(pnlProject)}) {
        addDockWidget(Qt::LeftDockWidgetArea, panel);
        panel->hide();
    }
    // The two calls put all three panels into one tabbed area.
    tabifyDockWidget(pnlExplorer, pnlWindow);
    tabifyDockWidget(pnlWindow, pnlProject);
    // A file opened from the Project or Explorer panel goes through OpenFromPanel, which checks it
    // still exists.
    connect(pnlProject, &TPanelProject::FileOpened, this, &TMainDialog::OpenFromPanel);
    connect(pnlExplorer, &TPanelExplorer::FileOpened, this, &TMainDialog::OpenFromPanel);
}

// Needs mnuWindow and the project commands to exist already, since their actions are looked up by
// name for the Project panel's popup: Remove, Add, a separator, then Save.
void TMainDialog::ConnectSidePanels()
{
    pnlWindow->SetContextMenu(mnuWindow);
    popProject = new QMenu(this);
    popProject->setObjectName(QStringLiteral("popProject"));
    for (const char* name : {cmd::actProjectRemove, cmd::actProjectAdd})
        popProject->addAction(Action(name));
    popProject->addSeparator();
    popProject->addAction(Action(cmd::actProjectSave));
    m_actions->WatchMenu(popProject);
    pnlProject->SetContextMenu(popProject);
}

void TMainDialog::ShowProjectPanel()
{
    pnlProject->show();
    pnlProject->raise();
}

void TMainDialog::OpenFromPanel(const QString& fileName)
{
    // A listed name that is no longer a file gets an error with its name part, and nothing is
    // opened.
    if (!QFileInfo(fileName).isFile()) {
        ShowMessageBox(LanguageText(cStrError), NotFoundText(fileName), MB_OK | MB_ICONERROR);
        return;
    }
    OpenFileOrProject(fileName);
}

void TMainDialog::OpenFileOrProject(const QString& fileName)
{
    if (IsProjectFile(fileName))
        OpenProject(fileName);
    else
        OpenFile(fileName);
}

// Returns the opened page, or nullptr when the normalised name is empty, is not an existing file,
// or cannot be listed; the entry is added after OpenFile whatever page that returns.
TPageEditor* TMainDialog::AddFileToProject(const QString& fileName)
{
    const QString path = TPageCollector::NormalizeFileName(fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    // TProject::CanList rejects names the project cannot store; the message names a line break as
    // the cause.
    if (!TProject::CanList(path)) {
        ShowMessageBox(LanguageText(cStrError),
                       QStringLiteral("\"%1\" cannot be added to a project: its name holds a line "
                                      "break.")
                           .arg(path),
                       MB_OK | MB_ICONERROR);
        return nullptr;
    }
    TPageEditor* page = OpenFile(path);
    GetProject().Add(path);
    ShowProjectPanel();
    return page;
}

// Returns false for a name the project does not contain, otherwise the result of project.Remove.
bool TMainDialog::RemoveFileFromProject(const QString& fileName)
{
    TProject& project = GetProject();
    if (!project.Contains(fileName))
        return false;
    // The page goes first, asking about unsaved changes; the entry goes whatever the answer.
    if (TPageEditor* page = m_pages.FindPage(fileName)) {
        // The page is brought to the front before CloseWindow, so any question about it is asked
        // with it in view.
        m_pages.ShowPage(page);
        CloseWindow(page);
    }
    return project.Remove(fileName);
}

void TMainDialog::RemoveFromProjectWithDialog()
{
    const TProject& project = GetProject();
    QString proposed = pnlProject->SelectedPath();
    // The Project panel's selection is proposed when its tree has the focus; otherwise the active
    // saved page wins, and the selection remains when there is none.
    if (focusWidget() != pnlProject->twManager)
        if (const TPageEditor* page = m_pages.ActiveEditorPage(); page && !page->IsUntitled())
            proposed = page->GetFileName();
    QStringList chosen;
    // When m_chooseRemoved is set it replaces the dialog and gets the same list and proposal.
    if (m_chooseRemoved) {
        chosen = m_chooseRemoved(project.Files(), proposed);
    } else {
        TDialogRemoveFromProject dialog(project.Files(), proposed, this);
        if (dialog.exec() == cResultOk)
            chosen = dialog.ChosenFiles();
    }
    // Entries are removed one at a time, each closing its open page first.
    for (const QString& file : std::as_const(chosen))
        RemoveFileFromProject(file);
}

bool TMainDialog::OpenProject(const QString& fileName)
{
    // The workers stay paused for the whole read and the opening of the start file.
    const TWorkerPause pause(m_workers);
    TProject& project = GetProject();
    QString error;
    // A failed read shows TProject's error text and returns false before the recent list or the
    // panel are touched.
    if (!project.Read(fileName, &error)) {
        ShowMessageBox(LanguageText(cStrError), error, MB_OK | MB_ICONERROR);
        return false;
    }
    m_recentFiles.Add(project.FileName());
    // A start file that is missing here stays listed, and closed.
    if (const QString start = ProjectStartFile(project.Files()); QFileInfo(start).isFile())
        OpenFile(start);
    ShowProjectPanel();
    return true;
}

bool TMainDialog::NewProject()
{
    TProject& project = GetProject();
    // The question is asked only when the project is modified and lists files; the name falls back
    // from the file name to the project's Name, then to "Untitled".
    if (project.IsModified() && project.HasFiles()) {
        QString name = ExtractFileName(project.FileName());
        if (name.isEmpty())
            name = project.Name().isEmpty() ? QStringLiteral("Untitled") : project.Name();
        switch (MessageBox(QStringLiteral("Do you wish to save changes in project %1 ?").arg(name),
                           MB_ICONQUESTION | MB_YESNOCANCEL)) {
        case IDYES:
            // A save that fails or is cancelled keeps the project.
            if (!SaveProject())
                return false;
            break;
        case IDNO:
            break;
        // Cancel, or any answer besides Yes and No, keeps the project and returns false.
        default:
            return false;
        }
    }
    // The open documents stay open; they only leave the project.
    project.Reset();
    ShowProjectPanel();
    return true;
}

bool TMainDialog::CloseAllAndProject()
{
    // If any window refuses to close, the project is kept and false returned; Clear runs only
    // after all pages have closed.
    if (!CloseAllWindows())
        return false;
    GetProject().Clear();
    return true;
}

bool TMainDialog::CloseAllAndOpenProject(const QString& fileName)
{
    // The project is opened only when every window and the old project were closed.
    return CloseAllAndProject() && OpenProject(fileName);
}

bool TMainDialog::SaveProject()
{
    TProject& project = GetProject();
    // A project never saved under a name goes straight to Save As.
    if (project.FileName().isEmpty())
        return SaveProjectAs();
    QString error;
    if (project.Save(&error))
        return true;
    // After a failed save the error is shown and Save As offered, whose result is returned.
    ShowMessageBox(LanguageText(cStrError), error, MB_OK | MB_ICONERROR);
    return SaveProjectAs();
}

// A quiet save: a project with no files or no file name is skipped, and a failure only shows the
// error, with no Save As.
void TMainDialog::SaveProjectFile()
{
    TProject& project = GetProject();
    if (!project.HasFiles() || project.FileName().isEmpty())
        return;
    QString error;
    if (!project.Save(&error))
        ShowMessageBox(LanguageText(cStrError), error, MB_OK | MB_ICONERROR);
}

bool TMainDialog::SaveProjectAs()
{
    TProject& project = GetProject();
    QString proposed = project.FileName();
    // With no file name the proposal is "<Name>.bhtproj" in the current directory, or
    // "project.bhtproj" when Name is empty.
    if (proposed.isEmpty())
        proposed = QDir::current().filePath(
            (project.Name().isEmpty() ? QStringLiteral("project") : project.Name()) +
            QStringLiteral(".bhtproj"));
    QString name;
    // When m_chooseSaveName is set it replaces the dialog; an empty answer counts as cancelled.
    if (m_chooseSaveName) {
        name = m_chooseSaveName(proposed);
    } else {
        QFileDialog dialog(this, CleanCaption(LanguageText(403)), proposed);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The default suffix adds ".bhtproj" to a typed name that has none.
        dialog.setDefaultSuffix(QStringLiteral("bhtproj"));
        dialog.setNameFilter(QStringLiteral("All Files (*.bhtproj)"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().constFirst();
    }
    if (name.isEmpty())
        return false;
    QString error;
    if (project.SaveAs(name, &error))
        return true;
    ShowMessageBox(LanguageText(cStrError), error, MB_OK | MB_ICONERROR);
    return false;
}
