#pragma once

#include "search/CandidateFile.h"
#include "search/DeviceReadGate.h"
#include "search/LeftFolders.h"
#include "search/SearchTypes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class WorkerPool;
class RunControl;
class SearchLog;
struct FolderScan;
struct ScannedEntry;
class SearchProgressView;
struct FilterSet;
struct SearchParameters;

// Lists the members of ZIP and RAR archives that the walk found.
class ArchiveLister {
public:
    virtual ~ArchiveLister() = default;
    virtual void GetFiles_ScanZIP(std::string_view folder, std::string_view archivePath) = 0;
    virtual void GetFiles_ScanRARwide(std::string_view archivePath) = 0;
};

// Counts and walks the source folders: folders are listed relative to their descriptors, every entry
// with one statx. Only regular files are handed on; file links never are; FIFOs, sockets and devices are
// never opened. Every folder is entered at most once per pass (by device and inode), so folder links
// followed with "skip junctions" off cannot loop and bind mounts are not listed twice; /proc, /sys,
// /dev, /run and the archive folders of this and every other run are never entered. Depth is limited by
// memory alone: the walk keeps its own stack and a bounded number of open folders. Folders are opened, listed and
// their entries' statx read on a worker pool, ahead of the walk; the walk takes them in its own
// depth-first order, so what it hands on and logs does not depend on the pool's size.
class FolderWalk {
public:
    // Groups one file and returns its extension in lower case (GetFiles_CheckFile).
    using FileReceiver = std::function<std::string(const CandidateFile&)>;

    FolderWalk(const SearchParameters& parameters, const FilterSet& filters, SearchStatistics& statistics,
               RunControl& control, SearchProgressView& view, SearchLog& log);
    ~FolderWalk();

    void SetFileReceiver(FileReceiver receiver) { m_receiver = std::move(receiver); }
    // Told of the files of a folder's listing a little before they are handed on, in the walk's pass;
    // the same files, filters applied, as far as the next subfolder that is entered. Files of at
    // least FarAheadFileSize are told once more, with farAhead, as soon as a listing ahead of the
    // walk comes in: their reads take long enough to be worth beginning that early.
    using FileAnticipator = std::function<void(const CandidateFile& file, bool farAhead)>;
    void SetFileAnticipator(FileAnticipator anticipator) { m_anticipator = std::move(anticipator); }
    static constexpr int64_t FarAheadFileSize = int64_t{64} << 10;
    void SetArchiveLister(ArchiveLister* lister) { m_archives = lister; }

    // The values of the run that the count and the walk read.
    int32_t CurrentSourceFolder = 0;  // count: from 1, for the status text; walk: the entry from 0
    uint8_t CurrentIncludeSubfolders = 1;
    int32_t SourceFolderCount = 0;
    int64_t LastProgressTick = 0;  // Clock::CoarseMonotonicMs; 0 refreshes at the next file
    // Workers that list folders (and, in a run, read ahead); read when the first pass begins. By
    // default the cores, but at most MostUsefulWorkers: the one thread that takes their answers in
    // order is the limit, and more workers only contend (100,000 files in tmpfs, 15 shared cores,
    // median of 9 interleaved rounds: 2 workers 1.26 s, 4 workers 0.80 s, 5 workers 0.78 s, 6 workers
    // 0.70 s, 8 workers 0.79 s). Tests and benchmarks set other sizes.
    int PoolSize;
    static constexpr int MostUsefulWorkers = 6;

    // Forgets the folders entered, before the count and again before the walk.
    void BeginPass();

    // Adds the files below the folder to FilesTotal; `folderCounter` is raised per folder entered.
    void CountFiles(const QString& folder, int32_t& folderCounter);
    void GetFiles(const QString& folder);
    // True when the file is left out. `linkCount` -1: not known, asked of the file system by path.
    bool GetFiles_CheckFileFilter(int64_t size, std::string_view name, std::string_view path,
                                  int32_t linkCount = -1);
    void GetFiles_ShowProgress();

    // The one gate of the run's readers: the folder scans hold it, and so do the content reads that
    // run on a pool beside the walk.
    DeviceReadGate& readGate() { return m_readGate; }

private:
    struct Identity {
        uint64_t Dev = 0;
        uint64_t Ino = 0;
        bool operator==(const Identity&) const = default;
    };
    struct IdentityHash {
        size_t operator()(const Identity& id) const;
    };
    // Why the folder rule left a subfolder out, where the walk logs it.
    enum class NotEntered : uint8_t { No, FolderLink, MountPoint };
    struct Frame;
    struct Subfolder;
    struct CountVisitor;
    struct WalkVisitor;
    // Folders open at once below the source folder; deeper trees reopen the folders above.
    static constexpr size_t OpenFolderLimit = 32;
    // Folders scanned ahead of the walk at most: each holds its descriptor and listing.
    static constexpr size_t ScansAhead = 128;
    // Subfolders of a folder scanned ahead of the walk at most, besides those below them.
    static constexpr size_t SubfoldersAhead = 16;
    // Files of a listing between two looks for scans that came in, whose subfolders can be requested.
    static constexpr size_t FilesBetweenScansAhead = 16;
    // Folders down a chain of first subfolders whose first files are anticipated at once.
    static constexpr int FirstFilesDepth = 8;

    bool MayEnter(const Identity& folder);
    bool PassesFolderFilter(std::string_view name, std::string_view path) const;
    NotEntered SkippedBySkipJunctions(const ScannedEntry& entry, const char* name, std::string_view path) const;
    bool OpenSource(const QString& folder, std::string& path, std::shared_ptr<FolderScan>& scan, bool statFiles);
    template <class Visitor>
    void Traverse(std::shared_ptr<FolderScan> root, std::string& path, Visitor& visitor, bool statFiles);
    // `entered`: the subfolder the frame is made of, with the subfolders requested below it, if any.
    bool MakeFrame(std::shared_ptr<FolderScan> scan, Frame& frame, std::string& path, bool statFiles,
                   Subfolder entered);
    std::vector<Subfolder> SubfoldersOf(const FolderScan& scan, std::string& path) const;
    void ScanAhead(Frame& frame, std::string& path, bool statFiles);
    void ScanBelow(Subfolder& subfolder, const FolderScan& parent, std::string& path, bool statFiles);
    // Requests `subfolders` from `requested` up to `end` while fewer than ScansAhead are out.
    void RequestScans(std::vector<Subfolder>& subfolders, size_t& requested, size_t end, int folderFd,
                      const FolderScan& folder, bool statFiles);
    void DropScans(std::vector<Subfolder>& subfolders);
    std::shared_ptr<FolderScan> RequestScan(int folderFd, const FolderScan& folder, const Subfolder& subfolder,
                                            bool statFiles);
    bool WaitFor(FolderScan& scan, bool walkPass);
    void Reopen(std::vector<Frame>& stack, const Frame& child, const std::string& path);
    void FileEntry(const Frame& listing, const ScannedEntry& entry, std::string& path, size_t folderLength);
    // The file as the receiver gets it; false when it is not handed on (no regular file, filtered).
    // Only the file handed on logs a time that is no valid date: the anticipator sees it before.
    bool Candidate(int folderFd, const ScannedEntry& entry, std::string_view path, size_t folderLength,
                   CandidateFile& file, bool handedOn);
    void AnticipateFiles(std::vector<Frame>& stack, std::string& path);
    void AnticipateStretch(Frame& folder, std::string& path);
    void AnticipateFirstFiles(Subfolder& subfolder, const FolderScan& parent, std::string& path, int depth);
    // The files among the listing's entries [begin, end), far ahead only those of FarAheadFileSize
    // or more; `path` is the folder's.
    void AnticipateEntries(const FolderScan& scan, int folderFd, size_t begin, size_t end, std::string& path,
                           bool farAhead = false);
    // `path` is the scanned folder's.
    void AnticipateLargeFiles(const FolderScan& scan, std::string& path);
    static int ListingError(const Frame& folder);
    void PauseWalk();
    void ShowCountStatus(std::string_view folder);
    void LogFolderError(std::string_view path, int32_t error, const QString& position);

    const SearchParameters& m_parameters;
    const FilterSet& m_filters;
    SearchStatistics& m_statistics;
    RunControl& m_control;
    SearchProgressView& m_view;
    SearchLog& m_log;
    FileReceiver m_receiver;
    FileAnticipator m_anticipator;
    ArchiveLister* m_archives = nullptr;
    std::unordered_set<Identity, IdentityHash> m_entered;
    std::unordered_set<Identity, IdentityHash> m_neverEntered;
    int32_t m_lastPercent = 0;
    DeviceReadGate m_readGate;  // before the pool: its workers hold it until they are joined
    std::unique_ptr<WorkerPool> m_pool;
    LeftFolders m_leftFolders;
    size_t m_scansOut = 0;  // requested and not yet taken or dropped
};
