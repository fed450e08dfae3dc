/*
 * Picks a theme picture for a file from its name alone and caches pictures for the whole process.
 * FileTypeIconNames builds the candidate theme names from the MIME type matched by extension;
 * CachedIcon resolves them against the icon theme and stores the result under the first candidate.
 * FileTypeIcon, FolderIcon and DocumentIcon all go through that cache.
 */
#include "platform/uFileTypeIcons.h"

#include <QHash>
#include <QMimeDatabase>
#include <QMutex>

namespace
{
const QString cFolderIcon = QStringLiteral("folder");
const QString cDocumentIcon = QStringLiteral("text-x-generic");

// The picture for the first name, found in the theme under the first of the names that it has.
QIcon CachedIcon(const QStringList& names)
{
    // The lock guards only the hash; the theme lookup runs outside it, so two threads may look up
    // one key at once and the later insert overwrites the earlier.
    static QMutex lock;
    static QHash<QString, QIcon> pictures;
    {
        QMutexLocker locker(&lock);
        if (const auto found = pictures.constFind(names.first()); found != pictures.cend())
            return *found;
    }
    // A picture missing from the theme is cached as a null icon too, so the miss is not looked up
    // again.
    QIcon picture;
    for (const QString& name : names)
        if (QIcon::hasThemeIcon(name)) {
            picture = QIcon::fromTheme(name);
            break;
        }
    QMutexLocker locker(&lock);
    pictures.insert(names.first(), picture);
    return picture;
}
} // namespace

QStringList FileTypeIconNames(const QString& fileName)
{
    static const QMimeDatabase database;
    // MatchExtension decides from the name without opening the file; an unknown name gives the
    // default type, which adds nothing and leaves only the document picture.
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QStringList names;
    if (type.isValid() && !type.isDefault()) {
        names.append(type.iconName());
        // Skipped when the generic name equals the type's own, so no name appears twice.
        if (!names.contains(type.genericIconName()))
            names.append(type.genericIconName());
    }
    if (!names.contains(cDocumentIcon))
        names.append(cDocumentIcon);
    return names;
}

QIcon FileTypeIcon(const QString& fileName)
{
    // An empty name returns at once without touching the cache.
    if (fileName.isEmpty())
        return {};
    return CachedIcon(FileTypeIconNames(fileName));
}

QIcon FolderIcon()
{
    return CachedIcon({cFolderIcon});
}

QIcon DocumentIcon()
{
    return CachedIcon({cDocumentIcon});
}
