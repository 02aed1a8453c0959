/*
 * Checks how mount entries turn into the drive rows of the source folder list. The entries are
 * made up, so the results do not depend on what the machine has mounted. ClassifyMount picks a
 * picture from one entry and its device facts, with NoDrive for system mounts, and DriveRows turns
 * a whole list into captioned rows.
 */
#include "setup/SourceFolderDrives.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace SourceFolderDrives;

namespace {

MountEntry Mount(const char* mountPoint, const char* type, const char* source)
{
    MountEntry entry;
    entry.MountPoint = QString::fromUtf8(mountPoint);
    entry.FileSystemType = QString::fromUtf8(type);
    entry.Source = QString::fromUtf8(source);
    return entry;
}

}  // namespace

TEST(SourceFolderDrives, ClassifiesMountsByKind)
{
    struct Case {
        MountEntry mount;
        // Two flags about the device; either one alone is enough for RemovableDrive in the cases
        // below.
        DeviceFacts device;
        DrivePicture picture;
    };
    // The file system type alone does not decide. An overlay is a fixed drive at "/" but no drive
    // elsewhere, and vfat gives a floppy or a removable drive depending on the source and the
    // device facts. The memory card counts as removable without any facts.
    const Case cases[] = {
        {Mount("/", "ext4", "/dev/nvme0n1p2"), {}, FixedDrive},
        {Mount("/home", "btrfs", "/dev/sda3"), {}, FixedDrive},
        {Mount("/", "overlay", "overlay"), {}, FixedDrive},
        {Mount("/var/lib/docker/x", "overlay", "overlay"), {}, NoDrive},
        {Mount("/srv/nas", "nfs4", "nas:/export"), {}, NetworkDrive},
        {Mount("/mnt/share", "cifs", "//host/share"), {}, NetworkDrive},
        {Mount("/mnt/ssh", "fuse.sshfs", "me@host:/data"), {}, NetworkDrive},
        {Mount("/media/me/DVD", "iso9660", "/dev/sr0"), {}, OpticalDrive},
        {Mount("/mnt/disc", "udf", "/dev/sr1"), {}, OpticalDrive},
        {Mount("/mnt/floppy", "vfat", "/dev/fd0"), {}, FloppyDrive},
        {Mount("/mnt/stick", "vfat", "/dev/sdb1"), {true, false}, RemovableDrive},
        {Mount("/mnt/usbdisk", "ext4", "/dev/sdc1"), {false, true}, RemovableDrive},
        {Mount("/run/media/me/CARD", "exfat", "/dev/mmcblk0p1"), {}, RemovableDrive},
        {Mount("/mnt/ram", "tmpfs", "tmpfs"), {}, RamDisk},
        {Mount("/proc", "proc", "proc"), {}, NoDrive},
        {Mount("/sys/fs/cgroup", "cgroup2", "cgroup2"), {}, NoDrive},
        {Mount("/snap/core/1", "squashfs", "/dev/loop3"), {}, NoDrive},
        {Mount("/proc/sys/fs/binfmt_misc", "autofs", "systemd-1"), {}, NoDrive},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyMount(c.mount, c.device), c.picture) << c.mount.MountPoint.toStdString();
}

TEST(SourceFolderDrives, RowsCarryTheLabelAndLeaveSystemMountsOut)
{
    const QList<MountEntry> mounts{Mount("/", "ext4", "/dev/sda1"), Mount("/dev/pts", "devpts", "devpts"),
                                   Mount("/media/me/STICK", "vfat", "/dev/sdb1")};
    // Labels are looked up by source device, here "/dev/sdb1", and go in brackets behind the mount
    // point. "/" has no label, so its caption is the bare mount point.
    const std::vector<DriveRow> rows =
        DriveRows(mounts, {{QStringLiteral("/dev/sdb1"), QStringLiteral("Urlaub 2026")}}, {});
    // Three mounts give two rows because devpts is left out. The assertion stops the test before
    // rows[1] could be read out of range.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MountPoint, QStringLiteral("/"));
    EXPECT_EQ(rows[0].Caption, QStringLiteral("/"));
    EXPECT_EQ(rows[0].Picture, FixedDrive);
    EXPECT_EQ(rows[1].Caption, QStringLiteral("/media/me/STICK [Urlaub 2026]"));
    EXPECT_EQ(rows[1].Picture, RemovableDrive);
}
