// TMainDialog: the text tools. Case changes, tabs and spaces, sorting, blank lines, indenting and
// the matching bracket, Evaluate Selection: each acts on the active text page only, and with any
// other page or none it is disabled. File Statistics, and the checksum watcher that asks whether
// to reload the active page's file when another program changed it.

#include "shell/dlgMain.h"

#include "base/uCommandNames.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "platform/uDesktop.h"
#include "platform/wdgSourceEditor.h"
#include "shell/wdgActionList.h"
#include "texttools/dlgGoto.h"
#include "texttools/dlgInsertCharacters.h"
#include "texttools/dlgSortDirection.h"
#include "texttools/dlgStatistic.h"
#include "texttools/uCRC32Thread.h"
#include "texttools/uHtmlTools.h"
#include "texttools/uInsertCommands.h"
#include "texttools/uParsedFunction.h"
#include "texttools/uTextTransform.h"
#include "texttools/wdgMarker.h"

#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QUrl>

namespace
{

// The busy cursor while a command works through a document.
class TBusyCursor
{
public:
    // The override cursor is pushed on construction and popped on destruction, so it is restored
    // even when the command returns early or throws.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is forbidden, so each push is matched by exactly one restore.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

struct TCaseCommand {
    const char* Name;
    const char* Caption;
    QKeyCombination Key;
    TCaseChange Change;
};
// Each row becomes one command; all four shortcuts are Ctrl+Shift with a letter.
constexpr TCaseCommand cCaseCommands[] = {
    {cmd::actFormatUpperCase, "Upper Case", Qt::CTRL | Qt::SHIFT | Qt::Key_U, TCaseChange::ccUpper},
    {cmd::actFormatLowerCase, "Lower Case", Qt::CTRL | Qt::SHIFT | Qt::Key_L, TCaseChange::ccLower},
    {cmd::actFormatTitleCase, "Title Case", Qt::CTRL | Qt::SHIFT | Qt::Key_T, TCaseChange::ccTitle},
    {cmd::actFormatToggleCase, "Toggle Case", Qt::CTRL | Qt::SHIFT | Qt::Key_Y,
     TCaseChange::ccToggle},
};

struct TTagCommand {
    const char* Name;
    const char* Caption;
    const char* Template;
};
// Each template contains exactly one '|' and is handed unchanged to InsertTag. The form template
// breaks its lines with "\r\n".
constexpr TTagCommand cTagCommands[] = {
    {cmd::actHTMLBold, "HTML Bold", "<b>|</b>"},
    {cmd::actHTMLItalic, "HTML Italic", "<i>|</i>"},
    {cmd::actHTMLUnderline, "HTML Underline", "<u>|</u>"},
    {cmd::actHTMLAlignLeft, "HTML Align Left", "<p align=\"left\">|</p>"},
    {cmd::actHTMLAlignCenter, "HTML Align Center", "<p align=\"center\">|</p>"},
    {cmd::actHTMLAlignRight, "HTML Align Right", "<p align=\"right\">|</p>"},
    {cmd::actHTMLAlignJustify, "HTML Align Justify", "<p align=\"justify\">|</p>"},
    {cmd::actHTMLIndents, "HTML Increase Indents",
     "<p dir=\"ltr\" style=\"margin-left: 20px; margin-right: 0px\">|</p>"},
    {cmd::actHTMLAnchor, "HTML Anchor", "<a name=\"|\"></a>"},
    {cmd::actHTMLComment, "HTML Comment", "<!--|-->"},
    {cmd::actHTMLImage, "HTML Image", "<img src=\"|\">"},
    {cmd::actHTMLForm, "HTML Form", "<form name=\"\" action=\"\" method=\"post\">\r\n|\r\n</form>"},
    {cmd::actHTMLButton, "HTML Button", "<input type=\"button\" |>"},
    {cmd::actHTMLTextField, "HTML Text Field", "<input type=\"text\" |>"},
    {cmd::actHTMLPasswordField, "HTML Password Field", "<input type=\"password\" |>"},
    {cmd::actHTMLHidden, "HTML Hidden", "<input type=\"hidden\" |>"},
    {cmd::actHTMLTextArea, "HTML Text Area", "<textarea>|</textarea>"},
    {cmd::actHTMLCheckBox, "HTML Checkbox", "<input type=\"checkbox\" name=\"|\" value=\"\">"},
    {cmd::actHTMLRadionButton, "HTML Radion Button",
     "<input type=\"radio\" name=\"|\" value=\"\">"},
    {cmd::actHTMLImageButton, "HTML Image Button", "<input type=\"image\" src=\"|\">"},
};

// The colour dialog keeps the last colour chosen for the next time.
QColor& LastChosenColor()
{
    // The colour starts as black and is kept for the life of the program. Insert Color and HTML
    // Foreground Color share it.
    static QColor color = Qt::black;
    return color;
}

std::optional<QColor> ChooseColor(QWidget* parent)
{
    // A cancelled dialog gives an invalid colour, which becomes nullopt and leaves the last colour
    // unchanged.
    const QColor color = QColorDialog::getColor(LastChosenColor(), parent);
    if (!color.isValid())
        return std::nullopt;
    LastChosenColor() = color;
    return color;
}

// What the commands of a text page share: they run on the active text window and are enabled
// while there is one.
struct TTextCommands {
    // This is a reference, and the handlers built from it capture the window by reference, so they
    // must not outlive it.
    TMainDialog& Window;

    // Only a source form that is not closing counts. A form being torn down is treated like no
    // form, so commands neither run on it nor stay enabled.
    static TFormSource* ActiveForm(const TMainDialog& window)
    {
        auto* form =
            dynamic_cast<TFormSource*>(TMainDialog::FormOfPage(window.Pages().ActivePage()));
        return form && !form->IsClosing() ? form : nullptr;
    }
    // The form is looked up when the action triggers, not when it is built, so the handler follows
    // whichever window is active.
    TActionList::TExecuteHandler On(std::function<void(TFormSource&)> run) const
    {
        return [&window = Window, run = std::move(run)] {
            if (TFormSource* form = ActiveForm(window))
                run(*form);
        };
    }
    TActionList::TUpdateHandler Enabled() const
    {
        return [&window = Window](QAction& action) {
            action.setEnabled(ActiveForm(window) != nullptr);
        };
    }
};

} // namespace

void TMainDialog::CreateTextToolsActions()
{
    CreateInsertActions();
    CreateHtmlActions();
    TActionList& actions = Actions();
    const TTextCommands commands{*this};
    const auto onText = [commands](std::function<void(TFormSource&)> run) {
        return commands.On(std::move(run));
    };
    const TActionList::TUpdateHandler enabledForText = commands.Enabled();
    // Sort and Evaluate need a selected range on the active source form, not just a text page.
    const auto enabledForSelection = [this](QAction& action) {
        const TFormSource* form = ActiveSourceForm();
        action.setEnabled(form && form->Page().SelAvail());
    };

    for (const TCaseCommand& command : cCaseCommands)
        actions.Add(command.Name, QString::fromLatin1(command.Caption), QKeySequence(command.Key),
                    onText([change = command.Change](TFormSource& form) {
                        ChangeCaseInPage(form.Page(), change);
                    }),
                    enabledForText);

    actions.Add(cmd::actEditTabToSpace, QStringLiteral("Tabs to Spaces"), {},
                onText([](TFormSource& form) {
                    // The busy cursor lasts until the lambda returns.
                    const TBusyCursor busy;
                    // The conversion uses the active editor's own tab width.
                    TabsToSpacesInPage(form.Page(), form.Editor().TabWidth());
                }),
                enabledForText);
    actions.Add(cmd::actEditSpaceToTabs, QStringLiteral("Spaces to Tabs"), {},
                onText([](TFormSource& form) {
                    const TBusyCursor busy;
                    SpacesToTabsInPage(form.Page(), form.Editor().TabWidth());
                }),
                enabledForText);
    actions.Add(cmd::actEditRemoveSpaceLines, QStringLiteral("Delete Blank Lines"), {},
                onText([](TFormSource& form) {
                    const TBusyCursor busy;
                    DeleteBlankLinesInPage(form.Page());
                }),
                enabledForText);
    actions.Add(cmd::actEditSort, QStringLiteral("Sort Selection..."), {},
                onText([this](TFormSource& form) {
                    // The dialog starts from the last settings. If it is cancelled, m_sortSettings
                    // is left unchanged.
                    TDialogSortDirection dialog(m_sortSettings, this);
                    if (dialog.exec() != QDialog::Accepted)
                        return;
                    m_sortSettings = dialog.Settings();
                    const TBusyCursor busy;
                    SortSelectionInPage(form.Page(), m_sortSettings);
                }),
                enabledForSelection);
    // One step of indentation: a blank where the editor types blanks for tabs, else a tab.
    actions.Add(
        cmd::actEditIncIndent, QStringLiteral("Increase Indent"), {}, onText([](TFormSource& form) {
            // A page whose editor is set to type blanks for tabs indents by one space; otherwise
            // it indents by one tab.
            const bool blanks = form.Editor().Flag(TEditorFlag::efTabsToSpaces);
            IndentLinesInPage(form.Page(), blanks ? QStringLiteral(" ") : QStringLiteral("\t"));
        }),
        enabledForText);
    actions.Add(cmd::actEditDecIndent, QStringLiteral("Decrease Indent"), {},
                onText([](TFormSource& form) { UnindentLinesInPage(form.Page()); }),
                enabledForText);
    actions.Add(cmd::actFormatBrack, QStringLiteral("Find Bracket"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
                onText([](TFormSource& form) { form.Editor().MoveToMatchingBracket(); }),
                enabledForText);
    CreateMarker();
    actions.Add(cmd::actEditCalc, QStringLiteral("Evaluate Selection"),
                QKeySequence(Qt::CTRL | Qt::Key_Return),
                onText([](TFormSource& form) { EvaluateSelectionInPage(form.Page()); }),
                enabledForSelection);
}

void TMainDialog::CreateFileInfoActions()
{
    Actions().Add(
        cmd::actFileStat, QStringLiteral("File Statistics"), QKeySequence(Qt::CTRL | Qt::Key_I),
        [this] {
            // The command is enabled for any active window, but it does nothing unless that
            // window's page is an editor page.
            auto* page = dynamic_cast<TPageEditor*>(m_pages.ActivePage());
            if (!page)
                return;
            TDialogStatistic dialog(*page, this);
            dialog.exec();
            // Read-only is applied after the dialog closes, and a command update is then scheduled
            // so commands that depend on read-only state catch up.
            dialog.ApplyReadOnly();
            Actions().ScheduleUpdate();
        },
        [this](QAction& action) { action.setEnabled(mdiArea->activeSubWindow() != nullptr); });

    // The watcher asks WatchedFile for the current file. Registering it with m_workers lets
    // TWorkerPause halt it during a reload.
    m_crcWatcher = new TCRC32Thread(this);
    m_crcWatcher->setObjectName(QStringLiteral("CRC32Thread"));
    m_crcWatcher->SetProvider([this] { return WatchedFile(); });
    m_workers.Register(m_crcWatcher);
    // The receiver lives in the main thread, so Qt's automatic connection queues the report there.
    connect(m_crcWatcher, &TCRC32Thread::FileChanged, this, &TMainDialog::ActiveFileChanged);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        // Activation signals sent while the window is being destroyed are ignored.
        if (!m_destroying) {
            // An untitled page or a non-editor page gives an empty pair, so nothing is watched.
            const auto [fileName, checksum] = WatchedFile();
            m_crcWatcher->Watch(fileName, checksum);
        }
    });
}

void TMainDialog::StartChecksumWatcher()
{
    const auto [fileName, checksum] = WatchedFile();
    m_crcWatcher->Watch(fileName, checksum);
    // The watch is set before the thread starts, so its first pass already has a file.
    m_crcWatcher->start(QThread::LowPriority);
}

std::pair<QString, QString> TMainDialog::WatchedFile() const
{
    const auto* page = dynamic_cast<const TPageEditor*>(m_pages.ActivePage());
    if (!page || page->IsUntitled())
        return {};
    return {page->GetFileName(), page->GetChecksum()};
}

void TMainDialog::ActiveFileChanged(const QString& fileName, const QString& checksum)
{
    auto* page = dynamic_cast<TPageEditor*>(m_pages.ActivePage());
    // A report for a file that is no longer the active page's file is dropped. m_askingReload
    // stops a second question while the first one is open.
    if (m_askingReload || m_destroying || !page || page->GetFileName() != fileName)
        return;
    // If the checksums are equal, the code only re-arms the watch below.
    if (page->GetChecksum() != checksum) {
        // The question runs the event loop: the window may close meanwhile.
        const QPointer<TFormCustom> form = FormOfPage(page);
        m_askingReload = true;
        const int answer = MessageBox(
            QStringLiteral("File %1 was changed.  Reload now?").arg(ExtractFileName(fileName)),
            MB_YESNO | MB_ICONQUESTION);
        m_askingReload = false;
        // If the window closed or its page changed during the question, nothing is reloaded or
        // recorded.
        if (!form || form->IsClosing() || form->EditorPage() != page)
            return;
        if (answer == IDYES) {
            // The workers stay paused until the reload has finished and the pause leaves scope.
            const TWorkerPause pause(m_workers);
            page->Reload();
            UpdateStatusBar();
        } else {
            // Answering No keeps the text but records the new checksum, so the same change is not
            // asked about again.
            page->SetChecksum(checksum);
        }
    }
    // The watch is re-armed with the page's current checksum, which is the reloaded one or the one
    // just stored.
    const auto [watched, known] = WatchedFile();
    m_crcWatcher->Watch(watched, known);
}

void TMainDialog::CreateInsertActions()
{
    TActionList& actions = Actions();
    const TTextCommands commands{*this};
    const auto onText = [commands](std::function<void(TFormSource&)> run) {
        return commands.On(std::move(run));
    };
    const TActionList::TUpdateHandler enabledForText = commands.Enabled();

    actions.Add(cmd::actEditDateTime, QStringLiteral("Date/Time"), QKeySequence(Qt::Key_F5),
                onText([](TFormSource& form) {
                    form.Page().InsertText(DateTimeText(QDateTime::currentDateTime()));
                }),
                enabledForText);
    actions.Add(cmd::actEditInsertGUID, QStringLiteral("Insert GUID"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), onText([](TFormSource& form) {
                    // An empty GUID text inserts nothing.
                    if (const QString guid = GuidText(QUuid::createUuid()); !guid.isEmpty())
                        form.Page().InsertText(guid);
                }),
                enabledForText);
    actions.Add(cmd::actEditInsertCurrentFileName, QStringLiteral("Insert File Name"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), onText([](TFormSource& form) {
                    form.Page().InsertText(form.Page().GetFileName());
                }),
                enabledForText);
    actions.Add(
        cmd::actEditInsertFile, QStringLiteral("Insert File..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), onText([this](TFormSource& form) {
            // Only the first chosen file is inserted; cancelling inserts nothing.
            const TOpenChoice choice = ChooseFilesToOpen();
            if (choice.Files.isEmpty())
                return;
            QString error;
            const std::optional<QString> text = FileTextToInsert(choice.Files.first(), &error);
            if (!text) {
                MessageBox(
                    QStringLiteral("%1 could not be read: %2").arg(choice.Files.first(), error),
                    MB_OK | MB_ICONERROR);
                return;
            }
            const TBusyCursor busy;
            form.Page().InsertText(*text);
        }),
        enabledForText);
    actions.Add(cmd::actEditInsertColor, QStringLiteral("Insert Color..."),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), onText([this](TFormSource& form) {
                    if (const std::optional<QColor> color = ChooseColor(this))
                        form.Page().InsertText(
                            HtmlColorText(color->red(), color->green(), color->blue()));
                }),
                enabledForText);
    actions.Add(cmd::actEditInsertCharacter, QStringLiteral("Insert Characters..."), {},
                onText([this](TFormSource& form) {
                    TDialogInsertCharacters dialog(form.Editor().font(), this);
                    if (dialog.exec() != QDialog::Accepted)
                        return;
                    if (const QString text = dialog.Result(); !text.isEmpty())
                        form.Page().InsertText(text);
                }),
                enabledForText);
    actions.Add(cmd::actEditGotoLine, QStringLiteral("Go to Line..."),
                QKeySequence(Qt::CTRL | Qt::Key_G), onText([this](TFormSource& form) {
                    TDialogGoto dialog(form.Page().CaretLine(), this);
                    // At the bottom-left of the window, above the status bar.
                    const QRect frame = frameGeometry();
                    // A hidden status bar takes no room.
                    const int statusHeight = statusBar()->isVisible() ? statusBar()->height() : 0;
                    // With the frame at top 100 and height 800, a dialog 120 high and a status bar
                    // 22 high, y is 100 + 800 - 120 - 22 - 5 = 753, and x is 5 px in from the
                    // frame's left edge.
                    dialog.move(frame.left() + 5, frame.top() + frame.height() -
                                                      dialog.frameGeometry().height() -
                                                      statusHeight - 5);
                    if (dialog.exec() != QDialog::Accepted)
                        return;
                    GoToLineCentred(form, GotoLineNumber(dialog.LineText(), form.Page().CaretLine(),
                                                         form.Page().LineCount()));
                }),
                enabledForText);
}

void TMainDialog::GoToLineCentred(TFormSource& form, int line)
{
    TPageSource& page = form.Page();
    // The selection is first collapsed to its end, so the move starts with nothing selected.
    page.Buffer().SetSelection(page.SelEnd(), page.SelEnd());
    page.GoToLine(line);
    const TSourceEditor& editor = form.Editor();
    const int shown = std::max(editor.LastShownLine() - editor.FirstShownLine() + 1, 1);
    page.SetTopLine(std::max(line - shown / 2, 1));
}

void TMainDialog::CreateHtmlActions()
{
    TActionList& actions = Actions();
    const TTextCommands commands{*this};
    const auto onText = [commands](std::function<void(TFormSource&)> run) {
        return commands.On(std::move(run));
    };
    const TActionList::TUpdateHandler enabledForText = commands.Enabled();
    // Beautify and HTML to Text also need the page to be writable, not only active.
    const auto enabledForWritable = [this](QAction& action) {
        const TFormSource* form = ActiveSourceForm();
        action.setEnabled(form && !form->Page().GetReadOnly());
    };

    actions.Add(cmd::actEditBeautyHTML, QStringLiteral("Beautify HTML"), {},
                onText([](TFormSource& form) {
                    const TBusyCursor busy;
                    FormatHtmlInPage(form.Page(), THtmlFormat::hfBeautify);
                }),
                enabledForWritable);
    actions.Add(cmd::actEditHTMLText, QStringLiteral("HTML to Text"), {},
                onText([](TFormSource& form) {
                    const TBusyCursor busy;
                    FormatHtmlInPage(form.Page(), THtmlFormat::hfText);
                }),
                enabledForWritable);

    for (const TTagCommand& command : cTagCommands)
        actions.Add(command.Name, QString::fromLatin1(command.Caption), {},
                    onText([tag = QString::fromLatin1(command.Template)](TFormSource& form) {
                        InsertTag(form.Page(), tag);
                    }),
                    enabledForText);
    // Both list commands share these item parts and differ only in the outer tag.
    const QString itemPrefix = QStringLiteral("\t<li>");
    const QString itemSuffix = QStringLiteral("</li>");
    actions.Add(
        cmd::actHTMLBullets, QStringLiteral("HTML Bullets"), {}, onText([=](TFormSource& form) {
            InsertListTag(form.Page(), QStringLiteral("<ul>\r\n|</ul>"), itemPrefix, itemSuffix);
        }),
        enabledForText);
    actions.Add(
        cmd::actHTMLNumbering, QStringLiteral("HTML Numbering"), {}, onText([=](TFormSource& form) {
            InsertListTag(form.Page(), QStringLiteral("<ol>\r\n|</ol>"), itemPrefix, itemSuffix);
        }),
        enabledForText);
    actions.Add(cmd::actHTMLForegroudColor, QStringLiteral("HTML Foregroud Color"), {},
                onText([this](TFormSource& form) {
                    if (const std::optional<QColor> color = ChooseColor(this))
                        InsertTag(form.Page(), ColorAttributeTemplate(color->red(), color->green(),
                                                                      color->blue()));
                }),
                enabledForText);
    actions.Add(cmd::actHTMLBrowse, QStringLiteral("View in Browser"), {},
                onText([this](TFormSource& form) { ViewInBrowser(form.Page()); }), enabledForText);
    // Every action registered so far whose object name starts with "actHTML" is tagged Internet.
    // Actions added after this point are not tagged.
    for (QAction* action : actions.Actions())
        if (action->objectName().startsWith(QLatin1String("actHTML")))
            action->setProperty("category", QStringLiteral("Internet"));
}

bool TMainDialog::ViewInBrowser(TPageSource& page)
{
    // A modified page is saved first; a page that has no file, or whose save failed, is not
    // shown: the browser would show nothing or an older text.
    if (page.GetModified() || page.IsUntitled()) {
        // The state is checked again after saving, because a save that returned true might still
        // leave the page modified or untitled.
        if (!SaveActivePage() || page.GetModified() || page.IsUntitled())
            return false;
    }
    const QUrl url = QUrl::fromLocalFile(QFileInfo(page.GetFileName()).absoluteFilePath());
    // When m_openUrl is set it replaces the desktop service; either result decides whether the
    // error box is shown.
    if (m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url))
        return true;
    MessageBox(QStringLiteral("No web browser could be started for %1.").arg(page.GetFileName()),
               MB_OK | MB_ICONERROR);
    return false;
}

void TMainDialog::CreateMarker()
{
    m_marker = new TMarkerHighlighter(this);
    edtMarker = new QLineEdit(this);
    edtMarker->setObjectName(QStringLiteral("edtMarker"));
    edtMarker->setFixedWidth(120);
    edtMarker->setClearButtonEnabled(true);
    const auto markActive = [this] {
        if (TFormSource* form = ActiveSourceForm())
            m_marker->Attach(&form->Editor());
        // The marker text is always updated, but it is attached only to an active source editor.
        m_marker->SetMarker(edtMarker->text());
    };
    connect(edtMarker, &QLineEdit::textChanged, this, markActive);
    connect(edtMarker, &QLineEdit::returnPressed, this, markActive);
    // The command carries the text box; running it does nothing.
    QAction* marker = Actions().Add(
        cmd::actUpdateMarker, QStringLiteral("Marker"), {}, [] {},
        [this](QAction& action) {
            const TFormSource* form = ActiveSourceForm();
            // Marking is disabled while word wrap is on, and the text box is greyed out with the
            // command.
            const bool enabled = form && !form->Page().WordWrap();
            action.setEnabled(enabled);
            edtMarker->setEnabled(enabled);
        });
    // The "toolbarWidget" property holds the line edit that the command carries.
    marker->setProperty("toolbarWidget", QVariant::fromValue<QObject*>(edtMarker));
    // The marker follows the active window, but not during destruction.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        if (TFormSource* form = ActiveSourceForm(); form && !m_destroying)
            m_marker->Attach(&form->Editor());
    });
    // Toggling word wrap makes the marker redraw on the active editor.
    if (QAction* wrap = Action(cmd::actFormatWordWrap))
        connect(wrap, &QAction::triggered, this, [this] {
            if (TFormSource* form = ActiveSourceForm())
                m_marker->Refresh(&form->Editor());
        });
}
