/*
 * Runs the Search in Files and Replace in Files commands. Execute builds the dialog, and
 * FillDialog loads it from the search options and the active page. Once the user confirms, JobText
 * turns the choices into a job description and StoreDialog saves them back. RunJob reads that job,
 * runs it under the progress dialog, reports any error, puts the result lines into the panel when
 * something matched, and always shows a summary. OpenResult answers the panel's ResultOpened
 * signal by opening the named file and moving the caret. Every dialog goes through Run, and so
 * through the runner that SetDialogRunner may replace.
 */
#include "search/dlgSearchInFilesCommands.h"

#include "documents/uMainWindowOperations.h"
#include "documents/uPageCollector.h"
#include "documents/uPageSource.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "platform/uFileIdentity.h"
#include "platform/wdgDialogPlacement.h"
#include "search/dlgSearchInFiles.h"
#include "search/pnlSearchResults.h"
#include "search/uSearchInFiles.h"
#include "search/wdgFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

TSearchInFilesCommands::TSearchInFilesCommands(QWidget* window, TPageCollector& pages,
                                               TMainWindowOperations& opener,
                                               TSearchResultsPanel& results)
    : QObject(window)
    , m_window(window)
    , m_pages(pages)
    , m_opener(opener)
    , m_results(results)
{
    // Opening a line in the panel comes back here, so the panel itself needs to know nothing of
    // pages or files.
    connect(&m_results, &TSearchResultsPanel::ResultOpened, this,
            &TSearchInFilesCommands::OpenResult);
}

int TSearchInFilesCommands::Run(QDialog& dialog, const QString& placementKey)
{
    // With a key, the runner remembers the dialog's position and size under it; both paths hand
    // over m_runDialog.
    if (!placementKey.isEmpty())
        return RunPlacedDialog(dialog, placementKey, m_runDialog);
    return RunDialog(dialog, m_runDialog);
}

QStringList TSearchInFilesCommands::FileTypeEntries()
{
    // "*.*" comes first, so entry i + 1 belongs to highlighter i; FillDialog relies on that
    // offset.
    QStringList entries{QStringLiteral("*.*")};
    const TdmHighlighters& highlighters = GetHighlighters();
    // The catalogue's filters as the Open dialog gets them: "|description|patterns" for each.
    // Reading them so builds no highlighter.
    const QStringList parts = highlighters.DialogFilters().split(QLatin1Char('|'));
    // With two highlighters, "|d0|p0|d1|p1" splits into ["", d0, p0, d1, p1], which is 2 * 2 + 1
    // parts, and the patterns of highlighter i sit at 2i + 2. If a '|' inside a description or
    // pattern breaks that count, each entry's own Filter is used from its first '|' on.
    const bool pairs = parts.size() == 2 * highlighters.Count() + 1;
    for (int i = 0; i < highlighters.Count(); ++i)
        entries.append(pairs ? parts[2 * i + 2]
                             : highlighters.Entry(i).Filter.section(QLatin1Char('|'), 1));
    return entries;
}

void TSearchInFilesCommands::FillDialog(TDialogSearchInFiles& dialog)
{
    dialog.cboFileTypes->addItems(FileTypeEntries());
    const TPageSource* text = m_pages.ActiveTextPage();
    // Shifted by one past "*.*": highlighter index 2 selects entry 3. With no text page, or an
    // index outside the list, "*.*" is selected.
    const int type = text ? text->HighlighterIndex() + 1 : 0;
    dialog.cboFileTypes->setCurrentIndex(type > 0 && type < dialog.cboFileTypes->count() ? type
                                                                                         : 0);

    const TPageEditor* active = m_pages.ActiveEditorPage();
    // The only starting folder is the active file's folder. It is the process's current folder
    // when there is no editor page or the page is untitled.
    const QString folder = active && !active->IsUntitled()
                               ? QFileInfo(active->GetFileName()).absolutePath()
                               : QDir::currentPath();
    dialog.FrameFolders->SetItems({QDir::toNativeSeparators(folder)});

    const TSearchOptions& options = GetApplicationOptions().Search();
    dialog.cboFindText->addItems(TSearchOptions::HistoryLines(options.TextHistory()));
    // Set after the history items, so the last text shows even when the history does not hold it.
    dialog.cboFindText->setEditText(options.Text());
    dialog.cbSearchCaseSensitive->setChecked(options.CaseSensitive());
    dialog.cbSearchWholeWords->setChecked(options.WholeWords());
    dialog.chkRegExpr->setChecked(options.Regular());
    dialog.chkInFolder->setChecked(options.InFolders());
    dialog.chkSkipBinary->setChecked(options.SkipBin());
    dialog.chkRecurse->setChecked(options.Recurse());
    dialog.ckkAddOpenedFiles->setChecked(options.OpenedFiles());
    dialog.chkSkipbakFiles->setChecked(options.SkipbakFiles());
    // The replace fields are filled only when the dialog really is the replace variant.
    if (auto* replace = qobject_cast<TDialogReplaceInFiles*>(&dialog)) {
        replace->cbReplaceText->addItems(
            TSearchOptions::HistoryLines(options.ReplaceTextHistory()));
        replace->cbReplaceText->setEditText(options.ReplaceText());
    }
    // Called after chkInFolder has its stored state, so the folder controls match it from the
    // start.
    dialog.UpdateFolderControls();
}

// Writes back the same fields that FillDialog reads, storing every combo entry as history, and
// saves the options at once.
void TSearchInFilesCommands::StoreDialog(const TDialogSearchInFiles& dialog)
{
    TSearchOptions& options = GetApplicationOptions().Search();
    options.SetText(dialog.cboFindText->currentText());
    options.SetTextHistory(TSearchOptions::JoinHistory(ComboEntries(dialog.cboFindText)));
    options.SetCaseSensitive(dialog.cbSearchCaseSensitive->isChecked());
    options.SetWholeWords(dialog.cbSearchWholeWords->isChecked());
    options.SetRegular(dialog.chkRegExpr->isChecked());
    options.SetInFolders(dialog.chkInFolder->isChecked());
    options.SetSkipBin(dialog.chkSkipBinary->isChecked());
    options.SetRecurse(dialog.chkRecurse->isChecked());
    options.SetOpenedFiles(dialog.ckkAddOpenedFiles->isChecked());
    options.SetSkipbakFiles(dialog.chkSkipbakFiles->isChecked());
    if (const auto* replace = qobject_cast<const TDialogReplaceInFiles*>(&dialog)) {
        options.SetReplaceText(replace->cbReplaceText->currentText());
        options.SetReplaceTextHistory(
            TSearchOptions::JoinHistory(ComboEntries(replace->cbReplaceText)));
    }
    options.Save();
}

QByteArray TSearchInFilesCommands::JobText(const TDialogSearchInFiles& dialog) const
{
    TSearchInFilesChoice choice;
    choice.FindText = dialog.cboFindText->currentText();
    if (const auto* replace = qobject_cast<const TDialogReplaceInFiles*>(&dialog)) {
        choice.Replace = true;
        choice.ReplaceText = replace->cbReplaceText->currentText();
    }
    // A disabled case box counts as off even when it shows a check; the opened-files box below is
    // treated the same way.
    choice.MatchCase =
        dialog.cbSearchCaseSensitive->isChecked() && dialog.cbSearchCaseSensitive->isEnabled();
    choice.FileFilter = dialog.cboFileTypes->currentText();
    choice.Recurse = dialog.chkRecurse->isChecked();
    choice.WholeWords = dialog.cbSearchWholeWords->isChecked();
    choice.RegExp = dialog.chkRegExpr->isChecked();
    choice.SkipBinary = dialog.chkSkipBinary->isChecked();
    choice.SkipBakFiles = dialog.chkSkipbakFiles->isChecked();
    choice.OpenedFiles =
        dialog.ckkAddOpenedFiles->isEnabled() && dialog.ckkAddOpenedFiles->isChecked();
    if (choice.OpenedFiles) {
        for (int i = 0; i < m_pages.PageCount(); ++i) {
            const TPageEditor* page = m_pages.EditorPageAt(i);
            // Only named editor pages whose file exists on disk as a regular file are added.
            // Untitled pages and files missing on disk are left out.
            if (page && !page->IsUntitled() && QFileInfo(page->GetFileName()).isFile())
                choice.OpenFiles.append(page->GetFileName());
        }
    }
    choice.InFolders = dialog.chkInFolder->isChecked();
    choice.Folders = dialog.FrameFolders->Items();
    // The serialized form that RunJob turns back into a TSearchJob with ReadSearchJob.
    return SearchInFilesJobText(choice);
}

void TSearchInFilesCommands::Execute(bool replace)
{
    std::unique_ptr<TDialogSearchInFiles> dialog;
    if (replace)
        dialog = std::make_unique<TDialogReplaceInFiles>(m_window);
    else
        dialog = std::make_unique<TDialogSearchInFiles>(m_window);
    FillDialog(*dialog);
    // On cancel nothing is stored and no job runs.
    if (Run(*dialog, QStringLiteral("DialogSearchInFiles\\")) != cResultOk)
        return;
    // The dialog stays alive through RunJob, which reads its title and labels for the progress
    // dialog.
    const QByteArray jobText = JobText(*dialog);
    StoreDialog(*dialog);
    RunJob(*dialog, jobText);
}

void TSearchInFilesCommands::RunJob(const TDialogSearchInFiles& dialog, const QByteArray& jobText)
{
    const TSearchJob job = ReadSearchJob(jobText);
    // Labels are looked up by object name; a missing label gives an empty text.
    const auto text = [&dialog](const char* name) {
        const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    TDialogProgressSearch progress(dialog.windowTitle(), text("lblHeading"), text("lblDescription"),
                                   job, m_window);
    // The progress dialog starts the worker when first shown and closes when the run ends.
    Run(progress);
    const TSearchCounters counters = progress.Counters();
    // An error is reported, but the summary below is still shown.
    if (!progress.Error().isEmpty())
        MessageBox(progress.Error(), MB_OK | MB_ICONERROR);
    // The panel is replaced only when something matched, so a run without matches leaves the
    // earlier results listed.
    if (counters.Matches > 0)
        m_results.ShowResults(SearchHeaderCaption(job.FindText), progress.ResultLines());
    MessageBox(SearchSummaryText(job.FindText, counters), MB_OK | MB_ICONINFORMATION);
}

void TSearchInFilesCommands::OpenResult(const QString& line)
{
    const std::optional<TResultLocation> location = ParseResultLine(line);
    // Lines that do not parse as a result location are ignored.
    if (!location)
        return;
    try {
        m_opener.OpenFileAt(location->FileName, -1, -1);
        TPageSource* page = m_pages.ActiveTextPage();
        // A file that could not be opened leaves some other page active: its caret stays.
        if (!location->HasPosition || !page || !IsSameFile(page->GetFileName(), location->FileName))
            return;
        page->SetCaretLine(location->Line);
        page->SetCaretColumn(location->Column);
    } catch (const std::exception&) {
    }
}
