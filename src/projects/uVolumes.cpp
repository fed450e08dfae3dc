/*
 * Picks the mounts worth showing as volumes from the mount table that QStorageInfo reports.
 * IsUserVolume classifies one mount by its root path and file-system type, using the fixed tables
 * and IsInside, and UserVolumes applies it to every mounted volume.
 */
#include "projects/uVolumes.h"

#include <QStorageInfo>

namespace
{
// File systems that are the kernel's interfaces, the desktop's plumbing or read-only images of
// packaged programs.
constexpr const char* cPseudoFileSystems[] = {
    "autofs",          "binfmt_misc", "bpf",    "cgroup",     "cgroup2",
    "configfs",        "debugfs",     "devpts", "devtmpfs",   "efivarfs",
    "fusectl",         "hugetlbfs",   "mqueue", "nsfs",       "proc",
    "pstore",          "ramfs",       "rootfs", "rpc_pipefs", "securityfs",
    "selinuxfs",       "squashfs",    "sysfs",  "tracefs",    "fuse.portal",
    "fuse.gvfsd-fuse", "fuse.lxcfs",  "nfsd",
};

// Folders whose mounts belong to the system, and among them the folder where the desktop mounts
// removable media for the user.
constexpr const char* cSystemFolders[] = {"/dev",     "/proc",     "/sys",  "/run",
                                          "/var/run", "/var/lock", "/snap", "/var/lib/snapd"};
constexpr const char* cUserMediaFolders[] = {"/run/media"};

// Matches the folder itself or anything below it, but not a sibling with the same prefix: "/run/x"
// is inside "/run", "/runx" is not.
bool IsInside(const QString& path, const char* folder)
{
    const QLatin1String root(folder);
    return path == root || (path.startsWith(root) && path.size() > root.size() &&
                            path[root.size()] == QLatin1Char('/'));
}
} // namespace

bool IsUserVolume(const QString& rootPath, const QByteArray& fileSystemType)
{
    // The order matters: "/" is kept first, pseudo file systems are dropped next, and removable
    // media are accepted before the system-folder check, which would otherwise reject them because
    // "/run" is a system folder.
    if (rootPath == QLatin1String("/"))
        return true;
    for (const char* pseudo : cPseudoFileSystems)
        if (fileSystemType == pseudo)
            return false;
    for (const char* media : cUserMediaFolders)
        if (IsInside(rootPath, media) && rootPath != QLatin1String(media))
            return true;
    for (const char* folder : cSystemFolders)
        if (IsInside(rootPath, folder))
            return false;
    return true;
}

QList<TVolume> UserVolumes()
{
    // "/" is listed first with "/" as its name even if the mount table lacks it, and its own entry
    // from the table is skipped below.
    QList<TVolume> volumes{{QStringLiteral("/"), QStringLiteral("/")}};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        if (root == QLatin1String("/") || !IsUserVolume(root, volume.fileSystemType()))
            continue;
        // Stacked or bind mounts can report the same root several times; only the first one's
        // display name is kept.
        bool listed = false;
        for (const TVolume& known : std::as_const(volumes))
            listed = listed || known.RootPath == root;
        if (!listed)
            volumes.append({root, volume.displayName()});
    }
    return volumes;
}
