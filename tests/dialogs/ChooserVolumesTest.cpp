/*
 * Feeds hand-made mount entries and gvfs folder names to ChooserVolumes and compares the server,
 * label and mount point that come back. One test asks for the server of single mounts, the other
 * builds a whole volume list from mounts, labels and gvfs entries together.
 */
#include "dialogs/ChooserVolumes.h"

#include <gtest/gtest.h>

namespace {

MountEntry mount(const char* mountPoint, const char* type, const char* source)
{
    MountEntry entry;
    entry.MountPoint = QString::fromUtf8(mountPoint);
    entry.FileSystemType = QString::fromUtf8(type);
    entry.Source = QString::fromUtf8(source);
    return entry;
}

}  // namespace

TEST(ChooserVolumes, NetworkServerOfEachKindOfShare)
{
    struct Case {
        MountEntry Mount;
        QString Server;
    };
    // The server follows // in a cifs source, precedes the colon in an nfs source, and stands
    // between @ and the colon for sshfs, where the user name is dropped. Local disks give an empty
    // server.
    const std::vector<Case> cases = {
        {mount("/mnt/smb", "cifs", "//nas/media"), "nas"},
        {mount("/mnt/nfs", "nfs4", "fileserver:/export/home"), "fileserver"},
        {mount("/mnt/ssh", "fuse.sshfs", "anna@build-box:/srv/data"), "build-box"},
        {mount("/", "ext4", "/dev/sda1"), ""},
        {mount("/media/u/usb", "vfat", "/dev/sdb1"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooserVolumes::NetworkServer(c.Mount), c.Server) << c.Mount.Source.toStdString();
}

TEST(ChooserVolumes, LabelsSharesAndGvfsEntries)
{
    const QList<MountEntry> mounts = {mount("/", "ext4", "/dev/sda1"), mount("/media/u/usb", "vfat", "/dev/sdb1"),
                                      mount("/mnt/smb", "cifs", "//nas/media")};
    const QHash<QString, QString> labels = {{"/dev/sdb1", "Urlaub 2024"}};
    // Mounts come first in the given order, then the gvfs entries that name a server: 3 + 2 = 5,
    // as mtp and trash are left out. Without a share, the label is the entry's whole name.
    const std::vector<FolderViewVolume> volumes =
        ChooserVolumes::Volumes(mounts, labels, "/run/user/1000/gvfs",
                                {"smb-share:server=printhost,share=scans", "mtp:host=phone", "trash:", "sftp:host=box,user=anna"});
    ASSERT_EQ(volumes.size(), 5u);
    EXPECT_EQ(volumes[0].MountPoint, "/");
    EXPECT_EQ(volumes[0].Label, "/");
    EXPECT_TRUE(volumes[0].Server.isEmpty());
    EXPECT_EQ(volumes[1].Label, "Urlaub 2024");
    EXPECT_EQ(volumes[2].Server, "nas");
    EXPECT_EQ(volumes[2].Label, "media");
    EXPECT_EQ(volumes[3].Server, "printhost");
    EXPECT_EQ(volumes[3].Label, "scans");
    EXPECT_EQ(volumes[3].MountPoint, "/run/user/1000/gvfs/smb-share:server=printhost,share=scans");
    EXPECT_EQ(volumes[4].Server, "box");
    EXPECT_EQ(volumes[4].Label, "sftp:host=box,user=anna");
}
