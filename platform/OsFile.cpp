#include "platform/OsFile.h"

#include "platform/z_API_Helper_Functions.h"

#include <QFile>
#include <algorithm>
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

bool WriteAllAt(int fd, const char* data, ssize_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = pwrite(fd, data, static_cast<size_t>(size), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Copies the bytes from `begin` to `end` (to the end of the file when end is -1) at the same offsets.
// copy_file_range shares extents where the file system can; where it is refused (across some file
// systems) the bytes are copied by hand. Returns the offset reached, -1 on failure.
off_t CopyRange(int from, int to, off_t begin, off_t end)
{
    off_t offset = begin;
    bool kernelCopy = end >= 0;
    while (end < 0 || offset < end) {
        ssize_t count;
        if (kernelCopy) {
            off_t in = offset;
            off_t out = offset;
            count = copy_file_range(from, &in, to, &out, static_cast<size_t>(end - offset), 0);
            if (count < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                kernelCopy = false;
                continue;
            }
        } else {
            char buffer[1 << 16];
            const size_t wanted = end < 0 ? sizeof buffer : std::min(sizeof buffer, static_cast<size_t>(end - offset));
            count = pread(from, buffer, wanted, offset);
            if (count > 0 && !WriteAllAt(to, buffer, count, offset))
                return -1;
        }
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (count == 0)
            break;
        offset += count;
    }
    return offset;
}

// Only the data of the source is copied, so the holes of a sparse file (a disk image, a download in
// progress) stay holes instead of filling the target file system with zeros.
bool CopyContent(int from, int to, off_t size)
{
    off_t offset = 0;
    while (offset < size) {
        const off_t data = lseek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        // Without hole support the rest is one piece of data.
        const off_t dataStart = data < 0 ? offset : data;
        const off_t hole = data < 0 ? size : lseek(from, dataStart, SEEK_HOLE);
        const off_t dataEnd = hole < 0 ? size : std::min(hole, size);
        if (CopyRange(from, to, dataStart, dataEnd) < 0)
            return false;
        offset = dataEnd;
    }
    // A file that grew while it was copied is finished by reading; the length covers a final hole.
    const off_t length = CopyRange(from, to, size, -1);
    return length >= 0 && ftruncate(to, length) == 0;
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
