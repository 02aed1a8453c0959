/*
 * Owns file descriptors and builds whole-file copies on them. CopyRegularFile has CopyToTemporary
 * fill a temporary file beside the target and then renames it into place. CopyToTemporary runs
 * CopyFileContent, CopyFileMetadata, fsync and close in that order, and Fail removes the temporary
 * file when a step goes wrong. CopyFileContent finds the data ranges and CopyRange moves their
 * bytes, with one CopyProgress counting across all ranges. Functions returning int32_t give 0 or
 * an errno, so an error can be passed up unchanged.
 */
#include "platform/OsFile.h"

#include "core/DiskName.h"
#include "platform/z_API_Helper_Functions.h"

#include <QFile>
#include <algorithm>
#include <random>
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

// The source is left at -1, so its destructor closes nothing and the descriptor keeps one owner.
OsFile::OsFile(OsFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

OsFile& OsFile::operator=(OsFile&& other) noexcept
{
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

ZxResult<OsFile> OsFile::Open(const QString& path, int flags, mode_t mode)
{
    const int fd = open(DiskName::toByteArray(path).constData(), flags | O_CLOEXEC, mode);
    // errno is read before the text is built, since building it may allocate and change errno.
    if (fd < 0)
        return ZxFailure{errno, QStringLiteral("open ") + path};
    return OsFile(fd);
}

ZxResult<OsFile> OsFile::OpenAt(int dirFd, const QByteArray& name, int flags, mode_t mode)
{
    const int fd = openat(dirFd, name.constData(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return ZxFailure{errno, QStringLiteral("open ") + DiskName::toText(std::string_view(name.constData(), static_cast<size_t>(name.size())))};
    return OsFile(fd);
}

ZxResult<size_t> OsFile::Read(void* buffer, size_t size)
{
    ssize_t count;
    do {
        count = read(m_fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        return ZxFailure{errno, QStringLiteral("read")};
    return static_cast<size_t>(count);
}

ZxResult<void> OsFile::Close()
{
    if (m_fd < 0)
        return {};
    // The descriptor is given up before close is called, so the destructor cannot close it again.
    // On Linux it is gone even after EINTR; a retry could close a number already reused elsewhere.
    if (close(std::exchange(m_fd, -1)) != 0 && errno != EINTR)
        return ZxFailure{errno, QStringLiteral("close")};
    return {};
}

namespace {

bool WriteAllAt(int fd, const char* data, ssize_t size, off_t offset)
{
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so pointer, size and offset move on by what was
        // written until nothing is left.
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

// The bytes copied so far and the question asked after every piece.
struct CopyProgress {
    // Held by reference, so the callback must outlive the copy.
    const CopyProceed& proceed;
    int64_t copied = 0;
};

// Copies the bytes from `begin` to `end` (to the end of the file when end is -1) at the same offsets,
// in pieces of at most CopyPieceBytes. copy_file_range shares extents where the file system can;
// where it is refused (across some file systems) the bytes are copied by hand. Returns the offset
// reached, -1 on failure (errno set; ECANCELED when proceed said stop).
off_t CopyRange(int from, int to, off_t begin, off_t end, CopyProgress& progress)
{
    off_t offset = begin;
    // With an open end the bytes are read by hand until pread returns 0.
    bool kernelCopy = end >= 0;
    while (end < 0 || offset < end) {
        const size_t piece = end < 0 ? CopyPieceBytes : std::min<off_t>(CopyPieceBytes, end - offset);
        ssize_t count;
        if (kernelCopy) {
            // Passing copies of the offset leaves both descriptors' file positions alone; the loop
            // advances only by the count returned.
            off_t in = offset;
            off_t out = offset;
            count = copy_file_range(from, &in, to, &out, piece, 0);
            if (count < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                // The switch lasts for the rest of this range; the same offset is tried again by
                // hand, so nothing is skipped.
                kernelCopy = false;
                continue;
            }
        } else {
            char buffer[1 << 16];
            count = pread(from, buffer, std::min(sizeof buffer, piece), offset);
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
        // Asked once per piece, not per 64 KiB buffer.
        const int64_t before = progress.copied / CopyPieceBytes;
        progress.copied += count;
        // With 64 KiB buffers the quotient goes from 0 to 1 at the 128th buffer, when 8 MiB are
        // copied, and the question is asked then. The count runs on across ranges, so many small
        // ones still add up to a question.
        if (progress.proceed && progress.copied / CopyPieceBytes != before && !progress.proceed(progress.copied)) {
            errno = ECANCELED;
            return -1;
        }
    }
    return offset;
}

int32_t Fail(const QByteArray& temporary)
{
    // The error is taken before unlink, which may overwrite errno, and stored again afterwards. A
    // caller that already holds an error code puts it into errno first.
    const int32_t error = KeepErrno();
    if (!temporary.isEmpty())
        unlink(temporary.constData());
    z_API_Helper_Functions::SetLastOsError(error);
    return error;
}

QByteArray FolderOf(const QByteArray& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

}  // namespace

int32_t CopyFileContent(int from, int to, off_t size, const CopyProceed& proceed)
{
    CopyProgress progress{proceed};
    off_t offset = 0;
    while (offset < size) {
        const off_t data = lseek(from, offset, SEEK_DATA);
        // ENXIO means that no data follows the offset: the rest is a hole, which the final
        // ftruncate creates.
        if (data < 0 && errno == ENXIO)
            break;
        // Without hole support the rest is one piece of data.
        const off_t dataStart = data < 0 ? offset : data;
        const off_t hole = data < 0 ? size : lseek(from, dataStart, SEEK_HOLE);
        // The range is cut at the size first seen; anything beyond it is left to the last
        // CopyRange call.
        const off_t dataEnd = hole < 0 ? size : std::min(hole, size);
        if (CopyRange(from, to, dataStart, dataEnd, progress) < 0)
            return KeepErrno();
        offset = dataEnd;
    }
    // A file that grew while it was copied is finished by reading; the length covers a final hole.
    const off_t length = CopyRange(from, to, size, -1, progress);
    // In a 1 MiB file with data only in its first 64 KiB, the loop ends at 65536, the last
    // CopyRange reads nothing and returns 1048576, and ftruncate extends the copy to that length
    // without writing the hole.
    if (length < 0 || ftruncate(to, length) != 0)
        return KeepErrno();
    return 0;
}

int32_t CopyFileMetadata(int to, const struct stat& source)
{
    // Set-id bits are kept only together with their owner.
    const bool ownerKept = fchown(to, source.st_uid, source.st_gid) == 0;
    // The owner is set first because changing it can clear the set-id bits. If that fails, a mode
    // of 04755 is masked with 01777 to 0755, so the program does not run with the rights of a
    // different owner.
    fchmod(to, source.st_mode & (ownerKept ? 07777 : 01777));
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    // The times come last in the copy because writing content would change the modification time
    // again.
    return futimens(to, times) == 0 ? 0 : errno;
}

QByteArray TemporaryName(const QByteArray& prefix)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand generator(static_cast<unsigned>(std::random_device{}()));
    QByteArray name = prefix;
    // The array's size includes the closing zero byte, so one is subtracted to pick among the 62
    // characters.
    for (int i = 0; i < 6; ++i)
        name += Letters[generator() % (sizeof Letters - 1)];
    return name;
}

int32_t CreateTemporaryAt(int dirFd, const QByteArray& prefix, QByteArray& name, OsFile& file)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(prefix);
        // O_EXCL turns a name already in use, even by a dangling link, into EEXIST, which leads to
        // another try; any other error ends the search. After 100 taken names EEXIST is returned.
        ZxResult<OsFile> created = OsFile::OpenAt(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (created) {
            file = std::move(created).value();
            return 0;
        }
        if (created.error() != EEXIST)
            return created.error();
    }
    return EEXIST;
}

int32_t RenameNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to)
{
    if (renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean that the flag or the call is not supported. Others, EEXIST among
    // them, are the answer itself.
    if (errno != EINVAL && errno != ENOSYS)
        return KeepErrno();
    // The file system cannot refuse replacement itself; look first.
    struct stat st;
    // The link itself is examined, so a dangling link at the target also counts as existing.
    if (fstatat(toDir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return renameat(fromDir, from.constData(), toDir, to.constData()) == 0 ? 0 : KeepErrno();
}

int32_t CopyToTemporary(const QString& source, const QString& target, QByteArray& temporary, int32_t* timesError)
{
    temporary.clear();
    // O_NOFOLLOW makes a link as the last component fail with ELOOP instead of copying its target.
    ZxResult<OsFile> opened = OsFile::Open(source, O_RDONLY | O_NOFOLLOW);
    if (!opened) {
        errno = opened.error();
        return Fail({});
    }
    OsFile from = std::move(opened).value();
    struct stat st;
    // The open descriptor is examined, not the path, so type, size and times belong to the very
    // file being read.
    if (fstat(from.Fd(), &st) != 0)
        return Fail({});
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return Fail({});
    }

    // The temporary file lies in the target's folder so that the later rename stays within one
    // file system. mkostemp overwrites the six X in this buffer, after which it holds the real
    // name.
    QByteArray name = FolderOf(DiskName::toByteArray(target)) + "/.zxcopy-XXXXXX";
    OsFile to(mkostemp(name.data(), O_CLOEXEC));
    if (!to.IsOpen())
        return Fail({});
    if (const int32_t error = CopyFileContent(from.Fd(), to.Fd(), st.st_size)) {
        errno = error;
        return Fail(name);
    }
    // Owner and mode are kept where our rights and the target file system allow; the copy is whole
    // without them.
    const int32_t timesResult = CopyFileMetadata(to.Fd(), st);
    if (fsync(to.Fd()) != 0)
        return Fail(name);
    // A write error may surface only at close, so the copy counts as whole only after it.
    if (const ZxResult<void> closed = to.Close(); !closed) {
        errno = closed.error();
        return Fail(name);
    }
    // The name is handed out only now; after a failure the caller's variable stays empty and there
    // is nothing to remove.
    temporary = name;
    if (timesError)
        *timesError = timesResult;
    return 0;
}

int32_t CopyRegularFile(const QString& source, const QString& target, int32_t* timesError)
{
    QByteArray temporary;
    if (const int32_t error = CopyToTemporary(source, target, temporary, timesError))
        return error;
    // rename swaps the target in one step: other processes see the old file or the complete new
    // one. If it fails, the temporary file is removed and the old target stays.
    if (rename(temporary.constData(), DiskName::toByteArray(target).constData()) != 0)
        return Fail(temporary);
    return 0;
}
