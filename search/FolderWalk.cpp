#include "search/FolderWalk.h"

#include "core/ProcessState.h"
#include "core/RunState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/DirListing.h"
#include "platform/DiskName.h"
#include "platform/FindData.h"
#include "platform/SystemFileSystems.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"
#include "search/ArchiveScratchFolder.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"
#include "search/SearchParameters.h"
#include "search/SearchProgressView.h"
#include "search/SearchText.h"
#include "search/modFilter.h"

#include <QFile>
#include <chrono>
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

}  // namespace

// A folder on the walk's path: its listing while open, and what reopening it and resuming its
// listing takes when it was closed to keep the number of open descriptors bounded.
struct FolderWalk::Frame {
    std::unique_ptr<DirReader> entries;
    Identity identity;
    size_t pathLength = 0;   // the folder's path is the walk path's first pathLength bytes
    int64_t resumeAt = 0;    // directory offset after the last entry taken
    bool viaLink = false;    // entered through a folder link, so reopened by following it
    NotEntered skipped = NotEntered::No;  // why a folder was left out, for its log line
    int openError = 0;       // errno of a failed open

    // Takes an open folder descriptor; false (and the descriptor closed) when it is no folder.
    bool Adopt(int fd)
    {
        struct stat st;
        if (fd < 0) {
            openError = errno;
            return false;
        }
        entries = std::make_unique<DirReader>(fd);
        if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
            entries.reset();
            return false;
        }
        identity = {st.st_dev, st.st_ino};
        return true;
    }
    int Fd() const { return entries->Fd(); }
    uint64_t Dev() const { return identity.Dev; }
};

size_t FolderWalk::IdentityHash::operator()(const Identity& id) const
{
    return std::hash<uint64_t>()(id.Ino * 0x9E3779B97F4A7C15ULL ^ id.Dev);
}

FolderWalk::FolderWalk(const SearchParameters& parameters, const FilterSet& filters, SearchStatistics& statistics,
                       RunControl& control, SearchProgressView& view, SearchLog& log)
    : m_parameters(parameters), m_filters(filters), m_statistics(statistics), m_control(control), m_view(view),
      m_log(log)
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

void FolderWalk::BeginPass()
{
    m_entered.clear();
    LastProgressTick = 0;
}

int64_t FolderWalk::TickNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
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

// The folder rule of the count and the walk. A folder link is followed only with "skip junctions"
// off; with it on, no other mount is entered either. The folder is looked at before it is opened,
// so an automount point that is not entered is not mounted either.
bool FolderWalk::OpenSubfolder(const Frame& parent, const char* name, unsigned char type, std::string_view path,
                               bool logSkipped, Frame& child)
{
    if (CurrentIncludeSubfolders != 1)
        return false;
    const bool skipJunctions = m_parameters.SkipJunctions;
    const bool link = type == DT_LNK;
    struct statx sx;
    if (link && skipJunctions) {
        // Only a link to a folder is worth a line; asking costs one look-up, and none in the count.
        if (logSkipped && PassesFolderFilter(name, path)
            && statx(parent.Fd(), name, AT_NO_AUTOMOUNT, STATX_TYPE, &sx) == 0 && S_ISDIR(sx.stx_mode))
            child.skipped = NotEntered::FolderLink;
        return false;
    }
    const int lookup = link ? 0 : AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (statx(parent.Fd(), name, lookup, STATX_TYPE | STATX_INO, &sx) != 0 || !S_ISDIR(sx.stx_mode))
        return false;
    const Identity identity{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino};
    const bool mountRoot = identity.Dev != parent.Dev() || (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    if (skipJunctions && mountRoot) {
        if (PassesFolderFilter(name, path))
            child.skipped = NotEntered::MountPoint;
        return false;
    }
    if (!PassesFolderFilter(name, path) || !MayEnter(identity))
        return false;
    child.viaLink = link;
    child.pathLength = path.size();
    if (!child.Adopt(openat(parent.Fd(), name, FolderOpenFlags | (link ? 0 : O_NOFOLLOW))))
        return false;
    // A system file system is another mount than its parent's, so only a mount root is asked.
    // Another run's folder of archive member copies (this run's is never entered by its identity)
    // would show its copies as duplicates of the members, and vanishes under the walk.
    if (((mountRoot || child.Dev() != parent.Dev()) && SystemFileSystems::IsOnSystemFileSystem(child.Fd()))
        || ArchiveScratchFolder::IsRunFolder(name, child.Fd())) {
        child.entries.reset();
        return false;
    }
    return true;
}

bool FolderWalk::OpenSource(const QString& folder, std::string& path, Frame& root)
{
    path = DiskName::toBytes(folder);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    root.pathLength = path.size();
    const char* openPath = path.empty() ? "/" : path.c_str();
    return root.Adopt(open(openPath, FolderOpenFlags)) && !SystemFileSystems::IsOnSystemFileSystem(root.Fd())
        && MayEnter(root.identity);
}

// ---- The traversal of count and walk ------------------------------------------------------------

// Depth-first, on an explicit stack, so that depth costs no machine stack: a level keeps its path
// bytes and a small frame. Only the source folder and the deepest OpenFolderLimit folders stay open;
// a folder closed on the way down is reopened on the way back through ".." of its child (checked to
// be the same folder), else name by name from the source folder, and its listing resumes where it was.
template <class Visitor>
void FolderWalk::Traverse(Frame root, std::string& path, Visitor& visitor)
{
    std::vector<Frame> stack;
    stack.push_back(std::move(root));
    size_t firstOpen = 1;  // besides the source folder, frames [firstOpen, size) are open
    if (!visitor.Entered(path))
        return;
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        const dirent64* entry = stack[top].entries ? stack[top].entries->Next() : nullptr;
        if (!entry) {
            if (stack[top].entries && stack[top].entries->Error() != 0)
                visitor.FolderNotListed(path, stack[top].entries->Error());
            Frame done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty())
                return;
            firstOpen = std::min(firstOpen, stack.size());
            Frame& parent = stack.back();
            path.resize(parent.pathLength);
            if (!parent.entries) {
                Reopen(stack, done, path);
                firstOpen = stack.size() - 1;
            }
            if (!visitor.Returned(path))
                return;
            continue;
        }
        stack[top].resumeAt = entry->d_off;
        const char* name = entry->d_name;
        const size_t nameLength = std::strlen(name);
        const unsigned char type = TypeOf(stack[top].Fd(), *entry);
        if (type == DT_DIR || type == DT_LNK) {
            path.append(1, '/').append(name, nameLength);
            Frame child;
            if (OpenSubfolder(stack[top], name, type, path, Visitor::LogsSkippedFolders, child)) {
                stack.push_back(std::move(child));
                if (stack.size() - firstOpen > OpenFolderLimit) {
                    Frame& oldest = stack[firstOpen++];
                    oldest.entries.reset();
                }
                if (!visitor.Entered(path))
                    return;
                continue;
            }
            if (child.openError != 0)
                visitor.FolderNotListed(path, child.openError);
            else if (child.skipped != NotEntered::No)
                visitor.FolderSkipped(path, child.skipped);
            path.resize(stack[top].pathLength);
            if (RunState == RunCancel)
                return;
        } else if (type == DT_REG) {
            const size_t folderLength = path.size();
            path.append(1, '/').append(name, nameLength);
            const bool goOn = visitor.File(stack[top], name, path, folderLength);
            path.resize(folderLength);
            if (!goOn)
                return;
        }
    }
}

// Reopens the folder now on top of the stack, whose listing was closed, coming back from its
// subfolder `child`. A folder that cannot be reopened as the same folder ends its listing, logged.
void FolderWalk::Reopen(std::vector<Frame>& stack, const Frame& child, const std::string& path)
{
    Frame& folder = stack.back();
    const Identity wanted = folder.identity;
    const auto adopt = [&](int fd) {
        Frame opened;
        if (!opened.Adopt(fd) || opened.identity != wanted)
            return false;
        folder.entries = std::move(opened.entries);
        return true;
    };
    errno = 0;
    bool reopened = child.entries && !child.viaLink && adopt(openat(child.Fd(), "..", FolderOpenFlags));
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
    int error = reopened ? 0 : (errno != 0 ? errno : ESTALE);
    if (reopened && lseek(folder.Fd(), folder.resumeAt, SEEK_SET) < 0) {
        error = errno;
        folder.entries.reset();
    }
    if (error != 0)
        LogFolderError(path, error, QStringLiteral("GetFiles:3"));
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
    bool File(const Frame&, const char*, std::string& path, size_t folderLength)
    {
        ++walk.m_statistics.FilesTotal;
        const int64_t now = TickNow();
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
        Frame root;
        ++folderCounter;
        if (!OpenSource(folder, path, root))
            return;
        CountVisitor visitor{*this, folderCounter};
        Traverse(std::move(root), path, visitor);
    }, folderCounter, folder, CurrentIncludeSubfolders, m_parameters.SkipJunctions, m_statistics.FilesTotal);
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
    bool File(const Frame& folder, const char* name, std::string& path, size_t folderLength)
    {
        // An error in one file is reported and costs that file alone.
        ZxTrapOr("GetFiles", "frmDuplikateSuchen", false, [&] {
            walk.FileEntry(folder, name, path, folderLength);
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
    Frame root;
    const bool opened = ZxTrap("GetFiles", "frmDuplikateSuchen", [&] { return OpenSource(folder, path, root); },
                               folder);
    if (!opened) {
        if (root.openError != 0)
            LogFolderError(path, root.openError, QStringLiteral("GetFiles:4"));
        return;
    }
    WalkVisitor visitor{*this};
    ZxTrap("GetFiles", "frmDuplikateSuchen", [&] { Traverse(std::move(root), path, visitor); }, folder);
}

// One regular file of the listing; `path` holds its full path, its folder the first folderLength bytes.
void FolderWalk::FileEntry(const Frame& listing, const char* name, std::string& path, size_t folderLength)
{
    ++m_statistics.FilesChecked;
    if (TickNow() > LastProgressTick + Process().ProgressIntervalMs)
        GetFiles_ShowProgress();
    else
        m_control.LetEventsThrough();
    if (RunState == RunPause)
        m_control.Pause();
    if (RunState == RunCancel)
        return;

    FindData data;
    data.Name = SearchText::ToQString(name);
    if (!StatEntry(listing.Fd(), name, listing.Dev(), data)) {
        int32_t error = z_API_Helper_Functions::LastOsError();
        if (error != ENOENT)
            LogFolderError(path, error, QStringLiteral("GetFiles:1"));
        return;
    }
    // A file that was replaced by a link or a special file since the listing is not handed on.
    if (!data.IsRegularFile())
        return;

    const std::string_view folder(path.data(), folderLength);
    const std::string_view fileName(path.data() + folderLength + 1, path.size() - folderLength - 1);
    const int64_t size = z_Filesystem::xGetFileSizeByWFD_W(data);
    if (GetFiles_CheckFileFilter(size, fileName, path, static_cast<int32_t>(data.Nlink)))
        return;

    CandidateFile file;
    file.Folder = folder;
    file.Name = fileName;
    file.Path = path;
    file.Size = size;
    file.Modified = z_Filesystem::xGetLastWriteDateByWFD(data, data.Name);
    file.Created = z_Filesystem::xGetCreationDateByWFD(data, data.Name);
    file.Attributes = static_cast<int32_t>(data.Attributes);
    file.Kind = ArchiveKind::PlainFile;
    file.SourceFolder = CurrentSourceFolder;
    file.LinkCount = static_cast<int32_t>(data.Nlink);
    file.Device = data.Dev;
    file.Inode = data.Ino;
    file.Uid = data.Uid;
    file.FolderFd = listing.Fd();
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
        m_archives->GetFiles_ScanZIP(folder, path);
    else
        m_archives->GetFiles_ScanRARwide(path);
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
        LastProgressTick = TickNow();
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
