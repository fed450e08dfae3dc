#pragma once

// The dialogs scripts show: the one a dialog storage describes (Application.Dialog().Show), the
// input box (Application.InputText) and the list (Application.SelectItem).

#include "platform/dlgSimple.h"
#include "scripting/uScriptStorage.h"

#include <QStringList>
#include <optional>

class QListWidget;

// A dialog built from a script's description: a header with the caption and description, the
// controls at their places on the main area, OK and Cancel. Items whose control cannot be made or
// named (a name that is no identifier, or one already used) are left out.
class TDialogScriptForm : public TDialogSimple
{
    Q_OBJECT
public:
    explicit TDialogScriptForm(const TScriptDialogSpec& spec, QWidget* parent = nullptr);

    // The value of each control that reports one, in item order (after OK).
    TNamedValues Values() const;
    // The control made for an item name; nullptr when none was.
    QWidget* Control(const QString& name) const;

private:
    QList<QPair<TDialogControl, QWidget*>> m_controls;
};

// Shows the dialog modally; true on OK with the values filled.
bool ShowScriptDialog(const TScriptDialogSpec& spec, TNamedValues& values, QWidget* parent);

class TDialogSelectItem : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogSelectItem(const QString& caption, const QString& description, const QStringList& items,
                      QWidget* parent = nullptr);
    QListWidget* List() const { return lbItems; }
    // The selected entry's index; -1 for none.
    int SelectedIndex() const;

private:
    QListWidget* lbItems = nullptr;
};

// The modal input box: the text on OK, nullopt on Cancel.
std::optional<QString> AskScriptText(const QString& caption, const QString& prompt,
                                     const QString& preset, QWidget* parent);
