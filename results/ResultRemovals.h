#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <functional>

class ResultRows;

// The seven commands that take entries out of the result list without touching a file. Each runs
// in busy mode from the last row up, one progress step per row (a stop leaves the rows not yet
// visited as they are), settles each group it passes (its "anz" and check value, or the group goes
// when no file is left) and ends with the counters shown and busy mode left, also after an error.
// Rows are held by identity, so a removal never shifts the rows still to come.
class ResultRemovals {
public:
    explicit ResultRemovals(ResultRows& rows) : m_rows(rows) {}

    void Delete_GroupsWithLessThan2Files();
    // Every file in the folder or below it; an archive member counts by the folder of its archive.
    // Paths compare case-sensitively, with or without a trailing "/".
    void File_RemoveFromSameFolder(const QString& folder);
    void Report_RemoveSelectedFiles();
    // Plain files that no longer exist; archive members are never tested.
    void File_CheckExistAndRemove();
    // The highlighted file rows, taken as a snapshot before the first removal.
    void RemoveMarkedFiles();
    void RemoveGroup_Selected();
    // Groups whose files all carry one non-empty "id" (hard links of one file).
    void RemoveGroup_IfHardlinkOnly();

private:
    struct Visitor {
        std::function<bool(RowId file)> removeFile;
        // Called after the group's files; true removes the group with what is left in it.
        std::function<bool(RowId group)> removeGroup;
    };
    template <class Body>
    void frame(const char* procedure, const QString& message, Body&& body);
    // The walk of the whole tree from the last row up: a group after its files.
    void walkBackward(const Visitor& visitor);
    void settle(RowId group);
    // The highlighted rows of one level as identities, last first.
    std::vector<RowId> highlightedRows(int level) const;

    ResultRows& m_rows;
};
