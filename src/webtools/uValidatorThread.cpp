/*
 * Implements the coalescing worker. run() waits on m_wake for a request, waits out any pause,
 * hands the job to the owner's thread and blocks until that job reports back, then runs the work
 * step itself with the mutex released and queues the finish step. A request seen after a run leads
 * to a pause during which further requests merge, and then to one more run. The flags are guarded
 * by m_mutex, except for the two atomics.
 */
#include "webtools/uValidatorThread.h"

#include <QDeadlineTimer>
#include <exception>

TCoalescingWorker::TCoalescingWorker(QObject* parent, int pauseMs)
    : QThread(parent)
    , m_pauseMs(pauseMs)
{
}

TCoalescingWorker::~TCoalescingWorker()
{
    Stop();
    // Stop wakes any wait in run(), and wait() blocks until run() has returned.
    wait();
}

void TCoalescingWorker::SetSteps(std::function<bool()> prepare, std::function<void()> work,
                                 std::function<void()> finish)
{
    // m_workDue is true only when a prepare step is set and answers true; this replaces any job
    // that SetJob gave.
    m_job = [this, prepare = std::move(prepare)] { m_workDue = prepare && prepare(); };
    m_work = std::move(work);
    m_finish = std::move(finish);
}

void TCoalescingWorker::Request()
{
    // Set before the lock is taken, so a run in progress sees it at its check after the job.
    m_requestedAgain = true;
    const QMutexLocker lock(&m_mutex);
    m_signalled = true;
    m_wake.wakeAll();
}

void TCoalescingWorker::Stop()
{
    const QMutexLocker lock(&m_mutex);
    m_stop = true;
    m_wake.wakeAll();
}

void TCoalescingWorker::Pause()
{
    const QMutexLocker lock(&m_mutex);
    ++m_paused;
}

void TCoalescingWorker::Resume()
{
    const QMutexLocker lock(&m_mutex);
    if (m_paused > 0)
        --m_paused;
    m_wake.wakeAll();
}

void TCoalescingWorker::run()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stop) {
        while (!m_signalled && !m_stop)
            m_wake.wait(&m_mutex);
        for (;;) {
            // Cleared before the job, so only requests that arrive during this run count as new
            // ones.
            m_requestedAgain = false;
            if (m_stop)
                break;
            m_signalled = false;
            while (m_paused > 0 && !m_stop)
                m_wake.wait(&m_mutex);
            if (m_stop)
                break;
            m_workDue = false;
            RunJobInOwnerThread(lock);
            if (m_workDue && m_work && !m_stop) {
                // The mutex is released while the work runs, so Request, Stop and Pause from the
                // owner's thread do not block on it.
                lock.unlock();
                try {
                    m_work();
                } catch (const std::exception&) {
                }
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_finish)
                            m_finish();
                    },
                    Qt::QueuedConnection);
                lock.relock();
            }
            // Without a new request, control returns to the outer loop, which waits for the next
            // signal.
            if (m_stop || !m_requestedAgain)
                break;
            // Requests that come in now are merged into the one run after the pause.
            QDeadlineTimer deadline(m_pauseMs);
            while (!m_stop && !deadline.hasExpired())
                m_wake.wait(&m_mutex, deadline);
        }
    }
}

void TCoalescingWorker::RunJobInOwnerThread(QMutexLocker<QMutex>& lock)
{
    // The ticket marks this post as done once m_jobDone reaches it; RunJob sets m_jobDone to
    // m_jobPosted, which covers every post made so far.
    const quint64 ticket = ++m_jobPosted;
    lock.unlock();
    // The worker object lives in the owner's thread: the call runs there, and is dropped with
    // the object if it is destroyed first.
    QMetaObject::invokeMethod(this, &TCoalescingWorker::RunJob, Qt::QueuedConnection);
    lock.relock();
    // A stop ends the wait even if the job has not run; the queued call may still run later.
    while (m_jobDone < ticket && !m_stop)
        m_wake.wait(&m_mutex);
}

void TCoalescingWorker::RunJob()
{
    if (m_job) {
        try {
            m_job();
        } catch (const std::exception&) {
        }
    }
    // The counter is atomic and is incremented outside the mutex.
    ++m_jobsRun;
    const QMutexLocker lock(&m_mutex);
    m_jobDone = m_jobPosted;
    m_wake.wakeAll();
}
