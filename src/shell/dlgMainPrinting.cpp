// TMainDialog: Print, Print Preview, Page Setup and Printer Setup of the active text page, its
// export to HTML, RTF and LaTeX, and the import of RTF files as HTML or plain text. The work is
// TPrintCommands'.

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "options/uApplicationOptions.h"
#include "printing/wdgPrintCommands.h"
#include "printing/wdgPrintSource.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"

#include <QTimer>

void TMainDialog::CreatePrintingActions()
{
    // TPrintCommands gets a callable rather than a form, so the active source form is looked up
    // each time it calls back, not fixed when the commands are made.
    m_print = new TPrintCommands(
        GetApplicationOptions().Print(), m_pages, [this] { return ActiveSourceForm(); }, this);
    m_print->setObjectName(QStringLiteral("PrintCommands"));
    TActionList& actions = Actions();
    // Print, Print Preview and Copy as HTML take this enabler; the three export commands below get
    // none, and Page Setup and Printer Setup need no page at all.
    const auto enabledOnTextWindow = EnabledOnSourceForm();

    actions.Add(cmd::actFilePrint, QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                OnSourceForm([this](TFormSource& form) { m_print->Print(form); }),
                enabledOnTextWindow);
    actions.Add(cmd::actFilePrintPreview, QStringLiteral("Print Pre&view..."), {},
                OnSourceForm([this](TFormSource& form) { m_print->Preview(form); }),
                enabledOnTextWindow);
    actions.Add(cmd::actFilePageSetup, QStringLiteral("Pa&ge Setup..."), {},
                [this] { m_print->PageSetup(); });
    actions.Add(cmd::actPrintSetup, QStringLiteral("Printer Setup..."), {},
                [this] { m_print->PrinterSetup(); });
    // exports and exportCaptions are parallel arrays read by the same index i, so a new format
    // needs an entry in both, in the same position.
    const std::pair<const char*, TExportFormat> exports[] = {
        {cmd::actFileExportHTML, TExportFormat::efHTML},
        {cmd::actFileExportRTF, TExportFormat::efRTF},
        {cmd::actFileExportTEX, TExportFormat::efTeX},
    };
    const char* const exportCaptions[] = {"Save as HTML...", "Save as RTF...", "Save as LaTeX..."};
    for (size_t i = 0; i < std::size(exports); ++i) {
        // The format is copied into each lambda so that every export command keeps its own format
        // after the loop moves on.
        const TExportFormat format = exports[i].second;
        actions.Add(
            exports[i].first, QString::fromLatin1(exportCaptions[i]), {},
            OnSourceForm([this, format](TFormSource& form) { m_print->Export(form, format); }));
    }
    actions.Add(cmd::actEditCopyAsHTML, QStringLiteral("Copy as HTML"), {},
                OnSourceForm([](TFormSource& form) { CopyAsHtml(form); }), enabledOnTextWindow);
    // The bool picks the result: false opens the RTF as HTML, true as plain text, as the two
    // captions say.
    actions.Add(cmd::actFileImportRTF, QStringLiteral("Open RTF as HTML..."), {},
                [this] { m_print->ImportRtf(false); });
    actions.Add(cmd::actFileImportRtfText, QStringLiteral("Open RTF as Text..."), {},
                [this] { m_print->ImportRtf(true); });
}

// Only saPrint and saPrintPreview are handled here; any other action leaves this method without
// effect.
void TMainDialog::RunStartupPrinting(TStartupAction action)
{
    if (action == TStartupAction::saPrint) {
        // The zero-delay timer runs the work once the event loop is running, after start-up has
        // returned; printing is followed by close(), so a print-at-start run ends when the print
        // is done.
        QTimer::singleShot(0, this, [this] {
            m_print->PrintActivePage();
            close();
        });
    } else if (action == TStartupAction::saPrintPreview) {
        // Unlike the print case, the window stays open for the preview.
        QTimer::singleShot(0, this, [this] { m_print->PreviewActivePage(); });
    }
}
