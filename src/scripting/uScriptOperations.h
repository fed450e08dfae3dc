#pragma once

// What the script objects need of the main window beyond the pages: its commands, its dialogs,
// the console panel and the views of the active text window. The main window implements it.

#include <QString>
#include <QStringList>
#include <optional>

class TPrintOperations;

class TScriptWindowOperations
{
public:
    virtual ~TScriptWindowOperations() = default;

    // Runs the command of the registry by its name, as its menu item would; false for a name no
    // command has and for a command that is disabled now.
    virtual bool RunCommandByName(const QString& name) = 0;
    // Opens a file as one given at start; false when it could not be opened.
    virtual bool OpenDocument(const QString& fileName) = 0;
    virtual bool IsFullScreen() const = 0;
    // The input box: the text entered on OK, nullopt on Cancel.
    virtual std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                             const QString& preset) = 0;
    // The list dialog: the chosen entry's index, -1 on Cancel or without a choice.
    virtual int SelectItem(const QString& caption, const QString& description,
                           const QStringList& items) = 0;
    // The Charset menu's choice for the active text page (menu check, status bar, page).
    virtual void SetCharset(int index) = 0;
    // Moves the caret of the active text window to the start of the line, nothing selected, the
    // line in the middle of the view.
    virtual void GoToLineCentred(int line) = 0;
    // Expands the word before the caret of the active text window as a code template.
    virtual void ExpandTemplateAtCaret() = 0;
    // The word under the mouse pointer, and at a display column and row, in the active text
    // window; empty without one.
    virtual QString WordAtMouse() const = 0;
    virtual QString WordAtRowCol(int column, int row) const = 0;

    // The console panel.
    virtual void ConsoleExecute(const QString& command) = 0; // returns when the run is over
    virtual void SetConsoleVisible(bool visible) = 0;
    virtual QString ConsoleText() const = 0;

    virtual TPrintOperations* PrintOperations() = 0;
};
