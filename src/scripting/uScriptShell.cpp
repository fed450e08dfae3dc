// Shell: files and folders, programs started without a shell, and the facts of the desktop.

#include "platform/uLockKeys.h"
#include "scripting/uScriptObjects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace
{
// Turns the argument into text and does nothing else to it: a relative name is resolved by
// QFileInfo and QFile against the process's current folder.
QString ArgumentFileName(const QJSValue& value)
{
    return ScriptString(value);
}

// Only a folder is excluded, so a link to a file counts as a file. An empty name answers false.
bool IsFile(const QString& name)
{
    const QFileInfo info(name);
    return !name.isEmpty() && info.exists() && !info.isDir();
}

// Desktop shell codes.
constexpr int cStarted = 42;
// Returned for an empty file name, and for a name that neither exists nor is found on PATH.
constexpr int cFileNotFound = 2;
// Returned when QProcess::startDetached fails, whether for a program or for xdg-open.
constexpr int cNoAssociation = 31;
} // namespace

// The lock-key reader starts empty, so every lock state reads false until SetLockKeys is called.
TShellWrapper::TShellWrapper(TPageCollector& pages, TScriptWindowOperations* window,
                             QObject* parent)
    : TScriptObjectBase(pages, window, parent)
{
}

// Defined here, where uLockKeys.h makes TLockKeys complete, because destroying the unique_ptr
// needs the full type.
TShellWrapper::~TShellWrapper() = default;

// Replaces any earlier reader; passing nullptr makes the lock states read false again.
void TShellWrapper::SetLockKeys(std::unique_ptr<TLockKeys> keys)
{
    m_lockKeys = std::move(keys);
}

QJSValue TShellWrapper::FileExist(const QJSValue& fileName)
{
    return Call([&] { return QJSValue(IsFile(ArgumentFileName(fileName))); });
}

QJSValue TShellWrapper::DirExist(const QJSValue& dirName)
{
    return Call([&] {
        const QString name = ArgumentFileName(dirName);
        return QJSValue(!name.isEmpty() && QFileInfo(name).isDir());
    });
}

// mkpath also creates the missing parent folders, and answers true when the folder already exists.
QJSValue TShellWrapper::CreateDir(const QJSValue& dirName)
{
    return Call([&] {
        const QString name = ArgumentFileName(dirName);
        return QJSValue(!name.isEmpty() && QDir().mkpath(name));
    });
}

// rmdir removes only an empty folder, so a folder with contents gives false and nothing inside it
// is deleted.
QJSValue TShellWrapper::DeleteDir(const QJSValue& dirName)
{
    return Call([&] {
        const QString name = ArgumentFileName(dirName);
        return QJSValue(!name.isEmpty() && QFileInfo(name).isDir() && QDir().rmdir(name));
    });
}

QJSValue TShellWrapper::DeleteFile(const QJSValue& fileName)
{
    return Call([&] {
        const QString name = ArgumentFileName(fileName);
        return QJSValue(IsFile(name) && QFile::remove(name));
    });
}

// The source may be a file or a folder, since only its existence is checked. An existing target is
// never overwritten.
QJSValue TShellWrapper::RenameFile(const QJSValue& oldName, const QJSValue& newName)
{
    return Call([&] {
        const QString from = ArgumentFileName(oldName);
        const QString to = ArgumentFileName(newName);
        // exists() follows links and answers false for a dangling link; the isSymLink test keeps
        // such a link from being replaced too.
        if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from) || QFileInfo(to).exists() ||
            QFileInfo(to).isSymLink())
            return QJSValue(false);
        return QJSValue(QFile::rename(from, to));
    });
}

// Unlike RenameFile, this overwrites an existing target file. A folder target and a source that is
// not a file give false.
QJSValue TShellWrapper::CopyFile(const QJSValue& oldName, const QJSValue& newName)
{
    return Call([&] {
        const QString from = ArgumentFileName(oldName);
        const QString to = ArgumentFileName(newName);
        if (!IsFile(from) || to.isEmpty() || QFileInfo(to).isDir())
            return QJSValue(false);
        // A new target is copied directly. QFile::copy will not write over an existing file, which
        // is why the staging path below is used.
        if (!QFileInfo::exists(to))
            return QJSValue(QFile::copy(from, to));
        // The target is replaced only once the copy is whole: a failure leaves it as it was.
        const QFileInfo target(to);
        QString staging;
        // Staging names are hidden files in the target's own folder, so the later rename stays on
        // one filesystem. The number is pid times 131 plus the attempt: with pid 1000 and target
        // a.txt, the first candidate is ".a.txt.copy131000". After 100 taken names the copy gives
        // false.
        for (int attempt = 0; attempt < 100 && staging.isEmpty(); ++attempt) {
            const QString candidate =
                target.absolutePath() +
                QStringLiteral("/.%1.copy%2")
                    .arg(target.fileName())
                    .arg(QString::number(quint64(::getpid()) * 131 + attempt));
            if (!QFileInfo::exists(candidate))
                staging = candidate;
        }
        if (staging.isEmpty() || !QFile::copy(from, staging))
            return QJSValue(false);
        // std::rename replaces an existing target in one step, where QFile::rename would refuse
        // it.
        if (std::rename(QFile::encodeName(staging).constData(),
                        QFile::encodeName(to).constData()) != 0) {
            // The staging copy is removed, so no hidden file remains after a failed rename.
            QFile::remove(staging);
            return QJSValue(false);
        }
        return QJSValue(true);
    });
}

// Writes the text as UTF-8, truncating any existing file. Errors are thrown as EScriptError with
// the file name and Qt's error text, or with "no file name" for an empty name.
QJSValue TShellWrapper::CreateFile(const QJSValue& fileName, const QJSValue& text)
{
    return Call([&] {
        const QString name = ArgumentFileName(fileName);
        const QByteArray bytes = ScriptString(text).toUtf8();
        QFile file(name);
        if (name.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EScriptError(QStringLiteral("Cannot create file \"%1\": %2")
                                   .arg(name, name.isEmpty() ? QStringLiteral("no file name")
                                                             : file.errorString()));
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw EScriptError(
                QStringLiteral("Cannot write file \"%1\": %2").arg(name, file.errorString()));
        return QJSValue(true);
    });
}

// Reads the whole file and decodes its bytes as UTF-8, whatever their encoding. A folder or an
// unopenable name throws EScriptError.
QJSValue TShellWrapper::FileToString(const QJSValue& fileName)
{
    return Call([&] {
        const QString name = ArgumentFileName(fileName);
        QFile file(name);
        if (name.isEmpty() || QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
            throw EScriptError(QStringLiteral("Cannot open file \"%1\": %2")
                                   .arg(name, name.isEmpty() ? QStringLiteral("no file name")
                                                             : file.errorString()));
        return QJSValue(QString::fromUtf8(file.readAll()));
    });
}

int ShellExecuteNoShell(const QString& operation, const QString& file, const QString& parameters,
                        const QString& directory)
{
    Q_UNUSED(operation); // Linux desktops have one action a file: open, edit and print alike.
    if (file.isEmpty())
        return cFileNotFound;
    // A folder that is empty or does not exist is dropped. An empty working folder makes the
    // started process inherit this process's current folder.
    const QString folder =
        directory.isEmpty() || !QFileInfo(directory).isDir() ? QString() : directory;
    const QUrl url(file);
    // A text counts as a URL only when its scheme has at least two letters and no file has that
    // exact name. So "c:notes" is treated as a file name, while "ftp:x" is a URL.
    const bool isUrl = url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(file);
    QString program;
    if (!isUrl) {
        // A relative name is looked up in the given folder when there is one, otherwise in the
        // current folder.
        const QFileInfo info(
            QFileInfo(file).isRelative() && !folder.isEmpty() ? QDir(folder).filePath(file) : file);
        if (info.exists()) {
            // An executable regular file is run as a program unless the verb is "explore"; compare
            // returns non-zero for any other verb. With "explore" the file goes to xdg-open
            // instead.
            if (info.isFile() && info.isExecutable() &&
                operation.compare(QLatin1String("explore"), Qt::CaseInsensitive))
                program = info.absoluteFilePath();
        } else if (!file.contains(u'/')) {
            // A bare name without "/" that is not a file here is searched on PATH; finding nothing
            // gives 2.
            program = QStandardPaths::findExecutable(file);
            if (program.isEmpty())
                return cFileNotFound;
        } else {
            return cFileNotFound;
        }
        // Reached for an existing file that is not run as a program, and for a folder. xdg-open
        // gets the absolute path, and the parameters are not passed.
        if (program.isEmpty()) {
            const QString target = info.absoluteFilePath();
            return QProcess::startDetached(QStringLiteral("xdg-open"), {target}, folder)
                       ? cStarted
                       : cNoAssociation;
        }
    } else {
        // A URL goes to xdg-open unchanged.
        return QProcess::startDetached(QStringLiteral("xdg-open"), {file}, folder) ? cStarted
                                                                                   : cNoAssociation;
    }
    // splitCommand groups quoted words: `-a "b c"` gives the two arguments "-a" and "b c". Since
    // no shell runs, variables and wildcards stay as written.
    return QProcess::startDetached(program, QProcess::splitCommand(parameters), folder)
               ? cStarted
               : cNoAssociation;
}

// Returns ShellExecuteNoShell's code as a number (42, 2 or 31), never a boolean.
QJSValue TShellWrapper::Execute(const QJSValue& operation, const QJSValue& file,
                                const QJSValue& parameters, const QJSValue& directory,
                                const QJSValue& showCmd)
{
    return Call([&] {
        const QString verb = ScriptString(operation);
        const QString target = ScriptString(file);
        const QString arguments = ScriptString(parameters);
        const QString folder = ScriptString(directory);
        ScriptInteger(showCmd); // the window state is the desktop's own choice here
        return QJSValue(ShellExecuteNoShell(verb, target, arguments, folder));
    });
}

QJSValue TShellWrapper::ComputerName()
{
    return QJSValue(QSysInfo::machineHostName());
}

QJSValue TShellWrapper::UserName()
{
    // The account name of the real user id from the password database; $USER is used only when
    // there is no entry.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QJSValue(QString::fromLocal8Bit(entry->pw_name));
    return QJSValue(qEnvironmentVariable("USER"));
}

QJSValue TShellWrapper::GetPersonalFolder()
{
    // Qt's Documents location, which is empty when Qt cannot determine it.
    return QJSValue(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QJSValue TShellWrapper::GetCurrentFolder()
{
    // The process's current folder, against which the relative names given to the other methods
    // resolve.
    return QJSValue(QDir::currentPath());
}

QJSValue TShellWrapper::GetRegisteredCompany()
{
    // Always an empty string.
    return QJSValue(QString());
}

QJSValue TShellWrapper::GetCapsLockKeyState()
{
    // False without a reader, and also when the reader cannot tell the state (nullopt).
    return QJSValue(m_lockKeys && m_lockKeys->IsOn(TLockKey::lkCapsLock).value_or(false));
}

QJSValue TShellWrapper::GetNumLockKeyState()
{
    return QJSValue(m_lockKeys && m_lockKeys->IsOn(TLockKey::lkNumLock).value_or(false));
}

QJSValue TShellWrapper::GetScrollLockKeyState()
{
    // The lock reader knows Num Lock and Caps Lock only; Scroll Lock has no meaning on Linux
    // desktops.
    return QJSValue(false);
}
