// TFormSource: the window's own editing conveniences (Tab over a block, caret wrapping,
// automatic closing brackets), the bracket-pair marks, bookmarks from the gutter and the ruler.

#include "documents/frmSource.h"
#include "documents/uBracketMatch.h"
#include "documents/uFoldScanner.h"
#include "documents/uPageSource.h"
#include "documents/uWordBytes.h"
#include "documents/wdgRuler.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "options/uEditorOptions.h"
#include "platform/uDroppedFiles.h"
#include "platform/wdgSourceEditor.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace
{
// The partner of a bracket is sought this far from it at most, so that a caret move in a huge
// document stays quick.
constexpr qsizetype cPairSearchBytes = qsizetype(256) << 10;
// Beyond the search's reach on either side: the token at the caret may start before it.
constexpr qsizetype cPairWindowSlack = 4096;
constexpr qsizetype cPairStyleChunk = qsizetype(16) << 10;
constexpr int cBookmarkCount = 10;

QChar CloserOf(QChar opener)
{
    switch (opener.unicode()) {
    case '(':
        return u')';
    case '<':
        return u'>';
    case '[':
        return u']';
    case '{':
        return u'}';
    default:
        return {};
    }
}
} // namespace

void TFormSource::ConnectBehaviours()
{
    m_foldScanner = std::make_unique<TFoldScanner>();
    m_foldTimer = new QTimer(this);
    m_foldTimer->setInterval(0);
    connect(m_foldTimer, &QTimer::timeout, this, &TFormSource::ContinueFoldScan);
    m_editor->SetOwnFoldLevels(true);
    m_editor->installEventFilter(this);
    // Mouse presses and the popup menu's request reach the view port first.
    m_editor->viewport()->installEventFilter(this);

    connect(m_editor, &TSourceEditor::HighlighterChanged, this, &TFormSource::SetFoldingRules);
    connect(m_editor, &TSourceEditor::FoldingSwitched, this, &TFormSource::RescanFolds);
    connect(m_editor, &TSourceEditor::DocumentReplaced, this, &TFormSource::RescanFolds);
    connect(m_editor, &TSourceEditor::TextEdited, this, &TFormSource::FoldEdited);
    connect(m_editor, &TSourceEditor::CaretMoved, this, [this] {
        UpdateBracketHighlight();
        if (m_ruler->isVisible())
            m_ruler->SetCaretColumn(m_editor->CaretColumn() - 1);
        emit StatusChanged();
    });
    // A caret move follows most edits, but not all (a replace that keeps the caret in place).
    connect(m_editor, &TSourceEditor::TextEdited, this, &TFormCustom::StatusChanged);
    connect(m_editor, &TSourceEditor::DocumentReplaced, this, &TFormCustom::StatusChanged);
    connect(m_editor, &TSourceEditor::HighlighterChanged, this, &TFormCustom::StatusChanged);
    connect(m_editor, &TSourceEditor::HorizontallyScrolled, this, &TFormSource::UpdateRuler);
    connect(m_editor, &TSourceEditor::ColumnsChanged, this, &TFormSource::UpdateRuler);
    connect(m_editor, &TSourceEditor::VerticallyScrolled, this,
            &TFormSource::ShowPendingFoldLevels);
    connect(m_editor, &TSourceEditor::FoldLevelsWanted, this, &TFormSource::FinishFoldLevels);
    connect(m_editor, &TSourceEditor::BookmarkMarginClicked, this,
            &TFormSource::BookmarkMarginClicked);
    connect(m_ruler, &TRuler::ColumnPicked, this, &TFormSource::RulerColumnPicked);
    connect(m_ruler, &TRuler::PickFinished, this, [] { GetApplicationOptions().Editor().Save(); });
}

void TFormSource::showEvent(QShowEvent* event)
{
    TFormCustom::showEvent(event);
    UpdateRuler();
}

bool TFormSource::eventFilter(QObject* watched, QEvent* event)
{
    // Only the editor and its view port are watched; whose event it is matters to none of these,
    // and the editor must not be asked for its view port while it is being destroyed.
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleKeyPress(key))
            return true;
        // The editor toggles its insert mode on this key and says nothing of it: the status is
        // read again once the key has reached it.
        if (key->key() == Qt::Key_Insert)
            QMetaObject::invokeMethod(this, &TFormCustom::StatusChanged, Qt::QueuedConnection);
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F8 && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat())
            emit SchemeMenuRequested();
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click in the fold margin folds from the levels of the lines below.
        if (watched != m_editor && mouse->position().x() < m_editor->ColumnOrigin())
            FinishFoldLevels();
        // A click starts a stream selection again.
        if (mouse->button() == Qt::LeftButton && m_source->ColumnSelection())
            m_source->SetColumnSelection(false);
        break;
    }
    case QEvent::ContextMenu:
        // The window's own menu replaces the one the editor control would show.
        emit EditorMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Dropped files open as documents: ignored here, the drop goes on to the main window,
        // which opens them. Dropped text still goes into the editor.
        if (HasLocalFiles(static_cast<QDropEvent*>(event)->mimeData())) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return TFormCustom::eventFilter(watched, event);
}

// True when the key was handled here and must not reach the editor. Tab and Shift+Tab go to the
// editor as they are: over a selection of several lines it indents or unindents them as a
// block, inside one line it types as usual.
bool TFormSource::HandleKeyPress(QKeyEvent* event)
{
    const TEditorOptions& options = GetApplicationOptions().Editor();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;

    const QString typed = event->text();
    if (options.AutoBrackets() && typed.size() == 1 && !(modifiers & ~Qt::ShiftModifier) &&
        !m_editor->IsReadOnly() && !m_editor->HasSelection()) {
        // With a selection the opener replaces it; a closer put at the caret first would be
        // replaced with it or land at the wrong end.
        const QChar closer = CloserOf(typed.front());
        if (!closer.isNull() && m_editor->CharAfterCaret() != closer)
            m_editor->InsertAtCaret(QString(closer));
        return false;
    }

    if (!options.AutoDown() || modifiers != Qt::NoModifier)
        return false;
    const int line = m_editor->CaretLine();
    const int column = m_editor->CaretColumn();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int target = line + (event->key() == Qt::Key_Up ? -1 : 1);
        if (m_editor->WordWrap() || m_editor->HasSelection() || target < 1 ||
            target > m_editor->LineCount() || m_editor->LineLength(target) >= column)
            return false;
        m_editor->SetCaret(target, m_editor->LineLength(target) + 1);
        return true;
    }
    case Qt::Key_Right:
        if (column <= m_editor->LineLength(line))
            return false;
        // The last line has no next one: the caret goes back to its start.
        m_editor->SetCaret(line < m_editor->LineCount() ? line + 1 : line, 1);
        return true;
    case Qt::Key_Left:
        if (column != 1 || line <= 1)
            return false;
        m_editor->SetCaret(line - 1, m_editor->LineLength(line - 1) + 1);
        return true;
    default:
        return false;
    }
}

void TFormSource::UpdateBracketHighlight()
{
    if (m_pairRepaint)
        return;
    m_pairRepaint = true;
    m_editor->ClearMarks(TSourceEditor::mkTokenAlone);
    m_editor->ClearMarks(TSourceEditor::mkTokenPair);
    const int position = m_editor->HighlighterPosition();
    if (!GetApplicationOptions().Editor().HighlightBracket() || position < 0 ||
        m_editor->HasSelection()) {
        m_pairRepaint = false;
        return;
    }
    if (position != m_matcherPosition) {
        // Once per lexer: which of its styles are strings and comments.
        m_matcherPosition = position;
        m_matcher = std::make_unique<TBracketMatcher>(
            TBracketMatcher::ForScheme(GetHighlighters().Entry(position).Name));
        m_matcher->SetSearchLimit(cPairSearchBytes);
        m_quotedStyles.clear();
        for (const QString& description : m_editor->StyleDescriptions())
            m_quotedStyles.push_back(description.contains(u"comment", Qt::CaseInsensitive) ||
                                     description.contains(u"string", Qt::CaseInsensitive) ||
                                     description.contains(u"character", Qt::CaseInsensitive));
    }
    if (m_matcher->IsEmpty()) {
        m_pairRepaint = false;
        return;
    }
    const qint64 caret = m_editor->CaretPosition();
    const qint64 size = m_editor->Utf8Length();
    const bool lineStart =
        caret == 0 || m_editor->ByteAt(caret - 1) == '\n' || m_editor->ByteAt(caret - 1) == '\r';
    if (!m_matcher->MayBePartOfToken(caret < size ? m_editor->ByteAt(caret) : '\0') &&
        (lineStart || !m_matcher->MayBePartOfToken(m_editor->ByteAt(caret - 1)))) {
        m_pairRepaint = false;
        return;
    }
    // The text the search can reach, in place and not cut inside a word.
    qint64 from = std::max<qint64>(0, caret - cPairSearchBytes - cPairWindowSlack);
    qint64 to = std::min(size, caret + cPairSearchBytes + cPairWindowSlack);
    while (from > 0 && IsWordByte(m_editor->ByteAt(from - 1)))
        --from;
    while (to < size && IsWordByte(m_editor->ByteAt(to)))
        ++to;
    const QByteArrayView text = m_editor->Utf8Range(from, to);
    // The lexer styles as far as the search has gone, a chunk at a time.
    qint64 styled = -1;
    const auto quoted = [&](qsizetype at) {
        const qint64 position = from + at;
        if (position >= styled) {
            m_editor->EnsureStyledTo(position + cPairStyleChunk);
            styled = position + cPairStyleChunk;
        }
        const int style = m_editor->StyleAt(position);
        return style >= 0 && size_t(style) < m_quotedStyles.size() && m_quotedStyles[size_t(style)];
    };
    const auto found = m_matcher->Find(text, caret - from, quoted);
    if (found) {
        const auto kind = found->Partner ? TSourceEditor::mkTokenPair : TSourceEditor::mkTokenAlone;
        m_editor->AddMark(kind, from + found->Token.Start, found->Token.Length);
        if (found->Partner)
            m_editor->AddMark(kind, from + found->Partner->Start, found->Partner->Length);
    }
    m_pairRepaint = false;
}

void TFormSource::BookmarkMarginClicked(int line)
{
    const int set = m_editor->BookmarkOnLine(line);
    if (set >= 0) {
        m_editor->ClearBookmark(set);
        return;
    }
    int number = 0; // all ten in use: bookmark 0 moves here
    for (int n = 0; n < cBookmarkCount; ++n)
        if (!m_editor->IsBookmarkSet(n)) {
            number = n;
            break;
        }
    m_editor->SetBookmark(number, 1, line);
}

void TFormSource::UpdateRuler()
{
    m_ruler->setVisible(GetApplicationOptions().Editor().ShowRuler());
    m_ruler->SetGeometry(m_editor->x() + m_editor->ColumnOrigin(), m_editor->ColumnWidth());
    m_ruler->SetCaretColumn(m_editor->CaretColumn() - 1);
}

void TFormSource::RulerColumnPicked(int column)
{
    m_editor->SetRightEdge(column);
    GetApplicationOptions().Editor().SetRightEdge(column);
}
