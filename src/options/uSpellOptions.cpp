/*
 * Stores the spelling settings under the Spell key. Load reads the dictionary text and splits it
 * into the stored list, while Save writes the registered list (m_dictionaries) back as that text,
 * so what is saved is what was registered in this run, not what was loaded. Dictionary lookups
 * compare file names only.
 */
#include "options/uSpellOptions.h"

#include "base/uConfig.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace
{
QString SpellKey()
{
    return SettingsRoot() + QStringLiteral("Spell\\");
}
} // namespace

TSpellOptions::TSpellOptions() = default;

TOptionTable TSpellOptions::Table()
{
    return {
        BoolOption(QStringLiteral("Enabled"), m_enabled, false),
        BoolOption(QStringLiteral("NotUse"), m_notUse, false),
        ColorOption(QStringLiteral("Color"), m_color, 0x0000FF),
        IntegerOption(QStringLiteral("Style"), m_style, ssMicrosoftWord).Range(0, 1),
        StringOption(QStringLiteral("Dictionary"), m_dictionaryText, QString()),
    };
}

void TSpellOptions::Load()
{
    TCustomOptions::Load();
    // Cleared first, so that if the table load leaves the value untouched, text from an earlier
    // Load is not split a second time.
    m_dictionaryText.clear();
    LoadTable(SpellKey(), Table());
    m_stored.clear();
    // Lines whose trimmed form is empty are skipped, but the lines that are kept are stored
    // untrimmed.
    for (const QString& line :
         m_dictionaryText.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (!line.trimmed().isEmpty())
            m_stored.append(line);
    }
}

void TSpellOptions::Save()
{
    TCustomOptions::Save();
    // Built from the registered paths, not from m_stored.
    m_dictionaryText = m_dictionaries.join(QStringLiteral("\r\n"));
    SaveTable(SpellKey(), Table());
}

bool TSpellOptions::IsDictionaryLoaded(const QString& path) const
{
    // Only the file name part is compared, case-sensitively: "C:/a/en.dic" counts as loaded when
    // "D:/b/en.dic" is registered.
    const QString name = QFileInfo(path).fileName();
    return std::any_of(m_dictionaries.begin(), m_dictionaries.end(),
                       [&](const QString& p) { return QFileInfo(p).fileName() == name; });
}

void TSpellOptions::RemoveDictionary(const QString& path)
{
    m_dictionaries.removeOne(path);
}
