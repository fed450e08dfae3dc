/*
 * Keeps crash-recovery snapshots of modified pages on disk while the program runs. A single-shot
 * timer runs TakeSnapshots, which copies changed page texts with TakeTextSnapshot and queues them
 * on a TSnapshotWriter thread; that thread writes and removes the files of m_session in order.
 * Pages are identified by pointer in m_tracked, each with a snapshot Id, the text version last
 * queued and a reusable text buffer. Finish ends a run, either writing the last snapshots and
 * keeping the session when pages are still unsaved, or removing the session.
 */
#include "recovery/uRecoveryManager.h"

#include "documents/uBackgroundWorkers.h"
#include "documents/uPageCollector.h"
#include "documents/uPageSource.h"
#include "platform/uFileWriter.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>
#include <cstring>
#include <deque>

bool WriteSnapshotFile(const QString& path, const QByteArray& head, const QByteArray& text,
                       QString* error)
{
    // Writes the head, the text and a tail computed from both, and commits only if every step
    // succeeded; error is filled only when given.
    TFileWriter writer(path);
    // Mode 0600 gives the file owner read and write access only.
    writer.SetFileMode(0600);
    const bool written = writer.Open() && writer.Write(head) && writer.Write(text) &&
                         writer.Write(SnapshotTail(head, text)) && writer.Commit();
    if (!written && error)
        *error = writer.ErrorString();
    return written;
}

TTextSnapshot TakeTextSnapshot(const TPageSource& page, qint64 editedMs, QByteArray& buffer)
{
    TTextSnapshot snapshot;
    snapshot.State = page.State();
    snapshot.UntitledNumber = page.GetUntitledNumber();
    snapshot.EditedMs = editedMs;
    // The one copy of the text on this thread. Into memory the last snapshot used when it is
    // free and large enough: a new block of a hundred megabytes costs the system far more to
    // hand out page by page than the copy itself.
    const QByteArrayView text = page.Buffer().Utf8Text();
    // The buffer is reused only when no other QByteArray shares it and it is large enough;
    // otherwise a fresh block gets 1/16 plus 64 KiB of slack, so a 16 MiB text reserves 17 MiB +
    // 64 KiB and can grow somewhat before a new block is needed.
    if (buffer.isDetached() && buffer.capacity() >= text.size()) {
        buffer.resize(text.size());
    } else {
        buffer = QByteArray();
        buffer.reserve(text.size() + text.size() / 16 + 65536);
        buffer.resize(text.size());
    }
    if (!text.isEmpty())
        std::memcpy(buffer.data(), text.data(), size_t(text.size()));
    // The snapshot shares the buffer's data, which keeps the buffer shared until the writer lets
    // its job go.
    snapshot.Text = buffer;
    return snapshot;
}

// The thread that writes and removes the snapshot files, one job after the other.
class TSnapshotWriter : public QThread, public TPausableWorker
{
public:
    using TFailureHandler = std::function<void(const QString& reason)>;

    explicit TSnapshotWriter(TFailureHandler onFailure)
        : m_onFailure(std::move(onFailure))
    {
        start(QThread::LowPriority);
    }
    // Waiting jobs are dropped; a job already running finishes, and wait() joins the thread before
    // the members go.
    ~TSnapshotWriter() override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stop = true;
            m_jobs.clear();
            m_wake.wakeAll();
        }
        wait();
    }

    // A write still waiting for the same path takes the new text in place, so only the latest
    // version is written; a write that is already running is not affected.
    void Write(const QString& path, QByteArray head, QByteArray text)
    {
        QMutexLocker lock(&m_mutex);
        for (TJob& job : m_jobs) {
            if (job.Path == path && job.Write) {
                job.Head = std::move(head);
                job.Text = std::move(text);
                return;
            }
        }
        m_jobs.push_back({path, true, std::move(head), std::move(text)});
        m_wake.wakeAll();
    }
    // Whether a job of path waits or runs: while it does, the job still reads its text.
    bool Holds(const QString& path)
    {
        QMutexLocker lock(&m_mutex);
        if (m_running == path)
            return true;
        for (const TJob& job : m_jobs)
            if (job.Path == path)
                return true;
        return false;
    }
    // Waiting jobs for the path are dropped, because the file is about to be removed.
    void Remove(const QString& path)
    {
        QMutexLocker lock(&m_mutex);
        std::erase_if(m_jobs, [&](const TJob& job) { return job.Path == path; });
        m_jobs.push_back({path, false, {}, {}});
        m_wake.wakeAll();
    }
    // Pauses nest: each Pause needs a Resume, and jobs run again only when the count is back at
    // zero.
    void Pause() override
    {
        QMutexLocker lock(&m_mutex);
        ++m_paused;
    }
    void Resume() override
    {
        QMutexLocker lock(&m_mutex);
        if (m_paused > 0 && --m_paused == 0)
            m_wake.wakeAll();
    }
    bool WaitIdle(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        QMutexLocker lock(&m_mutex);
        // Idle means no job is waiting and none runs; it returns false if the deadline passes
        // first.
        while (!m_jobs.empty() || m_busy)
            if (!m_idle.wait(&m_mutex, deadline))
                return false;
        return true;
    }
    // Writes what is waiting, paused or not (the end of a run that keeps its snapshots).
    bool Drain(int timeoutMs)
    {
        {
            QMutexLocker lock(&m_mutex);
            // Draining stays set from then on, so later pauses no longer hold jobs back.
            m_draining = true;
            m_wake.wakeAll();
        }
        return WaitIdle(timeoutMs);
    }

protected:
    void run() override
    {
        QMutexLocker lock(&m_mutex);
        for (;;) {
            // Sleeps while there is nothing to do or while paused, unless draining or stopping.
            while (!m_stop && (m_jobs.empty() || (m_paused > 0 && !m_draining)))
                m_wake.wait(&m_mutex);
            if (m_stop)
                break;
            TJob job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            m_running = job.Path;
            // The mutex is released during file work, so callers can keep queuing jobs.
            lock.unlock();
            QString error;
            bool done = true;
            if (job.Write)
                done = WriteSnapshotFile(job.Path, job.Head, job.Text, &error);
            else if (QFile::exists(job.Path) && !QFile::remove(job.Path)) {
                done = false;
                error = QStringLiteral("Cannot remove %1").arg(job.Path);
            }
            // The handler runs on this thread.
            if (!done && m_onFailure)
                m_onFailure(error);
            // The text is let go before the job counts as done (see Holds).
            job = TJob();
            lock.relock();
            m_busy = false;
            m_running.clear();
            // Waiters in WaitIdle are woken only once the queue is empty, not after each job.
            if (m_jobs.empty())
                m_idle.wakeAll();
        }
        m_busy = false;
        m_idle.wakeAll();
    }

private:
    struct TJob {
        QString Path;
        bool Write = false; // else a removal
        QByteArray Head;
        QByteArray Text;
    };
    TFailureHandler m_onFailure;
    QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    std::deque<TJob> m_jobs; // guarded by m_mutex
    int m_paused = 0;        // guarded by m_mutex
    bool m_busy = false;     // guarded by m_mutex
    bool m_stop = false;     // guarded by m_mutex
    bool m_draining = false; // guarded by m_mutex
    QString m_running;       // the path of the job that runs; guarded by m_mutex
};

TRecoveryManager::TRecoveryManager(TPageCollector& pages, QObject* parent)
    : QObject(parent)
    , m_pages(pages)
{
    m_timer.setSingleShot(true);
    // A change starts the timer only when it is not running, so later edits do not push the round
    // back: edits at 0 s and 1.5 s are both covered by the round at 2 s.
    m_timer.setInterval(2000);
    connect(&m_timer, &QTimer::timeout, this, &TRecoveryManager::TakeSnapshots);
    // Failures arrive on the writer thread and are posted to this object's thread; only the first
    // one is emitted as WriteFailed.
    m_writer = std::make_unique<TSnapshotWriter>([this](const QString& reason) {
        QMetaObject::invokeMethod(
            this,
            [this, reason] {
                if (m_failureReported)
                    return;
                m_failureReported = true;
                emit WriteFailed(reason);
            },
            Qt::QueuedConnection);
    });
}

TRecoveryManager::~TRecoveryManager()
{
    // The writer thread is stopped and joined first, so its handler, which captures this, cannot
    // run while the manager's members are being destroyed.
    m_writer.reset();
}

bool TRecoveryManager::Start(const QString& recoveryFolder, QString* error)
{
    return m_session.Open(recoveryFolder, error);
}

TPausableWorker& TRecoveryManager::Worker() const
{
    return *m_writer;
}

TRecoveryManager::TTracked& TRecoveryManager::Track(const TPageEditor* page)
{
    auto found = m_tracked.find(page);
    if (found == m_tracked.end()) {
        TTracked tracked;
        tracked.Id = m_nextId++;
        // Starting with all bits set lets the version check in TakeSnapshots queue a snapshot at
        // the page's first round.
        tracked.Version = ~quint64(0);
        tracked.EditedMs = QDateTime::currentMSecsSinceEpoch();
        found = m_tracked.insert(page, tracked);
    }
    return *found;
}

void TRecoveryManager::PageChanged(TPageEditor* page)
{
    if (!IsActive() || !page)
        return;
    // A page that changes again counts as open again.
    m_closed.remove(page);
    Track(page).EditedMs = QDateTime::currentMSecsSinceEpoch();
    if (!m_timer.isActive())
        m_timer.start();
}

void TRecoveryManager::PageClosed(TPageEditor* page)
{
    if (!IsActive() || !page)
        return;
    // The page stays in m_closed until it leaves the page list, so later rounds skip it.
    m_closed.insert(page);
    const auto found = m_tracked.constFind(page);
    if (found == m_tracked.cend())
        return;
    if (found->Written)
        m_writer->Remove(m_session.SnapshotPath(found->Id));
    m_tracked.erase(found);
}

void TRecoveryManager::Queue(const TPageSource& page, TTracked& tracked)
{
    const QString path = m_session.SnapshotPath(tracked.Id);
    // The writer may still read the last copy: then a new block is taken.
    if (m_writer->Holds(path))
        tracked.Text = QByteArray();
    TTextSnapshot snapshot = TakeTextSnapshot(page, tracked.EditedMs, tracked.Text);
    QByteArray head = SnapshotHead(snapshot);
    m_writer->Write(path, std::move(head), std::move(snapshot.Text));
    tracked.Version = page.TextVersion();
    tracked.Written = true;
}

void TRecoveryManager::TakeSnapshots()
{
    if (!IsActive())
        return;
    QSet<const TPageEditor*> present;
    bool pending = false;
    for (int i = 0; i < m_pages.PageCount(); ++i) {
        const auto* page = dynamic_cast<const TPageSource*>(m_pages.EditorPageAt(i));
        if (!page || m_closed.contains(page))
            continue;
        present.insert(page);
        // Modified pages are snapshotted when their version moved; a page that is no longer
        // modified (saved) gets its snapshot file removed and its tracking reset.
        if (page->GetModified()) {
            TTracked& tracked = Track(page);
            if (tracked.Version != page->TextVersion())
                Queue(*page, tracked);
            pending = true;
        } else if (const auto found = m_tracked.find(page);
                   found != m_tracked.end() && found->Written) {
            m_writer->Remove(m_session.SnapshotPath(found->Id));
            found->Written = false;
            found->Version = ~quint64(0);
            found->Text = QByteArray();
        }
    }
    // Only closed pages still in the page list stay in m_closed.
    for (auto it = m_closed.begin(); it != m_closed.end();) {
        bool open = false;
        for (int i = 0; i < m_pages.PageCount() && !open; ++i)
            open = m_pages.EditorPageAt(i) == *it;
        it = open ? std::next(it) : m_closed.erase(it);
    }
    // Tracking of pages that were not seen this round (closed, gone or no longer a TPageSource)
    // ends, and their snapshot files are removed.
    for (auto it = m_tracked.begin(); it != m_tracked.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        if (it->Written)
            m_writer->Remove(m_session.SnapshotPath(it->Id));
        it = m_tracked.erase(it);
    }
    // While a page is unsaved, the rounds go on: a save is seen by the next one.
    if (pending && !m_timer.isActive())
        m_timer.start();
}

bool TRecoveryManager::SnapshotNow(TPageSource* page)
{
    if (!IsActive() || !page)
        return false;
    m_closed.remove(page);
    TTracked& tracked = Track(page);
    if (m_writer->Holds(m_session.SnapshotPath(tracked.Id)))
        tracked.Text = QByteArray();
    // Unlike TakeSnapshots, this writes the file on the calling thread and reports at once whether
    // it is on disk.
    const TTextSnapshot snapshot = TakeTextSnapshot(*page, tracked.EditedMs, tracked.Text);
    QString error;
    if (!WriteSnapshotFile(m_session.SnapshotPath(tracked.Id), SnapshotHead(snapshot),
                           snapshot.Text, &error)) {
        if (!m_failureReported) {
            m_failureReported = true;
            emit WriteFailed(error);
        }
        return false;
    }
    tracked.Version = page->TextVersion();
    tracked.Written = true;
    // Starting the timer lets the following rounds keep this page's snapshot current.
    if (!m_timer.isActive())
        m_timer.start();
    return true;
}

QString TRecoveryManager::SnapshotPath(const TPageEditor* page) const
{
    const auto found = m_tracked.constFind(page);
    // Empty when the page is untracked or nothing is written for it yet.
    return found != m_tracked.cend() && found->Written ? m_session.SnapshotPath(found->Id)
                                                       : QString();
}

bool TRecoveryManager::WaitIdle(int timeoutMs) const
{
    // After Finish the writer is gone, which counts as idle.
    return !m_writer || m_writer->WaitIdle(timeoutMs);
}

void TRecoveryManager::Finish()
{
    m_timer.stop();
    if (!IsActive())
        return;
    bool unsaved = false;
    for (int i = 0; i < m_pages.PageCount(); ++i)
        if (const TPageEditor* page = m_pages.EditorPageAt(i);
            page && !m_closed.contains(page) && page->GetModified())
            unsaved = true;
    if (unsaved) {
        // A last round queues the newest texts, and Drain then writes them even if the writer is
        // paused, waiting up to 60 s; the session stays for the next start.
        TakeSnapshots();
        m_timer.stop();
        m_writer->Drain(60000);
        m_writer.reset();
        return;
    }
    m_writer.reset();
    // With nothing unsaved, the writer is stopped first so that no job is still writing while the
    // session is removed.
    m_session.Remove();
}
