#pragma once

// "Storage": an in-memory list of named string values that lives as long as the main window, so
// scripts can hand values to later runs; and the dialog storage (Application.Dialog()), whose
// items describe the controls of a dialog the script shows.

#include "scripting/uScriptObject.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

using TNamedValues = QList<QPair<QString, QString>>;

class TStorageWrapper : public TScriptObject
{
    Q_OBJECT
public:
    explicit TStorageWrapper(QObject* parent = nullptr);

    Q_INVOKABLE QJSValue AddItem(const QJSValue& name, const QJSValue& value);
    Q_INVOKABLE QJSValue SetItem(const QJSValue& name, const QJSValue& value);
    Q_INVOKABLE QJSValue Item(const QJSValue& name);
    Q_INVOKABLE QJSValue DeleteItem(const QJSValue& name);
    Q_INVOKABLE QJSValue ClearItems();
    Q_INVOKABLE QJSValue CountItems();
    Q_INVOKABLE QJSValue GetItemName(const QJSValue& index);
    Q_INVOKABLE QJSValue GetItemValue(const QJSValue& index);

    // The same for C++. Names compare ignoring letter case; the first match counts.
    void Add(const QString& name, const QString& value);
    bool Set(const QString& name, const QString& value);
    QString Value(const QString& name) const;
    void Delete(const QString& name);
    void Clear() { m_items.clear(); }
    const TNamedValues& Items() const { return m_items; }

private:
    qsizetype IndexOf(const QString& name) const;

    TNamedValues m_items; // in insertion order
};

enum class TDialogControlKind { dcLabel, dcEdit, dcComboBox, dcCheckBox, dcRadioGroup };

// One control of a script's dialog: the item "name" = "left;top;kind;text;extra".
struct TDialogControl {
    QString Name;
    int Left = 0;
    int Top = 0;
    TDialogControlKind Kind = TDialogControlKind::dcLabel;
    QString Text;
    QString Extra;
    bool operator==(const TDialogControl&) const = default;
};

// The control an item describes; nullopt when the value does not have exactly five non-empty
// fields after splitting at ";" and trimming, when the kind is unknown, or when a number
// (left, top, and the width of an edit or a combo box) does not convert.
std::optional<TDialogControl> ParseDialogControl(const QString& name, const QString& value);
// A check box's starting state: true or false in any letter case, or a number (non-zero is
// true); anything else is false.
bool CheckBoxInitialState(const QString& extra);

struct TScriptDialogSpec {
    QString Caption;
    QString Description;
    int Width = 0;
    int Height = 0;
    QList<TDialogControl> Controls; // the items that describe a control, in order
};

class TDialogStorageWrapper : public TStorageWrapper
{
    Q_OBJECT
public:
    // Shows the dialog modally; on OK fills the values of its controls (labels give none) and
    // returns true.
    using TDialogShower = std::function<bool(const TScriptDialogSpec& spec, TNamedValues& values)>;

    explicit TDialogStorageWrapper(QObject* parent = nullptr);
    ~TDialogStorageWrapper() override;

    void SetShower(TDialogShower shower) { m_shower = std::move(shower); }

    Q_INVOKABLE QJSValue Show(const QJSValue& caption, const QJSValue& descriptions,
                              const QJSValue& width, const QJSValue& height);
    Q_INVOKABLE QJSValue Result();

    // The dialog the items describe now.
    TScriptDialogSpec Spec(const QString& caption, const QString& description, int width,
                           int height) const;
    // The result of the last Show; nullptr before the first.
    TStorageWrapper* ResultStorage() const { return m_result.get(); }

private:
    TDialogShower m_shower;
    std::unique_ptr<TStorageWrapper> m_result;
};
