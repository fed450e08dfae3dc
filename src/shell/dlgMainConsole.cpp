// TMainDialog: the console panel, its Run and Stop commands, and how it follows the active
// document's folder.

#include "base/uCommandNames.h"
#include "console/pnlConsole.h"
#include "documents/uPageEditor.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "shell/wdgEventHook.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>

void TMainDialog::CreateConsoleActions()
{
    TActionList& actions = Actions();
    QAction* run = actions.Add(
        cmd::actFormatRunConsole, QStringLiteral("Run"), {},
        [this] {
            pnlConsole->SetUserStarted();
            pnlConsole->Run(pnlConsole->CommandBox()->currentText());
        },
        [this](QAction& action) { action.setEnabled(!pnlConsole->IsRunning()); });
    QAction* stop = actions.Add(
        cmd::actFormatStopConsole, QStringLiteral("Stop"), {}, [this] { pnlConsole->Stop(); },
        [this](QAction& action) { action.setEnabled(pnlConsole->IsRunning()); });
    stop->setEnabled(false);

    pnlConsole = new TConsolePanel(run, stop, this);
    addDockWidget(Qt::BottomDockWidgetArea, pnlConsole);
    pnlConsole->hide();

    actions.Add(
        cmd::actViewConsole, QStringLiteral("Console"), QKeySequence(Qt::Key_F12),
        [this] { SetConsoleVisible(pnlConsole->isHidden()); },
        [this](QAction& action) { action.setChecked(!pnlConsole->isHidden()); }, true);

    // The panel cannot be closed while a run goes on; closing it gives the focus back.
    pnlConsole->installEventFilter(new TEventHook(pnlConsole, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::Close && pnlConsole->IsRunning()) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::Hide)
            setFocus();
        return false;
    }));

    // Ctrl+Tab, when it is released, moves the focus between the console and the text: from the
    // command box to the active text editor, and from anywhere else in this window to the command
    // box while the panel shows.
    qApp->installEventFilter(new TEventHook(this, [this](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab || !(key->modifiers() & Qt::ControlModifier) ||
            key->isAutoRepeat())
            return false;
        // The release goes to the focus widget first and then up its parents: act once.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget != QApplication::focusWidget() || widget->window() != this)
            return false;
        QComboBox* box = pnlConsole->CommandBox();
        if (widget == box || box->isAncestorOf(widget)) {
            if (TPageEditor* page = m_pages.ActiveEditorPage())
                page->Focus();
            return true;
        }
        if (pnlConsole->isHidden() || !box->isEnabled())
            return false;
        box->setFocus(Qt::ShortcutFocusReason);
        return true;
    }));
}

void TMainDialog::SetConsoleVisible(bool visible)
{
    if (pnlConsole->isHidden() != visible)
        return;
    pnlConsole->setVisible(visible);
    if (!visible)
        return;
    const TPageEditor* page = m_pages.ActiveEditorPage();
    if (page && !page->IsUntitled())
        pnlConsole->FollowFolder(QFileInfo(page->GetFileName()).absolutePath());
    else if (!pnlConsole->IsRunning())
        pnlConsole->Run(QString());
}

void TMainDialog::ConsoleFollowActivePage()
{
    if (!pnlConsole || pnlConsole->isHidden())
        return;
    const TPageEditor* page = m_pages.ActiveEditorPage();
    if (!page || page->IsUntitled())
        return;
    const QString folder = QFileInfo(page->GetFileName()).absolutePath();
    if (folder == pnlConsole->Runner().Folder())
        return;
    if (pnlConsole->IsRunning())
        pnlConsole->Runner().SetFolder(folder);
    else
        pnlConsole->FollowFolder(folder);
}

void TMainDialog::ConsoleExecute(const QString& command)
{
    SetConsoleVisible(true);
    // A run of the panel's own (following a folder) gives way to the script's.
    pnlConsole->SetUserStarted();
    pnlConsole->Run(command);
    QEventLoop loop;
    const auto connection =
        connect(pnlConsole, &TConsolePanel::RunFinished, &loop, &QEventLoop::quit);
    if (pnlConsole->IsRunning())
        loop.exec();
    disconnect(connection);
}

QString TMainDialog::ConsoleText() const
{
    return pnlConsole->Text();
}
