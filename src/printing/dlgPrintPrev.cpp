/*
 * Hosts a preview of the print engine's pages on the given printer inside a modal dialog. The
 * embedded QPrintPreviewWidget asks for pages through paintRequested, and Paint lays the engine
 * out again on that printer's full paper and prints its pages into it. Each command is a QAction
 * owned by the dialog with a window-wide shortcut, shared between the toolbar and the menus.
 * Print, Printer Setup and Page Setup defer to the caller's hooks, and the two setups refresh the
 * preview only when their hook returns true. The zoom is kept in m_mode and m_percent and echoed
 * in the drop-down.
 */
#include "printing/dlgPrintPrev.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "printing/uPrintEngine.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// The zoom choices, in the order of the drop-down and the context menu.
struct TZoomChoice {
    // Percent is read only for zmPercent and is 0 in the fitted entries.
    TFPrint::TZoomMode Mode;
    int Percent;
};
// An entry's index is also its index in the drop-down, which SetZoom and the activated handler
// rely on.
constexpr TZoomChoice cZoomChoices[] = {
    {TFPrint::zmWholePage, 0}, {TFPrint::zmPageWidth, 0}, {TFPrint::zmPercent, 25},
    {TFPrint::zmPercent, 50},  {TFPrint::zmPercent, 100}, {TFPrint::zmPercent, 200},
    {TFPrint::zmPercent, 400},
};

// Fitted modes take their caption from the language table; a percent entry reads like "200%".
QString ZoomCaption(const TZoomChoice& choice)
{
    switch (choice.Mode) {
    case TFPrint::zmWholePage:
        return LanguageText(217);
    case TFPrint::zmPageWidth:
        return LanguageText(218);
    case TFPrint::zmPercent:
        break;
    }
    return QStringLiteral("%1%").arg(choice.Percent);
}

// Pixels the view scrolls for one Up or Down key release in eventFilter.
constexpr int cScrollStep = 30;
} // namespace

// Worked steps: up from 395 gives 400 and from 400 stays 400; down from 40 gives 30, and from 34
// or 30 gives 25.
int PreviewZoomStep(int percent, bool up)
{
    if (up)
        return std::min(percent + 10, 400);
    return percent < 35 ? 25 : std::max(percent - 10, 25);
}

// The printer and engine are held by reference, so both have to live as long as the dialog; the
// hooks are moved in and may be empty.
TFPrint::TFPrint(QPrinter& printer, TPrintEngine& engine, THooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_printer(printer)
    , m_engine(engine)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("FPrint"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    QMenu* mnuFile = menus->addMenu(LanguageText(1));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QMenu* mnuView = menus->addMenu(LanguageText(4));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tbPreview"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(toolbar);

    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("PrintPreview"));
    m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
    // The widget's own context menu stays off; the zoom menu is built in eventFilter instead.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view, 1);
    // The widget calls Paint whenever it rebuilds its pages, and previewChanged refreshes the page
    // number in the status line and title.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &TFPrint::Paint);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &TFPrint::PageShown);
    // The scrolling view inside the preview widget is found by type; if it exists, its keys and
    // context menu go through eventFilter and scrolling updates the page number shown.
    if (auto* view = m_view->findChild<QGraphicsView*>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFPrint::PageShown);
    }

    auto* statusBar = new QStatusBar(this);
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    statusBar->addWidget(m_status, 1);
    layout->addWidget(statusBar);

    QAction* first = AddCommand(LanguageText(207), LanguageText(208), Qt::Key_Home, "actFirst",
                                [this] { ShowPage(1); });
    // ShowPage clamps, so Previous on the first page and Next on the last page stay put.
    QAction* previous = AddCommand(LanguageText(209), LanguageText(210), Qt::Key_Up, "actPrevious",
                                   [this] { ShowPage(CurrentPage() - 1); });
    QAction* next = AddCommand(LanguageText(211), LanguageText(212), Qt::Key_Down, "actNext",
                               [this] { ShowPage(CurrentPage() + 1); });
    QAction* last = AddCommand(LanguageText(213), LanguageText(214), Qt::Key_End, "actLast",
                               [this] { ShowPage(PageCount()); });
    QAction* print =
        AddCommand(LanguageText(216), {}, QKeySequence(Qt::CTRL | Qt::Key_P), "actPrint", [this] {
            if (m_hooks.Print)
                m_hooks.Print();
        });
    QAction* wholePage = AddCommand(LanguageText(217), {}, Qt::KeypadModifier | Qt::Key_Asterisk,
                                    "actWholePage", [this] { SetZoom(zmWholePage); });
    QAction* pageWidth =
        AddCommand(LanguageText(218), {}, {}, "actPageWidth", [this] { SetZoom(zmPageWidth); });
    QAction* printerSetup = AddCommand(LanguageText(219), {}, {}, "actPrinterSetup", [this] {
        // The preview is laid out again only when a hook exists and reports OK.
        if (m_hooks.PrinterSetup && m_hooks.PrinterSetup())
            UpdatePreview();
    });
    QAction* pageSetup = AddCommand(LanguageText(25), {}, {}, "actPageSetup", [this] {
        if (m_hooks.PageSetup && m_hooks.PageSetup())
            UpdatePreview();
    });
    QAction* close =
        AddCommand(LanguageText(220), {}, Qt::Key_Escape, "actClose", [this] { reject(); });
    AddCommand(LanguageText(6), {}, Qt::Key_F1, "actHelp", [] {
        ShowHelpPage(GetApplicationOptions().General().ProgramFolder(),
                     QStringLiteral("printing.html#preview"));
    });
    // The zoom-in and zoom-out actions sit in no menu or toolbar; they act only through their
    // keys, which work because AddCommand adds them to the dialog.
    AddCommand(QStringLiteral("+"), {}, Qt::Key_Plus, "actZoomIn",
               [this] { SetZoom(zmPercent, PreviewZoomStep(m_percent, true)); });
    AddCommand(QStringLiteral("-"), {}, Qt::Key_Minus, "actZoomOut",
               [this] { SetZoom(zmPercent, PreviewZoomStep(m_percent, false)); });

    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setToolTip(LanguageText(215));
    for (const TZoomChoice& choice : cZoomChoices)
        cbZoom->addItem(ZoomCaption(choice));
    // activated fires only for a user's choice, so SetZoom setting the index does not loop back
    // here.
    connect(cbZoom, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(std::size(cZoomChoices)))
            SetZoom(cZoomChoices[index].Mode, cZoomChoices[index].Percent);
    });

    for (QAction* action : {first, previous, next, last})
        toolbar->addAction(action);
    toolbar->addSeparator();
    toolbar->addWidget(new QLabel(LanguageText(215) + QStringLiteral(" "), toolbar));
    toolbar->addWidget(cbZoom);
    toolbar->addSeparator();
    for (QAction* action : {print, printerSetup, pageSetup})
        toolbar->addAction(action);
    toolbar->addSeparator();
    toolbar->addAction(close);
    for (QAction* action : {print, printerSetup, pageSetup})
        mnuFile->addAction(action);
    mnuFile->addSeparator();
    mnuFile->addAction(close);
    for (QAction* action : {first, previous, next, last})
        mnuView->addAction(action);
    mnuView->addSeparator();
    for (QAction* action : {wholePage, pageWidth})
        mnuView->addAction(action);

    setWindowTitle(LanguageText(206));
    // Starts fitted to the whole page, which also fills m_percent and the drop-down.
    SetZoom(zmWholePage);
}

// Each action is parented to and added on the dialog, so its shortcut works in the whole window
// even when it sits in no menu; an empty key sets no shortcut, and an empty hint keeps the default
// tooltip.
QAction* TFPrint::AddCommand(const QString& caption, const QString& hint, const QKeySequence& key,
                             const char* name, std::function<void()> run)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    addAction(action);
    return action;
}

// Full-page mode puts the painter's origin at the paper corner, so the margins come only from the
// engine's TextRect; the engine is paginated on every request because the printer's paper or
// resolution may have changed since the last one.
void TFPrint::Paint(QPrinter* printer)
{
    printer->setFullPage(true);
    const QRectF paper = printer->pageLayout().fullRectPixels(printer->resolution());
    m_engine.Paginate(*printer, paper.size());
    m_engine.Print(*printer);
}

// updatePreview makes the widget request pages again through paintRequested; the page count may
// change, so the status is refreshed too.
void TFPrint::UpdatePreview()
{
    m_view->updatePreview();
    PageShown();
}

void TFPrint::SetZoom(TZoomMode mode, int percent)
{
    m_mode = mode;
    switch (mode) {
    case zmWholePage:
        m_view->fitInView();
        break;
    case zmPageWidth:
        m_view->fitToWidth();
        break;
    case zmPercent:
        // Requests outside 25 to 400 are pulled in, so 500 shows as 400%.
        m_percent = std::clamp(percent, 25, 400);
        m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_view->setZoomFactor(m_percent / 100.0);
        break;
    }
    // Fitted modes read the resulting factor back, so a fit at 0.873 gives 87, and the + and -
    // keys continue from there.
    if (mode != zmPercent)
        m_percent = std::clamp(qRound(m_view->zoomFactor() * 100), 25, 400);
    // Selects the entry of the mode; for percent zoom, only an entry with the same number.
    for (int i = 0; i < int(std::size(cZoomChoices)); ++i)
        if (cZoomChoices[i].Mode == mode &&
            (mode != zmPercent || cZoomChoices[i].Percent == m_percent))
            cbZoom->setCurrentIndex(i);
    // A percent not in the list, such as 110, matches no entry: the selection is cleared and the
    // placeholder shows "110%".
    if (mode == zmPercent && cbZoom->currentText() != ZoomCaption({zmPercent, m_percent})) {
        cbZoom->setCurrentIndex(-1);
        cbZoom->setPlaceholderText(ZoomCaption({zmPercent, m_percent}));
    }
}

int TFPrint::CurrentPage() const
{
    return m_view->currentPage();
}

int TFPrint::PageCount() const
{
    return m_view->pageCount();
}

void TFPrint::ShowPage(int page)
{
    if (PageCount() == 0)
        return;
    // A page of 0 becomes 1 and one past the end becomes the last, e.g. 9 of 7 shows page 7.
    m_view->setCurrentPage(std::clamp(page, 1, PageCount()));
    PageShown();
}

QString TFPrint::StatusText() const
{
    return QStringLiteral("Page : %1 ( %2 )").arg(CurrentPage()).arg(PageCount());
}

void TFPrint::PageShown()
{
    m_status->setText(StatusText());
    setWindowTitle(LanguageText(206) + QStringLiteral(" - ") +
                   QStringLiteral("%1 ( %2 )").arg(CurrentPage()).arg(PageCount()));
}

bool TFPrint::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down scroll the view by cScrollStep on release, and the event still passes on to the
    // default handling.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            if (auto* view = m_view->findChild<QGraphicsView*>()) {
                QScrollBar* bar = view->verticalScrollBar();
                bar->setValue(bar->value() + (key == Qt::Key_Up ? -cScrollStep : cScrollStep));
            }
    } else if (event->type() == QEvent::ContextMenu) {
        // A transient menu of every zoom choice at the click position; returning true keeps the
        // event from reaching the preview.
        QMenu menu(this);
        for (const TZoomChoice& choice : cZoomChoices)
            menu.addAction(ZoomCaption(choice), this,
                           [this, choice] { SetZoom(choice.Mode, choice.Percent); });
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
