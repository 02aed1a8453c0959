/*
 * Sets the check state of the files in each duplicate group, by position, by comparing a value, or
 * uniformly. Most rules build a small visitor and pass it to a SelectionWalk, which announces a
 * group before its files, so the visitors can prepare or reset their per-group state in Group and
 * decide in File. The last two rules touch a few rows directly, without a walk, and so refresh the
 * group rows and the counter themselves. Check value 1 means checked throughout, and any other
 * value is treated as unchecked.
 */
#include "actions/GroupSelectionRules.h"

#include "core/Trap.h"
#include "core/z_Translate.h"

#include <QScopeGuard>
#include <limits>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";

QString selectingText(int textId)
{
    return TL(textId, QStringLiteral("Bitte warten, die Dateien werden ausgewählt..."));
}

// The first or the last file of every group in one state, all others in the other.
class PositionVisitor : public SelectionVisitor {
public:
    PositionVisitor(ResultRows& rows, bool last, bool keptChecked) : m_rows(rows), m_last(last), m_keptChecked(keptChecked)
    {
    }
    // Must run before the group's files, since File compares each of them with the row stored
    // here.
    void Group(RowId group) override
    {
        TreeGridStore& grid = m_rows.Grid();
        m_kept = m_last ? grid.lastChild(group) : grid.firstChild(group);
    }
    // The two comparisons cover both kinds of rule. With m_keptChecked false, the kept file gives
    // true == false and is unchecked, and the others give false == false and are checked; with
    // true it is the other way round.
    void File(RowId file) override { SetFileChecked(m_rows, file, (file == m_kept) == m_keptChecked); }

private:
    ResultRows& m_rows;
    bool m_last;
    bool m_keptChecked;
    RowId m_kept = NoRow;
};

// Keeps the file of the best value of every group unchecked and checks the others. Only a strictly
// better value replaces the kept file, so the earliest of equal files stays kept.
template <class ValueOf>
class BestValueVisitor : public SelectionVisitor {
public:
    BestValueVisitor(ResultRows& rows, ValueOf valueOf, bool lowestIsBest)
        : m_rows(rows), m_valueOf(valueOf), m_lowestIsBest(lowestIsBest)
    {
    }
    // Forgets the kept file of the group before, so values are never compared across groups.
    void Group(RowId) override { m_kept = NoRow; }
    void File(RowId file) override
    {
        const int64_t value = m_valueOf(file);
        // The first file is kept whatever its value, so the leftover m_keptValue plays no part and
        // even the lowest possible number is accepted.
        if (m_kept == NoRow) {
            keep(file, value);
            return;
        }
        // With the lowest as best and the values 5, 3, 3, the 5 is kept first, then checked again
        // when the first 3 replaces it; the second 3 is not lower and is checked. Only the first 3
        // ends unchecked.
        if (m_lowestIsBest ? value < m_keptValue : value > m_keptValue) {
            // No state test is needed, because keep() left this file unchecked.
            m_rows.File_Select(m_kept, true);
            keep(file, value);
        } else {
            SetFileChecked(m_rows, file, true);
        }
    }

private:
    // Unchecks the file at once, so the group is right for the files met so far even if the walk
    // stops here.
    void keep(RowId file, int64_t value)
    {
        m_kept = file;
        m_keptValue = value;
        SetFileChecked(m_rows, file, false);
    }

    ResultRows& m_rows;
    ValueOf m_valueOf;
    bool m_lowestIsBest;
    RowId m_kept = NoRow;
    int64_t m_keptValue = 0;
};

class EachVisitor : public SelectionVisitor {
public:
    EachVisitor(ResultRows& rows, bool select) : m_rows(rows), m_select(select) {}
    void File(RowId file) override { SetFileChecked(m_rows, file, m_select); }

private:
    ResultRows& m_rows;
    bool m_select;
};

class InvertVisitor : public SelectionVisitor {
public:
    explicit InvertVisitor(ResultRows& rows) : m_rows(rows) {}
    // A file is met once per walk, so it is flipped exactly once.
    void File(RowId file) override { m_rows.File_Select(file, m_rows.Grid().check(file) != 1); }

private:
    ResultRows& m_rows;
};

}  // namespace

// Skips File_Select for a file that already has the wanted state, so rules can call this for every
// file and only real changes go through.
void SetFileChecked(ResultRows& rows, RowId file, bool select)
{
    if ((rows.Grid().check(file) == 1) != select)
        rows.File_Select(file, select);
}

GroupSelectionRules::GroupSelectionRules(ResultRows& rows, WalkYield yield) : m_rows(rows), m_yield(std::move(yield)) {}

void GroupSelectionRules::SelectEachDuplicate(bool select)
{
    ZxTrap("SelectEachDuplicate", Module, [&] {
        // No test for an empty result: busy mode comes and goes and nothing changes.
        EachVisitor visitor(m_rows, select);
        SelectionWalk(m_rows, m_yield)
            .Run(TL(3739, QStringLiteral("Bitte warten, Dateiauswahl wird geändert...")), SelectionWalk::VisitThenYield,
                 visitor);
    }, select);
}

void GroupSelectionRules::selectByPosition(const char* procedure, int textId, Position position, bool keptChecked)
{
    ZxTrap(procedure, Module, [&] {
        if (SelectionWalk::RowCount(m_rows.Grid()) < 2)
            return;
        PositionVisitor visitor(m_rows, position == Position::Last, keptChecked);
        // A stop comes after a row was handled, so the last group may be done only in part: its
        // remaining files keep their former state.
        SelectionWalk(m_rows, m_yield).Run(selectingText(textId), SelectionWalk::VisitThenYield, visitor);
    });
}

// This rule and the next three differ only in the kept position and its state: keptChecked true
// checks that one file alone, false checks all the others.
void GroupSelectionRules::SelectOnlyTheFirst()
{
    selectByPosition("SelectOnlyTheFirst", 3885, Position::First, true);
}

void GroupSelectionRules::SelectOnlyTheLast()
{
    selectByPosition("SelectOnlyTheLast", 3886, Position::Last, true);
}

void GroupSelectionRules::SelectAllButNotTheFirst()
{
    selectByPosition("SelectAllButNotTheFirst", 3740, Position::First, false);
}

void GroupSelectionRules::SelectAllButNotTheLast()
{
    selectByPosition("SelectAllButNotTheLast", 3741, Position::Last, false);
}

// Turns the chosen value into a function from file to number and lets BestValueVisitor compare the
// results. lowestIsBest says which end is spared from checking.
void GroupSelectionRules::selectAllButBest(const char* procedure, Value value, bool lowestIsBest)
{
    ZxTrap(procedure, Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        if (SelectionWalk::RowCount(grid) < 2)
            return;
        const ResultCellKeys& keys = m_rows.Keys();
        SelectionWalk walk(m_rows, m_yield);
        const QString busyText = selectingText(3742);
        // Generic because every case below passes a lambda of its own type, and the visitor is a
        // template over that type.
        auto run = [&](auto valueOf) {
            BestValueVisitor visitor(m_rows, valueOf, lowestIsBest);
            walk.Run(busyText, SelectionWalk::YieldThenVisit, visitor);
        };
        switch (value) {
        case Value::Date:
            // A missing date is older than every date; files of a group carry dates all or none.
            run([&](RowId file) {
                return grid.hasCell(file, keys.date) ? grid.cellInt(file, keys.date)
                                                     : std::numeric_limits<int64_t>::min();
            });
            break;
        case Value::PathLength:
            // Measures the path cell alone; the length of the file name is not added.
            run([&](RowId file) { return grid.cellTextLength(file, keys.path); });
            break;
        case Value::NameLength:
            run([&](RowId file) { return grid.cellTextLength(file, TextKey); });
            break;
        case Value::Size:
            run([&](RowId file) { return m_rows.File_GetSize(file); });
            break;
        }
    }, lowestIsBest);
}

// The flag is turned round because the newest file has the highest date, whereas the shortest and
// smallest rules want the lowest value.
void GroupSelectionRules::SelectAllButNotTheNewestOldest(bool newest)
{
    selectAllButBest("SelectAllButNotTheNewestOldest", Value::Date, !newest);
}

void GroupSelectionRules::SelectAllButNotTheShortestLongestFilePath(bool shortest)
{
    selectAllButBest("SelectAllButNotTheShortestLongestFilePath", Value::PathLength, shortest);
}

void GroupSelectionRules::SelectAllButNotTheShortestLongestFileName(bool shortest)
{
    selectAllButBest("SelectAllButNotTheShortestLongestFileName", Value::NameLength, shortest);
}

void GroupSelectionRules::SelectAllButNotTheSmallestBiggest(bool smallest)
{
    selectAllButBest("SelectAllButNotTheSmallestBiggest", Value::Size, smallest);
}

void GroupSelectionRules::SelectInvert()
{
    ZxTrap("SelectInvert", Module, [&] {
        if (SelectionWalk::RowCount(m_rows.Grid()) < 2)
            return;
        InvertVisitor visitor(m_rows);
        // The yield comes first, so after a stop the files from that row on are not inverted.
        SelectionWalk(m_rows, m_yield).Run(selectingText(3743), SelectionWalk::YieldThenVisit, visitor);
    });
}

void GroupSelectionRules::SelectMarkedFiles()
{
    ZxTrap("SelectMarkedFiles", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        const bool redrawWas = grid.redraw();
        grid.setRedraw(false);
        // Runs on every way out, also when nothing is highlighted, and restores the redraw state
        // found at the start instead of simply switching it on.
        const auto closing = qScopeGuard([&] {
            grid.setRedraw(redrawWas);
            m_rows.ShowDupCount();
        });
        const uint32_t count = grid.highlightedCount();
        for (uint32_t i = 0; i < count; ++i) {
            const RowId row = grid.highlightedAt(i);
            // Highlighted group rows are passed over; they do not stand for their files.
            if (grid.level(row) == RowLevelFile && grid.check(row) != 1) {
                m_rows.File_Select(row, true);
                // No walk refreshes the group here, so it is done after each changed file,
                // repeatedly if several lie in one group.
                m_rows.Report_Set_Group_Checkbox_Image(grid.parent(row));
            }
        }
    });
}

void GroupSelectionRules::File_SelectAllOtherFilesFromThisFolder()
{
    ZxTrap("File_SelectAllOtherFilesFromThisFolder", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        const RowId row = m_rows.ActingRow();
        if (row == NoRow || grid.level(row) != RowLevelFile)
            return;
        const RowId group = grid.parent(row);
        // Sets the acting file and its siblings in one pass; in a group of one file, that file
        // just ends unchecked.
        for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file))
            SetFileChecked(m_rows, file, file != row);
        m_rows.Report_Set_Group_Checkbox_Image(group);
        m_rows.ShowDupCount();
    });
}
