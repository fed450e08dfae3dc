/*
 * Turns errno values into the error text the program shows and message box flags into button
 * lists. Message boxes and the beep go through replaceable handlers that g_mutex guards, together
 * with the launcher name. ShellOpen asks PrepareLaunch what to start, with ResolveOpener supplying
 * the launcher. It then starts that detached through QProcess, recovers an errno with StartError
 * when the start fails, and reports any failure through ShowMessageBox. ShowHelpPage turns a help
 * page name into a file URL for the desktop browser.
 */
#include "platform/uDesktop.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

QString LastErrorText(int code)
{
    const char* text = "General Failure";
    switch (code) {
    case ENOENT:
        text = "File Not Found";
        break;
    case ENOTDIR:
    case ELOOP:
        text = "Path Not Found";
        break;
    case EACCES:
    case EPERM:
        text = "Access Denied";
        break;
    case ENOMEM:
        text = "Insufficient Memory";
        break;
    case EROFS:
        text = "Media Is Write Protected";
        break;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        text = "Device Not Ready";
        break;
    case EBUSY:
    case ETXTBSY:
        text = "File In Use";
        break;
    case ENOSPC:
    case EDQUOT:
        text = "Disk Full";
        break;
    case EIO:
    case EUCLEAN:
        text = "Corrupt File Or Disk";
        break;
    case ENOEXEC:
        text = "Not A Windows Or MSDos Program";
        break;
    default:
        break;
    }
    // ENOENT gives "[Error:" + its number + "] File Not Found"; a code not listed here, such as
    // EINVAL, gives "General Failure".
    return QStringLiteral("[Error:%1] %2").arg(code).arg(QLatin1String(text));
}

QList<int> MessageBoxButtons(int flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultButton(int flags)
{
    const QList<int> buttons = MessageBoxButtons(flags);
    // MB_DEFMASK shifted down gives 0..15. For MB_YESNO | MB_DEFBUTTON2 (0x104) the buttons are
    // {IDYES, IDNO} and index 1 selects IDNO; for MB_OK | MB_DEFBUTTON3 index 2 is out of range,
    // so the result is IDOK.
    const qsizetype index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

namespace
{
QMutex g_mutex;
TMessageBoxHandler g_messageBoxHandler; // guarded by g_mutex
TBeepHandler g_beepHandler;             // guarded by g_mutex
QString g_shellOpener;                  // guarded by g_mutex
} // namespace

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    QMutexLocker lock(&g_mutex);
    // The swap stores the new handler and leaves the old one in the parameter, which is returned
    // so the caller can restore it.
    std::swap(g_messageBoxHandler, handler);
    return handler;
}

TBeepHandler SetBeepHandler(TBeepHandler handler)
{
    QMutexLocker lock(&g_mutex);
    std::swap(g_beepHandler, handler);
    return handler;
}

void MessageBeep()
{
    // Copies the handler under the lock and calls it after the lock is released. A handler can
    // then itself install handlers or show boxes without blocking on the non-recursive mutex, and
    // a concurrent Set cannot destroy the copy mid-call.
    TBeepHandler handler;
    {
        QMutexLocker lock(&g_mutex);
        handler = g_beepHandler;
    }
    if (handler)
        handler();
}

int ShowMessageBox(const QString& caption, const QString& text, int flags)
{
    TMessageBoxHandler handler;
    {
        QMutexLocker lock(&g_mutex);
        handler = g_messageBoxHandler;
    }
    if (handler)
        return handler(caption, text, flags);
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    // Without a handler nobody is asked: MB_YESNO | MB_DEFBUTTON2 yields IDNO.
    return MessageBoxDefaultButton(flags);
}

int MessageBox(const QString& text, int flags)
{
    QString caption = QCoreApplication::applicationName();
    // applicationName is empty until the application sets one.
    if (caption.isEmpty())
        caption = QString::fromLatin1(cProductName);
    return ShowMessageBox(caption, text, flags);
}

void SetShellOpener(const QString& program)
{
    QMutexLocker lock(&g_mutex);
    g_shellOpener = program;
}

namespace
{

struct TLaunch {
    QString Program;
    QStringList Arguments;
};

// The errno of a failed stat of path, 0 when the path exists.
int PathError(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return 0;
    // A failed stat that left errno at 0 still reports ENOENT, so a failure is never returned as
    // 0.
    return errno != 0 ? errno : ENOENT;
}

bool ResolveOpener(QString& program, int& error)
{
    {
        QMutexLocker lock(&g_mutex);
        program = g_shellOpener;
    }
    if (program.isEmpty())
        program = QStringLiteral("xdg-open");
    // A bare name is looked up on PATH; findExecutable returns empty when it is not found, which
    // gives ENOENT below.
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) {
        error = ENOENT;
        return false;
    }
    // A name containing "/" must exist; the assignment also leaves the stat errno for the caller.
    if ((error = PathError(program)) != 0)
        return false;
    return true;
}

// Decides what to start for a target. Local paths are passed absolute, so a name beginning with
// "-" can never be read as an option by the launcher.
bool PrepareLaunch(const QString& target, const QString& parameters, TLaunch& launch, int& error)
{
    if (target.isEmpty()) {
        error = ENOENT;
        return false;
    }
    QString path = target;
    if (!QFileInfo::exists(target)) {
        const QUrl url(target, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1) {
            if (!url.isLocalFile()) {
                launch.Arguments = {target};
                return ResolveOpener(launch.Program, error);
            }
            path = url.toLocalFile();
        } else if (!target.contains(QLatin1Char('/'))) {
            // A name like "gedit" that is no file here but is found on PATH starts directly, with
            // the parameters split into arguments.
            const QString program = QStandardPaths::findExecutable(target);
            if (!program.isEmpty()) {
                launch.Program = program;
                launch.Arguments = QProcess::splitCommand(parameters);
                return true;
            }
        }
    }
    // A bare name neither present nor on PATH ends here with the stat errno.
    if ((error = PathError(path)) != 0)
        return false;
    const QFileInfo info(path);
    // Only an executable file with non-blank parameters runs directly; anything else goes to the
    // launcher as its absolute path, and the parameters are not passed on.
    if (!parameters.trimmed().isEmpty() && info.isFile() && info.isExecutable()) {
        launch.Program = info.absoluteFilePath();
        launch.Arguments = QProcess::splitCommand(parameters);
        return true;
    }
    launch.Arguments = {info.absoluteFilePath()};
    return ResolveOpener(launch.Program, error);
}

// QProcess reports a failed start only as text; recover the errno behind it where the text is one
// of the system's messages. Existence and permissions were checked before, so what remains is
// most often a file the system cannot execute.
int StartError(const QProcess& process)
{
    const QString reason = process.errorString();
    for (const int code :
         {ENOENT, ENOTDIR, EACCES, EPERM, ENOMEM, EAGAIN, ETXTBSY, ENOEXEC, E2BIG, ELOOP, EIO}) {
        // Compares against the locale's strerror text; the first code in the list whose text
        // appears wins, and no match gives ENOEXEC.
        if (reason.contains(QString::fromLocal8Bit(std::strerror(code))))
            return code;
    }
    return ENOEXEC;
}

} // namespace

bool ShellOpen(const QString& target, const QString& parameters)
{
    TLaunch launch;
    int error = 0;
    if (PrepareLaunch(target, parameters, launch, error)) {
        QProcess process;
        process.setProgram(launch.Program);
        process.setArguments(launch.Arguments);
        // The detached child reads nothing from this program's standard input.
        process.setStandardInputFile(QProcess::nullDevice());
        // startDetached does not wait for the program; it keeps running after the QProcess object
        // is gone.
        if (process.startDetached())
            return true;
        error = StartError(process);
    }
    // For target "a.txt" without parameters the text reads "Function ShellExecute(a.txt, )" and
    // then "Returned: " with LastErrorText.
    ShowMessageBox(QStringLiteral("Error"),
                   QStringLiteral("Function ShellExecute(%1)\nReturned: %2")
                       .arg(target + QStringLiteral(", ") + parameters, LastErrorText(error)),
                   MB_OK | MB_ICONWARNING);
    return false;
}

bool ShowHelpPage(const QString& programFolder, const QString& page)
{
    // "index.html#find" gives the file help/index.html and the fragment "find"; without "#",
    // left(size) keeps the whole page.
    const qsizetype hash = page.indexOf(u'#');
    const QString file =
        QDir(programFolder)
            .filePath(QStringLiteral("help/") + page.left(hash < 0 ? page.size() : hash));
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    // The file is checked first, so a missing page shows the error box instead of reaching the
    // browser; openUrl failing shows it too.
    if (QFileInfo(file).isFile() && QDesktopServices::openUrl(url))
        return true;
    constexpr int cStrHelpNotFound = 180;
    // The text is entry 180 of the current language table.
    ShowMessageBox(QStringLiteral("Error"), GetLanguage().Entry(cStrHelpNotFound),
                   MB_OK | MB_ICONERROR);
    return false;
}
