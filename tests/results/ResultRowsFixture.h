/*
 * Fills a small result grid for the row tests and records what the rows send to their view. The
 * constructor sets the run state to running, prepares the size column and makes the root row; the
 * tests then hang groups below it. The grid, the view and the two duplicate counters are shared
 * between the fixture and the rows, so a test sees changes made by either side. At the end the
 * process error count must be what it was at the start, so each test that uses the fixture also
 * checks that no error was reported.
 */
#pragma once

#include "core/ProcessState.h"
#include "core/RunState.h"
#include "results/ResultRows.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

// Records what the result rows show through the window.
struct RecordingView : ResultViewHooks {
    void SetPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void ShowProgress(int percent) override { progress.push_back(percent); }
    void EnterBusyMode() override { ++busyEntered; }
    void LeaveBusyMode() override { ++busyLeft; }
    void CheckSizeUnitCommand(int32_t unit) override { checkedUnit = unit; }
    void FitColumn(int column) override { fitted.push_back(column); }

    std::map<int, QString> panes;
    std::vector<int> progress;
    int busyEntered = 0;
    int busyLeft = 0;
    // Stays -1 until the rows ask for a check mark.
    int32_t checkedUnit = -1;
    std::vector<int> fitted;
};

// A result grid filled the way the search fills it: a root, groups of files and the totals.
class ResultRowsFixture {
public:
    explicit ResultRowsFixture(bool fileRowSize, int groupMode = 0)
    {
        RunState = RunRunning;
        // Set before any group is added, because addGroup reads both to choose the cells it
        // writes.
        rows.FileRowSize = fileRowSize;
        rows.GroupMode = groupMode;
        rows.Locale = QLocale(QLocale::German, QLocale::Germany);
        // The columns as the grid set-up leaves them for the size column.
        grid.setColumnCount(11);
        grid.column(ResultRows::SizeColumn).key = rows.Keys().size;
        grid.column(ResultRows::SizeColumn).format = CellFormat(QStringLiteral("*###,###,###,##0*;;;"));
        rows.Report_Create_Root_Node();
        root = grid.firstChild(NoRow);
        grid.setExpanded(root, true);
    }

    // A group of files of the given sizes (equal sizes unless file rows carry their own).
    RowId addGroup(const std::vector<int64_t>& sizes, const QString& folder = QStringLiteral("/home/anna"))
    {
        const ResultCellKeys& k = rows.Keys();
        const RowId group = grid.addRow(root);
        grid.setBackColor(group, 0xF9F9EB);
        // Needs at least one size: the first stands for the group.
        grid.setCell(group, k.sizeG, sizes.front());
        if (rows.GroupMode == 3)
            grid.setText(group, sizes.front());
        int64_t total = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const RowId file = grid.addRow(group, QStringLiteral("f%1_%2.txt").arg(group).arg(i));
            grid.setCell(file, k.archiv, 0);
            grid.setCell(file, k.path, folder);
            // Without own sizes each file counts with the first one, so {300, 400} gives a total
            // of 600, not 700.
            const int64_t size = rows.FileRowSize ? sizes[i] : sizes.front();
            if (rows.FileRowSize)
                grid.setCell(file, k.size, size);
            total += size;
            duplicateFiles += 1;
            duplicateBytes += size;
        }
        grid.setCell(group, k.anz, static_cast<int64_t>(sizes.size()));
        grid.setCell(group, k.size, total);
        return group;
    }

    ~ResultRowsFixture() { EXPECT_EQ(Process().ErrorCount, errorsBefore) << "an error was reported"; }

    int32_t errorsBefore = Process().ErrorCount;
    TreeGridStore grid;
    RecordingView view;
    int32_t duplicateFiles = 0;
    int64_t duplicateBytes = 0;
    // Bound to the members above, which therefore have to be declared, and so built, before it.
    ResultRows rows{grid, view, duplicateFiles, duplicateBytes};
    RowId root = NoRow;
};
