#pragma once

// The printing, export and RTF import commands of the main window: they own the current printer
// and the print engine, and run the system's print and printer dialogs, the preview, the page
// setup, the save and open dialogs.

#include "documents/uPrintOperations.h"
#include "platform/wdgDialogPlacement.h"
#include "printing/uExporters.h"
#include "printing/uPrintEngine.h"

#include <QObject>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class TFormSource;
class TPageCollector;
class TPrintOptions;

class TPrintCommands : public QObject, public TPrintOperations
{
    Q_OBJECT

public:
    using TActiveForm = std::function<TFormSource*()>;
    TPrintCommands(TPrintOptions& options, TPageCollector& pages, TActiveForm activeForm,
                   QWidget* window);
    ~TPrintCommands() override;

    QPrinter& Printer() const { return *m_printer; }
    TPrintEngine& Engine() { return m_engine; }

    // Print: the system's print dialog (printer, copies, page range), then the pages.
    bool Print(TFormSource& form);
    // Prints the prepared engine's pages on the current printer; says why on failure.
    bool PrintPrepared(int from = 0, int to = 0);
    void Preview(TFormSource& form);
    // The system's printer setup; true after OK.
    bool PrinterSetup();
    // The page setup (margins, options, header and footer) on the print group; true after OK,
    // when the group is saved.
    bool PageSetup();
    // Asks for the file and exports the window's text; false when cancelled or failed (a failure
    // is reported).
    bool Export(TFormSource& form, TExportFormat format);
    // Asks for an RTF file and opens it in a new page as HTML or as plain text; false when
    // cancelled or when the file could not be read (reported; no page is made).
    bool ImportRtf(bool asText);
    // Reads an RTF file into a new page.
    bool ImportRtfFile(const QString& fileName, bool asText);

    bool PrintActivePage() override;
    void PreviewActivePage() override;

    // Tests answer the dialogs: the modal ones through the runner, the file dialogs through the
    // choosers (an empty name cancels).
    void SetDialogRunner(TDialogRunner runner) { m_runDialog = std::move(runner); }
    using TSaveChooser = std::function<QString(const QString& filter, const QString& extension)>;
    void SetSaveChooser(TSaveChooser chooser) { m_chooseSave = std::move(chooser); }
    using TOpenChooser = std::function<QString(const QString& filter)>;
    void SetOpenChooser(TOpenChooser chooser) { m_chooseOpen = std::move(chooser); }

private:
    void Prepare(TFormSource& form);
    void PaginateForPrinter();

    TPrintOptions& m_options;
    TPageCollector& m_pages;
    TActiveForm m_activeForm;
    QWidget* m_window;
    std::unique_ptr<QPrinter> m_printer;
    TPrintEngine m_engine;
    TFormSource* m_prepared = nullptr; // the previewed form, while its preview shows
    TDialogRunner m_runDialog;
    TSaveChooser m_chooseSave;
    TOpenChooser m_chooseOpen;
};

// "Name (*.a,*.b)|*.a;*.b" as a Qt file dialog filter "Name (*.a *.b)".
QString QtFileFilter(const QString& filter);
