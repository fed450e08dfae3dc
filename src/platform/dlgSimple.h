#pragma once

// The frame the program's dialogs share, their result codes, and the history lists of their
// combo boxes.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QVBoxLayout;

// The dialogs' results, as their buttons set them.
inline constexpr int cResultOk = 1;
inline constexpr int cResultCancel = 2;
inline constexpr int cResultReplaceAll = 6;

// A header with caption and description, the dialog's panel, and the footer buttons; Escape
// cancels. The window title is the product name, " - " and the caption.
class TDialogSimple : public QDialog
{
    Q_OBJECT
public:
    TDialogSimple(const QString& caption, const QString& description, QWidget* parent);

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

// An editable combo box of earlier texts (search texts, replacements, file masks). The field keeps
// exactly what the user typed: earlier entries that begin with it are offered in a popup list and
// in the drop-down list, never completed into the field, and leaving the field never swaps the
// text for an entry that differs from it in letter case.
QComboBox* NewHistoryCombo(QWidget* parent, const char* name);
// Moves text to the top of the combo's list: an entry equal to it ignoring case goes first; the
// field then shows text. Nothing for an empty text.
void MoveToHistoryTop(QComboBox* combo, const QString& text);
// The combo's list entries in order.
QStringList ComboEntries(const QComboBox* combo);
