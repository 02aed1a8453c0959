#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The block devices behind file systems, as the kernel describes them under sysfs.
class BlockDevices {
public:
    explicit BlockDevices(std::string sysfsRoot = "/sys");

    // The spinning disk that the device (a st_dev) lies on, as its request queue says, by the device
    // number of the whole disk: the device itself, or for a partition its disk, so that the partitions
    // of one disk answer alike. Nothing for a device without a block entry (tmpfs, overlay, network and
    // FUSE mounts, the anonymous devices of btrfs), for one that does not rotate and for a value other
    // than 0 or 1: no seeking head slows its readers.
    std::optional<uint64_t> RotationalDiskOf(uint64_t device) const;

private:
    std::string m_sysfsRoot;
};
