#pragma once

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
// is opened without following a link and only when it is a regular file.
class ZipArchive {
public:
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool IsOpen() const { return m_zip != nullptr; }
    // libzip's description of the last failure.
    const QString& ErrorText() const { return m_errorText; }

    int64_t Count() const;
    bool Entry(int64_t index, ZipEntry& entry);
    // The index of the first file entry (no folder, no link) whose parsed path is `innerPath`, or -1.
    int64_t Find(const std::string& innerPath);
    // Writes the entry's bytes into the created copy; `progress` gets the bytes written so far.
    bool Extract(int64_t index, MemberCopyFile& copy, const std::function<void(int64_t)>& progress);

private:
    void KeepError();

    zip* m_zip = nullptr;
    QString m_errorText;
};
