#pragma once

// Snapshots of the unsaved pages of this run, so that a crash, a kill or a power cut loses at most
// the last moments of typing.
//
// While a text page is modified, a snapshot of it is taken at most Delay() milliseconds after the
// first edit since its last one: the page's state is read and its text copied on the
// user-interface thread (a memory copy, nothing else), and the writer thread writes the file
// through TFileWriter, so a crash in the middle of a write leaves the previous snapshot whole.
// A save makes the page unmodified, and the next round removes its snapshot; closing a page
// removes it at once; a clean exit removes the session folder with everything in it.
//
// The writer is one of the background workers paused around opens and saves: while paused it
// starts no write. Jobs run in the order they were given, and a write still waiting is replaced
// by a newer one of the same file, so a removal can never be overtaken by an older write.

#include "recovery/uRecoveryStore.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>

class TPageCollector;
class TPageEditor;
class TPausableWorker;
class TPageSource;
class TSnapshotWriter;

class TRecoveryManager : public QObject
{
    Q_OBJECT
public:
    explicit TRecoveryManager(TPageCollector& pages, QObject* parent = nullptr);
    // Stops the writer: a write waiting is dropped, a running one ends first.
    ~TRecoveryManager() override;

    // Opens this run's session folder below recoveryFolder; false with the reason in error.
    bool Start(const QString& recoveryFolder, QString* error);
    // Started and not finished: snapshots are being taken.
    bool IsActive() const { return m_session.IsOpen() && m_writer; }
    QString SessionFolder() const { return m_session.Folder(); }
    int Delay() const { return m_timer.interval(); }
    void SetDelay(int milliseconds) { m_timer.setInterval(milliseconds); }
    // The writer, for the main window's pause around opens and saves; gone after Finish.
    TPausableWorker& Worker() const;

    // A page's text changed: its snapshot is due within Delay().
    void PageChanged(TPageEditor* page);
    // A page is closing: its snapshot goes.
    void PageClosed(TPageEditor* page);
    // The timer's round: a snapshot of every modified text page that changed since its last one;
    // the snapshots of pages no longer modified, or gone, are removed.
    void TakeSnapshots();
    // Writes a page's snapshot now, on the calling thread, and waits for nothing else: a page just
    // restored from another run's snapshot is covered before that one is removed. False when it
    // could not be written (the reason goes to WriteFailed).
    bool SnapshotNow(TPageSource* page);
    // The snapshot file of a page; empty when the page has none.
    QString SnapshotPath(const TPageEditor* page) const;
    // Waits until the writer has nothing to do (tests, benchmarks); false when it did not
    // finish within timeoutMs.
    bool WaitIdle(int timeoutMs) const;
    // The end of the run: with no unsaved page left (a clean exit) the session folder goes;
    // otherwise the last snapshots are written and kept for the next start.
    void Finish();

signals:
    // A snapshot could not be written; said once a run (the reason, with the file).
    void WriteFailed(const QString& reason);

private:
    struct TTracked {
        int Id = 0;
        quint64 Version = 0;  // the text version of the last snapshot taken
        bool Written = false; // a snapshot was handed to the writer (and not removed since)
        qint64 EditedMs = 0;  // the last edit
        QByteArray Text;      // the last copy of the text, reused while the page is unsaved
    };
    TTracked& Track(const TPageEditor* page);
    void Queue(const TPageSource& page, TTracked& tracked);

    TPageCollector& m_pages;
    TRecoverySession m_session;
    std::unique_ptr<TSnapshotWriter> m_writer;
    QHash<const TPageEditor*, TTracked> m_tracked;
    // Pages whose windows are closing: the user chose to save or drop their text. Their windows
    // go later (at the end of the run, after every close query), so they are still listed.
    QSet<const TPageEditor*> m_closed;
    QTimer m_timer;
    int m_nextId = 1;
    bool m_failureReported = false;
};

// A page's snapshot: its state and a copy of its text (the part of a snapshot that runs on the
// user-interface thread). The copy goes into buffer when nobody else holds it and it is large
// enough, else into a new block that buffer then holds.
TTextSnapshot TakeTextSnapshot(const TPageSource& page, qint64 editedMs, QByteArray& buffer);
// Writes one snapshot file through TFileWriter with mode 0600. False with the reason in error.
bool WriteSnapshotFile(const QString& path, const QByteArray& head, const QByteArray& text,
                       QString* error);
