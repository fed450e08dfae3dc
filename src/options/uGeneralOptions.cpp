#include "options/uGeneralOptions.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"

TGeneralOptions::TGeneralOptions()
{
    SetOptionDefaults(Table());
    FindSvnProgram();
}

TOptionTable TGeneralOptions::Table()
{
    // "location" keeps the text as stored: saving the derived default would pin the install
    // folder to wherever the program happened to run from.
    return {
        PropertyOption<QString>(
            QStringLiteral("location"), TOptionType::otString, QString(),
            [this] { return m_location; }, [this](const QString& v) { SetProgramFolder(v); }),
        StringOption(QStringLiteral("Lang"), m_lang, QString()),
        StringOption(QStringLiteral("SchemeShortCuts"), m_schemeShortCuts, QString()),
        StringOption(QStringLiteral("Theme"), m_theme, QString()),
        BoolOption(QStringLiteral("ESC"), m_esc, true),
        BoolOption(QStringLiteral("Glue"), m_glue, false),
        BoolOption(QStringLiteral("AutoBak"), m_autoBak, false),
        BoolOption(QStringLiteral("AutoCharset"), m_autoCharset, true),
        BoolOption(QStringLiteral("OpenLastFile"), m_openLastFile, false),
        BoolOption(QStringLiteral("SavePos"), m_savePos, true),
        BoolOption(QStringLiteral("OnlyOne"), m_onlyOne, true),
        BoolOption(QStringLiteral("ToTray"), m_toTray, false),
        BoolOption(QStringLiteral("TabCloseButton"), m_tabCloseButton, true),
        BoolOption(QStringLiteral("UseDefaultFolder"), m_useDefaultFolder, false),
        StringOption(QStringLiteral("DefaultFolder"), m_defaultFolder, QString()),
        BoolOption(QStringLiteral("WebValidator"), m_webValidator, true),
        // On a UTF-8 system a byte order mark breaks "#!" lines and many tools: none by default.
        BoolOption(QStringLiteral("UTF8BOM"), m_utf8Bom, LocaleIsUTF8()),
        BoolOption(QStringLiteral("Snapshots"), m_snapshots, true),
        IntegerOption(QStringLiteral("SnapshotDelay"), m_snapshotDelay, 2000).Range(500, 600000),
        IntegerOption(QStringLiteral("IdxValidatorCSS"), m_idxValidatorCSS, 2).Range(0, 2),
        IntegerOption(QStringLiteral("IdxValidatorPHP"), m_idxValidatorPHP, 1).Range(0, 1),
        IntegerOption(QStringLiteral("IdxValidatorHTML"), m_idxValidatorHTML, 6).Range(0, 6),
        IntegerOption(QStringLiteral("IdxValidatorWML"), m_idxValidatorWML, 2).Range(0, 2),
    };
}

void TGeneralOptions::Load()
{
    TCustomOptions::Load();
    // Reset before the key is opened, so that a missing root key still gives these. HTML 5 and
    // CSS 3 come after the older versions, so a stored choice keeps its meaning, and are what a
    // new installation checks pages against.
    m_idxValidatorCSS = 2;
    m_idxValidatorHTML = 6;
    m_idxValidatorPHP = 1;
    m_idxValidatorWML = 2;
    LoadTable(SettingsRoot(), Table());
    if (m_onWebVersionChanged) {
        m_onWebVersionChanged(wvCSS, m_idxValidatorCSS);
        m_onWebVersionChanged(wvHTML, m_idxValidatorHTML);
        m_onWebVersionChanged(wvPHP, m_idxValidatorPHP);
        m_onWebVersionChanged(wvWML, m_idxValidatorWML);
    }
}

void TGeneralOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(SettingsRoot(), Table());
}

void TGeneralOptions::SetProgramFolder(const QString& folder)
{
    m_location = folder;
    m_programFolder = InstallFolderFromLocation(folder);
}

QString TGeneralOptions::UserDataFolder() const
{
    return ::UserDataFolder();
}

void TGeneralOptions::SetWebVersion(TWebVersion which, int index)
{
    switch (which) {
    case wvCSS:
        m_idxValidatorCSS = index;
        break;
    case wvPHP:
        m_idxValidatorPHP = index;
        break;
    case wvHTML:
        m_idxValidatorHTML = index;
        break;
    case wvWML:
        m_idxValidatorWML = index;
        break;
    }
    if (m_onWebVersionChanged)
        m_onWebVersionChanged(which, index);
}

void TGeneralOptions::FindSvnProgram()
{
    TRegistryEx& registry = Registry();
    registry.SetRootKey(TRegistry::rkClassesRoot);
    if (registry.OpenKeyReadOnly(QStringLiteral("\\svn\\DefaultIcon"))) {
        m_svnProgram = registry.ReadStringDef(QString(), QString());
        registry.CloseKey();
    }
    m_svnInstalled = !m_svnProgram.isEmpty();
    registry.SetRootKey(TRegistry::rkCurrentUser);
}
