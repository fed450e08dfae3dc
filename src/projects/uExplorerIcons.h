#pragma once

// The Explorer's pictures for its file model: by file name alone, as the tabs and the project
// tree show them (see platform/uFileTypeIcons.h), so listing a folder reads no file. The type
// text (the model's hidden "Type" column) comes from the name too: the stock one opens every file
// to guess its content type, on the window's thread.

#include <QAbstractFileIconProvider>

class TExplorerIcons : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
