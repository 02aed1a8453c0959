/*
 * Checks which whole disk, if any, BlockDevices names as the spinning one behind a device number.
 * A FakeSysfs tree is filled with disks and partitions, BlockDevices is built on its root, and a
 * table of device numbers is then looked up against it.
 */
#include "platform/BlockDevices.h"

#include "tests/support/FakeSysfs.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/sysmacros.h>

TEST(BlockDevices, FindsTheSpinningDiskOfADeviceAndOfItsPartitions)
{
    FakeSysfs sysfs;
    sysfs.AddDisk("sda", "8:0", "1\n");
    sysfs.AddPartition("sda", "sda1", "8:1");
    sysfs.AddPartition("sda", "sda2", "8:2");
    sysfs.AddDisk("nvme0n1", "259:0", "0\n");
    sysfs.AddPartition("nvme0n1", "nvme0n1p1", "259:1");
    sysfs.AddDisk("dm-0", "253:0", "1");  // a mapped device has a queue of its own
    // A flag of 1 counts as spinning with or without its newline; "yes", an empty text and "2"
    // must give no disk, just like 0.
    sysfs.AddDisk("loop0", "7:0", "yes\n");
    sysfs.AddDisk("loop1", "7:1", "");
    sysfs.AddDisk("loop2", "7:2", "2\n");
    const BlockDevices devices(sysfs.Root());

    const struct {
        uint64_t device;
        std::optional<uint64_t> disk;
    } cases[] = {
        {makedev(8, 0), makedev(8, 0)},
        {makedev(8, 1), makedev(8, 0)},
        {makedev(8, 2), makedev(8, 0)},
        {makedev(259, 0), std::nullopt},
        {makedev(259, 1), std::nullopt},
        {makedev(253, 0), makedev(253, 0)},
        {makedev(7, 0), std::nullopt},
        {makedev(7, 1), std::nullopt},
        {makedev(7, 2), std::nullopt},
        {makedev(0, 42), std::nullopt},  // tmpfs, overlay, FUSE: no block entry
        {makedev(8, 16), std::nullopt},  // a disk that is gone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(devices.RotationalDiskOf(c.device), c.disk) << major(c.device) << ':' << minor(c.device);
    }
}
