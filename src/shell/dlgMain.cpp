/*
 * Builds the main window: the MDI area, the tab-strip bar, the status-bar panels and the action
 * list, then loads the option groups into them. On first show it restores the dock layout, applies
 * the language and runs the startup command line. The window is the window factory of the page
 * collection m_pages. Each new form goes through InstallWindow, which ties the form's editor
 * signals to WakeWorkers and recovery, and its closing to m_pages. Activation of a subwindow
 * updates m_pages, the tabs, the window-list selection and the status bar. Closing asks every form
 * first, and the destructor sets m_destroying so those slots stop during teardown.
 */
#include "shell/dlgMain.h"

#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "console/pnlConsole.h"
#include "documents/frmSource.h"
#include "documents/uHistory.h"
#include "documents/uPageSource.h"
#include "hex/frmHex.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uLanguageChoice.h"
#include "options/wdgHighlighters.h"
#include "platform/uDesktop.h"
#include "platform/uInstanceEndpoint.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgSourceEditor.h"
#include "recovery/uRecoveryManager.h"
#include "shell/uMenuLayout.h"
#include "shell/wdgActionList.h"
#include "shell/wdgLanguage.h"
#include "shell/wdgTabStrip.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <exception>

// Controls, then actions, then FormCreate, which loads options into the controls. m_openLog comes
// from the environment; when it is empty, Log writes nothing.
TMainDialog::TMainDialog(TInstanceEndpoint* endpoint, QWidget* parent)
    : QMainWindow(parent)
    , m_pages(GetPageCollector())
    , m_receiver(*this)
    , m_endpoint(endpoint)
    , m_openLog(qEnvironmentVariable("TESSARY_TEST_OPEN_LOG"))
{
    setWindowTitle(QString::fromLatin1(cProductName));
    resize(1000, 700);
    CreateControls();
    CreateActions();
    FormCreate();
}

void TMainDialog::CreateActions()
{
    // The action list exists before the groups that fill it. Menus and side panels are set up only
    // after every group is created.
    m_actions = new TActionList(this);
    CreateFileActions();
    CreateEditActions();
    CreateViewActions();
    CreateSearchActions();
    CreateSearchInFilesActions();
    CreateHexActions();
    CreateProjectActions();
    CreateEditingAidsActions();
    CreateTextToolsActions();
    CreateFileInfoActions();
    CreatePrintingActions();
    CreateConsoleActions();
    CreateScriptActions();
    CreateHelpActions();
    CreateWebToolsActions();
    CreateVersionControlActions();
    CreateAppearanceActions();
    CreateMenus();
    ConnectSidePanels();
}

QAction* TMainDialog::Action(QStringView name) const
{
    // Find's result is passed on unchanged; callers such as the tab-strip lambda check it for
    // null.
    return m_actions->Find(name);
}

void TMainDialog::UpdateActions()
{
    m_actions->UpdateAll();
}

TMainDialog::~TMainDialog()
{
    // m_destroying is set before the MDI area is deleted, so SubWindowActivated,
    // UpdateTabStripVisibility and UpdateStatusBar return early while the windows go. Clearing the
    // endpoint handler stops records from reaching a window that is half torn down.
    FinishRecovery();
    SaveToolbarLayout();
    StopWebToolsWorkers();
    m_destroying = true;
    if (m_endpoint)
        m_endpoint->SetHandler({});
    // Windows still open here were never closed: their untitled numbers go back to the pool too.
    for (int i = 0; i < m_pages.PageCount(); ++i)
        if (TPageEditor* page = m_pages.EditorPageAt(i))
            m_pages.ReleaseUntitledNumber(page->GetUntitledNumber());
    // The windows and their pages go now, while the collection can still follow; the views are
    // not kept in step any more.
    m_pages.SetViews(nullptr);
    delete mdiArea;
    mdiArea = nullptr;
    m_pages.SetWindowFactory(nullptr);
    m_pages.SetRecentFiles(nullptr);
}

void TMainDialog::CreateControls()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // With history order, closing the active window activates the one used just before it.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    // A maximised child puts its caption into the main window's title and its buttons into the
    // menu bar, as MDI frames do.
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TMainDialog::SubWindowActivated);

    // The strip is a bar of its own, so it can dock at the top or the bottom of the area.
    tsTabs = new TTabStrip(this);
    // Moving, floating, the context menu and the menu toggle are all switched off, so the user
    // cannot hide the bar. Only UpdateTabStripVisibility shows or hides it.
    tbTabStrip = new QToolBar(this);
    tbTabStrip->setObjectName(QStringLiteral("tbTabStrip"));
    tbTabStrip->setMovable(false);
    tbTabStrip->setFloatable(false);
    tbTabStrip->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    tbTabStrip->setContextMenuPolicy(Qt::PreventContextMenu);
    tbTabStrip->toggleViewAction()->setVisible(false);
    tbTabStrip->layout()->setContentsMargins(0, 0, 0, 0);
    tbTabStrip->addWidget(tsTabs);
    addToolBar(Qt::TopToolBarArea, tbTabStrip);
    connect(tsTabs, &TTabStrip::TabChosen, this, &TMainDialog::TabChosen);
    // The close button and a middle click both go through CloseWindow, which also refreshes the
    // status bar.
    connect(tsTabs, &QTabBar::tabCloseRequested, this,
            [this](int index) { CloseWindow(tsTabs->PageAt(index)); });
    connect(tsTabs, &TTabStrip::TabMiddleClicked, this,
            [this](int index) { CloseWindow(tsTabs->PageAt(index)); });
    // The New command: with "OnlyOne" off it starts another copy.
    connect(tsTabs, &TTabStrip::EmptySpaceDoubleClicked, this, [this] {
        if (QAction* fileNew = Action(cmd::actFileNew))
            fileNew->trigger();
    });

    lblStatusNote = new QLabel(this);
    lblStatusNote->setObjectName(QStringLiteral("lblStatusNote"));
    statusBar()->addWidget(lblStatusNote, 1);
    // The panels in their fixed order; a click on them does nothing yet.
    lblCaret = AddStatusPanel("lblCaret");
    lblNumLock = AddStatusPanel("lblNumLock");
    lblNumLock->setText(QStringLiteral("NUM"));
    lblCapsLock = AddStatusPanel("lblCapsLock");
    lblCapsLock->setText(QStringLiteral("CAPS"));
    // The NUM and CAPS panels are polled every 250 ms. A lock-key source is opened only on the X11
    // platform ("xcb"); on any other platform nullptr is passed.
    m_lockTimer = new QTimer(this);
    m_lockTimer->setInterval(250);
    connect(m_lockTimer, &QTimer::timeout, this, &TMainDialog::UpdateLockPanels);
    SetLockKeys(QGuiApplication::platformName() == QLatin1String("xcb") ? OpenX11LockKeys()
                                                                        : nullptr);
    lblInsertMode = AddStatusPanel("lblInsertMode");
    lblSpell = AddStatusPanel("lblSpell");
    lblScheme = AddStatusPanel("lblScheme");
    lblCharset = AddStatusPanel("lblCharset");
    lblLineBreak = AddStatusPanel("lblLineBreak");
    lblSize = AddStatusPanel("lblSize");

    // The window list has no rows and two columns at first. TWindowViews keeps the tab strip and
    // this model in step with the pages, and calls back to refresh the strip's visibility and to
    // clear the document panels.
    m_windowList = new QStandardItemModel(0, 2, this);
    m_windowListSelection = new QItemSelectionModel(m_windowList, this);
    m_views = std::make_unique<TWindowViews>(
        *tsTabs, *m_windowList, *m_windowListSelection, [this] { UpdateTabStripVisibility(); },
        [this] { ClearDocumentPanels(); });
}

void TMainDialog::FormCreate()
{
    // The registry object is used twice here: first to reset an old toolbar layout, then to write
    // the running copy's process id.
    TRegistry registry;
    ResetOldToolbarLayout(registry);

    m_pages.SetWindowFactory(this);
    m_pages.SetViews(m_views.get());
    m_pages.SetRecentFiles(&m_recentFiles);

    // The groups this window needs, in their load order; the editor and gutter groups are loaded
    // by every new text window instead.
    TApplicationOptions& options = GetApplicationOptions();
    // General is loaded first because recovery, the tab close buttons and the tray option read
    // from it.
    options.General().Load();
    StartRecovery();
    tsTabs->setTabsClosable(options.General().TabCloseButton());
    ApplyTrayOption();
    options.Search().Load();
    options.Console().Load();
    // Console options are applied only after they are loaded; the same holds for scripts before
    // the slot commands are refreshed.
    options.Console().ApplyToConsole(*pnlConsole);
    pnlConsole->SetAutoShow(options.Console().AutoShow());
    options.Scripts().Load();
    RefreshSlotCommands();
    options.Print().Load();
    StartEditingAids();

    TdmHighlighters& highlighters = GetHighlighters();
    InstallHighlighters(highlighters);
    highlighters.ApplyStoredNotUsed();
    options.Color().LoadFilters();

    m_recentFiles.Load();
    RestoreToolbarLayout();

    // "hwnd" names the running copy: its process id here. Bookkeeping only, so errors are ignored.
    try {
        if (registry.OpenKey(SettingsRoot(), true)) {
            registry.WriteInteger(QStringLiteral("hwnd"),
                                  qint32(QCoreApplication::applicationPid()));
            registry.CloseKey();
        }
    } catch (const ERegistryError&) {
    }

    // Without an endpoint no hand-off handler is installed, and the window only serves its own
    // commands.
    if (!m_endpoint)
        return;
    // The drain lets the receiver ask the endpoint to deliver records that are still waiting.
    m_receiver.SetDrain([this] { m_endpoint->DeliverWaiting(); });
    m_endpoint->SetHandler(
        [this](quint32 kind, const QByteArray& data, const std::function<void()>& reply) {
            // No error may pass into the event loop: report it as any failed command would.
            try {
                m_receiver.ReceiveRecord(kind, data, reply);
            } catch (const std::exception& error) {
                ShowMessageBox(QStringLiteral("Error"), QString::fromLocal8Bit(error.what()),
                               MB_OK | MB_ICONERROR);
            }
        });
}

void TMainDialog::SetStartupCommandLine(const TCommandLine& commandLine)
{
    m_startupCommandLine = commandLine;
}

void TMainDialog::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show does the startup work. Later shows, such as a return from the tray, only
    // run the base handler.
    if (m_shown)
        return;
    m_shown = true;
    RestoreDockLayout();

    TGeneralOptions& general = GetApplicationOptions().General();
    TRegistry registry;
    general.SetLang(
        ChooseLanguage(GetLanguage(), general.Lang(), general.ProgramFolder(), registry));
    ApplyLanguage(this);

    if (m_startupCommandLine) {
        // The last open files are read lazily, only if the startup run asks for them.
        RunStartupCommandLine(*m_startupCommandLine, *this, general.OpenLastFile(),
                              [] { return ReadLastOpenFiles(); });
        RunStartupPrinting(m_startupCommandLine->Action);
        // "/i": the theme chooser once the start is done. The highlighter colour settings that
        // follow it come with the settings dialog.
        if (m_startupCommandLine->Action == TStartupAction::saThemes)
            QTimer::singleShot(0, this, [this] {
                if (QAction* themes = Action(cmd::actViewThemes))
                    themes->trigger();
            });
        // The script path is resolved now against the current directory, because TabChosen can
        // change the current directory before the deferred call runs.
        if (!m_startupCommandLine->ScriptFile.isEmpty())
            QTimer::singleShot(0, this,
                               [this, path = ResolveFileName(m_startupCommandLine->ScriptFile,
                                                             QDir::currentPath())] {
                                   RunCommandLineScript(path);
                               });
    }
    TSearchOptions& search = GetApplicationOptions().Search();
    // The search text starts as the first line of the text history, when there is one.
    if (const QStringList history = TSearchOptions::HistoryLines(search.TextHistory());
        !history.isEmpty())
        search.SetText(history.first());
    StartChecksumWatcher();
    // Recovery is offered from the event loop, after this show has finished.
    QTimer::singleShot(0, this, &TMainDialog::OfferRecovery);
    Log(QStringLiteral("started\t%1").arg(QCoreApplication::applicationPid()));
}

TPageSource* TMainDialog::CreateSourceWindow()
{
    auto* form = new TFormSource;
    InstallWindow(form);
    return &form->Page();
}

void TMainDialog::InstallWindow(TFormCustom* form)
{
    // Screen updates are held back while the subwindow is added and titled, then turned on again.
    setUpdatesEnabled(false);
    QMdiSubWindow* window = mdiArea->addSubWindow(form);
    // With WA_DeleteOnClose, closing the subwindow deletes it together with the form.
    window->setAttribute(Qt::WA_DeleteOnClose);
    form->SyncFrameTitle();
    // The file icon is looked up once and cached for every later window.
    if (m_documentIcon.isNull())
        m_documentIcon = style()->standardIcon(QStyle::SP_FileIcon);
    window->setWindowIcon(m_documentIcon);
    setUpdatesEnabled(true);
    form->SetSaveAsHandler([this](TPageEditor& page) { return SaveAs(page); });
    form->SetClosingHandler([this](TFormCustom& closing) {
        // Recovery hears of the page before the collection does, then the status bar and the
        // workers are refreshed.
        if (m_recovery)
            m_recovery->PageClosed(closing.EditorPage());
        m_pages.PageClosing(closing.EditorPage());
        UpdateStatusBar();
        WakeWorkers();
    });
    if (auto* text = qobject_cast<TFormSource*>(form)) {
        TSourceEditor* editor = &text->Editor();
        connect(editor, &TSourceEditor::TextEdited, this, [this] { WakeWorkers(); });
        connect(editor, &TSourceEditor::DocumentReplaced, this, [this] { WakeWorkers(); });
        if (m_recovery) {
            const auto changed = [this, page = &text->Page()] { m_recovery->PageChanged(page); };
            connect(editor, &TSourceEditor::TextEdited, m_recovery, changed);
            connect(editor, &TSourceEditor::DocumentReplaced, m_recovery, changed);
        }
        connect(editor, &TSourceEditor::HighlighterChanged, this, [this] { WakeWorkers(); });
        // Workers are woken only when folding is switched on, not when it is switched off.
        connect(editor, &TSourceEditor::FoldingSwitched, this, [this](bool on) {
            if (on)
                WakeWorkers();
        });
    }
    connect(form, &TFormCustom::StatusNoteChanged, this, &TMainDialog::UpdateStatusBar);
    connect(form, &TFormCustom::StatusChanged, this, [this, form] {
        // Status changes from a window in the background are ignored; only the active page's form
        // refreshes the bar.
        if (form->EditorPage() && form->EditorPage() == m_pages.ActivePage())
            UpdateStatusBar();
    });
    connect(window, &QMdiSubWindow::windowStateChanged, form, [this, form] {
        form->SyncFrameTitle();
        UpdateTabStripVisibility();
        UpdateStatusBar();
    });
}

TFormCustom* TMainDialog::FormOfPage(const TPageCustom* page)
{
    // A null page, or a page whose window is not a TFormCustom, gives nullptr.
    return page ? dynamic_cast<TFormCustom*>(page->Window()) : nullptr;
}

void TMainDialog::SubWindowActivated(QMdiSubWindow* window)
{
    // window is null when no subwindow is active. Forms that are closing or that have no editor
    // page are skipped as well.
    if (m_destroying || !window)
        return;
    auto* form = qobject_cast<TFormCustom*>(window->widget());
    if (!form || form->IsClosing() || !form->EditorPage())
        return;
    TPageCustom* page = form->EditorPage();
    m_pages.PageActivated(page);
    tsTabs->SelectPage(page);
    // Every window-list row holding this page becomes the current, selected row.
    for (int row = 0; row < m_windowList->rowCount(); ++row)
        if (TWindowViews::PageOfRow(*m_windowList, row) == page)
            m_windowListSelection->setCurrentIndex(m_windowList->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    UpdateTabStripVisibility();
    UpdateStatusBar();
    ConsoleFollowActivePage();
    WakeWorkers();
}

void TMainDialog::TabChosen(int index)
{
    TPageCustom* page = tsTabs->PageAt(index);
    if (!page)
        return;
    // The workers stay paused for the rest of this call, while the page is shown.
    const TWorkerPause pause(m_workers);
    m_pages.ShowPage(page);
    // For a titled editor page, the current directory becomes the folder of its file.
    if (auto* editor = dynamic_cast<TPageEditor*>(page); editor && !editor->IsUntitled())
        QDir::setCurrent(QFileInfo(editor->GetFileName()).absolutePath());
}

bool TMainDialog::IsTabStripShown() const
{
    return !tbTabStrip->isHidden();
}

void TMainDialog::UpdateTabStripVisibility()
{
    if (m_destroying)
        return;
    const QMdiSubWindow* active = mdiArea->currentSubWindow();
    // The strip shows when there are no pages or the active window is maximised. Example: two
    // normal, tiled windows hide it; maximising one shows it.
    tbTabStrip->setVisible(m_pages.PageCount() <= 0 || (active && active->isMaximized()));
}

QLabel* TMainDialog::AddStatusPanel(const char* name)
{
    auto* panel = new QLabel(this);
    panel->setObjectName(QLatin1String(name));
    panel->setContentsMargins(4, 0, 4, 0);
    statusBar()->addPermanentWidget(panel);
    return panel;
}

void TMainDialog::UpdateStatusBar()
{
    if (m_destroying)
        return;
    // Only the note, the title and the six document panels are written here. The NUM, CAPS and
    // spell panels are left as they are.
    TPageCustom* active = m_pages.ActivePage();
    const TFormCustom* form = FormOfPage(active);
    // A window that is closing is still the active one until the next comes up.
    if (form && form->IsClosing()) {
        active = nullptr;
        form = nullptr;
    }
    lblStatusNote->setText(form ? form->StatusNote() : QString());
    setWindowTitle(MainWindowTitle(active ? active->Caption() : QString()));
    TStatusPanels panels;
    if (const auto* text = dynamic_cast<const TFormSource*>(form)) {
        // Text windows pass the editor's overwrite mode; hex windows also refresh the charset
        // checks.
        panels = StatusPanelsOf(&text->Page(), text->Editor().overwriteMode());
    } else if (const auto* hex = dynamic_cast<const TFormHex*>(form)) {
        panels = StatusPanelsOf(&hex->Page());
        UpdateHexCharsetChecks();
    } else {
        ClearDocumentPanels();
        return;
    }
    lblCaret->setText(panels.Caret);
    lblInsertMode->setText(panels.InsertMode);
    lblScheme->setText(panels.Scheme);
    lblCharset->setText(panels.Charset);
    lblLineBreak->setText(panels.LineBreak);
    lblSize->setText(panels.Size);
}

// The insert mode stays: it is the keyboard's state, not a document's.
void TMainDialog::ClearDocumentPanels()
{
    lblStatusNote->clear();
    for (QLabel* panel : {lblCaret, lblScheme, lblCharset, lblLineBreak, lblSize})
        panel->clear();
}

TStatusPanels TMainDialog::ShownStatusPanels() const
{
    // The order follows TStatusPanels as UpdateStatusBar fills it: caret, insert mode, scheme,
    // charset, line break, size.
    return {lblCaret->text(),   lblInsertMode->text(), lblScheme->text(),
            lblCharset->text(), lblLineBreak->text(),  lblSize->text()};
}

QString TMainDialog::StatusText() const
{
    return lblStatusNote->text();
}

void TMainDialog::SetRequestedCaret(int column, int line)
{
    // The position is only stored here; OpenFileAt sets it just before OpenFile.
    m_requestedColumn = column;
    m_requestedLine = line;
}

bool TMainDialog::CloseWindow(TPageCustom* page)
{
    const bool closed = m_pages.ClosePage(page);
    UpdateStatusBar();
    return closed;
}

QStringList TMainDialog::OpenedFileNames() const
{
    QStringList files;
    // Pages are walked from last to first, so the list comes out in reverse page order. Only
    // titled pages whose file exists as a regular file are included.
    for (int i = m_pages.PageCount() - 1; i >= 0; --i) {
        const TPageEditor* page = m_pages.EditorPageAt(i);
        if (page && !page->IsUntitled() && QFileInfo(page->GetFileName()).isFile())
            files.append(page->GetFileName());
    }
    return files;
}

void TMainDialog::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        HideToTrayWhenMinimized();
    // The pictures follow the palette (a dark one takes the dark icon theme), and so does what
    // resolved a system colour of the theme into a colour of its own.
    else if (event->type() == QEvent::PaletteChange && m_actions) {
        SetActionIcons();
        FollowTheme();
    }
}

void TMainDialog::closeEvent(QCloseEvent* event)
{
    // Every close query first: a Cancel anywhere keeps every page open with its text unsaved.
    // A query's box runs the event loop, so the windows are held by guarded pointers.
    QList<QPointer<TFormCustom>> forms;
    // All forms are collected before any query, because a query's message box can close windows
    // while it runs.
    for (int i = 0; i < m_pages.PageCount(); ++i)
        if (TFormCustom* form = FormOfPage(m_pages.PageAt(i)))
            forms.append(form);
    for (const QPointer<TFormCustom>& form : std::as_const(forms)) {
        if (form && !form->CloseQuery()) {
            event->ignore();
            return;
        }
    }
    // Bookkeeping at exit: a failure here must never keep the program from closing.
    if (GetApplicationOptions().General().OpenLastFile())
        WriteLastOpenFiles(OpenedFileNames());
    SaveDockLayout();
    for (const QPointer<TFormCustom>& form : std::as_const(forms))
        if (form)
            form->FinishClosing();
    m_recentFiles.Save();
    QMainWindow::closeEvent(event);
}

void TMainDialog::OpenFileAt(const QString& fileName, int column, int line)
{
    // A project file opens as a project, and the requested column and line are then not used.
    if (IsProjectFile(fileName)) {
        OpenProject(fileName);
        return;
    }
    SetRequestedCaret(column, line);
    OpenFile(fileName);
}

void TMainDialog::NewUntitledPage()
{
    // A new document keeps the platform's line breaks (LF), which the page starts with.
    m_pages.NewUntitledPage();
    Log(QStringLiteral("new"));
}

void TMainDialog::BringToFront()
{
    // Only the minimised bit is cleared, so a maximised state survives; the active bit is added.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMainDialog::ChangeDirectory(const QString& folder)
{
    // A folder that is gone is no error: the hand-off's names are already absolute.
    QDir::setCurrent(folder);
}

void TMainDialog::Log(const QString& line) const
{
    // Each call opens the file, appends one UTF-8 line ending in '\n' and closes it again. A file
    // that cannot be opened is skipped silently.
    if (m_openLog.isEmpty())
        return;
    QFile file(m_openLog);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}
