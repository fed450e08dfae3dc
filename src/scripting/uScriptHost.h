#pragma once

// The script host: runs a script's text on a fresh QJSEngine that sees the named objects
// "Application", "Editor", "Console", "Shell" and "Storage". The objects are made once, with the
// host, and serve every run, so what a script keeps in "Storage" is there for the next run.
//
// Scripts call methods by name ignoring letter case: each object reaches the script behind a
// Proxy that maps any spelling of a method's name to the method (Editor.inserttext is
// Editor.InsertText). There are no properties to read or set.
//
// An error ends the run and is reported once, through the error handler, with the engine's
// description and the text of the source line it happened on.

#include "scripting/uScriptObject.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QJSEngine;
class TApplicationWrapper;
class TConsoleWrapper;
class TDialogStorageWrapper;
class TEditorWrapper;
class TPageCollector;
class TScriptWindowOperations;
class TShellWrapper;
class TStorageWrapper;

struct TScriptError {
    QString Description;
    int Line = 0; // 1-based; 0 when unknown
    QString SourceLine;
};

// The message a script error shows: the description, ": " and the source line's text.
QString ScriptErrorMessage(const TScriptError& error);
// The line (1-based) of a text; empty outside it.
QString SourceLineOf(const QString& text, int line);
// Whether a script of that name runs as JavaScript: its extension is ".js" in any letter case.
bool IsJScriptName(const QString& name);

class TScriptHost : public QObject, public TScriptContext
{
    Q_OBJECT
public:
    using TErrorHandler = std::function<void(const TScriptError& error)>;

    TScriptHost(TPageCollector& pages, TScriptWindowOperations* window, QObject* parent = nullptr);
    ~TScriptHost() override;

    TApplicationWrapper& Application() const { return *m_application; }
    TEditorWrapper& Editor() const { return *m_editor; }
    TConsoleWrapper& Console() const { return *m_console; }
    TShellWrapper& Shell() const { return *m_shell; }
    TStorageWrapper& Storage() const { return *m_storage; }
    TDialogStorageWrapper& DialogStorage() const { return *m_dialog; }

    // Where errors go; without a handler they show in a message box.
    void SetErrorHandler(TErrorHandler handler) { m_onError = std::move(handler); }

    // Runs the text to its end: as JavaScript when isJScript is true; any other language is
    // refused with a message, and nothing of the text runs. False when the script did not run
    // to its end (an error, a stop, a refusal, or a run already going on: scripts do not nest).
    bool RunScript(const QString& text, bool isJScript);
    bool IsRunning() const { return m_engine != nullptr; }
    // Ends the running script at its next step; safe from any thread. The pages keep what the
    // script did so far.
    void Interrupt();
    // Called by a watcher thread about every 50 ms from one second into a run until it ends;
    // true stops the script (the Escape key, say). Must be safe from that thread.
    void SetStopRequest(std::function<bool()> request) { m_stopRequest = std::move(request); }

    QJSEngine* Engine() const override { return m_engine.get(); }
    QJSValue Wrap(QObject* object) override;

private:
    void Report(const TScriptError& error) const;

    std::unique_ptr<QJSEngine> m_engine; // during a run only
    QJSValue m_makeProxy;
    QHash<QObject*, QJSValue> m_wrapped; // this run's fronts of the objects
    std::atomic<bool> m_interrupted = false;
    std::function<bool()> m_stopRequest;
    TErrorHandler m_onError;
    TDialogStorageWrapper* m_dialog = nullptr; // children, all of them
    TStorageWrapper* m_storage = nullptr;
    TApplicationWrapper* m_application = nullptr;
    TEditorWrapper* m_editor = nullptr;
    TConsoleWrapper* m_console = nullptr;
    TShellWrapper* m_shell = nullptr;
};
