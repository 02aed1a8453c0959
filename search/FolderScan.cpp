#include "search/FolderScan.h"

#include "core/RunState.h"
#include "platform/DirListing.h"
#include "platform/SystemFileSystems.h"
#include "platform/z_API_Helper_Functions.h"
#include "search/ArchiveScratchFolder.h"
#include "search/DeviceReadGate.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Entries between two looks at a cancel: a few microseconds of system calls.
constexpr size_t CancelCheckEntries = 64;

unsigned char TypeOf(int dirFd, const dirent64& entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type;
    struct stat st;
    if (fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return DT_UNKNOWN;
    if (S_ISDIR(st.st_mode))
        return DT_DIR;
    if (S_ISREG(st.st_mode))
        return DT_REG;
    return S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
}

// Opens the folder of the request; false (OpenError set when an open failed) when it is no folder to
// list.
bool OpenFolder(FolderScanRequest& request, FolderScan& scan)
{
    int fd = request.Folder.release();
    if (fd < 0) {
        fd = openat(request.Parent.get(), request.Name.c_str(), FolderOpenFlags | (request.ViaLink ? 0 : O_NOFOLLOW));
        if (fd < 0) {
            scan.OpenError = errno;
            return false;
        }
    }
    scan.Fd.reset(fd);
    request.Parent.reset();
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        scan.Fd.reset();
        return false;
    }
    scan.Dev = st.st_dev;
    scan.Ino = st.st_ino;
    // A system file system is another mount than its parent's, so only a mount root is asked.
    // Another run's folder of archive member copies (this run's is never entered by its identity)
    // would show its copies as duplicates of the members, and vanishes under the walk.
    const bool otherMount = request.ParentDev != 0 && (request.MountRoot || scan.Dev != request.ParentDev);
    if ((otherMount && SystemFileSystems::IsOnSystemFileSystem(fd))
        || (request.ParentDev != 0 && ArchiveScratchFolder::IsRunFolder(request.Name.c_str(), fd))) {
        scan.Fd.reset();
        return false;
    }
    return true;
}

// The folder rule's look-up of a subfolder: links followed, automount points not triggered.
void LookUpFolder(int dirFd, const char* name, ScannedEntry& entry, uint64_t folderDev)
{
    struct statx sx;
    const int lookup = entry.Type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (statx(dirFd, name, lookup, STATX_TYPE | STATX_INO, &sx) != 0 || !S_ISDIR(sx.stx_mode))
        return;
    entry.Folder = true;
    entry.Dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    entry.Ino = sx.stx_ino;
    entry.MountRoot = entry.Dev != folderDev || (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

void ListFolder(const FolderScanRequest& request, FolderScan& scan)
{
    DirReader reader(scan.Fd.release());
    const int fd = reader.Fd();
    size_t sinceCancelCheck = 0;
    while (const dirent64* entry = reader.Next()) {
        const char* name = entry->d_name;
        const unsigned char type = TypeOf(fd, *entry);
        if (type != DT_REG && type != DT_DIR && type != DT_LNK)
            continue;
        ScannedEntry& scanned = scan.Entries.emplace_back();
        scanned.NameAt = static_cast<uint32_t>(scan.Names.size());
        scanned.Type = type;
        scan.Names.append(name, std::strlen(name) + 1);
        if (type == DT_REG) {
            if (request.StatFiles) {
                scanned.Stated = StatEntry(fd, name, scan.Dev, scanned.Data);
                if (!scanned.Stated)
                    scanned.StatError = z_API_Helper_Functions::LastOsError();
            }
        } else if (request.LookUpFolders && (type == DT_DIR || request.FollowLinks)) {
            LookUpFolder(fd, name, scanned, scan.Dev);
        } else if (request.LookUpFolders && request.StatFiles) {
            // A folder link left out: the walk logs it when it leads to a folder.
            struct statx sx;
            scanned.LinkToFolder = statx(fd, name, AT_NO_AUTOMOUNT, STATX_TYPE, &sx) == 0 && S_ISDIR(sx.stx_mode);
        }
        if (++sinceCancelCheck == CancelCheckEntries) {
            sinceCancelCheck = 0;
            if (RunState == RunCancel)
                break;
        }
    }
    scan.ReadError = reader.Error();
    scan.Fd.reset(reader.Release());
}

}  // namespace

void UniqueFd::reset(int fd) noexcept
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
}

void FolderScan::Run() noexcept
{
    try {
        if (RunState == RunCancel)
            return;
        // The open reads the parent's device, the listing the folder's own (another one at a mount
        // point); a source folder has no parent, and device 0 is no disk.
        const DeviceReadGate::ListingHold hold(m_gate, Request.ParentDev, Request.Dev);
        if (!OpenFolder(Request, *this))
            return;
        Opened = true;
        ListFolder(Request, *this);
    } catch (...) {
        // Memory ran out: the folder is left as unlisted.
        Opened = false;
        Entries.clear();
    }
}
