#pragma once

// Remove From Project: the project's files in list order (name and folder), several of which may
// be chosen; the proposed file starts chosen. OK removes the chosen files.

#include "platform/dlgSimple.h"

class QTreeWidget;

class TDialogRemoveFromProject : public TDialogSimple
{
    Q_OBJECT
public:
    TDialogRemoveFromProject(const QStringList& files, const QString& proposed,
                             QWidget* parent = nullptr);

    QTreeWidget* lvFiles = nullptr;

    // The chosen files' full paths, top to bottom.
    QStringList ChosenFiles() const;
};
