#pragma once

// The toolbar customizer: every command by menu category with its picture and caption on the
// left, the buttons of the chosen toolbar on the right. Commands and separators are added,
// removed and reordered with the buttons, by drag and drop, a double click or Delete; Reset puts
// the chosen toolbar's default buttons back. The dialog edits copies: the window takes Toolbars()
// after OK.

#include "platform/dlgSimple.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

struct TCustomizerCategory {
    QString Caption;
    QList<QAction*> Commands; // each has its command name as object name
};

struct TCustomizerToolbar {
    QString Name; // the toolbar's object name
    QString Caption;
    QStringList Buttons;  // command names and separators ("|"), as shown now
    QStringList Defaults; // what Reset puts back
};

class TDialogToolbarCustomizer : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogToolbarCustomizer(const QList<TCustomizerCategory>& categories,
                             const QList<TCustomizerToolbar>& toolbars, const QString& current,
                             QWidget* parent);

    // The buttons of every toolbar as the dialog leaves them, by toolbar name.
    QMap<QString, QStringList> Toolbars() const;
    // The toolbar shown on the right.
    QString CurrentToolbar() const;
    void SelectToolbar(const QString& name);
    // The command (or separator) chosen on the left and added after the chosen button.
    bool SelectCommand(const QString& name);
    void SelectButton(int row);
    void AddChosen();
    void RemoveChosen();
    void MoveChosen(int delta);
    void ResetToolbar();
    // The buttons of the toolbar shown, in order.
    QStringList Buttons() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowToolbar(int index);
    void KeepShownButtons();
    void FillButtons(const QStringList& buttons);
    QListWidgetItem* NewButtonItem(const QString& name) const;
    // The name of the entry on the left that is chosen; empty for a category or none.
    QString ChosenCommand() const;
    void InsertButton(int row, const QString& name);
    void UpdateButtons();

    QComboBox* cbToolbar = nullptr;
    QTreeWidget* tvCommands = nullptr;
    QListWidget* lbButtons = nullptr;
    QWidget* btnAdd = nullptr;
    QWidget* btnRemove = nullptr;
    QWidget* btnUp = nullptr;
    QWidget* btnDown = nullptr;
    QList<TCustomizerToolbar> m_toolbars;
    QHash<QString, QAction*> m_commands;
    int m_shown = -1;
};
