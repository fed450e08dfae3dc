#pragma once

// The mounted volumes the Explorer panel offers in place of a drive list: the system's mount
// table without the file systems of the kernel and the desktop's plumbing, which hold no files of
// the user's.

#include <QByteArray>
#include <QList>
#include <QString>

struct TVolume {
    QString RootPath;
    QString DisplayName;
};

// Whether a mount is a volume worth offering: "/" always; not a kernel or pseudo file system
// (proc, sysfs, cgroups, the portals' and gvfs' FUSE mounts, snap images...), and not mounted
// below the system's runtime and device folders (/dev, /proc, /sys, /run, except removable media
// in /run/media) or a packaging system's image folders (/snap, /var/lib/snapd).
bool IsUserVolume(const QString& rootPath, const QByteArray& fileSystemType);

// The volumes of the mount table, "/" first, each root once.
QList<TVolume> UserVolumes();
