#pragma once

#include "platform/MountTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The drive rows of the source-folder grid: the user's mounted file systems.
namespace SourceFolderDrives {

// The grid's pictures (0: no row).
enum DrivePicture : int32_t {
    NoDrive = 0,
    FloppyDrive = 1,
    FixedDrive = 3,
    OpticalDrive = 4,
    NetworkDrive = 5,
    RemovableDrive = 6,
    RamDisk = 7,
    FolderPicture = 8,
};

// What decides a mount's picture besides its table line: whether the kernel reports the block device
// as removable or on a USB bus.
struct DeviceFacts {
    bool Removable = false;
    bool OnUsb = false;
};

// The picture of a mount: network shares, optical discs, floppies, removable and USB devices and
// removable-media mount points, RAM file systems, the rest fixed; NoDrive for kernel and system mounts.
DrivePicture ClassifyMount(const MountEntry& mount, const DeviceFacts& device);

struct DriveRow {
    QString MountPoint;  // the row's path
    QString Caption;     // the mount point, then " [label]" when the volume has a label
    DrivePicture Picture = FixedDrive;
};

// The rows of a mount table (as MountTable::UserFileSystems gives it), labels by device path.
std::vector<DriveRow> DriveRows(const QList<MountEntry>& mounts, const QHash<QString, QString>& labelsByDevice,
                                const QHash<QString, DeviceFacts>& factsByDevice);

// The rows of the running system (or of the source a test installed).
std::vector<DriveRow> ReadDriveRows();
// Replaces the running system's mounts; an empty function restores them.
void SetDriveSource(std::function<std::vector<DriveRow>()> source);

}  // namespace SourceFolderDrives
