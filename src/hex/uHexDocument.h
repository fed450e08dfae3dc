#pragma once

// The hex editor's document: any file as bytes, never held in memory as a whole.
//
// Storage is a piece list. Each piece is a run of bytes either of the base file (the file as it
// was loaded) or of the working copy, an append-only private file (0600, an unpredictable name in
// the temporary folder ending ".HXWK") that receives every byte typed, inserted or pasted. So
// loading a large file reads nothing but its size, an insert or a removal anywhere is a change of
// the piece list, and an undo record of a removal keeps the removed pieces, not their bytes.
//
// The base file: a file up to CopyLimit() bytes is copied at load into a private unlinked file, so
// another program writing the file afterwards cannot change the document. A larger file is read
// where it is, through a descriptor kept open (a rename over it or its deletion does not disturb
// the document); a save first checks that nobody wrote into it since the load, and refuses when
// somebody did, because the document's unchanged bytes would then no longer be the loaded ones.
//
// Painting and searching read through one 128 KB view window (cViewWindowSize), refilled around
// the needed offset. Offsets and sizes are 64-bit: documents of 2 GB and more work.
//
// Every change passes one gate that refuses changes other than insertions on an empty document,
// records an undo record (at most cUndoLimit; the oldest goes first) and sets Modified. State
// notices (StateChanged) are queued, one per change, as the window's status bar wants them;
// Changed is emitted at once whenever something that is painted changed.
//
// The caret is kept in byte terms: a byte offset, which hex digit of it (0 the high nibble), and
// whether it is in the character column. Rows depend on BytesPerLine, which the model knows for
// the markers and the view window.
//
// Runs on the user-interface thread only.

#include "hex/uHexStorage.h"
#include "hex/uHexTranslation.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <deque>
#include <memory>
#include <set>
#include <vector>

enum class THexUndoKind { ukByteChanged = 0, ukBytesRemoved = 1, ukInsertBuffer = 2 };

// Where the caret is, in byte terms.
struct THexCaret {
    qint64 Offset = 0;
    int Nibble = 0; // 0 high digit, 1 low digit; 0 in the character column
    bool InCharacters = false;

    bool operator==(const THexCaret&) const = default;
};

class THexDocument : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 cViewWindowSize = 0x20000;
    static constexpr int cUndoLimit = 1024;
    static constexpr int cMarkerCount = 10;
    static constexpr qint64 cCopyLimit = qint64(64) << 20;

    // An empty "Untitled" document (CreateEmptyFile("Untitled")). The working copy's name is
    // chosen now and kept; the file is created when the first byte is written.
    explicit THexDocument(QObject* parent = nullptr);
    // Removes the working copy.
    ~THexDocument() override;

    // ---- File operations ----
    // Replaces the document by the file's bytes. A missing or unreadable file leaves the
    // document as it is, sets FileReadOnly and answers true. False (with error set) when the
    // name is not a regular file or the file could be opened but not taken (no room for its
    // private copy, a read error); the document then stays as it was.
    // Afterwards: FileReadOnly is whether the file can be opened for writing, FileName is name,
    // not modified, no undo, no changed bytes, no selection, caret on byte 0's high digit.
    bool LoadFromFile(const QString& name, QString* error = nullptr);
    // Writes the document to the file through a temporary file and a rename (TFileWriter). On
    // success: no changed bytes, not modified, FileReadOnly false, FileName name, no undo. On
    // failure the document, Modified and the undo stack are as they were, and error says why.
    // A document that reads a large file where it is refuses to save, writing nothing, once
    // another program changed that file: its unchanged bytes would no longer be the loaded ones.
    bool SaveToFile(const QString& name, QString* error = nullptr);
    // An empty document named so: no undo, no selection, no changed bytes, not modified,
    // FileReadOnly true, caret on byte 0.
    void CreateEmptyFile(const QString& name);

    QString FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    bool FileReadOnly() const { return m_fileReadOnly; }
    void SetFileReadOnly(bool readOnly);
    // The working copy's path (a file exists there once a byte was written).
    QString WorkingCopyName() const;
    // Files up to this size are copied at load; larger ones are read where they are. Starts at
    // cCopyLimit; tests and benchmarks lower it to reach the large-file paths with small files.
    static qint64 CopyLimit();
    static void SetCopyLimit(qint64 bytes);
    // Why the last failed edit failed (the working copy could not take the bytes).
    QString LastError() const { return m_lastError; }
    // How many pieces the document is made of (for tests: typing runs stay few pieces).
    int PieceCount() const;

    qint64 DataSize() const;
    // Copies count bytes from offset; the caller keeps within DataSize. Answers the bytes read
    // (fewer only when the base file cannot be read any more).
    qint64 ReadBuffer(char* buffer, qint64 offset, qint64 count) const;
    // The byte at offset through the view window; offset must be below DataSize.
    unsigned char ByteAt(qint64 offset) const;

    // ---- Edits (each one undoable record) ----
    // Inserts count bytes before offset (DataSize appends) as "Insert buffer". When offset is
    // the caret's byte, the inserted bytes become the selection. False when nothing was inserted:
    // count below 1, offset outside 0..DataSize, or the working copy could not take the bytes
    // (LastError says why; the document is unchanged).
    bool InsertBuffer(const char* buffer, qint64 count, qint64 offset);
    // Removes the selection, or the byte under the caret, as "Byte(s) removed". The caret goes
    // to the range's start (or the new last byte); the selection is cleared.
    void DeleteSelection();
    // Overwrites one byte as "Byte changed" and marks it changed; nothing when old equals new.
    // False when the byte was not written: outside the document, or the working copy could not
    // take it (LastError says why; the document is unchanged).
    bool ChangeByte(unsigned char oldValue, unsigned char newValue, qint64 offset);
    bool IsChanged(qint64 offset) const;
    // Empties the changed-byte set (the Insert key does this).
    void ClearChanged();

    // ---- Undo ----
    bool CanUndo() const { return m_canUndo; }
    // "No Undo", "Byte changed", "Byte(s) removed" or "Insert buffer".
    QString UndoDescription() const { return m_undoDescription; }
    int UndoCount() const;
    void Undo();
    void ResetUndo();

    // ---- Caret and selection ----
    THexCaret Caret() const { return m_caret; }
    // Moves the caret (no selection change); the offset is clamped into the document.
    void SetCaret(const THexCaret& caret);
    // The caret's byte clamped to 0 .. max(0, DataSize - 1).
    qint64 CaretPosition() const;
    bool HasSelection() const { return m_selLower >= 0; }
    qint64 SelLower() const { return m_selLower; }
    qint64 SelUpper() const { return m_selUpper; }
    qint64 SelAnchor() const { return m_selAnchor; }
    bool IsSelected(qint64 offset) const
    {
        return m_selLower >= 0 && offset >= m_selLower && offset <= m_selUpper;
    }
    // The anchor, or the caret's byte without a selection.
    qint64 SelStart() const;
    // Clears the selection and puts the caret on the byte (same column kind). False, with
    // nothing changed, when the offset is outside the document ("Invalid SelStart").
    bool SetSelStart(qint64 offset);
    // The moving end: lower when the anchor is the upper end, else upper; the caret's byte
    // without a selection.
    qint64 SelEnd() const;
    // Clears the selection and selects from the caret's byte to the offset; the caret stays.
    // False, with nothing changed, when the offset is outside the document ("Invalid SelEnd").
    bool SetSelEnd(qint64 offset);
    qint64 SelCount() const { return m_selLower >= 0 ? m_selUpper - m_selLower + 1 : 0; }
    // Extends the selection from byte from (the caret's byte before a move) to byte to.
    void ExtendSelection(qint64 from, qint64 to);
    // No selection, and selecting switched off.
    void ClearSelection();
    // The next caret move extends the selection (Shift or the left mouse button).
    bool Selecting() const { return m_selecting; }
    void SetSelecting(bool on) { m_selecting = on; }
    // False for an empty document; else SetSelStart(the offset clamped into the document).
    bool Seek(qint64 offset);

    // ---- Rows and markers ----
    int BytesPerLine() const { return m_bytesPerLine; }
    // False, with nothing changed, outside 1..256 ("Invalid BytesPerLine argument").
    bool SetBytesPerLine(int bytesPerLine);
    // max(1, ceiling(DataSize / BytesPerLine)).
    qint64 RowCount() const;
    qint64 MarkerRow(int index) const { return m_markers.at(index); }
    // False for an index outside 0..9 ("SetMarker : Invalid marker index").
    bool SetMarker(int index, qint64 row);
    // The lowest marker index set on the row; -1 for none.
    int MarkerAt(qint64 row) const;
    // Clears the selection; moves the caret to the marker's row (or keeps the caret's row when
    // the slot is empty), on its first byte's high digit. A row that no longer exists sets the
    // slot to row 1 and leaves the caret.
    void GotoMarker(int index);

    // ---- Search ----
    TTranslationType Translation() const { return m_translation; }
    void SetTranslation(TTranslationType translation);
    // The first offset in first..last (last clamped to DataSize - 1) where the bytes of text
    // occur: its ANSI bytes, or with translate its bytes in the Translation's encoding
    // (HexSearchBytes); -1 when none does, when the text is empty or has a character without a
    // byte there, or when fewer bytes than it has lie in the range. ignoreCase folds the text and
    // the document alike: by the ANSI rules without translate, else by the Translation's
    // characters (so with ttEBCDIC "b" finds the byte of "B" and never that of "S").
    qint64 Find(const QString& text, bool translate, bool ignoreCase, qint64 last,
                qint64 first) const;
    // The same with bytes that are already in the document's encoding (folded by the
    // Translation's characters).
    qint64 FindBytes(const QByteArray& bytes, bool ignoreCase, qint64 last, qint64 first) const;

signals:
    // Caret, selection, modification or undo state changed; queued, once per notice.
    void StateChanged();
    // Bytes, size, caret, selection, markers or changed marks changed: repaint.
    void Changed();

private:
    // One undoable change, with what it takes to revert it and the state before it.
    struct TUndoRecord {
        THexUndoKind Kind = THexUndoKind::ukByteChanged;
        bool ByteWasChanged = false; // ukByteChanged: the byte was in the changed-byte set
        bool ModifiedBefore = false;
        THexCaret Caret;
        qint64 SelLower = -1;
        qint64 SelUpper = -1;
        qint64 SelAnchor = -1;
        qint64 Position = 0;
        qint64 Length = 0;
        // ukByteChanged: the old byte's one-byte piece; ukBytesRemoved: the removed pieces
        // (references into the base file and the working copy, whose bytes never change).
        std::vector<THexPiece> Pieces;
    };

    // The gate: true when the change may go ahead (then recorded and Modified set).
    bool PassGate(THexUndoKind kind, qint64 position, qint64 length);
    void PostStateNotice();
    void NotifyChanged();
    void TruncateChanged(qint64 offset);
    void InvalidateWindow() const;
    bool FillWindow(qint64 offset) const;
    // After a size change: the window goes, and marks beyond the end with it.
    void RefreshLayout();
    void RestoreCaretAndSelection(const TUndoRecord& record);
    qint64 FindFolded(QByteArray pattern, const unsigned char* fold, qint64 last,
                      qint64 first) const;
    static QString KindName(THexUndoKind kind);

    std::unique_ptr<THexStorage> m_storage;
    std::deque<TUndoRecord> m_undo; // oldest first
    QString m_fileName;
    bool m_modified = false;
    bool m_fileReadOnly = true;
    bool m_canUndo = false;
    QString m_undoDescription;
    // Offsets of bytes overwritten since the last load or save, sorted.
    std::set<qint64> m_changed;
    THexCaret m_caret;
    qint64 m_selAnchor = -1;
    qint64 m_selLower = -1;
    qint64 m_selUpper = -1;
    bool m_selecting = false;
    int m_bytesPerLine = 16;
    std::array<qint64, cMarkerCount> m_markers;
    TTranslationType m_translation = TTranslationType::ttAnsi;
    // The view window: its bytes and the offset of the first; -1 when invalid.
    mutable QByteArray m_window;
    mutable qint64 m_windowStart = -1;
    QString m_lastError;
};
