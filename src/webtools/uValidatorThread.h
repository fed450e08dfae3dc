#pragma once

// The two background workers that keep derived information of the active text page fresh while
// the user edits: the validator (the Web Validator panel's rows) and the fold-keyword scan. Each
// is a thread that sleeps until it is requested, then runs its job in the thread that owns it
// (the user-interface thread) and waits for the job to finish. Requests that come in while a job
// runs, or during the pause after it, are merged into one further run after the pause, so a burst
// of edits costs one run at once and then at most one run a pause.
//
// The workers are pausable: the main window pauses them around opens, saves and page switches; a
// request during a pause is served after the resume.

#include "documents/uBackgroundWorkers.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

class TCoalescingWorker : public QThread, public TPausableWorker
{
    Q_OBJECT

public:
    static constexpr int cDefaultPauseMs = 2000;

    explicit TCoalescingWorker(QObject* parent = nullptr, int pauseMs = cDefaultPauseMs);
    // Stops the thread and waits for it; a job that was handed over and has not run yet is
    // dropped.
    ~TCoalescingWorker() override;

    // What a run does, in the thread that owns the worker. An exception it raises is swallowed.
    void SetJob(std::function<void()> job) { m_job = std::move(job); }
    // A run in three steps, for work that must not hold up the owner's thread: prepare in the
    // owner's thread (it copies what the work needs, and answers false when there is nothing to
    // do), work in the worker's own thread, finish in the owner's thread (queued, so it comes
    // before the next run's prepare, and dropped if the worker is destroyed first).
    void SetSteps(std::function<bool()> prepare, std::function<void()> work,
                  std::function<void()> finish);
    // Sets the requested-again flag and signals the wake event.
    void Request();
    // Sets the terminate flag and signals the wake event; does not wait.
    void Stop();
    void Pause() override;
    void Resume() override;

    int JobsRun() const { return m_jobsRun.load(); }

protected:
    void run() override;

private:
    // Hands the job to the owner's thread and waits for it, or for a stop.
    void RunJobInOwnerThread(QMutexLocker<QMutex>& lock);
    void RunJob();

    const int m_pauseMs;
    std::function<void()> m_job;
    std::function<void()> m_work;   // in this thread, after m_job answered true through m_workDue
    std::function<void()> m_finish; // in the owner's thread, after m_work
    bool m_workDue = false;         // set in the owner's thread by the prepare step
    std::atomic<bool> m_requestedAgain{false};
    std::atomic<int> m_jobsRun{0};

    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_signalled = false; // the wake event (reset by the worker); guarded by m_mutex
    bool m_stop = false;      // guarded by m_mutex
    int m_paused = 0;         // guarded by m_mutex
    quint64 m_jobPosted = 0;  // guarded by m_mutex
    quint64 m_jobDone = 0;    // guarded by m_mutex
};

// Lists the web validator's messages for the active page.
class TValidatorThread : public TCoalescingWorker
{
    Q_OBJECT
public:
    using TCoalescingWorker::TCoalescingWorker;
};

// Re-scans the fold regions of the active text page.
class TScanKeywordThread : public TCoalescingWorker
{
    Q_OBJECT
public:
    using TCoalescingWorker::TCoalescingWorker;
};
