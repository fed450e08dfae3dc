#pragma once

// The console's runner: each run starts a fresh command interpreter (the user's shell) in a
// process group of its own, with standard output and error on one pipe, talking UTF-8, in the
// console's folder. The run's lines go to the interpreter's input, followed by a line that prints
// a marker unique to the run and by "exit"; the run is over when the marker comes back (the
// shell does not echo its input, and output that happens to end in "exit" must not end a run).
// A new run or Stop ends the interpreter and everything it started at once.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// The shell program a console runs: $SHELL when it is a shell whose quoting we know (sh, bash,
// dash, ksh, mksh, zsh, fish), else /bin/sh.
QString ConsoleShell(const QString& shellVariable);
// A text as one word of that shell's command line, whatever it holds: a folder named
// "x$(touch y)" or "a;b" is entered, never run.
QString QuoteForShell(const QString& text, const QString& shell);

// Finds the run's end marker in the output stream, which may split it across chunks. Output
// before the marker is passed on; the marker (with the line break that ends it) is taken out.
class TConsoleOutputFilter
{
public:
    explicit TConsoleOutputFilter(const QString& marker = {});
    // The text to show from this chunk on; sets Finished() once the marker has been seen.
    QString Feed(const QString& chunk);
    // What is still held back (a possible start of the marker) when the stream ends.
    QString Flush();
    bool Finished() const { return m_finished; }

private:
    QString m_marker;
    QString m_held;
    bool m_finished = false;
    bool m_dropLineBreak = false;
};

class TConsoleRunner : public QObject
{
    Q_OBJECT
public:
    explicit TConsoleRunner(QObject* parent = nullptr);
    ~TConsoleRunner() override;

    // The shell program; by default ConsoleShell($SHELL).
    void SetShell(const QString& program) { m_shell = program; }
    QString Shell() const { return m_shell; }
    // The folder runs start in; empty: the program's current folder.
    void SetFolder(const QString& folder) { m_folder = folder; }
    QString Folder() const { return m_folder; }

    // Ends any run going on, starts the interpreter and sends the command's lines.
    void Run(const QString& command);
    // Ends the interpreter and its children; nothing more of it arrives.
    void Stop();
    bool IsRunning() const { return m_running; }
    // The line that prints the marker, as sent to the shell (tests).
    static QString MarkerCommand(const QString& marker);

signals:
    void Output(const QString& text);
    // The run's lines are done (the marker arrived), or the interpreter ended or failed to start.
    void Finished();

private:
    void ReadOutput();
    void ProcessEnded();
    void EndProcess();

    QString m_shell;
    QString m_folder;
    QProcess* m_process = nullptr; // the current run's; a child
    TConsoleOutputFilter m_filter;
    QStringDecoder m_decoder;
    bool m_running = false;
};
