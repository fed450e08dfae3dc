#pragma once

// The source editor control: our one class over QsciScintilla and the only place that sends
// Scintilla messages. It keeps the document as UTF-8 bytes exactly as they were loaded (invalid
// sequences, NUL bytes and mixed line breaks included) and offers the operations of a text page
// (TEditorBuffer) and of the editor and gutter option groups (TEditorProperties).
//
// Huge documents: text is loaded through Scintilla's document loader, never through QString;
// only the modification events we use are enabled (QScintilla's accessibility handler otherwise
// walks the document from its start on every edit); a document expected to hold at least
// UnstyledThreshold() bytes is kept without style bytes and is never highlighted; a highlighter
// is attached without re-lexing the document, and styling follows what is shown.

#include "platform/uEditorBuffer.h"
#include "platform/uEditorProperties.h"
#include "platform/uTextStyle.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <Qsci/qsciscintilla.h>
#include <array>
#include <functional>
#include <span>

class QsciLexer;

// Creates the lexer of a highlighter catalogue position as a child of parent; nullptr for none.
using TLexerFactory = std::function<QsciLexer*(int position, QObject* parent)>;

// Scintilla's document loader interface (declared in wdgSourceEditor.cpp).
class ILoader;

class TSourceEditor : public QsciScintilla, public TEditorBuffer, public TEditorProperties
{
    Q_OBJECT

public:
    // 256 MiB: above it a document costs about 1.1 bytes a byte instead of 2.1.
    static constexpr qint64 cDefaultUnstyledThreshold = qint64(256) << 20;
    // Free room kept after the text, so that the first edit does not move the whole buffer.
    static constexpr qint64 cEditReserve = qint64(1) << 20;

    explicit TSourceEditor(QWidget* parent = nullptr);
    ~TSourceEditor() override;

    // Process-wide: the highlighter catalogue registers its lexers here.
    static void SetLexerFactory(TLexerFactory factory);

    qint64 UnstyledThreshold() const { return m_unstyledThreshold; }
    void SetUnstyledThreshold(qint64 bytes) { m_unstyledThreshold = bytes; }
    // False for a document loaded without style bytes: it shows no highlighting.
    bool HasStyles() const;
    // The catalogue position last given to SetHighlighter (-1 for none).
    int HighlighterPosition() const { return m_highlighterPosition; }

    // TEditorBuffer. AppendLoad raises std::bad_alloc when the document cannot grow, or
    // std::length_error when the text passes the size it was opened for by more than 2 GiB; the
    // text shown before BeginLoad is then kept and EndLoad does nothing.
    void BeginLoad(qint64 expectedBytes) override;
    void AppendLoad(QByteArrayView utf8) override;
    void EndLoad() override;
    QByteArrayView Utf8Text() const override;
    void SetUtf8Text(QByteArrayView utf8) override;
    qint64 CharacterCount() const override;
    qint64 Utf8Length() const override { return Length(); }
    qint64 Utf16Length() const override;
    int LineCount() const override;
    bool IsModified() const override;
    void SetModified(bool modified) override;
    bool IsReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    bool CanUndo() const override;
    void Undo() override;
    bool CanRedo() const override;
    void Redo() override;
    void BeginUndoBlock() override;
    void EndUndoBlock() override;
    void AddUndoMark(int token) override;
    void SetUndoMarkHandler(TUndoMarkHandler handler) override;
    bool HasSelection() const override;
    QByteArray SelectedUtf8() const override;
    void ReplaceSelection(QByteArrayView utf8) override;
    void ClearSelection() override;
    void SelectAll() override;
    qint64 SelectionStart() const override;
    qint64 SelectionEnd() const override;
    void SetSelection(qint64 start, qint64 end) override;
    QString WordAtCaret() const override;
    int CaretColumn() const override;
    int CaretLine() const override;
    void SetCaretColumn(int column) override;
    void SetCaretLine(int line) override;
    int TopLine() const override;
    void SetTopLine(int line) override;
    bool WordWrap() const override;
    void SetWordWrap(bool on) override;
    bool ColumnSelection() const override { return m_columnMode; }
    void SetColumnSelection(bool on) override;
    TLineBreakStyle LineBreakStyle() const override;
    void SetLineBreakStyle(TLineBreakStyle style) override;
    void ConvertLineBreaks(TLineBreakStyle style) override;
    bool IsBookmarkSet(int number) const override;
    void SetBookmark(int number, int column, int line) override;
    void ClearBookmark(int number) override;
    void Focus() override;
    bool GutterVisible() const override;
    void SetGutterVisible(bool visible) override;
    void SetHighlighter(int position) override;
    // Highlights with a lexer that is not one of the catalogue's (a difference listing), with the
    // catalogue's font and the lexer's own colours; the editor takes it over. A later
    // SetHighlighter replaces it.
    void SetOwnLexer(QsciLexer* lexer);
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    bool CanPaste() const override;
    void SetTextChangedHandler(std::function<void()> handler) override;

    // TEditorProperties. Every value reads back as it was set; see the .cpp for the switches
    // that have no counterpart in the control and only keep their value.
    bool Flag(TEditorFlag flag) const override;
    void SetFlag(TEditorFlag flag, bool on) override;
    TFontSpec Font() const override { return m_font; }
    void SetFont(const TFontSpec& font) override;
    TColor Color() const override { return m_color; }
    void SetColor(TColor color) override;
    TColor ActiveLineColor() const override { return m_activeLineColor; }
    void SetActiveLineColor(TColor color) override;
    int InsertCaret() const override { return m_insertCaret; }
    void SetInsertCaret(int style) override;
    int TabWidth() const override;
    void SetTabWidth(int columns) override;
    TColor SelectedForeground() const override { return m_selectedForeground; }
    void SetSelectedForeground(TColor color) override;
    TColor SelectedBackground() const override { return m_selectedBackground; }
    void SetSelectedBackground(TColor color) override;
    TColor RightEdgeColor() const override { return m_rightEdgeColor; }
    void SetRightEdgeColor(TColor color) override;
    int RightEdge() const override { return m_rightEdge; }
    void SetRightEdge(int column) override;
    TColor FoldBarBackground() const override { return m_foldBarBackground; }
    void SetFoldBarBackground(TColor color) override;
    TColor FoldBarLines() const override { return m_foldBarLines; }
    void SetFoldBarLines(TColor color) override;
    TColor CollapsedLineColor() const override { return m_collapsedLineColor; }
    void SetCollapsedLineColor(TColor color) override { m_collapsedLineColor = color; }
    TFontSpec GutterFont() const override { return m_gutterFont; }
    void SetGutterFont(const TFontSpec& font) override;
    TColor GutterColor() const override { return m_gutterColor; }
    void SetGutterColor(TColor color) override;
    int GutterBorderStyle() const override { return m_gutterBorderStyle; }
    void SetGutterBorderStyle(int style) override { m_gutterBorderStyle = style; }

    // Fold levels from our own scanner instead of the lexer's folder (wdgSourceEditorView.cpp).
    // Lines are 0-based here, as the levels of a scan are.
    void SetOwnFoldLevels(bool own);
    bool OwnFoldLevels() const { return m_ownFoldLevels; }
    void SetFoldLevels(int firstLine, std::span<const int> levels);
    // Every line back to the base level, all of them shown.
    void ResetFoldLevels();
    int FoldLevel(int line) const;
    void ToggleFold(int line);
    bool IsLineShown(int line) const;
    // Every outermost fold collapsed (its header line stays shown), or every fold opened.
    void CollapseAllFolds();
    void ExpandAllFolds();
    // The last line (0-based) in the text area, partly shown or not.
    int LastShownLine() const;
    // The word at a display column and row (both 1-based; rows count the wrapped parts of a line
    // separately); empty off the text or between words.
    QString WordAtDisplayCell(int column, int row) const;
    // The word under the mouse pointer; empty when the pointer is off the text.
    QString WordUnderMouse() const;

    // Byte positions for the window's own token marks.
    enum TMarkKind { mkTokenAlone, mkTokenPair };
    qint64 CaretPosition() const;
    // Byte offset of a line's start (0-based line).
    qint64 LinePosition(int line) const;
    // The bytes [start, end) in place. Unlike Utf8Text it does not move the whole text behind
    // the caret; valid until the next change.
    QByteArrayView Utf8Range(qint64 start, qint64 end) const;
    char ByteAt(qint64 position) const;
    int StyleAt(qint64 position) const;
    // Lexes the text up to a position now, where styling would otherwise wait for the view.
    void EnsureStyledTo(qint64 position);
    // The style number of every byte from start to end (-1: the end of the text), the text lexed
    // up to end first; empty when the text is shown without highlighting.
    QByteArray StyleBytes(qint64 start = 0, qint64 end = -1);
    // What a style looks like as shown (the background as clNone where it is the text's own).
    TTextStyle StyleLook(int style) const;
    // The descriptions of the attached lexer's styles, by style number (empty: unused style).
    QStringList StyleDescriptions() const;
    void ClearMarks(TMarkKind kind);
    void AddMark(TMarkKind kind, qint64 start, qint64 length);
    bool HasMark(TMarkKind kind, qint64 position) const;

    // Lines and columns 1-based, columns counted in characters as CaretColumn.
    int LineLength(int line) const;
    // The caret at one past the end of the line at most (no blanks beyond it).
    void SetCaret(int line, int column);
    QChar CharAfterCaret() const;
    // Inserts at the caret without moving it.
    void InsertAtCaret(const QString& text);
    // The lowest bookmark number (0 to 9) on a line (1-based); -1 for none.
    int BookmarkOnLine(int line) const;
    // The line (1-based) a bookmark is on; 0 when it is not set.
    int BookmarkLine(int number) const;

    // Ruler geometry, in pixels of this widget: where column 1 starts (after the margins and the
    // horizontal scroll) and the width of a column.
    int ColumnOrigin() const;
    double ColumnWidth() const;
    // The picture of a bookmark in the gutter: a badge as high as a text line with the number on
    // it, in colours that stand out from the gutter's, light or dark.
    QImage BookmarkPicture(int number) const;

    // ---- Text tools (wdgSourceEditorTools.cpp)
    // Moves the caret from a bracket at or just before it to its partner; false when there is
    // none.
    bool MoveToMatchingBracket();
    // The marker's highlights: a yellow background under the bytes [start, start + length).
    void ClearMarkerMarks();
    void AddMarkerMark(qint64 start, qint64 length);
    bool HasMarkerMark(qint64 position) const;

    // ---- Typing aids: templates, completion, auto-correction, spelling (wdgSourceEditorAids.cpp)
    // A line's text (0-based line) without its line break; its byte positions.
    QString LineText(int line) const;
    qint64 LineEndPosition(int line) const;
    int LineOfPosition(qint64 position) const;
    // Replaces the bytes [start, end) as one undo step; the caret moves with the text after it.
    void ReplaceRange(qint64 start, qint64 end, QByteArrayView utf8);
    // The bottom-left corner of the caret's character cell, in screen coordinates.
    QPoint CaretGlobalPosition() const;
    // The byte position of the character under a point of the viewport; -1 off the text. And
    // the viewport point of a byte position (the top-left of its character cell).
    qint64 PositionAtPoint(const QPoint& point) const;
    QPoint PointAtPosition(qint64 position) const;
    // The 0-based document lines shown, first to last.
    int FirstShownLine() const;
    // Spelling marks: a wavy underline in one of two forms (0 or 1) and a colour.
    void SetSpellMarkStyle(TColor color, int style);
    void ClearSpellMarks(qint64 start, qint64 end);
    void AddSpellMark(qint64 start, qint64 length);
    bool HasSpellMark(qint64 position) const;
    // A list of entries under the caret, matched case-insensitively as the user types on;
    // choosing one emits CompletionChosen with its text.
    void ShowCompletionList(const QStringList& entries);

signals:
    // Once a change is done (with the text-changed handler): the first line touched (0-based)
    // and the lines added. exact is false when several edits in different places were merged:
    // then only firstLine holds, and everything after it is to be looked at again.
    void TextEdited(int firstLine, int linesAdded, bool exact);
    void HighlighterChanged(int position);
    // A new document took the place of the old one (a load): no edit events were sent for it.
    void DocumentReplaced();
    void FoldingSwitched(bool on);
    void CaretMoved();
    void HorizontallyScrolled();
    void VerticallyScrolled();
    // A fold is about to be opened or closed from its levels: they are wanted up to date.
    void FoldLevelsWanted();
    void BookmarkMarginClicked(int line); // 1-based
    // The text columns moved or changed their width: a new font, a zoom, other margins.
    void ColumnsChanged();
    // An entry of the list ShowCompletionList showed was chosen.
    void CompletionChosen(const QString& entry);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // What belongs to a Scintilla document rather than to the view, carried over to a newly
    // loaded document.
    struct TDocumentSettings {
        long eolMode = 0;
        long tabWidth = 8;
        bool useTabs = true;
        bool backspaceUnindents = false;
        bool readOnly = false;
    };

    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return SendScintilla(message, wParam, lParam);
    }
    qint64 Length() const;
    // Throws std::length_error when replacing removed bytes by added ones would not fit.
    void CheckRoomFor(qint64 removed, qint64 added) const;
    qint64 CharacterOffset(qint64 position) const;
    qint64 PositionOfOffset(qint64 offset) const;
    qint64 PositionInLine(int line, int column) const;
    void MoveCaret(qint64 position);
    void ReleaseLoader();
    TDocumentSettings CurrentDocumentSettings() const;
    void ApplyDocumentSettings(const TDocumentSettings& settings);
    void AttachLexerToDocument();
    void InstallLexer(QsciLexer* fresh, int position);
    void ApplyFoldProperty();
    void ApplyStyles();
    void ApplyFolding();
    void ApplyCaret();
    void ApplyKeyBindings();
    void ApplySelectionMode();
    void ApplyScrollBars();
    void ApplyMarkStyles();
    void UpdateMargins();
    void UpdateBookmarkPictures();
    // The font's size or the zoom changed: the caret's line stays in view.
    void FontSizeChanged();
    void NoteModification(int modificationType, qint64 position, const char* text, qint64 length);
    void FlushTextChanged();

    qint64 m_unstyledThreshold = cDefaultUnstyledThreshold;
    ILoader* m_loader = nullptr;
    bool m_loaderFailed = false;
    bool m_loaderLarge = false; // 64-bit line positions
    qint64 m_loadedBytes = 0;
    bool m_forcedModified = false;
    bool m_columnMode = false;
    bool m_changePending = false;
    std::function<void()> m_textChanged;
    TUndoMarkHandler m_undoMark;
    // The edits since the last flush (see TextEdited).
    int m_editFirstLine = 0;
    int m_editLineCountBefore = 0;
    int m_editCount = 0;
    // Counts the bytes of the last insertion into m_counts.
    void SettleCounts() const;
    // The text's character counts, kept up to date by every edit once they were first asked for;
    // unknown (-1 characters) until then and after a whole document is replaced.
    mutable TUtf8Counts m_counts{-1, 0};
    // An insertion whose bytes are not counted yet: its event comes before the text is there.
    mutable qint64 m_pendingInsertAt = -1;
    mutable qint64 m_pendingInsertLength = 0;
    bool m_editsOnOneLine = true;
    bool m_ownFoldLevels = false;
    int m_highlighterPosition = -1;
    QList<int> m_plainPaperStyles; // lexer styles drawn on the text background
    int m_numberDigits = 0;
    int m_bookmarkMarginWidth = 0; // follows the bookmark pictures' width
    int m_pendingTopLine = 0;      // the top line to show once word wrap has been redone
    // The 0-based line each bookmark was last seen on; -1 for one that is not set. Edits move
    // marks, so it is a hint to try first (see BookmarkLine).
    mutable std::array<int, 10> m_bookmarkLines = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    std::array<bool, int(TEditorFlag::efGutterWrapGlyph) + 1> m_flags{};
    TFontSpec m_font;
    TColor m_color = clWindow;
    TColor m_activeLineColor = clNone;
    int m_insertCaret = 0;
    TColor m_selectedForeground = clHighlightText;
    TColor m_selectedBackground = clHighlight;
    TColor m_rightEdgeColor = clBtnFace;
    int m_rightEdge = 80;
    TColor m_foldBarBackground = clBtnFace;
    TColor m_foldBarLines = clSilver;
    TColor m_collapsedLineColor = clSilver;
    TFontSpec m_gutterFont;
    TColor m_gutterColor = clBtnFace;
    int m_gutterBorderStyle = 0;
};
