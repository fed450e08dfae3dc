#pragma once

// Fixed names of the settings root, the install folder and the user data folder.

#include <QString>

// The settings root below the current user's tree; subkeys are appended as "Editor\".
inline constexpr char cSettingsRoot[] = "\\Software\\Brennsholt\\Tessary3\\";
inline constexpr char cProductName[] = "Tessary";
inline constexpr char cTemplateFile[] = "tessary.ctm";
inline constexpr char cDictionaryFile[] = "tessary.dic";
inline constexpr char cHistoryFile[] = "history.data";
inline constexpr char cLastOpenFile[] = "lastopen.lst";
inline constexpr char cDataFolderName[] = "bht";

QString SettingsRoot();   // cSettingsRoot as a QString
QString ProgramVersion(); // "3.1.0"

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute; no trailing "/".
QString UserConfigFolder();
// The per-user data folder: UserConfigFolder() + "/bht/". Not created here.
QString UserDataFolder();
// $XDG_STATE_HOME, or ~/.local/state when it is unset or not absolute; no trailing "/".
QString UserStateFolder();
// Where the snapshots of unsaved pages live: UserStateFolder() + "/tessary/recovery". Not
// created here.
QString RecoveryFolder();
// The file that holds the settings store: UserConfigFolder() + "/tessary/settings.reg".
QString SettingsFilePath();

// The install folder from the stored "location" value: the stored folder with a trailing "/";
// when nothing is stored, ../share/tessary/ beside the program when that folder exists, else the
// program's own folder. programFolder defaults to the running program's folder.
QString InstallFolderFromLocation(const QString& stored, const QString& programFolder = {});
// The fallback install folder alone (what an empty "location" yields).
QString DefaultInstallFolder(const QString& programFolder = {});

// One running copy per user: the lock file and the local endpoint of the running copy live in a
// private folder, $XDG_RUNTIME_DIR/tessary/, or /tmp/tessary-<uid>/ without a runtime folder.
inline constexpr char cInstanceFolderName[] = "tessary";
inline constexpr char cInstanceTempFolderPrefix[] = "tessary-";
inline constexpr char cInstanceLockName[] = "instance.lock";
inline constexpr char cInstanceEndpointName[] = "instance.sock";
// The only argument that makes the program open the uninstall-feedback page and end at once.
inline constexpr char cUninstallSwitch[] = "/uninstallbrennsholt";
// The uninstall-feedback page of the product web site; the version number is appended.
inline constexpr char cUninstallFeedbackUrl[] =
    "https://www.brennsholt.example/uninstall.php?product=tessary&ver=";

// The maker's addresses, opened by the Help menu and the About box. The product web site also
// answers the update check; a stored root value "ProductSite" (a mirror, or a test server)
// takes its place.
inline constexpr char cCompanyWebSite[] = "https://www.brennsholt.example";
inline constexpr char cProductWebSite[] = "https://tessary.brennsholt.example";
inline constexpr char cForumWebSite[] = "https://forum.brennsholt.example";
inline constexpr char cSupportMail[] = "support@brennsholt.example";
inline constexpr char cProductSiteValue[] = "ProductSite";
inline constexpr char cTipsFile[] = "tessary.tips";
