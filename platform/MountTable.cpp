/*
 * Turns the text of /proc/self/mountinfo into a list of mounts where a user keeps files.
 * ReadMountTable reads the text, ParseMountInfo splits it into entries through ParseLine and
 * DecodeField, and UserFileSystems filters and sorts them. Only ReadMountTable touches the system;
 * the other steps work on the data passed in, so they can be run on any text.
 */
#include "platform/MountTable.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace {

// mountinfo writes blank, tab, newline and backslash in names as a backslash and three octal digits.
QString DecodeField(const QByteArray& field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // "My\040Disk" becomes "My Disk": octal 040 is 32, a blank. A backslash without three
        // octal digits after it is kept as it stands.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool isOctal = digits.size() == 3;
            for (const char d : digits)
                isOctal = isOctal && d >= '0' && d <= '7';
            if (isOctal) {
                bytes.append(static_cast<char>(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        bytes.append(c);
    }
    return QFile::decodeName(bytes);
}

// In "40 25 8:17 / /data rw shared:9 - ext4 /dev/sdb1 rw" the dash is field 7, so the type is
// field 8 and the source field 9. The number of optional fields varies, so what follows them is
// counted from the dash. On false the entry may be partly filled.
bool ParseLine(const QByteArray& line, MountEntry& entry)
{
    const QList<QByteArray> fields = line.split(' ');
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    const qsizetype dash = fields.indexOf("-", 6);
    if (fields.size() < 6 || dash < 0 || dash + 2 >= fields.size())
        return false;
    const QList<QByteArray> device = fields[2].split(':');
    bool majorOk = false;
    bool minorOk = false;
    // value() gives an empty array for a missing part, which then fails the number check instead
    // of reading out of range.
    entry.Major = device.value(0).toUInt(&majorOk);
    entry.Minor = device.value(1).toUInt(&minorOk);
    if (device.size() != 2 || !majorOk || !minorOk)
        return false;
    entry.Root = DecodeField(fields[3]);
    entry.MountPoint = DecodeField(fields[4]);
    // Splitting first makes "ro" match a whole option, not a part of a longer one. These are the
    // options of this mount; those of the file system behind the dash are not looked at.
    entry.ReadOnly = fields[5].split(',').contains("ro");
    entry.FileSystemType = DecodeField(fields[dash + 1]);
    entry.Source = DecodeField(fields[dash + 2]);
    return entry.MountPoint.startsWith(u'/');
}

bool IsBelow(const QString& path, const QString& folder)
{
    // The added slash keeps "/devices" from counting as below "/dev".
    return path == folder || path.startsWith(folder + u'/');
}

}  // namespace

namespace MountTable {

QList<MountEntry> ParseMountInfo(const QByteArray& text)
{
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        MountEntry entry;
        if (!line.isEmpty() && ParseLine(line, entry))
            entries.append(entry);
    }
    return entries;
}

bool IsPseudoFileSystem(const MountEntry& entry)
{
    // This test must come first: the root may itself be of a listed type, such as overlay in a
    // container.
    if (entry.MountPoint == u"/")
        return false;
    static const QSet<QString> pseudoTypes = {
        u"autofs"_qs,    u"binfmt_misc"_qs, u"bpf"_qs,      u"cgroup"_qs,     u"cgroup2"_qs,  u"configfs"_qs,
        u"debugfs"_qs,   u"devpts"_qs,      u"devtmpfs"_qs, u"efivarfs"_qs,   u"fusectl"_qs,  u"hugetlbfs"_qs,
        u"mqueue"_qs,    u"nsfs"_qs,        u"proc"_qs,     u"pstore"_qs,     u"ramfs"_qs,    u"rpc_pipefs"_qs,
        u"securityfs"_qs, u"selinuxfs"_qs,  u"sysfs"_qs,    u"tmpfs"_qs,      u"tracefs"_qs,  u"overlay"_qs,
    };
    if (pseudoTypes.contains(entry.FileSystemType))
        return true;
    // Snap packages are squashfs images below /snap.
    if (entry.FileSystemType == u"squashfs" && IsBelow(entry.MountPoint, u"/snap"_qs))
        return true;
    for (const QString& systemFolder : {u"/proc"_qs, u"/sys"_qs, u"/dev"_qs, u"/run"_qs}) {
        if (IsBelow(entry.MountPoint, systemFolder))
            return true;
    }
    return false;
}

QList<MountEntry> UserFileSystems(const QList<MountEntry>& entries)
{
    QMap<QString, MountEntry> byMountPoint;
    // Inserting under an existing key replaces the value, so a later mount on the same point wins;
    // the map's key order gives the sorting.
    for (const MountEntry& entry : entries) {
        if (!IsPseudoFileSystem(entry))
            byMountPoint.insert(entry.MountPoint, entry);
    }
    return byMountPoint.values();
}

QList<MountEntry> ReadMountTable()
{
    QFile file(u"/proc/self/mountinfo"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // procfs files report size 0, so read to the end instead of by size.
    QList<MountEntry> mounts = UserFileSystems(ParseMountInfo(file.readAll()));
    // Containers bind single files (/etc/hosts): no folder to search.
    mounts.removeIf([](const MountEntry& entry) { return !QFileInfo(entry.MountPoint).isDir(); });
    return mounts;
}

}  // namespace MountTable
