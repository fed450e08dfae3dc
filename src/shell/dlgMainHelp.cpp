// TMainDialog: the Help menu. The documentation, the web pages and the mails open with the
// desktop's handlers; Tip of the Day, Check for New Version and About are dialogs of their own.

#include "base/uCommandNames.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "update/dlgAbout.h"
#include "update/dlgCheckNewVer.h"
#include "update/dlgTipOfDay.h"
#include "update/uVersion.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

namespace
{
// The help pages of the install folder.
QString HelpIndexFile(const QString& programFolder)
{
    // Only builds the path to help/index.html under the given folder; QDir::filePath does not
    // check that the file exists, so the F1 command checks before opening it.
    return QDir(programFolder).filePath(QStringLiteral("help/index.html"));
}
} // namespace

// When m_openUrl is set, it replaces the desktop handler for every page and mail opened here. If
// opening fails, an error box names the address and false is returned.
bool TMainDialog::OpenHelpUrl(const QUrl& url)
{
    if (m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url))
        return true;
    MessageBox(QStringLiteral("No program could be started for %1.").arg(url.toDisplayString()),
               MB_OK | MB_ICONERROR);
    return false;
}

void TMainDialog::CreateHelpActions()
{
    TActionList& actions = Actions();
    // Wraps an address getter in a slot. The getter runs on each trigger, not when the action is
    // made, so the address is built at click time.
    const auto openPage = [this](std::function<QString()> address) {
        return [this, address] { OpenHelpUrl(QUrl(address())); };
    };
    actions.Add(
        cmd::actHelpTessary, QStringLiteral("&Documentation"), QKeySequence(Qt::Key_F1), [this] {
            const QString index = HelpIndexFile(GetApplicationOptions().General().ProgramFolder());
            // A missing index file gets its own message instead of being handed to the desktop
            // handler.
            if (!QFileInfo(index).isFile()) {
                MessageBox(QStringLiteral("Help not found!"), MB_OK | MB_ICONERROR);
                return;
            }
            OpenHelpUrl(QUrl::fromLocalFile(index));
        });
    actions.Add(cmd::actHelpWWW, QStringLiteral("&Brennsholt Home Page"), {},
                openPage([] { return CompanyPageUrl(GetVersion()); }));
    actions.Add(cmd::actHelpFAQ, QStringLiteral("Frequently Asked Questions"), {},
                openPage([] { return FaqPageUrl(GetVersion()); }));
    actions.Add(cmd::actHelpOnline, QStringLiteral("On-line Documentation"), {},
                openPage([] { return OnlinePageUrl(GetVersion()); }));
    actions.Add(cmd::actHelpForum, QStringLiteral("Brennsholt Forum"), {},
                openPage([] { return ForumPageUrl(); }));

    // These two arrays are read in step by index: mails[i] takes mailCaptions[i], so a new topic
    // needs an entry at the same place in both.
    const std::pair<const char*, TMailTopic> mails[] = {
        {cmd::actHelpMailBug, TMailTopic::mtBug},
        {cmd::actHelpMailInfo, TMailTopic::mtInfo},
        {cmd::actHelpMailFeatures, TMailTopic::mtFeatures},
        {cmd::actHelpMailTip, TMailTopic::mtTip},
    };
    const char* const mailCaptions[] = {"Bug Report", "Information Request", "Suggestions",
                                        "Suggest a new Tip of The Day"};
    for (size_t i = 0; i < std::size(mails); ++i) {
        const TMailTopic topic = mails[i].second;
        actions.Add(mails[i].first, QString::fromLatin1(mailCaptions[i]), {}, [this, topic] {
            const QString link =
                MailUrl(topic, GetVersion(), SystemDescription(), UserDisplayName());
            // fromEncoded treats the link's UTF-8 bytes as already percent-encoded, so MailUrl has
            // to escape its own fields.
            OpenHelpUrl(QUrl::fromEncoded(link.toUtf8()));
        });
    }

    actions.Add(
        cmd::actHelpTips, QStringLiteral("Tip of the Day..."), {},
        [this] {
            const TGeneralOptions& general = GetApplicationOptions().General();
            const QStringList tips = LoadTips(general.UserDataFolder(), general.ProgramFolder());
            if (tips.isEmpty())
                return;
            // The first tip shown is drawn at random from 0 to tips.size() - 1; the empty check
            // above keeps the bound positive.
            TDialogTipOfDay dialog(tips, int(QRandomGenerator::global()->bounded(tips.size())),
                                   this);
            dialog.exec();
        },
        [](QAction& action) {
            // The enabling handler turns the command on only while the tips file exists, looked up
            // from the same two folders LoadTips uses.
            const TGeneralOptions& general = GetApplicationOptions().General();
            action.setEnabled(
                QFileInfo(TipsFilePath(general.UserDataFolder(), general.ProgramFolder()))
                    .isFile());
        });
    actions.Add(cmd::actHelpCheckNewVer, QStringLiteral("Check For New Version..."), {}, [this] {
        // Passing m_openUrl makes the version dialog open links through the same handler as the
        // help commands.
        TDialogNewVersion dialog(this, m_openUrl);
        dialog.exec();
    });
    actions.Add(cmd::actHelpAbout, QStringLiteral("&About Brennsholt Tessary..."), {}, [this] {
        TDialogAbout dialog(this);
        dialog.exec();
    });
    // This loop covers every action in the list, not only those added above, so any command whose
    // object name begins with actHelp lands in the Help category.
    for (QAction* action : actions.Actions())
        if (action->objectName().startsWith(QLatin1String("actHelp")))
            action->setProperty("category", QStringLiteral("Help"));
}
