#pragma once

// Which language file the program loads at the first showing of its main window.

#include <QString>

class TLanguage;
class TRegistry;

// Chooses and loads the language at start: the file named by "Lang" (langOption), else the
// installer language "InstLang" read from the settings root through registry (read only), else
// installFolder + "language/english.lng", else the built-in table. Returns the path of the file
// actually loaded, empty for the built-in table: the value to store back into "Lang".
QString ChooseLanguage(TLanguage& language, const QString& langOption, const QString& installFolder,
                       TRegistry& registry);
