#pragma once

// The recovery folder and the runs that keep snapshots in it.
//
// Every running copy keeps its snapshots in a session folder of its own below RecoveryFolder(),
// holding the lock file "lock" there (flock) for as long as it runs, as the single-instance lock
// does. The kernel drops the lock when its holder dies, so a session folder whose lock is free
// was left by a run that crashed, was killed or lost its power: its snapshots are offered at the
// next start. A clean exit removes its own session folder.
//
// Privacy: the folders are 0700 and the snapshots 0600. A folder or snapshot owned by another
// user, reached through a symbolic link or open to others is refused with a message, never
// used or repaired.

#include "platform/uFileIdentity.h"
#include "recovery/uRecoverySnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

// Makes sure folder (and its missing parents below an existing folder) exists as a private folder
// of this user: created with mode 0700; an existing one must be a real folder, ours, with no
// access for group or others. False with the reason in error.
bool EnsurePrivateFolder(const QString& folder, QString* error);
// Whether an existing file or folder is ours and closed to others; false with the reason.
bool IsPrivateEntry(const QString& path, bool folder, QString* error);

// The folder of this run's snapshots, locked for its lifetime.
class TRecoverySession
{
public:
    TRecoverySession() = default;
    ~TRecoverySession(); // frees the lock; the folder stays (see Remove)
    TRecoverySession(const TRecoverySession&) = delete;
    TRecoverySession& operator=(const TRecoverySession&) = delete;

    // Makes the recovery folder private (see EnsurePrivateFolder) and a new session folder in it,
    // and takes its lock. False with the reason in error.
    bool Open(const QString& recoveryFolder, QString* error);
    bool IsOpen() const { return m_lockFd >= 0; }
    QString Folder() const { return m_folder; }
    // The snapshot file of page number id of this run.
    QString SnapshotPath(int id) const;
    // A clean exit: the folder, its snapshots and its lock go.
    void Remove();

private:
    QString m_folder;
    int m_lockFd = -1;
};

// A snapshot that a run which ended without a clean exit left behind.
struct TOrphanSnapshot {
    QString Path;
    QString SessionFolder;
    // Why it cannot be restored (cut short, damaged, not private); empty when it can.
    QString Error;
    TTextPageState State; // all below only without Error
    int UntitledNumber = 0;
    qint64 EditedMs = 0;
    qint64 TextSize = 0;
    // Whether the file is not as it was when the page last read or wrote it.
    bool FileChangedSince = false;
};

// The snapshots of runs that are gone, claimed for this run: the sessions' locks are held until
// Release, so that no other copy offers them at the same time.
class TRecoveryClaim
{
public:
    TRecoveryClaim() = default;
    ~TRecoveryClaim();
    TRecoveryClaim(const TRecoveryClaim&) = delete;
    TRecoveryClaim& operator=(const TRecoveryClaim&) = delete;

    // Looks through the recovery folder for sessions whose lock is free, except own (this run's
    // session folder). A recovery folder that is not private gives no snapshots and the reason in
    // error; a session folder or a snapshot that is not private is listed with its Error.
    QList<TOrphanSnapshot> Scan(const QString& recoveryFolder, const QString& own,
                                QString* error = nullptr);
    // Removes a claimed snapshot; a session left without snapshots goes with it.
    bool Discard(const TOrphanSnapshot& snapshot);
    // Removes claimed session folders that hold no snapshot any more.
    void RemoveEmptySessions();
    void Release();

private:
    struct TClaimed {
        QString Folder;
        int LockFd = -1;
    };
    QList<TClaimed> m_claimed;
};

// The time of an edit as the recovery list shows it.
QString SnapshotTimeText(qint64 editedMs);
