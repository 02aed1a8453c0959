/*
 * Runs the commands that take rows out of the result and checks the remaining groups together with
 * the counters kept beside them. The tree starts with 8 files of 100 bytes each, two of them
 * ticked, and a removal has to bring file count, byte count, ticked count and group rows into
 * step. Each removal runs inside busy mode, which must be left again even after a stop through
 * RunState.
 */
#include "tests/results/ResultListFixture.h"

#include "results/ResultRemovals.h"

#include <functional>

namespace {

// Four groups: three plain files, two apart by folder name and hard-linked, one single file, two
// archive members.
struct Removals : ResultListFixture {
    // The folders differ just enough to test matching: one has a trailing slash, /d/database
    // merely begins like /d/data, and /d/data/sub lies below it. The id stands for the file behind
    // a hard link, so x and y with 7 are one file; the members have none.
    Removals()
    {
        g1 = add({{"/d/data", "a", true, "1"}, {"/d/data", "b", false, "2"}, {"/d/data/", "c", false, "3"}});
        g2 = add({{"/d/database", "x", false, "7"}, {"/d/data/sub", "y", false, "7"}});
        g3 = add({{"/e", "z", true, "9"}});
        g4 = add({{"/d/data/a.zip", "m1", false, "", true}, {"/d/data/a.zip", "m2", false, "", true}});
    }
    RowId g1, g2, g3, g4;
};

}  // namespace

// The folder command also takes subfolders and members of archives in the folder, so y, m1 and m2
// go, but x in /d/database stays. The hard-link command drops groups whose files share one id,
// which includes the single file z; members without an id stay.
TEST(ResultRemovalsTest, EachCommandTakesOutItsRowsAndKeepsTheCounters)
{
    struct Case {
        const char* name;
        std::function<void(ResultRemovals&)> run;
        QStringList left;
        int32_t filesLeft;
        int32_t tickedLeft;
    };
    const Case cases[] = {
        {"groups of one", [](ResultRemovals& r) { r.Delete_GroupsWithLessThan2Files(); }, {"a b c", "x y", "m1 m2"}, 7, 1},
        {"folder with slash", [](ResultRemovals& r) { r.File_RemoveFromSameFolder("/d/data/"); }, {"x", "z"}, 2, 1},
        {"folder without", [](ResultRemovals& r) { r.File_RemoveFromSameFolder(" /d/data"); }, {"x", "z"}, 2, 1},
        {"ticked", [](ResultRemovals& r) { r.Report_RemoveSelectedFiles(); }, {"b c", "x y", "m1 m2"}, 6, 0},
        {"missing", [](ResultRemovals& r) { r.File_CheckExistAndRemove(); }, {"m1 m2"}, 2, 0},
        {"hard links", [](ResultRemovals& r) { r.RemoveGroup_IfHardlinkOnly(); }, {"a b c", "m1 m2"}, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Removals f;
        ResultRemovals removals(f.rows);
        c.run(removals);
        EXPECT_EQ(f.groups(), c.left);
        EXPECT_EQ(f.duplicateFiles, c.filesLeft);
        // Each file counts 100 bytes, so 7 files left must give 700.
        EXPECT_EQ(f.duplicateBytes, 100 * c.filesLeft);
        EXPECT_EQ(f.rows.m_AnzDuplikateSelected, c.tickedLeft);
        EXPECT_EQ(f.view.busyEntered, 1);
        EXPECT_EQ(f.view.busyLeft, 1);
        EXPECT_EQ(f.view.panes[1], QString());
        EXPECT_FALSE(f.grid.isBranchNumbering());
    }
}

// A group that keeps files gets a new count and tick image; one that loses its last file, like g3
// with z, loses its own row as well.
TEST(ResultRemovalsTest, AGroupIsSettledByWhatItKeeps)
{
    Removals f;
    ResultRemovals(f.rows).Report_RemoveSelectedFiles();
    // a was ticked: the group keeps two unticked files and shows none checked.
    EXPECT_EQ(f.grid.check(f.g1), GroupNoneChecked);
    EXPECT_EQ(f.grid.cellInt(f.g1, f.rows.Keys().anz), 2);
    EXPECT_FALSE(f.grid.isLive(f.g3));
}

TEST(ResultRemovalsTest, HighlightedRowsAreTakenAsASnapshotBeforeTheFirstRemoval)
{
    {
        SCOPED_TRACE("files: a whole group and one file of the next");
        Removals f;
        // The group row is highlighted along with its three files. Removing the files removes the
        // group too, so a row taken into the list earlier may be gone when its turn comes.
        for (const RowId row : {f.g1, f.grid.child(f.g1, 0), f.grid.child(f.g1, 1), f.grid.child(f.g1, 2),
                                f.grid.child(f.g2, 1)})
            f.grid.setHighlighted(row, true);
        ResultRemovals(f.rows).RemoveMarkedFiles();
        EXPECT_EQ(f.groups(), (QStringList{"x", "z", "m1 m2"}));
        EXPECT_EQ(f.duplicateFiles, 4);
    }
    {
        SCOPED_TRACE("groups: a group and a file of another");
        Removals f;
        f.grid.setHighlighted(f.g2, true);
        // A highlighted file does not select its group here: g1 stays whole, and with z that
        // leaves 3 + 1 = 4 files.
        f.grid.setHighlighted(f.grid.child(f.g1, 0), true);
        f.grid.setHighlighted(f.g4, true);
        ResultRemovals(f.rows).RemoveGroup_Selected();
        EXPECT_EQ(f.groups(), (QStringList{"a b c", "z"}));
        EXPECT_EQ(f.duplicateFiles, 4);
    }
}

TEST(ResultRemovalsTest, AStopLeavesTheRowsAndBusyMode)
{
    Removals f;
    // Set before the command starts, so it must stop before the first removal, leave the ticked a
    // and z in place and set RunState back.
    RunState = RunCancel;
    ResultRemovals(f.rows).Report_RemoveSelectedFiles();
    EXPECT_EQ(RunState, RunRunning);
    EXPECT_EQ(f.groups(), (QStringList{"a b c", "x y", "z", "m1 m2"}));
    EXPECT_EQ(f.view.busyLeft, 1);
}

// Without groups there is nothing to highlight, and the commands return before they enter busy
// mode.
TEST(ResultRemovalsTest, OnlyTheRootDoesNothingForTheHighlightCommands)
{
    ResultListFixture f;
    ResultRemovals removals(f.rows);
    removals.RemoveMarkedFiles();
    removals.RemoveGroup_Selected();
    EXPECT_EQ(f.view.busyEntered, 0);
}
