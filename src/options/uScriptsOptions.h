#pragma once

// The scripts group ("Scripts\"): twelve slots, stored as the values "0" to "11", each holding
// the name of the script bound to Ctrl+F1 .. Ctrl+F12, or empty.

#include "options/uCustomOptions.h"

#include <array>

class TScriptsOptions : public TCustomOptions
{
public:
    static constexpr int cSlotCount = 12;

    TScriptsOptions();

    void Load() override;
    void Save() override;

    // An index outside 0..11 reads as empty and is not set.
    QString Slot(int index) const;
    void SetSlot(int index, const QString& text);
    // The first slot whose text equals text ignoring letter case, or -1.
    int IndexOf(const QString& text) const;

private:
    TOptionTable Table();

    std::array<QString, cSlotCount> m_slots;
};
