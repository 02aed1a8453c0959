#pragma once

#include "core/ZxResult.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <sys/stat.h>
#include <sys/types.h>

// An owned file descriptor, closed when it goes out of scope. A failure comes back in the result with
// the errno of the call.
class OsFile {
public:
    OsFile() = default;
    explicit OsFile(int fd) : m_fd(fd) {}
    ~OsFile();
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;

    // open(2) with O_CLOEXEC added.
    static ZxResult<OsFile> Open(const QString& path, int flags, mode_t mode = 0);
    // openat(2) relative to a folder's descriptor, O_CLOEXEC added.
    static ZxResult<OsFile> OpenAt(int dirFd, const QByteArray& name, int flags, mode_t mode = 0);

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Hands the descriptor to a new owner (a QFile opened with AutoCloseHandle); this one is closed then.
    int Release() { return std::exchange(m_fd, -1); }
    // Reads up to `size` bytes, retrying interrupted calls; the count read, 0 at the end.
    ZxResult<size_t> Read(void* buffer, size_t size);
    // Closes the descriptor; write errors can show only here.
    ZxResult<void> Close();

private:
    int m_fd = -1;
};

// Copies a regular file's content, mode, owner (where permitted) and access and modification times
// to `target` through a temporary file beside it, renamed into place, so a failed copy never leaves a
// partial target and an existing target is replaced whole. Never follows a link at the source.
// Returns 0 or the errno of the failing step (also kept in LastOsError). Some file systems keep no
// times or modes (vfat, some network mounts): that does not fail the copy; timesError receives the
// errno of a failed time copy, 0 when the times were kept.
int32_t CopyRegularFile(const QString& source, const QString& target, int32_t* timesError = nullptr);
// The same copy, synced and closed, left under a temporary name in the target's folder (returned in
// `temporary`) for the caller to place or remove; nothing is left on failure.
int32_t CopyToTemporary(const QString& source, const QString& target, QByteArray& temporary,
                        int32_t* timesError = nullptr);

// Asked between the pieces of a copy with the bytes copied so far; false stops the copy (ECANCELED).
using CopyProceed = std::function<bool(int64_t copied)>;
// The largest piece copied between two questions, so a copy of many gigabytes stays cancellable.
inline constexpr int64_t CopyPieceBytes = int64_t{8} << 20;

// Copies the content of the open regular file `from` (of `size` bytes when it was looked at) to the
// start of `to`: only its data, so the holes of a sparse file stay holes, and what it grew meanwhile.
// Returns 0 or the errno (ECANCELED when proceed said stop).
int32_t CopyFileContent(int from, int to, off_t size, const CopyProceed& proceed = {});
// Gives the open copy the owner (where permitted), mode and access and modification times of the
// source's status. Some file systems keep no times or modes: that fails nothing; the result is the
// errno of a failed time copy, 0 when the times were kept.
int32_t CopyFileMetadata(int to, const struct stat& source);
// "<prefix>" and six random letters and digits: a name for a temporary entry, tried until free.
QByteArray TemporaryName(const QByteArray& prefix);
// A new empty file "<prefix>XXXXXX" in the folder, created exclusively with mode 0600; 0 or the errno.
int32_t CreateTemporaryAt(int dirFd, const QByteArray& prefix, QByteArray& name, OsFile& file);
// renameat2 without replacing: an existing target is EEXIST, never overwritten. Where the file system
// cannot refuse replacement itself the target is looked for first. 0 or the errno.
int32_t RenameNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);
