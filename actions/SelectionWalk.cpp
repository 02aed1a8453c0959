/*
 * Leads a visitor over the groups and files of the result and wraps this in busy mode, with redraw
 * off. Run sets up the view and installs a guard that undoes the setup on every exit, then passes
 * control to forward or backward. Both call yield() once per group or file row and return as soon
 * as it answers true.
 */
#include "actions/SelectionWalk.h"

#include "core/ProcessState.h"

#include <QScopeGuard>

// The yield function is held by reference and must outlive the walk.
SelectionWalk::SelectionWalk(ResultRows& rows, const WalkYield& yield) : m_rows(rows), m_yield(yield) {}

int64_t SelectionWalk::RowCount(TreeGridStore& grid)
{
    // Other commands list only the groups for a while; the rules reach every row.
    grid.setDefaultNumbering();
    return grid.rowCount();
}

bool SelectionWalk::yield()
{
    // Counted before the call, so the first report is 1. The root is in the total but never
    // yielded: one group with two files reports 1 to 3 of 4.
    ++m_done;
    return m_yield ? m_yield(m_done, m_total) : m_rows.Progress().Step(m_done, m_total);
}

void SelectionWalk::Run(const QString& busyText, Order order, SelectionVisitor& visitor)
{
    TreeGridStore& grid = m_rows.Grid();
    ResultViewHooks& view = m_rows.View();
    m_total = RowCount(grid);
    m_done = 0;
    view.EnterBusyMode();
    const bool redrawWas = grid.redraw();
    grid.setRedraw(false);
    view.SetPaneText(1, busyText + Process().TextEscCancel);
    if (!m_yield)
        m_rows.Progress().Restart();

    // Shared with forward() by reference, so the guard can refresh the group in which the walk
    // ended. It stays NoRow in a backward walk, which refreshes each group itself.
    RowId current = NoRow;
    const auto closing = qScopeGuard([&] {
        if (current != NoRow)
            m_rows.Report_Set_Group_Checkbox_Image(current);
        m_rows.ShowDupCount();
        view.SetPaneText(1, QString());
        grid.setRedraw(redrawWas);
        view.LeaveBusyMode();
    });
    if (order == Backward)
        backward(visitor);
    else
        forward(order, visitor, current);
}

void SelectionWalk::forward(Order order, SelectionVisitor& visitor, RowId& current)
{
    TreeGridStore& grid = m_rows.Grid();
    const bool yieldFirst = order == YieldThenVisit;
    const RowId root = grid.firstChild(NoRow);
    if (root == NoRow)
        return;
    for (RowId group = grid.firstChild(root); group != NoRow; group = grid.nextSibling(group)) {
        // A stop here leaves current on the group before, which the guard then refreshes.
        if (yieldFirst && yield())
            return;
        // The group before is complete only now, so its check value is refreshed on moving to the
        // next.
        if (current != NoRow)
            m_rows.Report_Set_Group_Checkbox_Image(current);
        current = group;
        visitor.Group(group);
        if (!yieldFirst && yield())
            return;
        for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file)) {
            if (yieldFirst && yield())
                return;
            visitor.File(file);
            if (!yieldFirst && yield())
                return;
        }
    }
}

void SelectionWalk::backward(SelectionVisitor& visitor)
{
    TreeGridStore& grid = m_rows.Grid();
    const RowId root = grid.firstChild(NoRow);
    if (root == NoRow)
        return;
    // A group changes only when its own row is met, all at once, so a stop leaves no group half done.
    for (RowId group = grid.lastChild(root); group != NoRow; group = grid.previousSibling(group)) {
        for (RowId file = grid.lastChild(group); file != NoRow; file = grid.previousSibling(file)) {
            if (yield())
                return;
            visitor.File(file);
        }
        if (yield())
            return;
        // The visitor may still change files of the group here, so the refresh has to follow it.
        visitor.Group(group);
        m_rows.Report_Set_Group_Checkbox_Image(group);
    }
}
