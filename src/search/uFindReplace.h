#pragma once

// Search and replace in files: one run over the files and folders of a job.
//
// TFindReplaceRun does the work on the calling thread; TThreadFindReplace runs it on a worker
// thread and reports through queued signals. Files are read from disk, never from open documents.
//
// A run never rewrites a file that contains a zero byte, and every rewrite goes through a
// temporary file that is renamed over the original (TFileWriter), so an interrupted run leaves
// each file either old or new.

#include "search/uSearch.h"
#include "search/uSearchJob.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

struct TSearchCounters {
    // In a replace run, both count only what was written back: a file whose new content could not
    // be written is not among them, nor are its occurrences.
    qint64 Matches = 0;          // occurrences found
    qint64 FilesWithMatches = 0; // files with at least one occurrence
    qint64 FilesSearched = 0;    // files read (a failed read counts too)
    qint64 ElapsedSeconds = 0;   // whole seconds of the run
    bool operator==(const TSearchCounters&) const = default;
};
Q_DECLARE_METATYPE(TSearchCounters)

class TFindReplaceRun
{
public:
    explicit TFindReplaceRun(const TSearchJob& job);

    // Called before each file is read, with its full path.
    std::function<void(const QString& fileName)> OnFileStarted;
    // Called after each file with the result lines that file added (none for a file without
    // matches when counting only). The same lines are kept in ResultLines().
    std::function<void(const QStringList& lines)> OnResultLines;

    // Runs the whole job. Returns false when it could not start (an invalid mask: Error() says
    // why) or when it was stopped; the counters and lines describe what was done until then.
    bool Execute();

    // Asks the run to stop after the file it is on; safe from any thread.
    void Terminate() { m_stop.store(true); }
    bool Terminated() const { return m_stop.load(); }

    const QStringList& ResultLines() const { return m_lines; }
    TSearchCounters Counters() const { return m_counters; }
    // Why the run could not start; empty when it ran.
    QString Error() const { return m_error; }
    // What the run could not do, one line each: a folder that could not be searched (a listed one
    // that does not exist, say), a file that could not be read, one that could not be searched,
    // and one a replace run could not write back. Empty when everything was done.
    const QStringList& Failures() const { return m_failures; }

private:
    // seen: the folder walk has just found the file, so it is not looked up again.
    void ProcessFileStep(const QString& fileName, bool seen = false);
    void ProcessFile(const QString& fileName);
    // The file opened for reading with its size; -1 (with the result line said) when it cannot
    // be opened or is no regular file.
    int OpenForReading(const QString& fileName, qint64& size);
    // One read; -1 (with the result line said) on an error.
    qsizetype ReadSome(const QString& fileName, int fd, char* into, qsizetype count);
    void ReadFailed(const QString& fileName, const QString& reason);
    bool ReadContent(const QString& fileName, QByteArray& content);
    void SearchInBlocks(const QString& fileName);
    // The lines of the file's bytes from .. to - 1 (both after a whole line break).
    qint64 CountLinesBetween(int fd, qint64 from, qint64 to);
    // Both return why they failed, empty when they did their work.
    QString MakeBackup(const QString& fileName);
    QString WriteBack(const QString& fileName, const QByteArray& text);
    void AddLine(const QString& line);
    void FlushLines();
    void Pause(int milliseconds);

    TSearchJob m_job;
    TSearch m_search;
    // The file being searched. Kept from file to file so that its memory, once as large as the
    // largest file so far, is not allocated and faulted in again for every file.
    QByteArray m_content;
    // A block search reads this much at a time: it stays in the processor's cache while the
    // bytes are searched.
    static constexpr qsizetype cReadBlock = 256 * 1024;
    // The lines of the file before the text the search sees (block search).
    qint64 m_lineOffset = 0;
    // Block search: the lines before the block are not counted yet, so its matches wait.
    bool m_linesPending = false;
    struct TPendingMatch {
        qint64 Line = 0; // in the block
        qint64 Column = 0;
        QString Text;
    };
    QList<TPendingMatch> m_pendingMatches;
    QByteArray m_countBuffer;
    QByteArray m_replacement;
    // Full paths compared exactly: on Linux /src/a.c and /src/A.c are two files.
    QSet<QString> m_processed;
    QStringList m_lines;
    qsizetype m_reportedLines = 0;
    TSearchCounters m_counters;
    QString m_currentFile;
    bool m_fileMatched = false;
    QString m_error;
    QStringList m_failures;
    std::atomic<bool> m_stop{false};
    QElapsedTimer m_clock;
};

// The result line of one occurrence, or of a listed file when the find text is empty.
QString FormatResultLine(const QString& fileName, qint64 line, qint64 column, const QString& text);

// Runs a job on a worker thread. Results arrive in batches (at most every 100 ms, and at the end)
// through ResultsReady; FileStarted names the file being read (at most every 50 ms, so a run over
// many small files does not flood the receiver). Finished comes once when the run has ended
// without being stopped; QThread::finished comes in every case.
class TThreadFindReplace : public QThread
{
    Q_OBJECT
public:
    explicit TThreadFindReplace(const TSearchJob& job, QObject* parent = nullptr);
    ~TThreadFindReplace() override;

    // Asks the run to stop; it ends after the file it is reading.
    void Terminate();

    // Safe to read once the thread has finished.
    QStringList ResultLines() const;
    TSearchCounters Counters() const;
    QString Error() const;

signals:
    void FileStarted(const QString& fileName);
    void ResultsReady(const QStringList& lines, const TSearchCounters& counters);
    void Finished(const TSearchCounters& counters);

protected:
    void run() override;

private:
    TFindReplaceRun m_run;
};
