#pragma once

// Page Setup: the print page of the settings on its own, on the print group.

#include "platform/dlgSimple.h"

class TPrintOptions;
class TPrintPage;

class TDialogPageSetup : public TDialogSimple
{
    Q_OBJECT

public:
    TDialogPageSetup(TPrintOptions& options, QWidget* parent = nullptr);
    TPrintPage* Page() const { return m_page; }
    // Stores the page into the print group.
    void Apply();

private:
    TPrintOptions& m_options;
    TPrintPage* m_page = nullptr;
};
