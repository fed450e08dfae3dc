/*
 * Implements the methods scripts call on the Application, Editor and Console objects. A method
 * that takes arguments converts them with ScriptString, ScriptInteger or ScriptBoolean inside
 * Call, so a failed conversion becomes a script error before anything on screen changes; methods
 * without arguments skip Call. Page state comes from the page collector, either the active editor
 * page or the narrower active text page, and both may be nullptr. Work that needs the window goes
 * through the window operations, which may be null, and many actions just run a named command. A
 * missing page or window never raises an error; the method does nothing, or returns an empty
 * string, false, 0 or -1.
 */
#include "scripting/uScriptObjects.h"

#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "base/uUtils.h"
#include "documents/uPageCollector.h"
#include "documents/uPageSource.h"
#include "documents/uPrintOperations.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uSearchOptions.h"
#include "platform/uDesktop.h"
#include "platform/uLockKeys.h"
#include "scripting/uScriptOperations.h"
#include "scripting/uScriptStorage.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

// The window pointer may be null, so each method that uses Window() checks it first.
TScriptObjectBase::TScriptObjectBase(TPageCollector& pages, TScriptWindowOperations* window,
                                     QObject* parent)
    : TScriptObject(parent)
    , m_pages(pages)
    , m_window(window)
{
}

// Can be nullptr while an editor page is active; isCurrentWindowHex treats exactly that case as a
// hex page.
TPageSource* TScriptObjectBase::TextPage() const
{
    return m_pages.ActiveTextPage();
}

// ---- Application ----

int VersionNumber(const QString& version)
{
    // Drops every dot and reads the rest as one integer: "2.5.1" gives 251 and "2.10" gives 210.
    // Any other character makes toInt fail, and the result is 0.
    QString digits = version;
    digits.remove(u'.');
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : 0;
}

QStringList SplitScriptList(const QString& list)
{
    // Splits at ';', trims each piece and drops empty ones: " a; ;b;" gives ["a", "b"]. A list of
    // separators only gives an empty list.
    QStringList parts;
    for (const QString& part : list.split(u';')) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

// Keeps a reference to the dialog storage object, which Dialog() hands to scripts.
TApplicationWrapper::TApplicationWrapper(TPageCollector& pages, TScriptWindowOperations* window,
                                         TDialogStorageWrapper& dialog, QObject* parent)
    : TScriptObjectBase(pages, window, parent)
    , m_dialog(dialog)
{
}

QJSValue TApplicationWrapper::FileName()
{
    const TPageEditor* page = Pages().ActiveEditorPage();
    return QJSValue(page ? page->GetFileName() : QString());
}

QJSValue TApplicationWrapper::FileExt()
{
    const TPageEditor* page = Pages().ActiveEditorPage();
    return QJSValue(page ? page->GetExtension() : QString());
}

// Empty when there is no editor page or it has no file name. Otherwise this is the folder of the
// absolute path: "/tmp/notes/a.txt" gives "/tmp/notes".
QJSValue TApplicationWrapper::Path()
{
    const TPageEditor* page = Pages().ActiveEditorPage();
    if (!page || page->GetFileName().isEmpty())
        return QJSValue(QString());
    return QJSValue(QFileInfo(page->GetFileName()).absolutePath());
}

QJSValue TApplicationWrapper::Message(const QJSValue& caption, const QJSValue& message,
                                      const QJSValue& button)
{
    return Call([&] {
        const QString title = ScriptString(caption);
        const QString text = ScriptString(message);
        // Only the type and icon bits of the button flags reach the message box; any other bits a
        // script passes are dropped. The box's answer is returned.
        const int flags = ScriptInteger(button);
        return QJSValue(ShowMessageBox(title, text, flags & (MB_TYPEMASK | MB_ICONMASK)));
    });
}

QJSValue TApplicationWrapper::InputText(const QJSValue& caption, const QJSValue& text,
                                        const QJSValue& preset)
{
    return Call([&] {
        const QString title = ScriptString(caption);
        const QString prompt = ScriptString(text);
        const QString value = ScriptString(preset);
        // Without a window the preset comes back unchanged. A cancelled input (no value) also
        // returns the preset, so a script cannot tell a cancel from accepting the preset.
        if (!Window())
            return QJSValue(value);
        return QJSValue(Window()->InputText(title, prompt, value).value_or(value));
    });
}

QJSValue TApplicationWrapper::SelectItem(const QJSValue& caption, const QJSValue& description,
                                         const QJSValue& list)
{
    return Call([&] {
        const QString title = ScriptString(caption);
        const QString text = ScriptString(description);
        const QStringList items = SplitScriptList(ScriptString(list));
        // Returns -1 for an empty list (see SplitScriptList) or when there is no window; otherwise
        // it returns whatever the window's chooser returns.
        if (items.isEmpty() || !Window())
            return QJSValue(-1);
        return QJSValue(Window()->SelectItem(title, text, items));
    });
}

// Shared helper for the plain menu actions: runs the named command as if it were chosen, and does
// nothing without a window. The result is always undefined.
QJSValue TApplicationWrapper::Command(const char* name)
{
    if (Window())
        Window()->RunCommandByName(QString::fromLatin1(name));
    return {};
}

QJSValue TApplicationWrapper::New()
{
    return Command(cmd::actFileNew);
}

QJSValue TApplicationWrapper::Open(const QJSValue& fileName)
{
    return Call([&] {
        const QString name = ScriptString(fileName);
        // False for an empty name or no window; otherwise OpenDocument's result.
        return QJSValue(Window() && !name.isEmpty() && Window()->OpenDocument(name));
    });
}

QJSValue TApplicationWrapper::Save()
{
    TPageEditor* page = Pages().ActiveEditorPage();
    // False when there is no editor page.
    return QJSValue(page && page->Save());
}

QJSValue TApplicationWrapper::SaveAs(const QJSValue& fileName)
{
    return Call([&] {
        const QString name = ScriptString(fileName);
        TPageEditor* page = Pages().ActiveEditorPage();
        return QJSValue(page && !name.isEmpty() && page->SaveToFile(name));
    });
}

QJSValue TApplicationWrapper::Print()
{
    // Does nothing when there is no window or the window has no print operations.
    if (TPrintOperations* print = Window() ? Window()->PrintOperations() : nullptr)
        print->PrintActivePage();
    return {};
}

QJSValue TApplicationWrapper::PrintPreview()
{
    if (TPrintOperations* print = Window() ? Window()->PrintOperations() : nullptr)
        print->PreviewActivePage();
    return {};
}

QJSValue TApplicationWrapper::Close()
{
    return Command(cmd::actFileClose);
}

QJSValue TApplicationWrapper::CloseAll()
{
    return Command(cmd::actFileCloseAll);
}

QJSValue TApplicationWrapper::SaveAll()
{
    return Command(cmd::actFileSaveAll);
}

QJSValue TApplicationWrapper::ShowFindDialog()
{
    return Command(cmd::actEditFind);
}

QJSValue TApplicationWrapper::ShowReplaceDialog()
{
    return Command(cmd::actEditReplace);
}

QJSValue TApplicationWrapper::FindNext()
{
    return Command(cmd::actEditFindNext);
}

QJSValue TApplicationWrapper::FindPrev()
{
    return Command(cmd::actEditFindPrev);
}

QJSValue TApplicationWrapper::Find(const QJSValue& what)
{
    return Call([&] {
        const QString text = ScriptString(what);
        if (TPageEditor* page = Pages().ActiveEditorPage()) {
            // The text goes into the application-wide search options, so it stays as the current
            // search text after the script. It is stored only when an editor page is active.
            GetApplicationOptions().Search().SetText(text);
            page->SearchReplace(false, false);
        }
        return QJSValue();
    });
}

QJSValue TApplicationWrapper::FullScreen(const QJSValue& value)
{
    return Call([&] {
        const bool on = ScriptBoolean(value);
        // The full-screen command runs only when the state differs from the requested one, so
        // FullScreen(true) called twice switches only once.
        if (Window() && Window()->IsFullScreen() != on)
            Window()->RunCommandByName(QString::fromLatin1(cmd::actFormatFullScreen));
        return QJSValue();
    });
}

QJSValue TApplicationWrapper::CountWindow()
{
    // A negative page count reads as 0.
    return QJSValue(std::max(Pages().PageCount(), 0));
}

QJSValue TApplicationWrapper::isCurrentWindowHex()
{
    // The lower-case first letter does not matter to scripts, because the proxy front matches
    // names in any letter case.
    return QJSValue(Pages().ActiveEditorPage() != nullptr && Pages().ActiveTextPage() == nullptr);
}

QJSValue TApplicationWrapper::SetWindow(const QJSValue& index)
{
    return Call([&] {
        const int i = ScriptInteger(index);
        // An index outside 0..PageCount()-1, or one with no page, is ignored without an error.
        if (i >= 0 && i < Pages().PageCount())
            if (TPageCustom* page = Pages().PageAt(i))
                Pages().ShowPage(page);
        return QJSValue();
    });
}

QJSValue TApplicationWrapper::Version()
{
    return QJSValue(VersionNumber(ProgramVersion()));
}

QJSValue TApplicationWrapper::Dialog()
{
    // Goes through the context's Wrap, so the script sees the dialog storage behind the same
    // case-insensitive front as the named objects. Undefined when there is no context; Wrap also
    // gives undefined when no engine is running.
    return Context() ? Context()->Wrap(&m_dialog) : QJSValue();
}

QJSValue TApplicationWrapper::RunCommand(const QJSValue& name)
{
    return Call([&] {
        const QString command = ScriptString(name);
        // False for an empty name or no window; otherwise it returns what RunCommandByName
        // reports.
        return QJSValue(Window() && !command.isEmpty() && Window()->RunCommandByName(command));
    });
}

// ---- Editor ----

TInsertTextEx ComposeInsertTextEx(const QString& text, qint64 selStart, const QString& selected)
{
    TInsertTextEx result{text, selStart};
    // Only the first '|' is a marker; later bars stay in the text. Example: text "<b>|</b>",
    // selStart 10, selected "hi" gives the text "<b>hi</b>" and the caret 10+3+2 = 15, just after
    // "hi". Positions count QString (UTF-16) units.
    if (const qsizetype bar = text.indexOf(u'|'); bar >= 0) {
        result.Text = text.left(bar) + selected + text.mid(bar + 1);
        result.Caret = selStart + bar;
    }
    result.Caret += selected.size();
    return result;
}

QJSValue TEditorWrapper::Text()
{
    // Reads from any editor page, while SetText, AddText and the line methods need a text page. On
    // an editor page that is no text page, Text returns a value but SetText does nothing.
    const TPageEditor* page = Pages().ActiveEditorPage();
    return QJSValue(page ? page->GetText() : QString());
}

QJSValue TEditorWrapper::SetText(const QJSValue& text)
{
    return Call([&] {
        const QString value = ScriptString(text);
        if (TPageSource* page = TextPage())
            page->SetText(value);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::AddText(const QJSValue& text)
{
    return Call([&] {
        const QString value = ScriptString(text);
        // Replaces the whole text with the old text plus the new, instead of inserting at the
        // caret.
        if (TPageSource* page = TextPage())
            page->SetText(page->GetText() + value);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::CountLines()
{
    const TPageSource* page = TextPage();
    return QJSValue(page ? page->LineCount() : 0);
}

QJSValue TEditorWrapper::GetLine(const QJSValue& index)
{
    return Call([&] {
        const int i = ScriptInteger(index);
        const TPageSource* page = TextPage();
        // The index is 0-based. A negative index, or one past the last line, gives an empty
        // string. Each call splits the whole page text.
        if (!page || i < 0)
            return QJSValue(QString());
        const QStringList lines = SplitTextLines(page->GetText());
        return QJSValue(i < lines.size() ? lines[i] : QString());
    });
}

QJSValue TEditorWrapper::Selected()
{
    const TPageEditor* page = Pages().ActiveEditorPage();
    return QJSValue(page ? page->GetSelText() : QString());
}

QJSValue TEditorWrapper::InsertText(const QJSValue& text)
{
    return Call([&] {
        const QString value = ScriptString(text);
        if (TPageSource* page = TextPage())
            page->InsertText(value);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::InsertTextEx(const QJSValue& text)
{
    return Call([&] {
        const QString value = ScriptString(text);
        TPageSource* page = TextPage();
        if (!page)
            return QJSValue();
        // Takes the lower end, so a selection made backwards (SelEnd before SelStart) gives the
        // same start. The selected text counts only when SelAvail reports a selection.
        const qint64 start = std::min(page->SelStart(), page->SelEnd());
        const QString selected = page->SelAvail() ? page->GetSelText() : QString();
        const TInsertTextEx insert = ComposeInsertTextEx(value, start, selected);
        page->InsertText(insert.Text);
        // Leaves an empty selection at the computed caret, so the caret ends at the '|' position
        // after the selection that was put back.
        page->Buffer().SetSelection(insert.Caret, insert.Caret);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::InsertTemplate(const QJSValue& templateText)
{
    return Call([&] {
        const QString value = ScriptString(templateText);
        TPageSource* page = TextPage();
        if (!page)
            return QJSValue();
        // The selection is saved before the template is inserted and expanded. It is inserted
        // again after expansion, but only while the same page is still the active text page.
        const QString kept = page->SelAvail() ? page->GetSelText() : QString();
        page->InsertText(value);
        if (Window())
            Window()->ExpandTemplateAtCaret();
        if (!kept.isEmpty() && TextPage() == page)
            page->InsertText(kept);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::SetSelect(const QJSValue& start, const QJSValue& end)
{
    return Call([&] {
        const int from = ScriptInteger(start);
        const int to = ScriptInteger(end);
        if (TPageSource* page = TextPage()) {
            const qint64 count = page->Buffer().CharacterCount();
            // Both ends are clamped to 0..CharacterCount, and their order is kept. With 100
            // characters, SetSelect(-5, 250) selects 0..100.
            page->Buffer().SetSelection(std::clamp<qint64>(from, 0, count),
                                        std::clamp<qint64>(to, 0, count));
        }
        return QJSValue();
    });
}

QJSValue TEditorWrapper::SetSelWord()
{
    if (TPageSource* page = TextPage())
        page->SelectWordAtCaret();
    return {};
}

QJSValue TEditorWrapper::SelectAll()
{
    if (TPageEditor* page = Pages().ActiveEditorPage())
        page->SelectAll();
    return {};
}

QJSValue TEditorWrapper::CopyToClipboard()
{
    if (TPageEditor* page = Pages().ActiveEditorPage())
        page->CopyToClipboard();
    return {};
}

QJSValue TEditorWrapper::CutToClipboard()
{
    if (TPageEditor* page = Pages().ActiveEditorPage())
        page->CutToClipboard();
    return {};
}

QJSValue TEditorWrapper::PasteFromClipboard()
{
    if (TPageEditor* page = Pages().ActiveEditorPage())
        page->PasteFromClipboard();
    return {};
}

QJSValue TEditorWrapper::Undo()
{
    // Runs only with an editor page and a window; the command works on the active page.
    if (Pages().ActiveEditorPage() && Window())
        Window()->RunCommandByName(QString::fromLatin1(cmd::actEditUndo));
    return {};
}

QJSValue TEditorWrapper::Redo()
{
    if (Pages().ActiveEditorPage() && Window())
        Window()->RunCommandByName(QString::fromLatin1(cmd::actEditRedo));
    return {};
}

QJSValue TEditorWrapper::IsChange()
{
    const TPageEditor* page = Pages().ActiveEditorPage();
    return QJSValue(page && page->GetModified());
}

QJSValue TEditorWrapper::CaretX()
{
    const TPageSource* page = TextPage();
    // -1 when there is no text page; CaretY does the same.
    return QJSValue(page ? page->CaretColumn() : -1);
}

QJSValue TEditorWrapper::CaretY()
{
    const TPageSource* page = TextPage();
    return QJSValue(page ? page->CaretLine() : -1);
}

QJSValue TEditorWrapper::Caret(const QJSValue& x, const QJSValue& y)
{
    return Call([&] {
        const int column = ScriptInteger(x);
        const int line = ScriptInteger(y);
        if (TPageSource* page = TextPage()) {
            // The column is set before the line. Both values go to the page as given, without any
            // range check here.
            page->SetCaretColumn(column);
            page->SetCaretLine(line);
        }
        return QJSValue();
    });
}

QJSValue TEditorWrapper::GotToLine(const QJSValue& line)
{
    return Call([&] {
        const int number = ScriptInteger(line);
        if (TPageSource* page = TextPage()) {
            // With a window, the line is shown centred through the window; without one, the page
            // moves the caret itself.
            if (Window())
                Window()->GoToLineCentred(number);
            else
                page->GoToLine(number);
        }
        return QJSValue();
    });
}

QJSValue TEditorWrapper::WordAtCursor()
{
    const TPageSource* page = TextPage();
    return QJSValue(page ? page->GetWordAtCaret() : QString());
}

QJSValue TEditorWrapper::WordAtMouse()
{
    // Empty unless there is both a text page and a window; GetWordAtRowCol has the same condition.
    return QJSValue(TextPage() && Window() ? Window()->WordAtMouse() : QString());
}

QJSValue TEditorWrapper::GetWordAtRowCol(const QJSValue& x, const QJSValue& y)
{
    return Call([&] {
        const int column = ScriptInteger(x);
        const int row = ScriptInteger(y);
        return QJSValue(TextPage() && Window() ? Window()->WordAtRowCol(column, row) : QString());
    });
}

QJSValue TEditorWrapper::GetWordWrap()
{
    const TPageSource* page = TextPage();
    return QJSValue(page && page->WordWrap());
}

QJSValue TEditorWrapper::SetWordWrap(const QJSValue& value)
{
    return Call([&] {
        const bool on = ScriptBoolean(value);
        // Word wrap is set only when it changes.
        if (TPageSource* page = TextPage(); page && page->WordWrap() != on)
            page->SetWordWrap(on);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::GetHighlighter()
{
    const TPageSource* page = TextPage();
    return QJSValue(page ? page->HighlighterIndex() : -1);
}

QJSValue TEditorWrapper::SetHighlighter(const QJSValue& index)
{
    return Call([&] {
        // A negative index becomes 0, and an index at or past the highlighter count is ignored.
        // SetHighlighter(-3) picks highlighter 0.
        const int position = std::max(ScriptInteger(index), 0);
        if (TPageSource* page = TextPage(); page && position < GetHighlighters().Count())
            page->SetHighlighter(position);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::GetCharset()
{
    const TPageSource* page = TextPage();
    return QJSValue(page ? page->Charset() : -1);
}

QJSValue TEditorWrapper::SetCharset(const QJSValue& index)
{
    return Call([&] {
        const int charset = ScriptInteger(index);
        // Needs a text page and a window. The charset value is passed on unchecked; the window
        // applies it.
        if (TextPage() && Window())
            Window()->SetCharset(charset);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::TextToClipboard(const QJSValue& text)
{
    return Call([&] {
        const QString value = ScriptString(text);
        // Nothing is copied when the application has no clipboard; TextFromClipboard then returns
        // an empty string.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(value);
        return QJSValue();
    });
}

QJSValue TEditorWrapper::TextFromClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return QJSValue(clipboard ? clipboard->text() : QString());
}

// ---- Console ----

QJSValue TConsoleWrapper::Execute(const QJSValue& command)
{
    return Call([&] {
        const QString text = ScriptString(command);
        // ConsoleExecute's result is not used; the script always gets undefined. Without a window
        // the command is dropped.
        if (Window())
            Window()->ConsoleExecute(text);
        return QJSValue();
    });
}

QJSValue TConsoleWrapper::SetVisible(const QJSValue& value)
{
    return Call([&] {
        const bool visible = ScriptBoolean(value);
        // Does nothing without a window.
        if (Window())
            Window()->SetConsoleVisible(visible);
        return QJSValue();
    });
}

QJSValue TConsoleWrapper::Text()
{
    // Empty without a window.
    return QJSValue(Window() ? Window()->ConsoleText() : QString());
}
