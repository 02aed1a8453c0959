#include "platform/OsFile.h"

#include "platform/z_API_Helper_Functions.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using z_API_Helper_Functions::KeepErrno;

OsFile::~OsFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

OsFile::OsFile(OsFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

OsFile& OsFile::operator=(OsFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

OsFile OsFile::Open(const QString& path, int flags, mode_t mode)
{
    const int fd = open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        KeepErrno();
    return OsFile(fd);
}

ssize_t OsFile::Read(void* buffer, size_t size)
{
    ssize_t count;
    do {
        count = read(m_fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        KeepErrno();
    return count;
}

bool OsFile::Close()
{
    if (m_fd < 0)
        return true;
    const int result = close(std::exchange(m_fd, -1));
    if (result != 0 && errno != EINTR) {
        KeepErrno();
        return false;
    }
    return true;
}

namespace {

bool WriteAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool CopyByReading(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = read(from, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!WriteAll(to, buffer, count))
            return false;
    }
}

// copy_file_range shares extents where the file system can; it is refused across some file
// systems, and then the bytes are copied by hand from where it stopped.
bool CopyContent(int from, int to, off_t size)
{
    off_t copied = 0;
    while (copied < size) {
        const ssize_t count = copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(size - copied), 0);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)
                return CopyByReading(from, to);
            return false;
        }
        if (count == 0)
            break;
        copied += count;
    }
    // Growing files and files whose size stat cannot tell are finished by reading.
    return CopyByReading(from, to);
}

int32_t Fail(const QByteArray& temporary)
{
    const int32_t error = KeepErrno();
    if (!temporary.isEmpty())
        unlink(temporary.constData());
    z_API_Helper_Functions::SetLastOsError(error);
    return error;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

}  // namespace

int32_t CopyRegularFile(const QString& source, const QString& target, int32_t* timesError)
{
    OsFile from = OsFile::Open(source, O_RDONLY | O_NOFOLLOW);
    if (!from.IsOpen())
        return z_API_Helper_Functions::LastOsError();
    struct stat st;
    if (fstat(from.Fd(), &st) != 0)
        return Fail({});
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return Fail({});
    }

    const QByteArray targetBytes = QFile::encodeName(target);
    QByteArray temporary = FolderOf(targetBytes) + "/.zxcopy-XXXXXX";
    OsFile to(mkostemp(temporary.data(), O_CLOEXEC));
    if (!to.IsOpen())
        return Fail({});

    if (!CopyContent(from.Fd(), to.Fd(), st.st_size))
        return Fail(temporary);
    // Owner and mode are kept where our rights and the target file system allow; the copy is whole
    // without them. Set-id bits are kept only together with their owner.
    const bool ownerKept = fchown(to.Fd(), st.st_uid, st.st_gid) == 0;
    fchmod(to.Fd(), st.st_mode & (ownerKept ? 07777 : 01777));
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    const int32_t timesResult = futimens(to.Fd(), times) == 0 ? 0 : errno;
    if (!to.Close())
        return Fail(temporary);
    if (rename(temporary.constData(), targetBytes.constData()) != 0)
        return Fail(temporary);
    if (timesError)
        *timesError = timesResult;
    return 0;
}
