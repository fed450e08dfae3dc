// TMainDialog: opening documents. Every open goes through OpenFile, with the background workers
// paused: the Open dialog, the recent-files list, files dropped on the window, the start-up
// command line and the hand-off from another copy.

#include "base/uLanguage.h"
#include "base/uUtils.h"
#include "documents/uPageSource.h"
#include "options/dmHL.h"
#include "platform/uDesktop.h"
#include "platform/uDroppedFiles.h"
#include "shell/dlgMain.h"
#include "shell/uFileFilters.h"
#include "shell/wdgEventHook.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <exception>

namespace
{
constexpr int cStrError = 150;

TMainDialog::TOpenChoice RunOpenDialog(QWidget* parent, const QString& folder,
                                       const QStringList& filters)
{
    // Qt's own dialog: the platform's dialogs take no extra controls for the read-only box.
    QFileDialog dialog(parent, CleanCaption(LanguageText(10)), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    auto* readOnly = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
    readOnly->setObjectName(QStringLiteral("chkReadOnly"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles(), readOnly->isChecked()};
}
} // namespace

TPageEditor* TMainDialog::OpenFile(const QString& fileName)
{
    const int column = m_requestedColumn;
    const int line = m_requestedLine;
    m_requestedColumn = -1;
    m_requestedLine = -1;
    const QString path = ResolveFileName(fileName, QDir::currentPath());
    if (path.isEmpty())
        return nullptr;
    const TWorkerPause pause(m_workers);
    bool created = false;
    TPageEditor* page = m_pages.OpenFile(path, column, line, &created);
    // A file that could not be loaded leaves its new page untitled and open: it takes a number
    // as any untitled page does, so that no two pages read "Untitled-0".
    if (page && created && page->IsUntitled() && page->GetUntitledNumber() == 0)
        page->SetUntitledNumber(m_pages.AllocateUntitledNumber());
    if (page)
        m_pages.RefreshViews(page);
    UpdateStatusBar();
    // The page was activated before its file was read in: the console follows it now.
    ConsoleFollowActivePage();
    Log(QStringLiteral("open\t%1\t%2\t%3").arg(path).arg(column).arg(line));
    return page;
}

QStringList TMainDialog::OpenDialogFilters() const
{
    return DialogFilterList(
        QStringLiteral("All Files (*.*)|*.*|Brennsholt Tessary Project (*.bhtproj)|*.bhtproj") +
        GetHighlighters().DialogFilters());
}

TMainDialog::TOpenChoice TMainDialog::ChooseFilesToOpen()
{
    QString folder = QDir::currentPath();
    if (const TPageEditor* page = m_pages.ActiveEditorPage(); page && !page->IsUntitled())
        folder = QFileInfo(page->GetFileName()).absolutePath();
    const QStringList filters = OpenDialogFilters();
    return m_chooseOpenNames ? m_chooseOpenNames(folder, filters)
                             : RunOpenDialog(this, folder, filters);
}

void TMainDialog::OpenWithDialog()
{
    if (isMinimized())
        BringToFront();
    const TOpenChoice choice = ChooseFilesToOpen();
    // One project file alone opens as the project; chosen with other files it is a document.
    if (choice.Files.size() == 1 && IsProjectFile(choice.Files.constFirst())) {
        CloseAllAndOpenProject(choice.Files.constFirst());
        return;
    }
    for (const QString& name : choice.Files) {
        // One file's failure is that file's: the others still open.
        try {
            TPageEditor* page = OpenFile(name);
            if (!page || page->IsUntitled())
                continue;
            // A page that its load made read-only (a text that cannot be saved back unchanged)
            // stays so; otherwise the box decides.
            const auto* text = dynamic_cast<const TPageSource*>(page);
            if (choice.ReadOnly || !text || text->LoadNote().isEmpty())
                page->SetReadOnly(choice.ReadOnly);
        } catch (const std::exception&) {
        }
    }
}

void TMainDialog::OpenRecentFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        ShowMessageBox(LanguageText(cStrError),
                       QStringLiteral("The file \"%1\" not found.").arg(ExtractFileName(fileName)),
                       MB_OK | MB_ICONERROR);
        m_recentFiles.Remove(fileName);
        return;
    }
    OpenFileOrProject(fileName);
}

void TMainDialog::RebuildRecentFilesMenu()
{
    mnuRecentFiles->clear();
    for (const QString& name : m_recentFiles.Items()) {
        // "&" would mark a mnemonic in the item's text.
        QString caption = name;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = mnuRecentFiles->addAction(caption);
        connect(item, &QAction::triggered, this, [this, name] { OpenRecentFile(name); });
    }
}

void TMainDialog::OpenDroppedFiles(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString name = url.toLocalFile();
        if (!QFileInfo(name).isFile())
            continue;
        try {
            OpenFileOrProject(name);
        } catch (const std::exception&) {
        }
    }
}

void TMainDialog::WatchFileDropsAndClicks()
{
    // A text window hands drops of files on to this window (TFormSource).
    setAcceptDrops(true);
    QWidget* background = mdiArea->viewport();
    auto* hook = new TEventHook(this, [this, background](QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (watched != this || !HasLocalFiles(drag->mimeData()))
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (watched != this || !HasLocalFiles(drop->mimeData()))
                return false;
            drop->acceptProposedAction();
            OpenDroppedFiles(drop->mimeData()->urls());
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            const auto* click = static_cast<QMouseEvent*>(event);
            // Only the empty background: a child window passes on the clicks it ignores.
            if (watched != background || click->button() != Qt::LeftButton ||
                background->childAt(click->position().toPoint()))
                return false;
            OpenWithDialog();
            return true;
        }
        default:
            return false;
        }
    });
    installEventFilter(hook);
    background->installEventFilter(hook);
}
