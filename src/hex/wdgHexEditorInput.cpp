/*
 * Turns key presses, typed and committed input-method text, and left-button clicks and drags into
 * caret moves, selection changes and byte writes on the document. Arrow, page, Home, End, Tab and
 * mouse moves go through MoveCaretTo, which checks the cell, sends moves past the data's end to
 * the last byte, and extends the selection while the document is selecting or clears it otherwise.
 * Two flags tie these paths together. m_shiftDown holds for the key being handled, and
 * m_leftButtonDown holds from a left press to its release. While either is set, MoveCaretTo leaves
 * an existing selection standing. Keys the control handles are claimed at ShortcutOverride so that
 * window shortcuts do not take them first.
 */
#include "hex/wdgHexEditor.h"

// Keys and the mouse: every caret move goes through MoveCaretTo, the grid's check of whether a
// cell may become current, which also extends or clears the selection.

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace
{
// Keypad and other modifiers are masked off, so a keypad arrow compares equal to Qt::NoModifier
// and still clears the selection.
constexpr Qt::KeyboardModifiers cModifierMask =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The digit of a digit-row key, also when Shift turned it into its symbol (Ctrl+Shift+3 arrives
// as Ctrl+Shift+#); -1 for other keys.
int DigitOfKey(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    switch (key) {
    case Qt::Key_ParenRight:
        return 0;
    case Qt::Key_Exclam:
        return 1;
    case Qt::Key_At:
        return 2;
    case Qt::Key_NumberSign:
        return 3;
    case Qt::Key_Dollar:
        return 4;
    case Qt::Key_Percent:
        return 5;
    case Qt::Key_AsciiCircum:
        return 6;
    case Qt::Key_Ampersand:
        return 7;
    case Qt::Key_Asterisk:
        return 8;
    case Qt::Key_ParenLeft:
        return 9;
    default:
        break;
    }
    // Other layouts put other symbols on the digit row; its X key codes (10 for "1" .. 19 for
    // "0") do not depend on the layout.
    const QString platform = QGuiApplication::platformName();
    const quint32 code = event->nativeScanCode();
    if ((platform.startsWith(u"xcb") || platform.startsWith(u"wayland")) && code >= 10 &&
        code <= 19)
        return int(code - 9) % 10;
    return -1;
}

// Gives -1 for anything that is not a hex digit in either case.
int HexDigitValue(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
} // namespace

bool THexEditor::MoveCaretTo(int column, qint64 row)
{
    const qint64 size = m_document->DataSize();
    if (size == 0) {
        // Nothing but the first digit cell exists in an empty document.
        if (column != m_layout.FirstHexColumn() || row != 0)
            return false;
        m_document->SetCaret(THexCaret{});
        return true;
    }
    // Cells left of the first hex column and rows outside the grid are refused.
    if (column < m_layout.FirstHexColumn() || column >= m_layout.ColumnCount() || row < 0 ||
        row >= m_rowCount)
        return false;
    // Keyboard moves without Shift drop the selection; with Shift or a held button it is left for
    // the extension below.
    if (!m_shiftDown && !m_leftButtonDown)
        m_document->ClearSelection();

    const THexCaret old = m_document->Caret();
    const qint64 offset = m_layout.CellToOffset(column, row);
    if (offset >= size) {
        // Past the end: the last byte, in the area the caret was in.
        const qint64 last = size - 1;
        // The recursive call ends at once since the last byte's cell lies below size; with 20
        // bytes, a cell for byte 30 becomes byte 19.
        return MoveCaretTo(m_layout.OffsetToColumn(last, old.InCharacters),
                           m_layout.OffsetToRow(last));
    }
    if (column == m_layout.SeparatorColumn()) {
        // The blank separator takes the caret only while dragging, and then as the cell to its
        // left.
        if (!m_leftButtonDown)
            return false;
        return MoveCaretTo(std::max(m_layout.FirstHexColumn(), column - 1), row);
    }

    THexCaret caret;
    caret.Offset = offset;
    caret.InCharacters = m_layout.IsCharColumn(column);
    // Hex digit cells alternate from column 2, so even distances from it are first digits (nibble
    // 0) and odd ones second digits.
    caret.Nibble = caret.InCharacters ? 0 : (column - 2) % 2;
    // ExtendSelection runs before SetCaret, while CaretPosition still gives the caret from before
    // the move.
    if (m_document->Selecting())
        m_document->ExtendSelection(m_document->CaretPosition(), offset);
    else
        m_document->ClearSelection();
    m_document->SetCaret(caret);
    return true;
}

void THexEditor::ScrollRows(qint64 rows)
{
    SetTopRow(m_topRow + rows);
}

bool THexEditor::HandleNavigationKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & cModifierMask;
    // Alt and Meta combinations are left for others.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    int key = event->key();
    if (key == Qt::Key_Backspace)
        key = Qt::Key_Left;

    if (ctrl) {
        const int digit = DigitOfKey(event);
        if (digit >= 0) {
            if (modifiers & Qt::ShiftModifier)
                m_document->SetMarker(digit, CaretRow());
            else
                m_document->GotoMarker(digit);
            return true;
        }
        // The grid's own Ctrl moves: scroll without moving the caret.
        switch (key) {
        case Qt::Key_Up:
            ScrollRows(-1);
            return true;
        case Qt::Key_Down:
            ScrollRows(1);
            return true;
        case Qt::Key_Left:
            // Ctrl+Left pages the bytes left; Ctrl+Right falls through to the move to the row's
            // last character cell below.
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        default:
            break;
        }
    }

    // Tab and Ctrl+T move to the partner column, and so does Backtab with any modifiers.
    const bool tab =
        (key == Qt::Key_Tab && !ctrl) || key == Qt::Key_Backtab || (key == Qt::Key_T && ctrl);
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        if (!tab)
            return false;
    }
    // Only a move without modifiers drops the selection here; with Shift, the selecting state
    // started by the Shift press makes MoveCaretTo extend it.
    if (modifiers == Qt::NoModifier)
        m_document->ClearSelection();

    const qint64 size = m_document->DataSize();
    const int column = CaretColumn();
    const qint64 row = CaretRow();
    const bool inCharacters = m_layout.IsCharColumn(column);
    const qint64 offset = m_layout.CellToOffset(column, row);
    const int visible = VisibleRows();
    const auto moveToByte = [&](qint64 byte, bool characters) {
        MoveCaretTo(m_layout.OffsetToColumn(byte, characters), m_layout.OffsetToRow(byte));
    };

    if (tab) {
        // An empty document has no partner cell to go to.
        if (size > 0)
            MoveCaretTo(m_layout.PartnerColumn(column), row);
        return true;
    }
    switch (key) {
    case Qt::Key_PageUp:
        if (ctrl) {
            MoveCaretTo(column, m_topRow);
        } else {
            // Page moves keep one row of overlap: the view and the caret both shift by one less
            // than the visible rows.
            SetTopRow(std::max<qint64>(0, m_topRow - (visible - 1)));
            MoveCaretTo(column, std::max<qint64>(0, row - (visible - 1)));
        }
        break;
    case Qt::Key_PageDown:
        if (ctrl) {
            // Ctrl+PageDown goes to the last visible row, or to the last row when the document
            // ends sooner.
            MoveCaretTo(column, std::min(m_rowCount - 1, m_topRow + visible - 1));
        } else {
            SetTopRow(std::min(MaxTopRow(), m_topRow + (visible - 1)));
            MoveCaretTo(column, std::min(m_rowCount - 1, row + (visible - 1)));
        }
        break;
    case Qt::Key_Home:
        MoveCaretTo(inCharacters ? m_layout.FirstCharColumn() : m_layout.FirstHexColumn(),
                    ctrl ? 0 : row);
        break;
    case Qt::Key_End:
        if (size > 0) {
            // The last byte of the caret's row: row 2 with 16 bytes per row gives byte 47, capped
            // at the data's last byte.
            const qint64 rowEnd = (row + 1) * m_layout.BytesPerLine() - 1;
            moveToByte(ctrl ? size - 1 : std::min(rowEnd, size - 1), inCharacters);
        }
        break;
    case Qt::Key_Left:
        if (inCharacters) {
            if (offset > 0)
                moveToByte(offset - 1, true);
        } else if ((column - 2) % 2 == 1) {
            MoveCaretTo(column - 1, row);
        } else if (offset > 0) {
            MoveCaretTo(m_layout.OffsetToColumn(offset - 1, false) + 1,
                        m_layout.OffsetToRow(offset - 1));
        }
        break;
    case Qt::Key_Right:
        if (ctrl)
            MoveCaretTo(m_layout.LastCharColumn(), row);
        else if (!inCharacters && (column - 2) % 2 == 0)
            MoveCaretTo(column + 1, row);
        else if (offset + 1 < size)
            moveToByte(offset + 1, inCharacters);
        break;
    case Qt::Key_Up:
        if (row > 0)
            MoveCaretTo(column, row - 1);
        break;
    case Qt::Key_Down:
        if (row + 1 < m_rowCount)
            MoveCaretTo(column, row + 1);
        break;
    default:
        break;
    }
    // Navigation keys are taken even when the caret cannot move, so they do not reach the window.
    return true;
}

void THexEditor::TypeCharacter(QChar character)
{
    // The read-only view blocks typing, and a caret past the data has no byte to overwrite.
    if (m_readOnlyView)
        return;
    const THexCaret caret = m_document->Caret();
    if (caret.Offset >= m_document->DataSize())
        return;
    const unsigned char old = m_document->ByteAt(caret.Offset);
    int value = -1;
    if (caret.InCharacters) {
        value = HexInputByte(m_document->Translation(), character);
        // Values under 32 are not written from the character column.
        if (value < 32)
            return;
    } else {
        const int digit = HexDigitValue(character);
        if (digit < 0)
            return;
        // Only the typed digit's half changes: old 0x3A with 7 typed gives 0x7A on the first digit
        // and 0x37 on the second.
        value = caret.Nibble == 0 ? digit * 16 + (old & 0x0F) : (old & 0xF0) + digit;
    }
    // Overwriting a byte drops the selection.
    m_document->ClearSelection();
    m_document->ChangeByte(old, static_cast<unsigned char>(value), caret.Offset);

    // On to the next cell as with Right; the last byte's last cell keeps the caret.
    const int column = CaretColumn();
    const qint64 row = CaretRow();
    // After a first digit the caret goes to the same byte's second digit; after a second digit or
    // a character, it goes to the next byte if there is one.
    if (!caret.InCharacters && caret.Nibble == 0)
        MoveCaretTo(column + 1, row);
    else if (caret.Offset + 1 < m_document->DataSize())
        MoveCaretTo(m_layout.OffsetToColumn(caret.Offset + 1, caret.InCharacters),
                    m_layout.OffsetToRow(caret.Offset + 1));
}

bool THexEditor::IsHandledShortcut(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & cModifierMask;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Ctrl or Ctrl+Shift with a digit-row key is a marker command.
    if (ctrl && DigitOfKey(event) >= 0)
        return true;
    // Accepting the override makes Qt deliver the key to keyPressEvent instead of firing a window
    // shortcut; Insert is claimed only without modifiers.
    switch (event->key()) {
    case Qt::Key_Insert:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Delete:
        // Delete goes to the window's shortcuts unless it is Ctrl+Delete in an editable view.
        return modifiers == Qt::ControlModifier && !m_readOnlyView;
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !ctrl;
    case Qt::Key_T:
        return ctrl;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        break;
    }
    // Typed characters are the control's, not a window shortcut's.
    const QString text = event->text();
    return !ctrl && !text.isEmpty() && text.front().isPrint();
}

bool THexEditor::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (IsHandledShortcut(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab move to the partner column instead of the next control.
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget would use Tab to move focus before keyPressEvent saw it.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool THexEditor::focusNextPrevChild(bool)
{
    // Focus never leaves the control by Tab.
    return false;
}

void THexEditor::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & cModifierMask;
    // Shift counts only for this key; done clears it again, so later mouse moves are not taken as
    // Shift moves.
    m_shiftDown = modifiers & Qt::ShiftModifier;
    const auto done = [this, event] {
        m_shiftDown = false;
        event->accept();
    };

    switch (event->key()) {
    case Qt::Key_Shift:
        // Pressing Shift starts a selection unless one is already being made; moves made with
        // Shift then extend it from the caret.
        if (!m_document->Selecting()) {
            m_document->ClearSelection();
            m_document->SetSelecting(true);
        }
        return done();
    case Qt::Key_Insert:
        if (modifiers != Qt::NoModifier)
            break;
        // Editing overwrites either way; the flag only reports the key. The changed-byte
        // colouring goes.
        m_insertMode = !m_insertMode;
        // Each toggle also resets the caret to the full style.
        m_caretStyle = TCaretStyle::csFull;
        m_document->ClearChanged();
        viewport()->update();
        PostStateNotice();
        return done();
    case Qt::Key_Delete:
        if (m_readOnlyView || modifiers != Qt::ControlModifier)
            break;
        // Ctrl+Delete removes the selected bytes through the document.
        m_document->DeleteSelection();
        return done();
    default:
        break;
    }
    if (HandleNavigationKey(event))
        return done();

    const QString text = event->text();
    // Printable text without Ctrl, Alt or Meta is typed one character at a time, so an event
    // carrying two characters writes two cells in turn.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !text.isEmpty() && text.front().isPrint()) {
        for (const QChar character : text)
            TypeCharacter(character);
        return done();
    }
    // Unhandled keys are ignored so that the parent gets them.
    m_shiftDown = false;
    event->ignore();
}

void THexEditor::keyReleaseEvent(QKeyEvent* event)
{
    QAbstractScrollArea::keyReleaseEvent(event);
}

void THexEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed input-method text is typed like keys; preedit text is not shown.
    for (const QChar character : event->commitString())
        TypeCharacter(character);
    event->accept();
}

QVariant THexEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The input method's window is placed by the caret cell.
        return CaretRect();
    case Qt::ImHints:
        // Hex digits need no word suggestions or automatic capitals.
        return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void THexEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Dragging from here selects from the clicked byte.
    LeftClick(*event, true);
}

void THexEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    LeftClick(*event, false);
}

void THexEditor::LeftClick(QMouseEvent& event, bool startSelecting)
{
    // Set first, because MoveCaretTo accepts the separator column only while the button is held.
    m_leftButtonDown = true;
    int column = 0;
    qint64 row = 0;
    // Unclamped, so a click outside the cells leaves the caret where it is but still clears the
    // selection.
    if (CellAt(event.position().toPoint(), false, column, row))
        MoveCaretTo(column, row);
    m_document->ClearSelection();
    // A double click clears the selection without starting a new one.
    if (startSelecting)
        m_document->SetSelecting(true);
    event.accept();
}

void THexEditor::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that are not part of a drag begun in this control go to the base class.
    if (!m_leftButtonDown || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    int column = 0;
    qint64 row = 0;
    // Clamped, so dragging past the edges keeps selecting up to the nearest cell.
    if (CellAt(event->position().toPoint(), true, column, row))
        MoveCaretTo(column, row);
    event->accept();
}

void THexEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Only the drag ends; the document's selecting state is left as it is.
    m_leftButtonDown = false;
    event->accept();
}

void THexEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void THexEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Selecting and the drag stop with the focus, so a Shift held while focus left does not keep
    // extending afterwards.
    m_document->SetSelecting(false);
    m_leftButtonDown = false;
    viewport()->update();
}
