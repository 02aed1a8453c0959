/*
 * Builds the chooser's volume list from the mount table, the udev disk labels and the entry names
 * of the user's gvfs folder. ReadVolumes gathers these three inputs from the system and passes
 * them to Volumes, which combines them without any system access of its own. Mounted file systems
 * are handled by name only, through text operations on mount points and sources, so an
 * unresponsive server is not contacted.
 */
#include "dialogs/ChooserVolumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <dirent.h>

namespace ChooserVolumes {

namespace {

// The comparison is exact and case-sensitive; a type missing from this list makes its mount count
// as local, with no server.
bool isNetworkType(const QString& type)
{
    static const QStringList types = {QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("smbfs"),
                                      QStringLiteral("nfs"),  QStringLiteral("nfs4"), QStringLiteral("fuse.sshfs"),
                                      QStringLiteral("sshfs"), QStringLiteral("afs"), QStringLiteral("ncpfs")};
    return types.contains(type);
}

// The root "/" has no last component, so the path itself serves as the name.
QString folderName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// "smb-share:server=host,share=data" → host and data; an empty server for gvfs entries that are no
// network share (phones, cameras, the trash).
std::pair<QString, QString> gvfsServerAndShare(const QString& entry)
{
    // The part before the first colon decides. "smb-share:server=nas,share=data" gives nas and
    // data; an entry without a colon, or with another scheme, gives two empty texts.
    static const QStringList networkSchemes = {QStringLiteral("smb-share"), QStringLiteral("sftp"),
                                               QStringLiteral("ftp"),       QStringLiteral("ftps"),
                                               QStringLiteral("dav"),       QStringLiteral("davs"),
                                               QStringLiteral("nfs"),       QStringLiteral("afp-volume")};
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0 || !networkSchemes.contains(entry.left(colon)))
        return {};
    QString server;
    QString share;
    for (const QString& field : entry.mid(colon + 1).split(u',')) {
        if (field.startsWith(u"server=") || field.startsWith(u"host="))
            server = field.section(u'=', 1);
        else if (field.startsWith(u"share="))
            share = field.section(u'=', 1);
    }
    // Entries such as "sftp:host=box" name no share, so the whole entry serves as the label.
    return {server, share.isEmpty() ? entry : share};
}

// The names in a folder, read without stat-ing a single entry.
QStringList entryNames(const QString& folder)
{
    // QDir could query each entry's attributes, which may block on a dead gvfs mount; readdir only
    // delivers names. Names beginning with a dot are skipped, "." and ".." among them, and a
    // folder that cannot be opened gives an empty list.
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names.append(QFile::decodeName(entry->d_name));
    ::closedir(dir);
    return names;
}

// udev writes blanks and other bytes of a label as "\x20".
QString udevUnescaped(const QString& name)
{
    // Works on bytes, not characters, because one UTF-8 character may be spread over several
    // escapes; decoding waits until all bytes are together. "My\x20Disk" becomes "My Disk". An
    // escape that is cut short or has no valid hex digits is copied unchanged.
    QByteArray bytes = QFile::encodeName(name);
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bool ok = false;
        const int code = i + 3 < bytes.size() && bytes[i] == '\\' && bytes[i + 1] == 'x'
                             ? bytes.mid(i + 2, 2).toInt(&ok, 16)
                             : 0;
        if (ok) {
            decoded.append(static_cast<char>(code));
            // Together with the loop's own step this passes the four characters of the escape.
            i += 3;
        } else {
            decoded.append(bytes[i]);
        }
    }
    return QString::fromUtf8(decoded);
}

}  // namespace

QString NetworkServer(const MountEntry& mount)
{
    if (!isNetworkType(mount.FileSystemType))
        return QString();
    const QString& source = mount.Source;
    // "//nas/data" gives nas. The other forms keep the server before the first colon, and
    // "user@box:/srv" loses its user part to give box.
    if (source.startsWith(u"//"))
        return source.mid(2).section(u'/', 0, 0);
    QString host = source.section(u':', 0, 0);
    if (host.contains(u'@'))
        host = host.section(u'@', -1);
    return host;
}

std::vector<FolderViewVolume> Volumes(const QList<MountEntry>& mounts, const QHash<QString, QString>& labelsByDevice,
                                      const QString& gvfsFolder, const QStringList& gvfsEntries)
{
    std::vector<FolderViewVolume> volumes;
    for (const MountEntry& mount : mounts) {
        const QString server = NetworkServer(mount);
        QString label = labelsByDevice.value(mount.Source);
        // An unlabelled local mount is named after its mount point. A share takes the last part of
        // its source: "//nas/data" and "nas:/export/data" both give data.
        if (label.isEmpty())
            label = server.isEmpty() ? folderName(mount.MountPoint) : folderName(mount.Source.section(u':', -1));
        volumes.push_back({mount.MountPoint, label, server});
    }
    for (const QString& entry : gvfsEntries) {
        const auto [server, share] = gvfsServerAndShare(entry);
        // The empty server is how gvfsServerAndShare marks an entry to be left out.
        if (!server.isEmpty())
            volumes.push_back({QDir(gvfsFolder).filePath(entry), share, server});
    }
    return volumes;
}

QHash<QString, QString> DeviceLabels(const QList<MountEntry>& mounts)
{
    QHash<QString, QString> deviceLabels;
    // Each entry here is a symbolic link to a device. Resolving the link gives the real device
    // path, under which the label is kept.
    for (const QString& name : entryNames(QStringLiteral("/dev/disk/by-label")))
        deviceLabels.insert(QFileInfo(QStringLiteral("/dev/disk/by-label/") + name).canonicalFilePath(),
                            udevUnescaped(name));
    QHash<QString, QString> labels;
    // A mount source can itself be a link, as with device-mapper names, so it is resolved before
    // the comparison. The result is keyed by the source as the mount table spells it, since
    // Volumes looks it up that way. A device without a label gets an empty text, which Volumes
    // treats like a missing one.
    for (const MountEntry& mount : mounts)
        if (mount.Source.startsWith(u"/dev/"))
            labels.insert(mount.Source, deviceLabels.value(QFileInfo(mount.Source).canonicalFilePath()));
    return labels;
}

std::vector<FolderViewVolume> ReadVolumes()
{
    const QList<MountEntry> mounts = MountTable::ReadMountTable();
    const QHash<QString, QString> labels = DeviceLabels(mounts);

    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the gvfs part is dropped and only the mount table counts.
    const QString gvfsFolder = runtime.isEmpty() ? QString() : QDir(runtime).filePath(QStringLiteral("gvfs"));
    return Volumes(mounts, labels, gvfsFolder, gvfsFolder.isEmpty() ? QStringList() : entryNames(gvfsFolder));
}

}  // namespace ChooserVolumes
