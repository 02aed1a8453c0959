#pragma once

#include "search/SearchTypes.h"

#include <cstdint>
#include <string_view>

// One found file or archive member as its lister hands it to the grouping. Texts are UTF-8 views
// that need to live only for the call.
struct CandidateFile {
    std::string_view Folder;  // plain file: its folder without trailing "/"; member: the archive's path
    std::string_view Name;    // name with extension, no folder
    std::string_view Path;    // plain file: its full path; member: its folder inside the archive
    int64_t Size = 0;
    LocalDateTime Modified = 0;
    LocalDateTime Created = 0;
    int32_t Attributes = 0;
    ArchiveKind Kind = ArchiveKind::PlainFile;
    std::string_view TempPath;  // member: its extracted copy, empty when not extracted
    int32_t SourceFolder = 0;   // the number of the source folder being walked

    // From the walk's statx of a plain file. LinkCount -1: not known, asked of the file system.
    int32_t LinkCount = -1;     // st_nlink
    uint64_t Device = 0;        // the file's own st_dev
    uint64_t Inode = 0;
    uint32_t Uid = 0;
    // Plain file: a descriptor of its folder, open for the call, or -1 when the lister has none.
    int FolderFd = -1;

    // The file whose bytes are read: the file itself, or a member's extracted copy.
    std::string_view ContentPath() const { return Kind == ArchiveKind::PlainFile ? Path : TempPath; }
};
