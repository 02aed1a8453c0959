#pragma once

#include "results/ResultRows.h"

#include <QString>
#include <cstdint>
#include <functional>

// One yield of a walk with done of total rows: lets the window breathe and answers true when the
// walk must stop. Empty means the result rows' own pacer (time slices, RunState).
using WalkYield = std::function<bool(int64_t done, int64_t total)>;

// What a selection rule does with the rows a walk meets.
class SelectionVisitor {
public:
    virtual ~SelectionVisitor() = default;
    virtual void Group(RowId) {}
    virtual void File(RowId file) = 0;
};

// The walk the selection rules share: busy mode with the rule's busy text and the Esc hint, every
// group and file row once, a yield per row, and the closing counters. Whenever the walk leaves a
// group, also on a stop and on a reported error, the group's check value is refreshed from its
// "Sel", so a group never shows a state its files do not hold.
class SelectionWalk {
public:
    enum Order {
        VisitThenYield,  // display order; a stop comes after the row was changed
        YieldThenVisit,  // display order; a stop comes before the row is changed
        Backward,        // from the last row up, a group row after its files; a stop before each row
    };

    SelectionWalk(ResultRows& rows, const WalkYield& yield);

    void Run(const QString& busyText, Order order, SelectionVisitor& visitor);

    // The rows of the result as the walk counts them, the root included; the whole tree is listed
    // afterwards.
    static int64_t RowCount(TreeGridStore& grid);

private:
    bool yield();
    void forward(Order order, SelectionVisitor& visitor, RowId& current);
    void backward(SelectionVisitor& visitor);

    ResultRows& m_rows;
    const WalkYield& m_yield;
    int64_t m_done = 0;
    int64_t m_total = 0;
};
