/*
 * Turns clicks, key releases, check box edits and mouse releases in the grid into changes of the
 * result rows and calls on the host window. connectHandlers puts the handlers on the view; most of
 * them settle which row is meant, look at its level (root, group or file) and act on that. Check
 * mark changes made here all go through Report_ChangeCheckboxStatus. The attribute, owner and hard
 * link cells are filled when a row is clicked or reached with the arrow keys. Archive members are
 * file rows too, so code that needs a path on disk asks isArchiveMember first.
 */
#include "core/Trap.h"
#include "kit/ui/TreeGridModel.h"
#include "kit/ui/TreeGridView.h"
#include "core/DiskName.h"
#include "platform/FileOwner.h"
#include "platform/ui/z_FilesystemDesktop.h"
#include "platform/z_Filesystem.h"
#include "results/ResultRows.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/ResultGridHost.h"
#include "search/SearchParameters.h"

#include <QScopeGuard>

namespace {

const char* const Module = "frmDuplikateSuchen";

// Not Qt::Key values, in which the up arrow is 0x01000013; the view has to report keys in these
// numbers for tvwPL_KeyUp to match them.
enum KeyCode : int { KeySpace = 32, KeyUp = 38, KeyDown = 40, KeyDelete = 46 };
// Compared with ==, not tested as bits, so a value that combines two buttons matches none of
// these.
enum Button : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ContextMenu : int { MenuGroups = 200, MenuGroup = 250, MenuFile = 300, MenuCompare = 330 };

}  // namespace

// The lambdas capture this, so the ResultGrid must exist for as long as the view can still call
// them.
void ResultGrid::connectHandlers()
{
    TreeGridHandlers& h = tvwPL->handlers();
    h.checkEdited = [this](RowId row, int column, int& newValue) {
        // An edit in another column is ignored and its newValue stays as the view proposed it.
        if (column == 1)
            tvwPL_AfterEditing(row, newValue);
    };
    h.rowClick = [this](RowId row, int) { tvwPL_ItemClick(row); };
    h.rowDblClick = [this](RowId row, int) { tvwPL_ItemDblClick(row); };
    h.cellClick = [this](int64_t displayRow, int column) { tvwPL_GridCellClick(displayRow, column); };
    h.cellDblClick = [this](int64_t displayRow, int column) { tvwPL_GridCellDblClick(displayRow, column); };
    h.keyUp = [this](int keyCode, int shift) { tvwPL_KeyUp(keyCode, shift); };
    h.mouseUp = [this](int button, int shift, QPoint point) { tvwPL_MouseUp(button, shift, point); };
    h.columnTitleClick = [this](int column, int clickValue) { tvwPL_GridColumnTitleClick(column, clickValue); };
    h.expanded = [this](RowId row) { tvwPL_ItemExpanded(row); };
    h.collapsed = [this](RowId row) { tvwPL_ItemCollapsed(row); };
}

RowId ResultGrid::ActingRow() const
{
    // The current row can be one that has since left the store, hence the isLive test before it is
    // used. Callers must be ready for NoRow, the result when nothing is highlighted either.
    const RowId current = m_grid.currentRow();
    if (current != NoRow && m_grid.isLive(current))
        return current;
    return m_grid.highlightedCount() > 0 ? m_grid.highlightedAt(0) : NoRow;
}

bool ResultGrid::isArchiveMember(RowId row) const
{
    return m_grid.cellInt(row, m_rows.Keys().archiv) > 0;
}

void ResultGrid::clearHighlight()
{
    tvwPL->clearHighlight();
}

void ResultGrid::fitWhenAutomatic(int column)
{
    if (m_host.CommandChecked(AutoFitCommand))
        tvwPL->fitColumn(column);
}

// Toggles a row's check mark. A group passes its new state down to its files; a file passes its
// change up to its group's box. The root has no check mark to toggle, but is still highlighted and
// the count still shown.
void ResultGrid::Report_ChangeCheckboxStatus(RowId row)
{
    ZxTrap("Report_ChangeCheckboxStatus", Module, [&] {
        tvwPL->setRedraw(false);
        // Turns redraw on again if a call below throws. The normal path does it earlier, before
        // ShowDupCount, so there setRedraw(true) runs twice.
        const auto redrawOn = qScopeGuard([&] { tvwPL->setRedraw(true); });
        switch (m_grid.level(row)) {
        case RowLevelGroup: {
            // Every state but GroupAllChecked leads to 1, so a partly checked group becomes fully
            // checked rather than empty. With three files of which one is checked, state is 1 and
            // the loop selects the other two.
            const int state = m_grid.check(row) == GroupAllChecked ? 0 : 1;
            m_grid.setCheck(row, state);
            for (RowId file = m_grid.firstChild(row); file != NoRow; file = m_grid.nextSibling(file)) {
                // Files already in the wanted state are passed over, so File_Select runs only for
                // real changes and files checked earlier are not turned bold now.
                if (m_grid.check(file) == state)
                    continue;
                m_rows.File_Select(file, state == 1);
                if (state == 1 && m_ShowUserSelectedBold)
                    m_grid.setBold(file, true);
            }
            break;
        }
        case RowLevelFile:
            if (m_grid.check(row) == 1) {
                m_rows.File_Select(row, false);
            } else {
                m_rows.File_Select(row, true);
                if (m_ShowUserSelectedBold)
                    m_grid.setBold(row, true);
            }
            // Must follow File_Select, because the group's box has to reflect the file's new
            // state.
            m_rows.Report_Set_Group_Checkbox_Image(m_grid.parent(row));
            break;
        default:
            break;
        }
        m_grid.setHighlighted(row, true);
        tvwPL->setRedraw(true);
        m_rows.ShowDupCount();
    }, row);
}

void ResultGrid::tvwPL_AfterEditing(RowId row, int& newValue)
{
    ZxTrap("tvwPL_AfterEditing", Module, [&] {
        if (m_grid.rowCount() < 2)
            return;
        Report_ChangeCheckboxStatus(row);
        // The toggle picks a group's state itself, so the value the view proposed is replaced by
        // the one now stored. The row is tested again because the toggle ran in between. A file
        // keeps the proposed value.
        if (m_grid.isLive(row) && m_grid.level(row) == RowLevelGroup)
            newValue = m_grid.check(row);
    }, row, newValue);
}

void ResultGrid::Report_SelectDeselectFile()
{
    ZxTrap("Report_SelectDeselectFile", Module, [&] {
        const RowId row = ActingRow();
        // Group rows are left alone here; Group_ToggleCheckbox of the window commands is the
        // counterpart for them.
        if (row != NoRow && m_grid.level(row) == RowLevelFile)
            Report_ChangeCheckboxStatus(row);
    });
}

void ResultGrid::Report_ShowFilePathAtStatusbar(RowId row)
{
    ZxTrap("Report_ShowFilePathAtStatusbar", Module, [&] {
        if (row == NoRow || !m_grid.isLive(row))
            return;
        const QLocale& locale = m_rows.Locale;
        // Root and group rows show just this text of column 1; for a file it is the name that gets
        // its folder put in front.
        QString location = m_grid.displayText(row, 1, locale);
        if (m_grid.level(row) == RowLevelFile) {
            const ResultCellKeys& k = m_rows.Keys();
            // Adds a slash only where one is lacking: "/" and "d.txt" give "/d.txt", "/a" and
            // "d.txt" give "/a/d.txt".
            auto joined = [](const QString& folder, const QString& name) {
                return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
            };
            QString folder = m_grid.cell(row, k.path).toText();
            const QString inside = m_grid.cell(row, k.pathA).toText();
            // For a member the folder inside the archive goes between path and name: path "/a/b",
            // inside "c" and name "d.txt" give "/a/b/c/d.txt". A member with no inner folder skips
            // this step.
            if (isArchiveMember(row) && !inside.isEmpty())
                folder = joined(folder, inside);
            location = joined(folder, location);
        }
        m_host.SetPaneText(1, DiskName::forDisplay(location));
    }, row);
}

void ResultGrid::File_ShowAttributes(RowId row)
{
    ZxTrap("File_ShowAttributes", Module, [&] {
        // When attributes are a criterion of the search, the attr2 cell is left as it is.
        if (m_grid.level(row) != RowLevelFile || m_parameters.Has(CriterionAttributes))
            return;
        const ResultCellKeys& k = m_rows.Keys();
        m_grid.setCell(row, k.attr2,
                       z_Filesystem::xFormatFileAttribute(static_cast<int32_t>(m_grid.cellInt(row, k.attr)), false, {}));
        fitWhenAutomatic(8);
    }, row);
}

void ResultGrid::File_ShowOwner(RowId row)
{
    ZxTrap("File_ShowOwner", Module, [&] {
        if (m_grid.level(row) != RowLevelFile)
            return;
        // A member's full path names no file on disk: nothing is asked of the file system for it.
        const QString owner = isArchiveMember(row) ? QString() : modMain::GetFileOwner(m_rows.File_GetPathFromNode(row));
        // Written for members too, whose cell becomes empty text. Nothing is cached: each call
        // asks the file system again.
        m_grid.setCell(row, m_rows.Keys().owner, owner);
        fitWhenAutomatic(9);
    }, row);
}

void ResultGrid::File_ShowHardlinks(RowId row)
{
    ZxTrap("File_ShowHardlinks", Module, [&] {
        if (m_grid.level(row) != RowLevelFile)
            return;
        QString errorText;
        const int32_t links =
            isArchiveMember(row) ? 0 : z_Filesystem::xGetHardlinkCount(m_rows.File_GetPathFromNode(row), errorText);
        // A member gets 0 without a query, since it has no directory entry of its own.
        m_grid.setCell(row, m_rows.Keys().hardlinks, links);
        fitWhenAutomatic(10);
    }, row);
}

void ResultGrid::tvwPL_ItemClick(RowId row)
{
    ZxTrap("tvwPL_ItemClick", Module, [&] {
        // Held off so that the three cells, and the column fits they may cause, are painted
        // together. The three methods ignore rows that are not files, so no level test is needed
        // here.
        tvwPL->setRedraw(false);
        const auto redrawOn = qScopeGuard([&] { tvwPL->setRedraw(true); });
        File_ShowAttributes(row);
        File_ShowOwner(row);
        File_ShowHardlinks(row);
    }, row);
}

void ResultGrid::tvwPL_GridCellClick(int64_t displayRow, int column)
{
    ZxTrap("tvwPL_GridCellClick", Module, [&] {
        // A negative displayRow stands for a click outside the rows and must not reach
        // displayRowAt.
        const RowId row = displayRow < 0 ? NoRow : m_grid.displayRowAt(displayRow);
        if (column > 1 && row != NoRow) {
            File_ShowAttributes(row);
            File_ShowOwner(row);
            File_ShowHardlinks(row);
        }
        // A click on no row leaves the location text as it was.
        Report_ShowFilePathAtStatusbar(row);
        // Runs after a click on no row as well.
        m_host.RefreshPreview();
    }, displayRow, column);
}

void ResultGrid::tvwPL_ItemDblClick(RowId row)
{
    ZxTrap("tvwPL_ItemDblClick", Module, [&] {
        // Files are left to tvwPL_GridCellDblClick, which needs the column to choose its action.
        if (m_grid.level(row) == RowLevelGroup)
            tvwPL->setExpanded(row, !m_grid.expanded(row));
    }, row);
}

void ResultGrid::tvwPL_GridCellDblClick(int64_t displayRow, int column)
{
    ZxTrap("tvwPL_GridCellDblClick", Module, [&] {
        const RowId row = displayRow < 0 ? NoRow : m_grid.displayRowAt(displayRow);
        if (row == NoRow || m_grid.level(row) != RowLevelFile)
            return;
        // Column 1 opens an ordinary file and column 2 shows it in the file manager. For a member
        // column 1 does nothing, and column 2 opens the path from File_GetPathOnlyFromNode
        // instead.
        const bool member = isArchiveMember(row);
        if (column == 1 && !member)
            z_Filesystem::xOpenFile(m_rows.File_GetPathFromNode(row), QString(), false);
        else if (column == 2 && !member)
            z_Filesystem::xShowInExplorer(m_rows.File_GetPathFromNode(row));
        else if (column == 2)
            z_Filesystem::xOpenFile(m_rows.File_GetPathOnlyFromNode(row), QString(), false);
    }, displayRow, column);
}

void ResultGrid::tvwPL_KeyUp(int keyCode, int shift)
{
    ZxTrap("tvwPL_KeyUp", Module, [&] {
        const RowId current = m_grid.currentRow();
        if (current == NoRow || !m_grid.isLive(current))
            return;
        // With several rows highlighted the first of them is acted on, even if the current row is
        // another one; with one or none it is the current row.
        const RowId row = m_grid.highlightedCount() > 1 ? m_grid.highlightedAt(0) : current;
        Report_ShowFilePathAtStatusbar(row);
        switch (m_grid.level(row)) {
        case RowLevelGroup:
            if (keyCode == KeySpace)
                Report_ChangeCheckboxStatus(row);
            else if (keyCode == KeyUp || keyCode == KeyDown)
                m_host.RefreshPreview();
            break;
        case RowLevelRoot:
            m_grid.setHighlighted(row, true);
            break;
        case RowLevelFile:
            if (keyCode == KeyDelete) {
                // A member cannot be deleted on its own; its menu offers no delete either.
                if (!isArchiveMember(row))
                    m_host.File_Delete(false, true);
            } else if (keyCode == KeyUp || keyCode == KeyDown) {
                // The arrow keys move to a row without a click, so the cells that tvwPL_ItemClick
                // would fill are filled here.
                File_ShowAttributes(row);
                File_ShowOwner(row);
                File_ShowHardlinks(row);
                m_host.RefreshPreview();
            } else if (keyCode == KeySpace) {
                Report_ChangeCheckboxStatus(row);
            }
            break;
        default:
            break;
        }
    }, keyCode, shift);
}

void ResultGrid::tvwPL_MouseUp(int button, int shift, QPoint point)
{
    ZxTrap("tvwPL_MouseUp", Module, [&] {
        // The left button is served by the click handlers.
        if (m_grid.rowCount() < 2 || button == LeftButton)
            return;
        const RowId row = tvwPL->rowAt(point);
        if (row == NoRow)
            return;
        // A right click inside the highlighted rows keeps them, so a menu can act on several. With
        // three files highlighted, a right click on one leaves three and opens MenuCompare; on a
        // fourth file it clears them, leaves one and opens MenuFile. Another button keeps them
        // only with a modifier held.
        if ((button == RightButton && !m_grid.highlighted(row)) || (button != RightButton && shift == 0))
            clearHighlight();
        m_grid.setHighlighted(row, true);
        // Set before a menu opens, so that ActingRow gives the commands chosen there the row under
        // the pointer.
        m_grid.setCurrentRow(row);
        m_host.RefreshPreview();
        const int level = m_grid.level(row);
        if (button == RightButton) {
            if (level == RowLevelRoot) {
                m_host.ShowContextMenu(MenuGroups);
            } else if (level == RowLevelGroup) {
                m_host.ShowContextMenu(MenuGroup);
            } else if (m_grid.highlightedCount() > 1) {
                m_host.ShowContextMenu(MenuCompare);
            } else if (isArchiveMember(row)) {
                m_host.Kontextmenu_Datei_ChangeVisible(false);
                // ShowContextMenu returns only when the menu has closed, so the hidden entries
                // come back after use and also if it throws.
                const auto showAgain = qScopeGuard([&] { m_host.Kontextmenu_Datei_ChangeVisible(true); });
                m_host.ShowContextMenu(MenuFile);
            } else {
                m_host.ShowContextMenu(MenuFile);
            }
        } else if (button == MiddleButton && level == RowLevelFile) {
            File_ShowExplorerContextMenu();
        }
    }, button, shift, point.x(), point.y());
}

void ResultGrid::File_ShowExplorerContextMenu()
{
    ZxTrap("File_ShowExplorerContextMenu", Module, [&] {
        const RowId row = ActingRow();
        if (row == NoRow || m_grid.level(row) != RowLevelFile)
            return;
        // The shell needs something that exists on disk, so a member is replaced by the path from
        // File_GetPathOnlyFromNode.
        m_host.ShellContextMenu(isArchiveMember(row) ? m_rows.File_GetPathOnlyFromNode(row)
                                                     : m_rows.File_GetPathFromNode(row));
    });
}
