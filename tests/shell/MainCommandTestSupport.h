#pragma once

// A fixture for tests that drive the main window's commands: the real window, shown and active,
// with helpers to reach a page's editor, run a command by name and count the open windows.

#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "platform/wdgSourceEditor.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Runs action on the next modal dialog of type T once it shows.
template<class T>
void WhenShown(std::function<void(T&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

class TMainCommandTest : public TIsolatedTest
{
protected:
    void TearDown() override
    {
        Window.reset();
        TIsolatedTest::TearDown();
    }

    // The window, shown and active so that its shortcuts answer keys.
    TMainDialog& ShowWindow()
    {
        // One main window at a time: the page collection follows the last one made.
        Window.reset();
        Window = std::make_unique<TMainDialog>();
        Window->show();
        QApplication::setActiveWindow(Window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        return *Window;
    }
    static TSourceEditor& EditorOf(const TPageEditor* page)
    {
        return static_cast<TFormSource*>(TMainDialog::FormOfPage(page))->Editor();
    }
    QAction& Command(const char* name) const
    {
        return Required(Window->Action(QString::fromLatin1(name)), std::string("command ") + name);
    }
    // Runs a command as a menu item would: only when its update handler enables it.
    void Run(const char* name) const
    {
        Window->UpdateActions();
        QAction* action = Window->Action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    // Lets the program go idle: the commands' update handlers run.
    static void Idle() { QCoreApplication::processEvents(); }
    int OpenWindows() const
    {
        // Closed windows are deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(Window->MdiArea()->subWindowList().size());
    }
    TPageEditor* NewPageWithText(const QString& text) const
    {
        Window->NewUntitledPage();
        TPageEditor* page = Window->Pages().ActiveEditorPage();
        if (page)
            QTest::keyClicks(&EditorOf(page), text);
        return page;
    }

    std::unique_ptr<TMainDialog> Window;
};
