/*
 * Wraps a print-settings page in a simple OK/Cancel dialog: the page is filled from the options at
 * construction, and Apply writes it back into the same options object, which the dialog keeps by
 * reference.
 */
#include "printing/dlgPageSetup.h"

#include "base/uLanguage.h"
#include "printing/wdgPrintPage.h"

#include <QPushButton>
#include <QVBoxLayout>

TDialogPageSetup::TDialogPageSetup(TPrintOptions& options, QWidget* parent)
    : TDialogSimple(LanguageText(26), QStringLiteral("Margins, header and footer of printed pages"),
                    parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("DialogPageSetup"));
    m_page = new TPrintPage(this);
    m_page->Load(options);
    Panel()->addWidget(m_page);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
}

void TDialogPageSetup::Apply()
{
    m_page->Apply(m_options);
}
