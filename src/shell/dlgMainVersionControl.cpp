// TMainDialog: the SVN menu's commands on the active file, run by the client of its working copy
// (svn or git). Difference and Show Log come up in a new read-only page, the output of the others
// in the console below the command lines that ran.

#include "base/uCommandNames.h"
#include "console/pnlConsole.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "platform/uDesktop.h"
#include "platform/wdgSourceEditor.h"
#include "shell/dlgMain.h"
#include "shell/wdgActionList.h"
#include "webtools/dlgCommitMessage.h"
#include "webtools/uVersionControl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <Qsci/qscilexerdiff.h>

namespace
{
struct TVcsAction {
    const char* Name;
    TVcsCommand Command;
    const char* Caption; // "%1" is the client's name where the caption names it
    bool SavesFirst;
    bool NeedsFile;
};
constexpr TVcsAction cVcsActions[] = {
    {cmd::actSVNCommit, TVcsCommand::vcCommit, "&Commit...", true, true},
    {cmd::actSVNUpdate, TVcsCommand::vcUpdate, "&Update", true, true},
    {cmd::actSVNRevert, TVcsCommand::vcRevert, "&Revert...", false, true},
    {cmd::actSVNDiff, TVcsCommand::vcDiff, "&Difference", true, true},
    {cmd::actSVNShowLog, TVcsCommand::vcShowLog, "Show &Log", false, true},
    {cmd::actSVNRepoBrowser, TVcsCommand::vcBrowser, "&Browser", false, true},
    {cmd::actSVNCheckModif, TVcsCommand::vcCheckModif, "Check for Modifications", true, true},
    {cmd::actSVNGraph, TVcsCommand::vcGraph, "Revision Graph", false, true},
    {cmd::actSVNSettings, TVcsCommand::vcSettings, "&Settings...", false, false},
    {cmd::actSVNHelp, TVcsCommand::vcHelp, "%1 &Help", false, false},
    {cmd::actSVNAbout, TVcsCommand::vcAbout, "%1 &About", false, false},
};
// The caption with the client's name put in where it names one.
QString VcsCaption(const TVcsAction& vcs, const QString& client)
{
    const QString caption = QString::fromLatin1(vcs.Caption);
    return caption.contains(QLatin1String("%1")) ? caption.arg(client) : caption;
}
} // namespace

// The update handlers ask this on every idle turn: the working copy is looked up once for each
// active file, the installed clients once a run.
TVcsKind TMainDialog::ActiveVcsKind() const
{
    const TPageEditor* page = m_pages.ActiveEditorPage();
    const QString file = page && !page->IsUntitled() ? page->GetFileName() : QString();
    if (!m_vcsKindKnown || file != m_vcsKindFile) {
        m_vcsKindFile = file;
        m_vcsKindKnown = true;
        m_vcsKind = file.isEmpty() ? TVcsKind::vkNone : WorkingCopyKind(file);
        if (m_vcsKind == TVcsKind::vkNone) {
            // Without a working copy the commands that need none use a client that is installed.
            if (!m_vcsClientsKnown) {
                m_vcsGitInstalled = !FindVcsClient(TVcsKind::vkGit).isEmpty();
                m_vcsSvnInstalled = !FindVcsClient(TVcsKind::vkSubversion).isEmpty();
                m_vcsClientsKnown = true;
            }
            m_vcsKind = m_vcsGitInstalled   ? TVcsKind::vkGit
                        : m_vcsSvnInstalled ? TVcsKind::vkSubversion
                                            : TVcsKind::vkNone;
        }
    }
    return m_vcsKind;
}

// The runner is made before any action because each update handler below asks it whether a command
// is still running.
void TMainDialog::CreateVersionControlActions()
{
    m_vcsRunner = new TVcsRunner(this);
    m_vcsRunner->setObjectName(QStringLiteral("VcsRunner"));
    TActionList& actions = Actions();
    for (const TVcsAction& vcs : cVcsActions) {
        // The lambdas keep a pointer into cVcsActions; the array has static storage, so the
        // pointer outlives every action built from it.
        const TVcsAction* entry = &vcs;
        actions.Add(
            vcs.Name, VcsCaption(vcs, QStringLiteral("Client")), {},
            [this, entry] {
                RunVersionControl(entry->Command, entry->SavesFirst, entry->NeedsFile);
            },
            [this, entry](QAction& action) {
                // Enabled only while no command runs, when the command has a titled page if it
                // needs one, and when the client of the known kind offers the command. With no
                // kind known it stays enabled, so running it can report the missing working copy
                // or client.
                const TPageEditor* page = m_pages.ActiveEditorPage();
                const TVcsKind kind = ActiveVcsKind();
                const bool hasPage = page && !page->IsUntitled();
                action.setEnabled(
                    !m_vcsRunner->IsRunning() && (!entry->NeedsFile || hasPage) &&
                    (kind == TVcsKind::vkNone || VcsHasCommand(kind, entry->Command)));
                // The text is set again on each idle turn, so a %1 caption names whichever client
                // the active file's working copy uses, and "Client" while none is known.
                action.setText(VcsCaption(*entry, kind == TVcsKind::vkNone
                                                      ? QStringLiteral("Client")
                                                      : VcsClientName(kind)));
            });
    }
    // Finished delivers the outcome of each Start call to VersionControlFinished, which restores
    // the cursor and shows the output.
    connect(m_vcsRunner, &TVcsRunner::Finished, this, &TMainDialog::VersionControlFinished);
}

void TMainDialog::RunVersionControl(TVcsCommand command, bool savesFirst, bool needsFile)
{
    // Only one command runs at a time; the update handlers disable the actions meanwhile, and this
    // guards a trigger that comes in anyway.
    if (m_vcsRunner->IsRunning())
        return;
    if (!AnyVcsClientInstalled()) {
        MessageBox(QStringLiteral("No version-control client is installed.\rInstall the Debian "
                                  "package subversion or git, then run the command again."),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    TPageEditor* page = m_pages.ActiveEditorPage();
    // The update handler normally disables such a command without a titled page, so this return
    // stays silent.
    if (needsFile && (!page || page->IsUntitled()))
        return;
    // A modified page is saved first so the client works on the text that is shown; if saving
    // fails, nothing runs.
    if (savesFirst && page && page->GetModified() && !SaveActivePage())
        return;
    // Commands that need no file run against the current directory when there is no titled page.
    const QString file = page && !page->IsUntitled() ? page->GetFileName() : QDir::currentPath();
    // A command on the file looks up that file's own working copy; the others take ActiveVcsKind,
    // which may fall back to an installed client.
    const TVcsKind kind = needsFile ? WorkingCopyKind(file) : ActiveVcsKind();
    if (kind == TVcsKind::vkNone) {
        MessageBox(QStringLiteral("%1 is not in a Subversion or git working copy.").arg(file),
                   MB_OK | MB_ICONWARNING);
        return;
    }
    const QString client = FindVcsClient(kind);
    if (client.isEmpty()) {
        MessageBox(QStringLiteral("%1 is in a %2 working copy, but the %3 client is not "
                                  "installed.\rInstall the Debian package %4.")
                       .arg(file, VcsClientName(kind), VcsProgramName(kind), VcsPackageName(kind)),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    QString message;
    if (command == TVcsCommand::vcCommit) {
        // A chooser set in m_chooseCommitMessage replaces the dialog; either way an empty message,
        // whether cancelled or typed empty, drops the commit.
        if (m_chooseCommitMessage) {
            message = m_chooseCommitMessage(file);
        } else {
            TDialogCommitMessage dialog(VcsClientName(kind), file, this);
            if (dialog.exec() == QDialog::Accepted)
                message = dialog.Message();
        }
        if (message.isEmpty())
            return;
    }
    // Revert runs only on an explicit Yes; MB_DEFBUTTON2 makes No the default button.
    if (command == TVcsCommand::vcRevert &&
        MessageBox(QStringLiteral("Revert the changes of %1?\rThey are lost for good.").arg(file),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Finished carries only the success flag and the output, so the command, the file and the
    // title are kept here for VersionControlFinished.
    m_vcsCommand = command;
    m_vcsFile = needsFile ? file : QString();
    // For program name P and file /w/a.cpp the title is "P a.cpp"; without a file it is "P " with
    // a trailing space, which VersionControlFinished trims.
    m_vcsTitle = QStringLiteral("%1 %2").arg(VcsProgramName(kind),
                                             needsFile ? QFileInfo(file).fileName() : QString());
    const QList<TVcsStep> steps = VcsSteps(kind, client, command, file, message);
    m_vcsCommandLines.clear();
    // Each step is echoed as one line, for example program /usr/bin/git with arguments status and
    // a.cpp gives "> git status a.cpp".
    for (const TVcsStep& step : steps)
        m_vcsCommandLines +=
            QStringLiteral("> %1 %2\n")
                .arg(QFileInfo(step.Program).fileName(), step.Arguments.join(u' '));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // When Start refuses, the busy cursor is restored here at once; otherwise
    // VersionControlFinished restores it.
    if (!m_vcsRunner->Start(steps))
        QApplication::restoreOverrideCursor();
}

void TMainDialog::VersionControlFinished(bool ok, const QString& output)
{
    // This balances the setOverrideCursor in RunVersionControl.
    QApplication::restoreOverrideCursor();
    // Update and Revert change the file under the page: it shows what is on disk now.
    if (ok && (m_vcsCommand == TVcsCommand::vcUpdate || m_vcsCommand == TVcsCommand::vcRevert))
        if (TPageEditor* page = m_pages.FindPage(m_vcsFile)) {
            // The workers are paused for the reload; the pause ends when it leaves this scope.
            const TWorkerPause pause(m_workers);
            page->Reload();
        }
    QString text = output;
    // Empty output still leaves a trace, for example "(P a.cpp failed)".
    if (text.isEmpty())
        text = ok ? QStringLiteral("(%1: no output)\n").arg(m_vcsTitle.trimmed())
                  : QStringLiteral("(%1 failed)\n").arg(m_vcsTitle.trimmed());
    // Difference and Show Log are documents to read; what the other commands say goes to the
    // console, below the command that said it.
    if (m_vcsCommand != TVcsCommand::vcDiff && m_vcsCommand != TVcsCommand::vcShowLog) {
        SetConsoleVisible(true);
        // The echoed command lines come first, then what they printed.
        pnlConsole->ShowReport(m_vcsCommandLines + text);
        return;
    }
    TPageSource* result = m_pages.NewUntitledPage();
    // When no new page can be made, the Diff or Log output is dropped.
    if (!result)
        return;
    result->SetText(text);
    // The text is set before the modified flag is cleared, so the result page does not count as
    // changed.
    result->Buffer().SetModified(false);
    result->SetReadOnly(true);
    // Only Difference gets the diff lexer; Show Log stays plain text.
    if (m_vcsCommand == TVcsCommand::vcDiff)
        if (auto* form = qobject_cast<TFormSource*>(FormOfPage(result)))
            form->Editor().SetOwnLexer(new QsciLexerDiff);
    // The page is remembered for VcsResultPage.
    m_vcsResult = result;
    UpdateStatusBar();
}

TPageSource* TMainDialog::VcsResultPage() const
{
    // The pointer is handed out only while that page is still among the open pages; once the page
    // is closed this returns null.
    for (int i = 0; i < m_pages.PageCount(); ++i)
        if (m_pages.PageAt(i) == m_vcsResult)
            return m_vcsResult;
    return nullptr;
}
