/*
 * Gives each option group one store access object for its table loads and saves. The object is
 * created with the group and replaced by every Save; LoadTable and SaveTable each open one key and
 * close it again.
 */
#include "options/uCustomOptions.h"

TCustomOptions::TCustomOptions()
    : m_registry(std::make_unique<TRegistryEx>())
{
}

TCustomOptions::~TCustomOptions() = default;

void TCustomOptions::Save()
{
    m_registry = std::make_unique<TRegistryEx>();
}

void TCustomOptions::Load() {}

void TCustomOptions::LoadTable(const QString& keyPath, const TOptionTable& table)
{
    TRegistryEx& registry = Registry();
    if (!registry.OpenKeyReadOnly(keyPath))
        return;
    ReadOptionTable(registry, table);
    registry.CloseKey();
}

void TCustomOptions::SaveTable(const QString& keyPath, const TOptionTable& table)
{
    TRegistryEx& registry = Registry();
    if (!registry.OpenKey(keyPath, true))
        return;
    WriteOptionTable(registry, table);
    registry.CloseKey();
}
