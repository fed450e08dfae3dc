/*
 * Builds the per-user config, data, state, recovery and settings paths from the XDG variables or
 * the home folder, and finds the install folder beside the running program.
 */
#include "base/uConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
// Adds "/" only when missing, so running it twice changes nothing; an empty folder becomes "/".
QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString SettingsRoot()
{
    return QString::fromLatin1(cSettingsRoot);
}

QString ProgramVersion()
{
    return QStringLiteral(TESSARY_VERSION);
}

QString UserConfigFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is ignored and the home-folder default used, as the XDG base directory
    // rules require.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config"));
}

QString UserDataFolder()
{
    return UserConfigFolder() + QLatin1Char('/') + QLatin1String(cDataFolderName) +
           QLatin1Char('/');
}

QString UserStateFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/state"));
}

QString RecoveryFolder()
{
    return UserStateFolder() + QStringLiteral("/tessary/recovery");
}

QString SettingsFilePath()
{
    return UserConfigFolder() + QStringLiteral("/tessary/settings.reg");
}

QString DefaultInstallFolder(const QString& programFolder)
{
    QString program = programFolder;
    // Before a QCoreApplication exists, instance() is null and the current folder stands in.
    if (program.isEmpty())
        program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QDir::currentPath();
    const QString shared = QDir::cleanPath(program + QStringLiteral("/../share/tessary"));
    if (QFileInfo(shared).isDir())
        return WithSlash(shared);
    return WithSlash(QDir::cleanPath(program));
}

QString InstallFolderFromLocation(const QString& stored, const QString& programFolder)
{
    const QString folder = WithSlash(stored);
    // WithSlash also turns an empty value into "/", so stored itself is tested to keep a stored
    // root "/".
    if (folder == QLatin1String("/") && stored.isEmpty())
        return DefaultInstallFolder(programFolder);
    return folder;
}
