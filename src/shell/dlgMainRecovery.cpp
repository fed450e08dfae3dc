// The main window's snapshots of unsaved pages and the recovery list at start.

#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "recovery/dlgRecovery.h"
#include "recovery/uRecoveryManager.h"
#include "shell/dlgMain.h"

#include <QTimer>

TRecoveryDialog* TMainDialog::RecoveryDialog() const
{
    return m_recoveryDialog;
}

// Does nothing when snapshots are off in the General options.
void TMainDialog::StartRecovery()
{
    const TGeneralOptions& general = GetApplicationOptions().General();
    if (!general.Snapshots())
        return;
    m_recovery = new TRecoveryManager(m_pages, this);
    m_recovery->SetDelay(general.SnapshotDelay());
    QString error;
    // On a failed start the manager is deleted and the reason kept in m_recoveryWarning, shown
    // later by OfferRecovery rather than here.
    if (!m_recovery->Start(RecoveryFolder(), &error)) {
        delete m_recovery;
        m_recovery = nullptr;
        m_recoveryWarning = QStringLiteral("Unsaved pages are not kept for recovery after a "
                                           "crash:\n%1")
                                .arg(error);
        return;
    }
    // The worker is registered only after a successful start; FinishRecovery unregisters it before
    // calling Finish.
    m_workers.Register(&m_recovery->Worker());
    connect(m_recovery, &TRecoveryManager::WriteFailed, this, [](const QString& reason) {
        ShowMessageBox(QStringLiteral("Warning"),
                       QStringLiteral("A snapshot of an unsaved page could not be written; unsaved "
                                      "work may be lost in a crash.\n%1")
                           .arg(reason),
                       MB_OK | MB_ICONWARNING);
    });
}

void TMainDialog::FinishRecovery()
{
    if (!m_recovery)
        return;
    m_workers.Unregister(&m_recovery->Worker());
    m_recovery->Finish();
}

void TMainDialog::OfferRecovery()
{
    if (!m_recoveryWarning.isEmpty()) {
        // std::exchange empties the stored warning, so it is shown once.
        const QString warning = std::exchange(m_recoveryWarning, QString());
        ShowMessageBox(QStringLiteral("Warning"), warning, MB_OK | MB_ICONWARNING);
    }
    // Only one recovery dialog at a time; a second call while it is open does nothing more.
    if (m_recoveryDialog)
        return;
    auto claim = std::make_unique<TRecoveryClaim>();
    QString error;
    const QList<TOrphanSnapshot> found =
        claim->Scan(RecoveryFolder(), m_recovery ? m_recovery->SessionFolder() : QString(), &error);
    if (!error.isEmpty())
        ShowMessageBox(QStringLiteral("Warning"),
                       QStringLiteral("The snapshots of unsaved work are not read:\n%1").arg(error),
                       MB_OK | MB_ICONWARNING);
    Log(QStringLiteral("recovery\t%1").arg(found.size()));
    // With nothing found, empty sessions are removed and the claim is freed with no dialog.
    if (found.isEmpty()) {
        claim->RemoveEmptySessions();
        return;
    }
    // The dialog takes ownership of the claim and deletes itself on close.
    m_recoveryDialog = new TRecoveryDialog(m_pages, m_recovery, std::move(claim), found, this);
    m_recoveryDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_recoveryDialog, &QDialog::finished, this, [this] { UpdateStatusBar(); });
    m_recoveryDialog->show();
}
