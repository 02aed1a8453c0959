#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The run's own folder for extracted archive members: a private folder (mode 0700) created below a
// base that belongs to the user alone, opened once as a descriptor. Everything in it is created and
// removed relative to that descriptor, never through a link, so a folder swapped for a link during
// the run leads nowhere. Only the run's folder is ever deleted, never the base.
//
// The base is the configured folder when it is a real folder of the user that no one else may
// write, and neither "/" nor the home folder; else the user's cache folder. A run folder holds a
// lock of its owner process; folders whose owner is gone (a crash, a kill) are removed by the next
// Prepare below the same base.
class ArchiveScratchFolder {
public:
    // Free space of the folder's file system, in bytes.
    struct Space {
        int64_t Available = 0;
        int64_t Total = 0;
    };
    using SpaceProbe = std::function<bool(int fd, Space& space)>;

    ArchiveScratchFolder();
    ~ArchiveScratchFolder();
    ArchiveScratchFolder(const ArchiveScratchFolder&) = delete;
    ArchiveScratchFolder& operator=(const ArchiveScratchFolder&) = delete;

    // Replaces any folder made before. `configured` is the settings text; blanks are trimmed and
    // %NAME% variables expanded. Returns the folder with a trailing "/", or empty when none could be made.
    QString Prepare(const QString& configured);

    // Deletes the folder with what it holds; also done on destruction.
    void Remove();

    QString Path() const;
    // The folder's descriptor, -1 when there is none.
    int Fd() const { return m_fd; }

    // Whether a member of `size` bytes may be extracted: the file system keeps at least 10 % and
    // 1 GiB free after it. False with the reason (English, like the libraries' texts).
    bool BudgetAllows(int64_t size, QString& reason) const;
    // The largest member the budget allows now; 0 when none.
    int64_t Headroom() const;
    // The smallest free space extraction leaves on a file system of `total` bytes.
    static int64_t FreeSpaceFloor(int64_t total);

    // Creates a new, empty copy with a flat name of its own (a number and the member's extension);
    // the open descriptor, or -1 with errno set. `name` receives the name in the folder.
    int CreateCopy(const std::string& memberName, std::string& name) const;
    // A second name for an existing copy, as independent of it as a copy; false when it fails.
    bool LinkCopy(const std::string& existing, const std::string& memberName, std::string& name) const;
    // Removes a copy at once.
    void RemoveCopy(const std::string& name) const;
    // A copy of `size` bytes that no comparison needs any more: removed at once from ReleasedAtOnce
    // bytes on, smaller ones together once they hold ReleasedTogether bytes (the rest with the folder).
    void ReleaseCopy(const std::string& name, int64_t size) const;
    static constexpr int64_t ReleasedAtOnce = int64_t{1} << 20;
    static constexpr int64_t ReleasedTogether = int64_t{64} << 20;

    // Tests replace how free space is read.
    void SetSpaceProbe(SpaceProbe probe) { m_probe = std::move(probe); }

    // The base used when none is configured: the user's cache folder.
    static QString DefaultBase();
    // Whether the open folder `fd`, called `name` in its parent, is a run folder of any run (of this
    // or another user or program instance, live or abandoned).
    static bool IsRunFolder(const char* name, int fd);

private:
    bool MakeRunFolder(int baseFd);

    std::string m_basePath;  // without trailing "/"
    std::string m_name;      // the run folder's name in the base
    int m_baseFd = -1;
    int m_fd = -1;
    int m_lockFd = -1;
    uint64_t m_dev = 0, m_ino = 0;
    SpaceProbe m_probe;
    mutable std::vector<std::string> m_released;  // small copies no comparison needs, not yet removed
    mutable int64_t m_releasedBytes = 0;
};
