/*
 * Keeps a run's extracted copies in a folder worked through open descriptors. Prepare tries up to
 * three bases, clears folders left by ended processes, then makes and locks a fresh run folder.
 * CreateCopy and LinkCopy put numbered names into it, and RemoveCopy and ReleaseCopy take them out
 * again. Paths matter only until the base is open; from then on names are resolved relative to the
 * base or run folder descriptor. A successful Prepare sets both descriptors and the lock, and
 * Remove closes them and resets them to -1, the state in which the other calls refuse to work.
 */
#include "search/ArchiveScratchFolder.h"

#include "platform/z_System.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// O_NOFOLLOW guards only the last part of a path, so code that must not pass through a link opens
// one name at a time with these flags.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// These three names are what IsRunFolder recognizes a run folder by, so changing one also hides
// folders made under the old name from it and from the cleanup.
constexpr char RunPrefix[] = "run-";
constexpr char OwnerLock[] = "owner.lock";
constexpr char BaseLock[] = "scratch.lock";
constexpr int64_t GiB = int64_t{1} << 30;

// Shared by all objects in the process, so a number is not handed out twice even when several
// threads make copies.
std::atomic<uint64_t> copyNumber{0};

// Inode numbers are unique only within one device, so both values must match.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A base must be a real folder of the user that no one else can write into, and neither the root
// nor the home folder.
bool UsableBase(int fd)
{
    struct stat st {};
    // Mode 0755 passes, while 0775 fails on the group write bit. Checking the descriptor rather
    // than the path means the folder examined is the one used later.
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)))
        return false;
    struct stat other {};
    if (stat("/", &other) == 0 && SameFile(st, other))
        return false;
    // Compares identity, not text, so the home folder is recognized under any other spelling of
    // its path.
    const QByteArray home = QFile::encodeName(QDir::homePath());
    return !(stat(home.constData(), &other) == 0 && SameFile(st, other));
}

// Opens `path` as a base, creating missing levels (the last one private); -1 when it is unusable.
int OpenBase(const QString& path)
{
    // Also covers an empty DefaultBase. A relative path would depend on the working directory.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return -1;
    const QString clean = QDir::cleanPath(path);
    const QByteArray bytes = QFile::encodeName(clean);
    // Only a missing parent (ENOENT) calls for mkpath; an existing folder gives EEXIST and goes
    // straight on. The mkdir results need no check, because the open below decides.
    if (mkdir(bytes.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(clean).path());
        mkdir(bytes.constData(), 0700);
    }
    const int fd = open(bytes.constData(), FolderFlags);
    if (fd >= 0 && !UsableBase(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Opens the folder the first `count` names of `trail` lead to below parentFd, never through a link.
int OpenTrail(int parentFd, const std::vector<std::string>& trail, size_t count)
{
    // Needs count >= 1 and a trail that is not empty. Each step opens a single name, so O_NOFOLLOW
    // applies to every level; the parent is closed as soon as its child is open. The caller closes
    // the result.
    int fd = openat(parentFd, trail.front().c_str(), FolderFlags);
    for (size_t i = 1; fd >= 0 && i < count; ++i) {
        const int next = openat(fd, trail[i].c_str(), FolderFlags);
        close(fd);
        fd = next;
    }
    return fd;
}

// Removes the folder `name` below parentFd with all it holds, never following a link and never
// leaving its own file system. Holds at most two descriptors however deep the tree is: a level is
// reopened from the top along the names that lead to it.
void RemoveTree(int parentFd, const std::string& name)
{
    struct stat top {};
    // A link to a folder is not S_ISDIR here, so the link itself is unlinked and its target stays.
    if (fstatat(parentFd, name.c_str(), &top, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(top.st_mode)) {
        unlinkat(parentFd, name.c_str(), 0);
        return;
    }
    std::vector<std::string> trail{name};
    // Each pass lists the deepest level of the trail. For run/a/b with files in b: the first pass
    // finds a not empty and descends, the second descends into b, the third empties b and removes
    // it from a. Then a is listed again, found empty and removed, and so on up to run.
    while (!trail.empty()) {
        const int fd = OpenTrail(parentFd, trail, trail.size());
        if (fd < 0)
            return;
        struct stat here {};
        // Another device means something is mounted here; the whole removal stops rather than
        // emptying it.
        if (fstat(fd, &here) != 0 || here.st_dev != top.st_dev) {
            close(fd);
            return;
        }
        // On success the stream owns fd and closedir closes it; only on failure must fd be closed
        // by hand.
        DIR* dir = fdopendir(fd);
        if (!dir) {
            close(fd);
            return;
        }
        std::string subfolder;
        while (const dirent* entry = readdir(dir)) {
            const std::string_view entryName = entry->d_name;
            if (entryName == "." || entryName == "..")
                continue;
            struct stat st {};
            if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                // Empty subfolders go at once. The first one that resists is remembered for the
                // descent; others are met again when this level is listed anew.
                if (unlinkat(dirfd(dir), entry->d_name, AT_REMOVEDIR) != 0 && subfolder.empty())
                    subfolder = entryName;
            } else {
                unlinkat(dirfd(dir), entry->d_name, 0);
            }
        }
        closedir(dir);
        if (!subfolder.empty()) {
            trail.push_back(subfolder);
            continue;
        }
        const std::string leaf = trail.back();
        trail.pop_back();
        // The last name is the top folder itself, whose parent is parentFd, so no trail has to be
        // opened.
        if (trail.empty()) {
            unlinkat(parentFd, leaf.c_str(), AT_REMOVEDIR);
            break;
        }
        // Remove the emptied level from its parent, reopened from the top.
        const int up = OpenTrail(parentFd, trail, trail.size());
        if (up < 0)
            return;
        const bool removed = unlinkat(up, leaf.c_str(), AT_REMOVEDIR) == 0;
        close(up);
        if (!removed)
            return;  // something keeps coming back: give up rather than loop
    }
}

// Removes the run folders below the base whose owner process is gone: their lock is free.
void RemoveAbandonedRunFolders(int baseFd)
{
    // Opens the base a second time because closedir will close the descriptor it was given, while
    // baseFd is still needed.
    const int listFd = openat(baseFd, ".", FolderFlags);
    DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            close(listFd);
        return;
    }
    // Names are collected first and removed after closedir, so the folder does not change while it
    // is being read.
    std::vector<std::string> abandoned;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(RunPrefix))
            continue;
        struct stat st {};
        if (fstatat(baseFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != geteuid())
            continue;
        const int runFd = openat(baseFd, entry->d_name, FolderFlags);
        if (runFd < 0)
            continue;
        const int lock = openat(runFd, OwnerLock, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        // LOCK_NB fails at once while an owner holds the lock. A flock belongs to the open file,
        // so the folder of another object in this same process counts as live too. Closing the
        // descriptor gives back a lock taken by this test.
        if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) == 0)
            abandoned.emplace_back(name);
        if (lock >= 0)
            close(lock);
        close(runFd);
    }
    closedir(dir);
    for (const std::string& name : abandoned)
        RemoveTree(baseFd, name);
}

// Returns the extension with its dot, or nothing when it is longer than 16 characters or holds
// others than ASCII letters, digits, "_" and "-". "x.tar.gz" gives ".gz", "name." gives "", and
// "x.t/b" gives "" because of the slash, so a copy's name stays flat.
std::string SafeExtension(const std::string& memberName)
{
    const size_t dot = memberName.rfind('.');
    if (dot == std::string::npos || dot + 1 >= memberName.size() || memberName.size() - dot - 1 > 16)
        return std::string();
    for (size_t i = dot + 1; i < memberName.size(); ++i) {
        const char c = memberName[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return std::string();
    }
    return memberName.substr(dot);
}

// The first copy of "a.txt" in a process is "m1.txt". The leading "m" keeps copies apart from the
// owner lock in the same folder.
std::string NextCopyName(const std::string& memberName)
{
    return 'm' + std::to_string(++copyNumber) + SafeExtension(memberName);
}

// f_bavail counts the blocks an ordinary user may still take, without those reserved for root;
// both counts are in units of f_frsize.
bool StatvfsProbe(int fd, ArchiveScratchFolder::Space& space)
{
    struct statvfs st {};
    if (fstatvfs(fd, &st) != 0)
        return false;
    space.Available = static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
    space.Total = static_cast<int64_t>(st.f_blocks) * static_cast<int64_t>(st.f_frsize);
    return true;
}

}  // namespace

ArchiveScratchFolder::ArchiveScratchFolder() : m_probe(StatvfsProbe) {}

ArchiveScratchFolder::~ArchiveScratchFolder()
{
    Remove();
}

QString ArchiveScratchFolder::DefaultBase()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // An empty location must stay empty, or the base would become "/Zorvex" below the root.
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Zorvex");
}

// A name with the prefix is not enough: the owner's lock must lie in the folder and the base's
// lock beside it, so a user's own folder called "run-1" is not mistaken for one.
bool ArchiveScratchFolder::IsRunFolder(const char* name, int fd)
{
    return std::string_view(name).starts_with(RunPrefix) && faccessat(fd, OwnerLock, F_OK, AT_SYMLINK_NOFOLLOW) == 0
           && faccessat(fd, (std::string("../") + BaseLock).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

QString ArchiveScratchFolder::Prepare(const QString& configured)
{
    // Must come first, since the members set below would otherwise overwrite descriptors that are
    // still open.
    Remove();
    const QString expanded = z_System::ReplaceSystemvariablen(configured.trimmed());
    QString base = expanded;
    int baseFd = OpenBase(base);
    if (baseFd < 0) {
        base = DefaultBase();
        baseFd = OpenBase(base);
    }
    if (baseFd < 0) {
        // The last resort passes the same checks as the others, so a folder of that name belonging
        // to another user is refused.
        base = QStringLiteral("/tmp/zorvex-%1").arg(geteuid());
        baseFd = OpenBase(base);
    }
    if (baseFd < 0)
        return QString();
    m_basePath = QFile::encodeName(QDir::cleanPath(base)).toStdString();
    // One Prepare at a time below a base: a run folder is never seen without its owner's lock.
    const int baseLock = openat(baseFd, BaseLock, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (baseLock >= 0)
        flock(baseLock, LOCK_EX);
    RemoveAbandonedRunFolders(baseFd);
    const bool made = MakeRunFolder(baseFd);
    // Closing releases the base lock, and only now, when the new folder already holds its own.
    if (baseLock >= 0)
        close(baseLock);
    if (!made) {
        close(baseFd);
        return QString();
    }
    m_baseFd = baseFd;
    return Path();
}

bool ArchiveScratchFolder::MakeRunFolder(int baseFd)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = RunPrefix;
        // sizeof counts the terminating zero, hence the -1: 36 characters in 8 places. A name
        // already taken is simply drawn again.
        for (int i = 0; i < 8; ++i)
            name += Letters[QRandomGenerator::system()->bounded(int(sizeof Letters - 1))];
        if (mkdirat(baseFd, name.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const int fd = openat(baseFd, name.c_str(), FolderFlags);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0)
                close(fd);
            return false;
        }
        // The descriptor stays open as long as the folder is in use. The kernel drops the lock
        // when the process ends, even by a crash, which is how a later Prepare tells that the
        // folder is abandoned.
        const int lock = openat(fd, OwnerLock, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
            if (lock >= 0)
                close(lock);
            close(fd);
            RemoveTree(baseFd, name);
            return false;
        }
        // Members are set only once everything has succeeded, so a failed attempt leaves m_fd at
        // -1. Device and inode let Remove recognize the folder later.
        m_name = name;
        m_fd = fd;
        m_lockFd = lock;
        m_dev = st.st_dev;
        m_ino = st.st_ino;
        return true;
    }
    return false;
}

void ArchiveScratchFolder::Remove()
{
    if (m_fd >= 0) {
        // Empty the folder through its own descriptor, wherever it may have been moved meanwhile.
        if (DIR* dir = fdopendir(dup(m_fd))) {
            std::vector<std::string> names;
            while (const dirent* entry = readdir(dir)) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                    names.emplace_back(name);
            }
            // Closes only the duplicate; m_fd stays open for the removals that follow.
            closedir(dir);
            for (const std::string& name : names)
                RemoveTree(m_fd, name);
        }
        // The name in the base goes only while it is still this folder, never a link put there.
        struct stat st {};
        if (fstatat(m_baseFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)
            && st.st_dev == m_dev && st.st_ino == m_ino)
            unlinkat(m_baseFd, m_name.c_str(), AT_REMOVEDIR);
        close(m_fd);
        m_fd = -1;
    }
    if (m_lockFd >= 0) {
        close(m_lockFd);
        m_lockFd = -1;
    }
    // Closed after the run folder's name was removed, which needs this descriptor.
    if (m_baseFd >= 0) {
        close(m_baseFd);
        m_baseFd = -1;
    }
    m_name.clear();
    m_basePath.clear();
    // The waiting copies went with the folder; keeping their names would carry them over to the
    // next one.
    m_released.clear();
    m_releasedBytes = 0;
}

QString ArchiveScratchFolder::Path() const
{
    if (m_fd < 0)
        return QString();
    return QFile::decodeName(QByteArray::fromStdString(m_basePath + '/' + m_name + '/'));
}

// With 500 GiB in total the floor is 50 GiB; with 5 GiB a tenth would be 0.5 GiB, so 1 GiB
// applies.
int64_t ArchiveScratchFolder::FreeSpaceFloor(int64_t total)
{
    return std::max(total / 10, GiB);
}

// With 100 GiB in total and 30 available the result is 20 GiB; with 8 available the difference is
// -2 and the result 0.
int64_t ArchiveScratchFolder::Headroom() const
{
    Space space;
    if (m_fd < 0 || !m_probe(m_fd, space))
        return 0;
    return std::max<int64_t>(space.Available - FreeSpaceFloor(space.Total), 0);
}

bool ArchiveScratchFolder::BudgetAllows(int64_t size, QString& reason) const
{
    Space space;
    if (m_fd < 0 || !m_probe(m_fd, space)) {
        reason = QStringLiteral("The free space of the folder for extracted files cannot be read");
        return false;
    }
    // Leaving exactly the floor is allowed: of 100 GiB with 12 available, a member of 2 GiB passes
    // and one byte more is refused. Nothing is reserved, so the answer holds only for the space
    // free at this moment.
    if (size < 0 || space.Available - size < FreeSpaceFloor(space.Total)) {
        reason = QStringLiteral("Not extracted: it would leave less than 10 % or 1 GiB free for extracted files "
                                "(%1 bytes, %2 bytes free)")
                     .arg(size)
                     .arg(space.Available);
        return false;
    }
    return true;
}

int ArchiveScratchFolder::CreateCopy(const std::string& memberName, std::string& name) const
{
    if (m_fd < 0) {
        // No system call has failed here, so errno is set by hand to keep the promise made to the
        // caller.
        errno = ENOENT;
        return -1;
    }
    for (;;) {
        name = NextCopyName(memberName);
        // O_EXCL turns an existing name into EEXIST instead of opening it. The next try has a
        // higher number; any other error ends the loop with errno intact. The caller owns the
        // descriptor.
        const int fd = openat(m_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

bool ArchiveScratchFolder::LinkCopy(const std::string& existing, const std::string& memberName, std::string& name) const
{
    if (m_fd < 0)
        return false;
    for (;;) {
        name = NextCopyName(memberName);
        // A hard link takes no room for content. Either name can be removed without the other, but
        // both share one file, so a write through one shows in both.
        if (linkat(m_fd, existing.c_str(), m_fd, name.c_str(), 0) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
}

void ArchiveScratchFolder::RemoveCopy(const std::string& name) const
{
    // A slash could lead out of the folder, so only direct entries are removed. A name already
    // gone is no error.
    if (m_fd >= 0 && !name.empty() && name.find('/') == std::string::npos)
        unlinkat(m_fd, name.c_str(), 0);
}

// Deleting files by the thousand during a run makes every later file slower to create on some file
// systems (ext4 without a journal passes over recently deleted inodes), so small copies go together.
void ArchiveScratchFolder::ReleaseCopy(const std::string& name, int64_t size) const
{
    // A copy of 2 MiB goes at once. Copies of 64 KiB wait until the 1024th brings the sum to 64
    // MiB, then all go together. Empty copies add nothing to the sum and wait for the others or
    // for Remove.
    if (size >= ReleasedAtOnce) {
        RemoveCopy(name);
        return;
    }
    m_released.push_back(name);
    m_releasedBytes += size;
    if (m_releasedBytes < ReleasedTogether)
        return;
    for (const std::string& released : m_released)
        RemoveCopy(released);
    m_released.clear();
    m_releasedBytes = 0;
}
