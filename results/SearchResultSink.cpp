/*
 * Writes the groups and files of a search into the result grid as tree rows. The engine adds a
 * group first, gets that row's number back as its id, and passes the id in for the group's files
 * and later corrections. Fields left empty in the data write no cell, so the row then has no value
 * under that key.
 */
#include "results/SearchResultSink.h"

ResultSink::GroupId SearchResultSink::AddGroup(const GroupRowData& group)
{
    TreeGridStore& grid = m_rows.Grid();
    const ResultCellKeys& k = m_rows.Keys();
    // Looked up with the first group and then kept, so the root row must stay the same for the
    // life of this sink.
    if (m_root == NoRow)
        m_root = grid.firstChild(NoRow);
    // A date group stores the date itself, not its text, so the group level can be sorted
    // numerically and drawn with the date format.
    const RowId row = grid.addRow(m_root, group.TreeDate ? dateCell(*group.TreeDate) : CellValue(group.Text));
    m_rows.ShowReadable(row, ResultRows::TreeColumn, group.Text);
    grid.setCell(row, k.anz, group.Count);
    grid.setCell(row, k.size, group.Size);
    grid.setBackColor(row, group.BackColour);
    if (group.SizeG)
        grid.setCell(row, k.sizeG, *group.SizeG);
    if (group.Date)
        grid.setCell(row, k.date, dateCell(*group.Date));
    if (group.DateE)
        grid.setCell(row, k.dateE, dateCell(*group.DateE));
    if (group.Attr2)
        grid.setCell(row, k.attr2, *group.Attr2);
    if (group.SourceFolder)
        grid.setItemData(row, *group.SourceFolder);
    return static_cast<GroupId>(row);
}

void SearchResultSink::AddFile(GroupId group, const FileRowData& file)
{
    TreeGridStore& grid = m_rows.Grid();
    const ResultCellKeys& k = m_rows.Keys();
    const RowId row = grid.addRow(rowOf(group), file.Text);
    grid.setCell(row, k.path, file.Path);
    m_rows.ShowReadable(row, ResultRows::TreeColumn, file.Text);
    m_rows.ShowReadable(row, ResultRows::PathColumn, file.Path);
    // ResultFileCommands takes a value above 0 here as the mark of an archive member.
    grid.setCell(row, k.archiv, static_cast<int32_t>(file.Archiv));
    if (file.PathA) {
        grid.setCell(row, k.pathA, *file.PathA);
        m_rows.ShowReadable(row, ResultRows::ArchivePathColumn, *file.PathA);
    }
    if (file.ForeColour)
        grid.setForeColor(row, *file.ForeColour);
    if (file.Size)
        grid.setCell(row, k.size, *file.Size);
    if (file.Date)
        grid.setCell(row, k.date, dateCell(*file.Date));
    if (file.DateE)
        grid.setCell(row, k.dateE, dateCell(*file.DateE));
    if (file.Attr)
        grid.setCell(row, k.attr, *file.Attr);
    if (file.Attr2)
        grid.setCell(row, k.attr2, *file.Attr2);
    if (file.Owner)
        grid.setCell(row, k.owner, *file.Owner);
    if (file.Hardlinks)
        grid.setCell(row, k.hardlinks, *file.Hardlinks);
    if (file.Id)
        grid.setCell(row, k.id, *file.Id);
}

// Overwrites the count and size that AddGroup wrote, for a group whose files have changed since.
void SearchResultSink::SetGroupTotals(GroupId group, int32_t count, int64_t size)
{
    TreeGridStore& grid = m_rows.Grid();
    grid.setCell(rowOf(group), m_rows.Keys().anz, count);
    grid.setCell(rowOf(group), m_rows.Keys().size, size);
}

void SearchResultSink::SetGroupSourceFolder(GroupId group, int32_t sourceFolder)
{
    m_rows.Grid().setItemData(rowOf(group), sourceFolder);
}

// Local times are turned into UTC milliseconds before they become a date cell.
CellValue SearchResultSink::dateCell(LocalDateTime when)
{
    return CellValue::fromDateMs(m_dates.utcMs(when));
}
