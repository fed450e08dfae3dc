/*
 * Shows the spell-checker settings frame with OK and Cancel, and has the frame confirm its choices
 * before the dialog closes on OK.
 */
#include "editing_aids/dlgSpellSettings.h"

#include "base/uLanguage.h"
#include "editing_aids/wdgSpellSettings.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int cStrSpellChecker = 125;
} // namespace

TDialogSpellSettings::TDialogSpellSettings(TSpellChecker& checker, QWidget* parent)
    : TDialogSimple(LanguageText(cStrSpellChecker), {}, parent)
{
    setObjectName(QStringLiteral("TDialogSpellSettings"));
    m_page = new TFrameSpellSettings(checker, this);
    Panel()->addWidget(m_page);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
    resize(520, 380);
}

void TDialogSpellSettings::done(int result)
{
    // Any other result closes the dialog without confirming the frame.
    if (result == cResultOk)
        m_page->Confirm();
    TDialogSimple::done(result);
}
