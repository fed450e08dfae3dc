#pragma once

// The Find and Replace dialogs of the active document and the pattern menu they share with the
// other search dialogs. The dialogs only hold the settings; the caller fills them from the
// search group and reads them back (see TFindCommands).

#include "platform/dlgSimple.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

// The pattern menu: each item inserts a fragment of a regular expression at the caret of the
// combo box's editor, replacing its selection, and focuses the combo. inserted runs after each
// insertion (a dialog checks its regular-expression box there).
QMenu* CreateRegExpMenu(QWidget* parent, QComboBox* target, std::function<void()> inserted = {});
// The speed button that drops the menu down at its own top-right corner.
QToolButton* CreateRegExpButton(QWidget* parent, QMenu* menu);

class TDialogSearchText : public TDialogSimple
{
    Q_OBJECT
public:
    explicit TDialogSearchText(QWidget* parent = nullptr);

    QComboBox* cbSearchText = nullptr;
    QGroupBox* gbSearchOptions = nullptr;
    QCheckBox* cbSearchCaseSensitive = nullptr;
    QCheckBox* cbSearchWholeWords = nullptr;
    QCheckBox* cbSearchFromCursor = nullptr;
    QCheckBox* cbSearchSelectedOnly = nullptr;
    QCheckBox* cbSearchRegular = nullptr;
    QGroupBox* rgSearchDirection = nullptr;
    QRadioButton* rbForward = nullptr;
    QRadioButton* rbBackward = nullptr;
    QToolButton* btnRegExp = nullptr;
    QMenu* popRegExp = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // 0 forward, 1 backward.
    int Direction() const;
    void SetDirection(int index);
    virtual bool IsReplace() const { return false; }

    void done(int result) override;

protected:
    TDialogSearchText(const QString& caption, const QString& description, QWidget* parent);
    // The footer buttons come last, after what a derived dialog adds; called by each final class.
    void AddOkCancel();
    // OK moves the typed texts to the top of their histories.
    virtual void AcceptTexts();

private:
    void Build();
};

class TDialogReplaceText : public TDialogSearchText
{
    Q_OBJECT
public:
    explicit TDialogReplaceText(QWidget* parent = nullptr);

    QComboBox* cbReplaceText = nullptr;
    QPushButton* btnReplaceAll = nullptr;

    bool IsReplace() const override { return true; }

protected:
    void AcceptTexts() override;
};
