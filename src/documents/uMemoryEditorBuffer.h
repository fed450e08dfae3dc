#pragma once

// A TEditorBuffer without a display: the text as UTF-8 bytes in memory, with caret, selection,
// undo and redo, bookmarks and the flags a page reads. Tools that work on a document without
// showing it use it, and so do the logic tests of the pages.
//
// Offsets and columns count characters the way the editor control does: a well-formed UTF-8
// sequence is one character, every byte of a malformed one is a character of its own, and CR and
// LF are a character each. A line ends at CR LF, CR or LF; a text ending in a break has an empty
// last line.

#include "platform/uEditorBuffer.h"

#include <QList>
#include <array>

class TMemoryEditorBuffer : public TEditorBuffer
{
public:
    TMemoryEditorBuffer() = default;
    explicit TMemoryEditorBuffer(QByteArrayView utf8);

    void BeginLoad(qint64 expectedBytes) override;
    void AppendLoad(QByteArrayView utf8) override;
    void EndLoad() override;

    QByteArrayView Utf8Text() const override { return m_text; }
    void SetUtf8Text(QByteArrayView utf8) override;
    qint64 CharacterCount() const override;
    qint64 Utf8Length() const override { return m_text.size(); }
    qint64 Utf16Length() const override;
    int LineCount() const override;

    bool IsModified() const override { return m_savePoint != m_undo.size(); }
    void SetModified(bool modified) override;
    bool IsReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool readOnly) override { m_readOnly = readOnly; }

    bool CanUndo() const override { return !m_undo.isEmpty(); }
    void Undo() override;
    bool CanRedo() const override { return !m_redo.isEmpty(); }
    void Redo() override;
    void BeginUndoBlock() override { ++m_blockDepth; }
    void EndUndoBlock() override;
    void AddUndoMark(int token) override;
    void SetUndoMarkHandler(TUndoMarkHandler handler) override { m_undoMark = std::move(handler); }

    bool HasSelection() const override { return m_anchor != m_caret; }
    QByteArray SelectedUtf8() const override;
    void ReplaceSelection(QByteArrayView utf8) override;
    void ClearSelection() override { ReplaceSelection({}); }
    void SelectAll() override;
    qint64 SelectionStart() const override { return std::min(m_anchor, m_caret); }
    qint64 SelectionEnd() const override { return std::max(m_anchor, m_caret); }
    void SetSelection(qint64 start, qint64 end) override;
    QString WordAtCaret() const override;

    int CaretColumn() const override;
    int CaretLine() const override;
    void SetCaretColumn(int column) override;
    void SetCaretLine(int line) override;
    int TopLine() const override { return m_topLine; }
    void SetTopLine(int line) override;

    bool WordWrap() const override { return m_wordWrap; }
    void SetWordWrap(bool on) override { m_wordWrap = on; }
    bool ColumnSelection() const override { return m_columnSelection; }
    void SetColumnSelection(bool on) override { m_columnSelection = on; }
    TLineBreakStyle LineBreakStyle() const override { return m_lineBreakStyle; }
    void SetLineBreakStyle(TLineBreakStyle style) override { m_lineBreakStyle = style; }
    void ConvertLineBreaks(TLineBreakStyle style) override;

    bool IsBookmarkSet(int number) const override;
    void SetBookmark(int number, int column, int line) override;
    void ClearBookmark(int number) override;

    void Focus() override { ++m_focusCount; }
    bool GutterVisible() const override { return m_gutterVisible; }
    void SetGutterVisible(bool visible) override { m_gutterVisible = visible; }
    void SetHighlighter(int position) override { m_highlighter = position; }
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    bool CanPaste() const override;

    void SetTextChangedHandler(std::function<void()> handler) override;

    // What the window side was told, for tests and tools.
    int Highlighter() const { return m_highlighter; }
    int FocusCount() const { return m_focusCount; }
    // Line number of bookmark n, 0 when it is not set.
    int BookmarkLine(int number) const;
    // The clipboard the buffers of this process share.
    static QByteArray& Clipboard();

private:
    struct TSnapshot {
        QByteArray Text;
        qint64 Caret = 0;
        qint64 Anchor = 0;
        QList<int> Marks; // the undo marks of the step, in the order they were added
    };
    // Undo or redo: the snapshot's text comes back, current goes on the other list.
    void Restore(QList<TSnapshot>& from, QList<TSnapshot>& to, bool undone);
    qsizetype ByteOffset(qint64 characters) const; // clamped to the text
    qint64 CharacterOffset(qsizetype bytes) const;
    // Character offsets of the line starts, the first 0.
    QList<qint64> LineStarts() const;
    qint64 LineLength(const QList<qint64>& starts, int line) const; // without its break
    void RememberForUndo();
    void Changed();

    QByteArray m_text;
    qint64 m_caret = 0; // character offsets
    qint64 m_anchor = 0;
    int m_topLine = 1;
    QList<TSnapshot> m_undo;
    QList<TSnapshot> m_redo;
    qsizetype m_savePoint = 0; // undo depth of the saved state; -1 when it cannot come back
    int m_blockDepth = 0;
    bool m_blockRecorded = false;
    bool m_readOnly = false;
    bool m_wordWrap = false;
    bool m_columnSelection = false;
    bool m_gutterVisible = true;
    TLineBreakStyle m_lineBreakStyle = lbUnix;
    std::array<int, 10> m_bookmarks{};
    int m_highlighter = -1;
    int m_focusCount = 0;
    std::function<void()> m_changed;
    TUndoMarkHandler m_undoMark;
};
