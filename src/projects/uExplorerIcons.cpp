#include "projects/uExplorerIcons.h"

#include "platform/uFileTypeIcons.h"

#include <QFileInfo>

QIcon TExplorerIcons::icon(IconType type) const
{
    return type == File ? DocumentIcon() : FolderIcon();
}

QIcon TExplorerIcons::icon(const QFileInfo& info) const
{
    // The file model's reader has already looked at the entry, so isDir() asks the disk nothing.
    return info.isDir() ? FolderIcon() : FileTypeIcon(info.fileName());
}

QString TExplorerIcons::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("Folder");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File")
                            : QStringLiteral("%1 File").arg(suffix.toUpper());
}
