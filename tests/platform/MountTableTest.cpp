/*
 * Checks how mount tables in the format of /proc/self/mountinfo are read and sifted.
 * ParseMountInfo turns the text into entries in the order of its lines, and UserFileSystems then
 * keeps the ones worth showing to a user. Both run on a fixed text, so the results do not depend
 * on the machine; the last test alone reads the real table.
 */
#include "platform/MountTable.h"

#include <gtest/gtest.h>

namespace {

// Thirteen lines, one of them malformed, give twelve entries. The doubled backslash leaves the
// octal escapes in the text as the kernel writes them: \040 is a blank, \011 a tab and \134 a
// backslash.
const QByteArray Fixture =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime shared:7 - sysfs sysfs rw\n"
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
    "40 28 0:45 / /run/user/1000 rw,nosuid - tmpfs tmpfs rw,size=1024k\n"
    "41 28 8:17 / /media/u/My\\040Disk ro,nosuid shared:30 master:2 - vfat /dev/sdb1 ro,uid=1000\n"
    "42 28 8:2 /home /home rw,relatime - btrfs /dev/sda2 rw\n"
    "43 28 7:3 / /snap/core/123 ro - squashfs /dev/loop3 ro\n"
    "44 28 0:50 / /mnt/share rw - cifs //server/share\\040x rw\n"
    "45 28 8:18 / /mnt/tab\\011and\\134slash rw - ext4 /dev/sdb2 rw\n"
    "malformed line without separator\n"
    "46 28 0:51 / /tmp rw - tmpfs tmpfs rw\n"
    "47 28 8:19 / /mnt/stack rw - ext4 /dev/sdc1 rw\n"
    "48 28 8:20 / /mnt/stack rw - xfs /dev/sdd1 rw\n";

}  // namespace

TEST(MountTable, ParsesFieldsAndDecodesEscapes)
{
    const QList<MountEntry> entries = MountTable::ParseMountInfo(Fixture);
    ASSERT_EQ(entries.size(), 12);  // the malformed line is skipped

    const MountEntry& disk = entries[4];
    EXPECT_EQ(disk.MountPoint, u"/media/u/My Disk");
    EXPECT_EQ(disk.FileSystemType, u"vfat");
    EXPECT_EQ(disk.Source, u"/dev/sdb1");
    EXPECT_EQ(disk.Major, 8u);
    EXPECT_EQ(disk.Minor, 17u);
    EXPECT_TRUE(disk.ReadOnly);  // optional fields (shared:, master:) before the "-" are skipped

    EXPECT_EQ(entries[5].Root, u"/home");
    EXPECT_FALSE(entries[5].ReadOnly);
    EXPECT_EQ(entries[7].Source, u"//server/share x");
    EXPECT_EQ(entries[8].MountPoint, u"/mnt/tab\tand\\slash");
}

TEST(MountTable, KeepsUserFileSystemsOnly)
{
    const QList<MountEntry> kept = MountTable::UserFileSystems(MountTable::ParseMountInfo(Fixture));
    QStringList mountPoints;
    for (const MountEntry& entry : kept)
        mountPoints.append(entry.MountPoint);
    // proc, sysfs, tmpfs, /run and snap images are gone; of two mounts on one point the later shows.
    EXPECT_EQ(mountPoints, (QStringList{u"/"_qs, u"/home"_qs, u"/media/u/My Disk"_qs, u"/mnt/share"_qs,
                                        u"/mnt/stack"_qs, u"/mnt/tab\tand\\slash"_qs}));
    EXPECT_EQ(kept[4].FileSystemType, u"xfs");
}

TEST(MountTable, RootIsKeptWhateverItsType)
{
    const QList<MountEntry> kept =
        MountTable::UserFileSystems(MountTable::ParseMountInfo("1 0 0:30 / / rw - overlay overlay rw\n"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].MountPoint, u"/");
}

TEST(MountTable, ReadsTheRunningSystem)
{
    const QList<MountEntry> table = MountTable::ReadMountTable();
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table.front().MountPoint, u"/");
}
