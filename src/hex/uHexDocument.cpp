/*
 * Implements THexDocument over a THexStorage piece list: loading, saving, byte reads through a
 * cached view window, changed-byte marks, and row and marker bookkeeping. Each load, save or reset
 * rebuilds the same state (storage, file name, undo, changed set, layout, modified flag, selection
 * and caret), then posts StateChanged and emits Changed. RefreshLayout follows size changes so the
 * view window is dropped and marks past the end go. ByteAt reads through FillWindow, which keeps
 * one block around the requested offset in the mutable m_window.
 */
#include "hex/uHexDocument.h"

#include "platform/uFileWriter.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Shared by every document, so SetCopyLimit changes it process-wide.
qint64 g_copyLimit = THexDocument::cCopyLimit;
// Save copies the document one 1 MiB block at a time, so memory use stays fixed whatever the
// document size.
constexpr qint64 cSaveBlock = qint64(1) << 20;

} // namespace

THexDocument::THexDocument(QObject* parent)
    : QObject(parent)
    , m_storage(std::make_unique<THexStorage>())
    , m_undoDescription(QStringLiteral("No Undo"))
{
    // GotoMarker treats a negative slot as empty.
    m_markers.fill(-1);
    m_window.reserve(cViewWindowSize);
    CreateEmptyFile(QStringLiteral("Untitled"));
}

THexDocument::~THexDocument() = default;

qint64 THexDocument::CopyLimit()
{
    return g_copyLimit;
}

void THexDocument::SetCopyLimit(qint64 bytes)
{
    // Negative limits become 0. With 0, every non-empty file is read where it is, since only size
    // > CopyLimit chooses that path.
    g_copyLimit = std::max<qint64>(0, bytes);
}

QString THexDocument::WorkingCopyName() const
{
    return m_storage->WorkingCopyName();
}

int THexDocument::PieceCount() const
{
    return m_storage->PieceCount();
}

QString THexDocument::KindName(THexUndoKind kind)
{
    switch (kind) {
    case THexUndoKind::ukByteChanged:
        return QStringLiteral("Byte changed");
    case THexUndoKind::ukBytesRemoved:
        return QStringLiteral("Byte(s) removed");
    case THexUndoKind::ukInsertBuffer:
        return QStringLiteral("Insert buffer");
    }
    return QStringLiteral("No Undo");
}

// ---- Notices ----

void THexDocument::PostStateNotice()
{
    // Queued one by one: the window's handler reads the state when the event loop gets there.
    QMetaObject::invokeMethod(
        this, [this] { emit StateChanged(); }, Qt::QueuedConnection);
}

void THexDocument::NotifyChanged()
{
    emit Changed();
}

void THexDocument::SetFileReadOnly(bool readOnly)
{
    m_fileReadOnly = readOnly;
    PostStateNotice();
}

// ---- Files ----

void THexDocument::CreateEmptyFile(const QString& name)
{
    m_storage->Clear();
    m_fileName = name;
    ResetUndo();
    m_selAnchor = m_selLower = m_selUpper = -1;
    m_selecting = false;
    m_changed.clear();
    RefreshLayout();
    m_modified = false;
    m_fileReadOnly = true;
    m_caret = {};
    NotifyChanged();
}

bool THexDocument::LoadFromFile(const QString& name, QString* error)
{
    m_fileReadOnly = true;
    const QByteArray path = QFile::encodeName(name);
    // Non-blocking, so that a FIFO given by name cannot hang the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A file that cannot be opened is not an error here: the document keeps its contents, stays
    // marked read-only, and a state notice is still posted.
    if (fd < 0) {
        PostStateNotice();
        return true;
    }
    // Every later failure goes through here: it closes whichever descriptors are open, fills error
    // when one was given, and posts a notice, leaving the storage untouched.
    auto fail = [&](const QString& why, int baseFd, int copyFd) {
        if (baseFd >= 0)
            ::close(baseFd);
        if (copyFd >= 0)
            ::close(copyFd);
        if (error)
            *error = why;
        PostStateNotice();
        return false;
    };
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return fail(QStringLiteral("Cannot open %1: %2").arg(name, SystemErrorText(errno)), fd, -1);
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("Cannot open %1: it is not a regular file").arg(name), fd, -1);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    const bool readOnly = IsReadOnlyFile(name);
    int baseFd = fd;
    qint64 size = st.st_size;
    // Example: with the default limit of 64 MiB, a 10 MB file is copied into a private file and
    // the original descriptor is closed. A 100 MB file keeps its own descriptor as the base.
    const bool shared = size > CopyLimit();
    if (!shared) {
        // A private copy: nothing another program does to the file can change the document.
        const int copy = CreatePrivateTemporaryFile();
        if (copy < 0)
            return fail(QStringLiteral("Cannot create a temporary file in %1: %2")
                            .arg(HexTemporaryFolder(), SystemErrorText(errno)),
                        fd, -1);
        // From here on, the size used is what was actually copied, not what fstat reported.
        size = CopyFileBytes(fd, copy, size);
        if (size < 0)
            return fail(QStringLiteral("Cannot copy %1 to the temporary folder %2: %3")
                            .arg(name, HexTemporaryFolder(), SystemErrorText(errno)),
                        fd, copy);
        ::close(fd);
        baseFd = copy;
    }

    // The storage is replaced only after every step that can fail, so a failed load leaves the old
    // pieces in place.
    m_storage->Reset(baseFd, size, shared, name);
    m_fileReadOnly = readOnly;
    m_fileName = name;
    ResetUndo();
    m_changed.clear();
    RefreshLayout();
    m_modified = false;
    m_selecting = false;
    m_selAnchor = m_selLower = m_selUpper = -1;
    m_caret = {};
    PostStateNotice();
    NotifyChanged();
    return true;
}

bool THexDocument::SaveToFile(const QString& name, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Checked before the writer opens, so a refused save creates no temporary file.
    if (m_storage->BaseChangedOutside())
        return fail(QStringLiteral("%1 was changed by another program since it was opened; "
                                   "nothing was written")
                        .arg(m_storage->BaseName()));

    TFileWriter writer(name);
    if (!writer.Open())
        return fail(writer.ErrorString());
    // Writing in place into the very file the document reads from would overwrite bytes that
    // are still to be read (and that the pieces keep referring to afterwards): read from a
    // private copy of it from now on.
    if (writer.WritesInPlace() && m_storage->ReferencesSharedBase() &&
        m_storage->IsSharedBase(writer.TargetPath())) {
        QString why;
        if (!m_storage->MakeBasePrivate(&why))
            return fail(why);
    }

    const qint64 size = m_storage->Size();
    // Sized to the smaller of the document and one block, so an empty document allocates nothing
    // and the loop does not run.
    QByteArray block(std::min(size, cSaveBlock), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size;) {
        const qint64 want = std::min(size - offset, cSaveBlock);
        const qint64 got = m_storage->Read(block.data(), offset, want);
        if (got < want) {
            // errno is saved before Discard, whose own calls could overwrite it.
            const int code = errno;
            writer.Discard();
            return fail(QStringLiteral("Cannot read the document's bytes at offset %1: %2")
                            .arg(offset + got)
                            .arg(SystemErrorText(code)));
        }
        if (!writer.Write(QByteArrayView(block.constData(), got)))
            return fail(writer.ErrorString());
        offset += got;
    }
    if (!writer.Commit())
        return fail(writer.ErrorString());

    m_changed.clear();
    m_modified = false;
    m_fileReadOnly = false;
    m_fileName = name;
    ResetUndo();
    PostStateNotice();
    NotifyChanged();
    return true;
}

// ---- Bytes ----

qint64 THexDocument::DataSize() const
{
    return m_storage->Size();
}

qint64 THexDocument::ReadBuffer(char* buffer, qint64 offset, qint64 count) const
{
    return m_storage->Read(buffer, offset, count);
}

void THexDocument::InvalidateWindow() const
{
    m_windowStart = -1;
}

bool THexDocument::FillWindow(qint64 offset) const
{
    // A window cut short (the base file could not be read to its end) is refilled for bytes
    // beyond what it holds.
    if (m_windowStart >= 0 && m_windowStart <= offset &&
        m_windowStart + cViewWindowSize >= offset + m_bytesPerLine &&
        offset - m_windowStart < m_window.size())
        return true;
    // The window is recentred on offset. With 131072 bytes, offset 200000 gives a start of 134464,
    // while offset 1000 is clamped to start 0. The cached window is reused only when it starts at
    // or before offset, reaches at least one full row past it, and actually holds that byte.
    m_windowStart = std::max<qint64>(0, offset - cViewWindowSize / 2);
    m_window.resize(cViewWindowSize);
    const qint64 got = m_storage->Read(m_window.data(), m_windowStart, cViewWindowSize);
    // The array shrinks to the bytes read, which is fewer near the document's end or after a read
    // error.
    m_window.resize(got);
    // True only when the byte at offset was among those read.
    return got > offset - m_windowStart;
}

unsigned char THexDocument::ByteAt(qint64 offset) const
{
    // Out-of-range offsets and unreadable bytes both read as 0.
    if (offset < 0 || offset >= DataSize() || !FillWindow(offset))
        return 0;
    return static_cast<unsigned char>(m_window.at(offset - m_windowStart));
}

void THexDocument::RefreshLayout()
{
    InvalidateWindow();
    // Dropping marks from DataSize upward removes those past a shrunken end.
    TruncateChanged(DataSize());
}

bool THexDocument::IsChanged(qint64 offset) const
{
    return m_changed.count(offset) > 0;
}

void THexDocument::ClearChanged()
{
    m_changed.clear();
    NotifyChanged();
}

void THexDocument::TruncateChanged(qint64 offset)
{
    // lower_bound finds the first mark at or after offset; that mark and every later one are
    // erased.
    m_changed.erase(m_changed.lower_bound(offset), m_changed.end());
}

// ---- Rows and markers ----

bool THexDocument::SetBytesPerLine(int bytesPerLine)
{
    if (bytesPerLine < 1 || bytesPerLine > 256)
        return false;
    // An unchanged width sends no Changed notice; SetMarker and SetTranslation skip equal values
    // the same way.
    if (bytesPerLine != m_bytesPerLine) {
        m_bytesPerLine = bytesPerLine;
        NotifyChanged();
    }
    return true;
}

qint64 THexDocument::RowCount() const
{
    // Rounds up and never returns 0. With 16 bytes per line, 33 bytes give (33 + 15) / 16 = 3
    // rows, and an empty document gives 1 row.
    return std::max<qint64>(1, (DataSize() + m_bytesPerLine - 1) / m_bytesPerLine);
}

bool THexDocument::SetMarker(int index, qint64 row)
{
    if (index < 0 || index >= cMarkerCount)
        return false;
    if (m_markers[size_t(index)] != row) {
        m_markers[size_t(index)] = row;
        NotifyChanged();
    }
    return true;
}

int THexDocument::MarkerAt(qint64 row) const
{
    // Slots are scanned from 0, so the lowest index set on a row wins.
    for (int i = 0; i < cMarkerCount; ++i)
        if (m_markers[size_t(i)] == row)
            return i;
    return -1;
}

void THexDocument::GotoMarker(int index)
{
    if (index < 0 || index >= cMarkerCount)
        return;
    ClearSelection();
    qint64 row = m_markers[size_t(index)];
    if (row < 0)
        row = CaretPosition() / m_bytesPerLine;
    if (row < RowCount()) {
        // The caret goes to the row's first byte, on its high digit, in the hex column.
        m_caret = {row * m_bytesPerLine, 0, false};
        PostStateNotice();
    } else {
        m_markers[size_t(index)] = 1;
    }
    NotifyChanged();
}

void THexDocument::SetTranslation(TTranslationType translation)
{
    if (translation == m_translation)
        return;
    m_translation = translation;
    NotifyChanged();
}
