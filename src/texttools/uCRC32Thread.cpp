/*
 * Runs the watcher loop. run sleeps on m_wake for the interval, skips the round while paused, and
 * calls Check with the mutex released. Check copies the watched name, checksum and generation
 * under the lock, then keeps its cache and report state unlocked, since only the watcher thread
 * touches them.
 */
#include "texttools/uCRC32Thread.h"

#include "documents/uChecksum.h"

#include <QFile>
#include <sys/stat.h>

TCRC32Thread::TCRC32Thread(QObject* parent, int intervalMs)
    : QThread(parent)
    , m_interval(intervalMs)
{
}

TCRC32Thread::~TCRC32Thread()
{
    Stop();
    wait();
}

void TCRC32Thread::Watch(const QString& fileName, const QString& checksum)
{
    const QMutexLocker lock(&m_mutex);
    m_fileName = fileName;
    m_checksum = checksum;
    ++m_generation;
}

void TCRC32Thread::Stop()
{
    const QMutexLocker lock(&m_mutex);
    m_stop = true;
    m_wake.wakeAll();
}

void TCRC32Thread::Pause()
{
    const QMutexLocker lock(&m_mutex);
    // Pauses nest: each Pause needs its own Resume before checks start again.
    ++m_paused;
}

void TCRC32Thread::Resume()
{
    // The provider runs before the pause count drops, so the fresh file and checksum are in place
    // before the next check can run.
    if (m_provider) {
        const auto [fileName, checksum] = m_provider();
        Watch(fileName, checksum);
    }
    const QMutexLocker lock(&m_mutex);
    if (m_paused > 0)
        --m_paused;
}

bool TCRC32Thread::ReadStamp(const QString& fileName, TStamp& stamp)
{
    struct stat status {
    };
    // Directories, devices and files that stat cannot read give no stamp, and Check treats that
    // like no file.
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    stamp.Device = qint64(status.st_dev);
    stamp.Inode = qint64(status.st_ino);
    stamp.Size = qint64(status.st_size);
    stamp.Modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.Changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return true;
}

void TCRC32Thread::run()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stop) {
        m_wake.wait(&m_mutex, QDeadlineTimer(m_interval));
        if (m_stop)
            break;
        if (m_paused > 0)
            continue;
        lock.unlock();
        Check();
        lock.relock();
    }
}

void TCRC32Thread::Check()
{
    QString fileName;
    QString checksum;
    quint64 generation = 0;
    {
        const QMutexLocker lock(&m_mutex);
        fileName = m_fileName;
        checksum = m_checksum;
        generation = m_generation;
    }
    TStamp stamp;
    if (fileName.isEmpty() || !ReadStamp(fileName, stamp)) {
        m_lastFile.clear();
        return;
    }
    if (fileName != m_lastFile || stamp != m_lastStamp) {
        const QString text = FileChecksumText(fileName);
        ++m_computed;
        // A file that vanished meanwhile is looked at again next time.
        if (text.isEmpty()) {
            m_lastFile.clear();
            return;
        }
        m_lastFile = fileName;
        m_lastStamp = stamp;
        m_lastText = text;
    }
    if (m_lastText == checksum)
        return;
    // A mismatch is reported once per Watch generation and checksum text. The same mismatch again
    // stays silent, while a new Watch call or a different text reports it again.
    if (generation == m_reportedGeneration && m_lastText == m_reportedText)
        return;
    m_reportedGeneration = generation;
    m_reportedText = m_lastText;
    emit FileChanged(fileName, m_lastText);
}
