#pragma once

// The checksum watcher: a thread that notices when the file of the active page was changed on disk
// by someone else. Every interval it looks at the file's identity, size and time stamps, and only
// when they moved since its last look does it read the file and compute its checksum text; a text
// that differs from the page's checksum is reported (FileChanged, delivered in the thread that
// owns the watcher) once, until the watcher is told the page's checksum again. A file that does
// not exist is not reported.
//
// The user-interface thread tells the watcher which file to watch and the page's checksum
// (Watch); the watcher never touches a page. It is a pausable worker: the main window pauses it
// around opens, saves and page switches, and on every resume it takes the active page's file and
// checksum afresh from the provider, so the program's own writes are never reported.

#include "documents/uBackgroundWorkers.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <utility>

class TCRC32Thread : public QThread, public TPausableWorker
{
    Q_OBJECT

public:
    static constexpr int cDefaultInterval = 3000; // milliseconds

    explicit TCRC32Thread(QObject* parent = nullptr, int intervalMs = cDefaultInterval);
    // Stops the thread and waits for it.
    ~TCRC32Thread() override;

    // The file and the page's checksum text; an empty name watches nothing.
    void Watch(const QString& fileName, const QString& checksum);
    // What Resume asks for the file and checksum to watch (on the user-interface thread).
    using TProvider = std::function<std::pair<QString, QString>()>;
    void SetProvider(TProvider provider) { m_provider = std::move(provider); }
    // Asks the thread to end; it ends within one file read.
    void Stop();

    void Pause() override;
    void Resume() override;

    // How many times a file was read for its checksum (tests and benchmarks).
    int ChecksumsComputed() const { return m_computed.load(); }

signals:
    void FileChanged(const QString& fileName, const QString& checksum);

protected:
    void run() override;

private:
    // What identifies one state of a file without reading it.
    struct TStamp {
        qint64 Device = -1;
        qint64 Inode = -1;
        qint64 Size = -1;
        qint64 Modified = -1; // nanoseconds
        qint64 Changed = -1;  // nanoseconds (the inode's change time)
        bool operator==(const TStamp&) const = default;
    };
    static bool ReadStamp(const QString& fileName, TStamp& stamp);
    void Check();

    const int m_interval;
    TProvider m_provider;
    std::atomic<int> m_computed{0};

    QMutex m_mutex;
    QWaitCondition m_wake;
    QString m_fileName; // guarded by m_mutex
    QString m_checksum; // guarded by m_mutex
    // Counts Watch calls, so a report of an older file or checksum is not made twice.
    quint64 m_generation = 0; // guarded by m_mutex
    int m_paused = 0;         // guarded by m_mutex
    bool m_stop = false;      // guarded by m_mutex

    // The watcher thread's own.
    QString m_lastFile;
    TStamp m_lastStamp;
    QString m_lastText;
    quint64 m_reportedGeneration = ~quint64(0);
    QString m_reportedText;
};
