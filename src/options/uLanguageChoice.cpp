#include "options/uLanguageChoice.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "platform/uSettingsStore.h"

namespace
{
constexpr int cDefaultLanguageId = 1033;

// The installer language as the installer stored it: a decimal number as a string value.
int InstallerLanguageId(TRegistry& registry)
{
    QString value;
    if (registry.OpenKeyReadOnly(SettingsRoot())) {
        try {
            value = registry.ReadString(QStringLiteral("InstLang"));
        } catch (const ERegistryError&) {
            value = QString::number(cDefaultLanguageId);
        }
        registry.CloseKey();
    }
    bool ok = false;
    const int id = value.trimmed().toInt(&ok);
    return ok ? id : cDefaultLanguageId;
}
} // namespace

QString ChooseLanguage(TLanguage& language, const QString& langOption, const QString& installFolder,
                       TRegistry& registry)
{
    if (language.LoadLanguageFile(langOption))
        return language.FileName();
    // Before the install folder is known it is empty; the language folder is then not looked for
    // relative to whatever the working folder happens to be.
    if (!installFolder.isEmpty()) {
        QString folder = installFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        folder += QStringLiteral("language/");
        const QString installerName = InstallerLanguageName(InstallerLanguageId(registry));
        if (language.LoadLanguageFile(folder + installerName + QStringLiteral(".lng")))
            return language.FileName();
        if (language.LoadLanguageFile(folder + QStringLiteral("english.lng")))
            return language.FileName();
    }
    language.LoadBuiltIn();
    return {};
}
