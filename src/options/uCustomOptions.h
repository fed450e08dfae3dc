#pragma once

// Base classes of the option groups. A group holds its values in memory; Load reads them from
// its key below the settings root and Save writes them back, both through the group's table.

#include "options/uOptionTable.h"
#include "options/uRegistryEx.h"
#include "platform/uEditorProperties.h"

#include <memory>

class TCustomOptions
{
public:
    TCustomOptions();
    virtual ~TCustomOptions();
    TCustomOptions(const TCustomOptions&) = delete;
    TCustomOptions& operator=(const TCustomOptions&) = delete;

    // The base replaces the store access object, so that no key stays open from an earlier
    // operation. Every derived Save calls it first.
    virtual void Save();
    // The base does nothing; every derived Load calls it first.
    virtual void Load();

protected:
    TRegistryEx& Registry() { return *m_registry; }
    // The common Load: a key that cannot be opened leaves every value unchanged.
    void LoadTable(const QString& keyPath, const TOptionTable& table);
    // The common Save (after the base Save): a key that cannot be opened or created gets nothing.
    void SaveTable(const QString& keyPath, const TOptionTable& table);

private:
    std::unique_ptr<TRegistryEx> m_registry;
};

// A group whose values have counterparts in a source editor control.
class TOptions : public TCustomOptions
{
public:
    virtual void ApplyToEditor(TEditorProperties& editor) = 0;
    virtual void ReadFromEditor(const TEditorProperties& editor) = 0;
};
