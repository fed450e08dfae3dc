/*
 * Underlines the misspelt words of one editor. m_dirty holds one flag per line: an edit flags the
 * lines it touched and shifts the rest, while a new document, a highlighter change or new words in
 * the checker flag every line; scrolling only schedules work. A single-shot timer runs RunSlice,
 * which checks the flagged lines on screen and then, unless the last edit was less than 250 ms
 * ago, walks m_nextDirty down the document for about 4 ms a slice, starting the timer again until
 * it reaches the end. CheckLine clears and adds marks at byte positions, skipping words whose
 * style IsCheckedStyleDescription rejects. Nothing is checked until SetActive(true).
 */
#include "editing_aids/wdgSpellMarker.h"

#include "editing_aids/uSpellChecker.h"
#include "platform/wdgSourceEditor.h"

#include <QElapsedTimer>
#include <QTimer>

namespace
{
// How long one idle slice checks lines before it lets the events through.
constexpr qint64 cSliceNanoseconds = 4'000'000;
// While the user types, only the lines on screen are checked at once; the lines below wait for
// a pause this long, so a key never waits for a slice of them.
constexpr int cTypingPauseMs = 250;
} // namespace

// The exclusion words are tested first: "doc keyword" is rejected, "line comment" is accepted,
// "default" counts only as the whole description, and an empty description is rejected.
bool IsCheckedStyleDescription(const QString& description)
{
    const QString d = description.toLower();
    if (d.isEmpty())
        return false;
    for (const char* never : {"keyword", "identifier", "number", "operator", "tag", "attribute",
                              "preprocessor", "regex", "variable", "entity", "error"}) {
        if (d.contains(QLatin1String(never)))
            return false;
    }
    for (const char* prose : {"comment", "string", "doc", "text", "here document", "heredoc"}) {
        if (d.contains(QLatin1String(prose)))
            return true;
    }
    // The text between the tags of a markup language is its default style.
    return d == QLatin1String("default") || d == QLatin1String("html default");
}

TSpellMarker::TSpellMarker(TSourceEditor& editor, TSpellChecker& checker, QObject* parent)
    : QObject(parent)
    , m_editor(&editor)
    , m_checker(checker)
    , m_timer(new QTimer(this))
{
    // A zero interval runs the slice on the next pass of the event loop.
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TSpellMarker::RunSlice);
    connect(&editor, &TSourceEditor::TextEdited, this, &TSpellMarker::Edited);
    connect(&editor, &TSourceEditor::DocumentReplaced, this, &TSpellMarker::RecheckAll);
    connect(&editor, &TSourceEditor::HighlighterChanged, this, [this] {
        UpdateCheckedStyles();
        RecheckAll();
    });
    connect(&editor, &TSourceEditor::VerticallyScrolled, this, &TSpellMarker::Schedule);
    connect(&checker, &TSpellChecker::WordsChanged, this, &TSpellMarker::RecheckAll);
    UpdateCheckedStyles();
}

TSpellMarker::~TSpellMarker() = default;

void TSpellMarker::UpdateCheckedStyles()
{
    m_checkedStyles.clear();
    if (!m_editor)
        return;
    const QStringList descriptions = m_editor->StyleDescriptions();
    if (descriptions.isEmpty())
        return;
    // One entry per style number, in the order StyleDescriptions gives.
    m_checkedStyles.resize(std::size_t(descriptions.size()));
    for (qsizetype i = 0; i < descriptions.size(); ++i)
        m_checkedStyles[std::size_t(i)] = IsCheckedStyleDescription(descriptions[i]);
}

bool TSpellMarker::IsCheckedPosition(qint64 position) const
{
    // An empty table (no style descriptions) checks every position; a style outside the table is
    // not checked.
    if (m_checkedStyles.empty() || !m_editor)
        return true;
    const int style = m_editor->StyleAt(position);
    return style >= 0 && std::size_t(style) < m_checkedStyles.size() &&
           m_checkedStyles[std::size_t(style)];
}

void TSpellMarker::SetActive(bool active)
{
    // Setting the current state again does nothing.
    if (active == m_active || !m_editor)
        return;
    m_active = active;
    if (active) {
        RecheckAll();
        return;
    }
    // Switching off stops the slices, forgets the waiting lines and removes every mark.
    m_timer->stop();
    m_dirty.clear();
    m_editor->ClearSpellMarks(0, m_editor->Utf8Length());
}

void TSpellMarker::RecheckAll()
{
    if (!m_active || !m_editor)
        return;
    // Every line is flagged and the walk starts again from the first.
    m_dirty.assign(std::size_t(m_editor->LineCount()), 1);
    m_nextDirty = 0;
    Schedule();
}

void TSpellMarker::Edited(int firstLine, int linesAdded, bool exact)
{
    if (!m_active || !m_editor)
        return;
    const int lines = m_editor->LineCount();
    // firstLine is kept within the document: with 5 lines a firstLine of 9 becomes 4.
    firstLine = std::clamp(firstLine, 0, std::max(0, lines - 1));
    if (!exact) {
        // When the extent is not exact, the flags are grown to the line count and every line from
        // firstLine down is flagged.
        m_dirty.resize(std::size_t(lines), 1);
        std::fill(m_dirty.begin() + firstLine, m_dirty.end(), 1);
    } else {
        // The lines after the first one touched moved by linesAdded.
        const std::size_t at = std::min(std::size_t(firstLine) + 1, m_dirty.size());
        if (linesAdded > 0) {
            m_dirty.insert(m_dirty.begin() + std::ptrdiff_t(at), std::size_t(linesAdded), 1);
        } else if (linesAdded < 0) {
            const std::size_t gone = std::min(std::size_t(-linesAdded), m_dirty.size() - at);
            m_dirty.erase(m_dirty.begin() + std::ptrdiff_t(at),
                          m_dirty.begin() + std::ptrdiff_t(at + gone));
        }
        // The resize keeps one flag per line even where the shift and the editor's count disagree.
        m_dirty.resize(std::size_t(lines), 1);
        for (int line = firstLine; line <= firstLine + std::max(0, linesAdded) && line < lines;
             ++line)
            m_dirty[std::size_t(line)] = 1;
    }
    // The walk goes back to the edited line if it had already passed it.
    m_nextDirty = std::min(m_nextDirty, firstLine);
    // The typing pause is measured from this edit.
    m_sinceEdit.start();
    // The lines on screen at once, whatever the rest waits for.
    m_timer->start(0);
}

// A timer waiting for the typing pause (interval above zero) is started again at zero, so the
// lines on screen are checked now; a timer already due at zero is left alone.
void TSpellMarker::Schedule()
{
    // Also when the rest waits for a pause in the typing: the lines now on screen come first.
    if (m_active && (!m_timer->isActive() || m_timer->interval() > 0))
        m_timer->start(0);
}

bool TSpellMarker::Pending() const
{
    // True while any line is still flagged.
    return std::find(m_dirty.begin(), m_dirty.end(), 1) != m_dirty.end();
}

void TSpellMarker::CheckAllNow()
{
    for (std::size_t line = 0; line < m_dirty.size(); ++line) {
        if (m_dirty[line])
            CheckLine(int(line));
    }
    // Every line is now checked, so the walk stands at the end.
    m_nextDirty = int(m_dirty.size());
}

void TSpellMarker::RunSlice()
{
    if (!m_active || !m_editor)
        return;
    QElapsedTimer clock;
    clock.start();
    // The lines on screen first.
    const int first = m_editor->FirstShownLine();
    // The last shown line is kept within the flags.
    const int last = std::min(m_editor->LastShownLine(), int(m_dirty.size()) - 1);
    for (int line = std::max(0, first); line <= last; ++line) {
        if (m_dirty[std::size_t(line)])
            CheckLine(line);
    }
    // Within the pause only the screen is checked, and the rest waits out what remains of it: 100
    // ms after an edit the timer is set to 150 ms.
    if (m_sinceEdit.isValid() && m_sinceEdit.elapsed() < cTypingPauseMs) {
        if (m_nextDirty < int(m_dirty.size()))
            m_timer->start(cTypingPauseMs - int(m_sinceEdit.elapsed()));
        return;
    }
    // Clean lines are passed over too; the slice ends once about 4 ms have gone.
    while (m_nextDirty < int(m_dirty.size()) && clock.nsecsElapsed() < cSliceNanoseconds) {
        if (m_dirty[std::size_t(m_nextDirty)])
            CheckLine(m_nextDirty);
        ++m_nextDirty;
    }
    // The timer is started again at zero so the events get through before the next slice.
    if (m_nextDirty < int(m_dirty.size()))
        m_timer->start(0);
}

void TSpellMarker::CheckLine(int line)
{
    // The flag is cleared first, so a line given up below still counts as checked.
    m_dirty[std::size_t(line)] = 0;
    const qint64 start = m_editor->LinePosition(line);
    // The check stops at cLineLimit bytes, but the marks are cleared over the whole line, so those
    // past the limit go as well.
    const qint64 end = std::min(m_editor->LineEndPosition(line), start + cLineLimit);
    m_editor->ClearSpellMarks(start, m_editor->LineEndPosition(line));
    if (end <= start)
        return;
    // Styling is brought up to the line's end only when styles decide what is checked.
    if (!m_checkedStyles.empty())
        m_editor->EnsureStyledTo(end);
    const QByteArray bytes = m_editor->Utf8Range(start, end).toByteArray();
    const QString text = QString::fromUtf8(bytes);
    // Byte offsets of the UTF-16 positions; a line that is not valid UTF-8 is left alone.
    if (text.toUtf8() != bytes)
        return;
    std::vector<qint64> offsets(std::size_t(text.size()) + 1);
    qint64 byte = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[std::size_t(i)] = byte;
        const char16_t c = text[i].unicode();
        // A surrogate counts two bytes, so a pair gives four: "aé€" has offsets 0, 1 and 3 and
        // ends at 6.
        byte += c < 0x80 ? 1 : c < 0x800 ? 2 : QChar::isSurrogate(c) ? 2 : 3;
    }
    offsets[std::size_t(text.size())] = byte;
    for (const TWordSpan& word : SplitWords(text)) {
        const qint64 wordStart = start + offsets[std::size_t(word.Start)];
        // The style at the word's first byte decides for the whole word.
        if (!IsCheckedPosition(wordStart))
            continue;
        if (m_checker.IsWordAccepted(text.mid(word.Start, word.Length)))
            continue;
        // The mark's length is the word's length in bytes, taken from the offsets.
        m_editor->AddSpellMark(wordStart, offsets[std::size_t(word.Start + word.Length)] -
                                              offsets[std::size_t(word.Start)]);
    }
}
