#pragma once

#include "platform/FindData.h"
#include "search/WorkerPool.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
    FindData Data;
};

// What a worker is asked to scan: the folder `Name` in the parent descriptor (handed over), or an
// open folder descriptor (`Folder`) as it is.
struct FolderScanRequest {
    UniqueFd Parent;
    std::string Name;
    UniqueFd Folder;
    bool ViaLink = false;     // opened by following a folder link
    uint64_t ParentDev = 0;   // 0: no parent
    bool MountRoot = false;   // the parent's look-up saw another mount
    bool StatFiles = false;   // the walk's pass: every file's statx
    bool LookUpFolders = false;  // subfolders are entered at all
    bool FollowLinks = false;    // folder links may be entered
};

// A folder listed whole on a worker: its descriptor (open until taken) and its entries. The UI thread
// reads it only after Done. Whoever takes it first scans it: a worker, or the UI thread when it
// needs the folder before any worker got to it.
struct FolderScan {
    FolderScanRequest Request;
    std::atomic<bool> Taken{false};
    UniqueFd Fd;
    uint64_t Dev = 0;
    uint64_t Ino = 0;
    int32_t OpenError = 0;   // errno of a failed open
    int32_t ReadError = 0;   // errno of a read that ended the listing early
    bool Opened = false;     // a folder, not on a system file system, listed
    std::vector<ScannedEntry> Entries;
    std::string Names;
    std::atomic<bool> Done{false};

    const char* NameOf(const ScannedEntry& entry) const { return Names.data() + entry.NameAt; }
};

// Opens and lists one folder. Runs on a worker; reads nothing shared but RunState (a cancel ends
// the listing early).
void ScanFolder(FolderScanRequest& request, FolderScan& scan);

// Hands folder scans to its worker pool and waits for them on the UI thread.
class FolderScanner {
public:
    explicit FolderScanner(int poolSize) : m_pool(poolSize) {}

    std::shared_ptr<FolderScan> Submit(FolderScanRequest request);
    // Waits until the scan is done, scanning it here when no worker has begun; between short waits
    // `meanwhile` runs (events, pause) and may answer false to give up (a cancel): the scan is left
    // to its worker then.
    bool Wait(FolderScan& scan, const std::function<bool()>& meanwhile);
    WorkerPool& Pool() { return m_pool; }

private:
    // True when this call took the scan and did it.
    bool Run(FolderScan& scan);

    std::mutex m_mutex;
    std::condition_variable m_done;
    WorkerPool m_pool;  // last: its workers are joined before what they signal goes
};
