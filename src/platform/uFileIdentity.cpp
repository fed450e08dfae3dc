/*
 * Turns names into comparable identities and stamps by asking stat about the file a name reaches
 * now, with no state kept between calls. FileIdentityOf falls back to CleanAbsolutePath when stat
 * fails, so IsSameFile can still match two spellings of a file not yet created. FileStampOf
 * records size and nanosecond modification time for later change checks.
 */
#include "platform/uFileIdentity.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

QString CleanAbsolutePath(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    // Recorded before cleaning, because cleanPath drops a trailing slash; a lone "/" is excluded
    // since it already is the root.
    const bool trailingSlash = fileName.size() > 1 && fileName.endsWith(QLatin1Char('/'));
    QString name = fileName;
    if (!name.startsWith(QLatin1Char('/')))
        name = QDir::currentPath() + QLatin1Char('/') + name;
    name = QDir::cleanPath(name);
    // ".." above the root stays at the root.
    while (name.startsWith(QLatin1String("/..")) &&
           (name.size() == 3 || name[3] == QLatin1Char('/')))
        name = name.size() == 3 ? QStringLiteral("/") : name.mid(3);
    if (trailingSlash && !name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    return name;
}

TFileIdentity FileIdentityOf(const QString& fileName)
{
    TFileIdentity identity;
    if (fileName.isEmpty())
        return identity;
    struct stat info {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &info) == 0) {
        identity.Exists = true;
        identity.Device = quint64(info.st_dev);
        identity.Inode = quint64(info.st_ino);
    } else {
        // Set only when stat fails, so an existing file's Path stays empty and its identity rests
        // on device and inode alone.
        identity.Path = CleanAbsolutePath(fileName);
    }
    return identity;
}

bool IsSameFile(const QString& first, const QString& second)
{
    // Equal strings skip both stat calls.
    return first == second || FileIdentityOf(first) == FileIdentityOf(second);
}

TFileStamp FileStampOf(const QString& fileName)
{
    TFileStamp stamp;
    struct stat info {
    };
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Size = qint64(info.st_size);
    // Whole seconds and nanoseconds in one count: tv_sec 2 with tv_nsec 5 gives 2000000005.
    stamp.ModifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
    return stamp;
}
