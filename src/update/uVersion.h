#pragma once

// The program's title and version numbers, taken from the build (the project version), and the
// addresses the Help menu opens with them.

#include <QString>
#include <QStringList>

struct TVersion {
    QString Title;          // the product name
    QString ProductVersion; // the project version as built: "3.1.0"
    QString FileVersion;    // the same in four parts: "3.1.0.0"
    int VersionNumber = 0;  // FileVersion without its dots, read as a decimal number: 3100
    QString VersionCode;    // "bht" + the digits of VersionNumber: "bht3100"
    // "mailto:" + the support address + "?subject=" + Title + " v" + FileVersion, every blank of
    // the subject written as "%20".
    QString MailLink;

    static TVersion FromProductVersion(const QString& title, const QString& productVersion);
};

// The version of the running program, made on the first call.
const TVersion& GetVersion();

// A version in four dot-separated parts: missing parts are "0", parts beyond the fourth dropped.
QString FourPartVersion(const QString& version);
// The digits of a version without its dots as a decimal number; 0 when they are none or too many.
int VersionNumberOf(const QString& fileVersion);
// One digit a part: "3329" becomes "3.3.2.9".
QString DottedVersion(const QString& digits);

// The product web site: the stored root value "ProductSite" when it is set, else the built-in
// address; without a trailing "/".
QString ProductWebSite();

// The Help menu's addresses.
QString CompanyPageUrl(const TVersion& version); // company site + "/?" + VersionCode
QString FaqPageUrl(const TVersion& version);     // product site + "/faq.php?" + VersionCode
QString OnlinePageUrl(const TVersion& version);  // product site + "/can.php?" + VersionCode
QString ForumPageUrl();

enum class TMailTopic { mtBug, mtFeatures, mtInfo, mtTip };
// The system the program runs on, for the mails' greeting: its name and its kernel's release.
QString SystemDescription();
// The greeting of a mail to the maker: the version, the system, the topic's paragraph and the
// user's name, with "\r\n" line breaks.
QString MailBody(TMailTopic topic, const TVersion& version, const QString& system,
                 const QString& userName);
// MailLink with the body appended, percent-encoded.
QString MailUrl(TMailTopic topic, const TVersion& version, const QString& system,
                const QString& userName);
// The user's name as the mails sign it: the full name from the password database when it has
// one, else the login name.
QString UserDisplayName();

// The tips of the day: the lines of "tessary.tips" that are not blank, read from the user data
// folder when a copy is there, else from the install folder. None when neither file loads.
QStringList LoadTips(const QString& userDataFolder, const QString& programFolder);
// Where the tips come from: the user's copy when it exists, else the install folder's file.
QString TipsFilePath(const QString& userDataFolder, const QString& programFolder);
