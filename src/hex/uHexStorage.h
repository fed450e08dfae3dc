#pragma once

// The bytes of a hex document (THexDocument's storage; nothing else uses it).
//
// The document is a list of pieces, each a run of bytes of one of two files:
// - the base file, the file as it was loaded: a private unlinked copy, or the user's file itself
//   read through a descriptor kept open (then "shared": another program could write into it);
// - the working copy, an append-only private file in the temporary folder that receives every
//   byte typed, inserted or pasted.
// Neither file's bytes ever change under a piece (the base is read-only to us and the working
// copy only grows), so a piece taken out of the list (into an undo record) can be put back
// later and still means the same bytes.
//
// Adjacent pieces that continue each other in the same file are merged, so a typed run or an
// undone removal does not leave the list longer than it has to be.

#include <QByteArray>
#include <QString>
#include <vector>

struct THexPiece {
    bool InWorkingCopy = false;
    qint64 Start = 0; // offset in its file
    qint64 Length = 0;

    bool operator==(const THexPiece&) const = default;
};

class THexStorage
{
public:
    THexStorage();
    // Closes both files and removes the working copy.
    ~THexStorage();
    THexStorage(const THexStorage&) = delete;
    THexStorage& operator=(const THexStorage&) = delete;

    // The working copy's path; the file exists there once a byte was written.
    QString WorkingCopyName() const { return QString::fromLocal8Bit(m_workPath); }

    // An empty document: the base is closed and the working copy removed.
    void Clear();
    // The document becomes the first size bytes of the base file fd (owned from now on); the
    // working copy is removed. shared: the file is the user's, read where it is; its state is
    // recorded now so that BaseChangedOutside can tell whether somebody wrote into it.
    void Reset(int fd, qint64 size, bool shared, const QString& name);

    qint64 Size() const { return m_size; }
    int PieceCount() const { return int(m_pieces.size()); }
    // Copies count bytes from offset (clamped to the document); answers the bytes read, fewer
    // when a file could not be read (errno then says why).
    qint64 Read(char* buffer, qint64 offset, qint64 count) const;

    // Appends bytes to the working copy (creating it when needed) and answers the piece that
    // refers to them. The document is not changed. False, with error set, when the bytes could
    // not be written.
    bool Append(const char* bytes, qint64 count, THexPiece& piece, QString* error);
    // Puts pieces into the document before offset (0 .. Size()).
    void InsertPieces(qint64 offset, const std::vector<THexPiece>& pieces);
    // Takes the bytes offset .. offset + length - 1 out of the document and answers their pieces.
    std::vector<THexPiece> RemoveRange(qint64 offset, qint64 length);

    // Whether some piece still refers to the user's own file (a shared base).
    bool ReferencesSharedBase() const;
    // Whether the shared base's size or modification time (in nanoseconds) differ from what was
    // recorded: somebody wrote into the file since it was loaded. The status change time is not
    // compared: a rename, a new hard link or a permission change moves it without touching a
    // byte, and refusing the save then would leave the user's edits with nowhere to go.
    bool BaseChangedOutside() const;
    // Whether the file at path is the shared base (same device and inode).
    bool IsSharedBase(const QString& path) const;
    // Copies the shared base into a private unlinked file and reads from that from now on, so
    // that writing into the user's file no longer changes the document. The pieces stay valid:
    // the copy has the same bytes at the same offsets.
    bool MakeBasePrivate(QString* error);
    // The loaded file's name, for messages.
    QString BaseName() const { return m_baseName; }

private:
    struct TFileState {
        qint64 Size = -1;
        qint64 ModifiedNs = 0;

        bool operator==(const TFileState&) const = default;
    };
    static TFileState StateOf(int fd);

    bool EnsureWorkingCopy(QString* error);
    void DropWorkingCopy();
    void CloseBase();
    // Makes a piece boundary at offset and answers the index of the piece starting there
    // (m_pieces.size() at the end).
    size_t SplitAt(qint64 offset);
    // Merges neighbours that continue each other in first - 1 .. last + 1, then recomputes the
    // start offsets from first - 1 on.
    void MergeAround(size_t first, size_t last);
    void RecomputeStarts(size_t from);
    size_t PieceAt(qint64 offset) const;

    std::vector<THexPiece> m_pieces;
    // Document offset of every piece's first byte, parallel to m_pieces (sorted: binary search).
    std::vector<qint64> m_starts;
    qint64 m_size = 0;

    int m_baseFd = -1;
    bool m_baseShared = false;
    TFileState m_baseState;
    QString m_baseName;

    QByteArray m_workPath;
    int m_workFd = -1;
    qint64 m_workSize = 0;
};

// The temporary folder (QDir::tempPath, or /tmp when TMPDIR names a folder that does not exist).
QString HexTemporaryFolder();
// A private file (0600) in the temporary folder that no name leads to; -1 with errno set when
// none can be made.
int CreatePrivateTemporaryFile();
// Copies count bytes from the start of from to the start of to (reflinks and in-kernel copies
// where the file system allows). Answers the bytes copied (fewer when from ends sooner), -1 with
// errno set on failure.
qint64 CopyFileBytes(int from, int to, qint64 count);
