/*
 * Implements the hex window: one THexEditor fills a margin-free layout and is the focus proxy,
 * plus a TPageHex built on the control's document. The window filters the events of the control
 * and its viewport to take Esc and right clicks first. It relays the control's StateChanged to the
 * page caption and to StatusChanged. The THexPageWindow methods give the page access to the
 * control, the clipboard and message boxes; dialogs run through Run and the stored dialog runner.
 */
#include "hex/frmHex.h"

#include "base/uLanguage.h"
#include "hex/wdgHexEditor.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "search/dlgFindRegular.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>
#include <cmath>

namespace
{
constexpr int cStrError = 150;

QString HexMimeType()
{
    return QString::fromLatin1(cHexMimeType);
}

bool IsPlainEscape(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}
} // namespace

TFormHex::TFormHex(QWidget* parent)
    : TFormCustom(parent)
{
    setWindowTitle(QStringLiteral("Hex Editor"));
    m_hex = new THexEditor(this);
    m_hex->setObjectName(QStringLiteral("Hex"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hex);
    setFocusProxy(m_hex);
    // The window sees the control's keys and right clicks before the control does.
    m_hex->installEventFilter(this);
    m_hex->viewport()->installEventFilter(this);

    // The group's defaults are what a new control shows.
    THexEditorOptions& options = GetApplicationOptions().HexEditor();
    // The order matters: the group first takes a fresh control's settings as its defaults, then
    // reads stored settings over them, and only then pushes the result onto the control.
    options.ReadFromEditor(*m_hex);
    options.Load();
    options.ApplyToEditor(*m_hex);

    auto page = std::make_unique<TPageHex>(m_hex->Document(), this, this);
    // The raw pointer is taken before the move hands ownership to the base.
    m_hexPage = page.get();
    SetPage(std::move(page));
    m_hexPage->RefreshCaption();
    connect(m_hex, &THexEditor::StateChanged, this, &TFormHex::HexStateChanged);
}

TFormHex::~TFormHex() = default;

QWidget* TFormHex::FocusControl()
{
    return m_hex;
}

void TFormHex::HexStateChanged()
{
    m_hexPage->RefreshCaption();
    emit StatusChanged();
}

bool TFormHex::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // With the option on, Esc is this window's key: the main window's Esc command must not
        // take it first.
        if (watched == m_hex && IsPlainEscape(event) && GetApplicationOptions().General().Esc()) {
            // Accepting the override makes Qt deliver Esc as a plain key press to the control,
            // where the KeyPress case below catches it. Both cases test the same three conditions
            // so they agree.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_hex && IsPlainEscape(event) && GetApplicationOptions().General().Esc()) {
            emit ExitRequested();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        // Right clicks on either the control or its viewport end here. Returning true keeps the
        // control's own context menu from opening.
        emit HexMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        break;
    }
    return TFormCustom::eventFilter(watched, event);
}

int TFormHex::Run(QDialog& dialog)
{
    return RunDialog(dialog, m_runDialog);
}

void TFormHex::FocusHexEditor()
{
    m_hex->setFocus();
}

bool TFormHex::OffsetColumnVisible() const
{
    return m_hex->OffsetDisplay() == TOffsetDisplayStyle::odHex;
}

void TFormHex::SetOffsetColumnVisible(bool visible)
{
    m_hex->SetOffsetDisplay(visible ? TOffsetDisplayStyle::odHex : TOffsetDisplayStyle::odNone);
}

void TFormHex::SetReadOnlyView(bool readOnly)
{
    m_hex->SetReadOnlyView(readOnly);
}

bool TFormHex::ClipboardHasHexData() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(HexMimeType());
}

QByteArray TFormHex::ClipboardHexData() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // With no clipboard data an empty array is returned, as QMimeData::data also does for a
    // missing format.
    return data ? data->data(HexMimeType()) : QByteArray();
}

void TFormHex::SetClipboardHexData(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(HexMimeType(), bytes);
    // The clipboard takes ownership of the new QMimeData, which carries only the hex format.
    QGuiApplication::clipboard()->setMimeData(data);
}

void TFormHex::ShowCaret()
{
    m_hex->EnsureCaretVisible();
}

void TFormHex::ReportNotFound(const QString& text)
{
    MessageBeep();
    MessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// The question sits beside the caret's row, inside the window's client area: above the row when
// the row is in the lower third, else below it.
TReplaceAnswer TFormHex::AskReplace(const QString& searchText)
{
    TDialogConfirmReplace dialog(this);
    dialog.SetSearchText(searchText);
    dialog.adjustSize();

    const QRect client(mapToGlobal(QPoint(0, 0)), size());
    QRect caret = m_hex->CaretRect();
    // Without a caret rectangle, the question is placed as if the caret were on the top row, one
    // row high.
    if (caret.isEmpty())
        caret = QRect(0, 0, 1, m_hex->RowHeight());
    const int x = m_hex->mapToGlobal(QPoint(0, 0)).x();
    // The caret rectangle is mapped through the viewport, while x is the control's own left edge,
    // so the dialog lines up with the control rather than the caret column.
    const int rowTop = m_hex->viewport()->mapToGlobal(caret.topLeft()).y();
    const int rowBottom = rowTop + m_hex->RowHeight();
    dialog.PlaceBeside(client, x, rowTop, rowBottom);
    return TDialogConfirmReplace::AnswerOf(Run(dialog));
}

void TFormHex::ShowError(const QString& text)
{
    ShowMessageBox(LanguageText(cStrError), text, MB_OK | MB_ICONERROR);
}
