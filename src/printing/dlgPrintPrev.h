#pragma once

// The print preview (TFPrint): the pages of the prepared print engine on the current printer's
// paper, with page navigation, zoom, Print, Printer Setup and Page Setup. Modal and maximised.

#include <QDialog>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class TPrintEngine;

// One zoom step of the preview's keys: "+" raises by 10 up to 400; "-" lowers by 10 down to 25,
// and a zoom below 35 becomes 25.
int PreviewZoomStep(int percent, bool up);

class TFPrint : public QDialog
{
    Q_OBJECT

public:
    struct THooks {
        std::function<void()> Print;        // prints all pages on the current printer
        std::function<bool()> PrinterSetup; // true after OK
        std::function<bool()> PageSetup;    // true after OK, the engine prepared again
    };
    TFPrint(QPrinter& printer, TPrintEngine& engine, THooks hooks, QWidget* parent = nullptr);

    enum TZoomMode { zmWholePage, zmPageWidth, zmPercent };
    TZoomMode ZoomMode() const { return m_mode; }
    int ZoomPercent() const { return m_percent; }
    void SetZoom(TZoomMode mode, int percent = 100);
    int CurrentPage() const;
    int PageCount() const;
    void ShowPage(int page);
    // Lays the pages out again (after the printer or the page setup changed).
    void UpdatePreview();
    QString StatusText() const;
    QPrintPreviewWidget* View() const { return m_view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddCommand(const QString& caption, const QString& hint, const QKeySequence& key,
                        const char* name, std::function<void()> run);
    void PageShown();
    void Paint(QPrinter* printer);

    QPrinter& m_printer;
    TPrintEngine& m_engine;
    THooks m_hooks;
    QPrintPreviewWidget* m_view = nullptr;
    QComboBox* cbZoom = nullptr;
    QLabel* m_status = nullptr;
    TZoomMode m_mode = zmWholePage;
    int m_percent = 100;
};
