/*
 * Keeps what a search reports in memory so that tests can inspect it afterwards. The id returned
 * for a new group is its index in the vector, and later calls use that id to find the group, so
 * groups must never be erased or reordered.
 */
#pragma once

#include "search/ResultSink.h"

#include <vector>

// Result rows as the engine wrote them, in order.
class RecordingResultSink : public ResultSink {
public:
    struct Group {
        GroupRowData row;
        std::vector<FileRowData> files;
        int32_t count = 0;
        int64_t size = 0;
        std::vector<int32_t> sourceFolderChanges;
    };
    std::vector<Group> groups;

    GroupId AddGroup(const GroupRowData& row) override
    {
        // Count and size start from the row; SetGroupTotals later replaces them but leaves the row
        // as first written.
        groups.push_back({row, {}, row.Count, row.Size, {}});
        return static_cast<GroupId>(groups.size() - 1);
    }
    void AddFile(GroupId group, const FileRowData& file) override { groups.at(group).files.push_back(file); }
    void SetGroupTotals(GroupId group, int32_t count, int64_t size) override
    {
        groups.at(group).count = count;
        groups.at(group).size = size;
    }
    void SetGroupSourceFolder(GroupId group, int32_t sourceFolder) override
    {
        groups.at(group).sourceFolderChanges.push_back(sourceFolder);
    }

    std::vector<QString> Names(size_t group) const
    {
        std::vector<QString> names;
        for (const FileRowData& file : groups.at(group).files)
            names.push_back(file.Text);
        return names;
    }
};
