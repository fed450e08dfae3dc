// TFormSource: code folding from our own scanner. The editor's lexer never folds; the scanner's
// levels are shown while the editor's code folding is on, and an edit rescans from its line.

#include "documents/frmSource.h"
#include "documents/uFoldScanner.h"
#include "options/dmHL.h"
#include "platform/wdgSourceEditor.h"

#include <QTimer>
#include <climits>
#include <span>

namespace
{
// An edit scans and shows the levels this many lines past the last one shown; the lines after
// them follow while the program is idle, so that an unbalanced brace costs what is on screen.
constexpr int cFoldMarginLines = 500;
// Lines scanned and shown in one slice of idle time.
constexpr int cFoldResumeLines = 8000;
// Idle time starts this long after the last edit: not between two keys of a burst of typing.
constexpr int cFoldIdleDelayMs = 150;
} // namespace

void TFormSource::SetFoldingRules(int schemePosition)
{
    const QString name =
        schemePosition >= 0 ? GetHighlighters().Entry(schemePosition).Name : QString();
    m_foldScanner->SetRules(name.isEmpty() ? nullptr : FoldRulesOfScheme(name));
    RescanFolds();
}

bool TFormSource::FoldingActive() const
{
    return m_editor->Flag(TEditorFlag::efCodeFolding) && m_foldScanner->HasRules();
}

void TFormSource::RescanFolds()
{
    m_foldTimer->stop();
    m_foldScanned = -1;
    if (!FoldingActive()) {
        if (m_foldLevelsShown)
            m_editor->ResetFoldLevels();
        m_foldLevelsShown = false;
        return;
    }
    const QByteArrayView text = m_editor->Utf8Text();
    if (text.size() <= m_foldSliceBytes) {
        ShowFoldLevels(m_foldScanner->Scan(text));
        return;
    }
    m_foldScanned = 0;
    m_foldTimer->start(0);
}

// The levels an edit left for idle time are brought up to date over the rest of the text; a big
// document goes on in slices, so the job never holds up typing.
void TFormSource::RescanFoldRegions()
{
    if (!FoldingActive() || m_foldScanned >= 0 || m_foldScanner->PendingLine() < 0)
        return;
    if (m_editor->Utf8Length() <= m_foldSliceBytes)
        FinishFoldLevels();
    else
        m_foldTimer->start(0);
}

bool TFormSource::FoldScanPending() const
{
    return m_foldScanned >= 0 || m_foldScanner->PendingLine() >= 0;
}

TFoldScanner::TTextFromLine TFormSource::FoldTextFrom() const
{
    return [this](int line) {
        return m_editor->Utf8Range(m_editor->LinePosition(line), m_editor->Utf8Length());
    };
}

// Lines a stopped rescan has not reached yet that are shown (or nearly) now.
void TFormSource::ShowPendingFoldLevels()
{
    const int pending = m_foldScanner->PendingLine();
    if (pending < 0 || m_foldScanned >= 0 || !FoldingActive())
        return;
    const int last = m_editor->LastShownLine();
    if (pending <= last + cFoldMarginLines / 2)
        ShowFoldLevels(m_foldScanner->Resume(FoldTextFrom(), last + cFoldMarginLines));
}

// Fold and unfold find a region's end from the levels below it: they must all be exact.
void TFormSource::FinishFoldLevels()
{
    if (m_foldScanned >= 0 || !FoldingActive())
        return;
    while (m_foldScanner->PendingLine() >= 0)
        ShowFoldLevels(m_foldScanner->Resume(FoldTextFrom(), INT_MAX));
}

// One slice of a big document: the scan goes on from the last line it reached, on a text that
// ends after a line break, so that the last line seen is the empty one the next slice starts.
void TFormSource::ContinueFoldScan()
{
    if (m_foldScanned < 0 && m_foldScanner->PendingLine() >= 0 && FoldingActive()) {
        const int pending = m_foldScanner->PendingLine();
        ShowFoldLevels(m_foldScanner->Resume(FoldTextFrom(), pending + cFoldResumeLines));
        if (m_foldScanner->PendingLine() >= 0)
            m_foldTimer->start(0);
        else
            m_foldTimer->stop();
        return;
    }
    if (m_foldScanned < 0 || !FoldingActive()) {
        m_foldTimer->stop();
        m_foldScanned = -1;
        return;
    }
    const QByteArrayView text = m_editor->Utf8Text();
    qsizetype end = m_foldScanned + m_foldSliceBytes;
    if (end >= text.size()) {
        end = text.size();
    } else {
        const qsizetype lineBreak = text.indexOf('\n', end);
        end = lineBreak < 0 ? text.size() : lineBreak + 1;
    }
    const QByteArrayView slice = text.first(end);
    const TFoldLineRange range =
        m_foldScanned == 0
            ? m_foldScanner->Scan(slice)
            : m_foldScanner->Update(slice, m_foldScanner->LineCount() - 1, 0, m_foldScanned);
    ShowFoldLevels(range);
    m_foldScanned = end;
    if (end >= text.size()) {
        m_foldTimer->stop();
        m_foldScanned = -1;
    }
}

void TFormSource::FoldEdited(int firstLine, int linesAdded, bool exact)
{
    if (!FoldingActive())
        return;
    if (m_foldScanned >= 0) {
        // Lines past the sliced scan are still to come; an edit before it starts it again.
        if (firstLine >= m_foldScanner->LineCount() - 1)
            return;
        RescanFolds();
        return;
    }
    if (!exact) {
        RescanFolds();
        return;
    }
    const int editEnd = firstLine + std::max(linesAdded, 0);
    const int limit = std::max(m_editor->LastShownLine(), editEnd) + cFoldMarginLines;
    ShowFoldLevels(m_foldScanner->Update(FoldTextFrom(), firstLine, linesAdded, limit));
    if (m_foldScanner->PendingLine() >= 0)
        m_foldTimer->start(cFoldIdleDelayMs);
}

void TFormSource::ShowFoldLevels(const TFoldLineRange& range)
{
    const std::vector<int>& levels = m_foldScanner->Levels();
    const int end = std::min<int>(range.End, int(levels.size()));
    if (range.First < end)
        m_editor->SetFoldLevels(range.First, std::span<const int>(levels).subspan(
                                                 size_t(range.First), size_t(end - range.First)));
    m_foldLevelsShown = true;
}
