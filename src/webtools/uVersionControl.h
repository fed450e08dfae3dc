#pragma once

// The version-control commands bound to the command-line clients Linux has: "svn" in a Subversion
// working copy, "git" in a git working copy. A command is one or more program runs, each an
// argument list (never a shell string), with "--" before the file names so that a name beginning
// with "-" cannot become an option.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class TVcsKind { vkNone, vkSubversion, vkGit };

enum class TVcsCommand {
    vcCommit,
    vcUpdate,
    vcRevert,
    vcDiff,
    vcShowLog,
    vcBrowser,
    vcCheckModif,
    vcGraph,
    vcSettings,
    vcHelp,
    vcAbout,
};

// The working copy a file or folder belongs to: the nearest folder upwards holding ".git" (a
// folder or a file) or ".svn"; none outside any.
TVcsKind WorkingCopyKind(const QString& path);
// The client's program name and its Debian package.
QString VcsProgramName(TVcsKind kind);
QString VcsPackageName(TVcsKind kind);
QString VcsClientName(TVcsKind kind); // "Subversion", "git"
// The client's full path on PATH; empty when it is not installed. Tests may point the search at
// other folders.
QString FindVcsClient(TVcsKind kind);
void SetVcsSearchPath(const QStringList& folders); // empty: the PATH
// Whether any client is installed (svn or git).
bool AnyVcsClientInstalled();
// Whether the client has the command: svn has no revision graph and no settings to show.
bool VcsHasCommand(TVcsKind kind, TVcsCommand command);

struct TVcsStep {
    QString Program;
    QStringList Arguments;
    QString WorkingFolder;
};

// The runs of a command on a file (or, for the commands that take one, its folder). message: the
// commit message. Empty when the client does not have the command.
QList<TVcsStep> VcsSteps(TVcsKind kind, const QString& client, TVcsCommand command,
                         const QString& file, const QString& message = {});

// Runs steps one after the other; stops at the first that fails. Reports the output of all of
// them (standard output and error merged) with the last exit code; a program that cannot start
// reports that.
class TVcsRunner : public QObject
{
    Q_OBJECT
public:
    explicit TVcsRunner(QObject* parent = nullptr);
    ~TVcsRunner() override;

    // False when a run is still going.
    bool Start(const QList<TVcsStep>& steps);
    bool IsRunning() const { return m_process != nullptr; }
    // Ends a running step; Finished comes with a failure.
    void Cancel();

signals:
    void Finished(bool ok, const QString& output);

private:
    void StartNext();
    void StepFinished(int exitCode, QProcess::ExitStatus status);

    QList<TVcsStep> m_steps;
    QString m_output;
    QPointer<QProcess> m_process;
};
