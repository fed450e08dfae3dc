#pragma once

// What a text page needs of its editor control. The control keeps the document as UTF-8 bytes and
// hands them back unchanged (invalid sequences and the file's own line breaks included); the
// window layer's editor control implements this, and logic tests use TMemoryEditorBuffer.
//
// Lines and columns are 1-based; offsets are counted in characters (code points), so they survive
// a charset switch that changes the byte length of the text.

#include "platform/uLineBreakStyle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// The characters of UTF-8 text and those of them beyond the 16-bit range (two UTF-16 units
// each), counted by lead bytes without decoding.
struct TUtf8Counts {
    qint64 Characters = 0;
    qint64 Supplementary = 0;

    qint64 Utf16Units() const { return Characters + Supplementary; }
    static TUtf8Counts Of(QByteArrayView utf8)
    {
        TUtf8Counts counts;
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            counts.Characters += (byte & 0xC0) != 0x80;
            counts.Supplementary += byte >= 0xF0 && byte <= 0xF4;
        }
        return counts;
    }
    TUtf8Counts& operator+=(const TUtf8Counts& other)
    {
        Characters += other.Characters;
        Supplementary += other.Supplementary;
        return *this;
    }
    TUtf8Counts& operator-=(const TUtf8Counts& other)
    {
        Characters -= other.Characters;
        Supplementary -= other.Supplementary;
        return *this;
    }
};

class TEditorBuffer
{
public:
    virtual ~TEditorBuffer() = default;

    // Loading: the whole text is replaced block by block; afterwards the undo history is empty and
    // the buffer is not modified. expectedBytes lets the control reserve room up front.
    virtual void BeginLoad(qint64 expectedBytes) = 0;
    virtual void AppendLoad(QByteArrayView utf8) = 0;
    virtual void EndLoad() = 0;

    // The whole text. The view stays valid until the next change of the buffer.
    virtual QByteArrayView Utf8Text() const = 0;
    // Replaces the whole text as one undoable edit (keeps the modified flag's meaning: modified).
    virtual void SetUtf8Text(QByteArrayView utf8) = 0;
    virtual qint64 CharacterCount() const = 0;
    // The text's size in UTF-8 bytes and in UTF-16 code units. Both are asked on every edit,
    // so they must not walk the text.
    virtual qint64 Utf8Length() const = 0;
    virtual qint64 Utf16Length() const = 0;
    virtual int LineCount() const = 0;

    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0; // false marks the current state as saved
    virtual bool IsReadOnly() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;

    virtual bool CanUndo() const = 0;
    virtual void Undo() = 0;
    virtual bool CanRedo() const = 0;
    virtual void Redo() = 0;
    virtual void BeginUndoBlock() = 0;
    virtual void EndUndoBlock() = 0;
    // Puts a mark into the undo history, in the open undo block (or as a step of its own): undoing
    // the step calls the undo-mark handler with the token and true, redoing it with false. A
    // mark alone is a change: the buffer is modified afterwards.
    virtual void AddUndoMark(int token) = 0;
    // Called while the step is undone or redone, before the text-changed handler.
    using TUndoMarkHandler = std::function<void(int token, bool undone)>;
    virtual void SetUndoMarkHandler(TUndoMarkHandler handler) = 0;

    virtual bool HasSelection() const = 0;
    virtual QByteArray SelectedUtf8() const = 0;
    virtual void ReplaceSelection(QByteArrayView utf8) = 0; // inserts at the caret when none
    virtual void ClearSelection() = 0;                      // deletes the selected text
    virtual void SelectAll() = 0;
    virtual qint64 SelectionStart() const = 0;
    virtual qint64 SelectionEnd() const = 0;
    virtual void SetSelection(qint64 start, qint64 end) = 0;
    virtual QString WordAtCaret() const = 0;

    virtual int CaretColumn() const = 0;
    virtual int CaretLine() const = 0;
    virtual void SetCaretColumn(int column) = 0; // keeps the line; clamped into the text
    virtual void SetCaretLine(int line) = 0;     // keeps the column; clamped into the text
    virtual int TopLine() const = 0;
    virtual void SetTopLine(int line) = 0;

    virtual bool WordWrap() const = 0;
    virtual void SetWordWrap(bool on) = 0;
    virtual bool ColumnSelection() const = 0;
    virtual void SetColumnSelection(bool on) = 0;
    // The style new line breaks are typed in; the text's existing breaks are not touched.
    virtual TLineBreakStyle LineBreakStyle() const = 0;
    virtual void SetLineBreakStyle(TLineBreakStyle style) = 0;
    // Sets the style and makes every line break of the text one of it (CR LF, a lone CR and a
    // lone LF each count as one break), as one undoable edit; the caret stays on its line.
    virtual void ConvertLineBreaks(TLineBreakStyle style) = 0;

    virtual bool IsBookmarkSet(int number) const = 0; // 0..9
    virtual void SetBookmark(int number, int column, int line) = 0;
    virtual void ClearBookmark(int number) = 0;

    // The window side of the control.
    virtual void Focus() = 0;
    virtual bool GutterVisible() const = 0;
    virtual void SetGutterVisible(bool visible) = 0;
    // Shows the text with the highlighter of a catalogue position; -1 for none.
    virtual void SetHighlighter(int position) = 0;
    virtual void CutToClipboard() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual bool CanPaste() const = 0;

    // Called after every change of the text by the user or a command (not by loading).
    virtual void SetTextChangedHandler(std::function<void()> handler) = 0;
};
