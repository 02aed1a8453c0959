/*
 * Removes files and groups from the result tree by folder, tick, existence on disk, equal ids,
 * highlight or group size. The public methods run their loops inside frame, which sets up busy
 * mode and progress and refreshes the count display on the way out. Rules that look at every file
 * hand callbacks to walkBackward, which removes matching rows from the bottom up and uses settle
 * to bring the remaining groups up to date. The two highlight methods instead work through a list
 * from highlightedRows.
 */
#include "results/ResultRemovals.h"

#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/z_Filesystem.h"
#include "results/ResultRows.h"

#include <QScopeGuard>

using z_Translate::TL;

namespace {

constexpr char Module[] = "frmDuplikateSuchen";

// The size test keeps the root folder: "/" stays "/", while "/a//" becomes "/a".
QString withoutTrailingSeparator(QString path)
{
    path = path.trimmed();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The character after the base decides: with base "/data", "/data/x" has a slash at index 5 and
// matches, while "/database" has a "b" there and does not. The index is in range because a folder
// that starts with base but differs from it is longer. Base "/" needs its own case, as its slash
// is already part of the prefix.
bool isSameOrBelow(const QString& folder, const QString& base)
{
    if (base == u"/")
        return folder.startsWith(u'/');
    return folder == base || (folder.startsWith(base) && folder.at(base.size()) == u'/');
}

}  // namespace

// Runs body in busy mode with fresh progress clocks. The guard outlives ZxTrap, so the clean-up
// also runs when body returns early after a stop, and the numbering is restored before the count
// is shown.
template <class Body>
void ResultRemovals::frame(const char* procedure, const QString& message, Body&& body)
{
    TreeGridStore& grid = m_rows.Grid();
    ResultViewHooks& view = m_rows.View();
    grid.setDefaultNumbering();
    view.EnterBusyMode();
    view.SetPaneText(1, message + Process().TextEscCancel);
    m_rows.Progress().Restart();
    const auto closing = qScopeGuard([&] {
        grid.setDefaultNumbering();
        m_rows.ShowDupCount();
        view.SetPaneText(1, QString());
        view.LeaveBusyMode();
    });
    ZxTrap(procedure, Module, body);
}

// Called once a group's files have been tested: with none left the group is removed, otherwise its
// anz cell gets the new file count and its check image is set anew. A group left with one file
// stays.
void ResultRemovals::settle(RowId group)
{
    TreeGridStore& grid = m_rows.Grid();
    const uint32_t files = grid.childCount(group);
    if (files == 0) {
        m_rows.Report_RemoveGroup(group, false);
        return;
    }
    grid.setCell(group, m_rows.Keys().anz, static_cast<int64_t>(files));
    m_rows.Report_Set_Group_Checkbox_Image(group);
}

// Goes through the groups from last to first and visits a group's files before the group itself,
// so removeGroup can judge by what removeFile saw. An unset callback removes nothing.
void ResultRemovals::walkBackward(const Visitor& visitor)
{
    TreeGridStore& grid = m_rows.Grid();
    const RowId root = grid.firstChild(NoRow);
    if (root == NoRow)
        return;
    // Taken once before rows go, so the percentage is measured against a fixed total.
    const int64_t total = grid.rowCount();
    int64_t done = 0;
    const auto stop = [&] { return m_rows.Progress().Step(++done, total); };
    for (RowId group = grid.lastChild(root); group != NoRow;) {
        // Read before the group can be removed, since a removed row must not be asked for its
        // sibling.
        const RowId previousGroup = grid.previousSibling(group);
        for (RowId file = grid.lastChild(group); file != NoRow;) {
            const RowId previousFile = grid.previousSibling(file);
            if (stop())
                return;
            if (visitor.removeFile && visitor.removeFile(file))
                m_rows.File_RemoveFromReport(file);
            file = previousFile;
        }
        if (stop())
            return;
        if (visitor.removeGroup && visitor.removeGroup(group))
            m_rows.Report_RemoveGroup(group, false);
        else
            settle(group);
        group = previousGroup;
    }
}

std::vector<RowId> ResultRemovals::highlightedRows(int level) const
{
    const TreeGridStore& grid = m_rows.Grid();
    std::vector<RowId> rows;
    // The index is unsigned, so it is tested before it is lowered: a count of 3 gives 2, 1, 0, and
    // a count of 0 skips the loop.
    for (uint32_t i = grid.highlightedCount(); i-- > 0;) {
        const RowId row = grid.highlightedAt(i);
        if (grid.level(row) == level)
            rows.push_back(row);
    }
    return rows;
}

void ResultRemovals::Delete_GroupsWithLessThan2Files()
{
    frame("Delete_GroupsWithLessThan2Files",
          TL(4029, "Bitte warten, Gruppen mit weniger als 2 Dateien werden entfernt..."), [&] {
              TreeGridStore& grid = m_rows.Grid();
              const RowId root = grid.firstChild(NoRow);
              if (root == NoRow)
                  return;
              const int64_t total = grid.childCount(root);
              int64_t done = 0;
              for (RowId group = grid.lastChild(root); group != NoRow;) {
                  const RowId previous = grid.previousSibling(group);
                  // Counted before the size test, so a stop keeps the group it falls on.
                  if (m_rows.Progress().Step(++done, total))
                      return;
                  if (grid.childCount(group) < 2)
                      m_rows.Report_RemoveGroup(group, false);
                  group = previous;
              }
          });
}

void ResultRemovals::File_RemoveFromSameFolder(const QString& folder)
{
    const QString base = withoutTrailingSeparator(folder);
    frame("File_RemoveFromSameFolder",
          TL(3871, "Bitte warten, überprüfe und entferne Dateien aus dem Suchergebnis..."), [&] {
              const TreeGridStore& grid = m_rows.Grid();
              const KeyId archiv = m_rows.Keys().archiv;
              walkBackward({[&](RowId file) {
                                // For a member, a location of "/a/b.rar" is cut to "/a"; with
                                // "/b.rar" the slash is at index 0, and the minimum length of 1
                                // keeps "/".
                                QString location = withoutTrailingSeparator(m_rows.File_GetPathOnlyFromNode(file));
                                // A member lies in its archive; the archive lies in a folder.
                                if (grid.cellInt(file, archiv) != 0)
                                    location = location.left(std::max<qsizetype>(1, location.lastIndexOf(u'/')));
                                return isSameOrBelow(location, base);
                            },
                            {}});
          });
}

void ResultRemovals::Report_RemoveSelectedFiles()
{
    frame("Report_RemoveSelectedFiles",
          TL(3941, "Bitte warten, entferne ausgewählte Dateien aus dem Suchergebnis..."), [&] {
              const TreeGridStore& grid = m_rows.Grid();
              walkBackward({[&](RowId file) { return grid.check(file) == 1; }, {}});
          });
}

void ResultRemovals::File_CheckExistAndRemove()
{
    frame("File_CheckExistAndRemove",
          TL(3872, "Bitte warten, überprüfe und entferne Dateien aus dem Suchergebnis..."), [&] {
              const TreeGridStore& grid = m_rows.Grid();
              const KeyId archiv = m_rows.Keys().archiv;
              walkBackward({[&](RowId file) {
                                // For an archive member the test ends at the archiv cell, so the
                                // row stays and no disk lookup is made.
                                return grid.cellInt(file, archiv) == 0
                                       && !z_Filesystem::xExistFile_W(m_rows.File_GetPathFromNode(file));
                            },
                            {}});
          });
}

// Removes a group when its files all carry the same non-empty id: 7, 7, 7 goes, 7, 7, 9 stays, and
// one empty id keeps the group. allSame and firstId gather this across the file callbacks, which
// remove nothing themselves, and the group callback then reads the result.
void ResultRemovals::RemoveGroup_IfHardlinkOnly()
{
    frame("RemoveGroup_IfHardlinkOnly",
          TL(3872, "Bitte warten, überprüfe und entferne Dateien aus dem Suchergebnis..."), [&] {
              const TreeGridStore& grid = m_rows.Grid();
              const KeyId id = m_rows.Keys().id;
              bool allSame = true;
              QString firstId;
              walkBackward({[&](RowId file) {
                                if (allSame) {
                                    const QString fileId = grid.cell(file, id).toText();
                                    if (fileId.isEmpty() || (!firstId.isEmpty() && fileId != firstId))
                                        allSame = false;
                                    firstId = fileId;
                                }
                                return false;
                            },
                            [&](RowId) {
                                // Saved before the state is reset for the next group visited.
                                const bool remove = allSame;
                                allSame = true;
                                firstId.clear();
                                return remove;
                            }});
          });
}

void ResultRemovals::RemoveMarkedFiles()
{
    if (m_rows.Grid().rowCount() < 2)
        return;
    frame("RemoveMarkedFiles", TL(4097, "Bitte warten, alle markierten Dateien werden entfernt..."), [&] {
        TreeGridStore& grid = m_rows.Grid();
        // The loop works on a copy, since removals and event handling can change the highlight
        // meanwhile.
        const std::vector<RowId> files = highlightedRows(RowLevelFile);
        int64_t done = 0;
        for (const RowId file : files) {
            // A row may have gone since the list was made; it is passed over but still counted as
            // a step.
            if (grid.isLive(file)) {
                // Read while the file row still exists, because the group is needed after the
                // removal.
                const RowId group = grid.parent(file);
                m_rows.File_RemoveFromReport(file);
                if (grid.childCount(group) == 0)
                    m_rows.Report_RemoveGroup(group, false);
                else
                    m_rows.Report_Set_Group_Checkbox_Image(group);
            }
            if (m_rows.Progress().Step(++done, static_cast<int64_t>(files.size())))
                return;
        }
    });
}

void ResultRemovals::RemoveGroup_Selected()
{
    if (m_rows.Grid().rowCount() < 2)
        return;
    frame("RemoveGroup_Selected", TL(4096, "Bitte warten, alle markierten Gruppen werden entfernt..."), [&] {
        // Only highlighted group rows are taken, so a highlighted file does not pull in its group.
        const std::vector<RowId> groups = highlightedRows(RowLevelGroup);
        int64_t done = 0;
        for (const RowId group : groups) {
            m_rows.Report_RemoveGroup(group, false);
            if (m_rows.Progress().Step(++done, static_cast<int64_t>(groups.size())))
                return;
        }
    });
}
