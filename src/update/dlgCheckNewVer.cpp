/*
 * Shows the progress of a TUpdateCheck owned by the dialog: the check's log lines go into a
 * read-only log, failures open an error box, and when it finishes with a newer version and an
 * accepted download address the hidden Download button appears with the size. A single-shot timer
 * starts the check so that the dialog can appear first. Download opens the address with the given
 * opener or the desktop's browser and closes with cResultOk; rejecting stops the timer and aborts
 * the check first.
 */
#include "update/dlgCheckNewVer.h"

#include "base/uLanguage.h"
#include "platform/uDesktop.h"
#include "update/uUpdateCheck.h"
#include "update/uVersion.h"

#include <QDesktopServices>
#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TDialogNewVersion::TDialogNewVersion(QWidget* parent, TUrlOpener opener)
    : TDialogSimple(LanguageText(268), LanguageText(291), parent)
    , m_check(new TUpdateCheck(this))
    , m_openUrl(std::move(opener))
{
    setObjectName(QStringLiteral("dlgCheckNewVer"));
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setMinimumSize(420, 140);
    Panel()->addWidget(memLog, 1);

    btnDownload = new QPushButton(this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    QFont bold = btnDownload->font();
    bold.setBold(true);
    btnDownload->setFont(bold);
    btnDownload->hide();
    auto* downloadRow = new QHBoxLayout;
    downloadRow->addWidget(btnDownload);
    downloadRow->addStretch(1);
    Panel()->addLayout(downloadRow);
    connect(btnDownload, &QPushButton::clicked, this, &TDialogNewVersion::Download);

    btnClose = AddFooterButton(LanguageText(220), "btnClose");
    connect(btnClose, &QPushButton::clicked, this, &TDialogNewVersion::reject);

    connect(m_check, &TUpdateCheck::LogLine, this, &TDialogNewVersion::AddLine);
    connect(m_check, &TUpdateCheck::Failed, this, [this](const QString& message) {
        ShowMessageBox(LanguageText(150), message, MB_OK | MB_ICONERROR);
    });
    connect(m_check, &TUpdateCheck::Finished, this, &TDialogNewVersion::CheckFinished);

    tmrStart = new QTimer(this);
    tmrStart->setSingleShot(true);
    tmrStart->setInterval(500);
    connect(tmrStart, &QTimer::timeout, this,
            [this] { m_check->Start(GetVersion().VersionNumber); });
    tmrStart->start();
}

void TDialogNewVersion::AddLine(const QString& line)
{
    memLog->appendPlainText(line);
}

void TDialogNewVersion::CheckFinished()
{
    const TUpdateAnswer& answer = m_check->Answer();
    // The check keeps a download address only when it lies on the product site's host, so the
    // button stays hidden for any other address.
    if (answer.Kind != TUpdateAnswer::akNewVersion || m_check->DownloadUrl().isEmpty())
        return;
    btnDownload->setText(LanguageText(269) + QStringLiteral(" - ") + answer.Size +
                         QStringLiteral("Kb"));
    btnDownload->show();
}

void TDialogNewVersion::Download()
{
    const QUrl url = m_check->DownloadUrl();
    if (!url.isEmpty())
        m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
    done(cResultOk);
}

void TDialogNewVersion::reject()
{
    // Stopping the timer keeps a check from starting after the dialog was dismissed during the
    // first 500 ms.
    tmrStart->stop();
    m_check->Abort();
    TDialogSimple::reject();
}
