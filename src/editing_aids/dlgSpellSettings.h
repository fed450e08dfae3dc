#pragma once

// The Spell Checker settings page in a dialog of its own: what a click on the status bar's
// spelling panel opens while the checker is not used at all. OK confirms the page (the choice
// whether to use it takes effect at the next start); the dictionaries added or deleted stay
// changed whatever the answer.

#include "platform/dlgSimple.h"

class TFrameSpellSettings;
class TSpellChecker;

class TDialogSpellSettings : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogSpellSettings(TSpellChecker& checker, QWidget* parent);

    TFrameSpellSettings* Page() const { return m_page; }

    // OK confirms the page.
    void done(int result) override;

private:
    TFrameSpellSettings* m_page = nullptr;
};
