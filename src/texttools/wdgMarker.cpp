/*
 * Keeps a list of editors and marks the current marker text in each one, limited to the lines on
 * screen. Attach connects the editor's scrolling, editing, document and column signals, and a
 * resize filter on its viewport, to Refresh, which clears the old marks, finds the occurrences
 * line by line and adds byte-based marks. Editors are held by QPointer, so destroyed ones turn
 * null and are pruned before the list is walked.
 */
#include "texttools/wdgMarker.h"

#include "platform/wdgSourceEditor.h"
#include "texttools/uMarker.h"

#include <QEvent>
#include <algorithm>

TMarkerHighlighter::TMarkerHighlighter(QObject* parent)
    : QObject(parent)
{
}

void TMarkerHighlighter::SetMarker(const QString& marker)
{
    if (marker == m_marker)
        return;
    m_marker = marker;
    m_editors.removeAll(nullptr);
    for (const QPointer<TSourceEditor>& editor : std::as_const(m_editors))
        Refresh(editor);
}

void TMarkerHighlighter::Attach(TSourceEditor* editor)
{
    m_editors.removeAll(nullptr);
    if (!editor || m_editors.contains(editor))
        return;
    m_editors.append(editor);
    const auto refresh = [this, editor] { Refresh(editor); };
    connect(editor, &TSourceEditor::VerticallyScrolled, this, refresh);
    connect(editor, &TSourceEditor::TextEdited, this, refresh);
    connect(editor, &TSourceEditor::DocumentReplaced, this, refresh);
    connect(editor, &TSourceEditor::ColumnsChanged, this, refresh);
    editor->viewport()->installEventFilter(this);
    Refresh(editor);
}

bool TMarkerHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of a watched viewport matter; the event is always passed on, so the editor
    // still handles it.
    if (event->type() == QEvent::Resize)
        for (const QPointer<TSourceEditor>& editor : std::as_const(m_editors))
            if (editor && editor->viewport() == watched)
                Refresh(editor);
    return QObject::eventFilter(watched, event);
}

void TMarkerHighlighter::Refresh(TSourceEditor* editor)
{
    if (!editor)
        return;
    editor->ClearMarkerMarks();
    if (m_marker.isEmpty() || editor->WordWrap())
        return;
    // The last shown line is clamped to the last real line and the first one to zero, so no line
    // index falls outside the document.
    const int last = std::min(editor->LastShownLine(), editor->LineCount() - 1);
    for (int line = std::max(editor->FirstShownLine(), 0); line <= last; ++line) {
        const QString text = editor->LineText(line);
        const qint64 lineStart = editor->LinePosition(line);
        for (const auto& [start, length] : FindMarkerOccurrences(text, m_marker)) {
            // Occurrences come in UTF-16 units of the line while marks take byte positions, so the
            // prefix and the match are measured in UTF-8: in "éx", x at unit 1 starts at byte 2 of
            // the line.
            const qint64 byteStart = lineStart + QStringView(text).first(start).toUtf8().size();
            editor->AddMarkerMark(byteStart,
                                  QStringView(text).sliced(start, length).toUtf8().size());
        }
    }
}
