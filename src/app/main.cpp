#include "base/uConfig.h"
#include "hex/wdgHexEditor.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "platform/uInstanceEndpoint.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgMessageBox.h"
#include "platform/wdgThemes.h"
#include "search/uFindReplaceCommand.h"
#include "shell/dlgMain.h"
#include "shell/uAssociation.h"
#include "shell/uCommandLine.h"
#include "shell/uHandOff.h"

#include <QApplication>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
// TESSARY_BENCH_QUIT_AFTER_PAINT set (to anything): the program ends as soon as a document's text
// area or hex grid has been painted for the first time, so that bench/startup and bench/hex can
// time the start-up from the outside. The exit is queued so that the paint is finished and flushed
// to the screen first, and it skips the teardown (window, history and settings are not saved),
// which is no part of a start-up.
class TExitAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_exiting) {
            const auto* area = qobject_cast<QAbstractScrollArea*>(watched->parent());
            const bool document = qobject_cast<const QsciScintillaBase*>(area) != nullptr ||
                                  qobject_cast<const THexEditor*>(area) != nullptr;
            if (document && watched == area->viewport()) {
                m_exiting = true;
                QMetaObject::invokeMethod(
                    qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool m_exiting = false;
};
} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool uninstall = IsUninstallCommandLine(arguments);

    // Help, version and a wrong switch are answered before anything needs a display or touches
    // the settings or a running copy.
    TCommandLine commandLine;
    if (!uninstall) {
        commandLine = ParseCommandLine(arguments);
        if (!commandLine.Error.isEmpty()) {
            std::fprintf(stderr, "tessary: %s (see tessary --help)\n",
                         qUtf8Printable(commandLine.Error));
            return 2;
        }
        if (commandLine.Help) {
            std::fputs(qUtf8Printable(CommandLineHelpText()), stdout);
            return 0;
        }
        if (commandLine.Version) {
            std::fputs(qUtf8Printable(CommandLineVersionText()), stdout);
            return 0;
        }
        if (commandLine.SearchInFiles) {
            QCoreApplication core(argc, argv);
            return RunSearchJobFile(commandLine.SearchJobFile, stdout, stderr);
        }
    }

    QApplication app(argc, argv);
    InstallMessageBoxHandler();
    if (uninstall) {
        ShellOpen(QLatin1String(cUninstallFeedbackUrl) + ProgramVersion());
        return 0;
    }
    QApplication::setApplicationName(QString::fromLatin1(cProductName));
    TSettingsStore& store = TSettingsStore::Instance();

    TInstanceEndpoint instance;
    if (!OnlyOneCheck(instance, QCoreApplication::applicationFilePath(), arguments))
        return 0;

    // The theme first, so that the window is made in it.
    GetApplicationOptions().General().Load();
    ApplyTheme(GetApplicationOptions().General().Theme());

    TExitAfterFirstPaint exitAfterPaint;
    if (qEnvironmentVariableIsSet("TESSARY_BENCH_QUIT_AFTER_PAINT"))
        app.installEventFilter(&exitAfterPaint);

    // Project files open in this program: registered with the desktop at every start unless they
    // are already, beside the first window, as the registration runs programs and waits for them.
    std::thread registration([program = QCoreApplication::applicationFilePath()] {
        const TAssociationResult done = TAssociation(program).EnsureAssociated(
            QStringLiteral("project.bhtproj"), QStringLiteral("Brennsholt Tessary Project"));
        if (done.Outcome == TAssociationOutcome::aoFailed)
            std::fprintf(stderr, "tessary: project files could not be registered: %s\n",
                         qUtf8Printable(done.Message));
    });

    int result = 0;
    {
        TMainDialog window(instance.IsRunningCopy() ? &instance : nullptr);
        window.SetStartupCommandLine(commandLine);
        window.show();
        const QString warning = store.TakeStartupWarning();
        if (!warning.isEmpty()) {
            QTimer::singleShot(0, &window, [warning] {
                ShowMessageBox(QStringLiteral("Warning"), warning, MB_OK | MB_ICONWARNING);
            });
        }
        result = app.exec();
        // Later copies now find nobody listening and take over once the lock is free.
        instance.StopListening();
    }
    instance.Release();
    registration.join();
    return result;
}
