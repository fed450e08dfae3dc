#pragma once

// The main window: the frame of the program. Its documents are child windows in a QMdiArea,
// ordered by most recent activation, with the tab strip above them and the window list's model
// beside; the page collection keeps both in step with the pages. It owns the hand-off receiver,
// loads the option groups, the highlighter catalogue, the language and the recent files, and
// keeps the last-open list.

#include "documents/uBackgroundWorkers.h"
#include "documents/uHistory.h"
#include "documents/uMainWindowOperations.h"
#include "documents/uPageCollector.h"
#include "platform/uLockKeys.h"
#include "scripting/uScriptOperations.h"
#include "shell/uAssociation.h"
#include "shell/uCommandLine.h"
#include "shell/uHandOff.h"
#include "shell/uStatusPanels.h"
#include "texttools/uTextTransform.h"
#include "webtools/uVersionControl.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QItemSelectionModel;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QStandardItemModel;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QUrl;
class TActionList;
class QLineEdit;
class TMarkerHighlighter;
class TCRC32Thread;
struct TCustomizerCategory;
class TConsolePanel;
class TScriptHost;
class TEditingAids;
class TFormCustom;
class TFormHex;
class TFormSource;
class THexCommands;
class TInstanceEndpoint;
class TPanelExplorer;
class TPanelMessages;
class TScanKeywordThread;
class TValidatorThread;
struct TValidationRun;
class TPanelProject;
class TPanelWindow;
class TPrintCommands;
class TRecoveryDialog;
class TRecoveryManager;
class TTabStrip;
class TWindowViews;

class TMainDialog : public QMainWindow,
                    public TMainWindowOperations,
                    public TScriptWindowOperations,
                    private TPageWindowFactory
{
    Q_OBJECT
public:
    // Asks for the file name a page is saved under; proposed is the name offered. Empty: cancel.
    using TSaveNameChooser = std::function<QString(const QString& proposed)>;

    // endpoint: where hand-offs from other copies arrive; none for a copy that runs on its own.
    explicit TMainDialog(TInstanceEndpoint* endpoint = nullptr, QWidget* parent = nullptr);
    ~TMainDialog() override;

    // Opened at the first showing.
    void SetStartupCommandLine(const TCommandLine& commandLine);

    // Opens a file through the page collection with the requested caret position, which is then
    // reset to (-1, -1). Returns the page; nullptr for an empty name.
    TPageEditor* OpenFile(const QString& fileName);
    void SetRequestedCaret(int column, int line);
    int RequestedColumn() const { return m_requestedColumn; }
    int RequestedLine() const { return m_requestedLine; }

    // Asks for a name and saves the page under it; true when it was saved. A text page then
    // takes the highlighter of the new extension.
    bool SaveAs(TPageEditor& page);
    // Replaces the Save dialog (tests).
    void SetSaveNameChooser(TSaveNameChooser chooser) { m_chooseSaveName = std::move(chooser); }
    // The Open dialog's answer: the chosen files in order, and its read-only box.
    struct TOpenChoice {
        QStringList Files; // none: cancelled
        bool ReadOnly = false;
    };
    // Asks for the files to open, starting in folder, with the dialog's filters.
    using TOpenNamesChooser =
        std::function<TOpenChoice(const QString& folder, const QStringList& filters)>;
    // Replaces the Open dialog (tests).
    void SetOpenNamesChooser(TOpenNamesChooser chooser) { m_chooseOpenNames = std::move(chooser); }
    // Starts a program on its own, without waiting: New with "OnlyOne" off starts another copy.
    using TProgramStarter = std::function<bool(const QString& program, const QStringList& args)>;
    // Replaces the start of another copy (tests).
    void SetProgramStarter(TProgramStarter starter) { m_startProgram = std::move(starter); }
    // Replaces the runner of the desktop's association programs (tests).
    void SetCommandRunner(TCommandRunner runner) { m_runCommand = std::move(runner); }
    // The workers paused around every open, save and switch to an editor page.
    TBackgroundWorkers& Workers() { return m_workers; }
    // Closes a page's window as the Close command does: the window-list entry before it (or the
    // first) comes up next. False when the close query kept it open.
    bool CloseWindow(TPageCustom* page);

    // The files of the open documents that exist, from the last child window to the first (what
    // "lastopen.lst" keeps at exit).
    QStringList OpenedFileNames() const;
    TPageCollector& Pages() const { return m_pages; }
    TRecentFiles& RecentFiles() { return m_recentFiles; }
    THandOffReceiver& Receiver() { return m_receiver; }
    QMdiArea* MdiArea() const { return mdiArea; }
    TTabStrip* TabStrip() const { return tsTabs; }
    bool IsTabStripShown() const;
    // Caption and folder of every open window; the window-list panel shows it.
    QStandardItemModel* WindowList() const { return m_windowList; }
    QItemSelectionModel* WindowListSelection() const { return m_windowListSelection; }
    // The document panel of the status bar (the active page's note).
    QString StatusText() const;
    // What the status bar's panels show now (caret, insert mode, scheme, charset, line breaks,
    // size).
    TStatusPanels ShownStatusPanels() const;
    static TFormCustom* FormOfPage(const TPageCustom* page);
    // The commands that have a picture of their own (a theme icon or a drawn glyph).
    static QStringList PicturedCommandNames();

    // The command registry: every command of the window by its name.
    TActionList& Actions() const { return *m_actions; }
    // The named command; nullptr when it does not exist.
    QAction* Action(QStringView name) const;
    QAction* Action(const char* name) const { return Action(QString::fromLatin1(name)); }
    // Runs every command's update handler now (the idle update does it otherwise).
    void UpdateActions();

    void OpenFileAt(const QString& fileName, int column, int line) override;
    void NewUntitledPage() override;
    void BringToFront() override;
    void ChangeDirectory(const QString& folder) override;
    void RunCommandLineScript(const QString& path) override;

    // Where the NumLock and CapsLock panels read and toggle the locks; none leaves the panels
    // out. The window starts with the X server's where the program runs on one.
    void SetLockKeys(std::unique_ptr<TLockKeys> keys);
    QLabel* LockPanel(TLockKey key) const;
    // Whether a lock panel is drawn as on (the text colour) rather than off (grey).
    bool LockPanelShowsOn(TLockKey key) const;
    // Reads the locks again and recolours the panels that changed.
    void UpdateLockPanels();

    // The notification-area icon follows the "ToTray" option (dlgMainTray.cpp): shown while the
    // option is on and the desktop has a system tray; minimising then hides the window to it.
    void ApplyTrayOption();
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }
    // Replaces the question whether the desktop has a system tray (tests).
    void SetTrayAvailability(std::function<bool()> available)
    {
        m_trayAvailable = std::move(available);
    }

    // ---- Appearance (dlgMainAppearance.cpp) ----
    // The buttons a toolbar shows now, as command names and separators ("|").
    QStringList ToolbarButtons(const QString& toolbar) const;
    // The toolbar customizer, showing the toolbar named (the first one for none); what it
    // changes is stored at once.
    void CustomizeToolbars(const QString& toolbar);
    // Every toolbar back to its default buttons, place and visibility, after a question when
    // ask; false when the user said no.
    bool ResetToolbars(bool ask);
    QMenu* createPopupMenu() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TPageSource* CreateSourceWindow() override;
    TPageEditor* CreateHexWindow() override;
    void CreateControls();
    void FormCreate();
    // The command groups, each in its own file; CreateActions calls them in this order before
    // the menus and toolbars are built from the registry.
    void CreateActions();
    void CreateFileActions();   // dlgMainFile.cpp
    void CreateEditActions();   // dlgMainEdit.cpp
    void CreateViewActions();   // dlgMainView.cpp (view and window commands, run-time menus)
    void CreateSearchActions(); // dlgMainSearch.cpp (find and replace in the active document)
    void CreateSearchInFilesActions();  // dlgMainSearchInFiles.cpp (and the results panel)
    void CreateHexActions();            // dlgMainHex.cpp (hex pages: commands and menus)
    void CreateProjectActions();        // dlgMainProjects.cpp (projects and the side panels)
    void CreateEditingAidsActions();    // dlgMainEditingAids.cpp (templates, completion, spelling)
    void CreateTextToolsActions();      // dlgMainTextTools.cpp (transformations, evaluator, ...)
    void CreateFileInfoActions();       // dlgMainTextTools.cpp (statistics, checksum watcher)
    void CreatePrintingActions();       // dlgMainPrinting.cpp (print, preview, export, RTF import)
    void CreateHelpActions();           // dlgMainHelp.cpp (help pages, mails, tips, version check)
    void CreateWebToolsActions();       // dlgMainWebTools.cpp (web validator, fold-scan worker)
    void CreateVersionControlActions(); // dlgMainVersionControl.cpp (the SVN menu)
    void CreateConsoleActions();        // dlgMainConsole.cpp (the console panel)
    void CreateScriptActions();         // dlgMainScripts.cpp (scripts, their slots and objects)
    void CreateAppearanceActions();     // dlgMainAppearance.cpp (customizer, themes)
    void CreateMenus();                 // dlgMainMenus.cpp (menu bar, toolbars, their layout)

    // ---- File and Edit commands (dlgMainFile.cpp, dlgMainEdit.cpp) ----
    void NewDocumentOrCopy();
    bool SaveActivePage();
    // Saves the modified editor pages, from the last child window to the first.
    void SaveAllPages();
    // Closes the child windows from the last to the first, except keep; stops at the first close
    // query that keeps its window. False when one stayed open.
    bool CloseAllWindows(TPageCustom* keep = nullptr);
    void AssociateActiveExtension();
    void EscapePressed();
    // The Open dialog and what it chose (dlgMainFileOpen.cpp).
    void OpenWithDialog();
    // The Open dialog (or its stand-in), starting in the active page's folder.
    TOpenChoice ChooseFilesToOpen();
    QStringList OpenDialogFilters() const;
    // Opens a file of the recent-files list; a missing one is reported and leaves the list.
    void OpenRecentFile(const QString& fileName);
    void RebuildRecentFilesMenu();
    // Files dropped on the window, or on an editor, open in order; names of no file are skipped.
    void OpenDroppedFiles(const QList<QUrl>& urls);
    // Drops on the window and double clicks on the empty area of the child windows.
    void WatchFileDropsAndClicks();

    QMenu* mnuRecentFiles = nullptr;
    TOpenNamesChooser m_chooseOpenNames;
    TProgramStarter m_startProgram;
    TCommandRunner m_runCommand;
    TBackgroundWorkers m_workers;

    // ---- View and window commands, status bar clicks (dlgMainView.cpp) ----
public:
    // The Full Screen command's state: bars hidden and the window filling the screen.
    bool IsFullScreenMode() const { return m_fullScreen; }

private:
    void CreateEditorViewActions();  // dlgMainView.cpp
    void CreateWindowActions();      // dlgMainWindowCommands.cpp
    void CreateRunTimeMenus();       // dlgMainRunTimeMenus.cpp
    void ConnectStatusPanelClicks(); // dlgMainStatusBar.cpp
    // The active page's text window; nullptr for none or one that is closing.
    TFormSource* ActiveSourceForm() const;
    // A command's run on the active text window (nothing without one), and the update that
    // enables such a command while there is one.
    std::function<void()> OnSourceForm(std::function<void(TFormSource&)> run);
    std::function<void(QAction&)> EnabledOnSourceForm() const;
    void ChangeFontSize(int delta);
    // Window arrangements (dlgMainWindowCommands.cpp).
    QList<QMdiSubWindow*> SubWindowsTopFirst() const;
    QRect TilingArea() const;
    void TileWindows(bool sideBySide);
    void CascadeWindows();
    void ArrangeWindowIcons();
    void SetStayOnTop(bool on);
    void ToggleFullScreen();
    void LeaveFullScreen();
    // Run-time menus and the text windows' requests (dlgMainRunTimeMenus.cpp).
    QMenu* AddRunTimeMenu(const char* name, const QString& title);
    void RebuildSchemeMenu();
    void UpdateRunTimeMenuChecks();
    void ChooseCharset(int charset);
    void FillMoreCharsetMenu();
    void AddCharsetItem(QMenu* menu, QActionGroup* group, int charset);
    void TextWindowActivated(QMdiSubWindow* window);
    void ShowSchemeMenuAtScreenCorner();
    void ShowEditorMenu(const QPoint& globalPos);
    // Refills a popup menu from command names: nullptr is a separator, an empty name stands for
    // special. Commands that do not exist are left out, and no separator comes first, last or
    // twice in a row.
    void FillPopupMenu(QMenu* menu, std::span<const char* const> names, QAction* special = nullptr);
    void PopUpAtPanel(QMenu* menu, QLabel* panel, bool above);

    QMenu* subMenuCS = nullptr;
    QMenu* subMenuCharset = nullptr;
    QMenu* subMenuCharsetMore = nullptr; // a submenu of subMenuCharset
    QMenu* subMenuLine = nullptr;
    QMenu* subMenuTBM = nullptr;
    QMenu* subMenuGBM = nullptr;
    QMenu* popEditor = nullptr;
    bool m_fullScreen = false;
    Qt::WindowStates m_fullScreenState;
    QByteArray m_fullScreenGeometry;
    QList<QPointer<QWidget>> m_fullScreenHidden; // the bars Full Screen hid
    bool m_changingWindowFlags = false;          // the window is hidden to take new flags
    int m_arrangement = 0;                       // counts the Window menu's arrangements

    // ---- Hex pages (dlgMainHex.cpp) ----
public:
    // The hex pages' dialogs and their runner.
    THexCommands& HexCommands() const { return *m_hexCommands; }

private:
    // The active page's hex window; nullptr for none or one that is closing.
    TFormHex* ActiveHexForm() const;
    // Closes the active page (asking about unsaved changes) and opens its file in a page of the
    // other kind; nothing when the file does not exist.
    void SwitchTextHex();
    void SetHexCharset(int tag);
    void UpdateHexCharsetChecks();
    void ShowHexMenu(const QPoint& globalPos);

    THexCommands* m_hexCommands = nullptr; // a child
    QMenu* submenuHexChar = nullptr;
    QMenu* popMenuHex = nullptr;

    // ---- Projects and the side panels (dlgMainProjects.cpp) ----
public:
    // Whether a file is a project file (".bhtproj" in any letter case).
    static bool IsProjectFile(const QString& fileName);
    // Adds an existing file to the project and opens it (an already listed one is only brought
    // up); the project panel shows. nullptr when the file does not exist or could not be opened.
    TPageEditor* AddFileToProject(const QString& fileName);
    // Closes the file's page (asking about unsaved changes) and takes it off the project.
    bool RemoveFileFromProject(const QString& fileName);
    // Opens a project file as the project and its start file as a page, and puts it on the
    // recent-files list; a file that is no project is reported and changes nothing.
    bool OpenProject(const QString& fileName);
    // New Project: the current project goes (asking to save it when it has unsaved changes; a
    // Cancel, or a save that fails, keeps it) and an empty one that was never saved begins. The
    // open documents stay open. False when the current project was kept.
    bool NewProject();
    // A project file as the project, any other file as a document.
    void OpenFileOrProject(const QString& fileName);
    // The Open dialog's way: every window closes first (each asking about unsaved changes); a
    // close the user cancels leaves the windows and the current project as they were.
    bool CloseAllAndOpenProject(const QString& fileName);
    // Close All: every window, then the project; nothing of the project goes while a window
    // stays open.
    bool CloseAllAndProject();
    // Save Project, falling back to Save Project As; false when nothing was written.
    bool SaveProject();
    bool SaveProjectAs();
    // Asks which files leave the project: the files in list order and the proposed one; returns
    // the chosen ones (none: cancelled).
    using TRemoveChooser =
        std::function<QStringList(const QStringList& files, const QString& proposed)>;
    // Replaces the Remove From Project dialog (tests).
    void SetRemoveChooser(TRemoveChooser chooser) { m_chooseRemoved = std::move(chooser); }
    TPanelWindow* WindowPanel() const { return pnlWindow; }
    TPanelProject* ProjectPanel() const { return pnlProject; }
    TPanelExplorer* ExplorerPanel() const { return pnlExplorer; }

private:
    void CreateSidePanels();
    void ConnectSidePanels(); // after the menus: the panels' context menus are the window's
    void RemoveFromProjectWithDialog();
    // Save All's step: the project, when it has files and a file name; a failure is reported.
    void SaveProjectFile();
    void OpenFromPanel(const QString& fileName);
    void ShowProjectPanel();

    TPanelWindow* pnlWindow = nullptr;
    TPanelProject* pnlProject = nullptr;
    TPanelExplorer* pnlExplorer = nullptr;
    QMenu* popProject = nullptr;
    TRemoveChooser m_chooseRemoved;
    // ---- Templates, completion, auto-correction and spelling (dlgMainEditingAids.cpp) ----
public:
    TEditingAids& EditingAids() const { return *m_aids; }
    // The status bar's spelling panel: the picture of the Spell Checker command, drawn disabled
    // while spelling is off or not used at all.
    QLabel* SpellPanel() const { return lblSpell; }
    bool SpellPanelShowsOn() const { return m_spellPanelOn; }

private:
    void StartEditingAids();
    void UpdateSpellPanel();
    // A click on the spelling panel: the Spell Checker command, or, while the checker is not
    // used at all, its settings.
    void SpellPanelClicked();
    // The spelling popup instead of the editor's own, for an underlined word; false otherwise.
    bool ShowSpellingMenu(const QPoint& globalPos);

    TEditingAids* m_aids = nullptr; // a child
    QLabel* lblSpell = nullptr;
    bool m_spellPanelOn = false;
    qint64 m_spellPanelKey = -1;

    // ---- Text tools (dlgMainTextTools.cpp) ----
public:
    // The marker toolbar's text box.
    QLineEdit* MarkerBox() const { return edtMarker; }
    // The watcher of the active page's file (a child).
    TCRC32Thread& ChecksumWatcher() const { return *m_crcWatcher; }

    // Replaces the start of the desktop's browser for View in Browser (tests).
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // View in Browser: saves a modified page first; false when nothing was shown.
    bool ViewInBrowser(TPageSource& page);

private:
    void CreateInsertActions();
    void CreateHtmlActions();
    void CreateMarker();
    // Moves to the start of a line, nothing selected, with the line in the middle of the view.
    void GoToLineCentred(TFormSource& form, int line);
    void StartChecksumWatcher();
    // The active editor page's file and checksum; empty for none or an untitled page.
    std::pair<QString, QString> WatchedFile() const;
    // The watcher's report: asks whether to reload the active page.
    void ActiveFileChanged(const QString& fileName, const QString& checksum);

    // The Sort dialog's choices, for the running program only.
    TSortSettings m_sortSettings;
    TCRC32Thread* m_crcWatcher = nullptr;
    bool m_askingReload = false;
    std::function<bool(const QUrl&)> m_openUrl;
    TMarkerHighlighter* m_marker = nullptr; // a child
    QLineEdit* edtMarker = nullptr;         // on the marker toolbar

    // ---- Printing, export and RTF import (dlgMainPrinting.cpp) ----
public:
    // Also what scripts print and preview through.
    TPrintCommands& PrintCommands() const { return *m_print; }

private:
    // "/p" prints the active page on the current printer and closes the window; "/pp" opens its
    // preview once the window is up.
    void RunStartupPrinting(TStartupAction action);

    TPrintCommands* m_print = nullptr; // a child

    // ---- Scripts (dlgMainScripts.cpp) ----
public:
    TScriptHost& Scripts() const { return *m_scripts; }
    // Runs the text with the script engine: JavaScript when isJScript, else refused with a
    // message. False when it did not run to its end.
    bool RunScript(const QString& text, bool isJScript);
    // Runs a script of the scripts folders by name, as the selector's Run does.
    bool RunNamedScript(const QString& name);
    // Runs a script file given by path (--run-script): JavaScript when it ends in ".js".
    bool RunScriptFile(const QString& path);
    // Each slot command shows exactly when its slot names a script that exists.
    void RefreshSlotCommands();
    // The selector; after it closes, the slots are stored and refreshed, and a script chosen
    // with Run runs.
    void ShowScriptSelector();

    bool RunCommandByName(const QString& name) override;
    bool OpenDocument(const QString& fileName) override;
    bool IsFullScreen() const override { return IsFullScreenMode(); }
    std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                     const QString& preset) override;
    int SelectItem(const QString& caption, const QString& description,
                   const QStringList& items) override;
    void SetCharset(int index) override { ChooseCharset(index); }
    void GoToLineCentred(int line) override;
    void ExpandTemplateAtCaret() override;
    QString WordAtMouse() const override;
    QString WordAtRowCol(int column, int row) const override;
    void ConsoleExecute(const QString& command) override;
    void SetConsoleVisible(bool visible) override;
    QString ConsoleText() const override;
    TPrintOperations* PrintOperations() override;

private:
    void RunSlot(int slot);
    // Where the Escape key stops a running script: read from the X server, when the program
    // runs on one.
    void InstallScriptStopKey();

    TScriptHost* m_scripts = nullptr; // a child

    // ---- The console panel (dlgMainConsole.cpp) ----
public:
    TConsolePanel* ConsolePanel() const { return pnlConsole; }

private:
    // The active document's folder becomes the console's when it changed and no run is going
    // on; a run going on is left alone and the next one starts there.
    void ConsoleFollowActivePage();

    TConsolePanel* pnlConsole = nullptr;
    // ---- Web validator and fold-scan worker (dlgMainWebTools.cpp) ----
public:
    TPanelMessages* MessagesPanel() const { return pnlMessages; }
    TValidatorThread& ValidatorThread() const { return *m_validator; }
    TScanKeywordThread& FoldScanThread() const { return *m_foldScanner; }
    // Asks the fold-scan worker for a run when the active text window folds, and the validator
    // when "WebValidator" is on: after every text change, page activation and window closing.
    void WakeWorkers();

private:
    // The validator's run: a copy of the active page's text, validated in the worker's thread so
    // that typing never waits for it, and the rows shown if that page is still the active one.
    bool PrepareValidation(TValidationRun& run);
    void ShowValidation(const TValidationRun& run);
    void StopWebToolsWorkers();

    TPanelMessages* pnlMessages = nullptr;       // a child
    TValidatorThread* m_validator = nullptr;     // a child
    TScanKeywordThread* m_foldScanner = nullptr; // a child

    // ---- Version control (dlgMainVersionControl.cpp) ----
public:
    // Asks for a commit message about a file; empty: cancelled.
    using TCommitMessageChooser = std::function<QString(const QString& fileName)>;
    // Replaces the commit message dialog (tests).
    void SetCommitMessageChooser(TCommitMessageChooser chooser)
    {
        m_chooseCommitMessage = std::move(chooser);
    }
    TVcsRunner& VcsRunner() const { return *m_vcsRunner; }
    // The page the last command's output went to; nullptr when none or closed.
    TPageSource* VcsResultPage() const;

private:
    // The client bound for the active page: its working copy's, else one that is installed.
    TVcsKind ActiveVcsKind() const;
    void RunVersionControl(TVcsCommand command, bool savesFirst, bool needsFile);
    void VersionControlFinished(bool ok, const QString& output);

    TVcsRunner* m_vcsRunner = nullptr; // a child
    TCommitMessageChooser m_chooseCommitMessage;
    TVcsCommand m_vcsCommand = TVcsCommand::vcAbout;
    QString m_vcsFile;
    QString m_vcsTitle;
    QString m_vcsCommandLines; // "> program arguments" a line, for the console
    TPageSource* m_vcsResult = nullptr;
    mutable QString m_vcsKindFile; // the file ActiveVcsKind last looked at
    mutable TVcsKind m_vcsKind = TVcsKind::vkNone;
    mutable bool m_vcsKindKnown = false;
    mutable bool m_vcsClientsKnown = false;
    mutable bool m_vcsGitInstalled = false;
    mutable bool m_vcsSvnInstalled = false;

    // ---- Snapshots of unsaved pages and their recovery (dlgMainRecovery.cpp) ----
public:
    // This run's snapshots; nullptr when they are off or could not be started.
    TRecoveryManager* Recovery() const { return m_recovery; }
    // The recovery list; nullptr while none shows.
    TRecoveryDialog* RecoveryDialog() const;
    // Looks for the snapshots of runs that ended without a clean exit and shows the list when
    // there are any (at the first showing).
    void OfferRecovery();

private:
    void StartRecovery();
    void FinishRecovery();

    TRecoveryManager* m_recovery = nullptr; // a child
    QPointer<TRecoveryDialog> m_recoveryDialog;
    QString m_recoveryWarning; // why snapshots could not be started, said at the first showing

    // ---- Help (dlgMainHelp.cpp) ----
    // Opens an address with the desktop (or the tests' opener); a failure is reported.
    bool OpenHelpUrl(const QUrl& url);

    // ---- Menus, toolbars, layouts, tab strip menu (dlgMainMenus.cpp) ----

public:
    // The tab strip's context menu; it pops up on a right click on the strip.
    QMenu* TabStripMenu() const { return mnuTabStrip; }

private:
    void CreateTabStripActions();
    void CreateToolbars();
    // Docks the toolbars in their first places, rows and visibility (the tab strip last).
    void PlaceToolbars();
    // dlgMainAppearance.cpp
    bool CanCarryButton(const QString& command) const;
    void FillToolbarButtons(QToolBar* bar, const QStringList& buttons);
    void RestoreToolbarButtons();
    QList<TCustomizerCategory> CommandCategories() const;
    // The customizer's item and Reset Toolbars, at the end of a menu.
    void AddToolbarMenuItems(QMenu* menu, bool named);
    // Interface Style: the theme chooser; the theme chosen is stored after OK.
    void ChooseTheme();
    // After a theme change (the window's palette changed): the editors, hex controls and console
    // take the new system colours.
    void FollowTheme();
    // Between a dark and a light theme: offers the highlighters' colours that match (once for
    // the dark ones; the light ones back only when the dark ones were taken).
    void OfferMatchingColors(bool dark);
    // The dark colours for every scheme without stored colours of the user's, or the built-in
    // colours back for every scheme that still has exactly the dark ones.
    void UseDarkColors(bool dark);
    void BuildMenuBar();
    void CreateTabStripMenu();
    void ShowTabStripMenu(const QPoint& position);
    void RebuildWindowList();
    void RebuildRelatedFiles();
    // dlgMainToolbars.cpp
    void SetActionIcons();
    void CreateToolbarsMenu();
    void AttachToolbarDropDowns();
    void AttachToolbarDropDowns(QToolBar* bar);
    void UpdateOpenDropDowns();
    void DockTabStrip(Qt::ToolBarArea area);
    void FollowTabStripDock();
    // The stored layouts, at the moments of the window's life: the toolbar layout ("Toolbars")
    // is restored at creation and saved at destruction, the panel layout ("Dock\") restored at
    // the first showing and saved at closing.
    void RestoreToolbarLayout();
    void SaveToolbarLayout();
    void RestoreDockLayout();
    void SaveDockLayout();
    void ApplyLayoutState(const QByteArray& state, bool statusBarShown);

    QMenu* mnuTabStrip = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* sMenuToolbars = nullptr;
    QList<QAction*> m_windowListItems;  // children of mnuWindow
    QList<QAction*> m_relatedFileItems; // children of mnuTabStrip
    // The highest serial of the stored layouts; each save takes the next, so the newer of the two
    // is known at the first showing.
    qint32 m_layoutSerial = 0;

    void InstallWindow(TFormCustom* form);
    void SubWindowActivated(QMdiSubWindow* window);
    void TabChosen(int index);
    void UpdateTabStripVisibility();
    void UpdateStatusBar();
    void ClearDocumentPanels();
    QLabel* AddStatusPanel(const char* name);
    void Log(const QString& line) const;

    std::unique_ptr<TLockKeys> m_lockKeys;
    QTimer* m_lockTimer = nullptr; // a child; reads the locks four times a second
    QLabel* lblNumLock = nullptr;
    QLabel* lblCapsLock = nullptr;

    bool TrayAvailable() const;
    void HideToTrayWhenMinimized();
    QSystemTrayIcon* m_trayIcon = nullptr; // a child
    std::function<bool()> m_trayAvailable;
    bool m_hidingToTray = false;

    QMdiArea* mdiArea = nullptr;
    QToolBar* tbTabStrip = nullptr;
    TTabStrip* tsTabs = nullptr;
    QLabel* lblStatusNote = nullptr;
    QLabel* lblCaret = nullptr;
    QLabel* lblInsertMode = nullptr;
    QLabel* lblScheme = nullptr;
    QLabel* lblCharset = nullptr;
    QLabel* lblLineBreak = nullptr;
    QLabel* lblSize = nullptr;
    QStandardItemModel* m_windowList = nullptr;
    QItemSelectionModel* m_windowListSelection = nullptr;
    std::unique_ptr<TWindowViews> m_views;
    TActionList* m_actions = nullptr; // a child
    TPageCollector& m_pages;
    THandOffReceiver m_receiver;
    TRecentFiles m_recentFiles;
    TInstanceEndpoint* m_endpoint = nullptr;
    std::optional<TCommandLine> m_startupCommandLine;
    TSaveNameChooser m_chooseSaveName;
    QIcon m_documentIcon; // every child window's, made once: the style makes it slowly
    bool m_shown = false;
    bool m_destroying = false; // the windows are being deleted: no view follows them
    int m_requestedColumn = -1;
    int m_requestedLine = -1;
    // TESSARY_TEST_OPEN_LOG: a file that gets a line for every open, so tests that run the
    // program as a process can see what it opened.
    QString m_openLog;
};
