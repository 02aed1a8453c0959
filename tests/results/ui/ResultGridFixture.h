/*
 * Gives the result grid tests a store, its rows and a grid without a main window. Open sets the
 * grouping, builds the grid and creates the root row; AddGroup then writes groups and files under
 * it in the cell layout the grid reads. Calls from the grid to its window land in RecordingHost,
 * where tests read them or set the state the grid asks about. Open therefore has to run before
 * AddGroup or any use of grid.
 */
#pragma once

#include "core/modMain.h"
#include "kit/ui/TreeGridModel.h"
#include "kit/ui/TreeGridView.h"
#include "results/ResultRows.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/ResultGridHost.h"
#include "search/ResultSink.h"
#include "search/SearchParameters.h"
#include "tests/core/CoreFixture.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

// Records what the grid asks of the window; command check marks start as the command bars set them.
struct RecordingHost : ResultGridHost {
    // Only the last text of each pane is kept; earlier ones are overwritten.
    void SetPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void ShowProgress(int) override {}
    void EnterBusyMode() override {}
    void LeaveBusyMode() override {}
    void CheckSizeUnitCommand(int32_t) override {}
    void FitColumn(int) override {}
    bool Busy() const override { return busy; }
    bool OpensSavedResult() const override { return savedResult; }
    bool CommandChecked(int id) const override { return checked.count(id) != 0; }
    void SetCommandChecked(int id, bool on) override
    {
        if (on)
            checked.insert(id);
        else
            checked.erase(id);
    }
    void RefreshPreview() override { ++previews; }
    void File_Delete(bool recycle, bool second) override { deletes.push_back({recycle, second}); }
    void ShowContextMenu(int menuId) override
    {
        // The id is recorded before onMenu runs, so the callback sees the state that holds while
        // the menu is open.
        menus.push_back(menuId);
        if (onMenu)
            onMenu(menuId);
    }
    void Kontextmenu_Datei_ChangeVisible(bool visible) override { fileMenuVisible.push_back(visible); }
    void ShellContextMenu(const QString& path) override { shellMenus << path; }

    bool busy = false;
    bool savedResult = false;
    std::set<int> checked{ResultGrid::AutoFitCommand};
    std::map<int, QString> panes;
    int previews = 0;
    std::vector<std::pair<bool, bool>> deletes;
    std::vector<int> menus;
    std::function<void(int)> onMenu;
    std::vector<bool> fileMenuVisible;
    QStringList shellMenus;
};

// A result grid over rows filled the way the search fills them, in a temporary settings folder.
class ResultGridTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        parameters.DateFormat = QStringLiteral("dd/mm/yyyy");
    }

    void TearDown() override
    {
        // The grid works on rows, parameters and host, so it goes first, before the base class
        // clears up.
        grid.reset();
        CoreFixture::TearDown();
    }

    void SetOption(const QString& key, const QString& value)
    {
        modMain::StoreSettings(QStringLiteral("Optionen"), key, value);
    }

    // Builds the grid and sets it up for groupMode; the root row is created as a search creates it.
    void Open(int32_t groupMode = GroupByName)
    {
        parameters.GroupMode = groupMode;
        // The mode is held by both parameters and rows, and the two have to agree before the grid
        // is built.
        rows.GroupMode = groupMode;
        // A fixed locale keeps formatted numbers the same on every machine.
        rows.Locale = QLocale(QLocale::German, QLocale::Germany);
        grid = std::make_unique<ResultGrid>(rows, parameters, host);
        grid->Init_DupGrid();
        rows.Report_Create_Root_Node();
        root = store.firstChild(NoRow);
        // Groups only get a place on screen while the root is open; the fixed size below gives the
        // view room for mouse tests.
        store.setExpanded(root, true);
        grid->resize(900, 500);
    }

    // A group of files as the grouping writes it: names, folders, sizes; members when archive is set.
    RowId AddGroup(const QString& caption, const std::vector<QString>& names, int64_t size, int archive = 0,
                   const QString& folder = QStringLiteral("/home/anna/Bilder"))
    {
        const ResultCellKeys& k = rows.Keys();
        const RowId group = store.addRow(root, caption);
        store.setBackColor(group, GroupRowBackColour);
        // sizeG is the size of one file, while the size cell further down holds the group's total:
        // three files of 100 give 100 and 300.
        store.setCell(group, k.sizeG, size);
        for (const QString& name : names) {
            const RowId file = store.addRow(group, name);
            store.setCell(file, k.archiv, archive);
            // For a member the path cell holds the archive itself, and pathA the folder inside it;
            // empty means the top level.
            store.setCell(file, k.path, archive ? folder + QStringLiteral("/fotos.zip") : folder);
            if (archive) {
                store.setCell(file, k.pathA, QString());
                store.setForeColor(file, ArchiveMemberForeColour);
            }
            // Running totals over all groups: three files of 100 and two of 50 come to 5 files and
            // 400 bytes.
            duplicateFiles += 1;
            duplicateBytes += size;
        }
        store.setCell(group, k.anz, static_cast<int64_t>(names.size()));
        store.setCell(group, k.size, size * static_cast<int64_t>(names.size()));
        groups.push_back(group);
        return group;
    }

    // Lists direct children only, in sibling order; files under a group need the group as parent.
    std::vector<QString> TextsOf(RowId parent) const
    {
        std::vector<QString> texts;
        for (RowId row = store.firstChild(parent); row != NoRow; row = store.nextSibling(row))
            texts.push_back(store.text(row).toText());
        return texts;
    }

    TreeGridStore store;
    RecordingHost host;
    int32_t duplicateFiles = 0;
    int64_t duplicateBytes = 0;
    // Takes the store, the host and both counters, so it has to stay declared after them.
    ResultRows rows{store, host, duplicateFiles, duplicateBytes};
    SearchParameters parameters;
    std::unique_ptr<ResultGrid> grid;
    RowId root = NoRow;
    std::vector<RowId> groups;
};
