/*
 * Holds the console group's three values in memory. The constructor sets their defaults from
 * Table(), and Load and Save exchange them with the store under SettingsRoot() + "Console\".
 * ApplyToConsole and ReadFromConsole pass the font and background to and from a console view;
 * AutoShow is not passed to the view.
 */
#include "options/uConsoleOptions.h"

#include "base/uConfig.h"

namespace
{
TFontSpec DefaultConsoleFont()
{
    TFontSpec font;
    font.Name = QStringLiteral("Tahoma");
    font.Size = 8;
    font.Bold = true;
    font.Color = clSilver;
    return font;
}

QString ConsoleKey()
{
    return SettingsRoot() + QStringLiteral("Console\\");
}
} // namespace

TConsoleOptions::TConsoleOptions()
{
    SetOptionDefaults(Table());
}

TOptionTable TConsoleOptions::Table()
{
    return {
        BoolOption(QStringLiteral("AutoShow"), m_autoShow, false),
        FontOption(QStringLiteral("Font"), m_font, DefaultConsoleFont()),
        ColorOption(QStringLiteral("Background"), m_background, clBlack),
    };
}

void TConsoleOptions::Load()
{
    TCustomOptions::Load();
    LoadTable(ConsoleKey(), Table());
}

void TConsoleOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(ConsoleKey(), Table());
}

void TConsoleOptions::ApplyToConsole(TConsoleViewProperties& view)
{
    view.SetFont(m_font);
    view.SetColor(m_background);
}

void TConsoleOptions::ReadFromConsole(const TConsoleViewProperties& view)
{
    m_font = view.Font();
    m_background = view.Color();
}
