/*
 * Builds the About box from the version record: one rich-text label with the title, product and
 * file versions, version code, the Qt version and CPU architecture of the build and two links,
 * plus an OK button that closes with cResultOk. Version strings are HTML-escaped before they go
 * into the markup, while the site address and mail text are constants. The label lets the user
 * follow links, which open externally.
 */
#include "update/dlgAbout.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "update/uVersion.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

TDialogAbout::TDialogAbout(QWidget* parent)
    : TDialogSimple(QStringLiteral("About %1").arg(GetVersion().Title),
                    QStringLiteral("A programmer's and web author's text editor."), parent)
{
    setObjectName(QStringLiteral("dlgAbout"));
    const TVersion& version = GetVersion();
    auto* info = new QLabel(this);
    info->setObjectName(QStringLiteral("lblVersion"));
    info->setTextFormat(Qt::RichText);
    info->setTextInteractionFlags(Qt::TextBrowserInteraction);
    info->setOpenExternalLinks(true);
    const QString site = QLatin1String(cCompanyWebSite);
    const QString mail = QLatin1String(cSupportMail);
    // %7 appears twice, so the site address is both the link target and its text; the mail link's
    // target comes from the version record.
    info->setText(QStringLiteral("<p><b>%1</b> %2</p>"
                                 "<p>Version %3 (%4), built with Qt %5 for %6</p>"
                                 "<p><a href=\"%7\">%7</a><br><a href=\"%8\">%9</a></p>")
                      .arg(version.Title.toHtmlEscaped(), version.ProductVersion.toHtmlEscaped(),
                           version.FileVersion.toHtmlEscaped(), version.VersionCode.toHtmlEscaped(),
                           QString::fromLatin1(QT_VERSION_STR), QSysInfo::buildCpuArchitecture(),
                           site, version.MailLink.toHtmlEscaped(), mail));
    Panel()->addWidget(info);
    QPushButton* ok = AddFooterButton(QStringLiteral("OK"), cResultOk, "btnOK");
    ok->setDefault(true);
}
