/*
 * An in-memory editor buffer over UTF-8 bytes. Caret and anchor are character offsets, and every
 * line or column query rescans the text, since nothing is cached. Each edit records a whole-text
 * snapshot with RememberForUndo, changes m_text and then calls Changed. Undo and Redo move
 * snapshots between two lists and replay any undo marks through a callback. BeginLoad, AppendLoad
 * and EndLoad must be called in that order, and EndLoad resets the caret, undo history, save point
 * and bookmarks.
 */
#include "documents/uMemoryEditorBuffer.h"

#include "documents/uCharset.h"
#include "documents/uWordBytes.h"

#include <algorithm>

namespace
{

// Length in bytes of the character at p: a well-formed sequence, else the one byte.
int CharLength(const char* p, qsizetype available)
{
    // Counting a malformed byte as one character makes every scanning loop below advance by at
    // least one byte.
    const int length = UTF8SequenceLength(reinterpret_cast<const unsigned char*>(p), available);
    return length > 0 ? length : 1;
}

} // namespace

TMemoryEditorBuffer::TMemoryEditorBuffer(QByteArrayView utf8)
{
    BeginLoad(utf8.size());
    AppendLoad(utf8);
    EndLoad();
}

void TMemoryEditorBuffer::BeginLoad(qint64 expectedBytes)
{
    m_text.clear();
    // A negative expected size reserves nothing.
    m_text.reserve(qsizetype(std::max<qint64>(expectedBytes, 0)));
}

void TMemoryEditorBuffer::AppendLoad(QByteArrayView utf8)
{
    m_text.append(utf8.data(), utf8.size());
}

void TMemoryEditorBuffer::EndLoad()
{
    m_caret = m_anchor = 0;
    m_topLine = 1;
    m_undo.clear();
    m_redo.clear();
    // A save point of 0 equals the size of the now-empty undo list, which marks the freshly loaded
    // text as unmodified.
    m_savePoint = 0;
    m_bookmarks.fill(0);
}

qsizetype TMemoryEditorBuffer::ByteOffset(qint64 characters) const
{
    // The count stops at the end of the text. In "aé" (1 + 2 bytes), 2 characters give 3 bytes,
    // and 5 characters also give 3.
    qsizetype bytes = 0;
    while (characters > 0 && bytes < m_text.size()) {
        bytes += CharLength(m_text.constData() + bytes, m_text.size() - bytes);
        --characters;
    }
    return bytes;
}

qint64 TMemoryEditorBuffer::CharacterOffset(qsizetype bytes) const
{
    qint64 characters = 0;
    // A byte count that falls inside a character counts that whole character: in "aé", 2 bytes
    // give 2 characters.
    for (qsizetype i = 0; i < bytes && i < m_text.size(); ++characters)
        i += CharLength(m_text.constData() + i, m_text.size() - i);
    return characters;
}

qint64 TMemoryEditorBuffer::CharacterCount() const
{
    return CharacterOffset(m_text.size());
}

qint64 TMemoryEditorBuffer::Utf16Length() const
{
    return TUtf8Counts::Of(m_text).Utf16Units();
}

QList<qint64> TMemoryEditorBuffer::LineStarts() const
{
    // CR, LF and CRLF each end a line, and a CRLF counts as two characters, so "a\r\nb" gives
    // starts {0, 3}. A trailing break adds a final empty line.
    QList<qint64> starts{0};
    qint64 characters = 0;
    for (qsizetype i = 0; i < m_text.size();) {
        const char c = m_text[i];
        const int length = CharLength(m_text.constData() + i, m_text.size() - i);
        i += length;
        ++characters;
        if (c == '\r' && i < m_text.size() && m_text[i] == '\n') {
            ++i;
            ++characters;
        }
        if (c == '\r' || c == '\n')
            starts.append(characters);
    }
    return starts;
}

qint64 TMemoryEditorBuffer::LineLength(const QList<qint64>& starts, int line) const
{
    // Lines here are 1-based; the last line has no break and runs to the end of the text.
    const qint64 start = starts[line - 1];
    if (line == starts.size())
        return CharacterCount() - start;
    // The break is one or two characters: look at the bytes before the next line's start.
    const qsizetype next = ByteOffset(starts[line]);
    const int breakLength =
        next >= 2 && m_text[next - 2] == '\r' && m_text[next - 1] == '\n' ? 2 : 1;
    return starts[line] - start - breakLength;
}

int TMemoryEditorBuffer::LineCount() const
{
    return int(LineStarts().size());
}

void TMemoryEditorBuffer::SetModified(bool modified)
{
    // The value -1 never equals an undo-list size, so a buffer marked modified stays so until
    // SetModified(false).
    m_savePoint = modified ? -1 : m_undo.size();
}

void TMemoryEditorBuffer::RememberForUndo()
{
    // Inside an undo block only the first change records a snapshot, so the whole block undoes in
    // a single step.
    if (m_blockDepth > 0 && m_blockRecorded)
        return;
    m_blockRecorded = m_blockDepth > 0;
    // A save point beyond the list lies in the redo part, which is cleared below, so that saved
    // state can no longer be reached.
    if (m_savePoint > m_undo.size())
        m_savePoint = -1; // the saved state was undone and is now replaced
    m_undo.append({m_text, m_caret, m_anchor, {}});
    m_redo.clear();
}

void TMemoryEditorBuffer::Changed()
{
    if (m_changed)
        m_changed();
}

void TMemoryEditorBuffer::EndUndoBlock()
{
    if (m_blockDepth > 0 && --m_blockDepth == 0)
        m_blockRecorded = false;
}

void TMemoryEditorBuffer::AddUndoMark(int token)
{
    // Outside a block, or before the block's first change, a fresh snapshot is taken, so
    // m_undo.last() always exists for the mark.
    if (!(m_blockDepth > 0 && m_blockRecorded))
        RememberForUndo();
    m_undo.last().Marks.append(token);
}

void TMemoryEditorBuffer::Restore(QList<TSnapshot>& from, QList<TSnapshot>& to, bool undone)
{
    const TSnapshot snapshot = from.takeLast();
    // The state being left goes onto the other list with the restored snapshot's marks, so the
    // opposite step replays the same tokens.
    to.append({m_text, m_caret, m_anchor, snapshot.Marks});
    m_text = snapshot.Text;
    m_caret = snapshot.Caret;
    m_anchor = snapshot.Anchor;
    if (m_undoMark) {
        // Undone in the reverse order of their making, redone in that order.
        for (qsizetype i = 0; i < snapshot.Marks.size(); ++i)
            m_undoMark(snapshot.Marks[undone ? snapshot.Marks.size() - 1 - i : i], undone);
    }
    Changed();
}

void TMemoryEditorBuffer::Undo()
{
    // A read-only buffer neither undoes nor redoes.
    if (m_undo.isEmpty() || m_readOnly)
        return;
    Restore(m_undo, m_redo, true);
}

void TMemoryEditorBuffer::Redo()
{
    if (m_redo.isEmpty() || m_readOnly)
        return;
    Restore(m_redo, m_undo, false);
}

void TMemoryEditorBuffer::ConvertLineBreaks(TLineBreakStyle style)
{
    // The style is remembered even when the buffer is read-only or the text already uses it.
    m_lineBreakStyle = style;
    if (m_readOnly)
        return;
    QByteArray converted = ConvertLineBreaksTo(m_text, style);
    if (converted == m_text)
        return;
    // Line and column are taken before the conversion, because character offsets shift when breaks
    // change length. The caret is then reset and the line is set before the column, so the column
    // is clamped to the new line's length.
    const int line = CaretLine();
    const int column = CaretColumn();
    RememberForUndo();
    m_text = std::move(converted);
    m_caret = m_anchor = 0;
    SetCaretLine(line);
    SetCaretColumn(column);
    Changed();
}

void TMemoryEditorBuffer::SetUtf8Text(QByteArrayView utf8)
{
    if (m_readOnly)
        return;
    RememberForUndo();
    m_text = utf8.toByteArray();
    m_caret = m_anchor = 0;
    Changed();
}

QByteArray TMemoryEditorBuffer::SelectedUtf8() const
{
    const qsizetype start = ByteOffset(SelectionStart());
    return m_text.mid(start, ByteOffset(SelectionEnd()) - start);
}

void TMemoryEditorBuffer::ReplaceSelection(QByteArrayView utf8)
{
    // Inserting nothing over no selection does nothing and records no undo step.
    if (m_readOnly || (utf8.isEmpty() && !HasSelection()))
        return;
    RememberForUndo();
    const qsizetype start = ByteOffset(SelectionStart());
    m_text.replace(start, ByteOffset(SelectionEnd()) - start, utf8.toByteArray());
    // The caret moves to the end of the inserted bytes, converted back to a character offset.
    m_caret = m_anchor = CharacterOffset(start + utf8.size());
    Changed();
}

void TMemoryEditorBuffer::SelectAll()
{
    m_anchor = 0;
    m_caret = CharacterCount();
}

void TMemoryEditorBuffer::SetSelection(qint64 start, qint64 end)
{
    const qint64 count = CharacterCount();
    // Anchor and caret are clamped on their own, so start may lie after end.
    m_anchor = std::clamp<qint64>(start, 0, count);
    m_caret = std::clamp<qint64>(end, 0, count);
}

QString TMemoryEditorBuffer::WordAtCaret() const
{
    // Word bytes are scanned in bytes, both left and right of the caret's byte offset.
    qsizetype start = ByteOffset(m_caret);
    qsizetype end = start;
    while (start > 0 && IsWordByte(uchar(m_text[start - 1])))
        --start;
    while (end < m_text.size() && IsWordByte(uchar(m_text[end])))
        ++end;
    return QString::fromUtf8(m_text.mid(start, end - start));
}

int TMemoryEditorBuffer::CaretLine() const
{
    const QList<qint64> starts = LineStarts();
    return int(std::upper_bound(starts.begin(), starts.end(), m_caret) - starts.begin());
}

int TMemoryEditorBuffer::CaretColumn() const
{
    return int(m_caret - LineStarts()[CaretLine() - 1]) + 1;
}

void TMemoryEditorBuffer::SetCaretColumn(int column)
{
    const QList<qint64> starts = LineStarts();
    const int line = CaretLine();
    m_caret = m_anchor =
        starts[line - 1] + std::clamp<qint64>(column - 1, 0, LineLength(starts, line));
}

void TMemoryEditorBuffer::SetCaretLine(int line)
{
    // The column is read before the line changes, then clamped to the target line's length.
    const int column = CaretColumn();
    const QList<qint64> starts = LineStarts();
    line = std::clamp(line, 1, int(starts.size()));
    m_caret = m_anchor =
        starts[line - 1] + std::clamp<qint64>(column - 1, 0, LineLength(starts, line));
}

void TMemoryEditorBuffer::SetTopLine(int line)
{
    m_topLine = std::clamp(line, 1, LineCount());
}

bool TMemoryEditorBuffer::IsBookmarkSet(int number) const
{
    return BookmarkLine(number) > 0;
}

int TMemoryEditorBuffer::BookmarkLine(int number) const
{
    // A bookmark line of 0 means unset; a number out of range also reads 0.
    return number >= 0 && number < int(m_bookmarks.size()) ? m_bookmarks[number] : 0;
}

void TMemoryEditorBuffer::SetBookmark(int number, int /*column*/, int line)
{
    if (number >= 0 && number < int(m_bookmarks.size()))
        m_bookmarks[number] = std::clamp(line, 1, LineCount());
}

void TMemoryEditorBuffer::ClearBookmark(int number)
{
    if (number >= 0 && number < int(m_bookmarks.size()))
        m_bookmarks[number] = 0;
}

QByteArray& TMemoryEditorBuffer::Clipboard()
{
    // This function-local static is one byte buffer shared by every buffer in the process.
    static QByteArray clipboard;
    return clipboard;
}

void TMemoryEditorBuffer::CopyToClipboard()
{
    if (HasSelection())
        Clipboard() = SelectedUtf8();
}

void TMemoryEditorBuffer::CutToClipboard()
{
    if (!HasSelection() || m_readOnly)
        return;
    Clipboard() = SelectedUtf8();
    ClearSelection();
}

void TMemoryEditorBuffer::PasteFromClipboard()
{
    // Pasting goes through ReplaceSelection, so it is recorded for undo and is ignored when
    // read-only, or when the clipboard is empty and nothing is selected.
    ReplaceSelection(Clipboard());
}

bool TMemoryEditorBuffer::CanPaste() const
{
    return !m_readOnly && !Clipboard().isEmpty();
}

void TMemoryEditorBuffer::SetTextChangedHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}
