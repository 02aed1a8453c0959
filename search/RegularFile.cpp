#include "search/RegularFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int64_t SequentialAdviceFrom = 256 * 1024;

}  // namespace

RegularFile::RegularFile(const std::string& path)
{
    if (path.size() < PATH_MAX) {
        Open(AT_FDCWD, path.c_str());
        return;
    }
    // Too long for one call: the folder is opened piece by piece, each piece relative to the last,
    // and the file in it.
    const size_t nameStart = path.rfind('/') + 1;
    int folder = AT_FDCWD;
    size_t at = 0;
    while (at < nameStart) {
        size_t end = nameStart;
        // A piece and its terminating NUL fit PATH_MAX.
        if (end - at >= PATH_MAX)
            end = path.rfind('/', at + PATH_MAX - 2) + 1;
        if (end <= at) {
            m_error = ENAMETOOLONG;  // a single name longer than any file system allows
            break;
        }
        const std::string piece = path.substr(at, end - at);
        const int next = ::openat(folder, piece.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder != AT_FDCWD)
            ::close(folder);
        folder = next;
        if (folder < 0) {
            m_error = errno;
            return;
        }
        at = end;
    }
    if (m_error == 0)
        Open(folder, path.c_str() + nameStart);
    if (folder != AT_FDCWD)
        ::close(folder);
}

RegularFile::RegularFile(int folder, const std::string& name)
{
    Open(folder, name.c_str());
}

void RegularFile::Open(int folder, const char* path)
{
    m_fd = ::openat(folder, path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        m_error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        m_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        m_size = st.st_size;
        m_device = st.st_dev;
        // A file within the kernel's first read-ahead window gains nothing from the advice but a system call.
        if (m_size > SequentialAdviceFrom)
            ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return;
    }
    ::close(m_fd);
    m_fd = -1;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int64_t RegularFile::ReadUpTo(char* buffer, int64_t length, int64_t offset, int& error) const
{
    return Read(buffer, length, offset, 0, error);
}

int64_t RegularFile::ReadCached(char* buffer, int64_t length, int64_t offset, int& error) const
{
    return Read(buffer, length, offset, RWF_NOWAIT, error);
}

// With RWF_NOWAIT the read ends where the page cache cannot answer at once (or the file system
// cannot tell).
int64_t RegularFile::Read(char* buffer, int64_t length, int64_t offset, int flags, int& error) const
{
    int64_t done = 0;
    while (done < length) {
        iovec part{buffer + done, static_cast<size_t>(length - done)};
        const ssize_t got = ::preadv2(m_fd, &part, 1, offset + done, flags);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (flags & RWF_NOWAIT) && (errno == EAGAIN || errno == EOPNOTSUPP))
            break;
        if (got < 0) {
            error = errno;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool RegularFile::ReadExactly(char* buffer, int64_t length, int64_t offset, int& error) const
{
    const int64_t got = ReadUpTo(buffer, length, offset, error);
    if (got == length)
        return true;
    if (got >= 0)
        error = ENODATA;
    return false;
}
