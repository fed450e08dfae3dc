// The version numbers taken from the build, the Help menu's addresses and mails, and the tips file.

#include "update/uVersion.h"
#include "base/uConfig.h"
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace
{
// A built version string with the file version, number and code expected from it.
struct TVersionCase {
    const char* Name;
    const char* Built;
    const char* FileVersion;
    int Number;
    const char* Code;
};

class VersionNumbersTest : public ::testing::TestWithParam<TVersionCase>
{
};

TEST_P(VersionNumbersTest, DerivesFileVersionNumberAndCode)
{
    const TVersionCase& c = GetParam();
    const TVersion version = TVersion::FromProductVersion(QStringLiteral("Tessary"), c.Built);
    EXPECT_EQ(version.ProductVersion, QLatin1String(c.Built));
    EXPECT_EQ(version.FileVersion, QLatin1String(c.FileVersion));
    EXPECT_EQ(version.VersionNumber, c.Number);
    EXPECT_EQ(version.VersionCode, QLatin1String(c.Code));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionNumbersTest,
    ::testing::Values(TVersionCase{"four_parts_as_the_spec_example", "3.3.2.8", "3.3.2.8", 3328,
                                   "bht3328"},
                      TVersionCase{"three_parts_padded", "3.1.0", "3.1.0.0", 3100, "bht3100"},
                      TVersionCase{"two_parts_padded", "4.2", "4.2.0.0", 4200, "bht4200"},
                      TVersionCase{"fifth_part_dropped", "1.2.3.4.5", "1.2.3.4", 1234, "bht1234"},
                      TVersionCase{"no_number_gives_zero", "beta", "beta.0.0.0", 0, "bht0"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(VersionTest, TheRunningProgramsVersionComesFromTheBuild)
{
    // The running program's version must match the build's version string and give a positive
    // number.
    const TVersion& version = GetVersion();
    EXPECT_EQ(version.Title, QLatin1String(cProductName));
    EXPECT_EQ(version.ProductVersion, ProgramVersion());
    EXPECT_EQ(version.VersionNumber, VersionNumberOf(FourPartVersion(ProgramVersion())));
    EXPECT_GT(version.VersionNumber, 0);
}

TEST(VersionTest, MailLinkWritesTheSubjectsBlanksAsPercent20)
{
    const TVersion version = TVersion::FromProductVersion(QStringLiteral("Brennsholt Tessary"),
                                                          QStringLiteral("3.3.2.8"));
    // Blanks in the subject are written as %20 in the mail link, and v comes directly before the
    // version.
    EXPECT_EQ(version.MailLink, QStringLiteral("mailto:") + QLatin1String(cSupportMail) +
                                    QStringLiteral("?subject=Brennsholt%20Tessary%20v3.3.2.8"));
}

TEST(VersionTest, DottedVersionPutsADotBetweenDigits)
{
    EXPECT_EQ(DottedVersion(QStringLiteral("3329")), QStringLiteral("3.3.2.9"));
    EXPECT_EQ(DottedVersion(QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(DottedVersion(QString()), QString());
}

class HelpAddressTest : public TIsolatedTest
{
protected:
    TVersion Version =
        TVersion::FromProductVersion(QStringLiteral("Tessary"), QStringLiteral("3.3.2.8"));
};

TEST_F(HelpAddressTest, PagesCarryTheVersionCode)
{
    // Each page URL appends the version code as the query; the forum address carries none.
    EXPECT_EQ(CompanyPageUrl(Version),
              QLatin1String(cCompanyWebSite) + QStringLiteral("/?bht3328"));
    EXPECT_EQ(FaqPageUrl(Version),
              QLatin1String(cProductWebSite) + QStringLiteral("/faq.php?bht3328"));
    EXPECT_EQ(OnlinePageUrl(Version),
              QLatin1String(cProductWebSite) + QStringLiteral("/can.php?bht3328"));
    EXPECT_EQ(ForumPageUrl(), QLatin1String(cForumWebSite));
}

TEST_F(HelpAddressTest, AStoredProductSiteTakesThePlaceOfTheBuiltInOne)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
        registry.WriteString(QLatin1String(cProductSiteValue),
                             QStringLiteral("https://mirror.example/t/"));
        registry.CloseKey();
    }
    // The stored site wins with its trailing slash dropped, so FaqPageUrl does not double the
    // slash.
    EXPECT_EQ(ProductWebSite(), QStringLiteral("https://mirror.example/t"));
    EXPECT_EQ(FaqPageUrl(Version), QStringLiteral("https://mirror.example/t/faq.php?bht3328"));
}

TEST_F(HelpAddressTest, AProductSiteOfAnotherTypeIsIgnored)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
    // A value of integer type under the site's name is ignored, and the built-in site is used.
    registry.WriteInteger(QLatin1String(cProductSiteValue), 5);
    registry.CloseKey();
    EXPECT_EQ(ProductWebSite(), QLatin1String(cProductWebSite));
}

TEST_F(HelpAddressTest, MailsCarryVersionSystemTopicAndUser)
{
    const struct {
        TMailTopic Topic;
        const char* Paragraph;
    } topics[] = {
        {TMailTopic::mtBug, "and would like to report a bug\r\n\r\nThe bug description:\r\n\r\n"
                            "Steps to reproduce the bug:\r\n"},
        {TMailTopic::mtFeatures, "and would like to suggest new features"},
        {TMailTopic::mtInfo, "and would like to request information"},
        {TMailTopic::mtTip, "and would like to suggest a new Tip of the Day"},
    };
    // Each topic's body uses CRLF breaks, contains product, version and system on one line,
    // includes the topic's paragraph, and ends with the user's name.
    for (const auto& topic : topics) {
        const QString body = MailBody(topic.Topic, Version, QStringLiteral("Debian 12 (linux 6.1)"),
                                      QStringLiteral("Ann Smith"));
        EXPECT_TRUE(body.contains(QStringLiteral("Tessary v3.3.2.8 on Debian 12 (linux 6.1)\r\n")))
            << body;
        EXPECT_TRUE(body.contains(QLatin1String(topic.Paragraph))) << body;
        EXPECT_TRUE(body.endsWith(QStringLiteral("Ann Smith\r\n"))) << body;

        // The link opens as a mail to the support address with subject and body intact.
        const QUrl url =
            QUrl::fromEncoded(MailUrl(topic.Topic, Version, QStringLiteral("Debian 12 (linux 6.1)"),
                                      QStringLiteral("Ann Smith & Co"))
                                  .toUtf8());
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url.path(), QLatin1String(cSupportMail));
        // The user string contains an ampersand, which would split the query unless encoded;
        // decoding the body must give back exactly the text MailBody builds.
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                  QStringLiteral("Tessary v3.3.2.8"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  MailBody(topic.Topic, Version, QStringLiteral("Debian 12 (linux 6.1)"),
                           QStringLiteral("Ann Smith & Co")));
    }
}

TEST_F(HelpAddressTest, TipsComeFromTheUsersCopyFirstWithoutBlankLines)
{
    // Program and user folders under the test folder; both paths end with a slash so a file name
    // can be appended.
    const QString program = TestFolder() + QStringLiteral("/install/");
    const QString user = TestFolder() + QStringLiteral("/data/");
    WriteFile(QStringLiteral("install/tessary.tips"), "Shipped one\n\nShipped two\n");
    // With only the shipped copy present, its lines come back without the blank line.
    EXPECT_EQ(LoadTips(user, program), (QStringList{"Shipped one", "Shipped two"}));

    // Once the user's copy exists it is read instead: CRLF breaks split lines, the trailing blank
    // is trimmed and the blank-only line is dropped.
    WriteFile(QStringLiteral("data/tessary.tips"), "Mine \r\n   \r\nMine too\r\n");
    EXPECT_EQ(TipsFilePath(user, program), user + QStringLiteral("tessary.tips"));
    EXPECT_EQ(LoadTips(user, program), (QStringList{"Mine", "Mine too"}));
}

TEST_F(HelpAddressTest, NoTipsFileGivesNoTips)
{
    // Neither folder has a file, so the result is an empty list.
    EXPECT_TRUE(LoadTips(TestFolder() + QStringLiteral("/a/"), TestFolder() + QStringLiteral("/b/"))
                    .isEmpty());
}

TEST(TipsFileTest, TheShippedTipsFileHasTips)
{
    const QString data = QStringLiteral(TESSARY_SOURCE_DIR "/data/");
    // The user folder does not exist, so the shipped file in the source tree's data folder is
    // read; it must hold at least ten tips.
    EXPECT_GE(LoadTips(QStringLiteral("/nonexistent/"), data).size(), 10);
}
} // namespace
