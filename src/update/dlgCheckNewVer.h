#pragma once

// Check For New Version: a log of the exchange with the product web site and, when a newer
// version is offered, a button that opens its download address in the browser.

#include "platform/dlgSimple.h"

#include <QUrl>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTimer;
class TUpdateCheck;

class TDialogNewVersion : public TDialogSimple
{
    Q_OBJECT
public:
    using TUrlOpener = std::function<bool(const QUrl&)>;
    // The request starts 500 ms after the dialog is made. opener: how the download address is
    // opened; the desktop's browser when empty.
    explicit TDialogNewVersion(QWidget* parent = nullptr, TUrlOpener opener = {});

    TUpdateCheck& Check() const { return *m_check; }
    QPlainTextEdit* Log() const { return memLog; }
    QPushButton* DownloadButton() const { return btnDownload; }
    QPushButton* CloseButton() const { return btnClose; }

protected:
    void reject() override;

private:
    void AddLine(const QString& line);
    void CheckFinished();
    void Download();

    TUpdateCheck* m_check = nullptr; // a child
    TUrlOpener m_openUrl;
    QTimer* tmrStart = nullptr;
    QPlainTextEdit* memLog = nullptr;
    QPushButton* btnDownload = nullptr;
    QPushButton* btnClose = nullptr;
};
