/*
 * Keeps named string values in a list and turns a script's dialog description into controls. The
 * list is searched in order, ignoring letter case. The script methods convert their arguments with
 * ScriptString or ScriptInteger inside Call and hand them to the C++ methods of the same names.
 * The dialog storage's items are parsed one by one into a TScriptDialogSpec. Show fills a new
 * result storage from the values the shower returns. Result then hands that storage to the script,
 * so it answers only after a Show.
 */
#include "scripting/uScriptStorage.h"

#include <QJSEngine>

TStorageWrapper::TStorageWrapper(QObject* parent)
    : TScriptObject(parent)
{
}

// Linear scan in insertion order; "Name" matches "NAME". The first match wins, and -1 means none.
qsizetype TStorageWrapper::IndexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An existing name keeps its position and original spelling and only takes the new value, so Add
// never creates a second entry for the same name.
void TStorageWrapper::Add(const QString& name, const QString& value)
{
    if (!Set(name, value))
        m_items.append({name, value});
}

// An unknown name is not added. SetItem ignores this result, so a script's SetItem on a missing
// name does nothing.
bool TStorageWrapper::Set(const QString& name, const QString& value)
{
    const qsizetype i = IndexOf(name);
    if (i < 0)
        return false;
    m_items[i].second = value;
    return true;
}

// A missing name gives an empty string, the same as a stored empty value.
QString TStorageWrapper::Value(const QString& name) const
{
    const qsizetype i = IndexOf(name);
    return i < 0 ? QString() : m_items[i].second;
}

// A missing name is ignored.
void TStorageWrapper::Delete(const QString& name)
{
    if (const qsizetype i = IndexOf(name); i >= 0)
        m_items.removeAt(i);
}

QJSValue TStorageWrapper::AddItem(const QJSValue& name, const QJSValue& value)
{
    return Call([&] {
        Add(ScriptString(name), ScriptString(value));
        return QJSValue();
    });
}

QJSValue TStorageWrapper::SetItem(const QJSValue& name, const QJSValue& value)
{
    return Call([&] {
        Set(ScriptString(name), ScriptString(value));
        return QJSValue();
    });
}

QJSValue TStorageWrapper::Item(const QJSValue& name)
{
    return Call([&] { return QJSValue(Value(ScriptString(name))); });
}

QJSValue TStorageWrapper::DeleteItem(const QJSValue& name)
{
    return Call([&] {
        Delete(ScriptString(name));
        return QJSValue();
    });
}

QJSValue TStorageWrapper::ClearItems()
{
    Clear();
    return {};
}

QJSValue TStorageWrapper::CountItems()
{
    return QJSValue(int(m_items.size()));
}

QJSValue TStorageWrapper::GetItemName(const QJSValue& index)
{
    return Call([&] {
        const int i = ScriptInteger(index);
        // An index outside 0..count-1 gives an empty string: with two items, index 2 returns "".
        return QJSValue(i >= 0 && i < m_items.size() ? m_items[i].first : QString());
    });
}

QJSValue TStorageWrapper::GetItemValue(const QJSValue& index)
{
    return Call([&] {
        const int i = ScriptInteger(index);
        return QJSValue(i >= 0 && i < m_items.size() ? m_items[i].second : QString());
    });
}

// ---- Dialog items ----

namespace
{
bool ToNumber(const QString& text, int& number)
{
    bool ok = false;
    // toInt leaves 0 in number when the text is not an integer.
    number = text.toInt(&ok);
    return ok;
}
} // namespace

std::optional<TDialogControl> ParseDialogControl(const QString& name, const QString& value)
{
    // Empty fields are dropped before counting. So "10;20;label;Hi;x;" still has five fields,
    // while "10;20;label;;x" has four and is rejected. A field cannot contain ";".
    QStringList fields;
    for (const QString& part : value.split(u';')) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            fields.append(trimmed);
    }
    if (fields.size() != 5)
        return std::nullopt;
    TDialogControl control;
    control.Name = name;
    if (!ToNumber(fields[0], control.Left) || !ToNumber(fields[1], control.Top))
        return std::nullopt;
    // The kind is matched in any letter case: "Edit" and "EDIT" both give dcEdit.
    const QString kind = fields[2].toLower();
    if (kind == QLatin1String("label"))
        control.Kind = TDialogControlKind::dcLabel;
    else if (kind == QLatin1String("edit"))
        control.Kind = TDialogControlKind::dcEdit;
    else if (kind == QLatin1String("combobox"))
        control.Kind = TDialogControlKind::dcComboBox;
    else if (kind == QLatin1String("checkbox"))
        control.Kind = TDialogControlKind::dcCheckBox;
    else if (kind == QLatin1String("radiogroup"))
        control.Kind = TDialogControlKind::dcRadioGroup;
    else
        return std::nullopt;
    control.Text = fields[3];
    control.Extra = fields[4];
    // For an edit or combo box the fifth field must be an integer width, but it is kept only as
    // text in Extra. "5;5;edit;Name;120" parses, while "5;5;edit;Name;wide" does not.
    int width = 0;
    if ((control.Kind == TDialogControlKind::dcEdit ||
         control.Kind == TDialogControlKind::dcComboBox) &&
        !ToNumber(control.Extra, width))
        return std::nullopt;
    return control;
}

bool CheckBoxInitialState(const QString& extra)
{
    if (extra.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = extra.toDouble(&ok);
    return ok && number != 0;
}

TDialogStorageWrapper::TDialogStorageWrapper(QObject* parent)
    : TStorageWrapper(parent)
{
}

TDialogStorageWrapper::~TDialogStorageWrapper() = default;

TScriptDialogSpec TDialogStorageWrapper::Spec(const QString& caption, const QString& description,
                                              int width, int height) const
{
    TScriptDialogSpec spec{caption, description, width, height, {}};
    // Items that do not parse are skipped without notice; the controls keep the items' order.
    for (const auto& [name, value] : Items())
        if (std::optional<TDialogControl> control = ParseDialogControl(name, value))
            spec.Controls.append(*control);
    return spec;
}

QJSValue TDialogStorageWrapper::Show(const QJSValue& caption, const QJSValue& descriptions,
                                     const QJSValue& width, const QJSValue& height)
{
    return Call([&] {
        const TScriptDialogSpec spec = Spec(ScriptString(caption), ScriptString(descriptions),
                                            ScriptInteger(width), ScriptInteger(height));
        // Each Show replaces the previous result with a new, empty storage before the dialog
        // opens. CppOwnership keeps the script engine from deleting it, because m_result owns it.
        auto result = std::make_unique<TStorageWrapper>();
        result->SetContext(Context());
        QJSEngine::setObjectOwnership(result.get(), QJSEngine::CppOwnership);
        m_result = std::move(result);
        TNamedValues values;
        // Without a shower, or on Cancel, Show returns false and the new result storage stays
        // empty.
        const bool ok = m_shower && m_shower(spec, values);
        if (ok)
            for (const auto& [name, value] : values)
                m_result->Add(name, value);
        return QJSValue(ok);
    });
}

QJSValue TDialogStorageWrapper::Result()
{
    // An undefined value before the first Show, or when there is no script context to wrap the
    // storage in.
    if (!m_result || !Context())
        return {};
    return Context()->Wrap(m_result.get());
}
