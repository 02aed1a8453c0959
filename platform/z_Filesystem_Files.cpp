/*
 * Moves, deletes and measures files, splits file names and turns device and inode numbers into
 * hard link identities, on top of POSIX calls. Most public functions run their body inside ZxTrap,
 * passing their own name and arguments along. The two move functions share MoveEntry and the two
 * delete functions share DeleteFileImpl, so a change there reaches both. Errors come back as text
 * or a number, and KeepErrno must run directly after the failing call, before another call can
 * overwrite errno.
 */
#include "platform/z_Filesystem.h"

#include "core/Trap.h"
#include "core/z_MainInit.h"
#include "core/z_Translate.h"
#include "platform/OsFile.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_FilesystemInternal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace z_Filesystem {

using detail::Native;
using detail::OsErrorText;
using detail::OsErrorTextWithPath;
using z_API_Helper_Functions::KeepErrno;
using z_API_Helper_Functions::LastOsError;
using z_API_Helper_Functions::SetLastOsError;

namespace {

constexpr const char* Module = "z_Filesystem";

qsizetype NameStart(QStringView path)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0. "/a/b.txt" gives 3, and "/a/"
    // also gives 3, its length, which leaves an empty name.
    return path.lastIndexOf(u'/') + 1;
}

// The dot that starts the extension of a name; -1 when it has none. A leading dot belongs to the name.
qsizetype ExtensionDot(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // ".bashrc" has its last dot at 0 and gives -1, while "a.tar.gz" gives 5, so only "gz" counts
    // as the extension.
    return dot > 0 ? dot : -1;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    // Inode numbers repeat between file systems, so the device has to match as well.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// rename(2), and across file systems a copy of a regular file that is then removed. Refuses a target
// that is the source itself: rename() between two names of one file does nothing and succeeds.
// A failed move leaves the source and an existing target as they were: the copy waits under a
// temporary name until the source is gone. Returns 0 or the errno; timesError as in CopyRegularFile.
int32_t MoveEntry(const QString& source, const QString& target, const struct stat& sourceStat,
                  int32_t& timesError)
{
    timesError = 0;
    const QByteArray from = Native(source);
    const QByteArray to = Native(target);
    struct stat targetStat;
    // lstat looks at the names themselves: a second hard link to the source is refused, but a
    // symbolic link pointing to it has its own inode and may be replaced.
    if (lstat(to.constData(), &targetStat) == 0 && SameFile(sourceStat, targetStat)) {
        // No system call failed here, so the error has to be set by hand for code that asks for
        // the last one.
        SetLastOsError(EEXIST);
        return EEXIST;
    }
    if (rename(from.constData(), to.constData()) == 0)
        return 0;
    const int32_t error = KeepErrno();
    // Only EXDEV on a regular file goes on to the copy. Folders, links and devices that would have
    // to cross file systems return EXDEV to the caller.
    if (error != EXDEV || !S_ISREG(sourceStat.st_mode))
        return error;
    QByteArray temporary;
    // The copy must be complete before the source is touched. The rename at the end only works if
    // the temporary name lies on the target's file system.
    if (const int32_t copyError = CopyToTemporary(source, target, temporary, &timesError))
        return copyError;
    if (unlink(from.constData()) != 0) {
        // Removing the copy can overwrite errno, so the error that matters is saved first and set
        // again afterwards.
        const int32_t unlinkError = KeepErrno();
        unlink(temporary.constData());
        SetLastOsError(unlinkError);
        return unlinkError;
    }
    // The source is gone: a copy that cannot take its name stays under the temporary one, never lost.
    if (rename(temporary.constData(), to.constData()) != 0)
        return KeepErrno();
    return 0;
}

// Returns 1 when the file is gone and 0 when it stays. An unlink that fails for a reason other
// than ENOENT is tried once more if resetAttributes is set, after the owner has been given write
// permission. `wide` selects the wording and whether a failure without a retry leaves a text.
int32_t DeleteFileImpl(const QString& path, bool resetAttributes, QString& errorText, bool notFoundIsError,
                       bool wide)
{
    const QByteArray native = Native(path);
    if (unlink(native.constData()) == 0)
        return 1;
    const int32_t error = KeepErrno();
    if (error == ENOENT) {
        // A file that was never there counts as deleted unless the caller objects; errorText then
        // keeps whatever it held.
        if (!notFoundIsError)
            return 1;
        errorText = OsErrorTextWithPath(error, path);
        return 0;
    }
    if (!resetAttributes) {
        // Only the wide form explains the failure here; for the other one the result 0 is the
        // whole message.
        if (wide)
            errorText = OsErrorTextWithPath(error, path);
        return 0;
    }
    // Set before the retry, so that a failure to change the mode is appended and the text names
    // both errors.
    errorText = OsErrorTextWithPath(error, path);

    // The retry gives the owner write permission; a link is never changed (its target would be).
    struct stat st;
    // The order of the tests matters: lstat fills st before the other two read it. The mask 07777
    // strips the file type bits, so a file of mode 0444 is set to 0644.
    if (lstat(native.constData(), &st) != 0 || S_ISLNK(st.st_mode) ||
        fchmodat(AT_FDCWD, native.constData(), (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) != 0) {
        errorText += QLatin1String(wide ? " SetFA: " : " SetFA ") + OsErrorText(KeepErrno());
        return 0;
    }
    if (unlink(native.constData()) == 0) {
        // The text of the first attempt must not outlive a successful second one.
        errorText.clear();
        return 1;
    }
    // Takes the error of the second unlink before the mode is put back, which could change errno.
    // It replaces the text of the first attempt.
    errorText = OsErrorTextWithPath(KeepErrno(), path);
    // A file that stays keeps its mode.
    fchmodat(AT_FDCWD, native.constData(), st.st_mode & 07777, AT_SYMLINK_NOFOLLOW);
    return 0;
}

}  // namespace

bool xExistFile(const QString& path)
{
    return xExistFile_W(path);
}

// Looks at the name itself through lstat, so a dangling link exists here too. An empty path is
// answered without a system call.
bool xExistFile_W(const QString& path)
{
    return ZxTrap(
        "xExistFile_W", Module,
        [&] {
            struct stat st;
            if (!path.isEmpty() && lstat(Native(path).constData(), &st) == 0)
                return true;
            KeepErrno();
            return false;
        },
        path);
}

// Returns an empty text on success. Times that the target file system refused are not mentioned
// here; xMoveFileWithDate_W reports them.
QString xMoveFile_W(const QString& source, const QString& target)
{
    return ZxTrap(
        "xMoveFile_W", Module,
        [&] {
            struct stat st;
            // MoveEntry needs this stat of the source twice: to recognise a target that is the
            // same file, and to decide whether a copy is possible.
            if (lstat(Native(source).constData(), &st) != 0)
                return OsErrorText(KeepErrno());
            int32_t timesError = 0;
            const int32_t error = MoveEntry(source, target, st, timesError);
            return error == 0 ? QString() : OsErrorText(error);
        },
        source, target);
}

// A text does not always mean that the file stayed: if only the times failed, `moved` is true and
// the text is not empty. errorCode is written only together with a text, so after a full success
// it holds its old value.
QString xMoveFileWithDate_W(const QString& source, const QString& target, int32_t& errorCode, bool& moved)
{
    // Set ahead of the trapped code, so it is false on every path that ends before the move is
    // done.
    moved = false;
    return ZxTrap(
        "xMoveFileWithDate_W", Module,
        [&] {
            struct stat st;
            if (lstat(Native(source).constData(), &st) != 0) {
                errorCode = KeepErrno();
                return QStringLiteral("FindFirstFile1: ") + OsErrorText(errorCode);
            }
            int32_t timesError = 0;
            if (const int32_t error = MoveEntry(source, target, st, timesError)) {
                errorCode = error;
                return OsErrorText(error);
            }
            // A rename keeps the inode and with it every time; a copy carries access and
            // modification times unless the target file system refused them.
            moved = true;
            if (timesError != 0) {
                errorCode = timesError;
                SetLastOsError(timesError);
                return QStringLiteral("SetFileTime: ") + OsErrorText(timesError);
            }
            return QString();
        },
        source, target);
}

int32_t xDeleteFile(const QString& path, bool resetAttributes, QString& errorText, bool notFoundIsError)
{
    return ZxTrap(
        "xDeleteFile", Module, [&] { return DeleteFileImpl(path, resetAttributes, errorText, notFoundIsError, false); },
        path, resetAttributes, errorText, notFoundIsError);
}

// notFoundIsError is fixed to false, so a missing file counts as deleted, and any other failed
// unlink leaves a text.
int32_t xDeleteFile_W(const QString& path, bool resetAttributes, QString& errorText)
{
    return ZxTrap(
        "xDeleteFile_W", Module, [&] { return DeleteFileImpl(path, resetAttributes, errorText, false, true); },
        path, resetAttributes, errorText);
}

QString xGetFileName(const QString& path)
{
    return path.mid(NameStart(path));
}

QString xGetFileNameWithoutExtension(const QString& path)
{
    // The folder part is cut off first; otherwise the dot in "/a.b/c" would be taken for the start
    // of an extension.
    const QStringView name = QStringView(path).mid(NameStart(path));
    const qsizetype dot = ExtensionDot(name);
    return (dot < 0 ? name : name.left(dot)).toString();
}

QString xGetExtension(const QString& path)
{
    const QStringView name = QStringView(path).mid(NameStart(path));
    const qsizetype dot = ExtensionDot(name);
    // "a." and "a" both give an empty text, so the result does not show whether there was a dot.
    return dot < 0 ? QString() : name.mid(dot + 1).toString();
}

// Tests single characters only, so an empty name passes.
bool xFileNameOK(const QString& name)
{
    // These are characters that Windows does not allow in names; a Linux file system itself would
    // refuse only the slash and the null character.
    static constexpr QStringView Refused = u"\\/:*?\"<>|";
    for (const QChar c : name)
        if (c.isNull() || Refused.contains(c))
            return false;
    return true;
}

// The key is the path unchanged, so paths that differ only in case get different keys.
QString PathKey(const QString& path)
{
    return path;
}

int64_t xGetFileSizeByPath_W(const QString& path)
{
    return ZxTrap(
        "xGetFileSizeByPath_W", Module,
        [&] {
            FindData data;
            // 0 stands for an empty file as well as for a path that could not be read.
            return FindDataOfPath(path, data) ? data.Size : int64_t{0};
        },
        path);
}

int64_t xGetFileSizeByWFD_W(const FindData& data)
{
    return data.Size;
}

// A failure is logged and also put into errorText. The result 0 alone does not show it, because an
// empty file gives 0 too, and errorText is not cleared on success.
int64_t xGetFileSizeByHandle(int fd, const QString& fileName, QString& errorText)
{
    return ZxTrap(
        "xGetFileSizeByHandle", Module,
        [&] {
            struct stat st;
            if (fstat(fd, &st) == 0)
                return static_cast<int64_t>(st.st_size);
            errorText = OsErrorText(KeepErrno());
            z_MainInit::LogError(
                z_Translate::TL(1766, QStringLiteral("Die Größe der Datei '%1' konnte nicht ermittelt werden: %2"),
                                fileName, errorText),
                true, true);
            return int64_t{0};
        },
        fd, fileName);
}

int64_t xGetFileSizeByValues(int32_t low, int32_t high)
{
    // Going through uint32_t keeps a low half with its top bit set positive: low -1 and high 1
    // give 4294967296 + 4294967295 = 8589934591. A high half of zero or less is ignored.
    const int64_t lowPart = static_cast<uint32_t>(low);
    return high > 0 ? (int64_t{high} << 32) + lowPart : lowPart;
}

// moveMethod goes to lseek as it is, so it must be SEEK_SET, SEEK_CUR or SEEK_END. Returns the new
// offset from the start of the file, or -1.
int64_t xSetFilePointerPos(int fd, int64_t position, int32_t moveMethod)
{
    const off_t result = lseek(fd, position, moveMethod);
    if (result < 0)
        KeepErrno();
    return result;
}

int32_t xGetHardlinkCount(const QString& path, QString& errorText, QString* identity)
{
    return ZxTrap(
        "xGetHardlinkCount", Module,
        [&] {
            FindData data;
            if (!FindDataOfPath(path, data)) {
                // The text relies on the error that FindDataOfPath left behind, so no other system
                // call may come between. The identity is not written in this case.
                errorText = z_Translate::TL(
                    4071,
                    QStringLiteral("Die Datei '%1' konnte nicht geöffnet werden. (xGetHardlinkCount\\CreateFileWide: %2)"),
                    path, OsErrorText(LastOsError()));
                return 0;
            }
            return xGetHardlinkCount(data, identity);
        },
        path);
}

QString HardlinkIdentity(uint64_t device, uint64_t inode)
{
    // The device belongs in the text because two file systems can use the same inode number.
    return QString::number(device) + u':' + QString::number(inode);
}

// Understands two spellings: "device:inode", and the inode as two signed 32-bit halves, low one
// first. Inode 4294967301 is 2^32 + 5 and therefore matches "5-1". The device part is not
// compared, so the caller must know it is on the right file system.
bool IdentityNamesInode(QStringView identity, uint64_t inode)
{
    const qsizetype colon = identity.indexOf(u':');
    if (colon >= 0) {
        bool number = false;
        // A text that is no number converts to 0 and would match inode 0; the flag, read after the
        // conversion, rules that out.
        return identity.mid(colon + 1).toULongLong(&number) == inode && number;
    }
    return identity == QString::number(static_cast<int32_t>(inode & 0xFFFFFFFFu)) + u'-'
                           + QString::number(static_cast<int32_t>(inode >> 32));
}

int32_t xGetHardlinkCount(const FindData& data, QString* identity)
{
    // Filled before the count is judged, so folders and files with a single name get an identity
    // too.
    if (identity)
        *identity = HardlinkIdentity(data.Dev, data.Ino);
    // A folder's link count counts its subfolders, not its names.
    if (data.IsDirectory() || data.Nlink <= 1)
        return 0;
    // The result is 0 or at least 2: a file with one name gives 0, one with two names gives 2.
    return static_cast<int32_t>(data.Nlink);
}

}  // namespace z_Filesystem
