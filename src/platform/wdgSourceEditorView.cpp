// The operations of TSourceEditor that the text window's own behaviours use: fold levels from our
// scanner, token marks, caret moves by line and column, bookmarks by line and ruler geometry.

#include "platform/wdgSourceEditor.h"
#include "platform/wdgSourceEditorInternal.h"

#include <Qsci/qscilexer.h>
#include <algorithm>

using namespace SourceEditorInternal;

namespace
{
// Indicators 8 and up belong to the container; QScintilla's own use starts at the top.
constexpr int cIndicatorOf[] = {8, 9};
constexpr long cYellow = 0x00FFFF;    // BGR
constexpr long cLightBlue = 0xFFE090; // BGR
} // namespace

void TSourceEditor::SetOwnFoldLevels(bool own)
{
    if (own == m_ownFoldLevels)
        return;
    m_ownFoldLevels = own;
    ApplyFoldProperty();
}

void TSourceEditor::SetFoldLevels(int firstLine, std::span<const int> levels)
{
    const int lines = LineCount();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int line = firstLine + int(i);
        if (line < 0 || line >= lines)
            break;
        const long level = levels[i];
        if (Send(SCI_GETFOLDLEVEL, line) != level)
            Send(SCI_SETFOLDLEVEL, line, level);
    }
}

void TSourceEditor::ResetFoldLevels()
{
    const int lines = LineCount();
    Send(SCI_SHOWLINES, 0, lines - 1);
    for (int line = 0; line < lines; ++line)
        if (Send(SCI_GETFOLDLEVEL, line) != SC_FOLDLEVELBASE)
            Send(SCI_SETFOLDLEVEL, line, SC_FOLDLEVELBASE);
}

int TSourceEditor::FoldLevel(int line) const
{
    return int(Send(SCI_GETFOLDLEVEL, line));
}

void TSourceEditor::ToggleFold(int line)
{
    emit FoldLevelsWanted();
    Send(SCI_TOGGLEFOLD, line);
}

bool TSourceEditor::IsLineShown(int line) const
{
    return Send(SCI_GETLINEVISIBLE, line);
}

// SCI_FOLDALL would style the whole document first, which our own fold levels do not need.
void TSourceEditor::CollapseAllFolds()
{
    emit FoldLevelsWanted();
    const int lines = LineCount();
    for (int line = 0; line < lines; ++line) {
        const long level = Send(SCI_GETFOLDLEVEL, line);
        if (!(level & SC_FOLDLEVELHEADERFLAG) ||
            (level & SC_FOLDLEVELNUMBERMASK) != SC_FOLDLEVELBASE)
            continue;
        Send(SCI_SETFOLDEXPANDED, line, 0);
        const int last = int(Send(SCI_GETLASTCHILD, line, -1));
        if (last > line) {
            Send(SCI_HIDELINES, line + 1, last);
            line = last;
        }
    }
}

void TSourceEditor::ExpandAllFolds()
{
    emit FoldLevelsWanted();
    for (long line = Send(SCI_CONTRACTEDFOLDNEXT, 0); line >= 0;
         line = Send(SCI_CONTRACTEDFOLDNEXT, line + 1))
        Send(SCI_SETFOLDEXPANDED, line, 1);
    Send(SCI_SHOWLINES, 0, LineCount() - 1);
}

int TSourceEditor::LastShownLine() const
{
    const long last = Send(SCI_GETFIRSTVISIBLELINE) + Send(SCI_LINESONSCREEN);
    return int(Send(SCI_DOCLINEFROMVISIBLE, last));
}

qint64 TSourceEditor::CaretPosition() const
{
    return Send(SCI_GETCURRENTPOS);
}

qint64 TSourceEditor::LinePosition(int line) const
{
    return Send(SCI_POSITIONFROMLINE, line);
}

QByteArrayView TSourceEditor::Utf8Range(qint64 start, qint64 end) const
{
    start = std::clamp<qint64>(start, 0, Length());
    end = std::clamp<qint64>(end, start, Length());
    if (end == start)
        return {};
    // Scintilla moves its gap out of the range only, not to the end of the text.
    return QByteArrayView(
        reinterpret_cast<const char*>(Send(SCI_GETRANGEPOINTER, start, end - start)), end - start);
}

char TSourceEditor::ByteAt(qint64 position) const
{
    return char(Send(SCI_GETCHARAT, position));
}

int TSourceEditor::StyleAt(qint64 position) const
{
    return int(Send(SCI_GETSTYLEAT, position));
}

void TSourceEditor::EnsureStyledTo(qint64 position)
{
    position = std::min(position, Length());
    const long styled = Send(SCI_GETENDSTYLED);
    if (styled >= position || !HasStyles())
        return;
    // The control redraws the whole window after lexing on request, which the spelling marks
    // ask for on every key: only the lines lexed can look different, and only those on screen
    // are drawn again.
    QWidget* view = viewport();
    const bool held = view->testAttribute(Qt::WA_UpdatesDisabled);
    view->setAttribute(Qt::WA_UpdatesDisabled, true);
    Send(SCI_COLOURISE, styled, position);
    view->setAttribute(Qt::WA_UpdatesDisabled, held);
    if (held)
        return;
    const long firstLine = Send(SCI_LINEFROMPOSITION, styled);
    const long lastLine = Send(SCI_LINEFROMPOSITION, position);
    const long top = Send(SCI_POINTYFROMPOSITION, 0, Send(SCI_POSITIONFROMLINE, firstLine));
    const long bottom = Send(SCI_POINTYFROMPOSITION, 0, Send(SCI_GETLINEENDPOSITION, lastLine)) +
                        Send(SCI_TEXTHEIGHT, lastLine);
    const QRect lexed = QRect(0, int(std::clamp<long>(top, -1, view->height() + 1)), view->width(),
                              int(std::clamp<long>(bottom - top, 0, view->height() + 2)))
                            .intersected(view->rect());
    if (!lexed.isEmpty())
        view->update(lexed);
}

QByteArray TSourceEditor::StyleBytes(qint64 start, qint64 end)
{
    if (!lexer() || !HasStyles())
        return {};
    if (end < 0)
        end = Length();
    start = std::clamp<qint64>(start, 0, end);
    // A lexer decides a word's style when it sees where the word ends: lex the whole last line.
    const long nextLine = Send(SCI_POSITIONFROMLINE, Send(SCI_LINEFROMPOSITION, end) + 1);
    EnsureStyledTo(nextLine < 0 ? Length() : nextLine);
    QByteArray styles(end - start, Qt::Uninitialized);
    for (qint64 i = start; i < end; ++i)
        styles[i - start] = char(Send(SCI_GETSTYLEAT, i));
    return styles;
}

TTextStyle TSourceEditor::StyleLook(int style) const
{
    TTextStyle look;
    look.Fore = TColor(Send(SCI_STYLEGETFORE, style) & 0xFFFFFF);
    const TColor back = TColor(Send(SCI_STYLEGETBACK, style) & 0xFFFFFF);
    look.Back = back == ColorToRGB(Color()) ? clNone : back;
    look.Bold = Send(SCI_STYLEGETBOLD, style) != 0;
    look.Italic = Send(SCI_STYLEGETITALIC, style) != 0;
    look.Underline = Send(SCI_STYLEGETUNDERLINE, style) != 0;
    return look;
}

QStringList TSourceEditor::StyleDescriptions() const
{
    QStringList descriptions;
    if (QsciLexer* lex = lexer())
        for (int style = 0; style <= STYLE_MAX; ++style)
            descriptions.append(lex->description(style));
    return descriptions;
}

// Every indicator style message redraws the whole view: the styles are set once.
void TSourceEditor::ApplyMarkStyles()
{
    for (const TMarkKind kind : {mkTokenAlone, mkTokenPair}) {
        const int indicator = cIndicatorOf[kind];
        Send(SCI_INDICSETSTYLE, indicator, INDIC_STRAIGHTBOX);
        Send(SCI_INDICSETFORE, indicator, kind == mkTokenAlone ? cYellow : cLightBlue);
        Send(SCI_INDICSETALPHA, indicator, 255);
        Send(SCI_INDICSETOUTLINEALPHA, indicator, 255);
        Send(SCI_INDICSETUNDER, indicator, 1);
    }
}

// Only the marked runs are cleared, so only they are redrawn.
void TSourceEditor::ClearMarks(TMarkKind kind)
{
    const int indicator = cIndicatorOf[kind];
    Send(SCI_SETINDICATORCURRENT, indicator);
    const qint64 length = Length();
    for (qint64 position = 0; position < length;) {
        const qint64 end = Send(SCI_INDICATOREND, indicator, position);
        if (end <= position)
            break;
        if (Send(SCI_INDICATORVALUEAT, indicator, position))
            Send(SCI_INDICATORCLEARRANGE, position, end - position);
        position = end;
    }
}

void TSourceEditor::AddMark(TMarkKind kind, qint64 start, qint64 length)
{
    start = std::clamp<qint64>(start, 0, Length());
    length = std::clamp<qint64>(length, 0, Length() - start);
    Send(SCI_SETINDICATORCURRENT, cIndicatorOf[kind]);
    Send(SCI_INDICATORFILLRANGE, start, length);
}

bool TSourceEditor::HasMark(TMarkKind kind, qint64 position) const
{
    return Send(SCI_INDICATORVALUEAT, cIndicatorOf[kind], position) != 0;
}

int TSourceEditor::LineLength(int line) const
{
    if (line < 1 || line > LineCount())
        return 0;
    const long start = Send(SCI_POSITIONFROMLINE, line - 1);
    return int(Send(SCI_COUNTCHARACTERS, start, Send(SCI_GETLINEENDPOSITION, line - 1)));
}

void TSourceEditor::SetCaret(int line, int column)
{
    MoveCaret(PositionInLine(line, column));
}

QChar TSourceEditor::CharAfterCaret() const
{
    // Blanks beyond the line end hold no character.
    if (Send(SCI_GETSELECTIONNCARETVIRTUALSPACE, Send(SCI_GETMAINSELECTION)) > 0)
        return {};
    const char byte = char(Send(SCI_GETCHARAT, Send(SCI_GETCURRENTPOS)));
    return uchar(byte) < 0x80 ? QChar(QLatin1Char(byte)) : QChar();
}

void TSourceEditor::InsertAtCaret(const QString& text)
{
    if (IsReadOnly())
        return;
    const QByteArray utf8 = text.toUtf8();
    CheckRoomFor(0, utf8.size());
    SendScintilla(SCI_INSERTTEXT, uintptr_t(Send(SCI_GETCURRENTPOS)), utf8.constData());
}

int TSourceEditor::BookmarkOnLine(int line) const
{
    if (line < 1 || line > LineCount())
        return -1;
    const long markers = Send(SCI_MARKERGET, line - 1) & cBookmarkMask;
    for (int n = 0; n < cBookmarkCount; ++n)
        if (markers & (1L << n))
            return n;
    return -1;
}

int TSourceEditor::ColumnOrigin() const
{
    long left = Send(SCI_GETMARGINLEFT);
    for (int margin = 0; margin < int(Send(SCI_GETMARGINS)); ++margin)
        left += Send(SCI_GETMARGINWIDTHN, margin);
    return int(left - Send(SCI_GETXOFFSET)) + frameWidth();
}

double TSourceEditor::ColumnWidth() const
{
    // Widths of single characters are rounded: a long run gives the fraction too.
    const QByteArray sample(100, '0');
    const long width = SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_DEFAULT), sample.constData());
    return std::max(1.0, width / 100.0);
}
