// Check For New Version as a user sees it, against a local server.

#include "update/dlgCheckNewVer.h"
#include "UpdateServer.h"
#include "platform/uDesktop.h"
#include "support/TestScreenshot.h"
#include "support/TestSupport.h"
#include "update/uUpdateCheck.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
class CheckNewVersionDialogTest : public TIsolatedTest
{
protected:
    // Plain HTTP is enabled because the local server has no TLS. Message boxes are redirected into
    // Boxes and answered with IDOK, so none blocks the test; TearDown undoes both in reverse
    // order.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        TUpdateCheck::AllowPlainHttpForTests(true);
        m_previousBox = SetMessageBoxHandler([this](const QString&, const QString& text, int) {
            Boxes.append(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previousBox);
        TUpdateCheck::AllowPlainHttpForTests(false);
        TIsolatedTest::TearDown();
    }

    TUpdateServer Server;
    // URLs handed to the opener callback given to the dialog, recorded instead of being opened.
    QList<QUrl> Opened;
    QStringList Boxes;

private:
    TMessageBoxHandler m_previousBox;
};

TEST_F(CheckNewVersionDialogTest, ShowsTheLogAndTheDownloadButtonThatOpensTheAddress)
{
    const QString download = Server.Site() + QStringLiteral("/get/tessary-3.3.2.9.tar.gz");
    // Five lines: version number, name, size, a download address on the server's own host, and a
    // message.
    Server.Answer("200 OK", "3329\nspring\n2345\n" + download.toLatin1() + "\nThanks\n");
    TDialogNewVersion dialog(nullptr, [this](const QUrl& url) {
        Opened.append(url);
        return true;
    });
    dialog.Check().SetSite(Server.Site());
    dialog.show();
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral(" - Check For New Version")));
    // The button stays hidden until the answer arrives; WaitFor then polls until it shows.
    EXPECT_FALSE(dialog.DownloadButton()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return dialog.DownloadButton()->isVisible(); }));
    EXPECT_EQ(dialog.DownloadButton()->text(), QStringLiteral("Download newest version - 2345Kb"));
    EXPECT_TRUE(dialog.DownloadButton()->font().bold());
    const QString log = dialog.Log()->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Loading...\nReceived "))) << log;
    EXPECT_TRUE(log.contains(QStringLiteral("New version was found 3.3.2.9 (spring)\n") + download))
        << log;
    Screenshot(dialog, QStringLiteral("update-check-new-version"));

    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    // Clicking hands exactly the received address to the opener; the dialog then closes with an OK
    // result and shows no box.
    EXPECT_EQ(Opened, QList<QUrl>{QUrl(download)});
    EXPECT_EQ(dialog.result(), cResultOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(CheckNewVersionDialogTest, NoButtonForADownloadOnAnotherHost)
{
    Server.Answer("200 OK", "3329\nspring\n2345\nhttps://elsewhere.example/t.tgz\nThanks\n");
    TDialogNewVersion dialog(nullptr, [this](const QUrl& url) {
        Opened.append(url);
        return true;
    });
    dialog.Check().SetSite(Server.Site());
    dialog.show();
    ASSERT_TRUE(
        WaitFor([&] { return dialog.Log()->toPlainText().contains(QStringLiteral("refused")); }));
    // Waits a little longer after the refusal, so a button shown late would still be caught.
    QTest::qWait(20);
    EXPECT_FALSE(dialog.DownloadButton()->isVisible());
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(CheckNewVersionDialogTest, CloseAbortsAHangingRequestAndTheDialogStaysUsable)
{
    // The server records the request but never answers.
    Server.Hang();
    TDialogNewVersion dialog;
    dialog.Check().SetSite(Server.Site());
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return !Server.Requests().isEmpty(); }));
    EXPECT_TRUE(dialog.Check().IsRunning());
    // The window still answers while the request waits.
    EXPECT_EQ(dialog.Log()->toPlainText(), QStringLiteral("Loading..."));
    // Close must abort the pending request; the wait afterwards shows that no late reply or error
    // reaches a message box.
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Check().IsRunning());
    QTest::qWait(50);
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(CheckNewVersionDialogTest, AConnectionFailureGoesToTheErrorMessage)
{
    const QString site = Server.Site();
    // The port is taken first, then the server stops listening, so the connection fails.
    Server.close(); // nothing listens there any more
    TDialogNewVersion dialog;
    dialog.Check().SetSite(site);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return !Boxes.isEmpty(); }));
    EXPECT_FALSE(Boxes.first().isEmpty());
    // The error goes to a message box while the dialog stays open.
    EXPECT_TRUE(dialog.isVisible());
}
} // namespace
