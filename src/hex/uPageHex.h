#pragma once

// The hex page: a document shown as bytes. The bytes, the caret, the selection and the undo
// history live in a THexDocument, which the hex control paints; the page answers the commands'
// operations on it and reaches the window (focus, the offset column, the clipboard, the boxes it
// shows) through THexPageWindow.
//
// Search and replace run forward over the bytes with the search group's text, translated into
// the control's charset. A replace run keeps its own position: every search after a replacement
// starts behind the inserted bytes, so a replacement that contains the search text is never found
// again and the run ends.

#include "documents/uPageEditor.h"
#include "hex/uHexTranslation.h"
#include "search/uDocumentSearch.h"

#include <QByteArray>
#include <QString>

class THexDocument;
class TPageCollector;

// What the hex page needs of its window besides the caption (TPageWindow).
class THexPageWindow
{
public:
    virtual ~THexPageWindow() = default;

    virtual void FocusHexEditor() = 0;
    // The offset column: shown in hexadecimal, or hidden.
    virtual bool OffsetColumnVisible() const = 0;
    virtual void SetOffsetColumnVisible(bool visible) = 0;
    // The control refuses typing and the Delete and Backspace edits.
    virtual void SetReadOnlyView(bool readOnly) = 0;
    // The clipboard under the hex type only: raw bytes, nothing else.
    virtual bool ClipboardHasHexData() const = 0;
    virtual QByteArray ClipboardHexData() const = 0;
    // Empties the clipboard and puts the bytes on it under the hex type alone.
    virtual void SetClipboardHexData(const QByteArray& bytes) = 0;
    // Brings the caret's row into view.
    virtual void ShowCaret() = 0;
    // Beeps and shows the information box with text over the window.
    virtual void ReportNotFound(const QString& text) = 0;
    // The replace question beside the caret's row: Yes, No, Yes to all or Cancel.
    virtual TReplaceAnswer AskReplace(const QString& searchText) = 0;
    // An error box with the caption "Error".
    virtual void ShowError(const QString& text) = 0;
};

// The caption of a charset item of the hex control: "Ansi", "Dos8", "ASCII", "Mac", "EBCDIC".
QString HexCharsetCaption(TTranslationType translation);
inline constexpr int cHexCharsetCount = 5;

// The status bar's panels for a hex page.
QString HexCaretPanelText(qint64 caretPosition, qint64 selCount);

class TPageHex : public TPageEditor
{
public:
    // The document belongs to the window and outlives the page.
    TPageHex(THexDocument& document, TPageWindow* window = nullptr,
             THexPageWindow* hexWindow = nullptr);

    THexDocument& Document() const { return m_document; }
    void SetHexWindow(THexPageWindow* hexWindow) { m_hexWindow = hexWindow; }

    void Focus() override;
    bool GetGutterVisible() const override;
    // Also keeps the choice in the gutter group (in memory; the caller saves it).
    void SetGutterVisible(bool visible) override;
    // One forward search step with the search group's settings; backwards is ignored. With
    // replace, the match is replaced after the question (or at once in a Replace All run).
    bool SearchReplace(bool replace, bool backwards) override;
    bool SaveToFile(const QString& fileName) override;
    bool LoadFromFile(const QString& fileName, bool reloading) override;
    bool GetModified() const override;
    bool GetReadOnly() const override;
    bool SelAvail() const override;
    void SetReadOnly(bool readOnly) override;
    void Undo() override;
    bool CanUndo() const override;
    // The hex page offers no text to the text commands.
    QString GetSelText() const override { return {}; }
    QString GetText() const override { return {}; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    bool CanPaste() const override;
    void CopyToClipboard() override;
    // Removes the selection, or the byte under the caret.
    void ClearSelection() override;
    void SelectAll() override;
    QString GetWordAtCaret() const override { return {}; }

    // The caption by the modified state: "*" and the file name, or "Hex Editor" while the page
    // has no file.
    void RefreshCaption();

    // Replace steps from the first match on for as long as they succeed. replaceAll: replace
    // every match without asking. Answers the number of matches replaced.
    int ReplaceRun(bool replaceAll);
    // Why the last save failed; empty after a successful one.
    QString SaveError() const { return m_saveError; }

private:
    // The replace run in progress: where its next search starts (-1: as a new search) and
    // whether every match is replaced without asking.
    struct TReplaceRunState {
        bool Active = false;
        bool ReplaceAll = false;
        qint64 Next = -1;
        int Replaced = 0;
    };

    void ErrorBox(const QString& text);
    bool SaveFailed(const QString& fileName, const QString& reason);
    // Puts the selected bytes on the clipboard; false when nothing reached it.
    bool CopySelection();
    void ReplaceMatch(qint64 position, const QString& replacement);

    THexDocument& m_document;
    THexPageWindow* m_hexWindow = nullptr;
    TReplaceRunState m_run;
    QString m_saveError;
};

// The ANSI bytes of a replacement text: '?' for a character the working code page cannot hold.
QByteArray HexReplacementBytes(const QString& text);

// The active page of the collection when it is a hex page.
TPageHex* ActiveHexPage(const TPageCollector& pages);
