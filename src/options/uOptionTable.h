#pragma once

// An option group declares its stored values as one table of rows (value name, type, default,
// the member that holds it). Load, Save, the constructor's defaults and the transfer to and from
// an editor control all walk that table, so what Save writes is exactly what Load reads.
//
// A table is built by its group on demand and binds to that group's members: use it at once and
// do not keep it beyond the group's life.

#include "options/uRegistryEx.h"
#include "platform/uEditorProperties.h"

#include <QString>
#include <functional>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

// The stored types: booleans, integers and colours are integer values, strings and fonts are
// string values, floats are 8-byte binary values.
enum class TOptionType { otBool, otInteger, otColor, otString, otFloat, otFont };

using TOptionValue = std::variant<bool, qint32, QString, double, TFontSpec>;

// How a value reaches its counterpart in an editor control. Without Get the value is only
// pushed: ReadFromEditor leaves it alone.
struct TEditorBinding {
    std::function<TOptionValue(const TEditorProperties&)> Get;
    std::function<void(TEditorProperties&, const TOptionValue&)> Set;
};

struct TOptionRow {
    QString Name;
    TOptionType Type = TOptionType::otBool;
    TOptionValue Default;
    std::function<TOptionValue()> Get;
    std::function<void(const TOptionValue&)> Set;
    // Load reads the value with clAutomatic as default instead of the current value.
    bool MissingIsAutomatic = false;
    // An integer outside Min..Max is treated like a value of the wrong type.
    qint32 Min = std::numeric_limits<qint32>::min();
    qint32 Max = std::numeric_limits<qint32>::max();
    TEditorBinding Editor;

    TOptionRow&& Range(qint32 min, qint32 max) &&
    {
        Min = min;
        Max = max;
        return std::move(*this);
    }
    TOptionRow&& AutomaticWhenMissing() &&
    {
        MissingIsAutomatic = true;
        return std::move(*this);
    }
    TOptionRow&& Flag(TEditorFlag flag) &&;
    template<class T, class A>
    TOptionRow&& Bind(T (TEditorProperties::*get)() const, void (TEditorProperties::*set)(A)) &&
    {
        using V = std::decay_t<A>;
        Editor.Get = [get](const TEditorProperties& e) { return TOptionValue(V((e.*get)())); };
        return std::move(*this).Push(set);
    }
    template<class A>
    TOptionRow&& Push(void (TEditorProperties::*set)(A)) &&
    {
        using V = std::decay_t<A>;
        Editor.Set = [set](TEditorProperties& e, const TOptionValue& v) {
            (e.*set)(std::get<V>(v));
        };
        return std::move(*this);
    }
};

using TOptionTable = std::vector<TOptionRow>;

TOptionRow BoolOption(const QString& name, bool& member, bool def);
TOptionRow IntegerOption(const QString& name, qint32& member, qint32 def);
TOptionRow ColorOption(const QString& name, TColor& member, TColor def);
TOptionRow StringOption(const QString& name, QString& member, const QString& def);
TOptionRow FloatOption(const QString& name, double& member, double def);
TOptionRow FontOption(const QString& name, TFontSpec& member, const TFontSpec& def);

// A value whose setter does more than assign (converts units, informs listeners).
template<class T>
TOptionRow PropertyOption(const QString& name, TOptionType type, const T& def,
                          std::function<T()> get, std::function<void(const T&)> set)
{
    TOptionRow row;
    row.Name = name;
    row.Type = type;
    row.Default = def;
    row.Get = [get] { return TOptionValue(get()); };
    row.Set = [set](const TOptionValue& v) { set(std::get<T>(v)); };
    return row;
}

void SetOptionDefaults(const TOptionTable& table);
// Reads every row from the current key of registry, the current value being the default.
void ReadOptionTable(TRegistryEx& registry, const TOptionTable& table);
// Writes every row to the current key; only string writes are guarded.
void WriteOptionTable(TRegistryEx& registry, const TOptionTable& table);
// Rows without an editor binding are skipped.
void ApplyOptionTableToEditor(const TOptionTable& table, TEditorProperties& editor);
void ReadOptionTableFromEditor(const TOptionTable& table, const TEditorProperties& editor);
