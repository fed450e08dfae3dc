#pragma once

// The Search in Files and Replace in Files dialogs, and the progress dialog that runs the job on
// the worker thread. The dialogs only hold the settings; TSearchInFilesCommands fills them from
// the search group and reads them back.

#include "platform/dlgSimple.h"
#include "search/dlgFindText.h"
#include "search/uFindReplace.h"

#include <functional>
#include <memory>

class QGridLayout;
class TFrameFolders;

class TDialogSearchInFiles : public TDialogSimple
{
    Q_OBJECT
public:
    explicit TDialogSearchInFiles(QWidget* parent = nullptr);

    QComboBox* cboFindText = nullptr;
    QComboBox* cboFileTypes = nullptr;
    QGroupBox* gbSearchOptions = nullptr;
    QCheckBox* cbSearchCaseSensitive = nullptr;
    QCheckBox* cbSearchWholeWords = nullptr;
    QCheckBox* chkRegExpr = nullptr;
    QCheckBox* chkSkipBinary = nullptr;
    QCheckBox* ckkAddOpenedFiles = nullptr;
    QCheckBox* chkSkipbakFiles = nullptr;
    QCheckBox* chkInFolder = nullptr;
    QCheckBox* chkRecurse = nullptr;
    QToolButton* btnRegExp = nullptr;
    QMenu* popRegExp = nullptr;
    TFrameFolders* FrameFolders = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    virtual bool IsReplace() const { return false; }
    // The folder list and its items, and the subfolder box, follow the folder box.
    void UpdateFolderControls();

protected:
    TDialogSearchInFiles(const QString& caption, const QString& description, QWidget* parent);
    void AddOkCancel();
    // The labelled text rows: the search text first, the file masks last.
    QGridLayout* m_texts = nullptr;

private:
    void Build();
};

class TDialogReplaceInFiles : public TDialogSearchInFiles
{
    Q_OBJECT
public:
    explicit TDialogReplaceInFiles(QWidget* parent = nullptr);

    QComboBox* cbReplaceText = nullptr;

    bool IsReplace() const override { return true; }
};

// Shows what the worker is reading while it runs a job; closes when the run ends. Closing before
// that asks whether to cancel the run.
class TDialogProgressSearch : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogProgressSearch(const QString& title, const QString& caption, const QString& description,
                          const TSearchJob& job, QWidget* parent = nullptr);
    ~TDialogProgressSearch() override;

    QLabel* lFile = nullptr;
    QLabel* lDir = nullptr;
    QPushButton* btnCancel = nullptr;

    // The job the worker runs once the dialog is first shown; it may be changed until then.
    TSearchJob& Job() { return m_job; }

    // Set when the run has ended, finished or stopped.
    bool IsFinished() const { return m_finished; }
    bool WasStopped() const { return m_stopped; }
    // The run's counters and result lines when it ended (as gathered so far while it runs).
    TSearchCounters Counters() const { return m_counters; }
    const QStringList& ResultLines() const { return m_lines; }
    // Why the run could not start; empty when it ran.
    QString Error() const { return m_error; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Start();
    void FileStarted(const QString& fileName);
    void ResultsArrived(const QStringList& lines, const TSearchCounters& counters);
    void RunEnded(const TSearchCounters& counters, bool stopped);
    void AskCancel();

    TSearchJob m_job;
    std::unique_ptr<TThreadFindReplace> m_worker;
    bool m_started = false;
    bool m_finished = false;
    bool m_stopped = false;
    bool m_asking = false;
    TSearchCounters m_counters;
    QStringList m_lines;
    QString m_error;
};
