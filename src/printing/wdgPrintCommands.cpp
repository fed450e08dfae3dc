/*
 * Carries out the main window's commands for printing, preview, printer and page setup, export and
 * RTF import. Each print path first fills the shared engine from a form through Prepare. It then
 * paginates against the printer's whole sheet in device pixels and either prints or opens the
 * preview. m_prepared holds the previewed form only while the preview is open, so a page setup
 * started from the preview can prepare that form again. Dialogs go through the runner and the
 * choosers when these are set, and through the real Qt dialogs otherwise.
 */
#include "printing/wdgPrintCommands.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "documents/frmSource.h"
#include "documents/uPageCollector.h"
#include "documents/uPageSource.h"
#include "options/uPrintOptions.h"
#include "platform/uDesktop.h"
#include "printing/dlgPageSetup.h"
#include "printing/dlgPrintPrev.h"
#include "printing/uRichText.h"
#include "printing/wdgPrintSource.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

namespace
{
// These highlighter numbers go to SetHighlighter for an imported page: the HTML one or the plain
// text one.
constexpr int cCatalogueHTML = 2;
constexpr int cCataloguePlainText = 0;

void ShowError(const QString& text)
{
    ShowMessageBox(QStringLiteral("Error"), text, MB_OK | MB_ICONERROR);
}

// The wait cursor for as long as it lives.
struct TWaitCursor {
    // The cursor is restored on every return path, including the early returns of the callers.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

QString QtFileFilter(const QString& filter)
{
    // Example: "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)". A filter with no bar is
    // returned unchanged.
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    QString name = filter.left(bar);
    const qsizetype paren = name.indexOf(u'(');
    if (paren >= 0)
        name = name.left(paren).trimmed();
    QString patterns = filter.mid(bar + 1);
    patterns.replace(u';', u' ');
    return QStringLiteral("%1 (%2)").arg(name, patterns);
}

TPrintCommands::TPrintCommands(TPrintOptions& options, TPageCollector& pages,
                               TActiveForm activeForm, QWidget* window)
    : QObject(window)
    , m_options(options)
    , m_pages(pages)
    , m_activeForm(std::move(activeForm))
    , m_window(window)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // With full page on, coordinates start at the corner of the paper rather than at the corner of
    // the printable area.
    m_printer->setFullPage(true);
}

TPrintCommands::~TPrintCommands() = default;

void TPrintCommands::Prepare(TFormSource& form)
{
    PrepareFromEditor(m_engine, form, m_options);
}

void TPrintCommands::PaginateForPrinter()
{
    m_printer->setFullPage(true);
    // The whole sheet is measured in device pixels at the printer's resolution, and this is the
    // size the engine lays pages out on.
    const QRectF paper = m_printer->pageLayout().fullRectPixels(m_printer->resolution());
    m_engine.Paginate(*m_printer, paper.size());
}

bool TPrintCommands::PrintPrepared(int from, int to)
{
    TWaitCursor wait;
    m_printer->setDocName(m_engine.Macros().Title);
    // Pagination is run again so that it matches the printer as it stands now, which may be after
    // a print dialog has changed it.
    PaginateForPrinter();
    // A device that cannot make copies itself (the PDF output) gets each copy's pages in turn.
    const int copies =
        m_printer->supportsMultipleCopies() ? 1 : std::max(1, m_printer->copyCount());
    bool printed = true;
    if (copies == 1) {
        printed = m_engine.Print(*m_printer, from, to);
    } else {
        QPainter painter;
        printed = painter.begin(m_printer.get());
        // A from or to of 0 means the first or the last page, and to is clamped to the page count.
        // Example: 2 copies of pages 1 to 3 paint 6 pages with 5 calls to newPage.
        const int first = from > 0 ? from : 1;
        const int last = to > 0 ? std::min(to, m_engine.PageCount()) : m_engine.PageCount();
        for (int copy = 0; printed && copy < copies; ++copy)
            for (int page = first; printed && page <= last; ++page) {
                if ((copy > 0 || page > first) && !m_printer->newPage())
                    printed = false;
                else
                    m_engine.PaintPage(painter, page);
            }
        // end() is called even after a failure so the painter is closed, and its result counts
        // toward printed.
        printed = painter.end() && printed;
    }
    if (!printed) {
        // The message names the output file when there is one and the printer otherwise.
        const QString target = m_printer->outputFileName().isEmpty() ? m_printer->printerName()
                                                                     : m_printer->outputFileName();
        ShowError(QStringLiteral("Cannot print to \"%1\".").arg(target));
    }
    return printed;
}

bool TPrintCommands::Print(TFormSource& form)
{
    Prepare(form);
    // The page count has to be known before the dialog so it can offer the range 1 to PageCount,
    // which is at least 1 even for an empty engine.
    PaginateForPrinter();
    QPrintDialog dialog(m_printer.get(), m_window);
    dialog.setMinMax(1, std::max(1, m_engine.PageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (RunDialog(dialog, m_runDialog) != QDialog::Accepted)
        return false;
    // 0 and 0 mean all pages unless the user chose a page range.
    int from = 0;
    int to = 0;
    if (m_printer->printRange() == QPrinter::PageRange) {
        from = m_printer->fromPage();
        to = m_printer->toPage();
    }
    return PrintPrepared(from, to);
}

bool TPrintCommands::PrinterSetup()
{
    QPrintDialog dialog(m_printer.get(), m_window);
    dialog.setWindowTitle(QStringLiteral("%1 - %2").arg(QLatin1StringView(cProductName),
                                                        LanguageText(219).remove(u'.')));
    // This dialog only picks the printer and its settings, so the page range and collate choices
    // are hidden.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    return RunDialog(dialog, m_runDialog) == QDialog::Accepted;
}

bool TPrintCommands::PageSetup()
{
    TDialogPageSetup dialog(m_options, m_window);
    if (RunDialog(dialog, m_runDialog) != QDialog::Accepted)
        return false;
    dialog.Apply();
    m_options.Save();
    // While a preview is open, the engine is prepared again so that it carries the new options.
    if (m_prepared)
        Prepare(*m_prepared);
    return true;
}

void TPrintCommands::Preview(TFormSource& form)
{
    Prepare(form);
    m_prepared = &form;
    TFPrint::THooks hooks;
    // Printing from the preview always prints all pages.
    hooks.Print = [this] { PrintPrepared(); };
    hooks.PrinterSetup = [this] { return PrinterSetup(); };
    hooks.PageSetup = [this] { return PageSetup(); };
    TFPrint preview(*m_printer, m_engine, hooks, m_window);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    if (m_runDialog)
        m_runDialog(preview);
    else
        preview.exec();
    m_prepared = nullptr;
}

bool TPrintCommands::Export(TFormSource& form, TExportFormat format)
{
    const TExportFormatInfo info = ExportFormatInfo(format);
    QString fileName;
    if (m_chooseSave) {
        fileName = m_chooseSave(info.Filter, info.DefaultExtension);
    } else {
        QFileDialog dialog(m_window);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QtFileFilter(info.Filter));
        dialog.setDefaultSuffix(info.DefaultExtension);
        const QString current = form.Page().GetFileName();
        // The suggested name is the page's file name with its last suffix replaced by the format's
        // extension. Example: "notes.tar.gz" becomes "notes.tar.<extension>".
        if (!current.isEmpty())
            dialog.selectFile(QFileInfo(current).completeBaseName() + u'.' + info.DefaultExtension);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().first();
    }
    if (fileName.isEmpty())
        return false;
    TWaitCursor wait;
    QString error;
    if (WriteExport(ExportTextOf(form), format, fileName, &error))
        return true;
    ShowError(error);
    return false;
}

bool TPrintCommands::ImportRtf(bool asText)
{
    const QString filter = QStringLiteral("RTF files (*.rtf)|*.rtf");
    QString fileName;
    if (m_chooseOpen)
        fileName = m_chooseOpen(filter);
    else
        fileName =
            QFileDialog::getOpenFileName(m_window, QString(), QString(), QtFileFilter(filter));
    return !fileName.isEmpty() && ImportRtfFile(fileName, asText);
}

bool TPrintCommands::ImportRtfFile(const QString& fileName, bool asText)
{
    TWaitCursor wait;
    QFile file(fileName);
    // The size is checked on the closed file, so a file that is too large is turned down before it
    // is opened or read.
    if (file.size() > cMaxRtfBytes) {
        ShowError(QStringLiteral("Cannot open file \"%1\".\nThe file is too large to be read as "
                                 "RTF (%2 MB at most).")
                      .arg(fileName)
                      .arg(cMaxRtfBytes >> 20));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Cannot open file \"%1\".\n%2").arg(fileName, file.errorString()));
        return false;
    }
    // Reading one byte past the limit means that a file which grew after the size check still
    // reaches ReadRtf as oversized, and ReadRtf then refuses it.
    const QByteArray bytes = file.read(cMaxRtfBytes + 1);
    TRichDocument document;
    QString error;
    if (file.error() != QFileDevice::NoError || !ReadRtf(bytes, document, &error)) {
        ShowError(QStringLiteral("Cannot open file \"%1\".\n%2")
                      .arg(fileName, error.isEmpty() ? file.errorString() : error));
        return false;
    }
    // The HTML title is the file name without its folder.
    const QString html = RichTextToHtml(document, QFileInfo(fileName).fileName());
    const QString text = asText ? RichTextToPlainText(document) : html;
    TPageSource* page = m_pages.NewUntitledPage();
    // When no page can be made, the command fails without showing a message.
    if (!page)
        return false;
    page->InsertText(text);
    page->SetHighlighter(asText ? cCataloguePlainText : cCatalogueHTML);
    return true;
}

bool TPrintCommands::PrintActivePage()
{
    TFormSource* form = m_activeForm ? m_activeForm() : nullptr;
    if (!form)
        return false;
    Prepare(*form);
    return PrintPrepared();
}

void TPrintCommands::PreviewActivePage()
{
    if (TFormSource* form = m_activeForm ? m_activeForm() : nullptr)
        Preview(*form);
}
