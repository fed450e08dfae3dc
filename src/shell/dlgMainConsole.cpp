// TMainDialog: the console panel, its Run and Stop commands, and how it follows the active
// document's folder.

#include "base/uCommandNames.h"
#include "console/pnlConsole.h"
#include "documents/uPageEditor.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "shell/wdgEventHook.h"

#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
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
