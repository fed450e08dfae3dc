#pragma once

// Pictures of files by type, for the tabs, the project tree and the Explorer. A file's picture
// comes from its name alone (the MIME type its extension or name pattern gives, shown with the
// icon theme's picture for that type): no file is opened or read to choose a picture, so a
// folder of tens of thousands of files, a pipe or a file on a slow share costs nothing more.
//
// The pictures are kept per MIME type behind a lock, so a type's picture is looked up in the
// theme once, and a file model's background reader may ask as well as the window's thread.

#include <QIcon>
#include <QStringList>

// The theme names tried for a file of this name, most specific first: the MIME type's own
// picture, its generic picture, then the plain document picture.
QStringList FileTypeIconNames(const QString& fileName);
// The first of those the icon theme has; a null icon for an empty name (an untitled page).
QIcon FileTypeIcon(const QString& fileName);
QIcon FolderIcon();
// The plain document picture, for a file of no known type.
QIcon DocumentIcon();
