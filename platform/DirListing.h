#pragma once

#include "platform/FindData.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <dirent.h>
#include <vector>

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
    ~DirListing();
    DirListing(const DirListing&) = delete;
    DirListing& operator=(const DirListing&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }
    // The errno of a failed open, 0 when open.
    int32_t OpenError() const { return m_openError; }
    // The descriptor for *at calls on the entries; -1 when not open.
    int Fd() const;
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
    void Adopt(int fd);

    DIR* m_dir = nullptr;
    int32_t m_openError = 0;
    uint64_t m_dev = 0;
    std::vector<Problem> m_problems;
};
