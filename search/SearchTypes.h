#pragma once

#include "platform/z_Filesystem.h"

#include <array>
#include <cstdint>

// The file properties that make two files duplicates; index of the criteria check boxes.
enum SearchCriterion : int32_t {
    CriterionName = 0,        // the name without its extension
    CriterionExtension = 1,
    CriterionSize = 2,
    CriterionContent = 3,     // byte by byte
    CriterionModified = 4,
    CriterionCreated = 5,
    CriterionAttributes = 6,
    CriterionHardlink = 7,
};
inline constexpr int SearchCriterionCount = 8;

// 1 = the criterion is on.
using SearchCriteria = std::array<uint8_t, SearchCriterionCount>;

// What a group row shows and how the first result column is titled.
enum GroupModeValue : int32_t {
    GroupByNone = -1,
    GroupByBaseName = 0,
    GroupByName = 1,
    GroupByExtension = 2,
    GroupBySize = 3,
    GroupByModified = 4,
    GroupByCreated = 5,
    GroupByAttributes = 6,
    GroupByHardlink = 7,
};

// Which cells the grouping writes on file rows and on group rows.
struct ResultCellFlags {
    bool FileRowDate = false;
    bool FileRowDateE = false;
    bool FileRowAttr = false;
    bool FileRowSize = false;
    bool GroupRowDate = false;
    bool GroupRowDateE = false;
    bool GroupRowAttr2 = false;
    bool GroupRowSizeG = false;

    bool operator==(const ResultCellFlags&) const = default;
};

enum class ArchiveKind : int32_t { PlainFile = 0, ZipMember = 1, RarMember = 2 };

// The outcome of one content comparison; everything but 0 counts as "not equal". The seek and rewind
// failures (8, 9, 12, 13) belong to position-based reading; reads at an offset cannot fail that way,
// so here they never occur, but the numbers keep their meaning.
enum CompareResult : int32_t {
    CompareEqual = 0,
    CompareDifferent = 1,
    CompareStopped = 2,          // cancel or skip
    CompareUnexpectedError = 3,
    CompareOpenFailed1 = 4,
    CompareOpenFailed2 = 5,
    CompareReadFailed1 = 6,
    CompareReadFailed2 = 7,
    CompareEndSeekFailed1 = 8,
    CompareEndSeekFailed2 = 9,
    CompareEndReadFailed1 = 10,
    CompareEndReadFailed2 = 11,
    CompareRewindFailed1 = 12,
    CompareRewindFailed2 = 13,
};

// The failures of opening or reading one of the pair: odd numbers name the second file.
inline bool FirstFileFailed(CompareResult result)
{
    return result >= CompareOpenFailed1 && result <= CompareRewindFailed2 && result % 2 == 0;
}
inline bool SecondFileFailed(CompareResult result)
{
    return result >= CompareOpenFailed1 && result <= CompareRewindFailed2 && result % 2 == 1;
}

// File times are z_Filesystem::LocalDateTime: local seconds since 1899-12-30.
using LocalDateTime = z_Filesystem::LocalDateTime;
inline constexpr LocalDateTime SecondsPerDay = 86400;

// The date alone, for "whole days" comparisons.
inline LocalDateTime WholeDay(LocalDateTime when)
{
    const LocalDateTime days = when >= 0 ? when / SecondsPerDay : (when - SecondsPerDay + 1) / SecondsPerDay;
    return days * SecondsPerDay;
}

// The counters of one run, shown by the search panel.
struct SearchStatistics {
    int64_t FilesChecked = 0;
    int64_t FoldersChecked = 0;
    int64_t FilesTotal = 0;
    int64_t Groups = 0;
    int64_t Comparisons = 0;
    int64_t Archives = 0;
    int32_t DuplicateFiles = 0;
    int64_t DuplicateBytes = 0;
    double StartTime = 0;  // OLE days
};
