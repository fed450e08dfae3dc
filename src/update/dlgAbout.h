#pragma once

// The About box: the program's title, version and build, and links to the web site and the
// support mail.

#include "platform/dlgSimple.h"

class TDialogAbout : public TDialogSimple
{
    Q_OBJECT
public:
    explicit TDialogAbout(QWidget* parent = nullptr);
};
