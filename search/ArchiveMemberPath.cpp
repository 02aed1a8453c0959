#include "search/ArchiveMemberPath.h"

#include "platform/z_API_Helper_Functions.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString ErrnoText(int error)
{
    int32_t code = error;
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

bool IsDrivePrefix(std::string_view part)
{
    return part.size() >= 2 && part[1] == ':'
           && ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

// Opens (creating it when missing) the folder `name` below dirFd; -1 with errno on failure.
int OpenOrMakeFolder(int dirFd, const char* name)
{
    if (mkdirat(dirFd, name, 0700) != 0 && errno != EEXIST)
        return -1;
    return openat(dirFd, name, FolderFlags);
}

}  // namespace

QString UnsafePathText()
{
    return QStringLiteral("Unsafe path inside the archive");
}

MemberName MemberName::Parse(std::string_view raw)
{
    MemberName member;
    member.Safe = !raw.empty() && raw.front() != '/' && raw.front() != '\\';
    std::string_view rest = raw;
    bool first = true;
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("/\\");
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (first && IsDrivePrefix(part))
            member.Safe = false;
        first = false;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            member.Safe = false;
        if (!member.Name.empty()) {
            if (!member.Folder.empty())
                member.Folder += '/';
            member.Folder += member.Name;
        }
        member.Name.assign(part);
    }
    if (member.Name.empty())
        member.Safe = false;
    return member;
}

MemberName MemberName::FromRow(const QString& pathA, const QString& text)
{
    const QString inner = pathA.isEmpty() ? text : pathA + u'/' + text;
    return Parse(inner.toStdString());
}

namespace ArchiveMemberPath {

std::string ArchiveSubfolder(const QString& archiveTempFolder, std::string_view archivePath)
{
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(XXH3_64bits(archivePath.data(), archivePath.size())));
    return archiveTempFolder.toStdString() + hash;
}

std::string CopyPath(const std::string& archiveSubfolder, const MemberName& member)
{
    return archiveSubfolder + '/' + member.InnerPath();
}

}  // namespace ArchiveMemberPath

MemberCopyFile::~MemberCopyFile()
{
    Discard();
}

bool MemberCopyFile::Create(const std::string& archiveSubfolder, const MemberName& member, QString& errorText)
{
    Discard();
    if (!member.Safe) {
        errorText = UnsafePathText();
        return false;
    }
    // The archive's folder is a direct child of the run's own folder, which the run created.
    const size_t slash = archiveSubfolder.rfind('/');
    errno = ENOENT;
    const int parent = slash == std::string::npos ? -1 : open(archiveSubfolder.substr(0, slash).c_str(), FolderFlags);
    int folder = parent < 0 ? -1 : OpenOrMakeFolder(parent, archiveSubfolder.c_str() + slash + 1);
    int error = errno;
    if (parent >= 0)
        close(parent);
    std::string_view rest = member.Folder;
    while (folder >= 0 && !rest.empty()) {
        const size_t end = rest.find('/');
        const std::string part(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const int child = OpenOrMakeFolder(folder, part.c_str());
        error = errno;
        close(folder);
        folder = child;
    }
    if (folder < 0) {
        errorText = ErrnoText(error);
        return false;
    }
    m_fd = openat(folder, member.Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        errorText = ErrnoText(errno);
        close(folder);
        return false;
    }
    m_folderFd = folder;
    m_name = member.Name;
    m_path = ArchiveMemberPath::CopyPath(archiveSubfolder, member);
    return true;
}

bool MemberCopyFile::Write(const char* data, size_t length, QString& errorText)
{
    while (length > 0) {
        const ssize_t written = write(m_fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            errorText = ErrnoText(errno);
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool MemberCopyFile::Finish(QString& errorText)
{
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        errorText = ErrnoText(errno);
        unlinkat(m_folderFd, m_name.c_str(), 0);
        m_path.clear();
    }
    close(m_folderFd);
    m_folderFd = -1;
    return !m_path.empty();
}

void MemberCopyFile::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
        unlinkat(m_folderFd, m_name.c_str(), 0);
        m_path.clear();
    }
    if (m_folderFd >= 0) {
        close(m_folderFd);
        m_folderFd = -1;
    }
}
