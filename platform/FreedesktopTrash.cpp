/*
 * Moves an item into a trash by renaming it. MoveToTrash makes the path absolute with its folder
 * resolved, FindTrash picks and prepares a trash for the item's device, and MoveUnderFreeName
 * writes the info file and then renames. The helpers return 0 or an errno, and MoveToTrash and
 * MoveUnderFreeName turn that into a ZxFailure with a text. Nothing is shared between calls except
 * the trash folders on disk, where exclusive creation of the info file settles which caller gets a
 * name.
 */
#include "platform/FreedesktopTrash.h"

#include "core/DiskName.h"
#include "platform/OsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TrashLocation {
    QString Folder;       // the trash folder holding files/ and info/
    QString PathBase;     // the Path= key is relative to this folder; empty for absolute paths
};

// Callers read 0 as success, so a failure that left errno at 0 is reported as EIO.
int LastErrno()
{
    return errno != 0 ? errno : EIO;
}

QByteArray Native(const QString& path)
{
    return DiskName::toByteArray(path);
}

// A folder we own, made with mode 0700 when missing; a symbolic link or a foreign folder is refused.
int EnsurePrivateFolder(const QString& path)
{
    // An existing entry is no error yet: the checks below decide whether it can be used.
    if (::mkdir(Native(path).constData(), 0700) != 0 && errno != EEXIST)
        return LastErrno();
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link to a folder fails the folder test with
    // ENOTDIR.
    if (::lstat(Native(path).constData(), &st) != 0)
        return LastErrno();
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (st.st_uid != ::geteuid())
        return EACCES;
    return 0;
}

int EnsureTrashFolders(const QString& trash)
{
    // The order matters: mkdir makes one level at a time, so the trash folder must exist before
    // files and info.
    for (const QString& folder : {trash, trash + u"/files"_qs, trash + u"/info"_qs}) {
        if (const int error = EnsurePrivateFolder(folder))
            return error;
    }
    return 0;
}

bool DeviceOf(const QString& path, dev_t& device)
{
    struct stat st {};
    // A link answers with the device it lies on, not its target's, because the link itself is what
    // gets renamed. On failure errno is left for the caller.
    if (::lstat(Native(path).constData(), &st) != 0)
        return false;
    device = st.st_dev;
    return true;
}

// The highest folder above the item that is still on the item's file system: its mount point.
QString TopDirectory(const QString& absolutePath, dev_t device)
{
    QString top = QFileInfo(absolutePath).path();
    // With a mount at /mnt/usb, the item /mnt/usb/a/b.txt starts at /mnt/usb/a and climbs to
    // /mnt/usb; /mnt is on another device, so the walk stops there. A parent that cannot be
    // examined ends it too.
    while (top != u"/") {
        const QString parent = QFileInfo(top).path();
        dev_t parentDevice = 0;
        if (!DeviceOf(parent, parentDevice) || parentDevice != device)
            break;
        top = parent;
    }
    return top;
}

// "$topdir/.Trash/$uid" is used only when the admin made ".Trash" a sticky folder (not a link).
QString AdminTrash(const QString& topDir)
{
    const QString shared = topDir + u"/.Trash"_qs;
    struct stat st {};
    if (::lstat(Native(shared).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & S_ISVTX))
        return {};
    return shared + u'/' + QString::number(::geteuid());
}

// Tries the home trash, then the administrator's shared one, then the user's own folder at the
// mount point. Location is filled before the last check, so it counts only when 0 is returned.
int FindTrash(const QString& absolutePath, TrashLocation& location)
{
    dev_t itemDevice = 0;
    if (!DeviceOf(absolutePath, itemDevice))
        return LastErrno();

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The data folder is created first because its device can be compared only once it exists.
    if (!dataHome.isEmpty() && QDir().mkpath(dataHome)) {
        dev_t homeDevice = 0;
        if (DeviceOf(dataHome, homeDevice) && homeDevice == itemDevice) {
            location = {dataHome + u"/Trash"_qs, QString()};
            // Once the home trash is on the item's device its result is final: an error there does
            // not lead on to the mount point's trash.
            return EnsureTrashFolders(location.Folder);
        }
    }

    const QString topDir = TopDirectory(absolutePath, itemDevice);
    // The base ends in a slash, so cutting its length off the path leaves no leading slash.
    const QString base = topDir == u"/" ? topDir : topDir + u'/';
    const QString adminTrash = AdminTrash(topDir);
    // An unusable shared trash is not an error; the user's own folder is tried next.
    if (!adminTrash.isEmpty() && EnsureTrashFolders(adminTrash) == 0) {
        location = {adminTrash, base};
        return 0;
    }
    location = {topDir + u"/.Trash-"_qs + QString::number(::geteuid()), base};
    return EnsureTrashFolders(location.Folder);
}

QByteArray TrashInfo(const QString& absolutePath, const QString& pathBase)
{
    // With the base "/mnt/usb/" (9 characters), "/mnt/usb/a b.txt" is recorded as "a b.txt" and
    // written as "a%20b.txt". Encoding also keeps a newline in a name from breaking the line.
    const QString recorded = pathBase.isEmpty() ? absolutePath : absolutePath.mid(pathBase.size());
    return "[Trash Info]\nPath=" + Native(recorded).toPercentEncoding("/") + "\nDeletionDate="
           + QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_qs).toLatin1() + "\n";
}

int WriteInfoExclusive(const QString& infoPath, const QByteArray& info)
{
    // O_EXCL makes creation the test for a free name: if the info file exists, EEXIST comes back
    // and nothing is changed.
    const int fd = ::open(Native(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return LastErrno();
    int error = ::write(fd, info.constData(), info.size()) == info.size() ? 0 : LastErrno();
    if (::close(fd) != 0 && error == 0)
        error = LastErrno();
    // A half-written info file is removed, or it would go on claiming a name with no item behind
    // it.
    if (error != 0)
        ::unlink(Native(infoPath).constData());
    return error;
}

// The info file is created first and exclusively: it claims the name, as the trash rules require.
ZxResult<void> MoveUnderFreeName(const QString& absolutePath, const TrashLocation& location)
{
    const QString fileName = QFileInfo(absolutePath).fileName();
    const QByteArray info = TrashInfo(absolutePath, location.PathBase);
    for (int attempt = 1; attempt < 10000; ++attempt) {
        // For "a.txt" the names tried are "a.txt", "a.txt.2", "a.txt.3" and so on up to
        // "a.txt.9999".
        const QString name = attempt == 1 ? fileName : fileName + u'.' + QString::number(attempt);
        const QString infoPath = location.Folder + u"/info/"_qs + name + u".trashinfo"_qs;
        if (const int error = WriteInfoExclusive(infoPath, info)) {
            if (error == EEXIST)
                continue;
            return ZxFailure{error, u"cannot write the trash info "_qs + infoPath};
        }
        // The files folder may hold an entry that has no info file, so the rename must not replace
        // anything. In that case the info file just written is withdrawn and the next name is
        // tried.
        const int error = RenameNoReplaceAt(AT_FDCWD, Native(absolutePath), AT_FDCWD,
                                            Native(location.Folder + u"/files/"_qs + name));
        if (error == 0)
            return {};
        ::unlink(Native(infoPath).constData());
        if (error != EEXIST)
            return ZxFailure{error, u"cannot move into the trash "_qs + location.Folder};
    }
    return ZxFailure{EEXIST, u"no free name in the trash "_qs + location.Folder};
}

}  // namespace

namespace FreedesktopTrash {

ZxResult<void> MoveToTrash(const QString& path)
{
    if (path.isEmpty())
        return ZxFailure{ENOENT, u"no path"_qs};
    // Cleaning drops a trailing slash; without that, "/a/b/" would have an empty file name and be
    // taken for the root folder.
    const QFileInfo item(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (item.fileName().isEmpty())
        return ZxFailure{EBUSY, u"the root folder cannot be trashed"_qs};
    // The folder is resolved (not the item, which may be a link): the mount walk and the recorded
    // path must follow the real folders.
    const QString folder = QDir(item.path()).canonicalPath();
    if (folder.isEmpty())
        return ZxFailure{ENOENT, u"no folder "_qs + item.path()};
    const QString absolutePath = (folder == u"/" ? folder : folder + u'/') + item.fileName();

    TrashLocation location;
    if (const int error = FindTrash(absolutePath, location))
        return ZxFailure{error, u"cannot find the trash of "_qs + absolutePath};
    if (absolutePath == location.Folder || absolutePath.startsWith(location.Folder + u'/'))
        return ZxFailure{EINVAL, u"the trash cannot be trashed"_qs};

    return MoveUnderFreeName(absolutePath, location);
}

}  // namespace FreedesktopTrash
