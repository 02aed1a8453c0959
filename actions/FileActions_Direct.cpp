/*
 * Deletes highlighted files, or all plain files of a group but one, directly and without the
 * option dialog. Both routes inspect each path, compare it with its row through MatchesRecord,
 * pass it to Delete_File and drop the row when the answer is empty. File_DeleteOtherFiles only
 * picks the group and asks; AlleLöschen does the work, and first makes sure that the kept file is
 * intact and is not among the files to delete. Redrawing is off while rows go, and a scope guard
 * restores it on every way out.
 */
#include "actions/FileActions.h"

#include "core/MsgBox.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"

#include <QScopeGuard>
#include <cerrno>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";

QString SkippedText(const QString& path, int32_t error)
{
    return TL(4937, QStringLiteral("Die Datei '%1' wurde übersprungen: %2"), path, FileOps::ErrorText(error));
}

}  // namespace

// For single deletions, where the totals, the pane text and the preview must be right after each
// row. AlleLöschen removes its rows itself and brings the group and the totals up to date once at
// the end.
void FileActions::removeDeletedRow(RowId row)
{
    // Read before the removal, while the row still has its parent.
    const RowId group = m_rows.Grid().parent(row);
    m_rows.File_RemoveFromReport(row);
    // A group goes with its last file; one that still has a single file stays.
    if (m_rows.Grid().childCount(group) == 0)
        m_rows.Report_RemoveGroup(group, false);
    else
        m_rows.Report_Set_Group_Checkbox_Image(group);
    m_rows.ShowDupCount();
    m_view.SetPaneText(1, QString());
    m_view.BildLöschen();
}

void FileActions::File_Delete(bool recycle, bool secondFlag)
{
    QString path;
    ZxTrap("File_Delete", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        // Read once, so the whole batch follows the same setting.
        const bool confirm = m_view.Switches().LoeschenBestaetigen;
        // Stable handles in row order, taken before anything is removed.
        std::vector<RowId> highlighted;
        for (uint32_t i = 0; i < grid.highlightedCount(); ++i)
            highlighted.push_back(grid.highlightedAt(i));
        // Removed rows stay as tombstones until the grid draws again: one reset at the end.
        const bool redrawWas = grid.redraw();
        grid.setRedraw(false);
        const auto closing = qScopeGuard([&] { grid.setRedraw(redrawWas); });
        for (auto it = highlighted.rbegin(); it != highlighted.rend(); ++it) {
            const RowId row = *it;
            // The highlight may include group rows and archive rows, which are passed over. A row
            // may also have gone with an earlier step of this loop, so it is tested for being live
            // before anything is read from it.
            if (!grid.isLive(row) || grid.level(row) != RowLevelFile || grid.cellInt(row, m_rows.Keys().archiv) != 0)
                continue;
            path = m_rows.File_GetPathFromNode(row);
            // Any answer but Yes spares this file only; the loop goes on with the next one.
            if (confirm
                && MsgBox::Show(TL(3703, QStringLiteral("Soll die Datei%!%!%1%!%!gelöscht werden?"), path),
                                MsgBox::YesNo | MsgBox::Question)
                       != MsgBox::Yes)
                continue;
            FileEntry file;
            const int32_t found = m_ops.Inspect(path, file);
            if (found == ENOENT) {
                modMain::LogProtokoll(TL(4936, QStringLiteral("NICHT GEFUNDEN: %1"), path));
                removeDeletedRow(row);
                continue;
            }
            QString error;
            // Delete_File is reached only when the inspection succeeded and the entry still
            // matches its row. The other two cases leave the file alone and say why.
            if (found != 0)
                error = SkippedText(path, found);
            else if (!MatchesRecord(row, file))
                error = SkippedText(path, FileChanged);
            else
                error = Delete_File(file, recycle ? 1 : -1);
            // An empty text means the file is gone, so its row goes too. After a failure the row
            // stays and the next file follows.
            if (error.isEmpty())
                removeDeletedRow(row);
            else
                MsgBox::Show(error, MsgBox::Information);
        }
    }, recycle, secondFlag, path);
}

void FileActions::File_DeleteOtherFiles(bool recycle)
{
    ZxTrap("File_DeleteOtherFiles", Module, [&] {
        const TreeGridStore& grid = m_rows.Grid();
        RowId row = grid.currentRow();
        // The current row names the file to keep; without one, the first highlighted row does.
        if (row == NoRow && grid.highlightedCount() > 0)
            row = grid.highlightedAt(0);
        if (row == NoRow || grid.level(row) != RowLevelFile)
            return;
        const RowId group = grid.parent(row);
        // With fewer than two rows there is no other file to delete.
        if (grid.childCount(group) < 2)
            return;
        const QString path = m_rows.File_GetPathFromNode(row);
        // Asked once for the whole group, not for each file.
        if (m_view.Switches().LoeschenBestaetigen
            && MsgBox::Show(TL(3712, QStringLiteral("Sollen alle Dateien außer%!%!%1%!%!in der Gruppe '%2' gelöscht werden?"),
                               path, grid.text(group).toText().trimmed()),
                            MsgBox::YesNo | MsgBox::Question)
                   != MsgBox::Yes)
            return;
        AlleLöschen(group, path, recycle);
    });
}

// Works in two passes: the first only checks and can refuse the whole deletion, the second
// deletes. A refusal therefore leaves every file in place.
void FileActions::AlleLöschen(RowId group, const QString& keptPath, bool recycle)
{
    QString path;
    QString error;
    ZxTrap("AlleLöschen", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        const ResultCellKeys& keys = m_rows.Keys();
        m_view.EnterBusyMode();
        const bool redrawWas = grid.redraw();
        grid.setRedraw(false);
        // Set up right after busy mode begins, so the two refusals below also return the window to
        // normal.
        const auto closing = qScopeGuard([&] {
            m_rows.ShowDupCount();
            grid.setRedraw(redrawWas);
            m_view.LeaveBusyMode();
            m_view.SetPaneText(1, QString());
        });
        // Compares path texts only. The same file reached through another path passes as another
        // file here, which is why aliasOfKept is needed as well.
        auto isOther = [&](RowId row) {
            return grid.cellInt(row, keys.archiv) == 0 && m_rows.File_GetPathFromNode(row) != keptPath;
        };

        // The kept file must be there as the file the search found, and no file to delete may be it
        // through another path (a linked folder, a bind mount) or another name: else nothing goes.
        FileEntry kept;
        RowId keptRow = NoRow;
        for (RowId row = grid.firstChild(group); row != NoRow; row = grid.nextSibling(row))
            if (grid.cellInt(row, keys.archiv) == 0 && m_rows.File_GetPathFromNode(row) == keptPath)
                keptRow = row;
        // The order counts: MatchesRecord needs a valid row and reads the entry that Inspect has
        // just filled.
        if (keptRow == NoRow || m_ops.Inspect(keptPath, kept) != 0 || !MatchesRecord(keptRow, kept)) {
            MsgBox::Show(TL(4942, QStringLiteral("Es wurde nichts gelöscht: Die zu behaltende Datei '%1' ist nicht mehr "
                                                 "unverändert vorhanden."),
                            keptPath),
                         MsgBox::Exclamation);
            return;
        }
        auto aliasOfKept = [&](const FileEntry& file) { return file.SameEntry(kept) || file.SameFile(kept); };
        for (RowId row = grid.firstChild(group); row != NoRow; row = grid.nextSibling(row)) {
            if (!isOther(row))
                continue;
            FileEntry file;
            // A file that cannot be inspected is no reason to refuse here; the second pass reports
            // it by itself.
            if (m_ops.Inspect(m_rows.File_GetPathFromNode(row), file) == 0 && aliasOfKept(file)) {
                MsgBox::Show(TL(4943, QStringLiteral("Es wurde nichts gelöscht: '%1' ist dieselbe Datei wie die zu "
                                                     "behaltende Datei '%2'."),
                                file.Path, keptPath),
                             MsgBox::Exclamation);
                return;
            }
        }

        for (RowId row = grid.firstChild(group); row != NoRow;) {
            // Taken before the row can be removed, since the walk could not go on from a removed
            // row.
            const RowId next = grid.nextSibling(row);
            // Pending input is let through; the deletion runs to its end whatever RunState says.
            m_rows.Progress().Step(0, 0);
            if (!isOther(row)) {
                row = next;
                continue;
            }
            path = m_rows.File_GetPathFromNode(row);
            m_view.SetPaneText(1, QStringLiteral("Lösche: ") + path);
            FileEntry file;
            // Inspected anew, because input let through and open message boxes leave time for
            // changes since the first pass. The alias test is repeated below for the same reason.
            const int32_t found = m_ops.Inspect(path, file);
            if (found == ENOENT) {
                modMain::LogProtokoll(TL(4936, QStringLiteral("NICHT GEFUNDEN: %1"), path));
                m_rows.File_RemoveFromReport(row);
                row = next;
                continue;
            }
            if (found != 0)
                error = SkippedText(path, found);
            else if (!MatchesRecord(row, file) || aliasOfKept(file))
                error = SkippedText(path, FileChanged);
            else
                error = Delete_File(file, recycle ? 1 : -1);
            // After a failure, No keeps the row and goes on, while Yes ends the loop. Files
            // deleted so far stay deleted, and the group is still brought up to date below.
            if (error.isEmpty()) {
                m_rows.File_RemoveFromReport(row);
            } else if (MsgBox::Show(error + TL(3710, QStringLiteral("%!%!Soll der komplette Löschvorgang abgebrochen werden?")),
                                    MsgBox::YesNo | MsgBox::Information,
                                    TL(3711, QStringLiteral("Vorgang abbrechen?")))
                       == MsgBox::Yes) {
                break;
            }
            row = next;
        }
        if (grid.childCount(group) > 0)
            m_rows.Report_Set_Group_Checkbox_Image(group);
        else
            m_rows.Report_RemoveGroup(group, false);
    }, path, error);
}
