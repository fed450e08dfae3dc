#pragma once

// The main window. For now it holds the hand-off receiver and lists the files it opened; the page
// collection, the commands and the menus come later.

#include "shell/uCommandLine.h"
#include "shell/uHandOff.h"
#include "shell/uHistory.h"

#include <QMainWindow>
#include <QStringList>
#include <optional>

class QListWidget;
class TInstanceEndpoint;

class TMainDialog : public QMainWindow, public TMainWindowOperations
{
    Q_OBJECT
public:
    // endpoint: where hand-offs from other copies arrive; none for a copy that runs on its own.
    explicit TMainDialog(TInstanceEndpoint* endpoint = nullptr, QWidget* parent = nullptr);
    ~TMainDialog() override;

    // Opened at the first showing.
    void SetStartupCommandLine(const TCommandLine& commandLine);

    // Every open applies the requested caret position and then resets it to (-1, -1).
    void OpenFile(const QString& fileName);
    void SetRequestedCaret(int column, int line);
    int RequestedColumn() const { return m_requestedColumn; }
    int RequestedLine() const { return m_requestedLine; }

    // Full paths of the open documents and untitled pages, in the order they were opened.
    QStringList OpenedFiles() const;
    // Full paths of the open documents only (what "lastopen.lst" keeps at exit).
    QStringList OpenedFileNames() const;
    TRecentFiles& RecentFiles() { return m_recentFiles; }
    THandOffReceiver& Receiver() { return m_receiver; }

    void OpenFileAt(const QString& fileName, int column, int line) override;
    void NewUntitledPage() override;
    void BringToFront() override;
    void ChangeDirectory(const QString& folder) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void Log(const QString& line) const;

    QListWidget* lvOpenFiles = nullptr;
    THandOffReceiver m_receiver;
    TRecentFiles m_recentFiles;
    TInstanceEndpoint* m_endpoint = nullptr;
    std::optional<TCommandLine> m_startupCommandLine;
    bool m_shown = false;
    int m_requestedColumn = -1;
    int m_requestedLine = -1;
    int m_untitledCount = 0;
    // TESSARY_TEST_OPEN_LOG: a file that gets a line for every open, so tests that run the
    // program as a process can see what it opened.
    QString m_openLog;
};
