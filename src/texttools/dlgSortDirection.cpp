/*
 * Shows the sort options as one radio group for the direction and two check boxes, all started
 * from a TSortSettings, and reads them back as a new TSortSettings through Settings once the
 * dialog has run.
 */
#include "texttools/dlgSortDirection.h"

#include "base/uLanguage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
constexpr int cStrSortSelection = 44;
constexpr int cStrCaseSensitivity = 240;
constexpr int cStrDirection = 245;
constexpr int cStrRemoveDuplicates = 280;
constexpr int cStrAscending = 281;
constexpr int cStrDescending = 282;
constexpr int cStrSortDescription = 295;
} // namespace

// The dialog title is the language entry with every '.' removed; the button pointers that
// AddOkCancelButtons hands back are not needed here.
TDialogSortDirection::TDialogSortDirection(const TSortSettings& settings, QWidget* parent)
    : TDialogSimple(LanguageText(cStrSortSelection).remove(u'.'), LanguageText(cStrSortDescription),
                    parent)
{
    setObjectName(QStringLiteral("TDialogSortDirection"));
    rgDirection = new QGroupBox(LanguageText(cStrDirection), this);
    rgDirection->setObjectName(QStringLiteral("rgDirection"));
    auto* directions = new QVBoxLayout(rgDirection);
    // Both buttons have rgDirection as parent, so Qt's auto-exclusive radio buttons keep exactly
    // one checked, the one settings.Ascending picks.
    rbAscending = new QRadioButton(LanguageText(cStrAscending), rgDirection);
    rbAscending->setObjectName(QStringLiteral("rbAscending"));
    rbDescending = new QRadioButton(LanguageText(cStrDescending), rgDirection);
    rbDescending->setObjectName(QStringLiteral("rbDescending"));
    directions->addWidget(rbAscending);
    directions->addWidget(rbDescending);
    (settings.Ascending ? rbAscending : rbDescending)->setChecked(true);

    chkCaseSensitive = new QCheckBox(LanguageText(cStrCaseSensitivity), this);
    chkCaseSensitive->setObjectName(QStringLiteral("chkCaseSensitive"));
    chkCaseSensitive->setChecked(settings.CaseSensitive);
    chkRemoveDupl = new QCheckBox(LanguageText(cStrRemoveDuplicates), this);
    chkRemoveDupl->setObjectName(QStringLiteral("chkRemoveDupl"));
    chkRemoveDupl->setChecked(settings.RemoveDuplicates);

    Panel()->addWidget(rgDirection);
    Panel()->addWidget(chkCaseSensitive);
    Panel()->addWidget(chkRemoveDupl);
    Panel()->addStretch();
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
}

TSortSettings TDialogSortDirection::Settings() const
{
    // The direction is read from rbAscending alone, because the exclusive pair means an unchecked
    // ascending button is descending. The braces fill TSortSettings's members in their declared
    // order, so that order must match this list.
    return {rbAscending->isChecked(), chkCaseSensitive->isChecked(), chkRemoveDupl->isChecked()};
}
