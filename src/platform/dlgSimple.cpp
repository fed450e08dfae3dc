/*
 * Builds the frame the program's dialogs share and the helpers for editable history combo boxes.
 * The TDialogSimple constructor stacks a bold heading, a word-wrapped description, the stretching
 * panel that subclasses fill through Panel(), and a footer widget. The footer's row starts with a
 * stretch, so buttons added later sit at the right, in the order they were added. NewHistoryCombo
 * creates a combo, MoveToHistoryTop records a used text in it, and ComboEntries reads the list
 * back in order.
 */
#include "platform/dlgSimple.h"

#include "base/uConfig.h"

#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QString DialogTitle(const QString& caption)
{
    // For the caption "Find" the title is cProductName followed by " - Find".
    return QLatin1String(cProductName) + QStringLiteral(" - ") + caption;
}
} // namespace

QComboBox* NewHistoryCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // Enter never adds the typed text to the list, so the list changes only through
    // MoveToHistoryTop.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes inline by default: typing "*.h" left "*.htm;*.html" in the
    // field. A popup offers the entries instead. Matching case-sensitively also keeps the combo
    // from replacing "*.H" by an entry "*.h" when the field loses the focus.
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    combo->setCompleter(completer);
    return combo;
}

void MoveToHistoryTop(QComboBox* combo, const QString& text)
{
    if (text.isEmpty())
        return;
    // Walks backwards so that removeItem cannot shift indexes not yet visited. Every
    // case-insensitive duplicate goes: with the list "abc", "ABC", "x" and the text "Abc", both
    // duplicates are removed and the list becomes "Abc", "x".
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            combo->removeItem(i);
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
    // Sets the field explicitly as well, so it shows text whatever setCurrentIndex did to it.
    combo->setEditText(text);
}

QStringList ComboEntries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    return entries;
}

// ---------------------------------------------------------------------------------------------

TDialogSimple::TDialogSimple(const QString& caption, const QString& description, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(DialogTitle(caption));
    auto* heading = new QLabel(caption, this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    auto* note = new QLabel(description, this);
    note->setObjectName(QStringLiteral("lblDescription"));
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(note);
    m_panel = new QVBoxLayout;
    // Stretch factor 1: the panel takes the dialog's spare height, and the heading and footer keep
    // their own height.
    layout->addLayout(m_panel, 1);
    m_footer = new QWidget(this);
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    // Buttons are appended after this stretch, so they line up at the right edge.
    footer->addStretch(1);
    layout->addWidget(m_footer);
}

QPushButton* TDialogSimple::AddFooterButton(const QString& caption, int result, const char* name)
{
    QPushButton* button = AddFooterButton(caption, name);
    // result is captured by value; done() closes the dialog, and exec() returns that code.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

QPushButton* TDialogSimple::AddFooterButton(const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, m_footer);
    button->setObjectName(QLatin1String(name));
    // The footer's layout is the QHBoxLayout the constructor created.
    m_footer->layout()->addWidget(button);
    return button;
}

void TDialogSimple::AddOkCancelButtons(QPushButton*& ok, QPushButton*& cancel,
                                       const QString& okCaption)
{
    ok = AddFooterButton(okCaption, cResultOk, "btnOK");
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    cancel = AddFooterButton(QStringLiteral("&Cancel"), cResultCancel, "btnCancel");
}
