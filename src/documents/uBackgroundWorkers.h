#pragma once

// The background workers the main window pauses around file operations: an open, a save, a Save
// As, a switch to another editor page. A worker that reads the open files (the checksum watcher,
// say) registers itself here for its lifetime.
//
// Pauses nest: a Save All runs Save As for each untitled page, each of which pauses again. Only
// the outermost pause reaches the workers, and only the matching outermost resume lets them go,
// so no inner resume can wake a worker while the outer operation is still running.

#include <QList>

class TPausableWorker
{
public:
    virtual ~TPausableWorker() = default;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

class TBackgroundWorkers
{
public:
    // A worker registered while the workers are paused is paused at once, so that the resume to
    // come finds it paused.
    void Register(TPausableWorker* worker);
    void Unregister(TPausableWorker* worker);
    bool IsRegistered(const TPausableWorker* worker) const;

    // A worker's failure to pause or resume is ignored: the file operation goes on regardless.
    void Pause();
    void Resume();
    bool IsPaused() const { return m_depth > 0; }

private:
    QList<TPausableWorker*> m_workers;
    int m_depth = 0;
};

// Pauses the workers for its lifetime.
class TWorkerPause
{
public:
    explicit TWorkerPause(TBackgroundWorkers& workers)
        : m_workers(workers)
    {
        m_workers.Pause();
    }
    ~TWorkerPause() { m_workers.Resume(); }
    TWorkerPause(const TWorkerPause&) = delete;
    TWorkerPause& operator=(const TWorkerPause&) = delete;

private:
    TBackgroundWorkers& m_workers;
};
