// THexDocument: the edits, the undo stack, the caret and the selection.

#include "hex/uHexDocument.h"

#include <algorithm>

// ---- The gate and the undo stack ----

bool THexDocument::PassGate(THexUndoKind kind, qint64 position, qint64 length)
{
    // An edit is refused only while the document is empty and it is not an insertion; a refused
    // edit leaves no undo record and does not set the modified flag, but the state notice below is
    // still posted.
    const bool allowed = DataSize() > 0 || kind == THexUndoKind::ukInsertBuffer;
    if (allowed) {
        m_canUndo = true;
        TUndoRecord record;
        record.Kind = kind;
        // Records whether the byte was already marked changed before this edit, so Undo can put
        // the mark back or take it off.
        record.ByteWasChanged = kind == THexUndoKind::ukByteChanged && IsChanged(position);
        // The modified flag from before this edit, which Undo restores, so undoing back to an
        // unmodified state makes the document unmodified again.
        record.ModifiedBefore = m_modified;
        record.Caret = m_caret;
        record.SelLower = m_selLower;
        record.SelUpper = m_selUpper;
        record.SelAnchor = m_selAnchor;
        record.Position = position;
        record.Length = length;
        m_undo.push_back(std::move(record));
        // The stack holds at most cUndoLimit records; the oldest is dropped first, and its edit
        // can then no longer be undone.
        if (m_undo.size() > size_t(cUndoLimit))
            m_undo.pop_front();
        m_undoDescription = KindName(kind);
        // A single-byte change leaves the cached window in place because ChangeByte patches the
        // window itself; insertions and removals move bytes, so the window is invalidated.
        if (kind != THexUndoKind::ukByteChanged)
            InvalidateWindow();
        m_modified = true;
    }
    PostStateNotice();
    return allowed;
}

int THexDocument::UndoCount() const
{
    return int(m_undo.size());
}

void THexDocument::ResetUndo()
{
    m_canUndo = false;
    m_undoDescription = KindName(THexUndoKind(-1));
    m_undo.clear();
    emit StateChanged();
}

void THexDocument::RestoreCaretAndSelection(const TUndoRecord& record)
{
    // The saved caret is clamped to the current size, since undoing an insertion can leave the
    // document shorter than the saved offset; this runs after the storage has been changed back.
    const qint64 size = DataSize();
    THexCaret caret = record.Caret;
    if (size == 0) {
        caret = {};
    } else {
        caret.Offset = std::clamp<qint64>(caret.Offset, 0, size - 1);
        if (caret.InCharacters)
            caret.Nibble = 0;
    }
    m_caret = caret;
    m_selLower = record.SelLower;
    m_selUpper = record.SelUpper;
    m_selAnchor = record.SelAnchor;
    m_modified = record.ModifiedBefore;
}

void THexDocument::Undo()
{
    // With nothing to undo, the stack and description are still reset and StateChanged is emitted.
    if (!m_canUndo || m_undo.empty()) {
        ResetUndo();
        return;
    }
    const TUndoRecord record = std::move(m_undo.back());
    m_undo.pop_back();
    switch (record.Kind) {
    case THexUndoKind::ukByteChanged: {
        // The one-byte piece written by ChangeByte is swapped for the pieces it replaced, which
        // still point at the old byte.
        m_storage->RemoveRange(record.Position, 1);
        m_storage->InsertPieces(record.Position, record.Pieces);
        if (record.ByteWasChanged)
            m_changed.insert(record.Position);
        else
            m_changed.erase(record.Position);
        const qint64 inWindow = record.Position - m_windowStart;
        // A negative m_windowStart means no window is cached; otherwise the byte is read back from
        // storage so the window shows the restored value.
        if (m_windowStart >= 0 && inWindow >= 0 && inWindow < m_window.size()) {
            char byte = 0;
            m_storage->Read(&byte, record.Position, 1);
            m_window[inWindow] = byte;
        }
        break;
    }
    case THexUndoKind::ukBytesRemoved:
        // A removal is undone by putting the removed pieces back at their position; their file
        // ranges are unchanged, so the old bytes return.
        m_storage->InsertPieces(record.Position, record.Pieces);
        RefreshLayout();
        TruncateChanged(record.Position);
        break;
    case THexUndoKind::ukInsertBuffer:
        // An insertion is undone by removing the Length bytes it put at Position.
        m_storage->RemoveRange(record.Position, record.Length);
        RefreshLayout();
        TruncateChanged(record.Position);
        break;
    }
    RestoreCaretAndSelection(record);
    if (m_undo.empty()) {
        ResetUndo();
    } else {
        // The description now names the edit that the next Undo would revert.
        m_undoDescription = KindName(m_undo.back().Kind);
        PostStateNotice();
    }
    NotifyChanged();
}

// ---- Edits ----

bool THexDocument::InsertBuffer(const char* buffer, qint64 count, qint64 offset)
{
    // offset may equal DataSize(), which appends at the end.
    if (!buffer || count < 1 || offset < 0 || offset > DataSize())
        return false;
    // The bytes go to the working copy first: when it cannot take them, nothing was changed.
    THexPiece piece;
    if (!m_storage->Append(buffer, count, piece, &m_lastError)) {
        PostStateNotice();
        return false;
    }
    // Taken before the insertion, against the old size. When the insertion is at the caret, the
    // new bytes become the selection: 4 bytes at caret 10 select 10..13, anchored at 10.
    const qint64 caretByte = CaretPosition();
    // The result is not checked: an insertion always passes the gate.
    PassGate(THexUndoKind::ukInsertBuffer, offset, count);
    if (DataSize() == 0)
        m_changed.clear();
    m_storage->InsertPieces(offset, {piece});
    RefreshLayout();
    TruncateChanged(offset);
    if (offset == caretByte) {
        m_selAnchor = m_selLower = offset;
        m_selUpper = offset + count - 1;
        PostStateNotice();
    }
    NotifyChanged();
    return true;
}

void THexDocument::DeleteSelection()
{
    qint64 start = 0;
    // Without a selection, the single byte under the caret is removed.
    qint64 length = 1;
    THexCaret target = m_caret;
    if (HasSelection()) {
        start = m_selLower;
        length = m_selUpper - m_selLower + 1;
        // The caret goes to the selection's lower end, on the high digit, staying in the same
        // area.
        target = {m_selLower, 0, m_caret.InCharacters};
    } else {
        start = CaretPosition();
        target.Offset = start;
    }
    TruncateChanged(start);
    if (!PassGate(THexUndoKind::ukBytesRemoved, start, length))
        return;
    // The length is trimmed to the bytes left after start; the record keeps the trimmed length and
    // the removed pieces, which Undo reinserts.
    length = std::min(length, DataSize() - start);
    m_undo.back().Length = length;
    m_undo.back().Pieces = m_storage->RemoveRange(start, length);
    RefreshLayout();
    const qint64 size = DataSize();
    // When the tail was removed the caret moves to the new last byte: size 10, removing 8..9
    // leaves size 8, so target 8 becomes 7.
    if (size == 0)
        target = {};
    else if (target.Offset >= size)
        target = {size - 1, 0, target.InCharacters};
    m_caret = target;
    m_selecting = false;
    m_selAnchor = m_selLower = m_selUpper = -1;
    NotifyChanged();
}

bool THexDocument::ChangeByte(unsigned char oldValue, unsigned char newValue, qint64 offset)
{
    // An unchanged value counts as success and leaves no undo record.
    if (oldValue == newValue)
        return true;
    if (offset < 0 || offset >= DataSize()) {
        PostStateNotice();
        return false;
    }
    const char byte = char(newValue);
    THexPiece piece;
    // The new byte goes to the working copy before anything else, so a failed write changes
    // nothing. The gate then always passes, since a valid offset means the document is not empty.
    if (!m_storage->Append(&byte, 1, piece, &m_lastError)) {
        PostStateNotice();
        return false;
    }
    PassGate(THexUndoKind::ukByteChanged, offset, 1);
    // The replaced one-byte range is kept in the record for Undo.
    m_undo.back().Pieces = m_storage->RemoveRange(offset, 1);
    m_storage->InsertPieces(offset, {piece});
    // Every cached copy of the byte must follow, or the window would show the old value.
    const qint64 inWindow = offset - m_windowStart;
    if (m_windowStart >= 0 && inWindow >= 0 && inWindow < m_window.size())
        m_window[inWindow] = byte;
    m_changed.insert(offset);
    NotifyChanged();
    return true;
}

// ---- Caret and selection ----

qint64 THexDocument::CaretPosition() const
{
    // Clamped to the last byte; an empty document answers 0.
    return std::clamp<qint64>(m_caret.Offset, 0, std::max<qint64>(0, DataSize() - 1));
}

void THexDocument::SetCaret(const THexCaret& caret)
{
    THexCaret moved = caret;
    const qint64 size = DataSize();
    if (size == 0) {
        moved = {};
    } else {
        moved.Offset = std::clamp<qint64>(moved.Offset, 0, size - 1);
        // Nibble is normalised to 0 or 1, and is always 0 in the character area.
        moved.Nibble = moved.InCharacters || moved.Nibble == 0 ? 0 : 1;
    }
    // No notification when the caret does not actually move.
    if (moved == m_caret)
        return;
    m_caret = moved;
    NotifyChanged();
    PostStateNotice();
}

qint64 THexDocument::SelStart() const
{
    // SelStart is the anchor, where the selection began; SelEnd is the opposite end: with anchor 5
    // and range 2..5, SelEnd is 2.
    return HasSelection() ? m_selAnchor : CaretPosition();
}

qint64 THexDocument::SelEnd() const
{
    if (!HasSelection())
        return CaretPosition();
    return m_selAnchor == m_selUpper ? m_selLower : m_selUpper;
}

bool THexDocument::SetSelStart(qint64 offset)
{
    if (offset < 0 || offset >= DataSize())
        return false;
    ClearSelection();
    m_caret = {offset, 0, m_caret.InCharacters};
    NotifyChanged();
    PostStateNotice();
    return true;
}

bool THexDocument::SetSelEnd(qint64 offset)
{
    if (offset < 0 || offset >= DataSize())
        return false;
    ClearSelection();
    // The selection is rebuilt from the caret, which becomes the anchor.
    ExtendSelection(CaretPosition(), offset);
    return true;
}

void THexDocument::ExtendSelection(qint64 from, qint64 to)
{
    const qint64 size = DataSize();
    if (size == 0)
        return;
    from = std::clamp<qint64>(from, 0, size - 1);
    to = std::clamp<qint64>(to, 0, size - 1);
    // A new selection is anchored at from; an existing one keeps its anchor and ignores from, the
    // other end moving to to, switching sides if needed: anchor 5, to 2 gives 2..5, to 9 gives
    // 5..9.
    if (!HasSelection()) {
        m_selAnchor = from;
        m_selLower = std::min(from, to);
        m_selUpper = std::max(from, to);
    } else if (to < m_selAnchor) {
        m_selLower = to;
        m_selUpper = m_selAnchor;
    } else {
        m_selLower = m_selAnchor;
        m_selUpper = to;
    }
    NotifyChanged();
    PostStateNotice();
}

void THexDocument::ClearSelection()
{
    m_selecting = false;
    const bool had = HasSelection();
    m_selAnchor = m_selLower = m_selUpper = -1;
    // The view is notified only if a selection existed; the state notice is posted either way.
    if (had)
        NotifyChanged();
    PostStateNotice();
}

bool THexDocument::Seek(qint64 offset)
{
    const qint64 size = DataSize();
    if (size == 0)
        return false;
    // Unlike SetSelStart, which refuses an offset out of range, Seek clamps it to the document.
    return SetSelStart(std::clamp<qint64>(offset, 0, size - 1));
}
