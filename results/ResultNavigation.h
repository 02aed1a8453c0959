#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <cstdint>
#include <optional>

class ResultRows;

// Finding text among the result rows, jumping between groups, and expanding or collapsing groups
// by a rule. The find and the jumps answer the row to show (NoRow: nothing to show); the window
// shows it. The walks run in busy mode and can be stopped; every way out restores the default
// numbering and leaves busy mode.
class ResultNavigation {
public:
    explicit ResultNavigation(ResultRows& rows) : m_rows(rows) {}

    // Which cells the find looks at besides the row text.
    struct FindColumns {
        bool path = false;   // column 2 shown
        bool pathA = false;  // column 3 shown and archives were searched
    };
    // From the row after the start row to the last, then once from the top up to the start row;
    // the earliest matching row of a pass wins.
    RowId SucheStarten(const QString& text, FindColumns columns) const;
    // The previous or next group; from the root the first group; no wrap-around.
    RowId Group_JumpNext(bool previous) const;
    // The previous or next expanded group beside the start row's group; from the root the first
    // group forwards, nothing backwards.
    RowId Group_JumpNextOpen(bool previous) const;
    void AufundZuklappen(bool expand);
    // Expands the groups whose rule holds and collapses the others: minFiles >= 1 more than minFiles
    // files; else by the check value (checked and unchecked: not 0; checked: 1; unchecked: 0; neither:
    // at least two files not ticked).
    void Expand_Groups(bool checkedTest, bool uncheckedTest, int32_t minFiles);

    // The answer to "more than x files" (command 223) as minFiles: a whole number of 1 or more;
    // anything else (no number, 0 or less, which would pick another rule) does nothing.
    static std::optional<int32_t> MoreThanFilesAnswer(const QString& answer);

    // The start row of the find and the jumps: current, else first highlighted, else the root.
    RowId StartRow() const;

private:
    bool expandRule(RowId group, bool checkedTest, bool uncheckedTest, int32_t minFiles) const;
    template <class Body>
    void walk(const char* procedure, const QString& message, Body&& body);

    ResultRows& m_rows;
};
