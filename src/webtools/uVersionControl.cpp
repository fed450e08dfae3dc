/*
 * Finds which version-control client a file's working copy uses, turns each editor command into a
 * list of client runs, and carries those runs out through TVcsRunner. WorkingCopyKind climbs from
 * the file's folder to pick the client. FindVcsClient locates the program in the folders set by
 * SetVcsSearchPath. VcsSteps builds argument lists that all run in the file's folder.
 * TVcsRunner::Start takes those steps and runs one QProcess at a time, chaining through
 * StepFinished until a step fails or none remain. It then emits Finished with the merged output of
 * every step it ran.
 */
#include "webtools/uVersionControl.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace
{
// Folders given to QStandardPaths::findExecutable; while the list is empty it searches the system
// PATH.
QStringList s_searchPath;

QString FolderOf(const QString& path)
{
    const QFileInfo info(path);
    // A folder gives its own absolute path, anything else its parent folder. A path that does not
    // exist is not a folder, so "/a/b/x.txt" gives "/a/b" either way.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
} // namespace

TVcsKind WorkingCopyKind(const QString& path)
{
    QDir folder(FolderOf(path));
    for (;;) {
        // ".git" may be a file or a folder, but ".svn" must be a folder. Git is tested first at
        // each level, so a folder holding both counts as git. For "/r/src/a.c" with "/r/.git", two
        // cdUp calls lead to vkGit.
        if (QFileInfo::exists(folder.filePath(QStringLiteral(".git"))))
            return TVcsKind::vkGit;
        if (QFileInfo(folder.filePath(QStringLiteral(".svn"))).isDir())
            return TVcsKind::vkSubversion;
        // cdUp fails at the file-system root, which ends the climb.
        if (!folder.cdUp())
            return TVcsKind::vkNone;
    }
}

QString VcsProgramName(TVcsKind kind)
{
    switch (kind) {
    case TVcsKind::vkSubversion:
        return QStringLiteral("svn");
    case TVcsKind::vkGit:
        return QStringLiteral("git");
    case TVcsKind::vkNone:
        break;
    }
    // vkNone has no program; the empty name makes FindVcsClient report no client.
    return {};
}

QString VcsPackageName(TVcsKind kind)
{
    // Only Subversion's package and display names differ from its program name. Git uses "git" for
    // all three, and vkNone gives an empty string.
    return kind == TVcsKind::vkSubversion ? QStringLiteral("subversion") : VcsProgramName(kind);
}

QString VcsClientName(TVcsKind kind)
{
    return kind == TVcsKind::vkSubversion ? QStringLiteral("Subversion") : VcsProgramName(kind);
}

void SetVcsSearchPath(const QStringList& folders)
{
    s_searchPath = folders;
}

QString FindVcsClient(TVcsKind kind)
{
    const QString name = VcsProgramName(kind);
    // vkNone stops here, so findExecutable is never asked for an empty name.
    if (name.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, s_searchPath);
}

bool AnyVcsClientInstalled()
{
    // svn is looked up first, and git only when svn is not found.
    return !FindVcsClient(TVcsKind::vkSubversion).isEmpty() ||
           !FindVcsClient(TVcsKind::vkGit).isEmpty();
}

bool VcsHasCommand(TVcsKind kind, TVcsCommand command)
{
    // Subversion lacks only the graph and the settings; git has every command; vkNone has none, so
    // VcsSteps returns no steps for it.
    if (kind == TVcsKind::vkSubversion)
        return command != TVcsCommand::vcGraph && command != TVcsCommand::vcSettings;
    return kind == TVcsKind::vkGit;
}

QList<TVcsStep> VcsSteps(TVcsKind kind, const QString& client, TVcsCommand command,
                         const QString& file, const QString& message)
{
    if (!VcsHasCommand(kind, command))
        return {};
    // The path is made absolute so the argument still names the file whatever the run's working
    // folder.
    const QString path = QFileInfo(file).absoluteFilePath();
    const QString folder = FolderOf(file);
    // "--" ends the options, so a file named "-x" is passed as a path.
    const QString name = QStringLiteral("--");
    using C = TVcsCommand;
    // Every step shares the client program and the file's folder; only the arguments differ.
    const auto step = [&](QStringList arguments) {
        return TVcsStep{client, std::move(arguments), folder};
    };
    if (kind == TVcsKind::vkSubversion) {
        // Keeps svn from prompting, since standard input is the null device. Revert, help and
        // --version are run without it.
        const QString ni = QStringLiteral("--non-interactive");
        switch (command) {
        case C::vcCommit:
            return {
                step({QStringLiteral("commit"), ni, QStringLiteral("-m"), message, name, path})};
        case C::vcUpdate:
            return {step({QStringLiteral("update"), ni, name, path})};
        case C::vcRevert:
            return {step({QStringLiteral("revert"), name, path})};
        case C::vcDiff:
            return {step({QStringLiteral("diff"), ni, name, path})};
        case C::vcShowLog:
            return {step({QStringLiteral("log"), ni, name, path})};
        case C::vcBrowser:
            // The browser lists the whole folder recursively, not just the file.
            return {
                step({QStringLiteral("list"), ni, QStringLiteral("--recursive"), name, folder})};
        case C::vcCheckModif:
            return {step({QStringLiteral("status"), ni, QStringLiteral("--show-updates"),
                          QStringLiteral("--verbose"), name, path})};
        case C::vcHelp:
            return {step({QStringLiteral("help")})};
        case C::vcAbout:
            return {step({QStringLiteral("--version")})};
        case C::vcGraph:
        case C::vcSettings:
            // Already rejected by VcsHasCommand, so these give no steps.
            break;
        }
        return {};
    }
    // git: every run in the file's folder, so the repository is the file's own.
    switch (command) {
    case C::vcCommit:
        // A new file is added first, so that Commit records it as it does a changed one.
        return {step({QStringLiteral("add"), name, path}),
                step({QStringLiteral("commit"), QStringLiteral("-m"), message, name, path})};
    case C::vcUpdate:
        // Fast-forward only, so the pull fails rather than creating a merge commit. It covers the
        // whole repository, not the file.
        return {step({QStringLiteral("pull"), QStringLiteral("--ff-only")})};
    case C::vcRevert:
        // Restores the file as committed in HEAD, dropping both staged and unstaged changes.
        return {step({QStringLiteral("checkout"), QStringLiteral("HEAD"), name, path})};
    case C::vcDiff:
        // Comparing with HEAD shows staged and unstaged changes together.
        return {step({QStringLiteral("diff"), QStringLiteral("--no-color"), QStringLiteral("HEAD"),
                      name, path})};
    case C::vcShowLog:
        return {step({QStringLiteral("log"), QStringLiteral("--no-color"), name, path})};
    case C::vcBrowser:
        return {step({QStringLiteral("ls-files"), name, folder})};
    case C::vcCheckModif:
        return {step({QStringLiteral("status"), QStringLiteral("--short"),
                      QStringLiteral("--branch"), name, path})};
    case C::vcGraph:
        // History of every ref, limited to commits that touch the file's folder.
        return {step({QStringLiteral("log"), QStringLiteral("--no-color"),
                      QStringLiteral("--graph"), QStringLiteral("--oneline"),
                      QStringLiteral("--decorate"), QStringLiteral("--all"), name, folder})};
    case C::vcSettings:
        return {step(
            {QStringLiteral("config"), QStringLiteral("--list"), QStringLiteral("--show-origin")})};
    case C::vcHelp:
        return {step({QStringLiteral("help")})};
    case C::vcAbout:
        return {step({QStringLiteral("--version")})};
    }
    return {};
}

TVcsRunner::TVcsRunner(QObject* parent)
    : QObject(parent)
{
}

TVcsRunner::~TVcsRunner()
{
    // m_process is a QPointer, so it is null once the last step was deleted.
    if (m_process) {
        // Disconnecting first keeps finished and errorOccurred from reaching a runner that is
        // being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        // Waits at most 3000 ms for the killed process before deleting it.
        m_process->waitForFinished(3000);
        delete m_process;
    }
}

bool TVcsRunner::Start(const QList<TVcsStep>& steps)
{
    // Refuses a second run while a process is alive, and an empty list. A program that cannot
    // start is reported later through Finished, not by this return value.
    if (m_process || steps.isEmpty())
        return false;
    m_steps = steps;
    // Cleared so Finished carries only this run's output.
    m_output.clear();
    StartNext();
    return true;
}

void TVcsRunner::Cancel()
{
    // A killed process ends with a crash exit, so StepFinished reports failure and drops the
    // remaining steps.
    if (m_process)
        m_process->kill();
}

void TVcsRunner::StartNext()
{
    // m_steps is never empty here: Start rejects an empty list, and StepFinished checks before
    // chaining.
    const TVcsStep step = m_steps.takeFirst();
    auto* process = new QProcess(this);
    m_process = process;
    process->setProgram(step.Program);
    process->setArguments(step.Arguments);
    process->setWorkingDirectory(step.WorkingFolder);
    // Standard error is interleaved into the one channel that readAll returns.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // A program that tries to read input gets end of file instead of waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    // No pager, no colours and no password prompt: the output goes to a page, not a terminal.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
    environment.insert(QStringLiteral("PAGER"), QStringLiteral("cat"));
    environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    // "false" exits with failure, so a command that would open an editor fails instead of hanging.
    environment.insert(QStringLiteral("SVN_EDITOR"), QStringLiteral("false"));
    environment.insert(QStringLiteral("GIT_EDITOR"), QStringLiteral("false"));
    process->setProcessEnvironment(environment);
    connect(process, &QProcess::finished, this, &TVcsRunner::StepFinished);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a start failure is handled here. The second test ignores a late signal from a
        // process that is no longer current.
        if (error != QProcess::FailedToStart || m_process != process)
            return;
        m_output += QStringLiteral("%1 could not be started: %2\n")
                        .arg(process->program(), process->errorString());
        // Cleared before emitting, so IsRunning is false and a Finished handler may call Start
        // again.
        m_process = nullptr;
        // deleteLater, because the process is still inside its own signal.
        process->deleteLater();
        m_steps.clear();
        emit Finished(false, m_output);
    });
    process->start();
}

void TVcsRunner::StepFinished(int exitCode, QProcess::ExitStatus status)
{
    QProcess* process = m_process;
    // Null when the runner has no current process, for instance after the start-failure path.
    if (!process)
        return;
    // Output is decoded in the locale's encoding and appended after the earlier steps' output.
    m_output += QString::fromLocal8Bit(process->readAll());
    m_process = nullptr;
    process->deleteLater();
    // Any non-zero exit, crash or kill counts as a failure.
    const bool ok = status == QProcess::NormalExit && exitCode == 0;
    // For git commit: if "add" succeeds, "commit" starts next; if "add" fails, "commit" never runs
    // and Finished(false) carries the output of "add".
    if (ok && !m_steps.isEmpty()) {
        StartNext();
        return;
    }
    m_steps.clear();
    emit Finished(ok, m_output);
}
