/*
 * Implements the text page: it reads a file block by block through a detected decoder into an
 * editor buffer, and writes it back through an encoder and a file writer. It also keeps the
 * charset state (how the bytes are read and how they will be written) in step with the buffer's
 * text and undo history. A load runs LoadFromFile, then StreamFile, then the remembered charset
 * and position. A save runs SaveToFile, its guards, EnsureEncodable, an optional backup, then
 * WriteFile. Charset and line-break switches record writing steps whose indices become undo marks.
 * m_textVersion counts text changes so SavedSize can cache its result.
 */
#include "documents/uPageSource.h"

#include "base/uLanguage.h"
#include "documents/uCharsetCodec.h"
#include "documents/uCharsetStream.h"
#include "documents/uHistory.h"
#include "documents/uWordBytes.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "platform/uEditorBuffer.h"
#include "platform/uFileReader.h"
#include "platform/uFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace
{

constexpr int cStrError = 150;
constexpr int cStrCannotOpen = 195;
// Files are read and text is encoded in blocks of this size.
constexpr qsizetype cBlockSize = qsizetype(4) << 20;

// One handler, held in a function-local static, serves every page. Until SetSearchHandler is
// called it is empty, and SearchReplace returns false.
TPageSource::TSearchHandler& SearchHandler()
{
    static TPageSource::TSearchHandler handler;
    return handler;
}

// Built fresh on each call, so it follows the current save-position option.
THistory PageHistory()
{
    return THistory(GetApplicationOptions().General().SavePos());
}

QString ErrorCaption()
{
    const QString caption = GetLanguage().Entry(cStrError);
    return caption.isEmpty() ? QStringLiteral("Error") : caption;
}

bool HasLineBreak(QByteArrayView text)
{
    return text.contains('\n') || text.contains('\r');
}

int LineOfOffset(QByteArrayView text, qint64 offset)
{
    int line = 1;
    for (qint64 i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

int CharLength(QByteArrayView text, qsizetype at)
{
    const int length = UTF8SequenceLength(reinterpret_cast<const unsigned char*>(text.data() + at),
                                          text.size() - at);
    // A length below 1 counts as one byte, so callers' loops always move forward.
    return length > 0 ? length : 1;
}

} // namespace

void TPageSource::SetSearchHandler(TSearchHandler handler)
{
    SearchHandler() = std::move(handler);
}

TPageSource::TPageSource(TEditorBuffer& buffer, TPageWindow* window)
    : TPageEditor(window)
    , m_buffer(buffer)
{
    // Each change bumps the version, which invalidates SavedSize's cache. It clears the charset
    // snapshot, except during SetCharset's own recoding, and refreshes the "*" in the caption.
    m_buffer.SetTextChangedHandler([this] {
        ++m_textVersion;
        if (!m_recoding)
            m_charset.ClearSnapshot();
        UpdateCaption();
        if (m_onTextChanged)
            m_onTextChanged();
    });
    m_buffer.SetUndoMarkHandler([this](int token, bool undone) {
        // Tokens index m_writingSteps: undo applies Before and redo applies After. Tokens beyond
        // the list, such as steps a load has cleared, are ignored.
        if (token >= 0 && size_t(token) < m_writingSteps.size())
            ApplyWriting(undone ? m_writingSteps[size_t(token)].Before
                                : m_writingSteps[size_t(token)].After);
    });
    // A new document takes the platform's conventions: UTF-8 without a byte order mark, LF breaks.
    m_charset.SetLoaded(teUTF8, cCharsetUTF8, false);
    m_buffer.SetLineBreakStyle(lbUnix);
    SetHighlighter(0);
    UpdateCaption();
}

TPageSource::~TPageSource()
{
    // The handlers capture this; clearing them stops the buffer from calling into a destroyed
    // page.
    m_buffer.SetTextChangedHandler({});
    m_buffer.SetUndoMarkHandler({});
}

void TPageSource::SetGutterVisible(bool visible)
{
    m_buffer.SetGutterVisible(visible);
    // Also stored in the options, besides this page's buffer.
    GetApplicationOptions().Gutter().SetShow(visible);
}

bool TPageSource::SearchReplace(bool replace, bool backwards)
{
    return SearchHandler() && SearchHandler()(*this, replace, backwards);
}

void TPageSource::MarkProtected(const QString& note)
{
    // The note is kept so SaveToFile can quote it when it refuses to overwrite the page's own
    // file.
    m_protected = true;
    m_loadNote = note;
    m_buffer.SetReadOnly(true);
    if (Window())
        Window()->SetStatusNote(note);
}

bool TPageSource::StreamFile(const QString& fileName, QString& error)
{
    // A folder, a pipe or a device is no document: a pipe would block and a device never end.
    const int fd = OpenFileForReading(fileName, &error);
    if (fd < 0)
        return false;
    QFile file;
    // When the QFile cannot take the descriptor, it does not close it, so it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    // peek leaves the read position at 0, so decoding still starts at the first byte.
    const QByteArray head = file.peek(cDetectWindow);
    const TDetectedEncoding detected = DetectFileEncoding(head, size);

    // Run once with the detected encoding, and a second time as 8-bit text when a UTF-16 guess
    // loses bytes.
    auto decode = [&](TTextEncoding encoding, TTextDecoder& decoder) {
        // The buffer raises when the text outgrows what it can hold: a failed load like any
        // other, never an exception in the caller's event handler.
        try {
            m_buffer.BeginLoad(size);
            QByteArray block;
            QByteArray text;
            for (;;) {
                block.resize(cBlockSize);
                const qint64 got = file.read(block.data(), block.size());
                if (got < 0) {
                    error = file.errorString();
                    return false;
                }
                if (got == 0)
                    break;
                // Cleared before each call because Feed and Finish append to text.
                text.clear();
                decoder.Feed(QByteArrayView(block).first(got), text);
                m_buffer.AppendLoad(text);
            }
            text.clear();
            // Flushes bytes the decoder held back at the last block boundary.
            decoder.Finish(text);
            m_buffer.AppendLoad(text);
            m_buffer.EndLoad();
        } catch (const std::length_error&) {
            error = QStringLiteral("The text is too large for the editor");
            return false;
        } catch (const std::bad_alloc&) {
            error = QStringLiteral("Not enough memory for the text");
            return false;
        }
        // The charset state changes only after the whole text loaded.
        m_charset.SetLoaded(encoding, CharsetOfEncoding(encoding), decoder.HadBom());
        return true;
    };

    // A load empties the undo history, and with it every step that changed how the page writes.
    m_writingSteps.clear();
    ++m_textVersion;
    auto decoder = std::make_unique<TTextDecoder>(detected.encoding);
    bool ok = decode(detected.encoding, *decoder);
    // UTF-16 without a byte order mark was only a guess: as 8-bit text nothing is lost.
    const bool guessed =
        !detected.bom && (detected.encoding == teUTF16LE || detected.encoding == teUTF16BE);
    // Rereads from offset 0 with a new decoder; a failed seek counts as a failed load.
    if (ok && guessed && !decoder->Lossless()) {
        decoder = std::make_unique<TTextDecoder>(teAnsi);
        ok = file.seek(0) && decode(teAnsi, *decoder);
        // A failed seek leaves error empty, so the file's own error string is used.
        if (!ok && error.isEmpty())
            error = file.errorString();
    }
    if (!ok) {
        // The text is gone: never let an empty or partial text be saved over the file.
        m_buffer.BeginLoad(0);
        m_buffer.EndLoad();
        // An untitled page has no file of its own, so it is not marked.
        if (!IsUntitled())
            MarkProtected(QStringLiteral("Reading %1 failed (%2); the page is read-only.")
                              .arg(GetFileName(), error));
        return false;
    }

    m_buffer.SetLineBreakStyle(decoder->LineBreakStyle());
    // A lossy decode or binary content protects the page. Otherwise a protection left from an
    // earlier load is lifted, with read-only and the status note cleared. A read-only setting that
    // did not come from protection stays.
    const bool wasProtected = m_protected;
    m_protected = false;
    m_loadNote.clear();
    if (!decoder->Lossless())
        MarkProtected(QStringLiteral("The bytes from offset %1 on are not valid UTF-16 and could "
                                     "not be saved back unchanged; the page is read-only.")
                          .arg(decoder->FirstLossOffset()));
    else if (FileKindOf(head, size) == TFileKind::fkHex)
        MarkProtected(QStringLiteral("Binary file: shown as text and read-only."));
    else if (wasProtected) {
        m_buffer.SetReadOnly(false);
        if (Window())
            Window()->SetStatusNote({});
    }
    return true;
}

bool TPageSource::LoadFromFile(const QString& name, bool reloading)
{
    if (name.isEmpty())
        return false;
    // Every load changes the current folder: a relative name would later point elsewhere.
    const QString fileName = AbsoluteName(name);
    std::optional<THistoryRecord> before;
    // A reload keeps the user's place: it stores it in the history and carries it over, charset
    // included.
    if (reloading) {
        StorePosition();
        before = CurrentPosition();
    }
    // The load runs with word wrap off; the setting is restored whether or not it worked.
    const bool wrapped = m_buffer.WordWrap();
    if (wrapped)
        m_buffer.SetWordWrap(false);

    QString error;
    const bool loaded = StreamFile(fileName, error);
    if (loaded) {
        SetFileName(fileName);
        UpdateChecksum();
        UpdateCaption();
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
    } else {
        ShowMessageBox(
            ErrorCaption(),
            QStringLiteral("%1\n%2: %3").arg(GetLanguage().Entry(cStrCannotOpen), fileName, error),
            MB_ICONERROR | MB_OK);
    }
    if (wrapped)
        m_buffer.SetWordWrap(true);
    if (!loaded)
        return false;

    // A text without line breaks shows no style of its own, so only then does the history's
    // line-break style apply.
    const bool hasBreaks = HasLineBreak(m_buffer.Utf8Text());
    if (before) {
        // A reload reapplies the place it had, not the history record, and chooses no new scheme.
        ReadLoadedTextIn(before->Charset);
        ApplyPosition(*before, false);
        return true;
    }
    const THistory history = PageHistory();
    THistoryRecord record;
    const bool found = history.RestorePosition(fileName, record);
    // The remembered highlighter name is passed only when the history had a record for this file.
    const std::optional<int> scheme = GetHighlighters().SchemeForOpenedFile(
        fileName, found ? std::optional<QString>(record.HighlighterName) : std::nullopt,
        history.SavePos());
    if (scheme)
        SetHighlighter(*scheme);
    if (found) {
        ReadLoadedTextIn(record.Charset);
        ApplyPosition(record, !hasBreaks);
    }
    return true;
}

// A charset is a way of reading 8-bit bytes: a file found to be UTF-8 or UTF-16 keeps the encoding
// it was found in, and an 8-bit file stays 8-bit (a record of "UTF-8" or "UTF-16" is from a file
// that was one then, and would make a plain save rewrite the bytes). The remembered reading is
// part of the load: no undo step, not modified.
void TPageSource::ReadLoadedTextIn(int charset)
{
    if (Encoding() != teAnsi || charset == Charset() || charset == cCharsetUTF8 ||
        charset == cCharsetUTF16)
        return;
    // Restored when the buffer cannot take the re-read text, so the charset keeps matching the
    // text.
    const TCharsetState loaded = m_charset;
    const TCharsetSwitch reading = m_charset.SetCharset(charset, m_buffer.Utf8Text());
    if (reading.Refused || !reading.Text)
        return;
    try {
        // Loading instead of editing leaves no undo step and no modified flag.
        m_buffer.BeginLoad(reading.Text->size());
        m_buffer.AppendLoad(*reading.Text);
        m_buffer.EndLoad();
        ++m_textVersion;
    } catch (const std::length_error&) {
        m_charset = loaded;
    } catch (const std::bad_alloc&) {
        m_charset = loaded;
    }
}

THistoryRecord TPageSource::CurrentPosition() const
{
    THistoryRecord record;
    record.FileName = GetFileName();
    record.CaretX = CaretColumn();
    record.CaretY = CaretLine();
    record.TopLine = TopLine();
    record.HighlighterName = GetHighlighters().Entry(m_highlighterIndex).Name;
    record.Charset = Charset();
    record.LineBreakStyle = LineBreakStyle();
    return record;
}

TTextPageState TPageSource::State() const
{
    TTextPageState state;
    state.FileName = GetFileName();
    state.FileStamp = FileStamp();
    state.Writing = m_charset.Writing();
    state.LineBreaks = LineBreakStyle();
    state.CaretLine = CaretLine();
    state.CaretColumn = CaretColumn();
    state.TopLine = TopLine();
    state.Highlighter = GetHighlighters().Entry(m_highlighterIndex).Name;
    return state;
}

bool TPageSource::RestoreState(const TTextPageState& state, QByteArrayView utf8)
{
    bool loaded = true;
    try {
        m_buffer.BeginLoad(utf8.size());
        m_buffer.AppendLoad(utf8);
        m_buffer.EndLoad();
    } catch (const std::length_error&) {
        loaded = false;
    } catch (const std::bad_alloc&) {
        loaded = false;
    }
    if (!loaded) {
        // A failed restore leaves an empty, unmodified buffer.
        m_buffer.BeginLoad(0);
        m_buffer.EndLoad();
        ShowMessageBox(ErrorCaption(),
                       QStringLiteral("The recovered text is too large for the editor."),
                       MB_OK | MB_ICONERROR);
        return false;
    }
    m_writingSteps.clear();
    ++m_textVersion;
    // The snapshot's writing replaces the UTF-8 default the constructor set; the steps of an older
    // undo history are dropped above.
    m_charset.SetWriting(state.Writing);
    m_buffer.SetLineBreakStyle(state.LineBreaks);
    // An untitled snapshot leaves the page untitled.
    if (!state.FileName.isEmpty())
        AdoptRecoveredFile(state.FileName, state.FileStamp);
    if (const int scheme = GetHighlighters().IndexOfScheme(state.Highlighter); scheme >= 0)
        SetHighlighter(scheme);
    SetCaretPosition(std::max(state.CaretColumn, 1), std::max(state.CaretLine, 1));
    SetTopLine(std::max(state.TopLine, 1));
    // The recovered text counts as unsaved, so the caption shows "*" and closing asks.
    m_buffer.SetModified(true);
    UpdateCaption();
    return true;
}

void TPageSource::ApplyPosition(const THistoryRecord& record, bool withLineBreaks)
{
    SetCaretPosition(std::max(record.CaretX, 1), std::max(record.CaretY, 1));
    SetTopLine(std::max(record.TopLine, 1));
    const int scheme = GetHighlighters().IndexOfScheme(record.HighlighterName);
    if (scheme >= 0)
        SetHighlighter(scheme);
    // Values outside lbDos..lbMac are ignored.
    if (withLineBreaks && record.LineBreakStyle >= lbDos && record.LineBreakStyle <= lbMac)
        SetLineBreakStyle(TLineBreakStyle(record.LineBreakStyle));
}

void TPageSource::StorePosition()
{
    if (!IsUntitled())
        PageHistory().StorePosition(CurrentPosition());
}

void TPageSource::SaveFailed(const QString& fileName, const QString& reason)
{
    // Kept so callers can read why the last save failed after the message box is gone.
    m_saveError = reason;
    ShowMessageBox(ErrorCaption(), QStringLiteral("Cannot save %1.\n%2").arg(fileName, reason),
                   MB_ICONERROR | MB_OK);
}

bool TPageSource::EnsureEncodable()
{
    const QByteArrayView text = m_buffer.Utf8Text();
    // A negative offset means every character fits the charset.
    const qint64 at = FirstUnrepresentable(text, Encoding(), Charset());
    if (at < 0)
        return true;
    const QString name = IsUntitled() ? Caption() : ExtractFileName(GetFileName());
    const QString question =
        QStringLiteral("%1 contains characters that the charset \"%2\" cannot hold (the first on "
                       "line %3).\nSave it as UTF-8? Cancel leaves the file as it is.")
            .arg(name, CharsetCaption(Charset()), QString::number(LineOfOffset(text, at)));
    // Cancel is the default. OK switches the page to UTF-8, with a byte order mark when the
    // options ask for one.
    if (ShowMessageBox(QStringLiteral("Warning"), question,
                       MB_ICONWARNING | MB_OKCANCEL | MB_DEFBUTTON2) != IDOK) {
        m_saveError = QStringLiteral("The text holds characters that the charset \"%1\" cannot "
                                     "hold.")
                          .arg(CharsetCaption(Charset()));
        return false;
    }
    m_charset.SetUTF8(GetApplicationOptions().General().UTF8BOM());
    return true;
}

bool TPageSource::WriteFile(const QString& fileName)
{
    TFileWriter writer(fileName);
    if (!writer.Open()) {
        SaveFailed(fileName, writer.ErrorString());
        return false;
    }
    TTextEncoder encoder(Encoding(), Charset(), m_charset.Bom());
    const QByteArrayView text = m_buffer.Utf8Text();
    QByteArray bytes;
    // The loop feeds the encoder slices of at most cBlockSize bytes. An empty text still makes one
    // Feed of length 0, then Finish, which may write a byte order mark.
    qsizetype at = 0;
    bool encoded = true;
    do {
        const qsizetype length = std::min(cBlockSize, text.size() - at);
        bytes.clear();
        encoded = encoder.Feed(text.sliced(at, length), bytes);
        if (encoded && !writer.Write(bytes)) {
            SaveFailed(fileName, writer.ErrorString());
            return false;
        }
        at += length;
    } while (encoded && at < text.size());
    bytes.clear();
    encoded = encoded && encoder.Finish(bytes);
    if (!encoded) {
        // Nothing is committed when encoding fails.
        writer.Discard();
        SaveFailed(fileName, QStringLiteral("A character cannot be written in the charset \"%1\".")
                                 .arg(CharsetCaption(Charset())));
        return false;
    }
    if (!writer.Write(bytes) || !writer.Commit()) {
        SaveFailed(fileName, writer.ErrorString());
        return false;
    }
    return true;
}

bool TPageSource::SaveToFile(const QString& name)
{
    // Cleared first, so m_saveError always holds this call's reason.
    m_saveError.clear();
    if (name.isEmpty())
        return false;
    const QString fileName = AbsoluteName(name);
    // Only the page's own file is refused; Save As to another name goes on.
    if (m_protected && fileName == GetFileName()) {
        m_saveError = m_loadNote;
        ShowMessageBox(QStringLiteral("Warning"),
                       QStringLiteral("%1 is not saved over its file: %2\nSave As writes the "
                                      "text to another file.")
                           .arg(ExtractFileName(fileName), m_loadNote),
                       MB_ICONWARNING | MB_OK);
        return false;
    }
    if (!MayOverwrite(fileName, m_saveError) || !MayReplaceChangedFile(fileName, m_saveError))
        return false;
    if (!EnsureEncodable())
        return false;

    m_buffer.BeginUndoBlock();
    bool saved = true;
    // A backup is made only when an existing file is overwritten by its own page and the option is
    // on. A failed backup skips the write.
    if (GetApplicationOptions().General().AutoBak() && fileName == GetFileName() &&
        QFileInfo(fileName).isFile()) {
        QString error;
        saved = MakeBackupCopy(fileName, BackupFileName(fileName), &error);
        if (!saved)
            SaveFailed(fileName, error);
    }
    saved = saved && WriteFile(fileName);
    if (saved) {
        m_buffer.SetModified(false);
        StorePosition();
        SetFileName(fileName);
        // After SetFileName, so the checksum and stamp describe the file just written, and the
        // recovered flag ends.
        UpdateChecksum();
    }
    // Runs on failure too, so the caption matches the modified flag.
    UpdateCaption();
    m_buffer.EndUndoBlock();
    return saved;
}

void TPageSource::Undo()
{
    // A read-only or protected page cannot undo, and so cannot replay writing steps either.
    if (!m_buffer.IsReadOnly())
        m_buffer.Undo();
}

void TPageSource::Redo()
{
    if (!m_buffer.IsReadOnly())
        m_buffer.Redo();
}

QString TPageSource::GetSelText() const
{
    return QString::fromUtf8(m_buffer.SelectedUtf8());
}

QString TPageSource::GetText() const
{
    return QString::fromUtf8(m_buffer.Utf8Text());
}

void TPageSource::SetHighlighter(int index)
{
    index = std::max(index, 0);
    // The scheme shown already (a file's history record names the one its extension gave it)
    // keeps its lexer: a new one would only style the whole text again.
    if (m_shownHighlighter == index)
        return;
    GetApplicationOptions().Color().LoadScheme(index);
    m_buffer.SetHighlighter(index);
    m_shownHighlighter = index;
    m_highlighterIndex = index;
    m_highlighted = true;
}

void TPageSource::SetHighlighted(bool on)
{
    if (on) {
        SetHighlighter(m_highlighterIndex);
        return;
    }
    m_buffer.SetHighlighter(-1);
    m_shownHighlighter = -1;
    m_highlighted = false;
}

TPageSource::TWriting TPageSource::Writing() const
{
    return {m_charset.Writing(), LineBreakStyle()};
}

void TPageSource::ApplyWriting(const TWriting& writing)
{
    // Changes how the text will be written, never the text itself.
    m_charset.SetWriting(writing.Charset);
    m_buffer.SetLineBreakStyle(writing.LineBreaks);
}

void TPageSource::AddWritingStep(const TWriting& before)
{
    // Called after the change, inside the undo block. The step pairs the earlier writing with the
    // current one, and its index becomes the buffer's undo mark.
    m_writingSteps.push_back({before, Writing()});
    m_buffer.AddUndoMark(int(m_writingSteps.size() - 1));
}

void TPageSource::SetCharset(int charset)
{
    // Caret, view, selection and charset state are saved so they can be restored after the whole
    // text is replaced.
    const int column = CaretColumn();
    const int line = CaretLine();
    const int top = TopLine();
    const qint64 start = SelStart();
    const qint64 end = SelEnd();
    const TCharsetState state = m_charset;
    const TWriting before = Writing();
    const QByteArrayView current = m_buffer.Utf8Text();
    const TCharsetSwitch reading =
        m_charset.SetCharset(charset, current, GetApplicationOptions().General().UTF8BOM());
    if (reading.Refused) {
        // The message depends on whether the charset can be read at all.
        const QString reason =
            IsCharsetReadable(charset)
                ? QStringLiteral("The text cannot be read as \"%1\" without changing its bytes.")
                : QStringLiteral("This system has no converter for the charset \"%1\".");
        ShowMessageBox(
            QStringLiteral("Warning"),
            reason.arg(CharsetCaption(charset)) +
                QStringLiteral("\nThe page stays in \"%1\".").arg(CharsetCaption(Charset())),
            MB_ICONWARNING | MB_OK);
        return;
    }
    const bool newText = reading.Text && *reading.Text != current;
    // Nothing read differently and nothing written differently: no undo step.
    if (!newText && Writing() == before)
        return;
    // The switch is one undo step: undoing it brings back the text and the charset together.
    m_buffer.BeginUndoBlock();
    if (newText) {
        // Reading the bytes another way is no edit of them: a read-only page may do it too.
        const bool readOnly = m_buffer.IsReadOnly();
        // m_recoding keeps the text-changed handler from clearing the charset snapshot this switch
        // relies on.
        m_recoding = true;
        m_buffer.SetReadOnly(false);
        const bool replaced = ReplaceWholeText(*reading.Text);
        m_buffer.SetReadOnly(readOnly);
        m_recoding = false;
        if (!replaced) {
            // The text stays as it was, so the page must keep the charset it is written in.
            m_buffer.EndUndoBlock();
            m_charset = state;
            return;
        }
    }
    AddWritingStep(before);
    m_buffer.EndUndoBlock();
    UpdateCaption();
    if (!newText)
        return;
    // Replacing the whole text moved the caret; the saved place is put back.
    SetCaretPosition(column, line);
    SetTopLine(top);
    m_buffer.SetSelection(start, end);
}

void TPageSource::ChangeLineBreakStyle(TLineBreakStyle style)
{
    if (m_buffer.IsReadOnly())
        return;
    const TWriting before = Writing();
    // Nothing to do only when the style already matches and no other break appears in the text.
    if (before.LineBreaks == style && !HasLineBreaksOtherThan(m_buffer.Utf8Text(), style))
        return;
    m_buffer.BeginUndoBlock();
    try {
        // Only length_error is caught here; on it the style reverts and no writing step is
        // recorded.
        m_buffer.ConvertLineBreaks(style);
    } catch (const std::length_error&) {
        m_buffer.EndUndoBlock();
        m_buffer.SetLineBreakStyle(before.LineBreaks);
        ShowMessageBox(
            ErrorCaption(),
            QStringLiteral("The text is too large for the editor; it was left unchanged."),
            MB_OK | MB_ICONERROR);
        return;
    }
    AddWritingStep(before);
    m_buffer.EndUndoBlock();
    UpdateCaption();
}

qint64 TPageSource::SavedSize() const
{
    const TCharsetWriting writing = m_charset.Writing();
    // UTF-16 counts two bytes per code unit plus two for a byte order mark; UTF-8 counts its bytes
    // plus three. For example "héllo" is 10 or 12 bytes in UTF-16, and 6 or 9 in UTF-8.
    switch (writing.Encoding) {
    case teUTF16LE:
    case teUTF16BE:
        return m_buffer.Utf16Length() * 2 + (writing.Bom ? 2 : 0);
    case teUTF8:
        return m_buffer.Utf8Length() + (writing.Bom ? 3 : 0);
    case teAnsi:
        break;
    }
    // A byte a character, except where characters take more than one: there the text must be
    // encoded, once for each change of it.
    const int byteCharset = writing.Charset == cCharsetUTF16 ? cCharsetWindows : writing.Charset;
    if (byteCharset == cCharsetUTF8)
        return m_buffer.Utf8Length();
    // A charset with a table writes one byte per character.
    if (CharsetTable(byteCharset))
        return m_buffer.CharacterCount();
    // Otherwise the text is encoded once, and the result is reused until the text version or the
    // writing changes.
    if (m_sizeVersion != m_textVersion || !(m_sizeWriting == writing)) {
        m_size = EncodedLength(m_buffer.Utf8Text(), teAnsi, byteCharset);
        m_sizeVersion = m_textVersion;
        m_sizeWriting = writing;
    }
    return m_size;
}

void TPageSource::SetCaretPosition(int column, int line)
{
    // The line is set first, so the column applies to the target line.
    m_buffer.SetCaretLine(line);
    m_buffer.SetCaretColumn(column);
}

void TPageSource::GoToLine(int line)
{
    SetCaretPosition(1, line);
}

void TPageSource::SelectWordAtCaret()
{
    // Character offsets to byte offsets and back, over the whole text: a command, not a hot path.
    const QByteArrayView text = m_buffer.Utf8Text();
    // The caret is a character offset. It is walked to a byte offset, widened over word bytes, and
    // the counts are turned back into characters. With two ASCII word bytes before it and one
    // after, the selection runs from caret−2 to caret+1.
    const qint64 caret = m_buffer.SelectionEnd();
    qsizetype at = 0;
    for (qint64 count = 0; count < caret && at < text.size(); ++count)
        at += CharLength(text, at);
    qsizetype start = at;
    qsizetype end = at;
    while (start > 0 && IsWordByte(uchar(text[start - 1])))
        --start;
    while (end < text.size() && IsWordByte(uchar(text[end])))
        ++end;
    auto characters = [&](qsizetype from, qsizetype to) {
        qint64 count = 0;
        for (qsizetype i = from; i < to; ++count)
            i += CharLength(text, i);
        return count;
    };
    const qint64 startOffset = caret - characters(start, at);
    m_buffer.SetSelection(startOffset, caret + characters(at, end));
}

bool TPageSource::ReplaceWholeText(QByteArrayView utf8)
{
    try {
        // Both length_error and bad_alloc end in the message below, with the text unchanged.
        m_buffer.SetUtf8Text(utf8);
        return true;
    } catch (const std::length_error&) {
    } catch (const std::bad_alloc&) {
    }
    ShowMessageBox(ErrorCaption(),
                   QStringLiteral("The text is too large for the editor; it was left unchanged."),
                   MB_OK | MB_ICONERROR);
    return false;
}

void TPageSource::InsertText(const QString& text)
{
    try {
        // Only length_error is caught here.
        m_buffer.ReplaceSelection(text.toUtf8());
    } catch (const std::length_error&) {
        ShowMessageBox(
            ErrorCaption(),
            QStringLiteral("The text is too large for the editor; nothing was inserted."),
            MB_OK | MB_ICONERROR);
        return;
    }
    // The modified flag is set only when it is clear.
    if (!m_buffer.IsModified())
        m_buffer.SetModified(true);
    UpdateCaption();
}

void TPageSource::SetText(const QString& text)
{
    if (!ReplaceWholeText(text.toUtf8()))
        return;
    m_charset.ClearSnapshot();
}

void TPageSource::SetWordWrap(bool on)
{
    // Wrapping changes the line layout; the top line is put back after the change.
    const int top = m_buffer.TopLine();
    m_buffer.SetWordWrap(on);
    m_buffer.SetTopLine(top);
}

QString TPageSource::DefaultExtension() const
{
    const QString filter = GetHighlighters().Entry(m_highlighterIndex).Filter;
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {};
    // The first pattern after '|', up to ';', without its first two characters:
    // "Pascal|*.pas;*.pp" gives "pas". A filter without '|' gives an empty string.
    return filter.mid(bar + 1).section(QLatin1Char(';'), 0, 0).mid(2);
}

// Lines as the user counts them: a final line break ends the last line rather than starting one.
int TPageSource::LineCount() const
{
    const QByteArrayView text = m_buffer.Utf8Text();
    if (text.isEmpty())
        return 0;
    const int lines = m_buffer.LineCount();
    // When the text ends with '\n' or '\r', the count is one less than the buffer's line count.
    return text.endsWith('\n') || text.endsWith('\r') ? lines - 1 : lines;
}
