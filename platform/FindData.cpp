/*
 * Turns one statx call into a FindData record. FindDataOfPath takes the name from the path and
 * passes the path on to StatEntry, which also serves callers that hold an open folder and its
 * device. StatEntry copies the status fields and has AttributeWord build the attribute word from
 * mode, name and statx flags; SynthesiseAttributes reaches the same builder without a system call.
 * No state is kept between calls.
 */
#include "platform/FindData.h"

#include "core/DiskName.h"
#include "platform/z_API_Helper_Functions.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

FileTime TimeOf(const struct statx_timestamp& t)
{
    return {t.tv_sec, static_cast<int32_t>(t.tv_nsec)};
}

uint32_t AttributeWord(uint32_t mode, bool hidden, uint64_t statxAttributes, bool isMountRoot)
{
    uint32_t word = 0;
    const bool isLink = S_ISLNK(mode);
    // A link's own permission bits mean nothing on Linux, so a link is never marked read-only.
    if (!isLink && ((mode & S_IWUSR) == 0 || (statxAttributes & STATX_ATTR_IMMUTABLE)))
        word |= AttrReadOnly;
    if (hidden)
        word |= AttrHidden;
    if (S_ISDIR(mode))
        word |= AttrDirectory;
    if (S_ISREG(mode))
        word |= AttrArchive;
    if (isLink || isMountRoot || (statxAttributes & STATX_ATTR_MOUNT_ROOT))
        word |= AttrReparsePoint;
    if (statxAttributes & STATX_ATTR_COMPRESSED)
        word |= AttrCompressed;
    if (statxAttributes & STATX_ATTR_ENCRYPTED)
        word |= AttrEncrypted;
    // A hidden regular file with mode 0444 gives 0x01 | 0x02 | 0x20 = 0x23; a writable FIFO with a
    // plain name sets no bit and becomes 0x80.
    return word == 0 ? uint32_t{AttrNormal} : word;
}

// The last component of a name or path, trailing slashes left out, begins with a dot.
bool IsHiddenName(std::string_view path)
{
    // "/home/u/.config/" is cut to ".config" and counts as hidden; "/" keeps its one slash, leaves
    // an empty component and does not.
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with('.');
}

QString LastComponent(const QString& path)
{
    QStringView view(path);
    while (view.size() > 1 && view.endsWith(u'/'))
        view.chop(1);
    const qsizetype slash = view.lastIndexOf(u'/');
    return (slash < 0 ? view : view.mid(slash + 1)).toString();
}

}  // namespace

// The type is one value within the mode, not a flag, so the S_IS macros compare it whole; a Mode
// of 0 answers false to all four questions.
bool FindData::IsDirectory() const
{
    return S_ISDIR(Mode);
}

bool FindData::IsRegularFile() const
{
    return S_ISREG(Mode);
}

bool FindData::IsSymlink() const
{
    return S_ISLNK(Mode);
}

bool FindData::IsSpecial() const
{
    return S_ISFIFO(Mode) || S_ISSOCK(Mode) || S_ISCHR(Mode) || S_ISBLK(Mode);
}

uint32_t SynthesiseAttributes(uint32_t mode, QStringView name, uint64_t statxAttributes, bool isMountRoot)
{
    return AttributeWord(mode, name.startsWith(u'.'), statxAttributes, isMountRoot);
}

bool StatEntry(int dirFd, const char* name, uint64_t parentDev, FindData& data)
{
    struct statx sx;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        z_API_Helper_Functions::KeepErrno();
        // The other fields keep what they held before, so a reused record is valid only after a
        // true result.
        data.Attributes = 0;
        return false;
    }
    data.Mode = sx.stx_mode;
    data.Uid = sx.stx_uid;
    data.Nlink = sx.stx_nlink;
    data.Ino = sx.stx_ino;
    data.Dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    data.Size = S_ISREG(sx.stx_mode) ? static_cast<int64_t>(sx.stx_size) : 0;
    data.LastWriteTime = TimeOf(sx.stx_mtime);
    data.LastAccessTime = TimeOf(sx.stx_atime);
    data.HasBirthTime = (sx.stx_mask & STATX_BTIME) != 0;
    data.CreationTime = data.HasBirthTime ? TimeOf(sx.stx_btime) : data.LastWriteTime;
    const bool otherDevice = parentDev != 0 && data.Dev != parentDev && S_ISDIR(sx.stx_mode);
    // Bits outside the mask are ones the file system does not report, so they are dropped instead
    // of being read as "not set".
    data.Attributes = AttributeWord(sx.stx_mode, IsHiddenName(name), sx.stx_attributes & sx.stx_attributes_mask,
                                    otherDevice);
    return true;
}

bool FindDataOfPath(const QString& path, FindData& data)
{
    data.Name = LastComponent(path);
    if (path.isEmpty()) {
        z_API_Helper_Functions::SetLastOsError(ENOENT);
        data.Attributes = 0;
        return false;
    }
    return StatEntry(AT_FDCWD, DiskName::toByteArray(path).constData(), 0, data);
}
