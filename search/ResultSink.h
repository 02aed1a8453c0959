#pragma once

#include "search/SearchTypes.h"

#include <QString>
#include <cstdint>
#include <optional>

inline constexpr uint32_t GroupRowBackColour = 0xF9F9EB;       // OLE colour 0x00BBGGRR
inline constexpr uint32_t ArchiveMemberForeColour = 0xCF3603;

// A group row as the grouping writes it: its text and the cells the run's flags ask for. Absent
// optional cells are not written.
struct GroupRowData {
    QString Text;
    int32_t Count = 0;                      // "anz"
    int64_t Size = 0;                       // "size": total real size of its files
    uint32_t BackColour = GroupRowBackColour;
    std::optional<int64_t> SizeG;           // "sizeG"
    std::optional<LocalDateTime> Date;      // "date"
    std::optional<LocalDateTime> DateE;     // "dateE"
    std::optional<LocalDateTime> TreeDate;  // "__Tree": the caption's sort value in the date modes
    std::optional<QString> Attr2;           // "attr2"
    std::optional<int32_t> SourceFolder;    // item data (GroupSourceFolder), only while asked for
};

// A file row below a group row.
struct FileRowData {
    QString Text;                           // name with extension
    ArchiveKind Archiv = ArchiveKind::PlainFile;
    QString Path;                           // "path": folder, or the archive's path for a member
    std::optional<QString> PathA;           // "pathA": a member's folder inside the archive
    std::optional<uint32_t> ForeColour;
    std::optional<int64_t> Size;            // "size"
    std::optional<LocalDateTime> Date;      // "date"
    std::optional<LocalDateTime> DateE;     // "dateE"
    std::optional<int32_t> Attr;            // "attr"
    std::optional<QString> Attr2;           // "attr2"
    std::optional<QString> Owner;           // "owner"
    std::optional<int32_t> Hardlinks;       // "hardlinks"
    std::optional<QString> Id;              // "id"
};

// Where the search writes its result rows; the result window implements it with the result store's
// row primitives. The engine keeps its own group table and never reads rows back.
class ResultSink {
public:
    using GroupId = int32_t;
    virtual ~ResultSink() = default;

    // A group row below the root row; its identity stays valid for the whole run.
    virtual GroupId AddGroup(const GroupRowData& group) = 0;
    virtual void AddFile(GroupId group, const FileRowData& file) = 0;
    // "anz" and "size" of a group that gained a file.
    virtual void SetGroupTotals(GroupId group, int32_t count, int64_t size) = 0;
    virtual void SetGroupSourceFolder(GroupId group, int32_t sourceFolder) = 0;
};
