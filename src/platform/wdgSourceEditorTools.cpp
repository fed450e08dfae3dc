// TSourceEditor: what the text tools need of the control.

#include "platform/wdgSourceEditor.h"

#include <QCursor>
#include <Qsci/qsciscintillabase.h>
#include <algorithm>

namespace
{
constexpr int cMarkerIndicator = 11;
constexpr long cYellow = 0x00FFFF; // BGR
} // namespace

// Tries the bracket at the caret first, then the one just before it, so a caret just after a
// closing bracket jumps too. If neither has a partner, it returns false and the caret stays. For
// "(a)" with the caret at 3, the end of the text, the first try is skipped, SCI_BRACEMATCH at 2
// gives 0, and the caret goes to 0.
bool TSourceEditor::MoveToMatchingBracket()
{
    const long caret = Send(SCI_GETCURRENTPOS);
    long partner = caret < Length() ? Send(SCI_BRACEMATCH, caret) : -1;
    if (partner < 0 && caret > 0)
        partner = Send(SCI_BRACEMATCH, caret - 1);
    if (partner < 0)
        return false;
    Send(SCI_GOTOPOS, partner);
    return true;
}

void TSourceEditor::ClearMarkerMarks()
{
    Send(SCI_SETINDICATORCURRENT, cMarkerIndicator);
    // Only the marked runs are cleared, so only they are redrawn.
    const qint64 length = Length();
    // Walks the text run by run: SCI_INDICATOREND gives the end of the run of equal value that
    // holds a position, and only runs with a nonzero value are cleared.
    for (qint64 position = 0; position < length;) {
        const qint64 end = Send(SCI_INDICATOREND, cMarkerIndicator, position);
        if (end <= position)
            break;
        if (Send(SCI_INDICATORVALUEAT, cMarkerIndicator, position))
            Send(SCI_INDICATORCLEARRANGE, position, end - position);
        position = end;
    }
}

void TSourceEditor::AddMarkerMark(qint64 start, qint64 length)
{
    // Clips the range to the text: with Length 10, start 8 and length 5 become start 8 and length
    // 2; a range wholly outside comes to length 0 and nothing changes.
    start = std::clamp<qint64>(start, 0, Length());
    length = std::clamp<qint64>(length, 0, Length() - start);
    if (length <= 0)
        return;
    // Setting an indicator's look redraws the whole text: only when it is not set yet.
    if (Send(SCI_INDICGETSTYLE, cMarkerIndicator) != INDIC_STRAIGHTBOX ||
        Send(SCI_INDICGETFORE, cMarkerIndicator) != cYellow) {
        Send(SCI_INDICSETSTYLE, cMarkerIndicator, INDIC_STRAIGHTBOX);
        Send(SCI_INDICSETFORE, cMarkerIndicator, cYellow);
        Send(SCI_INDICSETALPHA, cMarkerIndicator, 255);
        Send(SCI_INDICSETOUTLINEALPHA, cMarkerIndicator, 255);
        Send(SCI_INDICSETUNDER, cMarkerIndicator, 1);
    }
    // Filling acts on the current indicator, which other indicator calls may have changed.
    Send(SCI_SETINDICATORCURRENT, cMarkerIndicator);
    Send(SCI_INDICATORFILLRANGE, start, length);
}

bool TSourceEditor::HasMarkerMark(qint64 position) const
{
    return Send(SCI_INDICATORVALUEAT, cMarkerIndicator, position) != 0;
}

QString TSourceEditor::WordAtDisplayCell(int column, int row) const
{
    // Column and row count from 1, in display cells; the number of display rows is the visible row
    // of the line count, so a row below the text gives an empty word.
    if (column < 1 || row < 1 || row > Send(SCI_VISIBLEFROMDOCLINE, Send(SCI_GETLINECOUNT)))
        return {};
    const long line = Send(SCI_DOCLINEFROMVISIBLE, row - 1);
    // The display rows of a wrapped line start at the positions where its parts begin.
    long start = Send(SCI_POSITIONFROMLINE, line);
    const long end = Send(SCI_GETLINEENDPOSITION, line);
    // The parts to skip are the row's distance from the line's first display row: row 5 on a line
    // whose first display row is 3 (counted from 0) skips 1 part.
    for (long part = row - 1 - Send(SCI_VISIBLEFROMDOCLINE, line); part > 0 && start < end;
         --part) {
        const long y = Send(SCI_POINTYFROMPOSITION, 0, start);
        long next = start;
        while (next < end && Send(SCI_POINTYFROMPOSITION, 0, next) == y)
            next = Send(SCI_POSITIONAFTER, next);
        start = next;
    }
    long position = start;
    // Steps by characters, not bytes, so a multi-byte UTF-8 character takes one column.
    for (int step = 1; step < column && position < end; ++step)
        position = Send(SCI_POSITIONAFTER, position);
    if (position >= end)
        return {};
    const long from = Send(SCI_WORDSTARTPOSITION, position, 1);
    const long to = Send(SCI_WORDENDPOSITION, position, 1);
    if (to <= from)
        return {};
    QByteArray bytes(int(to - from), '\0');
    for (long i = from; i < to; ++i)
        bytes[int(i - from)] = char(Send(SCI_GETCHARAT, i));
    return QString::fromUtf8(bytes);
}

QString TSourceEditor::WordUnderMouse() const
{
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(point))
        return {};
    return wordAtPoint(point);
}
