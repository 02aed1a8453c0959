#pragma once

#include "platform/FindData.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <dirent.h>
#include <memory>
#include <vector>

// The raw entries of an open folder, read from its descriptor in large batches of getdents64: no
// directory stream in between, so listing a folder costs its reads and nothing more.
class DirReader {
public:
    // Takes ownership of an open folder descriptor, or -1 for none; it closes with the reader.
    explicit DirReader(int fd) noexcept : m_fd(fd) {}
    ~DirReader();
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // -1 when not open.
    int Fd() const { return m_fd; }
    // Hands the descriptor back without closing it; the reader is closed then.
    int Release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // The next entry ("." and ".." left out, special files included; d_type may be DT_UNKNOWN);
    // nullptr at the end or when the folder cannot be read on. Valid until the next call.
    const dirent64* Next();
    // After Next gave nullptr: the errno of a read that failed, so the listing is incomplete; 0 at
    // its end. A folder removed while listed has ended (some file systems say ENOENT then).
    int Error() const { return m_error; }

private:
    int m_fd;
    // One batch, allocated at the first read; listings nest one per folder depth.
    std::unique_ptr<char[]> m_buffer;
    size_t m_filled = 0;
    size_t m_offset = 0;
    int m_error = 0;
};

// The entries of one folder, read relative to its directory descriptor so that depth and path length
// are no limit: open a subfolder from its parent's listing, never by a joined path.
class DirListing {
public:
    // An entry the listing could not hand out: a name that is no valid text (error 0), or one
    // whose statx failed (its errno). Vanished entries are not problems.
    struct Problem {
        QByteArray Name;
        int32_t Error = 0;
    };

    // Opens a folder by path; a symbolic link as the folder itself is followed only with followLink.
    explicit DirListing(const QString& folder, bool followLink = true);
    // Opens the subfolder `name` of an open listing, never following a link.
    DirListing(const DirListing& parent, const char* name);
    DirListing(const DirListing&) = delete;
    DirListing& operator=(const DirListing&) = delete;

    bool IsOpen() const { return m_entries.IsOpen(); }
    // The errno of a failed open, 0 when open.
    int32_t OpenError() const { return m_openError; }
    // The errno of a read that ended the listing early, 0 while complete (see DirReader::Error).
    int32_t ReadError() const { return m_entries.Error(); }
    // The descriptor for *at calls on the entries; -1 when not open.
    int Fd() const { return m_entries.Fd(); }
    // The device of the folder itself.
    uint64_t Dev() const { return m_dev; }

    // The next raw entry name ("." and ".." left out, special files included); nullptr at the end.
    // Valid until the next call.
    const char* NextName();
    // The next entry that is a folder, a regular file or a symbolic link, filled by one statx;
    // false at the end. Undecodable names and failed look-ups are left out and kept in Problems().
    bool Next(FindData& entry);
    const std::vector<Problem>& Problems() const { return m_problems; }

private:
    // Takes the descriptor of an open, or -1 with errno set by the failed open.
    explicit DirListing(int fd);

    DirReader m_entries;
    int32_t m_openError = 0;
    uint64_t m_dev = 0;
    std::vector<Problem> m_problems;
};
