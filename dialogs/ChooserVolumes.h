#pragma once

#include "kit/ui/FolderView.h"
#include "platform/MountTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The volumes the chooser's tree shows, from the mount table. Nothing here touches a mounted file
// system: a dead network mount must not hang the chooser before the user expands it.
namespace ChooserVolumes {

// The server of a network mount: "//host/share" (cifs), "host:/export" (nfs), "user@host:path"
// (sshfs); empty for a local file system.
QString NetworkServer(const MountEntry& mount);

// Local volumes in table order with their labels (labelsByDevice: device path → label), shares with
// their server; every gvfs network entry ("smb-share:server=host,share=name", "sftp:host=...") in
// gvfsFolder becomes a share.
std::vector<FolderViewVolume> Volumes(const QList<MountEntry>& mounts, const QHash<QString, QString>& labelsByDevice,
                                      const QString& gvfsFolder, const QStringList& gvfsEntries);

// The volume labels of the mounts' devices (/dev/disk/by-label): device path → label.
QHash<QString, QString> DeviceLabels(const QList<MountEntry>& mounts);

// Volumes of the running system: the mount table, /dev/disk/by-label and the user's gvfs folder.
std::vector<FolderViewVolume> ReadVolumes();

}  // namespace ChooserVolumes
