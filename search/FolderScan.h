#pragma once

#include "platform/FindData.h"
#include "search/WorkerPool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DeviceReadGate;

// An owned descriptor, closed with the object.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    int release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1) noexcept;

private:
    int m_fd = -1;
};

// One entry of a scanned folder: a regular file, a folder or a symbolic link, in listing order.
struct ScannedEntry {
    uint32_t NameAt = 0;  // in FolderScan::Names, NUL-terminated
    unsigned char Type = 0;  // DT_REG, DT_DIR or DT_LNK
    // A folder or link that the folder rule may enter: its look-up (links followed) found a folder.
    bool Folder = false;
    bool MountRoot = false;  // with the folder's device and inode
    // A folder link that "skip junctions" leaves out, in the walk's pass: it leads to a folder.
    bool LinkToFolder = false;
    uint64_t Dev = 0;
    uint64_t Ino = 0;
    // A file in a pass that reads every file's statx: Stated, else the errno in StatError.
    bool Stated = false;
    int32_t StatError = 0;
    FindData Data;  // its Name left empty: the name is in FolderScan::Names
};

// What a worker is asked to scan: the folder `Name` in the parent descriptor (handed over), or an
// open folder descriptor (`Folder`) as it is.
struct FolderScanRequest {
    UniqueFd Parent;
    std::string Name;
    UniqueFd Folder;
    bool ViaLink = false;     // opened by following a folder link
    uint64_t ParentDev = 0;   // 0: no parent
    uint64_t Dev = 0;         // the folder's own, as its look-up found it
    bool MountRoot = false;   // the parent's look-up saw another mount
    bool StatFiles = false;   // the walk's pass: every file's statx
    bool LookUpFolders = false;  // subfolders are entered at all
    bool FollowLinks = false;    // folder links may be entered
};

// A folder listed whole on a worker (or on the UI thread when it needs the folder before any worker
// got to it): its descriptor (open until taken) and its entries, read by the UI thread once done.
struct FolderScan : PoolTask {
    // The gate of the run's readers, held while the folder is opened and listed.
    explicit FolderScan(DeviceReadGate& gate) : m_gate(gate) {}

    FolderScanRequest Request;
    WalkPosition Position;  // the pool scans the folders the walk enters earlier first
    UniqueFd Fd;
    uint64_t Dev = 0;
    uint64_t Ino = 0;
    int32_t OpenError = 0;   // errno of a failed open
    int32_t ReadError = 0;   // errno of a read that ended the listing early
    bool Opened = false;     // a folder, not on a system file system, listed
    std::vector<ScannedEntry> Entries;
    std::string Names;

    const char* NameOf(const ScannedEntry& entry) const { return Names.data() + entry.NameAt; }

protected:
    // Opens and lists the folder; reads nothing shared but RunState (a cancel ends the listing early).
    void Run() noexcept override;

private:
    DeviceReadGate& m_gate;
};
