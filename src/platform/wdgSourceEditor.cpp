#include "platform/wdgSourceEditor.h"
#include "platform/wdgSourceEditorInternal.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <Qsci/qscilexer.h>
#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

// Scintilla's document loader (ILoader of Scintilla 3.10's ILoader.h, which QScintilla does not
// install): three virtual methods in exactly this order. It keeps Scintilla's own name, in the
// global namespace, so that it is the same type as the library's for the sanitizers too.
class ILoader
{
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};

namespace
{
// QScintilla's accessible text counts the characters from the start of the document to the caret
// on every update of the view: a quarter of a second per keystroke in the middle of 100 MB. Qt
// creates the accessible of every widget it shows, screen reader or not, and asks the factories
// from the most derived class up: this one answers for ours with a plain editable-text widget.
QAccessibleInterface* SourceEditorAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TSourceEditor") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}
} // namespace

using namespace SourceEditorInternal;

TSourceEditor::TSourceEditor(QWidget* parent)
    : QsciScintilla(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(SourceEditorAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    m_font = MakeFont("Courier New", 10, clWindowText);
    m_gutterFont = MakeFont("Tahoma", 7, clBtnShadow);

    Send(SCI_SETCODEPAGE, SC_CP_UTF8);
    Send(SCI_SETEOLMODE, SC_EOL_LF);
    Send(SCI_SETMODEVENTMASK,
         SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_INSERTCHECK | SC_MOD_CONTAINER);
    Send(SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
    Send(SCI_SETTABWIDTH, 8);
    Send(SCI_SETINDENT, 0);

    Send(SCI_SETMARGINTYPEN, cNumberMargin, SC_MARGIN_NUMBER);
    Send(SCI_SETMARGINMASKN, cNumberMargin, 0);
    Send(SCI_SETMARGINTYPEN, cBookmarkMargin, SC_MARGIN_SYMBOL);
    Send(SCI_SETMARGINMASKN, cBookmarkMargin, cBookmarkMask);
    // A marker shown in no margin counts as drawn in the text, and while there is one every
    // change of a fold level redraws the whole window instead of the fold margin: the markers
    // between the bookmarks and the fold symbols are unused, so they draw nothing.
    for (int marker = cBookmarkCount; marker < int(SC_MARKNUM_FOLDEREND); ++marker)
        Send(SCI_MARKERDEFINE, marker, SC_MARK_EMPTY);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int, int, int, int,
                   int token, int) {
                if (type & SC_MOD_CONTAINER) {
                    if (m_undoMark)
                        m_undoMark(token, type & SC_PERFORMED_UNDO);
                    // A step may hold nothing but marks: the page hears of it as of any change.
                    if (!std::exchange(m_changePending, true))
                        QMetaObject::invokeMethod(this, &TSourceEditor::FlushTextChanged,
                                                  Qt::QueuedConnection);
                    return;
                }
                if (type & SC_MOD_INSERTCHECK) {
                    // The document's line index holds 32-bit positions.
                    const bool large = Send(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_TEXT_LARGE;
                    if (!large && Length() + qint64(quint32(length)) > cMaxSmallTextBytes)
                        SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
                    return;
                }
                NoteModification(type, position, text, length);
            });
    connect(this, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        if (m_pendingTopLine > 0)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_pendingTopLine > 0)
                        SetTopLine(m_pendingTopLine);
                },
                Qt::QueuedConnection);
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (DecimalDigits(LineCount()) != m_numberDigits)
            UpdateMargins();
        if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT))
            emit CaretMoved();
        if (updated & SC_UPDATE_H_SCROLL)
            emit HorizontallyScrolled();
        if (updated & SC_UPDATE_V_SCROLL)
            emit VerticallyScrolled();
    });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        UpdateBookmarkPictures();
        UpdateMargins();
        FontSizeChanged();
    });
    Send(SCI_SETMARGINSENSITIVEN, cBookmarkMargin, 1);
    connect(this, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == cBookmarkMargin)
                    emit BookmarkMarginClicked(line + 1);
            });

    // The state of a fresh control is the default of every editor and gutter option.
    for (F flag : {F::efGroupUndo, F::efRightMouseMovesCursor, F::efShowScrollHint,
                   F::efScrollPastEOL, F::efEnhanceHomeKey, F::efSmartTabDelete, F::efTabIndent,
                   F::efAltSetsColumnMode, F::efAutoSizeMaxScrollWidth, F::efDragDropEditing,
                   F::efGutterVisible, F::efGutterShowLineNumbers})
        m_flags[std::size_t(flag)] = true;
    for (std::size_t i = 0; i < m_flags.size(); ++i)
        SetFlag(TEditorFlag(i), m_flags[i]);
    ApplyStyles();
    ApplyMarkStyles();
    ApplyCaret();
    SetSelectedForeground(m_selectedForeground);
    SetSelectedBackground(m_selectedBackground);
    SetRightEdge(m_rightEdge);
    SetRightEdgeColor(m_rightEdgeColor);
    SetActiveLineColor(m_activeLineColor);
}

TSourceEditor::~TSourceEditor()
{
    ReleaseLoader();
}

void TSourceEditor::SetLexerFactory(TLexerFactory factory)
{
    LexerFactory() = std::move(factory);
}

bool TSourceEditor::HasStyles() const
{
    return !(Send(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE);
}

qint64 TSourceEditor::Length() const
{
    return Send(SCI_GETLENGTH);
}

// ---------------------------------------------------------------------------------------------
// Loading

void TSourceEditor::ReleaseLoader()
{
    if (m_loader)
        m_loader->Release();
    m_loader = nullptr;
}

void TSourceEditor::BeginLoad(qint64 expectedBytes)
{
    FlushTextChanged();
    ReleaseLoader();
    m_loaderFailed = false;
    expectedBytes = std::max<qint64>(expectedBytes, 0);
    const qint64 bytes = expectedBytes + cEditReserve;
    long options = SC_DOCUMENTOPTION_DEFAULT;
    if (expectedBytes >= m_unstyledThreshold)
        options |= SC_DOCUMENTOPTION_STYLES_NONE;
    if (bytes >= cLargeTextBytes)
        options |= SC_DOCUMENTOPTION_TEXT_LARGE;
    // The loader allocates the whole text (and style) buffer up front.
    const long loader = Send(SCI_CREATELOADER, static_cast<unsigned long>(bytes), options);
    m_loader = reinterpret_cast<ILoader*>(loader);
    if (!m_loader) {
        m_loaderFailed = true;
        throw std::bad_alloc();
    }
    m_loaderLarge = options & SC_DOCUMENTOPTION_TEXT_LARGE;
    m_loadedBytes = 0;
}

void TSourceEditor::AppendLoad(QByteArrayView utf8)
{
    if (m_loaderFailed)
        return;
    if (!m_loader)
        BeginLoad(0);
    if (utf8.isEmpty())
        return;
    if (!m_loaderLarge && m_loadedBytes + utf8.size() > cMaxSmallTextBytes) {
        ReleaseLoader();
        m_loaderFailed = true;
        throw std::length_error("the text grew beyond the size it was opened for");
    }
    if (m_loader->AddData(utf8.data(), utf8.size()) != SC_STATUS_OK) {
        ReleaseLoader();
        m_loaderFailed = true;
        throw std::bad_alloc();
    }
    m_loadedBytes += utf8.size();
}

TSourceEditor::TDocumentSettings TSourceEditor::CurrentDocumentSettings() const
{
    TDocumentSettings settings;
    settings.eolMode = Send(SCI_GETEOLMODE);
    settings.tabWidth = Send(SCI_GETTABWIDTH);
    settings.useTabs = Send(SCI_GETUSETABS);
    settings.backspaceUnindents = Send(SCI_GETBACKSPACEUNINDENTS);
    settings.readOnly = Send(SCI_GETREADONLY);
    return settings;
}

void TSourceEditor::ApplyDocumentSettings(const TDocumentSettings& settings)
{
    Send(SCI_SETCODEPAGE, SC_CP_UTF8);
    Send(SCI_SETEOLMODE, settings.eolMode);
    Send(SCI_SETTABWIDTH, settings.tabWidth);
    Send(SCI_SETINDENT, 0);
    Send(SCI_SETUSETABS, settings.useTabs);
    Send(SCI_SETBACKSPACEUNINDENTS, settings.backspaceUnindents);
    Send(SCI_SETREADONLY, settings.readOnly);
}

void TSourceEditor::EndLoad()
{
    if (m_loaderFailed) {
        m_loaderFailed = false;
        return;
    }
    if (!m_loader)
        BeginLoad(0);
    ILoader* loader = std::exchange(m_loader, nullptr);
    void* document = loader->ConvertToDocument();
    // Code page, line-break style, tab settings and the read-only flag live in the Scintilla
    // document, not in the view: carry them over.
    const TDocumentSettings settings = CurrentDocumentSettings();
    // The loader holds one reference and SCI_SETDOCPOINTER adds the view's: drop the loader's.
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    ApplyDocumentSettings(settings);
    Send(SCI_SETUNDOCOLLECTION, 1);
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETSAVEPOINT);
    m_forcedModified = false;
    m_pendingTopLine = 0;
    // A no-op when the loader's reserve is intact; a file that grew while it was read needs it.
    Send(SCI_ALLOCATE, static_cast<unsigned long>(Length() + cEditReserve));
    AttachLexerToDocument();
    ApplySelectionMode();
    UpdateMargins();
    m_bookmarkLines.fill(-1); // a new document has no marks
    m_counts = {-1, 0};
    m_pendingInsertAt = -1;
    emit DocumentReplaced();
}

// ---------------------------------------------------------------------------------------------
// Text

QByteArrayView TSourceEditor::Utf8Text() const
{
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(text, Length());
}

void TSourceEditor::CheckRoomFor(qint64 removed, qint64 added) const
{
    // Scintilla would delete the old text and then drop an insertion that does not fit the line
    // index: refuse before anything changes.
    const bool large = Send(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_TEXT_LARGE;
    if (!large && Length() - removed + added > cMaxSmallTextBytes)
        throw std::length_error("the text would grow beyond what this document can hold");
}

void TSourceEditor::SetUtf8Text(QByteArrayView utf8)
{
    if (IsReadOnly())
        return;
    CheckRoomFor(Length(), utf8.size());
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_SETTARGETRANGE, 0, Length());
    SendScintilla(SCI_REPLACETARGET, uintptr_t(utf8.size()), utf8.isEmpty() ? "" : utf8.data());
    Send(SCI_ENDUNDOACTION);
    Send(SCI_ALLOCATE, static_cast<unsigned long>(Length() + cEditReserve));
    MoveCaret(0);
    FlushTextChanged();
}

void TSourceEditor::SettleCounts() const
{
    if (m_pendingInsertAt < 0)
        return;
    const qint64 at = std::exchange(m_pendingInsertAt, -1);
    if (m_counts.Characters >= 0)
        m_counts += TUtf8Counts::Of(Utf8Range(at, at + m_pendingInsertLength));
}

qint64 TSourceEditor::CharacterCount() const
{
    SettleCounts();
    if (m_counts.Characters < 0)
        m_counts = TUtf8Counts::Of(Utf8Text());
    return m_counts.Characters;
}

qint64 TSourceEditor::Utf16Length() const
{
    return CharacterCount() + m_counts.Supplementary;
}

int TSourceEditor::LineCount() const
{
    return int(Send(SCI_GETLINECOUNT));
}

bool TSourceEditor::IsModified() const
{
    return m_forcedModified || Send(SCI_GETMODIFY);
}

void TSourceEditor::SetModified(bool modified)
{
    // Scintilla only knows "modified since the save point"; marking an unchanged text modified
    // is kept here until the next save point.
    m_forcedModified = modified;
    if (!modified)
        Send(SCI_SETSAVEPOINT);
}

bool TSourceEditor::IsReadOnly() const
{
    return Send(SCI_GETREADONLY);
}

void TSourceEditor::SetReadOnly(bool readOnly)
{
    Send(SCI_SETREADONLY, readOnly);
}

bool TSourceEditor::CanUndo() const
{
    return Send(SCI_CANUNDO);
}

void TSourceEditor::Undo()
{
    if (!IsReadOnly())
        Send(SCI_UNDO);
    FlushTextChanged();
}

bool TSourceEditor::CanRedo() const
{
    return Send(SCI_CANREDO);
}

void TSourceEditor::Redo()
{
    if (!IsReadOnly())
        Send(SCI_REDO);
    FlushTextChanged();
}

void TSourceEditor::BeginUndoBlock()
{
    Send(SCI_BEGINUNDOACTION);
}

void TSourceEditor::EndUndoBlock()
{
    Send(SCI_ENDUNDOACTION);
}

void TSourceEditor::AddUndoMark(int token)
{
    // Not coalesced: typing after the mark is a step of its own.
    Send(SCI_ADDUNDOACTION, static_cast<unsigned long>(token), 0);
}

void TSourceEditor::SetUndoMarkHandler(TUndoMarkHandler handler)
{
    m_undoMark = std::move(handler);
}

// ---------------------------------------------------------------------------------------------
// Selection and caret

qint64 TSourceEditor::CharacterOffset(qint64 position) const
{
    return Send(SCI_COUNTCHARACTERS, 0, position);
}

qint64 TSourceEditor::PositionOfOffset(qint64 offset) const
{
    if (offset <= 0)
        return 0;
    const qint64 position = Send(SCI_POSITIONRELATIVE, 0, offset);
    // Scintilla answers 0 for an offset past the end.
    return position <= 0 ? Length() : std::min(position, Length());
}

bool TSourceEditor::HasSelection() const
{
    return !Send(SCI_GETSELECTIONEMPTY);
}

QByteArray TSourceEditor::SelectedUtf8() const
{
    // Also right for column selections: Scintilla joins their pieces with line breaks.
    const long size = Send(SCI_GETSELTEXT); // with the terminating NUL
    if (size <= 1)
        return {};
    QByteArray buffer(size + 1, '\0');
    const long copied = SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<void*>(buffer.data()));
    buffer.truncate(std::clamp<long>(copied - 1, 0, size));
    return buffer;
}

void TSourceEditor::ReplaceSelection(QByteArrayView utf8)
{
    if (IsReadOnly())
        return;
    qint64 selected = 0;
    const long selections = Send(SCI_GETSELECTIONS);
    for (long n = 0; n < selections; ++n)
        selected += Send(SCI_GETSELECTIONNEND, n) - Send(SCI_GETSELECTIONNSTART, n);
    CheckRoomFor(selected, utf8.size() + Send(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0));
    Send(SCI_BEGINUNDOACTION);
    QByteArray fill;
    if (HasSelection()) {
        SendScintilla(SCI_REPLACESEL, uintptr_t(0), "");
    } else {
        // A caret past the end of its line types into blanks that do not exist yet.
        const long blanks = Send(SCI_GETSELECTIONNCARETVIRTUALSPACE, Send(SCI_GETMAINSELECTION));
        if (blanks > 0) {
            fill = QByteArray(blanks, ' ');
            Send(SCI_SETEMPTYSELECTION, Send(SCI_GETCURRENTPOS));
        }
    }
    fill.append(utf8.data(), utf8.size());
    if (!fill.isEmpty())
        SendScintilla(SCI_ADDTEXT, uintptr_t(fill.size()), fill.constData());
    Send(SCI_ENDUNDOACTION);
    Send(SCI_SCROLLCARET);
    FlushTextChanged();
}

void TSourceEditor::ClearSelection()
{
    if (HasSelection())
        Send(SCI_CLEAR);
    FlushTextChanged();
}

void TSourceEditor::SelectAll()
{
    Send(SCI_SELECTALL);
}

qint64 TSourceEditor::SelectionStart() const
{
    return CharacterOffset(Send(SCI_GETSELECTIONSTART));
}

qint64 TSourceEditor::SelectionEnd() const
{
    return CharacterOffset(Send(SCI_GETSELECTIONEND));
}

void TSourceEditor::SetSelection(qint64 start, qint64 end)
{
    Send(SCI_SETSEL, PositionOfOffset(start), PositionOfOffset(end));
    Send(SCI_CHOOSECARETX);
}

QString TSourceEditor::WordAtCaret() const
{
    const long caret = Send(SCI_GETCURRENTPOS);
    const long start = Send(SCI_WORDSTARTPOSITION, caret, 1);
    const long end = Send(SCI_WORDENDPOSITION, caret, 1);
    if (end <= start)
        return {};
    const auto* text = reinterpret_cast<const char*>(Send(SCI_GETRANGEPOINTER, start, end - start));
    return QString::fromUtf8(text, end - start);
}

int TSourceEditor::CaretLine() const
{
    return int(Send(SCI_LINEFROMPOSITION, Send(SCI_GETCURRENTPOS))) + 1;
}

int TSourceEditor::CaretColumn() const
{
    const long caret = Send(SCI_GETCURRENTPOS);
    const long lineStart = Send(SCI_POSITIONFROMLINE, Send(SCI_LINEFROMPOSITION, caret));
    const long blanks = Send(SCI_GETSELECTIONNCARETVIRTUALSPACE, Send(SCI_GETMAINSELECTION));
    return int(Send(SCI_COUNTCHARACTERS, lineStart, caret) + blanks) + 1;
}

qint64 TSourceEditor::PositionInLine(int line, int column) const
{
    line = std::clamp(line, 1, LineCount());
    const long start = Send(SCI_POSITIONFROMLINE, line - 1);
    const long end = Send(SCI_GETLINEENDPOSITION, line - 1);
    if (column <= 1)
        return start;
    const long position = Send(SCI_POSITIONRELATIVE, start, column - 1);
    return (position <= start || position > end) ? end : position;
}

void TSourceEditor::MoveCaret(qint64 position)
{
    Send(SCI_GOTOPOS, position);
    // Up and Down go on from here, not from the column the caret was last moved to by hand.
    Send(SCI_CHOOSECARETX);
}

void TSourceEditor::SetCaretColumn(int column)
{
    MoveCaret(PositionInLine(CaretLine(), column));
}

void TSourceEditor::SetCaretLine(int line)
{
    MoveCaret(PositionInLine(line, CaretColumn()));
}

int TSourceEditor::TopLine() const
{
    if (m_pendingTopLine > 0)
        return m_pendingTopLine;
    return int(Send(SCI_DOCLINEFROMVISIBLE, Send(SCI_GETFIRSTVISIBLELINE))) + 1;
}

void TSourceEditor::SetTopLine(int line)
{
    m_pendingTopLine = 0;
    line = std::clamp(line, 1, LineCount());
    Send(SCI_SETFIRSTVISIBLELINE, Send(SCI_VISIBLEFROMDOCLINE, line - 1));
}

bool TSourceEditor::WordWrap() const
{
    return m_flags[std::size_t(F::efWordWrap)];
}

void TSourceEditor::SetWordWrap(bool on)
{
    m_flags[std::size_t(F::efWordWrap)] = on;
    const long mode = on ? SC_WRAP_WORD : SC_WRAP_NONE;
    if (Send(SCI_GETWRAPMODE) == mode) {
        ApplyScrollBars();
        return;
    }
    const int top = TopLine();
    // Display lines stop matching buffer lines until the next paint has (un)wrapped them, and a
    // top display line past the new end would be clamped: park the view at the start and bring
    // the remembered line back once the lines are laid out.
    Send(SCI_SETFIRSTVISIBLELINE, 0);
    Send(SCI_SETWRAPMODE, mode);
    ApplyScrollBars();
    m_pendingTopLine = top;
}

void TSourceEditor::SetColumnSelection(bool on)
{
    m_columnMode = on;
    ApplySelectionMode();
    ApplyKeyBindings();
}

// A new Scintilla document starts with a stream selection: called again after every switch.
void TSourceEditor::ApplySelectionMode()
{
    Send(SCI_SETSELECTIONMODE, m_columnMode ? SC_SEL_RECTANGLE : SC_SEL_STREAM);
    // SCI_SETSELECTIONMODE also makes plain caret moves extend the selection: not wanted.
    Send(SCI_CANCEL);
}

TLineBreakStyle TSourceEditor::LineBreakStyle() const
{
    switch (Send(SCI_GETEOLMODE)) {
    case SC_EOL_CRLF:
        return lbDos;
    case SC_EOL_CR:
        return lbMac;
    default:
        return lbUnix;
    }
}

void TSourceEditor::SetLineBreakStyle(TLineBreakStyle style)
{
    const long mode = style == lbDos ? SC_EOL_CRLF : style == lbMac ? SC_EOL_CR : SC_EOL_LF;
    Send(SCI_SETEOLMODE, mode);
}

void TSourceEditor::ConvertLineBreaks(TLineBreakStyle style)
{
    SetLineBreakStyle(style);
    if (IsReadOnly())
        return;
    // Scintilla converts break by break, so bookmarks and folds stay on their lines; a CR LF
    // that becomes LF takes one byte less, which the room check allows for.
    if (style == lbDos)
        CheckRoomFor(0, LineCount());
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_CONVERTEOLS, Send(SCI_GETEOLMODE));
    Send(SCI_ENDUNDOACTION);
    FlushTextChanged();
}

// Bookmarks mark lines: the column of SetBookmark is not kept.
bool TSourceEditor::IsBookmarkSet(int number) const
{
    return BookmarkLine(number) > 0;
}

// The menus ask for every bookmark whenever the program is idle, and once a line carries a mark
// Scintilla finds a mark by walking every line: the line a bookmark was last seen on is tried
// first, and a bookmark never set is not sought at all.
int TSourceEditor::BookmarkLine(int number) const
{
    if (number < 0 || number >= cBookmarkCount)
        return 0;
    int& seen = m_bookmarkLines[std::size_t(number)];
    if (seen < 0)
        return 0;
    const long mask = 1L << number;
    if (!(Send(SCI_MARKERGET, seen) & mask))
        seen = int(Send(SCI_MARKERNEXT, 0, mask));
    return seen + 1;
}

void TSourceEditor::SetBookmark(int number, int column, int line)
{
    Q_UNUSED(column);
    if (number < 0 || number >= cBookmarkCount)
        return;
    Send(SCI_MARKERDELETEALL, number);
    const int at = std::clamp(line, 1, LineCount()) - 1;
    Send(SCI_MARKERADD, at, number);
    m_bookmarkLines[std::size_t(number)] = at;
}

void TSourceEditor::ClearBookmark(int number)
{
    if (number < 0 || number >= cBookmarkCount)
        return;
    Send(SCI_MARKERDELETEALL, number);
    m_bookmarkLines[std::size_t(number)] = -1;
}

void TSourceEditor::Focus()
{
    setFocus();
}

bool TSourceEditor::GutterVisible() const
{
    return Flag(F::efGutterVisible);
}

void TSourceEditor::SetGutterVisible(bool visible)
{
    SetFlag(F::efGutterVisible, visible);
}

void TSourceEditor::CutToClipboard()
{
    cut();
    FlushTextChanged();
}

void TSourceEditor::CopyToClipboard()
{
    copy();
}

void TSourceEditor::PasteFromClipboard()
{
    paste();
    FlushTextChanged();
}

bool TSourceEditor::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return !IsReadOnly() && data && canInsertFromMimeData(data);
}

void TSourceEditor::SetTextChangedHandler(std::function<void()> handler)
{
    m_textChanged = std::move(handler);
}

// Only the "before" events are enabled (see the event mask): the handler runs once the change is
// done, at the end of the command or event that made it, or from the event loop otherwise.
void TSourceEditor::NoteModification(int modificationType, qint64 position, const char* text,
                                     qint64 length)
{
    if (!(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    SettleCounts();
    if (m_counts.Characters >= 0) {
        if (modificationType & SC_MOD_BEFOREINSERT) {
            // The event carries no text: the bytes are counted where they land, before the next
            // change or question.
            m_pendingInsertAt = position;
            m_pendingInsertLength = length;
        } else {
            m_counts -= TUtf8Counts::Of(Utf8Range(position, position + length));
        }
    }
    // The "after" events are off, so the lines an edit touches are seen before it is made: an
    // insertion with no line break, or a deletion within one line, stays on its line.
    const int line = int(Send(SCI_LINEFROMPOSITION, position));
    bool oneLine = false;
    if (modificationType & SC_MOD_BEFOREINSERT)
        oneLine = text && !QByteArrayView(text, length).contains('\n') &&
                  !QByteArrayView(text, length).contains('\r');
    else
        oneLine = Send(SCI_LINEFROMPOSITION, position + length) == line;
    if (m_editCount == 0) {
        m_editFirstLine = line;
        m_editLineCountBefore = LineCount();
        m_editsOnOneLine = oneLine;
    } else {
        m_editsOnOneLine = m_editsOnOneLine && oneLine && line == m_editFirstLine;
        m_editFirstLine = std::min(m_editFirstLine, line);
    }
    ++m_editCount;
    if (m_changePending)
        return;
    m_changePending = true;
    QMetaObject::invokeMethod(this, &TSourceEditor::FlushTextChanged, Qt::QueuedConnection);
}

void TSourceEditor::FlushTextChanged()
{
    if (!m_changePending)
        return;
    m_changePending = false;
    if (m_editCount > 0) {
        const int count = std::exchange(m_editCount, 0);
        emit TextEdited(m_editFirstLine, LineCount() - m_editLineCountBefore,
                        count == 1 || m_editsOnOneLine);
    }
    if (m_textChanged)
        m_textChanged();
}

bool TSourceEditor::event(QEvent* e)
{
    const bool handled = QsciScintilla::event(e);
    FlushTextChanged();
    return handled;
}

bool TSourceEditor::viewportEvent(QEvent* e)
{
    const bool handled = QsciScintilla::viewportEvent(e);
    FlushTextChanged();
    return handled;
}

// ---------------------------------------------------------------------------------------------
// Highlighting

void TSourceEditor::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && Flag(F::efRightMouseMovesCursor)) {
        const QPoint at = e->position().toPoint();
        const long position = Send(SCI_POSITIONFROMPOINT, at.x(), at.y());
        const long start = Send(SCI_GETSELECTIONSTART);
        const long end = Send(SCI_GETSELECTIONEND);
        if (start == end || position < start || position > end)
            Send(SCI_GOTOPOS, position);
    }
    // QScintilla makes a drag with Alt held a column selection.
    constexpr Qt::KeyboardModifier rectangle = Qt::AltModifier;
    if (m_columnMode && e->button() == Qt::LeftButton && !(e->modifiers() & rectangle)) {
        QMouseEvent columnEvent(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                                e->button(), e->buttons(), e->modifiers() | rectangle,
                                e->pointingDevice());
        QsciScintilla::mousePressEvent(&columnEvent);
        return;
    }
    QsciScintilla::mousePressEvent(e);
}

void TSourceEditor::mouseMoveEvent(QMouseEvent* e)
{
    constexpr Qt::KeyboardModifier rectangle = Qt::AltModifier;
    if (m_columnMode && (e->buttons() & Qt::LeftButton) && !(e->modifiers() & rectangle)) {
        QMouseEvent columnEvent(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                                e->button(), e->buttons(), e->modifiers() | rectangle,
                                e->pointingDevice());
        QsciScintilla::mouseMoveEvent(&columnEvent);
        return;
    }
    QsciScintilla::mouseMoveEvent(e);
}
