/*
 * Manages the recovery folder on disk: this run's session folder with its lock, and the folders of
 * earlier runs whose snapshots can be listed, restored or discarded. TRecoverySession::Open makes
 * a private recovery folder, creates a folder named session-<pid>-<random> in it, and holds an
 * exclusive flock on its lock file until Remove or destruction. TRecoveryClaim::Scan skips this
 * run's session and any session whose lock another run holds. It takes the locks of the rest, so
 * two runs cannot claim the same folder, and reads each snapshot in them. Folders and snapshot
 * files are checked to belong to this user and be closed to others before they are used.
 */
#include "recovery/uRecoveryStore.h"

#include "platform/uFileWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr char cSessionPrefix[] = "session-";
constexpr char cLockName[] = "lock";
constexpr char cSnapshotSuffix[] = ".snap";

bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Opens and takes a session's lock without waiting; -1 when another run holds it or it cannot be
// opened (O_NOFOLLOW: a link planted in its place is refused).
int TakeLock(const QString& folder, bool create)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(cLockName));
    // O_CLOEXEC keeps the descriptor out of child processes. The lock file is created only for a
    // new session; for an earlier run's folder, a missing lock file is not made.
    const int fd =
        ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    // flock is tied to the open file, so the lock lasts while fd stays open. LOCK_NB makes a held
    // lock fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes what a session folder holds (its snapshots, its lock, leftovers of interrupted
// writes) and the folder.
void RemoveSessionFolder(const QString& folder)
{
    QDir dir(folder);
    // Only files are removed. Any other entry keeps the folder non-empty, so rmdir then fails and
    // the folder stays.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    QDir().rmdir(folder);
}

bool HasSnapshots(const QString& folder)
{
    return !QDir(folder)
                .entryList({QStringLiteral("*") + QLatin1String(cSnapshotSuffix)}, QDir::Files)
                .isEmpty();
}

} // namespace

bool IsPrivateEntry(const QString& path, bool folder, QString* error)
{
    struct stat info {
    };
    // lstat judges a symbolic link as itself, so a link fails the folder or regular-file test
    // instead of being followed.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Fail(error, QStringLiteral("%1: %2").arg(path, SystemErrorText(errno)));
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return Fail(error, folder ? QStringLiteral("%1 is not a folder").arg(path)
                                  : QStringLiteral("%1 is not a regular file").arg(path));
    if (info.st_uid != ::geteuid())
        return Fail(error, QStringLiteral("%1 belongs to another user").arg(path));
    // Any group or other permission bit fails: mode 0755 is refused and 0700 passes.
    if ((info.st_mode & 077) != 0)
        return Fail(error, QStringLiteral("%1 is open to other users (mode %2)")
                               .arg(path, QString::number(info.st_mode & 0777, 8)));
    return true;
}

bool EnsurePrivateFolder(const QString& folder, QString* error)
{
    const QString clean = QDir::cleanPath(folder);
    // Missing parents are made private too: they are ours alone (the state folder is the user's).
    const QString parent = QFileInfo(clean).path();
    // The recursion stops at the first parent that exists, or at a path whose parent is itself,
    // such as "/".
    if (parent != clean && !QFileInfo::exists(parent) && !EnsurePrivateFolder(parent, error))
        return false;
    // EEXIST is accepted, but the existing entry must still pass IsPrivateEntry. An existing
    // folder owned by another user or open to others therefore fails.
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST)
        return Fail(error,
                    QStringLiteral("Cannot create %1: %2").arg(clean, SystemErrorText(errno)));
    return IsPrivateEntry(clean, true, error);
}

TRecoverySession::~TRecoverySession()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool TRecoverySession::Open(const QString& recoveryFolder, QString* error)
{
    // Open returns true at once when the session is already open, so calling it again makes no
    // second folder.
    if (IsOpen())
        return true;
    if (!EnsurePrivateFolder(recoveryFolder, error))
        return false;
    // Up to 16 names are tried. EEXIST only means the name is taken, so a new random 64-bit
    // suffix, written in base 36, is tried.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString folder = recoveryFolder + QLatin1Char('/') + QLatin1String(cSessionPrefix) +
                               QString::number(QCoreApplication::applicationPid()) +
                               QLatin1Char('-') +
                               QString::number(QRandomGenerator::system()->generate64(), 36);
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return Fail(error,
                        QStringLiteral("Cannot create %1: %2").arg(folder, SystemErrorText(errno)));
        }
        // The folder was just made with mode 0700, so its lock file is created here. On failure,
        // errno is saved before rmdir can change it.
        m_lockFd = TakeLock(folder, true);
        if (m_lockFd < 0) {
            const int why = errno;
            QDir().rmdir(folder);
            return Fail(error,
                        QStringLiteral("Cannot lock %1: %2").arg(folder, SystemErrorText(why)));
        }
        m_folder = folder;
        return true;
    }
    return Fail(error, QStringLiteral("Cannot create a session folder in %1").arg(recoveryFolder));
}

QString TRecoverySession::SnapshotPath(int id) const
{
    return m_folder + QStringLiteral("/page-") + QString::number(id) +
           QLatin1String(cSnapshotSuffix);
}

void TRecoverySession::Remove()
{
    // Remove clears m_folder at the end, so a second call returns here and does nothing.
    if (m_folder.isEmpty())
        return;
    RemoveSessionFolder(m_folder);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
    m_folder.clear();
}

TRecoveryClaim::~TRecoveryClaim()
{
    Release();
}

QList<TOrphanSnapshot> TRecoveryClaim::Scan(const QString& recoveryFolder, const QString& own,
                                            QString* error)
{
    QList<TOrphanSnapshot> found;
    // A missing recovery folder means there are no earlier runs: the list is empty and error is
    // left untouched.
    if (!QFileInfo::exists(recoveryFolder))
        return found;
    if (!IsPrivateEntry(recoveryFolder, true, error))
        return found;
    const QDir root(recoveryFolder);
    const QStringList sessions =
        root.entryList({QLatin1String(cSessionPrefix) + QLatin1Char('*')},
                       QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : sessions) {
        const QString folder = root.filePath(name);
        if (QDir::cleanPath(folder) == QDir::cleanPath(own))
            continue;
        bool claimed = false;
        // Folders claimed by an earlier Scan are listed again without being locked a second time.
        for (const TClaimed& held : std::as_const(m_claimed))
            claimed = claimed || held.Folder == folder;
        QString why;
        if (!claimed) {
            if (!IsPrivateEntry(folder, true, &why)) {
                // A folder that fails the check is listed as one entry whose Path equals its
                // SessionFolder. Discard recognises that and refuses to delete it.
                TOrphanSnapshot refused;
                refused.Path = folder;
                refused.SessionFolder = folder;
                refused.Error = why;
                found.append(refused);
                continue;
            }
            // A run that still holds its lock is alive: its snapshots are its own. A folder
            // without a lock file is from a run that died while it was being made.
            const int fd = TakeLock(folder, false);
            // fd < 0 while the lock file exists means another run holds the lock or the file
            // cannot be opened, so the folder is skipped. Without a lock file, the folder is
            // claimed with fd -1 and no lock is held.
            if (fd < 0 && QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(cLockName)))
                continue;
            m_claimed.append({folder, fd});
        }
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*") + QLatin1String(cSnapshotSuffix)},
                                   QDir::Files | QDir::System, QDir::Name);
        for (const QString& file : files) {
            TOrphanSnapshot orphan;
            orphan.Path = QDir(folder).filePath(file);
            orphan.SessionFolder = folder;
            if (!IsPrivateEntry(orphan.Path, false, &why)) {
                orphan.Error = why;
            } else if (const std::optional<TTextSnapshot> snapshot =
                           ReadSnapshotFile(orphan.Path, &why)) {
                orphan.State = snapshot->State;
                orphan.UntitledNumber = snapshot->UntitledNumber;
                orphan.EditedMs = snapshot->EditedMs;
                orphan.TextSize = snapshot->Text.size();
                // A file counts as changed when its current stamp differs from the one recorded at
                // the last read or write. This applies only to pages that have a file name.
                orphan.FileChangedSince =
                    !orphan.State.FileName.isEmpty() &&
                    FileStampOf(orphan.State.FileName) != orphan.State.FileStamp;
            } else {
                orphan.Error = why;
            }
            found.append(orphan);
        }
    }
    return found;
}

bool TRecoveryClaim::Discard(const TOrphanSnapshot& snapshot)
{
    bool claimed = false;
    for (const TClaimed& held : std::as_const(m_claimed))
        claimed = claimed || held.Folder == snapshot.SessionFolder;
    // Only snapshots in claimed folders are removed, and never a refused folder's entry. Sessions
    // left empty are removed right after.
    if (!claimed || snapshot.Path == snapshot.SessionFolder)
        return false;
    const bool removed = QFile::remove(snapshot.Path);
    RemoveEmptySessions();
    return removed;
}

void TRecoveryClaim::RemoveEmptySessions()
{
    // The loop runs backwards so that removeAt does not shift entries still to be visited.
    for (qsizetype i = m_claimed.size() - 1; i >= 0; --i) {
        if (HasSnapshots(m_claimed[i].Folder))
            continue;
        RemoveSessionFolder(m_claimed[i].Folder);
        if (m_claimed[i].LockFd >= 0)
            ::close(m_claimed[i].LockFd);
        m_claimed.removeAt(i);
    }
}

void TRecoveryClaim::Release()
{
    // Closing the descriptors frees the locks. The folders stay on disk, so a later run can claim
    // them again.
    for (const TClaimed& held : std::as_const(m_claimed))
        if (held.LockFd >= 0)
            ::close(held.LockFd);
    m_claimed.clear();
}

QString SnapshotTimeText(qint64 editedMs)
{
    // The time is shown in local time to the second, for example "2024-05-01 14:03:09".
    return QDateTime::fromMSecsSinceEpoch(editedMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
