// The operations of TSourceEditor that the typing aids use: line text, range replacement, the
// caret's place on the screen, the spelling underline and the completion list.

#include "platform/wdgSourceEditor.h"
#include "platform/wdgSourceEditorInternal.h"

#include <algorithm>

using namespace SourceEditorInternal;

namespace
{
// Indicators 8 and 9 are the token marks (wdgSourceEditorView.cpp).
constexpr int cSpellIndicator = 10;
// The completion list's identifier for userListActivated.
constexpr int cCompletionListId = 7;
// Entries shown at once.
constexpr int cCompletionLines = 12;
} // namespace

// Out-of-range lines give an empty string; otherwise the bytes from the line's start up to its end
// position are decoded at once, since Utf8Range's view lasts only until the next change.
QString TSourceEditor::LineText(int line) const
{
    if (line < 0 || line >= LineCount())
        return {};
    const qint64 start = LinePosition(line);
    return QString::fromUtf8(Utf8Range(start, LineEndPosition(line)));
}

qint64 TSourceEditor::LineEndPosition(int line) const
{
    // This end position comes before the line's break characters, so LineText never includes them.
    return Send(SCI_GETLINEENDPOSITION, line);
}

int TSourceEditor::LineOfPosition(qint64 position) const
{
    return int(Send(SCI_LINEFROMPOSITION, position));
}

void TSourceEditor::ReplaceRange(qint64 start, qint64 end, QByteArrayView utf8)
{
    // A read-only document or an inverted or negative range is ignored without a signal.
    if (IsReadOnly() || start < 0 || end < start)
        return;
    // Throws before anything is touched, so a refused replacement leaves the text and undo history
    // as they were.
    CheckRoomFor(end - start, utf8.size());
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_SETTARGETRANGE, start, end);
    // The explicit byte count lets NUL bytes inside utf8 pass through unchanged.
    SendScintilla(SCI_REPLACETARGET, utf8.size(), utf8.data());
    Send(SCI_ENDUNDOACTION);
}

QPoint TSourceEditor::CaretGlobalPosition() const
{
    const long caret = Send(SCI_GETCURRENTPOS);
    const int x = int(Send(SCI_POINTXFROMPOSITION, 0, caret));
    // Adding the height of the caret's line moves from the top of the cell to its bottom, e.g. y
    // 40 with a 16-pixel line gives 56.
    const int y = int(Send(SCI_POINTYFROMPOSITION, 0, caret)) +
                  int(Send(SCI_TEXTHEIGHT, Send(SCI_LINEFROMPOSITION, caret)));
    return viewport()->mapToGlobal(QPoint(x, y));
}

qint64 TSourceEditor::PositionAtPoint(const QPoint& point) const
{
    // The close variant gives -1 when the point is not near any character.
    return Send(SCI_POSITIONFROMPOINTCLOSE, point.x(), point.y());
}

QPoint TSourceEditor::PointAtPosition(qint64 position) const
{
    return QPoint(int(Send(SCI_POINTXFROMPOSITION, 0, position)),
                  int(Send(SCI_POINTYFROMPOSITION, 0, position)));
}

int TSourceEditor::FirstShownLine() const
{
    // The first visible line counts display lines, so with wrapping or folds it is mapped back to
    // a document line.
    return int(Send(SCI_DOCLINEFROMVISIBLE, Send(SCI_GETFIRSTVISIBLELINE)));
}

void TSourceEditor::SetSpellMarkStyle(TColor color, int style)
{
    Send(SCI_INDICSETSTYLE, cSpellIndicator, style == 0 ? INDIC_SQUIGGLELOW : INDIC_SQUIGGLE);
    // With no colour set, the underline is red (0x0000FF in the 0x00BBGGRR layout).
    Send(SCI_INDICSETFORE, cSpellIndicator, IsNoColor(color) ? 0x0000FF : Rgb(color));
    Send(SCI_INDICSETUNDER, cSpellIndicator, 0);
}

void TSourceEditor::ClearSpellMarks(qint64 start, qint64 end)
{
    end = std::min(end, Length());
    if (end <= start)
        return;
    // The current indicator is set on every call because other marks fill other indicators.
    Send(SCI_SETINDICATORCURRENT, cSpellIndicator);
    Send(SCI_INDICATORCLEARRANGE, start, end - start);
}

void TSourceEditor::AddSpellMark(qint64 start, qint64 length)
{
    if (length <= 0)
        return;
    Send(SCI_SETINDICATORCURRENT, cSpellIndicator);
    Send(SCI_INDICATORFILLRANGE, start, length);
}

bool TSourceEditor::HasSpellMark(qint64 position) const
{
    return Send(SCI_INDICATORVALUEAT, cSpellIndicator, position) != 0;
}

void TSourceEditor::ShowCompletionList(const QStringList& entries)
{
    if (entries.isEmpty())
        return;
    // Connected anew each time: the list is ours alone.
    disconnect(this, &QsciScintilla::userListActivated, this, nullptr);
    connect(this, &QsciScintilla::userListActivated, this, [this](int id, const QString& text) {
        if (id == cCompletionListId)
            emit CompletionChosen(text);
    });
    Send(SCI_AUTOCSETIGNORECASE, 1);
    Send(SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    Send(SCI_AUTOCSETORDER, SC_ORDER_PERFORMSORT);
    Send(SCI_AUTOCSETMAXHEIGHT, cCompletionLines);
    // Auto-hide closes the list once nothing typed matches an entry.
    Send(SCI_AUTOCSETAUTOHIDE, 1);
    showUserList(cCompletionListId, entries);
}
