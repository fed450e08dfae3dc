#pragma once

// The text page: a document in the source editor control, reached through TEditorBuffer.
//
// The text is Unicode and keeps the file's bytes: an unedited UTF-8 or UTF-16 file saves back byte
// for byte (byte order mark and line breaks included), an 8-bit file keeps its bytes through its
// charset, and a save never writes a substitute for a character the charset cannot hold: the user
// chooses UTF-8 or nothing is written. Saves go through TFileWriter, so a failure leaves the old
// file whole and the page modified, and the page says why.
//
// A file that cannot come back unchanged (UTF-16 with an odd trailing byte or an unpaired
// surrogate) and a binary file (one switched from its hex page with Text <-> Hex) open read-only
// with a note; saving such a page over its own file is refused, Save As to another name works.

#include "documents/uCharsetState.h"
#include "documents/uPageEditor.h"
#include "platform/uEditorBuffer.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

struct THistoryRecord;

// What a snapshot of a text page keeps besides its text, and what a restore puts back.
struct TTextPageState {
    QString FileName; // empty: untitled
    TFileStamp FileStamp;
    TCharsetWriting Writing;
    TLineBreakStyle LineBreaks = lbUnix;
    int CaretLine = 1;
    int CaretColumn = 1;
    int TopLine = 1;
    QString Highlighter; // the scheme's name
    bool operator==(const TTextPageState&) const = default;
};

class TPageSource : public TPageEditor
{
public:
    // The search engine of the find and replace commands: (page, replace, backwards) -> found.
    using TSearchHandler = std::function<bool(TPageSource& page, bool replace, bool backwards)>;
    static void SetSearchHandler(TSearchHandler handler);

    // A new page: charset 0, highlighter 0, line breaks LF, untitled number 0. The buffer belongs
    // to the window and outlives the page.
    explicit TPageSource(TEditorBuffer& buffer, TPageWindow* window = nullptr);
    ~TPageSource() override;

    // The page listens to the buffer's text changes (they clear the charset snapshot and update
    // the caption); the window hears of them through this handler.
    void SetOnTextChanged(std::function<void()> handler) { m_onTextChanged = std::move(handler); }

    void Focus() override { m_buffer.Focus(); }
    bool GetGutterVisible() const override { return m_buffer.GutterVisible(); }
    void SetGutterVisible(bool visible) override;
    bool SearchReplace(bool replace, bool backwards) override;
    bool SaveToFile(const QString& fileName) override;
    bool LoadFromFile(const QString& fileName, bool reloading) override;
    bool GetModified() const override { return m_buffer.IsModified(); }
    // A text page that is read-only says so, so that no command offers to change it.
    bool GetReadOnly() const override { return m_buffer.IsReadOnly(); }
    bool SelAvail() const override { return m_buffer.HasSelection(); }
    void SetReadOnly(bool readOnly) override { m_buffer.SetReadOnly(readOnly); }
    void Undo() override;
    bool CanUndo() const override { return m_buffer.CanUndo() && !m_buffer.IsReadOnly(); }
    QString GetSelText() const override;
    QString GetText() const override;
    void Redo() override;
    bool CanRedo() const override { return m_buffer.CanRedo() && !m_buffer.IsReadOnly(); }
    void CutToClipboard() override { m_buffer.CutToClipboard(); }
    void PasteFromClipboard() override { m_buffer.PasteFromClipboard(); }
    bool CanPaste() const override { return m_buffer.CanPaste(); }
    void CopyToClipboard() override { m_buffer.CopyToClipboard(); }
    void ClearSelection() override { m_buffer.ClearSelection(); }
    void SelectAll() override { m_buffer.SelectAll(); }
    QString GetWordAtCaret() const override { return m_buffer.WordAtCaret(); }
    void StorePosition() override;

    TEditorBuffer& Buffer() const { return m_buffer; }
    // Counts the changes of the text (edits, loads, charset switches): equal counts, equal text.
    quint64 TextVersion() const { return m_textVersion; }

    TTextPageState State() const;
    // Puts back a page from a snapshot of an earlier run: the text as a load does (no undo
    // step), then marked modified, with its charset, line breaks, caret and scheme. A page of a
    // file takes the file's name and the stamp it had then (see AdoptRecoveredFile). False, and
    // said so, when the editor cannot hold the text.
    bool RestoreState(const TTextPageState& state, QByteArrayView utf8);

    // Why the last save failed; empty after a successful one.
    QString SaveError() const { return m_saveError; }
    // Why the page is read-only after its load; empty when it is not.
    QString LoadNote() const { return m_loadNote; }

    int HighlighterIndex() const { return m_highlighterIndex; }
    // A negative index counts as 0. Switches highlighting on; the scheme the page shows already is
    // left as it is.
    void SetHighlighter(int index);
    // Highlighting can be switched off and back on; the page keeps its scheme meanwhile.
    bool IsHighlighted() const { return m_highlighted; }
    void SetHighlighted(bool on);
    const TCharsetState& CharsetState() const { return m_charset; }
    TTextEncoding Encoding() const { return m_charset.Encoding(); }
    int Charset() const { return m_charset.Charset(); }
    // Reads the page's bytes in a charset (an index of uCharsetIndex.h), keeping caret, top line
    // and selection, as one undo step: undoing it brings back the text and the charset, encoding
    // and byte order mark together. A charset that cannot read the bytes back unchanged is
    // refused, and said so.
    void SetCharset(int charset);
    TLineBreakStyle LineBreakStyle() const { return m_buffer.LineBreakStyle(); }
    // The style new line breaks are typed in; the text is not touched (a new page, the history).
    void SetLineBreakStyle(TLineBreakStyle style) { m_buffer.SetLineBreakStyle(style); }
    // The line-break command: every break of the text becomes one of the style, and new ones
    // follow it, as one undo step that brings the old style back when undone. Nothing on a
    // read-only page.
    void ChangeLineBreakStyle(TLineBreakStyle style);
    // The number of bytes a save writes, byte order mark included.
    qint64 SavedSize() const;

    int CaretColumn() const { return m_buffer.CaretColumn(); }
    int CaretLine() const { return m_buffer.CaretLine(); }
    void SetCaretColumn(int column) { m_buffer.SetCaretColumn(column); }
    void SetCaretLine(int line) { m_buffer.SetCaretLine(line); }
    void SetCaretPosition(int column, int line);
    int TopLine() const { return m_buffer.TopLine(); }
    void SetTopLine(int line) { m_buffer.SetTopLine(line); }
    qint64 SelStart() const { return m_buffer.SelectionStart(); }
    qint64 SelEnd() const { return m_buffer.SelectionEnd(); }
    void SetSelStart(qint64 offset)
    {
        m_buffer.SetSelection(offset, std::max(offset, m_buffer.SelectionEnd()));
    }
    void SetSelEnd(qint64 offset)
    {
        m_buffer.SetSelection(std::min(offset, m_buffer.SelectionStart()), offset);
    }
    void GoToLine(int line);
    void SelectWordAtCaret();
    // Replaces the selection (or inserts at the caret) and marks the page modified.
    void InsertText(const QString& text);
    // Replaces the whole text; the charset snapshot starts again from it.
    void SetText(const QString& text);
    bool IsEmpty() const { return m_buffer.Utf8Text().isEmpty(); }
    bool WordWrap() const { return m_buffer.WordWrap(); }
    void SetWordWrap(bool on);
    bool ColumnSelection() const { return m_buffer.ColumnSelection(); }
    void SetColumnSelection(bool on) { m_buffer.SetColumnSelection(on); }
    bool IsBookmarkSet(int number) const { return m_buffer.IsBookmarkSet(number); }
    void ClearBookmark(int number) { m_buffer.ClearBookmark(number); }
    void SetBookmark(int number, int column, int line)
    {
        m_buffer.SetBookmark(number, column, line);
    }
    // The first pattern of the highlighter's file filter without "*.": "txt" for plain text.
    QString DefaultExtension() const;
    int LineCount() const;

private:
    // How the page writes its text; an undo step that changes it carries it before and after.
    struct TWriting {
        TCharsetWriting Charset;
        TLineBreakStyle LineBreaks = lbUnix;
        bool operator==(const TWriting&) const = default;
    };
    struct TWritingStep {
        TWriting Before;
        TWriting After;
    };
    TWriting Writing() const;
    void ApplyWriting(const TWriting& writing);
    // Records the change from before to now in the open undo block.
    void AddWritingStep(const TWriting& before);
    // After a load: the 8-bit text read in the charset a reload or the history names.
    void ReadLoadedTextIn(int charset);
    // What a reload or a history record puts back.
    void ApplyPosition(const THistoryRecord& record, bool withLineBreaks);
    THistoryRecord CurrentPosition() const;
    bool StreamFile(const QString& fileName, QString& error);
    bool EnsureEncodable();
    bool WriteFile(const QString& fileName);
    void MarkProtected(const QString& note);
    void SaveFailed(const QString& fileName, const QString& reason);
    // Replaces the whole text; says so and answers false when the editor cannot hold the new one.
    bool ReplaceWholeText(QByteArrayView utf8);

    TEditorBuffer& m_buffer;
    TCharsetState m_charset;
    int m_highlighterIndex = 0;
    bool m_highlighted = true;
    int m_shownHighlighter = -1; // the position the buffer was last given, -1 for none
    // Set by a load that could not be made lossless: the page must not overwrite its own file.
    bool m_protected = false;
    // The text is being replaced by a charset switch: keep the snapshot.
    bool m_recoding = false;
    // The undo marks' steps, by token; emptied by every load, as the undo history is.
    std::vector<TWritingStep> m_writingSteps;
    // Counts the changes of the text; the size of a multi-byte page is kept for one of them.
    quint64 m_textVersion = 0;
    mutable quint64 m_sizeVersion = ~quint64(0);
    mutable TCharsetWriting m_sizeWriting;
    mutable qint64 m_size = 0;
    QString m_saveError;
    QString m_loadNote;
    std::function<void()> m_onTextChanged;
};
