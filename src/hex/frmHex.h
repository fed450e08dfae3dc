#pragma once

// The hex window: one hex editor control filling the window, and its TPageHex. The window takes
// the hex editor group at creation, keeps the page's caption and the status bar in step with the
// control's state notices, asks for the main window's hex menu on a right click, and turns Esc
// into the Exit command while the "ESC" option is on.
//
// The hex bytes travel on the clipboard under a private MIME type of their own, raw and alone,
// so text editors see nothing to paste.

#include "documents/frmSource.h"
#include "hex/uPageHex.h"
#include "platform/wdgDialogPlacement.h"

#include <functional>

class QDialog;
class THexEditor;

// The hex data's clipboard type.
inline constexpr char cHexMimeType[] = "application/x-tessary-hex-data";

class TFormHex : public TFormCustom, public THexPageWindow
{
    Q_OBJECT

public:
    // A new hex window: the control holds an empty document and the hex editor group's
    // settings; the page is untitled, captioned "Hex Editor".
    explicit TFormHex(QWidget* parent = nullptr);
    ~TFormHex() override;

    TPageHex& Page() const { return *m_hexPage; }
    THexEditor& Hex() const { return *m_hex; }
    void SetDialogRunner(TDialogRunner runner) { m_runDialog = std::move(runner); }

    // THexPageWindow.
    void FocusHexEditor() override;
    bool OffsetColumnVisible() const override;
    void SetOffsetColumnVisible(bool visible) override;
    void SetReadOnlyView(bool readOnly) override;
    bool ClipboardHasHexData() const override;
    QByteArray ClipboardHexData() const override;
    void SetClipboardHexData(const QByteArray& bytes) override;
    void ShowCaret() override;
    void ReportNotFound(const QString& text) override;
    TReplaceAnswer AskReplace(const QString& searchText) override;
    void ShowError(const QString& text) override;

signals:
    // The hex menu is wanted at a screen position.
    void HexMenuRequested(const QPoint& globalPos);
    // Esc with the "ESC" option on: the program is to end.
    void ExitRequested();

protected:
    QWidget* FocusControl() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control's state notice: caption and status bar follow it.
    void HexStateChanged();
    int Run(QDialog& dialog);

    THexEditor* m_hex = nullptr;   // a child: deleted after the page, which refers to its document
    TPageHex* m_hexPage = nullptr; // the page, owned by the base
    TDialogRunner m_runDialog;
};
