/*
 * Builds the Find dialog and, derived from it, the Replace dialog on TDialogSimple's panel and
 * footer. The protected constructor lays out a two-column grid of labelled history combos followed
 * by an options group. AddTextRow appends rows to that grid, so the Replace dialog's extra row
 * lands below the search row. Each most-derived constructor calls AddOkCancel after adding its own
 * footer buttons, so OK and Cancel stay last. LoadFrom and StoreTo copy the check boxes, the combo
 * texts and their history lists between the widgets and a TSearchOptions; the Replace versions
 * call the base first.
 */
#include "hex/dlgHexSearch.h"

#include "base/uLanguage.h"
#include "options/uSearchOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Language entries.
constexpr int cStrFind = 76;
constexpr int cStrReplace = 80;
constexpr int cStrSearchFor = 238;
constexpr int cStrReplaceWith = 239;
constexpr int cStrCaseSensitive = 240;
constexpr int cStrFromCaret = 242;
constexpr int cStrOptions = 250;
constexpr int cStrFindDescription = 286;
constexpr int cStrReplaceDescription = 287;

// Clearing first keeps a second LoadFrom from doubling the list. The edit text is set after the
// items because filling an empty editable combo selects its first item, which would otherwise
// replace the stored text.
void FillCombo(QComboBox* combo, const QString& history, const QString& text)
{
    combo->clear();
    combo->addItems(TSearchOptions::HistoryLines(history));
    combo->setEditText(text);
}
} // namespace

// Delegates to the protected constructor, then adds OK and Cancel. A derived dialog uses the
// protected constructor instead, so its own rows and buttons come before them.
TDialogHexTextSearch::TDialogHexTextSearch(QWidget* parent)
    : TDialogHexTextSearch(LanguageText(cStrFind), LanguageText(cStrFindDescription), parent)
{
    setObjectName(QStringLiteral("TDialogHexTextSearch"));
    AddOkCancel();
}

TDialogHexTextSearch::TDialogHexTextSearch(const QString& caption, const QString& description,
                                           QWidget* parent)
    : TDialogSimple(caption, description, parent)
{
    m_texts = new QGridLayout;
    // Column 1 holds the combos, so extra width goes to them and not to the labels.
    m_texts->setColumnStretch(1, 1);
    Panel()->addLayout(m_texts);
    cbSearchText = AddTextRow(LanguageText(cStrSearchFor), "cbSearchText");
    cbSearchText->setMinimumWidth(280);

    gbSearchOptions = new QGroupBox(LanguageText(cStrOptions), this);
    gbSearchOptions->setObjectName(QStringLiteral("gbSearchOptions"));
    auto* options = new QVBoxLayout(gbSearchOptions);
    cbSearchCaseSensitive = new QCheckBox(LanguageText(cStrCaseSensitive), gbSearchOptions);
    cbSearchCaseSensitive->setObjectName(QStringLiteral("cbSearchCaseSensitive"));
    cbSearchFromCursor = new QCheckBox(LanguageText(cStrFromCaret), gbSearchOptions);
    cbSearchFromCursor->setObjectName(QStringLiteral("cbSearchFromCursor"));
    options->addWidget(cbSearchCaseSensitive);
    options->addWidget(cbSearchFromCursor);
    Panel()->addWidget(gbSearchOptions);
}

QComboBox* TDialogHexTextSearch::AddTextRow(const QString& label, const char* name)
{
    QComboBox* combo = NewHistoryCombo(this, name);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(combo);
    // Post-increment: the first row added goes to row 0, and the Replace row goes to row 1.
    const int row = m_textRows++;
    m_texts->addWidget(caption, row, 0);
    m_texts->addWidget(combo, row, 1);
    return combo;
}

void TDialogHexTextSearch::AddOkCancel()
{
    AddOkCancelButtons(btnOK, btnCancel, QStringLiteral("&OK"));
}

void TDialogHexTextSearch::LoadFrom(const TSearchOptions& options)
{
    cbSearchCaseSensitive->setChecked(options.CaseSensitive());
    cbSearchFromCursor->setChecked(options.FromCaret());
    FillCombo(cbSearchText, options.TextHistory(), options.Text());
}

void TDialogHexTextSearch::StoreTo(TSearchOptions& options) const
{
    options.SetCaseSensitive(cbSearchCaseSensitive->isChecked());
    options.SetFromCaret(cbSearchFromCursor->isChecked());
    options.SetTextHistory(TSearchOptions::JoinHistory(ComboEntries(cbSearchText)));
    options.SetText(cbSearchText->currentText());
}

// ---------------------------------------------------------------------------------------------

TDialogHexTextReplace::TDialogHexTextReplace(QWidget* parent)
    : TDialogHexTextSearch(LanguageText(cStrReplace), LanguageText(cStrReplaceDescription), parent)
{
    setObjectName(QStringLiteral("TDialogHexTextReplace"));
    cbReplaceText = AddTextRow(LanguageText(cStrReplaceWith), "cbReplaceText");
    btnReplaceAll =
        AddFooterButton(QStringLiteral("Replace &All"), cResultReplaceAll, "btnReplaceAll");
    // Called after Replace All so that the footer ends with OK and Cancel.
    AddOkCancel();
}

void TDialogHexTextReplace::LoadFrom(const TSearchOptions& options)
{
    TDialogHexTextSearch::LoadFrom(options);
    FillCombo(cbReplaceText, options.ReplaceTextHistory(), options.ReplaceText());
}

void TDialogHexTextReplace::StoreTo(TSearchOptions& options) const
{
    TDialogHexTextSearch::StoreTo(options);
    options.SetReplaceTextHistory(TSearchOptions::JoinHistory(ComboEntries(cbReplaceText)));
    options.SetReplaceText(cbReplaceText->currentText());
}
