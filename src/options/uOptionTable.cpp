/*
 * Builds option rows that tie a stored value name to a group member, and walks tables of such
 * rows. The walks set defaults, read from or write to the registry's current key, and copy values
 * to or from an editor control. Each row reaches its value only through its Get and Set functions,
 * so PropertyOption setters with side effects run during every walk. Reading uses the member's
 * current value as the fallback, so a missing or rejected stored value leaves the member
 * unchanged.
 */
#include "options/uOptionTable.h"

namespace
{
// The lambdas capture member by reference. std::get<T> throws std::bad_variant_access when a value
// of a different alternative reaches Set.
template<class T>
TOptionRow MemberOption(const QString& name, TOptionType type, T& member, const T& def)
{
    TOptionRow row;
    row.Name = name;
    row.Type = type;
    row.Default = def;
    row.Get = [&member] { return TOptionValue(member); };
    row.Set = [&member](const TOptionValue& v) { member = std::get<T>(v); };
    return row;
}
} // namespace

TOptionRow&& TOptionRow::Flag(TEditorFlag flag) &&
{
    // The flag is copied into both lambdas, so the row reads and writes that editor flag as a bool
    // in both directions.
    Editor.Get = [flag](const TEditorProperties& e) { return TOptionValue(e.Flag(flag)); };
    Editor.Set = [flag](TEditorProperties& e, const TOptionValue& v) {
        e.SetFlag(flag, std::get<bool>(v));
    };
    return std::move(*this);
}

TOptionRow BoolOption(const QString& name, bool& member, bool def)
{
    return MemberOption(name, TOptionType::otBool, member, def);
}

TOptionRow IntegerOption(const QString& name, qint32& member, qint32 def)
{
    return MemberOption(name, TOptionType::otInteger, member, def);
}

TOptionRow ColorOption(const QString& name, TColor& member, TColor def)
{
    return MemberOption(name, TOptionType::otColor, member, def);
}

TOptionRow StringOption(const QString& name, QString& member, const QString& def)
{
    return MemberOption(name, TOptionType::otString, member, def);
}

TOptionRow FloatOption(const QString& name, double& member, double def)
{
    return MemberOption(name, TOptionType::otFloat, member, def);
}

TOptionRow FontOption(const QString& name, TFontSpec& member, const TFontSpec& def)
{
    return MemberOption(name, TOptionType::otFont, member, def);
}

void SetOptionDefaults(const TOptionTable& table)
{
    // Defaults go through Set, not straight to the member, so property rows run their setters in
    // table order here too.
    for (const TOptionRow& row : table)
        row.Set(row.Default);
}

void ReadOptionTable(TRegistryEx& registry, const TOptionTable& table)
{
    for (const TOptionRow& row : table) {
        // Read before the stored value, this is the fallback for a value that is missing or
        // unreadable.
        const TOptionValue current = row.Get();
        switch (row.Type) {
        case TOptionType::otBool:
            row.Set(registry.ReadBoolDef(row.Name, std::get<bool>(current)));
            break;
        case TOptionType::otInteger:
        case TOptionType::otColor: {
            // With MissingIsAutomatic, clAutomatic replaces the current value as the fallback. It
            // is then also what an out-of-range value becomes.
            const qint32 def = row.MissingIsAutomatic ? clAutomatic : std::get<qint32>(current);
            const qint32 value = registry.ReadIntegerDef(row.Name, def);
            // For example, BytesPerLine with range 1..256, a stored 300 and a current 16 ends up
            // as 16.
            row.Set(value >= row.Min && value <= row.Max ? value : def);
            break;
        }
        case TOptionType::otString:
            row.Set(registry.ReadStringDef(row.Name, std::get<QString>(current)));
            break;
        case TOptionType::otFloat:
            row.Set(registry.ReadFloatDef(row.Name, std::get<double>(current)));
            break;
        case TOptionType::otFont: {
            // The current font is the fallback for the whole spec, so a failed read keeps every
            // field.
            TFontSpec font = std::get<TFontSpec>(current);
            row.Set(registry.ReadFontDef(row.Name, font));
            break;
        }
        }
    }
}

// Uses the same type switch as ReadOptionTable, so each value is written in the form that Load
// expects.
void WriteOptionTable(TRegistryEx& registry, const TOptionTable& table)
{
    for (const TOptionRow& row : table) {
        const TOptionValue value = row.Get();
        switch (row.Type) {
        case TOptionType::otBool:
            registry.WriteBool(row.Name, std::get<bool>(value));
            break;
        case TOptionType::otInteger:
        case TOptionType::otColor:
            registry.WriteInteger(row.Name, std::get<qint32>(value));
            break;
        case TOptionType::otString:
            registry.WriteStringSafe(row.Name, std::get<QString>(value));
            break;
        case TOptionType::otFloat:
            registry.WriteFloat(row.Name, std::get<double>(value));
            break;
        case TOptionType::otFont:
            registry.WriteFont(row.Name, std::get<TFontSpec>(value));
            break;
        }
    }
}

void ApplyOptionTableToEditor(const TOptionTable& table, TEditorProperties& editor)
{
    for (const TOptionRow& row : table) {
        // Rows without an editor binding are skipped. Push-only rows are sent here but never read
        // back.
        if (row.Editor.Set)
            row.Editor.Set(editor, row.Get());
    }
}

void ReadOptionTableFromEditor(const TOptionTable& table, const TEditorProperties& editor)
{
    for (const TOptionRow& row : table) {
        // Only rows with a getter are read back, through Set, so property setters run as well.
        if (row.Editor.Get)
            row.Set(row.Editor.Get(editor));
    }
}
