#pragma once

#include "core/ZxResult.h"
#include "search/SearchTypes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

struct zip;
class MemberCopyFile;

// One entry of a ZIP archive's directory.
struct ZipEntry {
    std::string Name;  // UTF-8 (names not flagged as UTF-8 are read as CP437)
    int64_t Size = 0;
    LocalDateTime Modified = 0;
    LocalDateTime Created = 0;  // NTFS extra field, else the modification time
    int32_t Attributes = 0;     // synthesised attribute word
    bool IsFolder = false;      // the name ends with a separator
    bool IsLink = false;        // a symbolic link made on Unix: never extracted
};

// A ZIP archive opened read-only through libzip, closed with the object. The archive file itself
// is opened without following a link and only when it is a regular file. A failure carries libzip's
// error code and description.
class ZipArchive {
public:
    static ZxResult<ZipArchive> Open(const std::string& path);
    ~ZipArchive();
    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&&) = delete;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    int64_t Count() const;
    ZxResult<ZipEntry> Entry(int64_t index) const;
    // The index of the first file entry (no folder, no link) whose parsed path is `innerPath`.
    ZxResult<int64_t> Find(const std::string& innerPath) const;
    // Writes the entry's bytes into the created copy; `progress` gets the bytes written so far. A copy
    // that refuses the bytes fails with ZIP_ER_WRITE and the copy's reason.
    ZxResult<void> Extract(int64_t index, MemberCopyFile& copy, const std::function<void(int64_t)>& progress) const;

private:
    explicit ZipArchive(zip* archive) : m_zip(archive) {}
    ZxFailure LastFailure() const;

    zip* m_zip = nullptr;
};
