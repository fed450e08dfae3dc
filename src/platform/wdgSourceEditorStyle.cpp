#include "platform/wdgSourceEditor.h"
#include "platform/wdgSourceEditorInternal.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <Qsci/qscilexer.h>
#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

using namespace SourceEditorInternal;

void TSourceEditor::SetHighlighter(int position)
{
    const TLexerFactory& factory = LexerFactory();
    InstallLexer((factory && position >= 0) ? factory(position, this) : nullptr,
                 position < 0 ? -1 : position);
}

void TSourceEditor::SetOwnLexer(QsciLexer* lexer)
{
    if (lexer)
        lexer->setParent(this);
    InstallLexer(lexer, -1);
}

void TSourceEditor::InstallLexer(QsciLexer* fresh, int position)
{
    m_highlighterPosition = position;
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
    emit HighlighterChanged(m_highlighterPosition);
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
    const char* on = Flag(F::efCodeFolding) && !m_ownFoldLevels ? "1" : "0";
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
        // The highlighter paints an attribute without a background of its own with its default
        // paper when its colours change later: that is the editor's background too.
        lex->setDefaultPaper(ToQColor(m_color));
        for (int style : std::as_const(m_plainPaperStyles))
            lex->setPaper(ToQColor(m_color), style);
    } else {
        Send(SCI_STYLECLEARALL);
    }
    setFont(STYLE_LINENUMBER, m_gutterFont);
    Send(SCI_STYLESETFORE, STYLE_LINENUMBER, Rgb(m_gutterFont.Color));
    Send(SCI_STYLESETBACK, STYLE_LINENUMBER, Rgb(m_gutterColor));
    UpdateBookmarkPictures();
    UpdateMargins();
}

QImage TSourceEditor::BookmarkPicture(int number) const
{
    // As high as a line of text (the zoom included), a little narrower than high.
    const int height = std::max(int(Send(SCI_TEXTHEIGHT, 0)), 8);
    const int width = std::max(height * 4 / 5, 8);
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    // A dark badge with a white number on a light gutter, a light one with a black number on a
    // dark gutter: either way both contrasts stay high.
    const bool darkGutter = ToQColor(m_gutterColor).lightness() < 128;
    const QColor fill = darkGutter ? QColor(0xF2, 0xB1, 0x34) : QColor(0x1C, 0x4F, 0xA8);
    const QColor digit = darkGutter ? QColor(Qt::black) : QColor(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF badge = QRectF(image.rect()).adjusted(0.5, 1, -0.5, -1);
    painter.drawRoundedRect(badge, width / 5.0, width / 5.0);
    QFont font(m_gutterFont.Name);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(std::max(int(badge.height() * 0.8), 6));
    painter.setFont(font);
    painter.setPen(digit);
    painter.drawText(badge, Qt::AlignCenter, QString::number(number % cBookmarkCount));
    painter.end();
    return image;
}

void TSourceEditor::UpdateBookmarkPictures()
{
    int width = 0;
    for (int n = 0; n < cBookmarkCount; ++n) {
        // QScintilla hands the image itself to its drawing code, not Scintilla's RGBA bytes.
        const QImage picture = BookmarkPicture(n);
        markerDefine(picture, n);
        width = std::max(width, picture.width());
    }
    m_bookmarkMarginWidth = width + 4;
}

void TSourceEditor::FontSizeChanged()
{
    // The top line stays where it was, so a larger font pushes the lines below it down and
    // maybe the caret out of sight.
    Send(SCI_SCROLLCARET);
    emit ColumnsChanged();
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
        ApplyFolding();
        emit FoldingSwitched(on);
        break;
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
    const bool resized = font.Size != m_font.Size || font.Name != m_font.Name;
    m_font = font;
    ApplyStyles();
    if (resized)
        FontSizeChanged();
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
    Send(SCI_SETMARGINWIDTHN, cBookmarkMargin, gutter ? std::max(m_bookmarkMarginWidth, 14) : 0);
    Send(SCI_SETMARGINWIDTHN, cFoldMargin, gutter && Flag(F::efCodeFolding) ? 14 : 0);
    emit ColumnsChanged();
}

// ---------------------------------------------------------------------------------------------
// Mouse
