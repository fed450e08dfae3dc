/*
 * Shows the dialog that switches built-in highlighter schemes on and off with one check box each.
 * The constructor lays out a bold heading, a wrapped description, the list and the OK and Cancel
 * buttons, then FormShow fills the list from the catalogue. OK passes every unchecked row to
 * ConfirmSwitchOff, which stores them. A restart message is shown only when the user toggled an
 * item. The one-argument constructor uses the process catalogue from GetHighlighters.
 */
#include "options/dlgUsedSchemes.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "base/uUtils.h"
#include "options/dmHL.h"
#include "platform/uDesktop.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Entry numbers passed to TLanguage::Entry.
inline constexpr int cCaptionEntry = 109;     // "&Color Scheme"
inline constexpr int cHeadingEntry = 112;     // "Used Color Schemes..."
inline constexpr int cDescriptionEntry = 285; // "Allows to remove some highlighters from ..."
} // namespace

TdlgUsedSchemes::TdlgUsedSchemes(QWidget* parent)
    : TdlgUsedSchemes(GetHighlighters(), parent)
{
}

TdlgUsedSchemes::TdlgUsedSchemes(TdmHighlighters& highlighters, QWidget* parent)
    : QDialog(parent)
    , m_highlighters(highlighters)
{
    const TLanguage& language = GetLanguage();
    setObjectName(QStringLiteral("dlgUsedSchemes"));
    setWindowTitle(QLatin1String(cProductName) + QStringLiteral(" - ") +
                   CleanCaption(language.Entry(cCaptionEntry)));

    // Every '.' is removed from the heading text.
    lblHeading = new QLabel(language.Entry(cHeadingEntry).remove(QLatin1Char('.')), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    lblHeading->setFont(headingFont);
    lblDescription = new QLabel(language.Entry(cDescriptionEntry), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);

    lbSchemes = new QListWidget(this);
    lbSchemes->setObjectName(QStringLiteral("lbSchemes"));

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TdlgUsedSchemes::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(lblDescription);
    // The list takes all extra height, with the initial size set to 360 by 420.
    layout->addWidget(lbSchemes, 1);
    layout->addWidget(buttons);
    resize(360, 420);

    FormShow();
    // Connected after filling: only the user's clicks mark the dialog changed.
    connect(lbSchemes, &QListWidget::itemChanged, this, [this] { m_changed = true; });
}

// Row n is built-in scheme n + 1, because SwitchOffNames starts at 1, so SwitchedOffList values
// index rows directly. A checked item is a scheme in use.
void TdlgUsedSchemes::FormShow()
{
    const QList<int> switchedOff = m_highlighters.SwitchedOffList();
    const QStringList names = m_highlighters.SwitchOffNames();
    for (int position = 0; position < names.size(); ++position) {
        auto* item = new QListWidgetItem(names[position], lbSchemes);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(switchedOff.contains(position) ? Qt::Unchecked : Qt::Checked);
    }
    if (lbSchemes->count() > 0)
        lbSchemes->setCurrentRow(0);
}

// Every row that is not Checked counts as switched off. ConfirmSwitchOff runs even when nothing
// was toggled and writes the stored value again, while m_changed decides only whether the message
// appears.
void TdlgUsedSchemes::btnOKClick()
{
    QList<int> unchecked;
    for (int position = 0; position < lbSchemes->count(); ++position)
        if (lbSchemes->item(position)->checkState() != Qt::Checked)
            unchecked.append(position);
    m_highlighters.ConfirmSwitchOff(unchecked);
    if (m_changed)
        ShowMessageBox(QStringLiteral("Information"), QStringLiteral("Restart for apply changes."),
                       MB_OK | MB_ICONINFORMATION);
    accept();
}

void ShowUsedSchemesDialog(QWidget* parent)
{
    // Modal on the stack; the result is not used, since OK has already saved.
    TdlgUsedSchemes dialog(parent);
    dialog.exec();
}
