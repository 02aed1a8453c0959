/*
 * Creates and deletes folders, takes folder paths apart and reduces device numbers to 32 bits.
 * Deletion runs depth first: DeleteFolderTree opens the top folder, DeleteContents goes through
 * its entries, and DeleteSubfolder calls back into DeleteContents before it removes the emptied
 * folder. Failures on the way are appended to errorText and the walk goes on, so one stubborn file
 * does not keep the rest alive. The last rmdir on the top folder then decides the result.
 */
#include "platform/z_Filesystem.h"

#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/DirListing.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_FilesystemInternal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace z_Filesystem {

using detail::Native;
using detail::OsErrorText;
using detail::OsErrorTextWithPath;
using z_API_Helper_Functions::KeepErrno;

namespace {

constexpr const char* Module = "z_Filesystem";

// Without trailing separators: "/dir/" would make lstat look through a link named "dir".
QString WithoutTrailingSlashes(const QString& path)
{
    QString result = path;
    // The size test keeps the root: "/a//" becomes "/a", but "//" stops at "/".
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    return result;
}

QString EntryPath(const QString& folder, const char* name)
{
    // The root already ends in a slash, so "/" and "a" give "/a". The deletion uses this path for
    // messages only and works with descriptors and raw names, so a name that is not valid UTF-8 is
    // distorted only in the text.
    return (folder == u"/" ? folder : folder + u'/') + QString::fromUtf8(name);
}

void AppendFilePiece(QString& errorText, int32_t error, const QString& path)
{
    // Each piece ends in a space, because the failures of one deletion are joined into a single
    // text.
    errorText += QStringLiteral("xDeleteFile_W: ") + OsErrorTextWithPath(error, path) + u' ';
}

void AppendFolderPiece(QString& errorText, int32_t error, const QString& path)
{
    errorText += QStringLiteral("xDeleteFolderR: ") + OsErrorText(error) + u'(' + path + QStringLiteral(") ");
}

// A folder of ours that we may not list or empty (0555, 0300 …) is opened up first; it goes anyway.
void OpenUpFolder(int dirFd, const char* name, const struct stat& st)
{
    // Mode 0555 leaves the owner 0500 and becomes 0755. The result is not checked: if the change
    // fails, the listing or the removal that follows will run into the same obstacle.
    if (st.st_uid == geteuid() && (st.st_mode & S_IRWXU) != S_IRWXU)
        fchmodat(dirFd, name, (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
}

// Declared ahead because DeleteContents and DeleteSubfolder call each other.
void DeleteContents(DirListing& folder, const QString& folderPath, QString& errorText);

void DeleteSubfolder(DirListing& parent, const char* name, const struct stat& st, const QString& parentPath,
                     QString& errorText)
{
    const QString path = EntryPath(parentPath, name);
    // Another mount is never entered; removing its mount point fails below and is reported.
    if (st.st_dev == parent.Dev()) {
        // Has to come before the listing is opened, which needs read permission on the folder.
        OpenUpFolder(parent.Fd(), name, st);
        // The child lives only in this block, so it is destroyed before its folder is removed
        // below. `name` is used again after the recursion and must stay valid until the parent
        // moves on to its next entry.
        DirListing child(parent, name);
        DeleteContents(child, path, errorText);
    }
    // Tried even if something inside could not be deleted; the folder is then not empty and adds
    // its own piece to the text. ENOENT is no failure, since the folder is gone as wanted.
    if (unlinkat(parent.Fd(), name, AT_REMOVEDIR) != 0) {
        const int32_t error = KeepErrno();
        if (error != ENOENT)
            AppendFolderPiece(errorText, error, path);
    }
}

// Everything is handled relative to the folder's descriptor, so neither depth nor path length
// limits it, and a symbolic link is only ever removed itself.
void DeleteContents(DirListing& folder, const QString& folderPath, QString& errorText)
{
    while (const char* name = folder.NextName()) {
        struct stat st;
        // An entry can vanish between the listing and this call, hence the exception for ENOENT.
        // After any other error the entry is reported and passed over.
        if (fstatat(folder.Fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int32_t error = KeepErrno();
            if (error != ENOENT)
                AppendFilePiece(errorText, error, EntryPath(folderPath, name));
            continue;
        }
        // Folders need their own path, because unlinkat without AT_REMOVEDIR does not remove them.
        // A link to a folder is not S_ISDIR here and goes to the other branch.
        if (S_ISDIR(st.st_mode)) {
            DeleteSubfolder(folder, name, st, folderPath, errorText);
        } else if (unlinkat(folder.Fd(), name, 0) != 0) {
            const int32_t error = KeepErrno();
            if (error != ENOENT)
                AppendFilePiece(errorText, error, EntryPath(folderPath, name));
        }
    }
}

// Returns 1 only if the last step removed the entry itself. A missing folder fails in rmdir with
// ENOENT and gives 0 and a text; a regular file in its place is left alone, as rmdir refuses it.
int32_t DeleteFolderTree(const QString& folder, QString& errorText)
{
    const QString path = WithoutTrailingSlashes(folder);
    const QByteArray native = Native(path);
    struct stat st;
    if (lstat(native.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // A link in the folder's place goes by itself; what it points to is not touched.
            if (unlink(native.constData()) == 0)
                return 1;
            AppendFolderPiece(errorText, KeepErrno(), path);
            return 0;
        }
        if (S_ISDIR(st.st_mode)) {
            OpenUpFolder(AT_FDCWD, native.constData(), st);
            DirListing listing(path, false);
            DeleteContents(listing, path, errorText);
        }
    }
    if (rmdir(native.constData()) == 0)
        return 1;
    AppendFolderPiece(errorText, KeepErrno(), path);
    return 0;
}

int32_t CreateDirectoryImpl(const QString& folder, const QString& templateFolder)
{
    const QByteArray native = Native(folder);
    struct stat templateStat;
    // A template that is not named or cannot be read is passed over, and the folder gets the
    // default mode.
    const bool withTemplate =
        !templateFolder.isEmpty() && stat(Native(templateFolder).constData(), &templateStat) == 0;
    // With a template the folder starts as 0700, so nobody else can enter before its final mode is
    // set. That takes a chmod, because mkdir would filter the mode through the umask. A template
    // of 0555 ends as 0755.
    if (mkdir(native.constData(), withTemplate ? S_IRWXU : 0777) != 0) {
        KeepErrno();
        // A folder that already exists also ends here, unlike in CreatePathImpl, where it counts
        // as success.
        return 0;
    }
    // The owner keeps full access: a copied read-only mode would make the next copies into it fail.
    if (withTemplate)
        chmod(native.constData(), (templateStat.st_mode & 07777) | S_IRWXU);
    return 1;
}

int32_t CreatePathImpl(const QString& path, QString& errorText)
{
    if (!path.startsWith(u'/')) {
        errorText = z_Translate::TL(
            1120, QStringLiteral("Der Ordnerpfad '%1' ist ungültig und kann nicht erstellt werden!"), path);
        return 0;
    }
    const QString full = WithoutTrailingSlashes(path);
    // The root cannot be created; it gives 0 and leaves errorText as it was.
    if (full == u"/")
        return 0;
    // Goes from the top down, one level per slash. For "/a/b" the first slash after the root is at
    // 2 and gives "/a"; the next search gives -1, which stands for the whole path and ends the
    // loop.
    for (qsizetype end = full.indexOf(u'/', 1); ; end = full.indexOf(u'/', end + 1)) {
        const QString level = end < 0 ? full : full.left(end);
        // A doubled slash, as in "/a//b", yields the level "/a/", which was handled one step
        // before and is skipped. Levels that exist are not passed to mkdir, which could fail on
        // them with another error than EEXIST, for example on a read-only file system.
        if (!level.endsWith(u'/') && !xExistFolder_W(level) && mkdir(Native(level).constData(), 0777) != 0) {
            const int32_t error = KeepErrno();
            // Another process may have created the level since the test, so EEXIST does not stop
            // the loop.
            if (error != EEXIST) {
                errorText = OsErrorText(error);
                return 0;
            }
        }
        if (end < 0)
            return 1;
    }
}

int32_t FoldDevice(uint64_t dev)
{
    // Device 8:1 gives 8 * 1048576 + 1 = 8388609. Minor numbers below 2^20 do not reach into the
    // bits of the major number.
    return static_cast<int32_t>((major(dev) << 20) ^ minor(dev));
}

}  // namespace

// Judges by whether the name is still there, not by whether each step worked. A folder that never
// existed therefore gives 1 and an empty text, while xDeleteFolderR gives 0 and a message.
int32_t xDeleteFolder(const QString& folder, QString& errorText)
{
    return ZxTrap(
        "xDeleteFolder", Module,
        [&] {
            if (DeleteFolderTree(folder, errorText) != 0)
                return 1;
            // Gone is deleted, whatever failed on the way.
            struct stat st;
            if (lstat(Native(WithoutTrailingSlashes(folder)).constData(), &st) == 0)
                return 0;
            errorText.clear();
            return 1;
        },
        folder, errorText);
}

int32_t xDeleteFolderR(const QString& folder, QString& errorText)
{
    return ZxTrap("xDeleteFolderR", Module, [&] { return DeleteFolderTree(folder, errorText); }, folder, errorText);
}

int32_t RemoveDirectoryForce(const QString& folder)
{
    return RemoveDirectoryForce_W(folder);
}

int32_t RemoveDirectoryForce_W(const QString& folder)
{
    return ZxTrap(
        "RemoveDirectoryForce_W", Module,
        [&] {
            // rmdir takes only an empty folder; nothing is emptied or unlocked first, whatever the
            // name suggests.
            if (rmdir(Native(folder).constData()) == 0)
                return 1;
            KeepErrno();
            return 0;
        },
        folder);
}

int32_t xCreateDirectory(const QString& folder, const QString& templateFolder)
{
    return xCreateDirectory_W(folder, templateFolder);
}

int32_t xCreateDirectory_W(const QString& folder, const QString& templateFolder)
{
    return ZxTrap(
        "xCreateDirectory_W", Module, [&] { return CreateDirectoryImpl(folder, templateFolder); }, folder,
        templateFolder);
}

int32_t xCreatePath(const QString& path, QString& errorText)
{
    return xCreatePath_W(path, errorText);
}

int32_t xCreatePath_W(const QString& path, QString& errorText)
{
    return ZxTrap("xCreatePath_W", Module, [&] { return CreatePathImpl(path, errorText); }, path);
}

bool xExistFolder(const QString& path)
{
    return xExistFolder_W(path);
}

bool xExistFolder_W(const QString& path)
{
    return ZxTrap(
        "xExistFolder_W", Module,
        [&] {
            struct stat st;
            // stat follows links, so a link to a folder counts and a dangling one does not.
            // xExistFile_W uses lstat and finds both.
            if (!path.isEmpty() && stat(Native(path).constData(), &st) == 0)
                return true;
            KeepErrno();
            return false;
        },
        path);
}

bool xDirEmpty_W(const QString& folder)
{
    // The trap's default is False, and a folder that cannot be listed reads as empty: so the trapped
    // question is whether it holds anything.
    return !ZxTrap(
        "xDirEmpty_W", Module,
        [&] {
            DirListing listing(folder);
            // The first name settles the question, so the rest of the folder need not be asked
            // for.
            return listing.NextName() != nullptr;
        },
        folder);
}

QString xGetPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a/b" gives "/a", but "/a" gives an empty text, not the root, and "/a/" gives "/a".
    // xGetParentFolder answers both with "/".
    return slash < 0 ? QString() : path.left(slash);
}

QString xGetParentFolder(const QString& path)
{
    QStringView view(path);
    // Only one closing slash is dropped, so "/a/b/" gives "/a". The root becomes empty by this, no
    // slash is found, and the result is empty: it has no parent.
    if (view.endsWith(u'/'))
        view.chop(1);
    const qsizetype slash = view.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : view.left(slash).toString();
}

// Follows links, so the number belongs to the file system of the link's target. 0 means that the
// path is empty or could not be read.
int32_t xGetVolumeSerialNumber(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || stat(Native(path).constData(), &st) != 0) {
        KeepErrno();
        return 0;
    }
    return FoldDevice(st.st_dev);
}

int32_t xGetVolumeSerialNumber(const FindData& data)
{
    // Folded the same way as for a path, so the two results can be compared.
    return FoldDevice(data.Dev);
}

}  // namespace z_Filesystem
