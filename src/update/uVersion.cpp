/*
 * Builds the program's version record from the build's product version and derives from it the
 * Help menu's addresses and mail texts; it also reads the product site from the settings store,
 * the user's name from the password database and the tips file. GetVersion makes one TVersion on
 * its first call through FromProductVersion, which chains FourPartVersion and VersionNumberOf. The
 * page addresses append VersionCode to a site, and MailUrl appends the percent-encoded MailBody to
 * MailLink. ProductWebSite reads the store again on every call, so the FAQ and online pages follow
 * a changed value.
 */
#include "update/uVersion.h"

#include "base/uConfig.h"
#include "platform/uSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>
#include <exception>
#include <pwd.h>
#include <unistd.h>

namespace
{
// Strips every trailing slash, not only one, so a stored site ending in "//" loses both and page
// paths can be appended with a single "/".
QString WithoutTrailingSlash(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}
} // namespace

QString FourPartVersion(const QString& version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    for (QString& part : parts)
        if (part.isEmpty())
            part = QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

int VersionNumberOf(const QString& fileVersion)
{
    QString digits = fileVersion;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    // toInt fails on an empty string, a non-digit or a value beyond int, and a leading minus gives
    // a negative number; each of these yields 0.
    return ok && number >= 0 ? number : 0;
}

QString DottedVersion(const QString& digits)
{
    QString dotted;
    // Each character becomes its own part, so a number whose parts had several digits does not
    // come back: "31000" gives "3.1.0.0.0". An empty input gives an empty string.
    for (const QChar digit : digits) {
        if (!dotted.isEmpty())
            dotted += QLatin1Char('.');
        dotted += digit;
    }
    return dotted;
}

TVersion TVersion::FromProductVersion(const QString& title, const QString& productVersion)
{
    TVersion version;
    version.Title = title;
    version.ProductVersion = productVersion;
    version.FileVersion = FourPartVersion(productVersion);
    version.VersionNumber = VersionNumberOf(version.FileVersion);
    // The code is built from the number, not from FileVersion, so a version that fails to parse
    // gives "bht0".
    version.VersionCode = QStringLiteral("bht") + QString::number(version.VersionNumber);
    QString subject = title + QStringLiteral(" v") + version.FileVersion;
    // Only blanks are encoded; any other character of the title enters the mailto subject as it
    // is.
    subject.replace(QLatin1Char(' '), QStringLiteral("%20"));
    version.MailLink = QStringLiteral("mailto:") + QLatin1String(cSupportMail) +
                       QStringLiteral("?subject=") + subject;
    return version;
}

const TVersion& GetVersion()
{
    // A function-local static is initialised once, by the first caller, so later changes to the
    // settings cannot alter the version record.
    static const TVersion version =
        TVersion::FromProductVersion(QString::fromLatin1(cProductName), ProgramVersion());
    return version;
}

QString ProductWebSite()
{
    QString site;
    try {
        TRegistry registry;
        if (registry.OpenKeyReadOnly(SettingsRoot())) {
            if (registry.ValueExists(QLatin1String(cProductSiteValue)))
                site = registry.ReadString(QLatin1String(cProductSiteValue)).trimmed();
            registry.CloseKey();
        }
    } catch (const std::exception&) {
        site.clear(); // a value of another type: the built-in address
    }
    // An unset, missing, blank or unreadable value all fall back to the built-in address.
    if (site.isEmpty())
        site = QLatin1String(cProductWebSite);
    return WithoutTrailingSlash(site);
}

QString CompanyPageUrl(const TVersion& version)
{
    return QLatin1String(cCompanyWebSite) + QStringLiteral("/?") + version.VersionCode;
}

QString FaqPageUrl(const TVersion& version)
{
    return ProductWebSite() + QStringLiteral("/faq.php?") + version.VersionCode;
}

QString OnlinePageUrl(const TVersion& version)
{
    return ProductWebSite() + QStringLiteral("/can.php?") + version.VersionCode;
}

QString ForumPageUrl()
{
    return QLatin1String(cForumWebSite);
}

QString SystemDescription()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
}

QString MailBody(TMailTopic topic, const TVersion& version, const QString& system,
                 const QString& userName)
{
    QString paragraph;
    // The switch has no default; each of the four topics sets the paragraph.
    switch (topic) {
    case TMailTopic::mtBug:
        paragraph = QStringLiteral("and would like to report a bug\r\n\r\n"
                                   "The bug description:\r\n\r\n"
                                   "Steps to reproduce the bug:\r\n");
        break;
    case TMailTopic::mtFeatures:
        paragraph = QStringLiteral("and would like to suggest new features\r\n\r\n"
                                   "My suggestions:\r\n");
        break;
    case TMailTopic::mtInfo:
        paragraph = QStringLiteral("and would like to request information\r\n\r\n"
                                   "My question:\r\n");
        break;
    case TMailTopic::mtTip:
        paragraph = QStringLiteral("and would like to suggest a new Tip of the Day\r\n\r\n"
                                   "The tip:\r\n");
        break;
    }
    // The three-argument arg replaces %1 to %3 in one pass, so a "%" inside the title or the
    // system text is not substituted again.
    return QStringLiteral("Hello,\r\n\r\nI use %1 v%2 on %3\r\n")
               .arg(version.Title, version.FileVersion, system) +
           paragraph + QStringLiteral("\r\n\r\nBest regards,\r\n") + userName +
           QStringLiteral("\r\n");
}

QString MailUrl(TMailTopic topic, const TVersion& version, const QString& system,
                const QString& userName)
{
    // Every byte outside the unreserved set is encoded, "\r\n" as "%0D%0A" among them, so the
    // result is plain ASCII and fromLatin1 loses nothing.
    const QByteArray body = QUrl::toPercentEncoding(MailBody(topic, version, system, userName));
    return version.MailLink + QStringLiteral("&body=") + QString::fromLatin1(body);
}

QString UserDisplayName()
{
    // getpwuid answers null when the user has no entry; the code then falls through to the
    // environment.
    if (const passwd* entry = getpwuid(getuid())) {
        // The first field of the comment is the full name; the others are rooms and telephones.
        const QString gecos = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "");
        // Only the text before the first comma is used; a blank first field falls back to the
        // login name.
        const QString fullName = gecos.section(QLatin1Char(','), 0, 0).trimmed();
        if (!fullName.isEmpty())
            return fullName;
        if (entry->pw_name && *entry->pw_name)
            return QString::fromLocal8Bit(entry->pw_name);
    }
    // The USER variable, or an empty string when it is unset.
    return qEnvironmentVariable("USER");
}

QString TipsFilePath(const QString& userDataFolder, const QString& programFolder)
{
    const QString userCopy = QDir(userDataFolder).filePath(QLatin1String(cTipsFile));
    // isFile makes a folder of that name count as no copy.
    if (QFileInfo(userCopy).isFile())
        return userCopy;
    return QDir(programFolder).filePath(QLatin1String(cTipsFile));
}

QStringList LoadTips(const QString& userDataFolder, const QString& programFolder)
{
    QFile file(TipsFilePath(userDataFolder, programFolder));
    // A file that cannot be opened gives no tips, as a missing one does.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList tips;
    // The whole file is read as UTF-8 and split at "\n"; trimming removes the "\r" of "\r\n"
    // endings, and blank lines are dropped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString tip = QString::fromUtf8(line).trimmed();
        if (!tip.isEmpty())
            tips.append(tip);
    }
    return tips;
}
