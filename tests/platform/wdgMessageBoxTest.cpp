// The window layer's message box: buttons, icon and default from the flags, and the handler that
// shows it for the logic.

#include "platform/wdgMessageBox.h"
#include "platform/uDesktop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace
{

// Each setter returns the handler it replaced, and TearDown reinstalls it, so every test begins
// with empty handlers.
class MessageBoxWidget : public TIsolatedTest
{
protected:
    // The handlers of the program are put back after each test: a test installs the real ones.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_box = SetMessageBoxHandler({});
        m_beep = SetBeepHandler({});
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_box);
        SetBeepHandler(m_beep);
        TIsolatedTest::TearDown();
    }

private:
    TMessageBoxHandler m_box;
    TBeepHandler m_beep;
};

} // namespace

TEST_F(MessageBoxWidget, WidgetFollowsTheFlags)
{
    // One row per flag combination, with the buttons, icon, default and escape button expected.
    const struct {
        int Flags;
        QMessageBox::StandardButtons Buttons;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButton Default;
        QMessageBox::StandardButton Escape;
    } rows[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
        {MB_OKCANCEL | MB_ICONERROR, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Critical,
         QMessageBox::Ok, QMessageBox::Cancel},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Question, QMessageBox::No, QMessageBox::No},
        {MB_YESNOCANCEL | MB_ICONWARNING, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Warning, QMessageBox::Yes, QMessageBox::Cancel},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, QMessageBox::Retry | QMessageBox::Cancel,
         QMessageBox::Information, QMessageBox::Retry, QMessageBox::Cancel},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::NoIcon,
         QMessageBox::Ignore, QMessageBox::NoButton},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Flags);
        const auto box =
            CreateMessageBox(nullptr, QStringLiteral("Cap"), QStringLiteral("<b>x</b>"), row.Flags);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Cap"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->standardButtons(), row.Buttons);
        EXPECT_EQ(box->icon(), row.Icon);
        EXPECT_EQ(box->standardButton(box->defaultButton()), row.Default);
        if (row.Escape != QMessageBox::NoButton) {
            EXPECT_EQ(box->standardButton(box->escapeButton()), row.Escape);
        }
    }
}

TEST_F(MessageBoxWidget, InstalledHandlerReturnsTheButtonClicked)
{
    // Replaces the empty handler with the real one, so ShowMessageBox opens a QMessageBox.
    InstallMessageBoxHandler();
    QString seenTitle;
    // Destroyed before seenTitle: a timer that has not fired by the end goes with it.
    QObject context;
    // A zero-delay timer fires once the box's modal event loop runs; it reads the active modal box
    // and clicks No, which ends ShowMessageBox.
    QTimer::singleShot(0, &context, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    // The No click returns IDNO, and the callback has seen the title passed in.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Question"), QStringLiteral("Go on?"),
                             MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(seenTitle, QStringLiteral("Question"));
}
