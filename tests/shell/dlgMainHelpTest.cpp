// The Help menu as a user meets it: the documentation, the web pages and the mails open with the
// desktop, Tip of the Day shows the tips file, and Check For New Version asks a local server.

#include "shell/MainCommandTestSupport.h"

#include "base/uConfig.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "platform/uSettingsStore.h"
#include "support/TestScreenshot.h"
#include "update/dlgAbout.h"
#include "update/dlgCheckNewVer.h"
#include "update/dlgTipOfDay.h"
#include "update/uUpdateCheck.h"
#include "update/uVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace
{
class MainHelpTest : public TMainCommandTest
{
protected:
    void SetUp() override
    {
        TMainCommandTest::SetUp();
        // SetMessageBoxHandler returns the handler it replaces, which is kept for TearDown; while
        // a test runs, every message box is answered IDOK without showing, and its text is
        // appended to Boxes in order.
        m_previousBox = SetMessageBoxHandler([this](const QString&, const QString& text, int) {
            Boxes.append(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The previous handler is put back before the base TearDown, undoing SetUp in reverse
        // order.
        SetMessageBoxHandler(m_previousBox);
        TMainCommandTest::TearDown();
    }
    void CaptureUrls()
    {
        // Each URL a command would open with the desktop is recorded instead, and true reports
        // success to the caller. Every test calls this after ShowWindow, once Window exists.
        Window->SetUrlOpener([this](const QUrl& url) {
            Opened.append(url);
            return true;
        });
    }

    // URLs in the order the commands opened them; the tests compare whole lists, so order and
    // count both matter.
    QList<QUrl> Opened;
    QStringList Boxes;

private:
    TMessageBoxHandler m_previousBox;
};

// Runs f on the first visible dialog of the type once the event loop turns.
template<typename TDialog>
void WhenShown(std::function<void(TDialog&)> f)
{
    // The zero-delay timer fires only once the event loop turns, which for a modal dialog means
    // inside its own loop after Run has shown it. Only the first matching visible dialog gets f;
    // if none is visible at that moment, f never runs, and the test's later size or text checks
    // fail.
    QTimer::singleShot(0, [f] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<TDialog*>(widget); dialog && dialog->isVisible()) {
                f(*dialog);
                return;
            }
    });
}

TEST_F(MainHelpTest, WebPagesOpenWithTheVersionCode)
{
    ShowWindow();
    CaptureUrls();
    // The company and product pages get the version code as their query string; the forum page
    // gets none, as the expected list shows.
    const QString code = GetVersion().VersionCode;
    Run("actHelpWWW");
    Run("actHelpFAQ");
    Run("actHelpOnline");
    Run("actHelpForum");
    EXPECT_EQ(Opened, (QList<QUrl>{
                          QUrl(QLatin1String(cCompanyWebSite) + QStringLiteral("/?") + code),
                          QUrl(QLatin1String(cProductWebSite) + QStringLiteral("/faq.php?") + code),
                          QUrl(QLatin1String(cProductWebSite) + QStringLiteral("/can.php?") + code),
                          QUrl(QLatin1String(cForumWebSite)),
                      }));
}

TEST_F(MainHelpTest, MailCommandsOpenAMailToSupportWithTheirTopic)
{
    ShowWindow();
    CaptureUrls();
    Run("actHelpMailBug");
    Run("actHelpMailTip");
    ASSERT_EQ(Opened.size(), 2);
    for (const QUrl& url : Opened) {
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url.path(), QLatin1String(cSupportMail));
    }
    // FullyDecoded turns the mailto body's percent escapes back into plain text before the
    // contains checks.
    const QString bug =
        QUrlQuery(Opened[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(bug.contains(QStringLiteral("The bug description:"))) << bug;
    EXPECT_TRUE(bug.contains(GetVersion().FileVersion)) << bug;
    const QString tip =
        QUrlQuery(Opened[1]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(tip.contains(QStringLiteral("Tip of the Day"))) << tip;
}

TEST_F(MainHelpTest, DocumentationOpensTheShippedHelpPage)
{
    ShowWindow();
    CaptureUrls();
    // The program folder decides where the help page is looked for; the source tree's data folder
    // ships help/index.html, so the opened URL is a local file that exists.
    GetApplicationOptions().General().SetProgramFolder(QStringLiteral(TESSARY_SOURCE_DIR "/data"));
    EXPECT_EQ(Command("actHelpTessary").shortcut(), QKeySequence(Qt::Key_F1));
    Run("actHelpTessary");
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].isLocalFile());
    EXPECT_TRUE(Opened[0].toLocalFile().endsWith(QStringLiteral("/data/help/index.html")));
    EXPECT_TRUE(QFileInfo(Opened[0].toLocalFile()).isFile());

    // The test folder holds no help page, so no second URL is opened (the count stays 1) and the
    // one message box reads "Help not found!".
    GetApplicationOptions().General().SetProgramFolder(TestFolder());
    Run("actHelpTessary");
    EXPECT_EQ(Opened.size(), 1);
    EXPECT_EQ(Boxes, QStringList{"Help not found!"});
}

TEST_F(MainHelpTest, TipOfTheDayShowsTheUsersTipsAndIsOffWithoutAFile)
{
    ShowWindow();
    TGeneralOptions& general = GetApplicationOptions().General();
    // The install folder does not exist yet, so there is no tips file; UpdateActions recomputes
    // enabled states, which turns Tip of the Day off.
    general.SetProgramFolder(TestFolder() + QStringLiteral("/install"));
    Window->UpdateActions();
    EXPECT_FALSE(Command("actHelpTips").isEnabled());

    // A shipped tips file goes in the program folder and the user's own file in the user data
    // folder; the expectations below accept only the user's two lines, so the user file is the one
    // shown.
    WriteFile(QStringLiteral("install/tessary.tips"), "Shipped tip\n");
    QDir().mkpath(general.UserDataFolder());
    QFile mine(general.UserDataFolder() + QStringLiteral("tessary.tips"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("My first tip\nMy second tip\n");
    mine.close();
    QStringList shown;
    // The first tip is not fixed, so either user line may come first, but Next must show the other
    // one.
    WhenShown<TDialogTipOfDay>([&shown](TDialogTipOfDay& dialog) {
        shown.append(dialog.ShownText());
        dialog.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
        shown.append(dialog.ShownText());
        Screenshot(dialog, QStringLiteral("tip-of-the-day"));
        dialog.accept();
    });
    Run("actHelpTips");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(QStringList({"My first tip", "My second tip"}).contains(shown[0])) << shown[0];
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_TRUE(QStringList({"My first tip", "My second tip"}).contains(shown[1])) << shown[1];
}

TEST_F(MainHelpTest, AboutNamesTitleAndVersion)
{
    ShowWindow();
    QString text;
    WhenShown<TDialogAbout>([&text](TDialogAbout& dialog) {
        text = dialog.findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
        Screenshot(dialog, QStringLiteral("about-box"));
        dialog.accept();
    });
    Run("actHelpAbout");
    EXPECT_TRUE(text.contains(GetVersion().FileVersion)) << text;
    EXPECT_TRUE(text.contains(QLatin1String(cSupportMail))) << text;
}

TEST_F(MainHelpTest, CheckForNewVersionAgainstALocalServerShowsLogAndDownload)
{
    // A server on this machine answers as the product web site would.
    QTcpServer server;
    // Port 0 is implied, so the system picks a free port, which serverPort reports and the site
    // URL then uses.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString site = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // The reply body names a download under this same server, so clicking Download must open a URL
    // on it.
    const QByteArray body = "9999\nnew\n1234\n" + site.toLatin1() + "/t.tar.gz\nHello\n";
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, body] {
            // A reply goes out only once a chunk that holds the blank line ending the request
            // header has arrived.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            // Content-Length and Connection: close tell the client where the body ends; the socket
            // then closes after writing.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    {
        // The product site setting points the check at this server; the block scope closes the key
        // before the window reads it.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SettingsRoot(), true));
        registry.WriteString(QLatin1String(cProductSiteValue), site);
        registry.CloseKey();
    }
    // Plain http is allowed only around this Run and switched off again right after it.
    TUpdateCheck::AllowPlainHttpForTests(true);
    ShowWindow();
    CaptureUrls();
    QString log;
    // The Download button shows only after the server's reply has been read, so a repeating 20 ms
    // check stands in for the one-shot WhenShown, which would fire too early.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TDialogNewVersion*>(widget);
            if (!dialog || !dialog->isVisible() || !dialog->DownloadButton()->isVisible())
                continue;
            // Stopping first ensures the log is read and Download clicked only once.
            poll.stop();
            log = dialog->Log()->toPlainText();
            Screenshot(*dialog, QStringLiteral("check-new-version-from-menu"));
            dialog->DownloadButton()->click();
        }
    });
    poll.start();
    // At the deadline any modal dialog is closed, so Run returns and the expectations fail instead
    // of the test hanging when no reply comes.
    QTimer::singleShot(cWaitDeadlineMs, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    // Run blocks in the modal dialog until Download closes it or the deadline does.
    Run("actHelpCheckNewVer");
    TUpdateCheck::AllowPlainHttpForTests(false);
    EXPECT_TRUE(log.contains(QStringLiteral("New version was found 9.9.9.9 (new)"))) << log;
    // Download opens the file URL through the opener CaptureUrls installed.
    EXPECT_EQ(Opened, QList<QUrl>{QUrl(site + QStringLiteral("/t.tar.gz"))});
}
} // namespace
