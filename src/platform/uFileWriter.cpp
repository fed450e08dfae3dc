/*
 * Saves files atomically. A TFileWriter is used as Open, then any number of Write calls, then
 * Commit; any failure goes through Fail, which discards, and the destructor discards too. Open
 * resolves symbolic links, inspects the target and creates a locked 0600 temporary file beside it
 * or in the temporary folder; Write gathers bytes in a 1 MiB buffer; Commit renames the temporary
 * file over the target or, for hard-linked targets, owners it cannot keep and unwritable folders,
 * copies into the target in place behind a backup. Free functions wrap the writer for whole-buffer
 * saves and backup copies, and sweep leftovers whose writers died.
 */
#include "platform/uFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Markers sit between the target's short name and the random part; TempPrefix, SweepLeftovers and
// IsSaveTemporaryName must agree on the save marker, and backups use the other one so that no
// sweep matches them.
const char cSaveMarker[] = ".tessary-save.";
const char cBackupMarker[] = ".tessary-backup.";
// Link hops followed before ResolveLinks gives up with ELOOP.
constexpr int cMaxLinkDepth = 40;
// 1 MiB: both the write buffer limit and the block size of each copy.
constexpr qsizetype cBufferSize = 1 << 20;
// Part of the target's name kept in a temporary name, in bytes, so the whole name stays well
// below the usual 255-byte limit.
constexpr qsizetype cMaxNameInTemp = 120;

QByteArray Encode(const QString& path)
{
    return QFile::encodeName(path);
}

QString Decode(const QByteArray& path)
{
    return QFile::decodeName(path);
}

// The path with every symbolic link of its last component followed; a dangling link gives the
// path it points to, so the save creates that file.
bool ResolveLinks(const QByteArray& path, QByteArray& resolved, int& error)
{
    // lstat inspects the link itself, so each hop is seen; a missing path ends the walk
    // successfully (the save creates it), any other error stops it.
    QByteArray current = path;
    for (int depth = 0; depth < cMaxLinkDepth; ++depth) {
        struct stat st {
        };
        if (::lstat(current.constData(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            resolved = current;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = current;
            return true;
        }
        // readlink adds no terminator, so the buffer is cut to the returned length.
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(current.constData(), link.data(), link.size());
        if (length < 0) {
            error = errno;
            return false;
        }
        link.truncate(length);
        // A relative link counts from the link's own folder: "b" read from "/x/a" gives "/x/b".
        if (!link.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            link.prepend(slash < 0 ? QByteArray() : current.left(slash + 1));
        }
        current = link;
    }
    error = ELOOP;
    return false;
}

// Reads the Umask line of /proc/self/status so the process umask is left alone; only without that
// line is the umask set and the old one put back, since umask can only be read by setting it.
unsigned CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // mid(6) skips "Umask:" and the value is read as octal: "0022" gives 022.
                const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mask;
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// write may accept fewer bytes than asked, so it loops until all are written, retries EINTR, and
// leaves errno set for the caller on any other error.
bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Copies the whole content of from (from its start) over the start of to and cuts to at its end.
bool CopyContent(int from, int to)
{
    // Both descriptors are rewound, so the copy always covers the whole file regardless of earlier
    // reads or writes.
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0)
        return false;
    QByteArray block(cBufferSize, Qt::Uninitialized);
    off_t total = 0;
    for (;;) {
        const ssize_t count = ::read(from, block.data(), size_t(block.size()));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 0)
            break;
        if (!WriteAll(to, block.constData(), count))
            return false;
        total += count;
    }
    // Truncating to the bytes copied removes the longer tail of the old content: 10 bytes over a
    // 30-byte file leave 10; fsync makes success mean the data is on disk.
    return ::ftruncate(to, total) == 0 && ::fsync(to) == 0;
}

void SyncFolder(const QByteArray& folder)
{
    // Flushes the folder's entries so a rename just done survives a crash.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot flush a folder; the rename itself has happened either way.
    ::fsync(fd);
    ::close(fd);
}

QByteArray FolderOf(const QByteArray& path)
{
    // "/x/y" gives "/x", "/a" gives "/", and a bare "a" gives ".".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The name of the target cut to whole UTF-8 characters of at most cMaxNameInTemp bytes.
QByteArray ShortName(const QByteArray& path)
{
    QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    // After the cut, trailing continuation bytes and then one non-ASCII lead byte are dropped, so
    // no partial character is left at the end.
    if (name.size() > cMaxNameInTemp) {
        name.truncate(cMaxNameInTemp);
        while (!name.isEmpty() && (uchar(name.back()) & 0xC0) == 0x80)
            name.chop(1);
        if (!name.isEmpty() && (uchar(name.back()) & 0x80))
            name.chop(1);
    }
    return name;
}

QByteArray TempPrefix(const QByteArray& target, const char* marker)
{
    // The leading dot hides the file: "/x/notes.txt" gives ".notes.txt" followed by the marker.
    return "." + ShortName(target) + marker;
}

constexpr qsizetype cMarkerSize = sizeof(cSaveMarker) - 1;
constexpr qsizetype cRandomPartSize = 6; // the "XXXXXX" of mkostemp

// Takes the leftover name in folder when no writer holds its lock: with remove, it is deleted
// while the lock is held, so a writer that created its file but had not locked it yet sees that
// its file lost its name and starts again. Only regular files of ours count; with privateOnly,
// only those with the mode a temporary file has until its commit (0600).
bool TakeLeftover(const QByteArray& folder, const QByteArray& name, bool privateOnly, bool remove)
{
    // lstat rather than stat, so a link that merely has a leftover's name is not followed; only
    // regular files owned by the effective user go on.
    const QByteArray path = folder + '/' + name;
    struct stat st {
    };
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (privateOnly && (st.st_mode & 07777) != 0600)
        return false;
    // O_NOFOLLOW and O_NONBLOCK keep a name replaced by a link or a pipe since the lstat from
    // being followed or blocking.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The lock attempt does not wait: a live writer holds LOCK_EX, so it fails and that file is
    // left alone; closing the descriptor releases a lock that was taken.
    struct stat opened {
    };
    // The name must still be the file looked at: it may have been replaced meanwhile.
    const bool taken = ::fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino &&
                       opened.st_dev == st.st_dev && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       (!remove || ::unlink(path.constData()) == 0);
    ::close(fd);
    return taken;
}

// Leftovers of target in its folder whose writer no longer holds the lock (see TakeLeftover).
QStringList SweepLeftovers(const QByteArray& target, bool remove)
{
    // Only names of the prefix plus exactly six random characters count, so other files that
    // merely start with the prefix are skipped.
    QStringList found;
    const QByteArray folder = FolderOf(target);
    const QByteArray prefix = TempPrefix(target, cSaveMarker);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith(prefix) && name.size() == prefix.size() + cRandomPartSize &&
            TakeLeftover(folder, name, false, remove))
            found.append(Decode(folder + '/' + name));
    }
    ::closedir(dir);
    return found;
}

} // namespace

// Nothing on disk is touched until Open.
TFileWriter::TFileWriter(const QString& fileName)
    : m_fileName(fileName)
{
}

TFileWriter::~TFileWriter()
{
    // After a successful commit no descriptor or temporary path is left, so this leaves the target
    // as written.
    Discard();
}

void TFileWriter::SetFileMode(unsigned mode)
{
    m_hasMode = true;
    // Only permission bits are kept; file type bits are dropped.
    m_mode = mode & 07777;
}

bool TFileWriter::Fail(const QString& what, const QString& path, int error)
{
    // Produces text like "Cannot write /x/a.txt: No space left on device"; the Discard makes any
    // failure end the save.
    m_error = QStringLiteral("%1 %2: %3").arg(what, path, SystemErrorText(error));
    Discard();
    return false;
}

bool TFileWriter::Open()
{
    m_error.clear();
    // A writer serves one save: a second Open while one is running or after a commit fails with
    // EBUSY.
    if (m_fd >= 0 || m_committed)
        return Fail(QStringLiteral("Cannot save"), m_fileName, EBUSY);
    if (m_fileName.isEmpty())
        return Fail(QStringLiteral("Cannot save"), m_fileName, ENOENT);
    // Relative names count from the current folder; links are then followed on the last component.
    const QByteArray absolute = Encode(QFileInfo(m_fileName).absoluteFilePath());
    QByteArray target;
    int error = 0;
    if (!ResolveLinks(absolute, target, error))
        return Fail(QStringLiteral("Cannot save"), m_fileName, error);
    m_target = Decode(target);

    struct stat st {
    };
    // stat follows links left in the folders; the existing target's mode, owner, group and link
    // count are recorded for Commit.
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Fail(QStringLiteral("Cannot save"), m_target, EISDIR);
        if (!S_ISREG(st.st_mode))
            return Fail(QStringLiteral("Cannot save over the special file"), m_target, EINVAL);
        m_exists = true;
        m_targetMode = st.st_mode & 07777;
        m_targetUid = st.st_uid;
        m_targetGid = st.st_gid;
        // With more than one hard link, a rename would detach this name from the others, so the
        // content is written in place.
        m_inPlace = st.st_nlink > 1;
    } else if (errno != ENOENT) {
        return Fail(QStringLiteral("Cannot save"), m_target, errno);
    }

    // Sweeping before creating keeps at most the leftover of the last interrupted save.
    SweepLeftovers(target, true);
    if (CreateTemporary(Decode(FolderOf(target))))
        return true;
    // A folder that refuses new files can still hold a writable file: write that one in place,
    // with the staging files in the temporary folder.
    const int folderError = errno;
    // errno comes from the failed CreateTemporary; the fallback is taken only for permission
    // errors on an existing target this process may write.
    if (m_exists && (folderError == EACCES || folderError == EPERM) &&
        ::access(target.constData(), W_OK) == 0) {
        m_inPlace = true;
        if (CreateTemporary(QDir::tempPath()))
            return true;
    }
    // Reports the target folder's error even when the temporary folder was tried and failed too.
    return Fail(QStringLiteral("Cannot create a temporary file in"), Decode(FolderOf(target)),
                folderError);
}

bool TFileWriter::CreateTemporary(const QString& folder)
{
    // The prefix is built from the target's name, so a file staged in the temporary folder still
    // shows which target it belongs to.
    const QByteArray prefix = Encode(folder) + '/' + TempPrefix(Encode(m_target), cSaveMarker);
    // At most eight names are tried; each one lost to another save's sweep gets a fresh one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QByteArray path = prefix + "XXXXXX";
        // mkostemp creates a new file of mode 0600 under a unique name; on failure errno is left
        // from it.
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        // A sweep of another save may take the file between its creation and the lock; it holds
        // the lock only while it unlinks, so wait for it and see whether the name survived. A file
        // system without locks gives no protection, and needs none: nothing can sweep there.
        int locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR)
            locked = ::flock(fd, LOCK_EX);
        // File systems without locks let the save go on unlocked; any other lock error abandons
        // this file.
        if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.constData());
            errno = error;
            return false;
        }
        struct stat st {
        };
        // A swept file has lost its name and has zero links, so it is closed and another name
        // tried.
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_fd = fd;
            m_tempPath = Decode(path);
            // The rename would hand the target the temporary file's owner; when fchown cannot
            // match the target's owner and group, the save switches to writing in place.
            if (m_exists && !m_inPlace &&
                (m_targetUid != ::geteuid() || m_targetGid != ::getegid()) &&
                ::fchown(fd, m_targetUid, m_targetGid) != 0)
                m_inPlace = true;
            return true;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return false;
}

bool TFileWriter::FlushBuffer()
{
    // An empty buffer means nothing to write, including after the flush at the start of Commit.
    if (m_buffer.isEmpty())
        return true;
    if (!WriteAll(m_fd, m_buffer.constData(), m_buffer.size()))
        return Fail(QStringLiteral("Cannot write"), m_tempPath, errno);
    m_buffer.clear();
    return true;
}

bool TFileWriter::Write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return Fail(QStringLiteral("Cannot write"), m_fileName, EBADF);
    // When the new bytes would overflow the buffer it is flushed first: 900 KiB buffered plus 200
    // KiB written flushes the 900 and keeps the 200.
    if (m_buffer.size() + bytes.size() > cBufferSize && !FlushBuffer())
        return false;
    // A chunk of at least 1 MiB goes straight to the file, after the flush above kept the order of
    // the bytes.
    if (bytes.size() >= cBufferSize) {
        if (!WriteAll(m_fd, bytes.data(), bytes.size()))
            return Fail(QStringLiteral("Cannot write"), m_tempPath, errno);
        return true;
    }
    m_buffer.append(bytes.data(), bytes.size());
    return true;
}

bool TFileWriter::Commit()
{
    if (m_fd < 0)
        return Fail(QStringLiteral("Cannot write"), m_fileName, EBADF);
    if (!FlushBuffer())
        return false;
    // The content is on disk before the rename or copy, so a crash cannot leave the target renamed
    // but empty.
    if (::fsync(m_fd) != 0)
        return Fail(QStringLiteral("Cannot write"), m_tempPath, errno);
    return m_inPlace ? CommitInPlace() : CommitByRename();
}

bool TFileWriter::CommitByRename()
{
    // Explicit mode first, then the existing target's, else 0666 less the umask: a umask of 022
    // gives 0644.
    const unsigned mode = m_hasMode ? m_mode : m_exists ? m_targetMode : 0666 & ~CurrentUmask();
    // Set before the rename, so the target is never visible with the temporary file's 0600.
    if (::fchmod(m_fd, mode) != 0)
        return Fail(QStringLiteral("Cannot set the permissions of"), m_tempPath, errno);
    const QByteArray target = Encode(m_target);
    // rename within one folder replaces the target in a single step, so readers see either the old
    // file or the new one.
    if (::rename(Encode(m_tempPath).constData(), target.constData()) != 0)
        return Fail(QStringLiteral("Cannot replace"), m_target, errno);
    // Marked before closing, and the path is cleared because the name is now the target's, so
    // Discard cannot remove it.
    m_committed = true;
    ::close(m_fd);
    m_fd = -1;
    m_tempPath.clear();
    // Flushed after the rename so the new entry, not just the data, survives a crash.
    SyncFolder(FolderOf(target));
    return true;
}

bool TFileWriter::CommitInPlace()
{
    const QByteArray target = Encode(m_target);
    const QByteArray stagingFolder = FolderOf(Encode(m_tempPath));
    // The existing target is opened for writing; the staging folder is wherever the temporary file
    // was created.
    int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    bool madeWritable = false;
    // An owner without write permission gets S_IWUSR added for the copy; finish sets the mode back
    // once it is done.
    if (fd < 0 && errno == EACCES && m_targetUid == ::geteuid() &&
        ::chmod(target.constData(), m_targetMode | S_IWUSR) == 0) {
        madeWritable = true;
        fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0) {
        const int error = errno;
        // A write bit added just above is taken away again when the open still fails.
        if (madeWritable)
            ::chmod(target.constData(), m_targetMode);
        return Fail(QStringLiteral("Cannot write"), m_target, error);
    }
    const unsigned mode = m_hasMode ? m_mode : m_targetMode;
    // Whatever the outcome, the target's mode is set and its descriptor closed; success marks the
    // commit and discards the temporary file, failure records the error and names a backup that
    // had to be kept.
    auto finish = [&](bool ok, int error, const QString& keptBackup) {
        ::fchmod(fd, mode);
        ::close(fd);
        if (ok) {
            m_committed = true;
            Discard();
            return true;
        }
        Fail(QStringLiteral("Cannot write"), m_target, error);
        if (!keptBackup.isEmpty())
            m_error += QStringLiteral("; its previous content is in %1").arg(keptBackup);
        return false;
    };

    // The backup sits beside the temporary file under the backup marker, so neither sweep nor
    // RemoveStaleSaveTemporary matches it.
    QByteArray backupPath = stagingFolder + '/' + TempPrefix(target, cBackupMarker) + "XXXXXX";
    const int backup = ::mkostemp(backupPath.data(), O_CLOEXEC);
    if (backup < 0)
        return finish(false, errno, {});
    // The old content is copied out before the target is touched, so a failed backup leaves the
    // target unchanged.
    if (!CopyContent(fd, backup)) {
        const int error = errno;
        ::close(backup);
        ::unlink(backupPath.constData());
        return finish(false, error, {});
    }
    // New content copied over the target; on success the backup is no longer needed.
    if (CopyContent(m_fd, fd)) {
        ::close(backup);
        ::unlink(backupPath.constData());
        return finish(true, 0, {});
    }
    const int error = errno;
    // On a failed copy the old content is written back, and the backup is kept and named only when
    // that restore fails too.
    const bool restored = CopyContent(backup, fd);
    ::close(backup);
    if (restored)
        ::unlink(backupPath.constData());
    return finish(false, error, restored ? QString() : Decode(backupPath));
}

void TFileWriter::Discard()
{
    m_buffer.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // Only the temporary file is removed; the target is never touched here.
    if (!m_tempPath.isEmpty()) {
        ::unlink(Encode(m_tempPath).constData());
        m_tempPath.clear();
    }
}

bool WriteFileSafely(const QString& fileName, QByteArrayView bytes, QString* error)
{
    TFileWriter writer(fileName);
    // Each step runs only after the one before it succeeded; on failure the writer's destructor
    // removes the temporary file.
    const bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
    if (!ok && error)
        *error = writer.ErrorString();
    return ok;
}

QString BackupFileName(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // The last dot counts only after the last slash and not as its first character: "/x/.bashrc"
    // gives slash 2 and dot 3, so ".bak" is appended; "/x.d/notes" has its dot in a folder and
    // gets notes.bak.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the name (a hidden file) is no extension.
    if (dot > slash + 1)
        return fileName.left(dot) + QStringLiteral(".bak");
    return fileName + QStringLiteral(".bak");
}

bool MakeBackupCopy(const QString& source, const QString& backup, QString* error)
{
    const QByteArray sourcePath = Encode(source);
    const int fd = ::open(sourcePath.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {
    };
    // A failed open or fstat reports the source as unreadable and creates no writer.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(source, SystemErrorText(code));
        return false;
    }
    TFileWriter writer(backup);
    // Only the rwx bits of the source are carried over; setuid, setgid and sticky bits are
    // dropped.
    writer.SetFileMode(st.st_mode & 0777);
    bool ok = writer.Open();
    QByteArray block(cBufferSize, Qt::Uninitialized);
    // The loop ends at end of file or at the first failed Open or Write; a read error returns at
    // once and the writer's destructor discards its file.
    while (ok) {
        const ssize_t count = ::read(fd, block.data(), size_t(block.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            if (error)
                *error = QStringLiteral("Cannot read %1: %2").arg(source, SystemErrorText(errno));
            ::close(fd);
            return false;
        }
        if (count == 0)
            break;
        ok = writer.Write(QByteArrayView(block.constData(), count));
    }
    ::close(fd);
    // Commit runs only when every step succeeded; the writer's message is reported otherwise.
    ok = ok && writer.Commit();
    if (!ok && error)
        *error = writer.ErrorString();
    return ok;
}

bool IsReadOnlyFile(const QString& fileName)
{
    const QByteArray path = Encode(fileName);
    struct stat st {
    };
    if (::stat(path.constData(), &st) != 0)
        return false;
    // access checks write permission with the real user and group IDs; a missing file counts as
    // not read-only.
    if (::access(path.constData(), W_OK) != 0)
        return true;
    // For root access grants writing regardless of the bits, so a file with no write bit at all is
    // reported instead.
    return ::geteuid() == 0 && (st.st_mode & 0222) == 0;
}

QStringList StaleTemporaryFiles(const QString& fileName)
{
    QByteArray target;
    int error = 0;
    // The same link resolution as Open, so the listing matches what a save of this name would
    // sweep.
    if (!ResolveLinks(Encode(QFileInfo(fileName).absoluteFilePath()), target, error))
        return {};
    // With remove false the lock is taken only for a moment and nothing is deleted.
    return SweepLeftovers(target, false);
}

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool IsSaveTemporaryName(QByteArrayView name)
{
    // With the 14-byte save marker and six random characters, ".a" plus the marker plus "Ab3xYz"
    // is 22 bytes, so markerAt is 2; below 1 there is no room for the leading dot.
    const qsizetype markerAt = name.size() - cRandomPartSize - cMarkerSize;
    if (markerAt < 1 || name.front() != '.' ||
        name.sliced(markerAt, cMarkerSize) != QByteArrayView(cSaveMarker))
        return false;
    // The last six characters must all be ASCII letters or digits.
    for (const char c : name.last(cRandomPartSize))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool RemoveStaleSaveTemporary(const QString& fileName)
{
    const QByteArray path = Encode(fileName);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    // A name at the root keeps "/" as its folder: "/.a..." has slash 0 and max(0, 1) takes "/";
    // privateOnly leaves files that already got their final mode.
    return IsSaveTemporaryName(name) &&
           TakeLeftover(slash < 0 ? QByteArray(".") : path.left(std::max<qsizetype>(slash, 1)),
                        name, true, true);
}
