// TMainDialog: the notification-area icon of the "ToTray" option. While it is on and the desktop
// has a system tray, the icon stays there and minimising hides the window to it; a click on the
// icon brings the window back. Without a system tray the option changes nothing.

#include "shell/dlgMain.h"

#include "base/uConfig.h"
#include "options/uApplicationOptions.h"

#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

bool TMainDialog::TrayAvailable() const
{
    return m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TMainDialog::ApplyTrayOption()
{
    const bool wanted = GetApplicationOptions().General().ToTray() && TrayAvailable();
    if (!wanted) {
        delete m_trayIcon;
        m_trayIcon = nullptr;
        return;
    }
    if (m_trayIcon)
        return;
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setIcon(QIcon::fromTheme(
        QStringLiteral("accessories-text-editor"),
        windowIcon().isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : windowIcon()));
    m_trayIcon->setToolTip(QString::fromLatin1(cProductName));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    BringToFront();
            });
    m_trayIcon->show();
}

void TMainDialog::HideToTrayWhenMinimized()
{
    if (!isMinimized() || !m_trayIcon)
        return;
    // Hidden once the state change is through: hiding inside it leaves the desktop's taskbar
    // entry behind on some window managers.
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized() || !m_trayIcon)
            return;
        m_hidingToTray = true;
        hide();
        m_hidingToTray = false;
    });
}
