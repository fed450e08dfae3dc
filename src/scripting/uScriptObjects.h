#pragma once

// The objects scripts see as "Application", "Editor", "Console" and "Shell". They answer from
// the page collection and the main window (through TScriptWindowOperations) at the moment of the
// call; without an active page, or without a text page where one is needed, a method returns its
// empty result and changes nothing.

#include "scripting/uScriptObject.h"

#include <memory>

class TDialogStorageWrapper;
class TLockKeys;
class TPageCollector;
class TPageSource;
class TScriptWindowOperations;

class TScriptObjectBase : public TScriptObject
{
    Q_OBJECT
public:
    TScriptObjectBase(TPageCollector& pages, TScriptWindowOperations* window, QObject* parent);

protected:
    TPageCollector& Pages() const { return m_pages; }
    TScriptWindowOperations* Window() const { return m_window; }
    TPageSource* TextPage() const;

private:
    TPageCollector& m_pages;
    TScriptWindowOperations* m_window;
};

class TApplicationWrapper : public TScriptObjectBase
{
    Q_OBJECT
public:
    TApplicationWrapper(TPageCollector& pages, TScriptWindowOperations* window,
                        TDialogStorageWrapper& dialog, QObject* parent = nullptr);

    Q_INVOKABLE QJSValue FileName();
    Q_INVOKABLE QJSValue FileExt();
    Q_INVOKABLE QJSValue Path();
    Q_INVOKABLE QJSValue Message(const QJSValue& caption, const QJSValue& message,
                                 const QJSValue& button);
    Q_INVOKABLE QJSValue InputText(const QJSValue& caption, const QJSValue& text,
                                   const QJSValue& preset);
    Q_INVOKABLE QJSValue SelectItem(const QJSValue& caption, const QJSValue& description,
                                    const QJSValue& list);
    Q_INVOKABLE QJSValue New();
    Q_INVOKABLE QJSValue Open(const QJSValue& fileName);
    Q_INVOKABLE QJSValue Save();
    Q_INVOKABLE QJSValue SaveAs(const QJSValue& fileName);
    Q_INVOKABLE QJSValue Print();
    Q_INVOKABLE QJSValue PrintPreview();
    Q_INVOKABLE QJSValue Close();
    Q_INVOKABLE QJSValue CloseAll();
    Q_INVOKABLE QJSValue SaveAll();
    Q_INVOKABLE QJSValue ShowFindDialog();
    Q_INVOKABLE QJSValue ShowReplaceDialog();
    Q_INVOKABLE QJSValue FindNext();
    Q_INVOKABLE QJSValue FindPrev();
    Q_INVOKABLE QJSValue Find(const QJSValue& what);
    Q_INVOKABLE QJSValue FullScreen(const QJSValue& value);
    Q_INVOKABLE QJSValue CountWindow();
    Q_INVOKABLE QJSValue isCurrentWindowHex();
    Q_INVOKABLE QJSValue SetWindow(const QJSValue& index);
    Q_INVOKABLE QJSValue Version();
    Q_INVOKABLE QJSValue Dialog();
    Q_INVOKABLE QJSValue RunCommand(const QJSValue& name);

private:
    QJSValue Command(const char* name);

    TDialogStorageWrapper& m_dialog;
};

// The version text with its dots removed, read as a decimal number: "3.3.2.8" is 3328.
int VersionNumber(const QString& version);
// A list argument split at ";", the parts trimmed and the empty ones dropped.
QStringList SplitScriptList(const QString& list);

class TEditorWrapper : public TScriptObjectBase
{
    Q_OBJECT
public:
    using TScriptObjectBase::TScriptObjectBase;

    Q_INVOKABLE QJSValue Text();
    Q_INVOKABLE QJSValue SetText(const QJSValue& text);
    Q_INVOKABLE QJSValue AddText(const QJSValue& text);
    Q_INVOKABLE QJSValue CountLines();
    Q_INVOKABLE QJSValue GetLine(const QJSValue& index);
    Q_INVOKABLE QJSValue Selected();
    Q_INVOKABLE QJSValue InsertText(const QJSValue& text);
    Q_INVOKABLE QJSValue InsertTextEx(const QJSValue& text);
    Q_INVOKABLE QJSValue InsertTemplate(const QJSValue& templateText);
    Q_INVOKABLE QJSValue SetSelect(const QJSValue& start, const QJSValue& end);
    Q_INVOKABLE QJSValue SetSelWord();
    Q_INVOKABLE QJSValue SelectAll();
    Q_INVOKABLE QJSValue CopyToClipboard();
    Q_INVOKABLE QJSValue CutToClipboard();
    Q_INVOKABLE QJSValue PasteFromClipboard();
    Q_INVOKABLE QJSValue Undo();
    Q_INVOKABLE QJSValue Redo();
    Q_INVOKABLE QJSValue IsChange();
    Q_INVOKABLE QJSValue CaretX();
    Q_INVOKABLE QJSValue CaretY();
    Q_INVOKABLE QJSValue Caret(const QJSValue& x, const QJSValue& y);
    Q_INVOKABLE QJSValue GotToLine(const QJSValue& line);
    Q_INVOKABLE QJSValue WordAtCursor();
    Q_INVOKABLE QJSValue WordAtMouse();
    Q_INVOKABLE QJSValue GetWordAtRowCol(const QJSValue& x, const QJSValue& y);
    Q_INVOKABLE QJSValue GetWordWrap();
    Q_INVOKABLE QJSValue SetWordWrap(const QJSValue& value);
    Q_INVOKABLE QJSValue GetHighlighter();
    Q_INVOKABLE QJSValue SetHighlighter(const QJSValue& index);
    Q_INVOKABLE QJSValue GetCharset();
    Q_INVOKABLE QJSValue SetCharset(const QJSValue& index);
    Q_INVOKABLE QJSValue TextToClipboard(const QJSValue& text);
    Q_INVOKABLE QJSValue TextFromClipboard();
};

// InsertTextEx on a text: the text that replaces the selection and the caret offset after it.
// selStart is the smaller end of the selection, selected its text.
struct TInsertTextEx {
    QString Text;
    qint64 Caret = 0;
};
TInsertTextEx ComposeInsertTextEx(const QString& text, qint64 selStart, const QString& selected);

class TConsoleWrapper : public TScriptObjectBase
{
    Q_OBJECT
public:
    using TScriptObjectBase::TScriptObjectBase;

    Q_INVOKABLE QJSValue Execute(const QJSValue& command);
    Q_INVOKABLE QJSValue SetVisible(const QJSValue& value);
    Q_INVOKABLE QJSValue Text();
};

class TShellWrapper : public TScriptObjectBase
{
    Q_OBJECT
public:
    TShellWrapper(TPageCollector& pages, TScriptWindowOperations* window,
                  QObject* parent = nullptr);
    ~TShellWrapper() override;

    // Where the lock keys' states are read; none answers false.
    void SetLockKeys(std::unique_ptr<TLockKeys> keys);

    Q_INVOKABLE QJSValue FileExist(const QJSValue& fileName);
    Q_INVOKABLE QJSValue DirExist(const QJSValue& dirName);
    Q_INVOKABLE QJSValue CreateDir(const QJSValue& dirName);
    Q_INVOKABLE QJSValue DeleteDir(const QJSValue& dirName);
    Q_INVOKABLE QJSValue DeleteFile(const QJSValue& fileName);
    Q_INVOKABLE QJSValue RenameFile(const QJSValue& oldName, const QJSValue& newName);
    Q_INVOKABLE QJSValue CopyFile(const QJSValue& oldName, const QJSValue& newName);
    Q_INVOKABLE QJSValue CreateFile(const QJSValue& fileName, const QJSValue& text);
    Q_INVOKABLE QJSValue FileToString(const QJSValue& fileName);
    Q_INVOKABLE QJSValue Execute(const QJSValue& operation, const QJSValue& file,
                                 const QJSValue& parameters, const QJSValue& directory,
                                 const QJSValue& showCmd);
    Q_INVOKABLE QJSValue ComputerName();
    Q_INVOKABLE QJSValue UserName();
    Q_INVOKABLE QJSValue GetPersonalFolder();
    Q_INVOKABLE QJSValue GetCurrentFolder();
    Q_INVOKABLE QJSValue GetRegisteredCompany();
    Q_INVOKABLE QJSValue GetCapsLockKeyState();
    Q_INVOKABLE QJSValue GetNumLockKeyState();
    Q_INVOKABLE QJSValue GetScrollLockKeyState();

private:
    std::unique_ptr<TLockKeys> m_lockKeys;
};

// Shell.Execute without a shell: the verb (open, edit, print, explore or empty) on a file with
// parameters in a folder. A program (an executable file, or a name found on PATH) is started
// with the parameters split into arguments as a shell would split them, but no shell runs; any
// other file, folder or URL goes to the desktop's opener as one argument. The result follows
// the desktop shell's codes: 42 when started, 2 for a file that does not exist, 31 when nothing
// could start it.
int ShellExecuteNoShell(const QString& operation, const QString& file, const QString& parameters,
                        const QString& directory);
