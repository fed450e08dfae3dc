#include "base/uConfig.h"

#include "platform/uSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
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
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config"));
}

QString UserDataFolder()
{
    return UserConfigFolder() + QLatin1Char('/') + QLatin1String(cDataFolderName) +
           QLatin1Char('/');
}

QString SettingsFilePath()
{
    return UserConfigFolder() + QStringLiteral("/tessary/settings.reg");
}

QString DefaultInstallFolder(const QString& programFolder)
{
    QString program = programFolder;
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
    if (folder == QLatin1String("/") && stored.isEmpty())
        return DefaultInstallFolder(programFolder);
    return folder;
}

bool ResetOldToolbarLayout(TRegistry& registry)
{
    const QString root = SettingsRoot();
    if (!registry.OpenKey(root, true))
        return false;
    if (!registry.ValueExists(QStringLiteral("Reset"))) {
        registry.CloseKey();
        return false;
    }
    const QStringList toolbars = {QStringLiteral("ViewToolbar"), QStringLiteral("MainToolbar"),
                                  QStringLiteral("FormatToolbar")};
    for (const QString& bar : toolbars) {
        for (int n = 0;; ++n) {
            const QString key = root + bar + QStringLiteral("\\Buttons\\Button") +
                                QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            if (!registry.KeyExists(key))
                break;
            registry.DeleteKey(key);
        }
    }
    for (const QString& bar : toolbars) {
        registry.DeleteKey(root + bar + QStringLiteral("\\Options\\Image Style"));
        registry.DeleteKey(root + bar + QStringLiteral("\\Options\\Show Captions"));
        registry.DeleteKey(root + bar + QStringLiteral("\\Options\\"));
    }
    for (const QString& bar : toolbars)
        registry.DeleteKey(root + bar + QStringLiteral("\\Buttons"));
    for (const QString& bar : {toolbars[1], toolbars[2], toolbars[0]})
        registry.DeleteKey(root + bar);
    // The window framework's own layout: the panel layout holds the toolbars' places too, so it
    // goes with them.
    registry.DeleteKey(root + QStringLiteral("Dock"));
    registry.OpenKey(root, true);
    registry.DeleteValue(QStringLiteral("Toolbars"));
    registry.DeleteValue(QStringLiteral("Reset"));
    registry.CloseKey();
    return true;
}
