#pragma once

// The Sort Selection dialog: direction, case sensitivity and whether duplicates are removed.

#include "platform/dlgSimple.h"
#include "texttools/uTextTransform.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

class TDialogSortDirection : public TDialogSimple
{
    Q_OBJECT
public:
    // The controls start from settings.
    explicit TDialogSortDirection(const TSortSettings& settings, QWidget* parent = nullptr);

    TSortSettings Settings() const;

private:
    QGroupBox* rgDirection = nullptr;
    QRadioButton* rbAscending = nullptr;
    QRadioButton* rbDescending = nullptr;
    QCheckBox* chkCaseSensitive = nullptr;
    QCheckBox* chkRemoveDupl = nullptr;
};
