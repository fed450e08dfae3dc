#pragma once

// The pictures of the commands on the toolbars and in the menus, in one style on every desktop.
// Each command names its picture as the freedesktop icon themes do (with alternatives where themes
// differ). The desktop's own icon theme is used when it has a picture for every command;
// otherwise one complete theme that the install scripts bring (Breeze, or Breeze Dark on a dark
// palette) is used for all of them, so that no toolbar mixes two styles.

#include <QIcon>
#include <QString>
#include <QStringList>
#include <span>

struct TCommandIcon {
    const char* Action;
    // Icon names in order of preference; the first one a theme has is its picture.
    const char* Names[3];
};

// Every command that has a picture.
std::span<const TCommandIcon> CommandIcons();

// Whether an installed icon theme has a picture for each of the entries.
bool IconThemeHasAll(const QString& theme, std::span<const TCommandIcon> icons);

// Adds the icon folders of the data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS) to the theme search
// paths where the platform left them out (the offscreen and some minimal platforms do).
void AddDataFolderIconPaths();

// The theme the pictures come from: desktopTheme when it has them all, else the complete fallback
// for the palette ("breeze" or "breeze-dark") when it is installed, else desktopTheme (whatever
// it lacks is drawn by the program then).
QString ChooseCommandIconTheme(const QString& desktopTheme, bool darkPalette,
                               std::span<const TCommandIcon> icons);

// The picture of an entry from the current theme; a null icon when the theme has none.
QIcon ThemeCommandIcon(const TCommandIcon& icon);
