#pragma once

#include <cstdint>
#include <string>

// A regular file opened for reading, closed with the object. Links are not followed, and FIFOs,
// devices and folders are refused (O_NONBLOCK keeps a FIFO from blocking the open itself), so
// nothing read for content can hang the thread.
class RegularFile {
public:
    // By path, of any length.
    explicit RegularFile(const std::string& path);
    // The file `name` in the open folder `folder`.
    RegularFile(int folder, const std::string& name);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Error() const { return m_error; }  // errno of a failed open
    int64_t Size() const { return m_size; }
    uint64_t Device() const { return m_device; }

    // Reads exactly `length` bytes at `offset`. A file that ends early is a failure (ENODATA), never
    // a partial read. On failure `error` receives the errno.
    bool ReadExactly(char* buffer, int64_t length, int64_t offset, int& error) const;
    // Reads up to `length` bytes at `offset`; the count read, or -1 with `error` set.
    int64_t ReadUpTo(char* buffer, int64_t length, int64_t offset, int& error) const;
    // Reads what the page cache holds of `length` bytes at `offset`, from the start, without waiting
    // for the disk: the count read (0 when nothing of it is cached or the file system cannot tell),
    // or -1 with `error` set.
    int64_t ReadCached(char* buffer, int64_t length, int64_t offset, int& error) const;

private:
    void Open(int folder, const char* path);
    int64_t Read(char* buffer, int64_t length, int64_t offset, int flags, int& error) const;

    int m_fd = -1;
    int m_error = 0;
    int64_t m_size = 0;
    uint64_t m_device = 0;
};
