#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// An owned file descriptor, closed when it goes out of scope. Failures leave their errno in
// z_API_Helper_Functions::LastOsError.
class OsFile {
public:
    OsFile() = default;
    explicit OsFile(int fd) : m_fd(fd) {}
    ~OsFile();
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;

    // open(2) with O_CLOEXEC added; not open on failure.
    static OsFile Open(const QString& path, int flags, mode_t mode = 0);

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Reads up to `size` bytes, retrying interrupted calls; the count read, 0 at the end, -1 on failure.
    ssize_t Read(void* buffer, size_t size);
    // Closes the descriptor and reports whether the close succeeded (write errors can show only here).
    bool Close();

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
