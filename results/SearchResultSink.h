#pragma once

#include "platform/z_Filesystem.h"
#include "results/ResultRows.h"
#include "search/ResultSink.h"

// The search's rows written into the result grid: group rows below the root row (which must exist),
// file rows below their group, each with the cells of ResultCellKeys. A group's id is its row.
class SearchResultSink : public ResultSink {
public:
    explicit SearchResultSink(ResultRows& rows) : m_rows(rows) {}

    GroupId AddGroup(const GroupRowData& group) override;
    void AddFile(GroupId group, const FileRowData& file) override;
    void SetGroupTotals(GroupId group, int32_t count, int64_t size) override;
    void SetGroupSourceFolder(GroupId group, int32_t sourceFolder) override;

    static RowId rowOf(GroupId group) { return static_cast<RowId>(group); }

private:
    CellValue dateCell(LocalDateTime when);

    ResultRows& m_rows;
    z_Filesystem::LocalDateConverter m_dates;
    RowId m_root = NoRow;
};
