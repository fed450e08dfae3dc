#pragma once

// The console panel: a dock with Stop, Run and the command box (its list is this program run's
// history, newest first), and the output view below. Each run clears the view; the output is
// appended as it arrives, at most every 50 ms, and the view keeps the last cConsoleLineCap lines,
// so a command that prints without end neither freezes the window nor fills the memory.

#include "console/uConsoleRunner.h"
#include "platform/uEditorProperties.h"

#include <QDockWidget>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QTimer;
class QToolBar;

inline constexpr int cConsoleLineCap = 10000;
// What Stop adds to the output.
inline constexpr char cConsoleBreak[] = "----->BREAK";

class TConsolePanel : public QDockWidget, public TConsoleViewProperties
{
    Q_OBJECT
public:
    // run and stop are the window's commands; their buttons stand on the panel's toolbar.
    TConsolePanel(QAction* run, QAction* stop, QWidget* parent = nullptr);

    TConsoleRunner& Runner() { return m_runner; }
    QComboBox* CommandBox() const { return cbCommand; }
    QPlainTextEdit* OutputView() const { return memConsole; }

    // Starts a run of the command (several lines are sent as several lines); a run going on is
    // ended first. A non-empty command goes to the top of the history.
    void Run(const QString& command);
    // Ends the run: "----->BREAK" is added and a new command is accepted at once.
    void Stop();
    bool IsRunning() const { return m_runner.IsRunning(); }
    // Shows the output of another tool (a version-control command) in the view, at once: a view
    // that no run is writing to is cleared first, as a run clears it.
    void ShowReport(const QString& text);
    // The whole text of the output view, what is still waiting to be shown included.
    QString Text();
    // The folder runs start in. Following the active document sets it and runs "cd" there, with
    // the folder quoted for the shell.
    void FollowFolder(const QString& folder);
    // Whether runs show the panel when it is hidden ("AutoShow").
    void SetAutoShow(bool on) { m_autoShow = on; }
    // The focus goes to the command box once any run has been started by the user or a script.
    bool UserStarted() const { return m_userStarted; }
    void SetUserStarted() { m_userStarted = true; }

    TFontSpec Font() const override { return m_font; }
    void SetFont(const TFontSpec& font) override;
    TColor Color() const override { return m_color; }
    void SetColor(TColor color) override;

signals:
    // A run is over (the marker arrived, Stop, or the interpreter ended).
    void RunFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Append(const QString& text);
    void FlushPending();
    void Finished();

    TConsoleRunner m_runner;
    QToolBar* tbConsole = nullptr;
    QComboBox* cbCommand = nullptr;
    QPlainTextEdit* memConsole = nullptr;
    QAction* m_run = nullptr;
    QAction* m_stop = nullptr;
    QTimer* m_flush = nullptr;
    QString m_pending; // output not yet in the view; at most about cConsoleLineCap lines
    qsizetype m_pendingLines = 0;
    bool m_autoShow = false;
    bool m_userStarted = false;
    TFontSpec m_font;
    TColor m_color = 0;
};
