// Which mounts the Explorer offers as volumes: the user's disks, removable media and network
// shares, never the kernel's or the desktop's plumbing.

#include "projects/uVolumes.h"

#include <gtest/gtest.h>

namespace
{

// Each row pairs a mount root and its file system type with whether IsUserVolume should offer it.
// The rows expect a tmpfs at /tmp to be shown but any tmpfs under /run or /dev to be hidden. They
// expect /runner to be shown even though it begins with the letters of /run, and squashfs to be
// hidden even under /mnt.
TEST(VolumesTest, PseudoFileSystemsAndSystemFoldersAreHidden)
{
    const struct {
        const char* Root;
        const char* Type;
        bool Shown;
    } rows[] = {
        {"/", "ext4", true},
        {"/", "overlay", true},
        {"/home", "btrfs", true},
        {"/boot/efi", "vfat", true},
        {"/mnt/backup", "ext4", true},
        {"/media/usb", "exfat", true},
        {"/run/media/ann/USB STICK", "vfat", true},
        {"/mnt/share", "cifs", true},
        {"/srv/nfs", "nfs4", true},
        {"/tmp", "tmpfs", true},
        {"/run", "tmpfs", false},
        {"/run/media", "tmpfs", false},
        {"/run/user/1000", "tmpfs", false},
        {"/run/user/1000/doc", "fuse.portal", false},
        {"/run/user/1000/gvfs", "fuse.gvfsd-fuse", false},
        {"/runner", "ext4", true},
        {"/proc", "proc", false},
        {"/proc/sys/fs/binfmt_misc", "autofs", false},
        {"/sys/fs/cgroup", "cgroup2", false},
        {"/sys/firmware/efi/efivars", "efivarfs", false},
        {"/dev/shm", "tmpfs", false},
        {"/dev/mqueue", "mqueue", false},
        {"/snap/core22/1234", "squashfs", false},
        {"/var/lib/snapd/hostfs", "ext4", false},
        {"/mnt/image", "squashfs", false},
    };
    // The root and type are streamed after a failed check so the message names the failing row.
    for (const auto& row : rows)
        EXPECT_EQ(IsUserVolume(QString::fromUtf8(row.Root), QByteArray(row.Type)), row.Shown)
            << row.Root << ' ' << row.Type;
}

TEST(VolumesTest, TheMountTableGivesTheRootFirstAndEachRootOnce)
{
    // UserVolumes reads the live mount table of the machine running the test. The checks below are
    // therefore only ones any such machine meets: a root mount, no repeated roots, and nothing
    // under /proc or /sys.
    const QList<TVolume> volumes = UserVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first().RootPath, QStringLiteral("/"));
    QStringList roots;
    for (const TVolume& volume : volumes) {
        // roots holds every root seen so far, so a second entry with the same root fails here.
        EXPECT_FALSE(roots.contains(volume.RootPath)) << volume.RootPath.toStdString();
        roots.append(volume.RootPath);
        EXPECT_FALSE(volume.RootPath.startsWith(QStringLiteral("/proc")));
        EXPECT_FALSE(volume.RootPath.startsWith(QStringLiteral("/sys")));
    }
}

} // namespace
