#pragma once

// The general group: values directly under the settings root.

#include "options/uCustomOptions.h"

#include <functional>

class TGeneralOptions : public TCustomOptions
{
public:
    // The web highlighters whose language version the user picks.
    enum TWebVersion { wvCSS, wvPHP, wvHTML, wvWML };

    TGeneralOptions();

    void Load() override;
    void Save() override;

    // The install folder, always with a trailing "/": the stored "location", else the default
    // install folder beside the program.
    QString ProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString& folder);
    // The per-user folder of "history.data" and "lastopen.lst"; not created here.
    QString UserDataFolder() const;

    QString SvnProgram() const { return m_svnProgram; }
    bool SvnInstalled() const { return m_svnInstalled; }

    QString Lang() const { return m_lang; }
    void SetLang(const QString& value) { m_lang = value; }
    QString SchemeShortCuts() const { return m_schemeShortCuts; }
    void SetSchemeShortCuts(const QString& value) { m_schemeShortCuts = value; }
    QString Theme() const { return m_theme; }
    void SetTheme(const QString& value) { m_theme = value; }
    bool Esc() const { return m_esc; }
    void SetEsc(bool value) { m_esc = value; }
    bool Glue() const { return m_glue; }
    void SetGlue(bool value) { m_glue = value; }
    bool AutoBak() const { return m_autoBak; }
    void SetAutoBak(bool value) { m_autoBak = value; }
    bool AutoCharset() const { return m_autoCharset; }
    void SetAutoCharset(bool value) { m_autoCharset = value; }
    bool OpenLastFile() const { return m_openLastFile; }
    void SetOpenLastFile(bool value) { m_openLastFile = value; }
    bool SavePos() const { return m_savePos; }
    void SetSavePos(bool value) { m_savePos = value; }
    bool OnlyOne() const { return m_onlyOne; }
    void SetOnlyOne(bool value) { m_onlyOne = value; }
    bool ToTray() const { return m_toTray; }
    void SetToTray(bool value) { m_toTray = value; }
    bool TabCloseButton() const { return m_tabCloseButton; }
    void SetTabCloseButton(bool value) { m_tabCloseButton = value; }
    bool UseDefaultFolder() const { return m_useDefaultFolder; }
    void SetUseDefaultFolder(bool value) { m_useDefaultFolder = value; }
    QString DefaultFolder() const { return m_defaultFolder; }
    void SetDefaultFolder(const QString& value) { m_defaultFolder = value; }
    bool WebValidator() const { return m_webValidator; }
    void SetWebValidator(bool value) { m_webValidator = value; }
    // True: UTF-8 files are written WITHOUT a byte-order mark (the stored name says otherwise).
    // Defaults to true where the locale's encoding is UTF-8.
    bool UTF8BOM() const { return m_utf8Bom; }
    void SetUTF8BOM(bool value) { m_utf8Bom = value; }
    // Snapshots of unsaved pages for recovery after a crash: on or off, and how long after the
    // first edit since the last snapshot the next is taken (milliseconds, 500 to 600000).
    bool Snapshots() const { return m_snapshots; }
    void SetSnapshots(bool value) { m_snapshots = value; }
    int SnapshotDelay() const { return m_snapshotDelay; }
    void SetSnapshotDelay(int value) { m_snapshotDelay = value; }

    int IdxValidatorCSS() const { return m_idxValidatorCSS; } // 0 "Css 1", 1 "Css 2.1", 2 "Css 3"
    int IdxValidatorPHP() const { return m_idxValidatorPHP; } // 0 "PHP 4.4.5", 1 "PHP 5.2.1"
    int IdxValidatorHTML() const
    {
        return m_idxValidatorHTML;
    } // 0..5, Html 4.01 to XHtml 1.0; 6 Html 5
    int IdxValidatorWML() const { return m_idxValidatorWML; } // 0 "Wml 1.1" .. 2 "Wml 1.3"
    void SetIdxValidatorCSS(int index) { SetWebVersion(wvCSS, index); }
    void SetIdxValidatorPHP(int index) { SetWebVersion(wvPHP, index); }
    void SetIdxValidatorHTML(int index) { SetWebVersion(wvHTML, index); }
    void SetIdxValidatorWML(int index) { SetWebVersion(wvWML, index); }
    // Called by the four setters and after every Load, so that the web highlighters follow.
    using TWebVersionHandler = std::function<void(TWebVersion which, int index)>;
    void SetOnWebVersionChanged(TWebVersionHandler handler)
    {
        m_onWebVersionChanged = std::move(handler);
    }

private:
    TOptionTable Table();
    void SetWebVersion(TWebVersion which, int index);
    void FindSvnProgram();

    QString m_location; // the stored text; m_programFolder is derived from it
    QString m_programFolder;
    QString m_svnProgram;
    bool m_svnInstalled = false;
    QString m_lang;
    QString m_schemeShortCuts;
    QString m_theme;
    bool m_esc = true;
    bool m_glue = false;
    bool m_autoBak = false;
    bool m_autoCharset = true;
    bool m_openLastFile = false;
    bool m_savePos = true;
    bool m_onlyOne = true;
    bool m_toTray = false;
    bool m_tabCloseButton = true;
    bool m_useDefaultFolder = false;
    QString m_defaultFolder;
    bool m_webValidator = true;
    bool m_utf8Bom = false;
    bool m_snapshots = true;
    qint32 m_snapshotDelay = 2000;
    qint32 m_idxValidatorCSS = 1;
    qint32 m_idxValidatorPHP = 1;
    qint32 m_idxValidatorHTML = 2;
    qint32 m_idxValidatorWML = 2;
    TWebVersionHandler m_onWebVersionChanged;
};
