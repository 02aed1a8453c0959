/*
 * Asks the kernel for the file-system type behind an open descriptor and looks it up in a fixed
 * table, so no path or mount list is consulted.
 */
#include "platform/SystemFileSystems.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// Types not in every kernel's header are given by number.
constexpr int64_t SystemTypes[] = {
    PROC_SUPER_MAGIC,  SYSFS_MAGIC,      DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,     TRACEFS_MAGIC,    SECURITYFS_MAGIC,   SELINUX_MAGIC,      SMACK_MAGIC,
    BPF_FS_MAGIC,      PSTOREFS_MAGIC,   EFIVARFS_MAGIC,     NSFS_MAGIC,         BINFMTFS_MAGIC,
    0x62656570 /* configfs */,           0x65735543 /* fusectl */,               0x19800202 /* mqueue */,
};

}  // namespace

namespace SystemFileSystems {

bool IsOnSystemFileSystem(int fd)
{
    struct statfs info {};
    // A failed query counts as an ordinary file system, so callers cannot tell the two cases
    // apart.
    if (fstatfs(fd, &info) != 0)
        return false;
    // The type of f_type differs between platforms, so it is brought to the table's element type
    // before comparing.
    const auto type = static_cast<int64_t>(info.f_type);
    return std::find(std::begin(SystemTypes), std::end(SystemTypes), type) != std::end(SystemTypes);
}

}  // namespace SystemFileSystems
