/*
 * Finds text in the result tree, picks the group to jump to, and expands or collapses groups by
 * rule. The tree has a root row, groups below it and files below those. The find and the jumps
 * begin at StartRow and return a row, while AufundZuklappen and Expand_Groups change the grid
 * inside walk, which brackets them with busy mode and the status text. Both of these loops ask the
 * shared progress stepper at each group whether to stop.
 */
#include "results/ResultNavigation.h"

#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "results/ResultRows.h"

#include <QScopeGuard>
#include <algorithm>

using z_Translate::TL;

namespace {

constexpr char Module[] = "frmDuplikateSuchen";

}  // namespace

RowId ResultNavigation::StartRow() const
{
    const TreeGridStore& grid = m_rows.Grid();
    const RowId acting = m_rows.ActingRow();
    return acting != NoRow ? acting : grid.firstChild(NoRow);
}

// Works on row numbers, so the default numbering is set first. With 10 rows and start row 6 it
// searches 7 to 9, then 0 to 6, which puts the start row in the last range tried.
RowId ResultNavigation::SucheStarten(const QString& text, FindColumns columns) const
{
    return ZxTrap("SucheStarten", Module, [&]() -> RowId {
        TreeGridStore& grid = m_rows.Grid();
        grid.setDefaultNumbering();
        const int64_t count = grid.rowCount();
        if (count < 2 || text.isEmpty())
            return NoRow;
        const ResultCellKeys& k = m_rows.Keys();
        const auto firstIn = [&](int64_t from, int64_t to) {
            int64_t found = grid.find(from, to, text, FindMode::Contains);
            // A later column cannot beat a hit on the first row of the range.
            const auto searchKey = [&](KeyId key) {
                if (found == from)
                    return;
                // The range ends at the best hit so far, so a later column wins only with an
                // earlier row: after a text hit on 8, the path is searched up to 8, and a hit on 5
                // replaces it.
                const int64_t hit = grid.find(from, found < 0 ? to : found, text, FindMode::Contains, key);
                if (hit >= 0 && (found < 0 || hit < found))
                    found = hit;
            };
            if (columns.path)
                searchKey(k.path);
            if (columns.pathA)
                searchKey(k.pathA);
            return found;
        };
        const RowId start = StartRow();
        int64_t from = start == NoRow ? 0 : grid.numberOf(start) + 1;
        // When the start row is the last one, the first pass covers the whole list, and a from of
        // 0 then skips the second.
        if (from >= count)
            from = 0;
        int64_t found = firstIn(from, count - 1);
        if (found < 0 && from > 0)
            found = firstIn(0, from - 1);
        return found < 0 ? NoRow : grid.rowAt(found);
    }, text);
}

RowId ResultNavigation::Group_JumpNext(bool previous) const
{
    const TreeGridStore& grid = m_rows.Grid();
    const RowId start = StartRow();
    if (start == NoRow)
        return NoRow;
    switch (grid.level(start)) {
    case RowLevelRoot:
        return grid.firstChild(start);
    case RowLevelGroup:
        return previous ? grid.previousSibling(start) : grid.nextSibling(start);
    default: {
        const RowId group = grid.parent(start);
        return previous ? grid.previousSibling(group) : grid.nextSibling(group);
    }
    }
}

RowId ResultNavigation::Group_JumpNextOpen(bool previous) const
{
    return ZxTrap("Group_JumpNextOpen", Module, [&]() -> RowId {
        const TreeGridStore& grid = m_rows.Grid();
        const RowId start = StartRow();
        if (start == NoRow)
            return NoRow;
        if (grid.level(start) == RowLevelRoot)
            return previous ? NoRow : grid.firstChild(start);
        RowId group = grid.level(start) == RowLevelGroup ? start : grid.parent(start);
        // Steps before it tests, so the start row's own group is not the answer even when it is
        // expanded.
        do
            group = previous ? grid.previousSibling(group) : grid.nextSibling(group);
        while (group != NoRow && !grid.expanded(group));
        return group;
    }, previous);
}

// Runs body as a stoppable walk; with fewer than 2 rows it returns before busy mode is entered.
// The guard is created after EnterBusyMode and outlives ZxTrap, so the clean-up also runs when
// body returns early after a stop.
template <class Body>
void ResultNavigation::walk(const char* procedure, const QString& message, Body&& body)
{
    TreeGridStore& grid = m_rows.Grid();
    ResultViewHooks& view = m_rows.View();
    if (grid.rowCount() < 2)
        return;
    view.SetPaneText(1, message + Process().TextEscCancel);
    view.EnterBusyMode();
    m_rows.Progress().Restart();
    const auto closing = qScopeGuard([&] {
        grid.setDefaultNumbering();
        view.LeaveBusyMode();
        view.SetPaneText(1, QString());
    });
    ZxTrap(procedure, Module, body);
}

void ResultNavigation::AufundZuklappen(bool expand)
{
    walk("AufundZuklappen",
         expand ? TL(3697, "Bitte warten, alle Gruppen werden aufgeklappt...")
                : TL(3698, "Bitte warten, alle Gruppen werden zugeklappt..."),
         [&] {
             TreeGridStore& grid = m_rows.Grid();
             const RowId root = grid.firstChild(NoRow);
             const int64_t total = grid.childCount(root);
             int64_t done = 0;
             // Expanding goes from the bottom up, so a stop leaves the lower part open.
             for (RowId group = expand ? grid.lastChild(root) : grid.firstChild(root); group != NoRow;
                  group = expand ? grid.previousSibling(group) : grid.nextSibling(group)) {
                 // The change comes before the step, so the group at which the walk stops has
                 // already been switched.
                 grid.setExpanded(group, expand);
                 if (m_rows.Progress().Step(++done, total))
                     return;
             }
         });
}

// A minFiles of 1 or more overrides both check flags: with 3, a group of 3 files fails and one of
// 4 passes.
bool ResultNavigation::expandRule(RowId group, bool checkedTest, bool uncheckedTest, int32_t minFiles) const
{
    const TreeGridStore& grid = m_rows.Grid();
    if (minFiles >= 1)
        return grid.childCount(group) > static_cast<uint32_t>(minFiles);
    const int check = grid.check(group);
    if (checkedTest && uncheckedTest)
        return check != GroupNoneChecked;
    if (checkedTest)
        return check == GroupAllChecked;
    if (uncheckedTest)
        return check == GroupNoneChecked;
    // Files minus the Sel cell gives those not ticked: 5 files with Sel 3 leave 2 and pass, with
    // Sel 4 they leave 1 and fail.
    return static_cast<int64_t>(grid.childCount(group)) - grid.cellInt(group, m_rows.Keys().Sel) >= 2;
}

void ResultNavigation::Expand_Groups(bool checkedTest, bool uncheckedTest, int32_t minFiles)
{
    walk("Expand_Groups", TL(3747, "Bitte warten, Gruppen werden geöffnet..."), [&] {
        TreeGridStore& grid = m_rows.Grid();
        const RowId root = grid.firstChild(NoRow);
        const int64_t total = grid.childCount(root);
        int64_t done = 0;
        for (RowId group = grid.lastChild(root); group != NoRow; group = grid.previousSibling(group)) {
            // Here the step comes first, so the group at which the walk stops keeps its state.
            if (m_rows.Progress().Step(++done, total))
                return;
            grid.setExpanded(group, expandRule(group, checkedTest, uncheckedTest, minFiles));
        }
    });
}

std::optional<int32_t> ResultNavigation::MoreThanFilesAnswer(const QString& answer)
{
    const std::optional<int32_t> number = StoredValue::wholeNumber(answer.trimmed());
    if (!number || *number < 1)
        return std::nullopt;
    return number;
}
