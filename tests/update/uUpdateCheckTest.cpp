// The update check's answer, its addresses, and the whole exchange against a local server.

#include "update/uUpdateCheck.h"
#include "UpdateServer.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace
{
// One answer body with the kind and fields it must parse into; the size field is not compared
// here.
struct TAnswerCase {
    const char* Name;
    const char* Body;
    TUpdateAnswer::TKind Kind;
    const char* Version;
    const char* Url;
    const char* Message;
};

class UpdateAnswerTest : public ::testing::TestWithParam<TAnswerCase>
{
};

TEST_P(UpdateAnswerTest, ReadsTheLines)
{
    const TAnswerCase& c = GetParam();
    const TUpdateAnswer answer = ParseUpdateAnswer(QByteArray(c.Body));
    EXPECT_EQ(answer.Kind, c.Kind);
    EXPECT_EQ(answer.Version, QLatin1String(c.Version));
    EXPECT_EQ(answer.Url, QLatin1String(c.Url));
    EXPECT_EQ(answer.Message, QLatin1String(c.Message));
}

using K = TUpdateAnswer::TKind;
// Only five lines mean a new version and only two lines mean none. A single final break, LF or
// CRLF, is allowed, but a blank sixth line, three lines, five blank lines or an empty body all
// give akNothing with empty fields.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateAnswerTest,
    ::testing::Values(
        TAnswerCase{"five_lines_new_version", "3329\nbeta\n2048\nhttps://x/d.tar\nHello",
                    K::akNewVersion, "3329", "https://x/d.tar", "Hello"},
        TAnswerCase{"five_lines_crlf_and_final_break", "3329\r\nb\r\n1\r\nhttps://x/\r\nmsg\r\n",
                    K::akNewVersion, "3329", "https://x/", "msg"},
        TAnswerCase{"two_lines_no_new_version", "https://x/news\nUp to date\n", K::akNoNewVersion,
                    "", "https://x/news", "Up to date"},
        TAnswerCase{"empty", "", K::akNothing, "", "", ""},
        TAnswerCase{"only_blanks", " \n\t\n \n \n ", K::akNothing, "", "", ""},
        TAnswerCase{"three_lines", "a\nb\nc", K::akNothing, "", "", ""},
        TAnswerCase{"five_lines_and_a_blank_sixth", "1\n2\n3\n4\n5\n\n", K::akNothing, "", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(UpdateAddressTest, RequestNamesProductAndVersionNumber)
{
    // The site's trailing slash is not doubled, and the query carries the product name and the
    // numeric version.
    EXPECT_EQ(UpdateRequestUrl(QStringLiteral("https://a.example/"), 3328).toString(),
              QStringLiteral("https://a.example/check_ver.php?product=tessary&ver=3328"));
}

TEST(UpdateAddressTest, DownloadOnlyOverHttpOnTheProductsHost)
{
    // The site is written with capitals, so the host comparison must ignore case.
    const QString site = QStringLiteral("https://Tessary.example");
    const struct {
        const char* Url;
        bool Allowed;
    } cases[] = {
        {"https://tessary.example/files/t.tar.gz", true},
        {"http://TESSARY.example:8080/t.deb", true},
        {"https://evil.example/t.tar.gz", false},
        {"https://tessary.example.evil.example/t", false},
        {"https://user@tessary.example/t", false},
        {"ftp://tessary.example/t", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // Allowed: http or https on the site's host, in any case and on any port. Refused: another
    // host, a host that only begins with the site's host, a user part, other schemes, and an empty
    // URL.
    for (const auto& c : cases)
        EXPECT_EQ(IsProductDownloadUrl(QUrl(QLatin1String(c.Url)), site), c.Allowed) << c.Url;
}

class UpdateCheckTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        // The test server speaks plain HTTP, which the check refuses unless this switch is on.
        TUpdateCheck::AllowPlainHttpForTests(true);
        // A fatal assertion in SetUp skips the test body when the server could not listen.
        ASSERT_TRUE(Server.isListening());
        Check.SetSite(Server.Site());
        // Each signal is collected, so tests can compare the whole log, the failures and how often
        // Finished fired.
        QObject::connect(&Check, &TUpdateCheck::LogLine,
                         [this](const QString& line) { Log.append(line); });
        QObject::connect(&Check, &TUpdateCheck::Failed,
                         [this](const QString& message) { Failures.append(message); });
        QObject::connect(&Check, &TUpdateCheck::Finished, [this] { ++Finished; });
    }
    void TearDown() override
    {
        TUpdateCheck::AllowPlainHttpForTests(false);
        TIsolatedTest::TearDown();
    }
    // Starts a check as version 3328 and waits for Finished; false means WaitFor gave up first.
    bool Run()
    {
        Check.Start(3328);
        return WaitFor([this] { return Finished > 0; });
    }
    static QString Stored(const char* name)
    {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(SettingsRoot()) || !registry.ValueExists(QLatin1String(name)))
            return QStringLiteral("<none>");
        return registry.ReadString(QLatin1String(name));
    }

    TUpdateServer Server;
    TUpdateCheck Check;
    QStringList Log;
    QStringList Failures;
    int Finished = 0;
};

TEST_F(UpdateCheckTest, FiveLinesOfferTheDownloadOnTheProductsHost)
{
    const QByteArray body = "3329\nspring release\n2345\n" + Server.Site().toLatin1() +
                            "/files/tessary-3.3.2.9.tar.gz\nEnjoy\n";
    Server.Answer("200 OK", body);
    ASSERT_TRUE(Run());
    ASSERT_EQ(Server.Requests().size(), 1);
    const QByteArray request = Server.Requests().first();
    // The request line carries the path and query that UpdateRequestUrl builds for version 3328,
    // followed by the fixed User-Agent header.
    EXPECT_TRUE(request.startsWith("GET /check_ver.php?product=tessary&ver=3328 HTTP/1."))
        << request.toStdString();
    EXPECT_TRUE(request.contains("User-Agent: Brennsholt\r\n")) << request.toStdString();
    // Four log lines in order: loading, the received byte count, the dotted version with its name,
    // and the download address.
    EXPECT_EQ(Log, (QStringList{
                       QStringLiteral("Loading..."),
                       QStringLiteral("Received %1 bytes").arg(body.size()),
                       QStringLiteral("New version was found 3.3.2.9 (spring release)"),
                       Server.Site() + QStringLiteral("/files/tessary-3.3.2.9.tar.gz"),
                   }));
    EXPECT_TRUE(Failures.isEmpty());
    // Size keeps the answer's third line as text.
    EXPECT_EQ(Check.Answer().Size, QStringLiteral("2345"));
    EXPECT_EQ(Check.DownloadUrl(),
              QUrl(Server.Site() + QStringLiteral("/files/tessary-3.3.2.9.tar.gz")));
    // Url and msg are stored from the answer's fourth and fifth lines.
    EXPECT_EQ(Stored("Url"), Server.Site() + QStringLiteral("/files/tessary-3.3.2.9.tar.gz"));
    EXPECT_EQ(Stored("msg"), QStringLiteral("Enjoy"));
}

TEST_F(UpdateCheckTest, ADownloadAddressOnAnotherHostIsRefused)
{
    Server.Answer("200 OK", "3329\nx\n10\nhttps://downloads.elsewhere.example/t.tar.gz\nHi\n");
    ASSERT_TRUE(Run());
    // A refused address leaves no download URL, and the last log line says why.
    EXPECT_TRUE(Check.DownloadUrl().isEmpty());
    ASSERT_FALSE(Log.isEmpty());
    EXPECT_TRUE(Log.last().contains(QStringLiteral("refused"))) << Log.join('\n');
}

TEST_F(UpdateCheckTest, TwoLinesAreStoredAndNoNewVersionIsLogged)
{
    Server.Answer("200 OK", "https://tessary.example/news\nYou have the newest version\n");
    ASSERT_TRUE(Run());
    // The last log line is the same language text that an empty answer ends with.
    EXPECT_EQ(Log.last(), LanguageText(273));
    EXPECT_EQ(Check.Answer().Kind, TUpdateAnswer::akNoNewVersion);
    EXPECT_TRUE(Check.DownloadUrl().isEmpty());
    // With two lines, the first is stored as Url and the second as msg.
    EXPECT_EQ(Stored("Url"), QStringLiteral("https://tessary.example/news"));
    EXPECT_EQ(Stored("msg"), QStringLiteral("You have the newest version"));
}

TEST_F(UpdateCheckTest, AnEmptyAnswerStoresNothing)
{
    Server.Answer("200 OK", "");
    ASSERT_TRUE(Run());
    // An empty answer is received and logged like no new version, but neither value is written.
    EXPECT_EQ(Log, (QStringList{"Loading...", "Received 0 bytes", LanguageText(273)}));
    EXPECT_EQ(Stored("Url"), QStringLiteral("<none>"));
    EXPECT_EQ(Stored("msg"), QStringLiteral("<none>"));
}

TEST_F(UpdateCheckTest, AnHttpErrorIsLoggedWithStatusAndReason)
{
    Server.Answer("404 Not Found", "no such page");
    ASSERT_TRUE(Run());
    // A status other than 200 is logged with its code and reason rather than sent through Failed,
    // and nothing is stored.
    EXPECT_EQ(Log, (QStringList{"Loading...", "Error : 404 Not Found"}));
    EXPECT_TRUE(Failures.isEmpty());
    EXPECT_EQ(Stored("Url"), QStringLiteral("<none>"));
}

TEST_F(UpdateCheckTest, AnAnswerOver64KBIsRefused)
{
    // One byte over the limit, sent with a Content-Length header.
    Server.Answer("200 OK", QByteArray(cUpdateAnswerLimit + 1, 'a'));
    ASSERT_TRUE(Run());
    // Only Loading... and the error are logged, and the answer stays akNothing.
    ASSERT_EQ(Log.size(), 2);
    EXPECT_TRUE(Log.last().startsWith(QStringLiteral("Error : the answer is larger than 64 KB")))
        << Log.last();
    EXPECT_EQ(Check.Answer().Kind, TUpdateAnswer::akNothing);
}

TEST_F(UpdateCheckTest, AnOversizedAnswerWithoutLengthIsRefusedToo)
{
    // HTTP/1.0 with no length: the body, three times the limit, runs until the connection closes,
    // so the refusal cannot come from a length header.
    Server.AnswerRaw("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" +
                     QByteArray(3 * cUpdateAnswerLimit, '\n'));
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Log.last().startsWith(QStringLiteral("Error : the answer is larger")))
        << Log.last();
}

TEST_F(UpdateCheckTest, AHangingServerTimesOutWithAMessage)
{
    Server.Hang();
    // A 300 ms timeout keeps the test short; Run still returns true, so Finished fires after the
    // timeout.
    Check.SetTimeout(300);
    ASSERT_TRUE(Run());
    ASSERT_EQ(Failures.size(), 1);
    // Exactly one failure is reported, and the check has stopped.
    EXPECT_TRUE(Failures.first().contains(QStringLiteral("did not answer"))) << Failures.first();
    EXPECT_FALSE(Check.IsRunning());
}

TEST_F(UpdateCheckTest, AbortEndsTheRequestSilently)
{
    Server.Hang();
    Check.Start(3328);
    // Waits until the request has reached the server, so Abort hits a request in flight.
    ASSERT_TRUE(WaitFor([this] { return !Server.Requests().isEmpty(); }));
    EXPECT_TRUE(Check.IsRunning());
    Check.Abort();
    EXPECT_FALSE(Check.IsRunning());
    // The wait lets any late signal arrive; Abort emits neither Finished nor Failed and logs
    // nothing after Loading....
    QTest::qWait(50);
    EXPECT_EQ(Finished, 0);
    EXPECT_TRUE(Failures.isEmpty());
    EXPECT_EQ(Log, QStringList{"Loading..."});
}

TEST_F(UpdateCheckTest, PlainHttpIsRefusedOutsideTests)
{
    // Turns the test switch off inside the test body; TearDown turns it off again anyway.
    TUpdateCheck::AllowPlainHttpForTests(false);
    Server.Answer("200 OK", "a\nb\n");
    ASSERT_TRUE(Run());
    // The plain address is refused before any request is sent, with one failure naming https, and
    // Finished still fires.
    EXPECT_TRUE(Server.Requests().isEmpty());
    ASSERT_EQ(Failures.size(), 1);
    EXPECT_TRUE(Failures.first().contains(QStringLiteral("https"))) << Failures.first();
}

TEST_F(UpdateCheckTest, TheSiteIsTheStoredProductSite)
{
    {
        // The registry is written and closed in its own block before a new check reads the stored
        // site.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
        registry.WriteString(QLatin1String(cProductSiteValue), Server.Site());
        registry.CloseKey();
    }
    TUpdateCheck check;
    // A check constructed after the write reports the stored site.
    EXPECT_EQ(check.Site(), Server.Site());
}
} // namespace
