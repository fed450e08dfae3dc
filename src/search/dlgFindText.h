#pragma once

// The Find and Replace dialogs of the active document and the pattern menu they share with the
// other search dialogs. The dialogs only hold the settings; the caller fills them from the
// search group and reads them back (see TFindCommands).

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

// The dialogs' results, as their buttons set them.
inline constexpr int cResultOk = 1;
inline constexpr int cResultCancel = 2;
inline constexpr int cResultReplaceAll = 6;

// The pattern menu: each item inserts a fragment of a regular expression at the caret of the
// combo box's editor, replacing its selection, and focuses the combo. inserted runs after each
// insertion (a dialog checks its regular-expression box there).
QMenu* CreateRegExpMenu(QWidget* parent, QComboBox* target, std::function<void()> inserted = {});
// The speed button that drops the menu down at its own top-right corner.
QToolButton* CreateRegExpButton(QWidget* parent, QMenu* menu);
// An editable combo box of earlier texts (search texts, replacements, file masks). The field keeps
// exactly what the user typed: earlier entries that begin with it are offered in a popup list and
// in the drop-down list, never completed into the field, and leaving the field never swaps the
// text for an entry that differs from it in letter case.
QComboBox* NewHistoryCombo(QWidget* parent, const char* name);

// A header with caption and description, the dialog's panel, and the footer buttons; Escape
// cancels.
class TDialogSearchBase : public QDialog
{
    Q_OBJECT
public:
    TDialogSearchBase(const QString& caption, const QString& description, QWidget* parent);

protected:
    QVBoxLayout* Panel() const { return m_panel; }
    // Adds a footer button that closes the dialog with result.
    QPushButton* AddFooterButton(const QString& caption, int result, const char* name);
    QPushButton* AddFooterButton(const QString& caption, const char* name);
    // The footer's OK (the default button) and "&Cancel", after what the dialog added before.
    void AddOkCancelButtons(QPushButton*& ok, QPushButton*& cancel,
                            const QString& okCaption = QStringLiteral("OK"));

private:
    QVBoxLayout* m_panel = nullptr;
    QWidget* m_footer = nullptr;
};

class TDialogSearchText : public TDialogSearchBase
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

// Moves text to the top of the combo's list: an entry equal to it ignoring case goes first; the
// field then shows text. Nothing for an empty text.
void MoveToHistoryTop(QComboBox* combo, const QString& text);
// The combo's list entries in order.
QStringList ComboEntries(const QComboBox* combo);
