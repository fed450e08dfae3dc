#include "platform/wdgSourceEditor.h"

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
// install). Only the layout matters: three virtual methods in exactly this order.
class TSourceEditor::ILoader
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
using F = TEditorFlag;

// Documents expected to reach this size get 64-bit line positions; smaller ones keep 32-bit
// positions (half the line index) and are refused insertions that would pass 2 GiB.
constexpr qint64 cLargeTextBytes = qint64(3) << 29;
constexpr qint64 cMaxSmallTextBytes = (qint64(1) << 31) - 1;

constexpr int cBookmarkCount = 10;
constexpr int cBookmarkMask = (1 << cBookmarkCount) - 1; // marker n is bookmark n
constexpr int cNumberMargin = 0;
constexpr int cBookmarkMargin = 1;
constexpr int cFoldMargin = 2;
constexpr int cKeywordSetMax = 8;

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

TLexerFactory& LexerFactory()
{
    static TLexerFactory factory;
    return factory;
}

// TColor's RGB layout (0x00BBGGRR) is Scintilla's.
long Rgb(TColor color)
{
    return ColorToRGB(color);
}

bool IsNoColor(TColor color)
{
    return color == clNone || color == clDefault || color == clAutomatic;
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TFontSpec MakeFont(const char* name, int size, TColor color)
{
    TFontSpec font;
    font.Name = QString::fromLatin1(name);
    font.Size = size;
    font.Color = color;
    return font;
}

int DecimalDigits(qint64 value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}
} // namespace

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
    Send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_INSERTCHECK);
    Send(SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
    Send(SCI_SETTABWIDTH, 8);
    Send(SCI_SETINDENT, 0);

    Send(SCI_SETMARGINTYPEN, cNumberMargin, SC_MARGIN_NUMBER);
    Send(SCI_SETMARGINMASKN, cNumberMargin, 0);
    Send(SCI_SETMARGINTYPEN, cBookmarkMargin, SC_MARGIN_SYMBOL);
    Send(SCI_SETMARGINMASKN, cBookmarkMargin, cBookmarkMask);
    for (int n = 0; n < cBookmarkCount; ++n)
        Send(SCI_MARKERDEFINE, n, SC_MARK_CHARACTER + '0' + n);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & SC_MOD_INSERTCHECK) {
                    // The document's line index holds 32-bit positions.
                    const bool large = Send(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_TEXT_LARGE;
                    if (!large && Length() + qint64(quint32(length)) > cMaxSmallTextBytes)
                        SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
                    return;
                }
                NoteModification(type);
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
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if (DecimalDigits(LineCount()) != m_numberDigits)
            UpdateMargins();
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
}

// ---------------------------------------------------------------------------------------------
// Text

QByteArrayView TSourceEditor::Utf8Text() const
{
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(text, Length());
}

void TSourceEditor::SetUtf8Text(QByteArrayView utf8)
{
    if (IsReadOnly())
        return;
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_SETTARGETRANGE, 0, Length());
    SendScintilla(SCI_REPLACETARGET, uintptr_t(utf8.size()), utf8.isEmpty() ? "" : utf8.data());
    Send(SCI_ENDUNDOACTION);
    Send(SCI_ALLOCATE, static_cast<unsigned long>(Length() + cEditReserve));
    MoveCaret(0);
    FlushTextChanged();
}

qint64 TSourceEditor::CharacterCount() const
{
    return Send(SCI_COUNTCHARACTERS, 0, Length());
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

// Bookmarks mark lines: the column of SetBookmark is not kept.
bool TSourceEditor::IsBookmarkSet(int number) const
{
    if (number < 0 || number >= cBookmarkCount)
        return false;
    return Send(SCI_MARKERNEXT, 0, 1L << number) >= 0;
}

void TSourceEditor::SetBookmark(int number, int column, int line)
{
    Q_UNUSED(column);
    if (number < 0 || number >= cBookmarkCount)
        return;
    Send(SCI_MARKERDELETEALL, number);
    Send(SCI_MARKERADD, std::clamp(line, 1, LineCount()) - 1, number);
}

void TSourceEditor::ClearBookmark(int number)
{
    if (number >= 0 && number < cBookmarkCount)
        Send(SCI_MARKERDELETEALL, number);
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
void TSourceEditor::NoteModification(int modificationType)
{
    if (!(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) || m_changePending)
        return;
    m_changePending = true;
    QMetaObject::invokeMethod(this, &TSourceEditor::FlushTextChanged, Qt::QueuedConnection);
}

void TSourceEditor::FlushTextChanged()
{
    if (!m_changePending)
        return;
    m_changePending = false;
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

void TSourceEditor::SetHighlighter(int position)
{
    m_highlighterPosition = position < 0 ? -1 : position;
    const TLexerFactory& factory = LexerFactory();
    QsciLexer* fresh = (factory && position >= 0) ? factory(position, this) : nullptr;
    QsciLexer* old = lexer();

    // setLexer() re-lexes the whole document it finds: give it an empty one meanwhile. The
    // styles it sets belong to the view; the lexer itself is attached to our document below.
    const long caret = Send(SCI_GETCURRENTPOS);
    const long anchor = Send(SCI_GETANCHOR);
    const int top = TopLine();
    void* document = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, document);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, static_cast<void*>(nullptr));
    setLexer(fresh);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    ApplySelectionMode();
    Send(SCI_SETSELECTION, caret, anchor);
    SetTopLine(top);

    m_plainPaperStyles.clear();
    if (fresh)
        for (int style = 0; style <= STYLE_MAX; ++style)
            if (!fresh->description(style).isEmpty() &&
                fresh->paper(style) == fresh->defaultPaper())
                m_plainPaperStyles.append(style);
    if (old && old != fresh && old->parent() == this)
        delete old;
    AttachLexerToDocument();
    ApplyStyles();
    ApplyFolding();
}

void TSourceEditor::AttachLexerToDocument()
{
    QsciLexer* lex = lexer();
    if (!lex || !HasStyles()) {
        Send(SCI_SETLEXER, SCLEX_CONTAINER);
        return;
    }
    if (lex->lexer())
        SendScintilla(SCI_SETLEXERLANGUAGE, 0UL, lex->lexer());
    else
        Send(SCI_SETLEXER, lex->lexerId());
    for (int set = 0; set <= cKeywordSetMax; ++set) {
        const char* words = lex->keywords(set + 1);
        SendScintilla(SCI_SETKEYWORDS, uintptr_t(set), words ? words : "");
    }
    lex->refreshProperties();
    ApplyFoldProperty();
    // Restyle from the start, lazily: styling follows what is shown.
    Send(SCI_STARTSTYLING, 0);
}

// Folding keeps a level for every line of the document: only when it is shown.
void TSourceEditor::ApplyFoldProperty()
{
    if (!lexer() || !HasStyles())
        return;
    const char* on = Flag(F::efCodeFolding) ? "1" : "0";
    SendScintilla(SCI_SETPROPERTY, "fold", on);
    SendScintilla(SCI_SETPROPERTY, "fold.html", on);
}

void TSourceEditor::ApplyStyles()
{
    auto setFont = [this](int style, const TFontSpec& font) {
        SendScintilla(SCI_STYLESETFONT, uintptr_t(style), font.Name.toUtf8().constData());
        Send(SCI_STYLESETSIZE, style, std::max(font.Size, 1));
        Send(SCI_STYLESETBOLD, style, font.Bold);
        Send(SCI_STYLESETITALIC, style, font.Italic);
        Send(SCI_STYLESETUNDERLINE, style, font.Underline);
    };
    setFont(STYLE_DEFAULT, m_font);
    Send(SCI_STYLESETFORE, STYLE_DEFAULT, Rgb(m_font.Color));
    Send(SCI_STYLESETBACK, STYLE_DEFAULT, Rgb(m_color));
    if (QsciLexer* lex = lexer()) {
        // The scheme decides weight, slant and colours; face and size are the editor's.
        for (int style = 0; style <= STYLE_MAX; ++style) {
            if (lex->description(style).isEmpty())
                continue;
            QFont font = lex->font(style);
            font.setFamily(m_font.Name);
            font.setPointSize(std::max(m_font.Size, 1));
            lex->setFont(font, style);
        }
        for (int style : std::as_const(m_plainPaperStyles))
            lex->setPaper(ToQColor(m_color), style);
    } else {
        Send(SCI_STYLECLEARALL);
    }
    setFont(STYLE_LINENUMBER, m_gutterFont);
    Send(SCI_STYLESETFORE, STYLE_LINENUMBER, Rgb(m_gutterFont.Color));
    Send(SCI_STYLESETBACK, STYLE_LINENUMBER, Rgb(m_gutterColor));
    for (int n = 0; n < cBookmarkCount; ++n) {
        Send(SCI_MARKERSETFORE, n, Rgb(m_gutterFont.Color));
        Send(SCI_MARKERSETBACK, n, Rgb(m_gutterColor));
    }
    UpdateMargins();
}

// ---------------------------------------------------------------------------------------------
// Options

bool TSourceEditor::Flag(TEditorFlag flag) const
{
    const auto i = std::size_t(flag);
    return i < m_flags.size() && m_flags[i];
}

// Switches without a counterpart in the control keep their value and do nothing: SmartTabs,
// GroupUndo (typing runs are always one undo step), KeepCaretX (the column is always kept),
// ShowScrollHint, ScrollHintFollowsMouse, ScrollHalfPage, DisableScrollArrows, ScrollOneLess,
// TrimTrailingSpaces, TabIndent (Tab always indents selected lines), AltSetsColumnMode and
// DragDropEditing (both always on), DropFiles (the window takes dropped files), NoSelection,
// SpecialLineDefaultFg, GutterZeroStart and GutterLeadingZeros.
void TSourceEditor::SetFlag(TEditorFlag flag, bool on)
{
    const auto i = std::size_t(flag);
    if (i >= m_flags.size())
        return;
    m_flags[i] = on;
    switch (flag) {
    case F::efCodeFolding:
    case F::efFoldingEllipse:
        ApplyFolding();
        break;
    case F::efWordWrap:
        SetWordWrap(on);
        break;
    case F::efTabsToSpaces:
        Send(SCI_SETUSETABS, !on);
        break;
    case F::efShowSpecialChars:
        Send(SCI_SETVIEWWS, on ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
        Send(SCI_SETVIEWEOL, on);
        break;
    case F::efScrollPastEOL:
        Send(SCI_SETVIRTUALSPACEOPTIONS,
             SCVS_RECTANGULARSELECTION | (on ? SCVS_USERACCESSIBLE : SCVS_NONE));
        break;
    case F::efScrollPastEOF:
        Send(SCI_SETENDATLASTLINE, !on);
        break;
    case F::efAutoIndent:
        setAutoIndent(on);
        break;
    case F::efEnhanceHomeKey:
        ApplyKeyBindings();
        break;
    case F::efSmartTabDelete:
        Send(SCI_SETBACKSPACEUNINDENTS, on);
        break;
    case F::efIndentGuides:
        Send(SCI_SETINDENTATIONGUIDES, on ? SC_IV_LOOKBOTH : SC_IV_NONE);
        break;
    case F::efAutoSizeMaxScrollWidth:
        Send(SCI_SETSCROLLWIDTHTRACKING, on);
        if (on)
            Send(SCI_SETSCROLLWIDTH, 1);
        break;
    case F::efHideShowScrollbars:
        ApplyScrollBars();
        break;
    case F::efNoCaret:
        ApplyCaret();
        break;
    case F::efGutterVisible:
    case F::efGutterShowLineNumbers:
        UpdateMargins();
        break;
    case F::efGutterWrapGlyph:
        Send(SCI_SETWRAPVISUALFLAGS, on ? SC_WRAPVISUALFLAG_MARGIN : SC_WRAPVISUALFLAG_NONE);
        break;
    default:
        break;
    }
}

void TSourceEditor::SetFont(const TFontSpec& font)
{
    // Strike-out and the character set have no meaning for the control and are only kept.
    m_font = font;
    ApplyStyles();
}

void TSourceEditor::SetColor(TColor color)
{
    m_color = color;
    ApplyStyles();
}

void TSourceEditor::SetActiveLineColor(TColor color)
{
    m_activeLineColor = color;
    const bool visible = !IsNoColor(color);
    Send(SCI_SETCARETLINEVISIBLE, visible);
    Send(SCI_SETCARETLINEVISIBLEALWAYS, visible);
    if (visible)
        Send(SCI_SETCARETLINEBACK, Rgb(color));
}

void TSourceEditor::SetInsertCaret(int style)
{
    m_insertCaret = style;
    ApplyCaret();
}

// The control has a line and a block caret: a horizontal line shows as the line, a half block
// as the block.
void TSourceEditor::ApplyCaret()
{
    long style = m_insertCaret >= 2 ? CARETSTYLE_BLOCK : CARETSTYLE_LINE;
    if (Flag(F::efNoCaret))
        style = CARETSTYLE_INVISIBLE;
    Send(SCI_SETCARETSTYLE, style);
}

int TSourceEditor::TabWidth() const
{
    return int(Send(SCI_GETTABWIDTH));
}

void TSourceEditor::SetTabWidth(int columns)
{
    Send(SCI_SETTABWIDTH, std::clamp(columns, 1, 256));
}

void TSourceEditor::SetSelectedForeground(TColor color)
{
    m_selectedForeground = color;
    Send(SCI_SETSELFORE, !IsNoColor(color), Rgb(color));
}

void TSourceEditor::SetSelectedBackground(TColor color)
{
    m_selectedBackground = color;
    Send(SCI_SETSELBACK, !IsNoColor(color), Rgb(color));
}

void TSourceEditor::SetRightEdgeColor(TColor color)
{
    m_rightEdgeColor = color;
    Send(SCI_SETEDGECOLOUR, Rgb(color));
}

void TSourceEditor::SetRightEdge(int column)
{
    m_rightEdge = column;
    Send(SCI_SETEDGEMODE, column > 0 ? EDGE_LINE : EDGE_NONE);
    Send(SCI_SETEDGECOLUMN, std::max(column, 0));
}

void TSourceEditor::SetFoldBarBackground(TColor color)
{
    m_foldBarBackground = color;
    ApplyFolding();
}

void TSourceEditor::SetFoldBarLines(TColor color)
{
    m_foldBarLines = color;
    ApplyFolding();
}

void TSourceEditor::SetGutterFont(const TFontSpec& font)
{
    m_gutterFont = font;
    ApplyStyles();
}

void TSourceEditor::SetGutterColor(TColor color)
{
    m_gutterColor = color;
    ApplyStyles();
}

void TSourceEditor::ApplyFolding()
{
    const bool on = Flag(F::efCodeFolding);
    setFolding(!on                         ? NoFoldStyle
               : Flag(F::efFoldingEllipse) ? CircledTreeFoldStyle
                                           : BoxedTreeFoldStyle,
               cFoldMargin);
    ApplyFoldProperty();
    for (int marker = SC_MARKNUM_FOLDEREND; marker <= int(SC_MARKNUM_FOLDEROPEN); ++marker) {
        Send(SCI_MARKERSETFORE, marker, Rgb(m_foldBarBackground));
        Send(SCI_MARKERSETBACK, marker, Rgb(m_foldBarLines));
    }
    Send(SCI_SETFOLDMARGINCOLOUR, 1, Rgb(m_foldBarBackground));
    Send(SCI_SETFOLDMARGINHICOLOUR, 1, Rgb(m_foldBarBackground));
    UpdateMargins();
}

void TSourceEditor::ApplyKeyBindings()
{
    const bool firstNonBlank = Flag(F::efEnhanceHomeKey);
    auto assign = [this](int key, int modifiers, int command) {
        Send(SCI_ASSIGNCMDKEY, key + (modifiers << 16), command);
    };
    assign(SCK_HOME, 0, firstNonBlank ? SCI_VCHOME : SCI_HOME);
    const int homeRect = firstNonBlank ? SCI_VCHOMERECTEXTEND : SCI_HOMERECTEXTEND;
    assign(SCK_HOME, SCMOD_SHIFT,
           m_columnMode    ? homeRect
           : firstNonBlank ? SCI_VCHOMEEXTEND
                           : SCI_HOMEEXTEND);
    assign(SCK_HOME, SCMOD_SHIFT | SCMOD_ALT, homeRect);
    // In column selection mode Shift with the movement keys extends a column block.
    struct TMove {
        int key, stream, rectangle;
    };
    static constexpr TMove moves[] = {
        {SCK_LEFT, SCI_CHARLEFTEXTEND, SCI_CHARLEFTRECTEXTEND},
        {SCK_RIGHT, SCI_CHARRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND},
        {SCK_UP, SCI_LINEUPEXTEND, SCI_LINEUPRECTEXTEND},
        {SCK_DOWN, SCI_LINEDOWNEXTEND, SCI_LINEDOWNRECTEXTEND},
        {SCK_END, SCI_LINEENDEXTEND, SCI_LINEENDRECTEXTEND},
        {SCK_PRIOR, SCI_PAGEUPEXTEND, SCI_PAGEUPRECTEXTEND},
        {SCK_NEXT, SCI_PAGEDOWNEXTEND, SCI_PAGEDOWNRECTEXTEND},
    };
    for (const TMove& move : moves)
        assign(move.key, SCMOD_SHIFT, m_columnMode ? move.rectangle : move.stream);
}

void TSourceEditor::ApplyScrollBars()
{
    const bool asNeeded = Flag(F::efHideShowScrollbars);
    setVerticalScrollBarPolicy(asNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(WordWrap() ? Qt::ScrollBarAlwaysOff
                                 : asNeeded ? Qt::ScrollBarAsNeeded
                                            : Qt::ScrollBarAlwaysOn);
}

void TSourceEditor::UpdateMargins()
{
    const bool gutter = Flag(F::efGutterVisible);
    m_numberDigits = DecimalDigits(LineCount());
    long numbers = 0;
    if (gutter && Flag(F::efGutterShowLineNumbers)) {
        const QByteArray sample(std::max(m_numberDigits, 2), '9');
        numbers = SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_LINENUMBER), sample.constData()) + 6;
    }
    Send(SCI_SETMARGINWIDTHN, cNumberMargin, numbers);
    Send(SCI_SETMARGINWIDTHN, cBookmarkMargin, gutter ? 14 : 0);
    Send(SCI_SETMARGINWIDTHN, cFoldMargin, gutter && Flag(F::efCodeFolding) ? 14 : 0);
}

// ---------------------------------------------------------------------------------------------
// Mouse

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
