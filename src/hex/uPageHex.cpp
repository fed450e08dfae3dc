/*
 * Implements the hex page by turning the editor commands (search, replace, load, save, clipboard,
 * selection) into calls on the window's THexDocument, and sends what the user sees through the
 * optional THexPageWindow; without one, errors fall back to a message box. SearchReplace and
 * ReplaceRun share m_run: ReplaceRun resets it, marks it active and calls SearchReplace until a
 * step answers false, and each step reads and moves m_run.Next. Loading first checks that the file
 * opens, and saving first asks MayOverwrite. Both set the file name, checksum and caption only on
 * success.
 */
#include "hex/uPageHex.h"

#include "base/uLanguage.h"
#include "documents/uPageCollector.h"
#include "hex/uHexDocument.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "platform/uFileReader.h"
#include "platform/uFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <new>
#include <unistd.h>

namespace
{
// Ids handed to LanguageText for the error box caption, the not-found message and the cannot-open
// message.
constexpr int cStrError = 150;
constexpr int cStrNotFound = 194;
constexpr int cStrCannotOpen = 195;
} // namespace

QString HexCharsetCaption(TTranslationType translation)
{
    switch (translation) {
    case TTranslationType::ttAnsi:
        return QStringLiteral("Ansi");
    case TTranslationType::ttDos8:
        return QStringLiteral("Dos8");
    case TTranslationType::ttASCII:
        return QStringLiteral("ASCII");
    case TTranslationType::ttMac:
        return QStringLiteral("Mac");
    case TTranslationType::ttEBCDIC:
        return QStringLiteral("EBCDIC");
    }
    return {};
}

// The caret is shown in upper-case hex and the selection count in decimal: caret 255 with 3 bytes
// selected gives "0xFF (3)".
QString HexCaretPanelText(qint64 caretPosition, qint64 selCount)
{
    return QStringLiteral("0x%1 (%2)")
        .arg(QString::number(caretPosition, 16).toUpper(), QString::number(selCount));
}

// One byte per QChar, so the result is exactly text.size() long. A surrogate pair becomes two '?'
// because HexAnsiByte refuses surrogates.
QByteArray HexReplacementBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const int byte = HexAnsiByte(character);
        bytes.append(byte < 0 ? '?' : char(byte));
    }
    return bytes;
}

TPageHex::TPageHex(THexDocument& document, TPageWindow* window, THexPageWindow* hexWindow)
    : TPageEditor(window)
    , m_document(document)
    , m_hexWindow(hexWindow)
{
}

void TPageHex::RefreshCaption()
{
    if (IsUntitled())
        SetCaption((GetModified() ? QStringLiteral("*") : QString()) +
                   QStringLiteral("Hex Editor"));
    else
        UpdateCaption();
}

void TPageHex::Focus()
{
    if (m_hexWindow)
        m_hexWindow->FocusHexEditor();
}

bool TPageHex::GetGutterVisible() const
{
    return m_hexWindow && m_hexWindow->OffsetColumnVisible();
}

void TPageHex::SetGutterVisible(bool visible)
{
    if (m_hexWindow)
        m_hexWindow->SetOffsetColumnVisible(visible);
    GetApplicationOptions().Gutter().SetShow(visible);
}

bool TPageHex::SearchReplace(bool replace, bool /*backwards*/)
{
    const TSearchOptions& options = GetApplicationOptions().Search();
    const QString text = options.Text();
    const bool inRun = replace && m_run.Active;
    // Any step that finds nothing (or is cancelled) ends the run.
    const auto stop = [this] {
        m_run.Active = false;
        return false;
    };
    if (text.isEmpty())
        return stop();

    // Starting one byte after the caret keeps a find-next from matching again at the caret, since
    // each found match moves the caret to its start.
    qint64 first = options.FromCaret() ? m_document.CaretPosition() + 1 : 0;
    if (inRun && m_run.Next >= 0)
        first = m_run.Next;
    // The match length comes from the same translated bytes that Find searches for, so the
    // selection covers exactly the matched bytes.
    const qint64 length = HexSearchBytes(m_document.Translation(), text, true).size();
    // A start at or past the end finds nothing without calling Find: with 10 bytes and first = 10,
    // position is -1.
    const qint64 position =
        first < m_document.DataSize()
            ? m_document.Find(text, true, !options.CaseSensitive(), m_document.DataSize(), first)
            : -1;
    if (position < 0) {
        if (!replace && m_hexWindow)
            m_hexWindow->ReportNotFound(FormatLanguageText(LanguageText(cStrNotFound), {text}));
        return stop();
    }

    m_document.Seek(position);
    m_document.SetSelStart(position);
    // The selection end is inclusive. A 3-byte match at 4 selects 4..6.
    m_document.SetSelEnd(position + length - 1);
    if (m_hexWindow)
        m_hexWindow->ShowCaret();
    if (!replace)
        return true;
    // A read-only page shows the match and changes nothing.
    if (GetReadOnly())
        return stop();

    TReplaceAnswer answer = TReplaceAnswer::raReplace;
    // Once Replace All was answered, or ReplaceRun started with replaceAll, later steps of the run
    // replace without asking.
    if (!(inRun && m_run.ReplaceAll))
        answer = m_hexWindow ? m_hexWindow->AskReplace(text) : TReplaceAnswer::raCancel;
    switch (answer) {
    case TReplaceAnswer::raReplaceAll:
        m_run.ReplaceAll = true;
        [[fallthrough]];
    case TReplaceAnswer::raReplace: {
        const QString replacement = options.ReplaceText();
        ReplaceMatch(position, replacement);
        // The next search starts behind the inserted bytes. Replacing at 4 with "ab" gives Next =
        // 6, and an empty replacement gives Next = 4 because the match itself is gone.
        m_run.Next = position + HexReplacementBytes(replacement).size();
        ++m_run.Replaced;
        return true;
    }
    case TReplaceAnswer::raSkip:
        // Skipping moves only one byte on, so a match overlapping the skipped one is still found.
        m_run.Next = position + 1;
        return true;
    case TReplaceAnswer::raCancel:
        break;
    }
    return stop();
}

void TPageHex::ReplaceMatch(qint64 position, const QString& replacement)
{
    // The replacement goes in as typed characters, not through the search's translation.
    const QByteArray bytes = HexReplacementBytes(replacement);
    // The match is the current selection (set by SearchReplace), so it is deleted first and the
    // replacement then goes in at its old start.
    m_document.DeleteSelection();
    if (!bytes.isEmpty())
        m_document.InsertBuffer(bytes.constData(), bytes.size(), position);
}

int TPageHex::ReplaceRun(bool replaceAll)
{
    // Clears the Next and Replaced values left by any earlier run. The reset after the loop keeps
    // later single searches from acting as part of a run.
    m_run = {};
    m_run.Active = true;
    m_run.ReplaceAll = replaceAll;
    // Every step that answers true moves the next start behind the bytes it looked at, or
    // shortens the document: the run ends.
    while (SearchReplace(true, false)) {
    }
    const int replaced = m_run.Replaced;
    m_run = {};
    return replaced;
}

bool TPageHex::LoadFromFile(const QString& name, bool /*reloading*/)
{
    if (name.isEmpty())
        return false;
    const QString fileName = AbsoluteName(name);
    // The document would take a missing or unreadable file as an empty one: that is no load.
    QString reason;
    // The descriptor only tests that the file can be opened, and reason gets the system's message.
    // The document opens the file itself.
    const int fd = OpenFileForReading(fileName, &reason);
    if (fd >= 0)
        ::close(fd);
    QString error;
    if (fd < 0 || !m_document.LoadFromFile(fileName, &error)) {
        // The document's own errors name the file already.
        const QString detail = fd < 0            ? QStringLiteral("%1: %2").arg(fileName, reason)
                               : error.isEmpty() ? fileName
                                                 : error;
        ErrorBox(LanguageText(cStrCannotOpen) + QLatin1Char('\n') + detail);
        return false;
    }
    // The file's folder becomes the process's current directory.
    QDir::setCurrent(QFileInfo(fileName).absolutePath());
    SetFileName(fileName);
    UpdateChecksum();
    RefreshCaption();
    return true;
}

void TPageHex::ErrorBox(const QString& text)
{
    if (m_hexWindow)
        m_hexWindow->ShowError(text);
    else
        ShowMessageBox(LanguageText(cStrError), text, MB_ICONERROR | MB_OK);
}

bool TPageHex::SaveFailed(const QString& fileName, const QString& reason)
{
    m_saveError = reason;
    const QString text = QStringLiteral("Cannot save %1.\n%2").arg(fileName, reason);
    ErrorBox(text);
    RefreshCaption();
    return false;
}

bool TPageHex::SaveToFile(const QString& name)
{
    m_saveError.clear();
    if (name.isEmpty())
        return false;
    const QString fileName = AbsoluteName(name);
    // A refusal leaves its reason in m_saveError, so SaveError explains it.
    if (!MayOverwrite(fileName, m_saveError))
        return false;
    QString error;
    if (!m_document.SaveToFile(fileName, &error))
        return SaveFailed(fileName, error.isEmpty() ? QStringLiteral("Writing failed.") : error);
    SetFileName(fileName);
    UpdateChecksum();
    RefreshCaption();
    return true;
}

bool TPageHex::GetModified() const
{
    return m_document.Modified();
}

bool TPageHex::GetReadOnly() const
{
    return m_document.FileReadOnly();
}

bool TPageHex::SelAvail() const
{
    return m_document.SelCount() > 0;
}

void TPageHex::SetReadOnly(bool readOnly)
{
    if (m_hexWindow)
        m_hexWindow->SetReadOnlyView(readOnly);
    m_document.SetFileReadOnly(readOnly);
}

void TPageHex::Undo()
{
    m_document.Undo();
}

bool TPageHex::CanUndo() const
{
    // A read-only page offers no undo even when the document has history.
    return m_document.CanUndo() && !GetReadOnly();
}

bool TPageHex::CopySelection()
{
    const qint64 count = m_document.SelCount();
    if (!m_hexWindow || count <= 0)
        return false;
    QByteArray bytes;
    // A large selection may not fit in memory; then nothing is copied rather than failing the
    // program.
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A short read puts nothing on the clipboard, so the clipboard never gets partial bytes.
    if (m_document.ReadBuffer(bytes.data(), m_document.SelLower(), count) != count)
        return false;
    m_hexWindow->SetClipboardHexData(bytes);
    return true;
}

void TPageHex::CopyToClipboard()
{
    CopySelection();
}

void TPageHex::CutToClipboard()
{
    // The bytes leave the document only when they reached the clipboard.
    if (!GetReadOnly() && CopySelection())
        ClearSelection();
}

bool TPageHex::CanPaste() const
{
    return m_hexWindow && !GetReadOnly() && m_hexWindow->ClipboardHasHexData();
}

void TPageHex::PasteFromClipboard()
{
    if (!CanPaste())
        return;
    const QByteArray bytes = m_hexWindow->ClipboardHexData();
    if (bytes.isEmpty())
        return;
    // Without a selection the byte under the caret is replaced by the pasted bytes.
    if (m_document.DataSize() > 0)
        m_document.DeleteSelection();
    m_document.InsertBuffer(bytes.constData(), bytes.size(), m_document.CaretPosition());
    m_hexWindow->ShowCaret();
}

void TPageHex::ClearSelection()
{
    m_document.DeleteSelection();
}

void TPageHex::SelectAll()
{
    if (m_document.DataSize() <= 0)
        return;
    // For 100 bytes the selection runs from 99 back to 0. An empty document has no byte to select
    // and is left alone.
    m_document.SetSelStart(m_document.DataSize() - 1);
    m_document.SetSelEnd(0);
}

TPageHex* ActiveHexPage(const TPageCollector& pages)
{
    // Null when the active page is not a hex page.
    return dynamic_cast<TPageHex*>(pages.ActivePage());
}
