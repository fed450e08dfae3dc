/*
 * Holds a document as a piece table: an ordered list of pieces, each a byte range in either the
 * opened base file or an append-only working copy, with m_starts keeping each piece's document
 * offset in step for binary search. New bytes are appended to the working copy first and then
 * spliced in with InsertPieces; RemoveRange hands back the pieces it takes out, whose file ranges
 * stay valid so they can be put back later. A shared base has its size and modification time
 * recorded so outside changes can be detected, and MakeBasePrivate swaps it for a private copy.
 */
#include "hex/uHexStorage.h"

#include "platform/uFileWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr qint64 cCopyBlock = qint64(1) << 20;

// An unpredictable name in the temporary folder; the file is created with O_EXCL, so a name
// somebody else took is never used.
QByteArray NewWorkingCopyPath()
{
    const quint64 random = QRandomGenerator::system()->generate64();
    return QFile::encodeName(HexTemporaryFolder()) + '/' +
           QByteArray::number(random, 16).toUpper().rightJustified(16, '0') + ".HXWK";
}

// Reads count bytes at offset; fewer only at the end of the file (errno ENODATA) or on an error.
qint64 ReadAt(int fd, char* buffer, qint64 count, qint64 offset)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, buffer + done, size_t(count - done), off_t(offset + done));
        // An interrupted read is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // End of file is reported as ENODATA, so callers can tell a short read at the end from
            // an error by errno.
            if (got == 0)
                errno = ENODATA;
            break;
        }
        done += got;
    }
    return done;
}

bool WriteAt(int fd, const char* buffer, qint64 count, qint64 offset)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(fd, buffer + done, size_t(count - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that makes no progress is reported as ENOSPC.
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += put;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    // Same device and inode means the same file, whatever path led to it.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// Qt answers an empty path when TMPDIR names a folder that does not exist; then, as the C
// library does, the system's own temporary folder serves (never the current or root folder).
QString HexTemporaryFolder()
{
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? QStringLiteral("/tmp") : folder;
}

int CreatePrivateTemporaryFile()
{
    const QByteArray folder = QFile::encodeName(HexTemporaryFolder());
    // O_TMPFILE makes a file with no name in the folder, so nothing is left behind.
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // File systems without O_TMPFILE: a private name, unlinked at once.
    QByteArray path = folder + "/tessary-hex-XXXXXX";
    // mkostemp replaces the XXXXXX with a unique suffix and opens the file exclusively.
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    ::unlink(path.constData());
    return fd;
}

qint64 CopyFileBytes(int from, int to, qint64 count)
{
    qint64 done = 0;
    bool inKernel = true;
    QByteArray block;
    while (done < count) {
        if (inKernel) {
            loff_t in = done;
            loff_t out = done;
            const ssize_t copied = ::copy_file_range(
                from, &in, to, &out, size_t(std::min(count - done, cCopyBlock << 8)), 0);
            if (copied > 0) {
                done += copied;
                continue;
            }
            if (copied < 0 && errno == EINTR)
                continue;
            // Any other error fails the copy; the listed ones switch to plain reads and writes.
            if (copied < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS &&
                errno != EOPNOTSUPP && errno != EBADF)
                return -1;
            // Not possible between these files, or 0 (which some file systems answer for bytes
            // they do have): read and write, which also tells the true end of the file.
            inKernel = false;
        }
        if (block.isEmpty())
            block.resize(cCopyBlock);
        const qint64 want = std::min(count - done, cCopyBlock);
        const qint64 got = ReadAt(from, block.data(), want, done);
        // A short read is accepted only at end of file; the loop then stops and the result is
        // smaller than count, which the caller compares.
        if (got < want && errno != ENODATA)
            return -1;
        if (got > 0 && !WriteAt(to, block.constData(), got, done))
            return -1;
        done += got;
        if (got < want)
            break;
    }
    return done;
}

THexStorage::THexStorage()
    : m_workPath(NewWorkingCopyPath())
{
}

THexStorage::~THexStorage()
{
    // The working copy is dropped before the base is closed.
    DropWorkingCopy();
    CloseBase();
}

void THexStorage::Clear()
{
    DropWorkingCopy();
    CloseBase();
    m_pieces.clear();
    m_starts.clear();
    m_size = 0;
}

void THexStorage::Reset(int fd, qint64 size, bool shared, const QString& name)
{
    // The previous file and pieces go first; the new descriptor is owned from here and closed by
    // CloseBase. A non-empty base becomes one piece covering it whole; a size of 0 leaves no
    // pieces.
    Clear();
    m_baseFd = fd;
    m_baseShared = shared;
    m_baseName = name;
    if (size > 0) {
        m_pieces.push_back({false, 0, size});
        m_starts.push_back(0);
        m_size = size;
    }
    if (shared)
        m_baseState = StateOf(fd);
}

void THexStorage::CloseBase()
{
    if (m_baseFd >= 0)
        ::close(m_baseFd);
    m_baseFd = -1;
    m_baseShared = false;
    m_baseState = {};
    m_baseName.clear();
}

bool THexStorage::EnsureWorkingCopy(QString* error)
{
    if (m_workFd >= 0)
        return true;
    // Up to 16 random names are tried; only EEXIST leads to a new name. O_NOFOLLOW refuses a
    // symbolic link at the name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(m_workPath.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The umask may only have taken bits away; make sure the file is ours alone either way.
            ::fchmod(fd, 0600);
            m_workFd = fd;
            m_workSize = 0;
            return true;
        }
        if (errno != EEXIST)
            break;
        m_workPath = NewWorkingCopyPath();
    }
    // errno is still that of the last open.
    if (error)
        *error = QStringLiteral("Cannot create the working copy %1: %2")
                     .arg(WorkingCopyName(), SystemErrorText(errno));
    return false;
}

void THexStorage::DropWorkingCopy()
{
    if (m_workFd < 0)
        return;
    // Remove the name only while it still leads to our file: something saved over that path
    // since (a user's save by rename, say) is not ours to delete.
    struct stat own {
    };
    struct stat named {
    };
    // lstat looks at the path itself, so a link placed there is not followed.
    if (::fstat(m_workFd, &own) == 0 && ::lstat(m_workPath.constData(), &named) == 0 &&
        SameFile(own, named))
        ::unlink(m_workPath.constData());
    ::close(m_workFd);
    m_workFd = -1;
    m_workSize = 0;
}

qint64 THexStorage::Read(char* buffer, qint64 offset, qint64 count) const
{
    // An offset outside the document or a non-positive count reads nothing.
    if (offset < 0 || offset >= m_size || count <= 0)
        return 0;
    count = std::min(count, m_size - offset);
    size_t index = PieceAt(offset);
    qint64 done = 0;
    while (done < count) {
        const THexPiece& piece = m_pieces[index];
        const qint64 within = offset + done - m_starts[index];
        const qint64 length = std::min(piece.Length - within, count - done);
        // Each piece is read from its own file; a short read stops the loop, so the result counts
        // only bytes actually read.
        const int fd = piece.InWorkingCopy ? m_workFd : m_baseFd;
        const qint64 got = ReadAt(fd, buffer + done, length, piece.Start + within);
        done += got;
        if (got < length)
            break;
        ++index;
    }
    return done;
}

bool THexStorage::Append(const char* bytes, qint64 count, THexPiece& piece, QString* error)
{
    if (!EnsureWorkingCopy(error))
        return false;
    // New bytes always go after the used part of the working copy, so existing pieces are never
    // overwritten.
    if (!WriteAt(m_workFd, bytes, count, m_workSize)) {
        if (error)
            *error = QStringLiteral("Cannot write the working copy %1: %2")
                         .arg(WorkingCopyName(), SystemErrorText(errno));
        // Whatever part was written lies beyond m_workSize and is overwritten by the next append.
        return false;
    }
    piece = {true, m_workSize, count};
    m_workSize += count;
    return true;
}

size_t THexStorage::PieceAt(qint64 offset) const
{
    // upper_bound finds the first piece starting after offset; the one before holds it. With
    // starts 0, 10, 25, offset 10 gives index 1. Callers pass an offset inside the document, so
    // the pieces are not empty.
    const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return size_t(next - m_starts.begin()) - 1;
}

size_t THexStorage::SplitAt(qint64 offset)
{
    // At or past the end the split point is the end of the list.
    if (offset >= m_size)
        return m_pieces.size();
    const size_t index = PieceAt(offset);
    const qint64 within = offset - m_starts[index];
    // An offset already on a piece boundary needs no split.
    if (within == 0)
        return index;
    // A piece at document offset 40 reading file bytes 100..129, split at 50, becomes 100..109 and
    // a tail 110..129 starting at 50.
    THexPiece tail = m_pieces[index];
    tail.Start += within;
    tail.Length -= within;
    m_pieces[index].Length = within;
    m_pieces.insert(m_pieces.begin() + qsizetype(index) + 1, tail);
    m_starts.insert(m_starts.begin() + qsizetype(index) + 1, offset);
    return index + 1;
}

void THexStorage::RecomputeStarts(size_t from)
{
    for (size_t i = from; i < m_pieces.size(); ++i)
        m_starts[i] = i == 0 ? 0 : m_starts[i - 1] + m_pieces[i - 1].Length;
}

void THexStorage::MergeAround(size_t first, size_t last)
{
    if (m_pieces.empty())
        return;
    // The neighbours just outside the range are included. The loop runs downward so an erase never
    // shifts a piece not yet visited; pieces in the same file whose ranges touch, such as working
    // copy 0..4 and 5..7, become one piece 0..7.
    const size_t low = first > 0 ? first - 1 : 0;
    size_t high = std::min(last + 1, m_pieces.size() - 1);
    for (size_t i = high; i > low; --i) {
        THexPiece& before = m_pieces[i - 1];
        const THexPiece& after = m_pieces[i];
        if (before.InWorkingCopy == after.InWorkingCopy &&
            before.Start + before.Length == after.Start) {
            before.Length += after.Length;
            m_pieces.erase(m_pieces.begin() + qsizetype(i));
            m_starts.erase(m_starts.begin() + qsizetype(i));
        }
    }
    RecomputeStarts(low);
}

void THexStorage::InsertPieces(qint64 offset, const std::vector<THexPiece>& pieces)
{
    std::vector<THexPiece> kept;
    qint64 total = 0;
    for (const THexPiece& piece : pieces) {
        // Empty pieces are skipped; if none remain nothing changes.
        if (piece.Length > 0) {
            kept.push_back(piece);
            total += piece.Length;
        }
    }
    if (kept.empty())
        return;
    offset = std::clamp<qint64>(offset, 0, m_size);
    const size_t at = SplitAt(offset);
    m_pieces.insert(m_pieces.begin() + qsizetype(at), kept.begin(), kept.end());
    // Placeholder starts, filled in by RecomputeStarts.
    m_starts.insert(m_starts.begin() + qsizetype(at), kept.size(), 0);
    m_size += total;
    RecomputeStarts(at);
    MergeAround(at, at + kept.size() - 1);
}

std::vector<THexPiece> THexStorage::RemoveRange(qint64 offset, qint64 length)
{
    if (offset < 0 || offset >= m_size || length <= 0)
        return {};
    length = std::min(length, m_size - offset);
    const size_t first = SplitAt(offset);
    // Both ends are split so the removed range is whole pieces; an end at the document's end
    // answers the list's length.
    const size_t end = SplitAt(offset + length);
    std::vector<THexPiece> removed(m_pieces.begin() + qsizetype(first),
                                   m_pieces.begin() + qsizetype(end));
    m_pieces.erase(m_pieces.begin() + qsizetype(first), m_pieces.begin() + qsizetype(end));
    m_starts.erase(m_starts.begin() + qsizetype(first), m_starts.begin() + qsizetype(end));
    m_size -= length;
    // When the removed range reached the end there are no later starts to update; MergeAround then
    // joins the pieces on both sides of the gap.
    if (first < m_pieces.size())
        RecomputeStarts(first);
    MergeAround(first, first);
    return removed;
}

bool THexStorage::ReferencesSharedBase() const
{
    // True only while some piece still reads from a shared base.
    return m_baseShared && std::any_of(m_pieces.begin(), m_pieces.end(),
                                       [](const THexPiece& p) { return !p.InWorkingCopy; });
}

THexStorage::TFileState THexStorage::StateOf(int fd)
{
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return {};
    // The modification time in nanoseconds; a failed fstat answers the default state.
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool THexStorage::BaseChangedOutside() const
{
    // Outside changes matter only while pieces still read from the shared base.
    return ReferencesSharedBase() && !(StateOf(m_baseFd) == m_baseState);
}

bool THexStorage::IsSharedBase(const QString& path) const
{
    struct stat base {
    };
    struct stat other {
    };
    // Compares the open base with whatever file the path names now.
    return m_baseShared && ::fstat(m_baseFd, &base) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &other) == 0 && SameFile(base, other);
}

bool THexStorage::MakeBasePrivate(QString* error)
{
    if (!m_baseShared)
        return true;
    const int copy = CreatePrivateTemporaryFile();
    if (copy < 0) {
        if (error)
            *error = QStringLiteral("Cannot create a temporary file in %1: %2")
                         .arg(HexTemporaryFolder(), SystemErrorText(errno));
        return false;
    }
    // Copies the size recorded at Reset; fewer bytes copied is reported as ENODATA.
    const qint64 copied = CopyFileBytes(m_baseFd, copy, m_baseState.Size);
    if (copied != m_baseState.Size) {
        const int code = copied < 0 ? errno : ENODATA;
        ::close(copy);
        if (error)
            *error = QStringLiteral("Cannot copy %1 to the temporary folder %2: %3")
                         .arg(m_baseName, HexTemporaryFolder(), SystemErrorText(code));
        return false;
    }
    ::close(m_baseFd);
    m_baseFd = copy;
    m_baseShared = false;
    return true;
}
