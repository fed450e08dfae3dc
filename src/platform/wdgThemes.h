#pragma once

// The visual themes: a light and a dark one on Qt's Fusion style with palettes of our own, and
// the desktop's own style and palette where its style is not Fusion. A theme is put in force for
// the whole program at once: every window's style and palette, and the system colours the editor,
// the hex control and the panels resolve (uColors), so their stored system colours follow it.
// The theme's name is what the general option "Theme" keeps.

#include "platform/dlgSimple.h"

#include <QListWidget>
#include <QPalette>
#include <QString>
#include <QStringList>

inline constexpr char cThemeLight[] = "Light";
inline constexpr char cThemeDark[] = "Dark";
inline constexpr char cThemeDesktop[] = "Desktop";

// The themes offered, in order: Light, Dark, and Desktop where the desktop's style is not Fusion.
QStringList ThemeNames();
// The theme a name stands for: itself when offered, else (empty, or a name from another system
// or version) the desktop's own where offered, else Light.
QString ThemeOrDefault(const QString& name);
// Puts the theme ThemeOrDefault(name) in force; returns its name. Needs the QApplication. The
// system colours change before the palette, so a widget that hears of the palette change finds
// the new ones.
QString ApplyTheme(const QString& name);
// The theme in force; empty before any was applied.
QString CurrentTheme();
bool IsDarkTheme(const QString& name);
// The palettes of the two themes of our own.
QPalette LightPalette();
QPalette DarkPalette();
// The value of system colour number index (uColors) in a palette.
qint32 PaletteSystemColor(const QPalette& palette, int index);

// The list of themes ("lbThemes"): the one in force is selected, and a click on a name puts that
// theme in force at once and tells ThemeChosen. The settings' interface page and the theme
// chooser show it.
class TThemeList : public QListWidget
{
    Q_OBJECT
public:
    explicit TThemeList(QWidget* parent = nullptr);
    // Selects the row of the theme in force (after a theme was applied elsewhere).
    void SelectCurrent();

signals:
    void ThemeChosen(const QString& name);
};

// The theme chooser of View > Interface Style: the list with OK and Cancel. A theme clicked is in
// force at once; Cancel puts the one before back. The caller stores Chosen() after OK.
class TDialogThemes : public TDialogSimple
{
    Q_OBJECT
public:
    explicit TDialogThemes(QWidget* parent);
    QString Chosen() const;
    TThemeList* List() const { return lbThemes; }

    // Any end but OK (Cancel, Escape, the window's close button) puts the theme before back.
    void done(int result) override;

private:
    TThemeList* lbThemes = nullptr;
    QString m_before;
};
