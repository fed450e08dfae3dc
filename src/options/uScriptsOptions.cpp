/*
 * Binds twelve string slots to values named "0" to "11" under the Scripts key, all defaulting to
 * empty, and bounds-checks every index before touching the array.
 */
#include "options/uScriptsOptions.h"

#include "base/uConfig.h"

namespace
{
QString ScriptsKey()
{
    return SettingsRoot() + QStringLiteral("Scripts\\");
}
} // namespace

TScriptsOptions::TScriptsOptions()
{
    SetOptionDefaults(Table());
}

TOptionTable TScriptsOptions::Table()
{
    TOptionTable table;
    // Each value is named by its decimal index, so slot 3 is stored as "3".
    for (int i = 0; i < cSlotCount; ++i)
        table.push_back(StringOption(QString::number(i), m_slots[std::size_t(i)], QString()));
    return table;
}

void TScriptsOptions::Load()
{
    TCustomOptions::Load();
    // The base class is loaded first, and then the slots.
    LoadTable(ScriptsKey(), Table());
}

void TScriptsOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(ScriptsKey(), Table());
}

QString TScriptsOptions::Slot(int index) const
{
    if (index < 0 || index >= cSlotCount)
        return {};
    return m_slots[std::size_t(index)];
}

void TScriptsOptions::SetSlot(int index, const QString& text)
{
    if (index >= 0 && index < cSlotCount)
        m_slots[std::size_t(index)] = text;
}

int TScriptsOptions::IndexOf(const QString& text) const
{
    for (int i = 0; i < cSlotCount; ++i) {
        // The comparison ignores letter case, and IndexOf("") finds the first empty slot.
        if (m_slots[std::size_t(i)].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
