#include "search/FolderWalk.h"

#include "core/Clock.h"
#include "core/ProcessState.h"
#include "core/RunState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/DirListing.h"
#include "core/DiskName.h"
#include "platform/FindData.h"
#include "platform/SystemFileSystems.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"
#include "search/FolderScan.h"
#include "search/WorkerPool.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"
#include "search/SearchParameters.h"
#include "search/SearchProgressView.h"
#include "search/SearchText.h"
#include "search/modFilter.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Folders no walk enters: pseudo file systems whose entries are no files of the user, and reading
// some of which never ends.
constexpr const char* PseudoFolders[] = {"/proc", "/sys", "/dev", "/run"};

}  // namespace

// A subfolder that the folder rule lets the walk enter, unless it was entered before.
struct FolderWalk::Subfolder {
    size_t Entry = 0;                  // its place in the listing
    std::shared_ptr<FolderScan> Scan;  // requested ahead of the walk, or not yet
    // Once its scan is in: its own subfolders, the first BelowRequested of them requested already,
    // for the frame it becomes.
    std::vector<Subfolder> Below;
    size_t BelowRequested = 0;
    bool BelowKnown = false;
    size_t Anticipated = 0;  // its files before it were anticipated, ahead of the walk
};

// A folder on the walk's path: its listing, read whole by a worker, and its descriptor while open.
// The descriptor is closed while the folder is far above the deepest one, to keep the number of open
// descriptors bounded, and reopened when the walk comes back to it.
struct FolderWalk::Frame {
    std::shared_ptr<FolderScan> scan;
    UniqueFd fd;
    Identity identity;
    size_t pathLength = 0;  // the folder's path is the walk path's first pathLength bytes
    size_t next = 0;        // the next entry of the listing
    bool viaLink = false;   // entered through a folder link, so reopened by following it
    std::vector<Subfolder> subfolders;  // in listing order
    size_t nextSubfolder = 0;           // the next one the listing reaches
    size_t requested = 0;               // subfolders before it were handed to the pool
    size_t anticipated = 0;             // files before it were anticipated
    bool reopened = false;              // its descriptor is no longer the one listed

    int Fd() const { return fd.get(); }
    uint64_t Dev() const { return identity.Dev; }
    bool AtEnd() const { return next == scan->Entries.size(); }
};

size_t FolderWalk::IdentityHash::operator()(const Identity& id) const
{
    return std::hash<uint64_t>()(id.Ino * 0x9E3779B97F4A7C15ULL ^ id.Dev);
}

FolderWalk::FolderWalk(const SearchParameters& parameters, const FilterSet& filters, SearchStatistics& statistics,
                       RunControl& control, SearchProgressView& view, SearchLog& log)
    : PoolSize(std::min(WorkerPool::HardwareSize(), MostUsefulWorkers)), m_parameters(parameters),
      m_filters(filters), m_statistics(statistics), m_control(control), m_view(view), m_log(log)
{
    QStringList never;
    for (const char* folder : PseudoFolders)
        never << QString::fromLatin1(folder);
    // Extracted members are handed on by the archive listers; walking them would report every member
    // as a duplicate of itself.
    if (!parameters.ArchiveTempFolder.isEmpty())
        never << parameters.ArchiveTempFolder;
    for (const QString& folder : never) {
        struct stat st;
        if (stat(DiskName::toByteArray(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            m_neverEntered.insert({st.st_dev, st.st_ino});
    }
}

FolderWalk::~FolderWalk() = default;

void FolderWalk::BeginPass()
{
    m_entered.clear();
    LastProgressTick = 0;
    if (!m_pool || m_pool->Size() != std::max(PoolSize, 1))
        m_pool = std::make_unique<WorkerPool>(PoolSize);
}

bool FolderWalk::MayEnter(const Identity& folder)
{
    return !m_neverEntered.contains(folder) && m_entered.insert(folder).second;
}

bool FolderWalk::PassesFolderFilter(std::string_view name, std::string_view path) const
{
    const FilterTable& table = m_filters.FolderFilterTable;
    if (table.Count() == 0)
        return true;
    const bool matches = modFilter::Check_Filter_Ordner(table, m_filters.FolderFilterKeepSubfolders != 0, name, path);
    return table.Mode == 1 ? matches : !matches;
}

// A folder link or another mount that "skip junctions" leaves out, when the folder filter would have
// let it in: worth a line of the walk's log. Only a link to a folder counts.
FolderWalk::NotEntered FolderWalk::SkippedBySkipJunctions(const ScannedEntry& entry, const char* name,
                                                          std::string_view path) const
{
    if (!m_parameters.SkipJunctions || CurrentIncludeSubfolders != 1)
        return NotEntered::No;
    const NotEntered why = entry.Type == DT_LNK ? (entry.LinkToFolder ? NotEntered::FolderLink : NotEntered::No)
                                                : (entry.Folder && entry.MountRoot ? NotEntered::MountPoint
                                                                                   : NotEntered::No);
    return why != NotEntered::No && PassesFolderFilter(name, path) ? why : NotEntered::No;
}

// The source folder is opened here and listed on a worker; a system file system is not entered.
bool FolderWalk::OpenSource(const QString& folder, std::string& path, std::shared_ptr<FolderScan>& scan,
                            bool statFiles)
{
    path = DiskName::toBytes(folder);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    const char* openPath = path.empty() ? "/" : path.c_str();
    UniqueFd fd(open(openPath, FolderOpenFlags));
    struct stat st;
    if (fd.get() < 0) {
        scan = std::make_shared<FolderScan>(m_readGate);
        scan->OpenError = errno;
        return false;
    }
    if (fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode) || SystemFileSystems::IsOnSystemFileSystem(fd.get())
        || !MayEnter({st.st_dev, st.st_ino}))
        return false;
    scan = std::make_shared<FolderScan>(m_readGate);
    FolderScanRequest& request = scan->Request;
    request.Folder = std::move(fd);
    request.Dev = st.st_dev;
    request.StatFiles = statFiles;
    request.LookUpFolders = CurrentIncludeSubfolders == 1;
    request.FollowLinks = !m_parameters.SkipJunctions;
    m_pool->Submit(scan);
    return WaitFor(*scan, statFiles) && scan->Opened;
}

// The folder rule of the count and the walk, as far as it needs no order: subfolders at all, a
// folder link only with "skip junctions" off (the scan looked up only those), with it on no other
// mount either, and the folder filter. Whether a folder was entered before is asked when the walk
// reaches it. The scan looked at each folder before opening it, so an automount point that is not
// entered is not mounted either.
bool FolderWalk::MakeFrame(std::shared_ptr<FolderScan> scan, Frame& frame, std::string& path, bool statFiles,
                           Subfolder entered)
{
    frame.scan = std::move(scan);
    frame.fd = std::move(frame.scan->Fd);
    frame.identity = {frame.scan->Dev, frame.scan->Ino};
    frame.pathLength = path.size();
    frame.anticipated = entered.Anticipated;
    if (entered.BelowKnown) {
        frame.subfolders = std::move(entered.Below);
        frame.requested = entered.BelowRequested;
    } else {
        frame.subfolders = SubfoldersOf(*frame.scan, path);
    }
    ScanAhead(frame, path, statFiles);
    return true;
}

std::vector<FolderWalk::Subfolder> FolderWalk::SubfoldersOf(const FolderScan& scan, std::string& path) const
{
    std::vector<Subfolder> subfolders;
    const size_t pathLength = path.size();
    const std::vector<ScannedEntry>& entries = scan.Entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScannedEntry& entry = entries[i];
        if (!entry.Folder || (m_parameters.SkipJunctions && entry.MountRoot))
            continue;
        const char* name = scan.NameOf(entry);
        path.append(1, '/').append(name);
        const bool passes = PassesFolderFilter(name, path);
        path.resize(pathLength);
        if (passes)
            subfolders.emplace_back().Entry = i;
    }
    return subfolders;
}

// Hands the folder's next subfolders to the pool while fewer than ScansAhead are out; then, for those
// whose scans are in, their own subfolders, and so on down, so that the walk seldom waits for a folder
// it enters. The pool scans them in the walk's order. `path` is the folder's.
void FolderWalk::ScanAhead(Frame& frame, std::string& path, bool statFiles)
{
    if (frame.Fd() < 0)
        return;
    // Only the next few of a folder's own subfolders, so that a folder with hundreds of them leaves
    // room for the folders below those, which the walk enters first.
    const size_t window = std::min(frame.subfolders.size(), frame.nextSubfolder + SubfoldersAhead);
    RequestScans(frame.subfolders, frame.requested, window, frame.Fd(), *frame.scan, statFiles);
    for (size_t i = frame.nextSubfolder; i < frame.requested && m_scansOut < ScansAhead; ++i)
        ScanBelow(frame.subfolders[i], *frame.scan, path, statFiles);
}

// Requests the first subfolders of a subfolder whose scan is in, then theirs. `path` is the parent's.
void FolderWalk::ScanBelow(Subfolder& subfolder, const FolderScan& parent, std::string& path, bool statFiles)
{
    if (!subfolder.Scan || !subfolder.Scan->IsDone() || !subfolder.Scan->Opened)
        return;
    const FolderScan& scan = *subfolder.Scan;
    const size_t pathLength = path.size();
    path.append(1, '/').append(parent.NameOf(parent.Entries[subfolder.Entry]));
    if (!subfolder.BelowKnown) {
        subfolder.Below = SubfoldersOf(scan, path);
        subfolder.BelowKnown = true;
        if (statFiles)
            AnticipateLargeFiles(scan, path);
    }
    const size_t window = std::min(subfolder.Below.size(), SubfoldersAhead);
    RequestScans(subfolder.Below, subfolder.BelowRequested, window, scan.Fd.get(), scan, statFiles);
    for (size_t i = 0; i < subfolder.BelowRequested && m_scansOut < ScansAhead; ++i)
        ScanBelow(subfolder.Below[i], scan, path, statFiles);
    path.resize(pathLength);
}

void FolderWalk::RequestScans(std::vector<Subfolder>& subfolders, size_t& requested, size_t end, int folderFd,
                              const FolderScan& folder, bool statFiles)
{
    while (m_scansOut < ScansAhead && requested < end) {
        Subfolder& subfolder = subfolders[requested++];
        const ScannedEntry& entry = folder.Entries[subfolder.Entry];
        const Identity identity{entry.Dev, entry.Ino};
        // One that will not be entered is not scanned; the walk decides when it gets there.
        if (m_neverEntered.contains(identity) || m_entered.contains(identity))
            continue;
        subfolder.Scan = RequestScan(folderFd, folder, subfolder, statFiles);
    }
}

void FolderWalk::DropScans(std::vector<Subfolder>& subfolders)
{
    for (Subfolder& subfolder : subfolders) {
        if (subfolder.Scan) {
            subfolder.Scan.reset();
            --m_scansOut;
        }
        DropScans(subfolder.Below);
    }
}

std::shared_ptr<FolderScan> FolderWalk::RequestScan(int folderFd, const FolderScan& folder, const Subfolder& subfolder,
                                                    bool statFiles)
{
    const ScannedEntry& entry = folder.Entries[subfolder.Entry];
    auto scan = std::make_shared<FolderScan>(m_readGate);
    FolderScanRequest& request = scan->Request;
    request.Parent = UniqueFd(fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    request.Name = folder.NameOf(entry);
    request.ViaLink = entry.Type == DT_LNK;
    request.ParentDev = folder.Dev;
    request.Dev = entry.Dev;
    request.MountRoot = entry.MountRoot;
    request.StatFiles = statFiles;
    request.LookUpFolders = CurrentIncludeSubfolders == 1;
    request.FollowLinks = !m_parameters.SkipJunctions;
    scan->Position = folder.Position.Below(static_cast<uint32_t>(subfolder.Entry));
    ++m_scansOut;
    m_pool->Submit(scan, scan->Position);
    return scan;
}

// Waits for a scan with the window live; in the walk's pass a pause holds the pool meanwhile. False
// on a cancel.
bool FolderWalk::WaitFor(FolderScan& scan, bool walkPass)
{
    return m_pool->Await(scan, [&] {
        if (walkPass && RunState == RunPause)
            PauseWalk();
        else
            m_control.LetEventsThrough();
        return RunState != RunCancel;
    });
}

void FolderWalk::PauseWalk()
{
    const WorkerPoolHold hold(*m_pool);
    m_control.Pause();
}

// ---- The traversal of count and walk ------------------------------------------------------------

// Depth-first, on an explicit stack, so that depth costs no machine stack: a level keeps its path
// bytes and its listing. Only the source folder and the deepest OpenFolderLimit folders stay open; a
// folder closed on the way down is reopened on the way back through ".." of its child (checked to be
// the same folder), else name by name from the source folder.
template <class Visitor>
void FolderWalk::Traverse(std::shared_ptr<FolderScan> root, std::string& path, Visitor& visitor, bool statFiles)
{
    m_scansOut = 0;
    std::vector<Frame> stack;
    stack.emplace_back();
    size_t firstOpen = 1;  // besides the source folder, frames [firstOpen, size) are open
    size_t filesSinceScanAhead = 0;
    if (!visitor.Entered(path))
        return;
    MakeFrame(std::move(root), stack.back(), path, statFiles, {});
    if (statFiles)
        AnticipateFiles(stack, path);
    while (!stack.empty()) {
        Frame& folder = stack.back();
        if (folder.AtEnd()) {
            if (const int error = ListingError(folder); error != 0)
                visitor.FolderNotListed(path, error);
            Frame done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty())
                return;
            firstOpen = std::min(firstOpen, stack.size());
            Frame& parent = stack.back();
            path.resize(parent.pathLength);
            if (parent.Fd() < 0) {
                Reopen(stack, done, path);
                firstOpen = stack.size() - 1;
            }
            m_leftFolders.Leave(std::move(done.fd), std::move(done.scan), *m_pool);
            if (!visitor.Returned(path))
                return;
            ScanAhead(parent, path, statFiles);
            if (statFiles)
                AnticipateFiles(stack, path);
            continue;
        }
        const size_t index = folder.next++;
        const ScannedEntry& entry = folder.scan->Entries[index];
        const char* name = folder.scan->NameOf(entry);
        if (entry.Type == DT_REG) {
            const size_t folderLength = path.size();
            path.append(1, '/').append(name);
            const bool goOn = visitor.File(folder, entry, path, folderLength);
            path.resize(folderLength);
            if (!goOn)
                return;
            if (++filesSinceScanAhead == FilesBetweenScansAhead) {
                filesSinceScanAhead = 0;
                ScanAhead(folder, path, statFiles);
            }
            continue;
        }
        path.append(1, '/').append(name);
        std::shared_ptr<FolderScan> opened;
        Subfolder entered;
        int openError = 0;
        const bool viaLink = entry.Type == DT_LNK;
        if (folder.nextSubfolder < folder.subfolders.size() && folder.subfolders[folder.nextSubfolder].Entry == index) {
            entered = std::move(folder.subfolders[folder.nextSubfolder++]);
            std::shared_ptr<FolderScan> scan = std::move(entered.Scan);
            if (scan)
                --m_scansOut;
            if (MayEnter({entry.Dev, entry.Ino})) {
                if (!scan) {
                    scan = RequestScan(folder.Fd(), *folder.scan, entered, statFiles);
                    --m_scansOut;
                }
                if (!WaitFor(*scan, statFiles))
                    return;
                if (scan->Opened)
                    opened = std::move(scan);
                else
                    openError = scan->OpenError;
            }
        }
        if (opened) {
            stack.emplace_back();
            Frame& child = stack.back();
            child.viaLink = viaLink;
            if (stack.size() - firstOpen > OpenFolderLimit)
                m_leftFolders.Leave(std::move(stack[firstOpen++].fd), nullptr, *m_pool);
            if (!visitor.Entered(path))
                return;
            MakeFrame(std::move(opened), child, path, statFiles, std::move(entered));
            if (statFiles)
                AnticipateFiles(stack, path);
            continue;
        }
        DropScans(entered.Below);
        if (openError != 0)
            visitor.FolderNotListed(path, openError);
        else if constexpr (Visitor::LogsSkippedFolders) {
            if (const NotEntered why = SkippedBySkipJunctions(entry, name, path); why != NotEntered::No)
                visitor.FolderSkipped(path, why);
        }
        path.resize(folder.pathLength);
        if (RunState == RunCancel)
            return;
        if (statFiles)
            AnticipateFiles(stack, path);
    }
}

// The errno of a listing that failed part-way. The scan read the folder to its end long before the
// walk got there; one more read, which finds that end again, tells that the folder can still be read.
int FolderWalk::ListingError(const Frame& folder)
{
    if (folder.scan->ReadError != 0 || folder.reopened || folder.Fd() < 0)
        return folder.scan->ReadError;
    char end[256];
    return getdents64(folder.Fd(), end, sizeof end) < 0 && errno != ENOENT ? errno : 0;
}

// The files the walk reaches next, from the top folder's next entry to its next subfolder, and those
// of the stretch after them, so that their reads are done before the walk gets there: a worker that
// has only just begun the read of a listing's first file would hold the walk up.
void FolderWalk::AnticipateFiles(std::vector<Frame>& stack, std::string& path)
{
    if (!m_anticipator)
        return;
    Frame& folder = stack.back();
    AnticipateStretch(folder, path);
    if (folder.nextSubfolder < folder.subfolders.size()) {
        AnticipateFirstFiles(folder.subfolders[folder.nextSubfolder], *folder.scan, path, FirstFilesDepth);
    } else if (stack.size() > 1) {
        Frame& parent = stack[stack.size() - 2];
        std::string parentPath = path.substr(0, parent.pathLength);
        AnticipateStretch(parent, parentPath);
        if (parent.nextSubfolder < parent.subfolders.size())
            AnticipateFirstFiles(parent.subfolders[parent.nextSubfolder], *parent.scan, parentPath, FirstFilesDepth);
    }
}

// The files from the folder's next entry to its next subfolder that may be entered. `path` is the folder's.
void FolderWalk::AnticipateStretch(Frame& folder, std::string& path)
{
    if (folder.Fd() < 0)
        return;
    const size_t end = folder.nextSubfolder < folder.subfolders.size()
        ? folder.subfolders[folder.nextSubfolder].Entry : folder.scan->Entries.size();
    AnticipateEntries(*folder.scan, folder.Fd(), std::max(folder.anticipated, folder.next), end, path);
    folder.anticipated = std::max(folder.anticipated, end);
}

// The files before the first subfolder of a subfolder whose scan is in, then, as the walk goes on
// into that first subfolder, its own first files, `depth` folders down at most. A listing that
// begins with its subfolders has no files before them: the walk reaches the first files of its
// deepest first subfolder next. `path` is the parent's.
void FolderWalk::AnticipateFirstFiles(Subfolder& subfolder, const FolderScan& parent, std::string& path, int depth)
{
    if (!subfolder.BelowKnown || !subfolder.Scan)
        return;
    const FolderScan& scan = *subfolder.Scan;
    const size_t end = subfolder.Below.empty() ? scan.Entries.size() : subfolder.Below.front().Entry;
    const size_t pathLength = path.size();
    path.append(1, '/').append(parent.NameOf(parent.Entries[subfolder.Entry]));
    AnticipateEntries(scan, scan.Fd.get(), subfolder.Anticipated, end, path);
    subfolder.Anticipated = std::max(subfolder.Anticipated, end);
    if (depth > 1 && !subfolder.Below.empty())
        AnticipateFirstFiles(subfolder.Below.front(), scan, path, depth - 1);
    path.resize(pathLength);
}

void FolderWalk::AnticipateEntries(const FolderScan& scan, int folderFd, size_t begin, size_t end, std::string& path,
                                   bool farAhead)
{
    const size_t folderLength = path.size();
    for (size_t i = begin; i < end; ++i) {
        const ScannedEntry& entry = scan.Entries[i];
        if (entry.Type != DT_REG
            || (farAhead && (!entry.Stated || z_Filesystem::xGetFileSizeByWFD_W(entry.Data) < FarAheadFileSize)))
            continue;
        path.append(1, '/').append(scan.NameOf(entry));
        CandidateFile file;
        if (Candidate(folderFd, entry, path, folderLength, file, false))
            m_anticipator(file, farAhead);
        path.resize(folderLength);
    }
}

void FolderWalk::AnticipateLargeFiles(const FolderScan& scan, std::string& path)
{
    if (m_anticipator)
        AnticipateEntries(scan, scan.Fd.get(), 0, scan.Entries.size(), path, true);
}

// Reopens the folder now on top of the stack, whose descriptor was closed, coming back from its
// subfolder `child`. A folder that cannot be reopened as the same folder ends its listing, logged.
void FolderWalk::Reopen(std::vector<Frame>& stack, const Frame& child, const std::string& path)
{
    Frame& folder = stack.back();
    const auto adopt = [&](int fd) {
        UniqueFd opened(fd);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || Identity{st.st_dev, st.st_ino} != folder.identity)
            return false;
        folder.fd = std::move(opened);
        folder.reopened = true;
        return true;
    };
    errno = 0;
    bool reopened = child.Fd() >= 0 && !child.viaLink && adopt(openat(child.Fd(), "..", FolderOpenFlags));
    if (!reopened) {
        // Name by name from the source folder, which stays open.
        int fd = fcntl(stack.front().Fd(), F_DUPFD_CLOEXEC, 0);
        for (size_t i = 1; fd >= 0 && i < stack.size(); ++i) {
            const size_t from = stack[i - 1].pathLength + 1;
            const std::string name = path.substr(from, stack[i].pathLength - from);
            const int next = openat(fd, name.c_str(), FolderOpenFlags | (stack[i].viaLink ? 0 : O_NOFOLLOW));
            close(fd);
            fd = next;
        }
        reopened = adopt(fd);
    }
    if (reopened)
        return;
    LogFolderError(path, errno != 0 ? errno : ESTALE, QStringLiteral("GetFiles:3"));
    folder.next = folder.scan->Entries.size();
    DropScans(folder.subfolders);
}

// ---- Counting -----------------------------------------------------------------------------------

struct FolderWalk::CountVisitor {
    FolderWalk& walk;
    int32_t& folderCounter;
    int64_t interval = Process().ProgressIntervalMs;
    bool root = true;

    bool Entered(std::string_view)
    {
        // The source folder was counted before it was opened.
        if (!root)
            ++folderCounter;
        root = false;
        return RunState != RunCancel;
    }
    bool Returned(std::string_view) { return RunState != RunCancel; }
    // The walk logs what it cannot list or leaves out; the count agrees silently.
    static constexpr bool LogsSkippedFolders = false;
    void FolderNotListed(std::string_view, int) {}
    void FolderSkipped(std::string_view, NotEntered) {}
    bool File(const Frame&, const ScannedEntry&, std::string& path, size_t folderLength)
    {
        ++walk.m_statistics.FilesTotal;
        const int64_t now = Clock::CoarseMonotonicMs();
        if (now > walk.LastProgressTick + interval) {
            walk.ShowCountStatus(std::string_view(path.data(), folderLength));
            walk.LastProgressTick = now;
        } else {
            // Counting a large tree takes longer than a time slice: the window stays responsive.
            walk.m_control.LetEventsThrough();
        }
        return RunState != RunCancel;
    }
};

void FolderWalk::CountFiles(const QString& folder, int32_t& folderCounter)
{
    ZxTrap("CountFiles", "frmDuplikateSuchen", [&] {
        std::string path;
        std::shared_ptr<FolderScan> root;
        ++folderCounter;
        if (!OpenSource(folder, path, root, false))
            return;
        CountVisitor visitor{*this, folderCounter};
        Traverse(std::move(root), path, visitor, false);
    }, folderCounter, folder, CurrentIncludeSubfolders, m_parameters.SkipJunctions, m_statistics.FilesTotal);
    m_leftFolders.CloseAll(*m_pool);
}

void FolderWalk::ShowCountStatus(std::string_view folder)
{
    const ProcessState& process = Process();
    m_view.ShowStatus(process.TextCountingFiles + QString::number(m_statistics.FilesTotal) + process.TextSourceLabel
                      + QString::number(CurrentSourceFolder) + u'/' + QString::number(SourceFolderCount)
                      + QStringLiteral(" - ") + SearchText::ToQString(folder) + QStringLiteral("/..."));
    m_control.RefreshNow();
}

// ---- Walk ---------------------------------------------------------------------------------------

struct FolderWalk::WalkVisitor {
    FolderWalk& walk;

    bool Entered(std::string_view path)
    {
        if (RunState == RunCancel)
            return false;
        ++walk.m_statistics.FoldersChecked;
        walk.m_view.ShowCurrentFolder(path);
        return true;
    }
    bool Returned(std::string_view path)
    {
        if (RunState == RunCancel)
            return false;
        walk.m_view.ShowCurrentFolder(path);
        return true;
    }
    static constexpr bool LogsSkippedFolders = true;
    void FolderNotListed(std::string_view path, int error)
    {
        walk.LogFolderError(path, error, QStringLiteral("GetFiles:4"));
    }
    // So that a user can see why a disk or folder below a source folder was not searched.
    void FolderSkipped(std::string_view path, NotEntered why)
    {
        const QString folder = SearchText::ToQString(path);
        walk.m_log.Log(why == NotEntered::FolderLink
                           ? z_Translate::TL(4761, QStringLiteral("Die Ordnerverknüpfung '%1' wird nicht durchsucht."), folder)
                           : z_Translate::TL(4762, QStringLiteral("Der Einhängepunkt '%1' wird nicht durchsucht."), folder),
                       false, false);
    }
    bool File(const Frame& folder, const ScannedEntry& entry, std::string& path, size_t folderLength)
    {
        // An error in one file is reported and costs that file alone.
        ZxTrapOr("GetFiles", "frmDuplikateSuchen", false, [&] {
            walk.FileEntry(folder, entry, path, folderLength);
            return true;
        }, [&] {
            const SearchStatistics& s = walk.m_statistics;
            return std::vector<QVariant>{SearchText::ToQString(path), QVariant::fromValue(s.FilesChecked),
                                         QVariant::fromValue(s.FoldersChecked), QVariant::fromValue(s.FilesTotal)};
        });
        return RunState != RunCancel;
    }
};

void FolderWalk::GetFiles(const QString& folder)
{
    if (RunState == RunCancel)
        return;
    std::string path;
    std::shared_ptr<FolderScan> root;
    const bool opened = ZxTrap("GetFiles", "frmDuplikateSuchen",
                               [&] { return OpenSource(folder, path, root, true); }, folder);
    if (!opened) {
        if (root && root->OpenError != 0)
            LogFolderError(path, root->OpenError, QStringLiteral("GetFiles:4"));
        return;
    }
    WalkVisitor visitor{*this};
    ZxTrap("GetFiles", "frmDuplikateSuchen", [&] { Traverse(std::move(root), path, visitor, true); }, folder);
    m_leftFolders.CloseAll(*m_pool);
}

// One regular file of the listing; `path` holds its full path, its folder the first folderLength bytes.
void FolderWalk::FileEntry(const Frame& listing, const ScannedEntry& entry, std::string& path, size_t folderLength)
{
    ++m_statistics.FilesChecked;
    if (Clock::CoarseMonotonicMs() > LastProgressTick + Process().ProgressIntervalMs)
        GetFiles_ShowProgress();
    else
        m_control.LetEventsThrough();
    if (RunState == RunPause)
        PauseWalk();
    if (RunState == RunCancel)
        return;

    if (!entry.Stated) {
        if (entry.StatError != ENOENT)
            LogFolderError(path, entry.StatError, QStringLiteral("GetFiles:1"));
        return;
    }
    CandidateFile file;
    if (!Candidate(listing.Fd(), entry, path, folderLength, file, true))
        return;
    const std::string extension = m_receiver ? m_receiver(file) : std::string();

    if (!m_archives)
        return;
    const bool zip = m_parameters.ScanZip && extension == "zip";
    const bool rar = m_parameters.ScanRar && extension == "rar";
    if (!zip && !rar)
        return;
    ++m_statistics.Archives;
    m_view.ShowArchives(m_statistics.Archives);
    if (zip)
        m_archives->GetFiles_ScanZIP(file.Folder, path);
    else
        m_archives->GetFiles_ScanRARwide(path);
}

bool FolderWalk::Candidate(int folderFd, const ScannedEntry& entry, std::string_view path, size_t folderLength,
                           CandidateFile& file, bool handedOn)
{
    const FindData& data = entry.Data;
    // A file that was replaced by a link or a special file since the listing is not handed on.
    if (!entry.Stated || !data.IsRegularFile())
        return false;
    const std::string_view folder(path.data(), folderLength);
    const std::string_view fileName(path.data() + folderLength + 1, path.size() - folderLength - 1);
    const int64_t size = z_Filesystem::xGetFileSizeByWFD_W(data);
    if (GetFiles_CheckFileFilter(size, fileName, path, static_cast<int32_t>(data.Nlink)))
        return false;
    file.Folder = folder;
    file.Name = fileName;
    file.Path = path;
    file.Size = size;
    file.Modified = handedOn ? z_Filesystem::xGetLastWriteDateByWFD(data, fileName)
                             : z_Filesystem::LocalFileDate(data.LastWriteTime);
    file.Created = handedOn ? z_Filesystem::xGetCreationDateByWFD(data, fileName)
                            : z_Filesystem::LocalFileDate(data.CreationTime);
    file.Attributes = static_cast<int32_t>(data.Attributes);
    file.Kind = ArchiveKind::PlainFile;
    file.SourceFolder = CurrentSourceFolder;
    file.LinkCount = static_cast<int32_t>(data.Nlink);
    file.Device = data.Dev;
    file.Inode = data.Ino;
    file.Uid = data.Uid;
    file.FolderFd = folderFd;
    return true;
}

void FolderWalk::LogFolderError(std::string_view path, int32_t error, const QString& position)
{
    m_log.LogError(z_Translate::TL(3748, QStringLiteral("Beim Zugriff auf die Datei '%1' ist ein Fehler "
                                                        "aufgetreten: %2 (%3)"),
                                   SearchText::ToQString(path), z_API_Helper_Functions::GetAPIErrorText(true, error),
                                   position));
}

void FolderWalk::GetFiles_ShowProgress()
{
    ZxTrap("GetFiles_ShowProgress", "frmDuplikateSuchen", [&] {
        const SearchStatistics& s = m_statistics;
        // A percentage beyond the bar's range (files that appeared after the count) leaves the bar.
        const int64_t percent = s.FilesChecked * 100 / (s.FilesTotal + 1);
        if (percent >= 0 && percent <= 100)
            m_lastPercent = static_cast<int32_t>(percent);
        SearchProgress progress;
        progress.percent = m_lastPercent;
        progress.comparisons = s.Comparisons;
        progress.elapsedSeconds = std::llround((z_API_Helper_Functions::NowAsDouble() - s.StartTime) * 86400.0);
        progress.filesChecked = s.FilesChecked;
        progress.filesTotal = s.FilesTotal;
        progress.duplicateFiles = s.DuplicateFiles;
        progress.duplicatePercent = s.FilesTotal > 0 ? int64_t{s.DuplicateFiles} * 100 / s.FilesTotal : 0;
        progress.duplicateBytes = s.DuplicateBytes;
        progress.groups = s.Groups;
        m_view.ShowProgress(progress);
        m_control.RefreshNow();
        LastProgressTick = Clock::CoarseMonotonicMs();
    });
}

bool FolderWalk::GetFiles_CheckFileFilter(int64_t size, std::string_view name, std::string_view path,
                                          int32_t linkCount)
{
    bool leaveOut = false;
    return ZxTrapOr("GetFiles_CheckFileFilter", "frmDuplikateSuchen", leaveOut, [&] {
        if (size == 0 && m_parameters.SkipEmptyFiles)
            return true;
        const SizeFilter& limits = m_filters.SizeFilter;
        if (limits.Enabled) {
            if (!limits.Enabled2)
                leaveOut = limits.Relation == 0 ? size < limits.Limit1 : size > limits.Limit1;
            else if (limits.Relation == 0)
                leaveOut = size < limits.Limit1 || size > limits.Limit2;
            else
                leaveOut = size > limits.Limit1 && size < limits.Limit2;
        }
        const FilterTable& files = m_filters.FileFilterTable;
        if (!leaveOut && files.Count() > 0) {
            const bool matches = modFilter::Check_Filter_Dateien(files, name, path);
            leaveOut = files.Mode == 1 ? !matches : matches;
        }
        if (!leaveOut && m_filters.IgnoreHardlinks) {
            if (linkCount < 0) {
                QString errorText;
                linkCount = z_Filesystem::xGetHardlinkCount(SearchText::ToQString(path), errorText);
            }
            leaveOut = linkCount > 1;
        }
        return leaveOut;
    }, [&] {
        return std::vector<QVariant>{QVariant::fromValue(size), SearchText::ToQString(name), SearchText::ToQString(path)};
    });
}
