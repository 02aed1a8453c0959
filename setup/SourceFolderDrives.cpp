/*
 * Builds the drive rows of the source-folder grid from the mount table. ReadDriveRows gathers
 * three inputs, the mounts, the volume labels and what sysfs says about each block device, and
 * DriveRows joins them by the mount's source path. ClassifyMount gives each mount a picture, and a
 * mount with NoDrive gets no row. DriveRows and ClassifyMount work on their arguments alone, while
 * a function installed through SetDriveSource takes the place of the whole reading.
 */
#include "setup/SourceFolderDrives.h"

#include "dialogs/ChooserVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace SourceFolderDrives {

namespace {

bool IsNetworkType(const QString& type)
{
    static const QSet<QString> network{QStringLiteral("cifs"),       QStringLiteral("smb3"),
                                       QStringLiteral("smbfs"),      QStringLiteral("fuse.sshfs"),
                                       QStringLiteral("davfs"),      QStringLiteral("fuse.davfs"),
                                       QStringLiteral("9p"),         QStringLiteral("afs"),
                                       QStringLiteral("fuse.rclone")};
    // The prefix covers the versioned names as well, so "nfs" and "nfs4" both count; the set needs
    // an exact, case-sensitive match.
    return type.startsWith(QLatin1String("nfs")) || network.contains(type);
}

bool IsSystemType(const QString& type)
{
    static const QSet<QString> system{
        QStringLiteral("proc"),      QStringLiteral("sysfs"),    QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("securityfs"), QStringLiteral("pstore"),
        QStringLiteral("efivarfs"),  QStringLiteral("bpf"),      QStringLiteral("tracefs"),
        QStringLiteral("debugfs"),   QStringLiteral("mqueue"),   QStringLiteral("hugetlbfs"),
        QStringLiteral("configfs"),  QStringLiteral("fusectl"),  QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("squashfs"), QStringLiteral("overlay"),
        QStringLiteral("nsfs"),      QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs")};
    return type.startsWith(QLatin1String("cgroup")) || system.contains(type);
}

bool IsRemovableMediaFolder(const QString& mountPoint)
{
    return mountPoint.startsWith(QLatin1String("/media/")) || mountPoint.startsWith(QLatin1String("/run/media/"));
}

// The block device's sysfs folder answers for its partitions too (the flag lives on the disk).
DeviceFacts ReadDeviceFacts(const MountEntry& mount)
{
    // Major 8 and minor 1 give /sys/dev/block/8:1, a link whose canonical path ends in the
    // partition's folder, such as .../block/sda/sda1. Without such a link the path is empty and
    // both facts stay false.
    const QString link = QStringLiteral("/sys/dev/block/%1:%2").arg(mount.Major).arg(mount.Minor);
    const QString folder = QFileInfo(link).canonicalFilePath();
    DeviceFacts facts;
    if (folder.isEmpty())
        return facts;
    facts.OnUsb = folder.contains(QLatin1String("/usb"));
    // For .../sda/sda1 the partition folder has no "removable" file, so the parent .../sda
    // answers. For a whole disk the first candidate opens and the loop stops there.
    for (const QString& candidate : {folder, QFileInfo(folder).path()}) {
        QFile flag(candidate + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly)) {
            facts.Removable = flag.readAll().trimmed() == "1";
            break;
        }
    }
    return facts;
}

std::function<std::vector<DriveRow>()>& DriveSource()
{
    static std::function<std::vector<DriveRow>()> source;
    return source;
}

}  // namespace

DrivePicture ClassifyMount(const MountEntry& mount, const DeviceFacts& device)
{
    // The first matching test wins, so the order matters: a disc in a USB drive is optical, not
    // removable, and a squashfs mounted below /media/ gets no row.
    const QString& type = mount.FileSystemType;
    // The root holds the user's files whatever carries it (an overlay in a container, a squashfs live system).
    if (IsSystemType(type))
        return mount.MountPoint == u'/' ? FixedDrive : NoDrive;
    if (IsNetworkType(type))
        return NetworkDrive;
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf") || mount.Source.startsWith(QLatin1String("/dev/sr")))
        return OpticalDrive;
    if (mount.Source.startsWith(QLatin1String("/dev/fd")))
        return FloppyDrive;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return RamDisk;
    if (device.Removable || device.OnUsb || IsRemovableMediaFolder(mount.MountPoint))
        return RemovableDrive;
    return FixedDrive;
}

std::vector<DriveRow> DriveRows(const QList<MountEntry>& mounts, const QHash<QString, QString>& labelsByDevice,
                                const QHash<QString, DeviceFacts>& factsByDevice)
{
    std::vector<DriveRow> rows;
    for (const MountEntry& mount : mounts) {
        // A source without an entry yields default facts, both false, so the file system type,
        // source and mount point decide.
        const DrivePicture picture = ClassifyMount(mount, factsByDevice.value(mount.Source));
        if (picture == NoDrive)
            continue;
        // Mount point /media/usb with label "DATA" becomes "/media/usb [DATA]"; a label of blanks
        // counts as none.
        const QString label = labelsByDevice.value(mount.Source).trimmed();
        rows.push_back({mount.MountPoint,
                        label.isEmpty() ? mount.MountPoint : mount.MountPoint + QStringLiteral(" [") + label + u']',
                        picture});
    }
    return rows;
}

void SetDriveSource(std::function<std::vector<DriveRow>()> source)
{
    DriveSource() = std::move(source);
}

std::vector<DriveRow> ReadDriveRows()
{
    // The first call fetches the stored function, the second runs it. An empty function tests
    // false and leads on to the mount table.
    if (DriveSource())
        return DriveSource()();
    const QList<MountEntry> mounts = MountTable::ReadMountTable();
    QHash<QString, DeviceFacts> facts;
    for (const MountEntry& mount : mounts)
        if (mount.Source.startsWith(QLatin1String("/dev/")))
            facts.insert(mount.Source, ReadDeviceFacts(mount));
    return DriveRows(mounts, ChooserVolumes::DeviceLabels(mounts), facts);
}

}  // namespace SourceFolderDrives
