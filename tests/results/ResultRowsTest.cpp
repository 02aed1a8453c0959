/*
 * Checks that the counters, the cells of the group and root rows and the check marks still agree
 * with the file rows after ticking, unticking and removing. A harness applies a step together with
 * the follow-up calls that the row methods leave to their callers, then recounts the grid from the
 * files upwards. Fixed sequences and a seeded random run both go through it, with and without own
 * file sizes. The remaining tests look at single calls, such as removal without a given row, the
 * status panes, paths and the sort of each level.
 */
#include "ResultRowsFixture.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// An operation and the follow-up calls its callers make.
enum class Op { Tick, Untick, RemoveFile, RemoveGroup };
// The indexes are looked up when the step is applied, so they shift after a removal: once group 0
// is gone, index 0 means the former group 1. RemoveGroup ignores the file index.
struct Step {
    Op op;
    int group;  // index among the groups still listed
    int file;   // index among the group's files
};

// Three groups, the primitives with their callers' follow-ups, and a recount of the grid.
class CounterHarness {
public:
    explicit CounterHarness(bool fileRowSize) : f(fileRowSize)
    {
        // Without own sizes the first size counts for the whole group, so the second group totals
        // 4096 bytes instead of 6144.
        f.addGroup({1000, 1000, 1000});
        f.addGroup({2048, 4096});
        f.addGroup({5, 6, 7, 8});
    }

    RowId groupAt(int index) const { return f.grid.child(f.root, static_cast<uint32_t>(index)); }

    // Applies a step when it fits the current rows; false when it does not.
    bool apply(const Step& step)
    {
        ResultRows& rows = f.rows;
        // The random run draws its indexes without looking at the grid, so a step out of range has
        // to be turned down before child() is asked for the row.
        if (step.group >= static_cast<int>(f.grid.childCount(f.root)))
            return false;
        const RowId group = groupAt(step.group);
        if (step.op == Op::RemoveGroup) {
            // Returns without the ShowDupCount below: called with true, the removal itself has to
            // bring the root cells up to date, which the sequences ending in RemoveGroup check.
            rows.Report_RemoveGroup(group, true);
            return true;
        }
        if (step.file >= static_cast<int>(f.grid.childCount(group)))
            return false;
        const RowId file = f.grid.child(group, static_cast<uint32_t>(step.file));
        switch (step.op) {
        case Op::Tick:
        case Op::Untick:
            // A check of 1 means ticked. A step to the state the file already has is turned down,
            // so File_Select is called for real changes only.
            if ((f.grid.check(file) == 1) == (step.op == Op::Tick))
                return false;
            rows.File_Select(file, step.op == Op::Tick);
            // File_Select updates the group's Sel cell but leaves its check mark alone, so this
            // call must follow or the recount finds an old mark.
            rows.Report_Set_Group_Checkbox_Image(group);
            break;
        case Op::RemoveFile:
            rows.File_RemoveFromReport(file);
            // Read after the removal: a group that has just lost its last file goes as well, with
            // ShowDupCount below refreshing the totals. Otherwise the mark may have to change, for
            // example from partly to fully ticked when the one unticked file is removed.
            if (f.grid.childCount(group) == 0)
                rows.Report_RemoveGroup(group, false);
            else
                rows.Report_Set_Group_Checkbox_Image(group);
            break;
        // Handled by the early return above; the case keeps the switch complete.
        case Op::RemoveGroup:
            break;
        }
        rows.ShowDupCount();
        return true;
    }

    // A recount of the grid against the counters: invariants 2 to 5 and 7.
    void checkInvariants()
    {
        const ResultRows& rows = f.rows;
        const ResultCellKeys& k = rows.Keys();
        int64_t files = 0, bytes = 0, ticked = 0, tickedBytes = 0;
        for (RowId group = f.grid.firstChild(f.root); group != NoRow; group = f.grid.nextSibling(group)) {
            int64_t groupBytes = 0, groupTicked = 0;
            for (RowId file = f.grid.firstChild(group); file != NoRow; file = f.grid.nextSibling(file)) {
                // Gives the file's own size, or the group's when file rows carry none, so one
                // recount serves both settings.
                const int64_t size = rows.File_GetSize(file);
                ++files;
                bytes += size;
                groupBytes += size;
                if (f.grid.check(file) == 1) {
                    ++groupTicked;
                    tickedBytes += size;
                    EXPECT_EQ(f.grid.backColor(file), rows.m_SelectedColor);
                }
            }
            ticked += groupTicked;
            const int64_t count = f.grid.childCount(group);
            EXPECT_EQ(f.grid.cellInt(group, k.anz), count);
            EXPECT_EQ(f.grid.cellInt(group, k.size), groupBytes);
            EXPECT_EQ(f.grid.cellInt(group, k.Sel), groupTicked);
            // 0 for no ticked file, 1 for all of them, 2 for some: two ticked out of three give 2.
            const int expectedCheck = groupTicked == 0 ? 0 : (groupTicked == count ? 1 : 2);
            EXPECT_EQ(f.grid.check(group), expectedCheck);
        }
        EXPECT_EQ(f.duplicateFiles, files);
        EXPECT_EQ(f.duplicateBytes, bytes);
        EXPECT_EQ(rows.m_AnzDuplikateSelected, ticked);
        EXPECT_EQ(rows.m_FilesizeSelected, tickedBytes);
        // The root cells are refreshed by ShowDupCount, not by each change of a counter, so it has
        // to run before the recount.
        EXPECT_EQ(f.grid.cellInt(f.root, k.anz), f.duplicateFiles);
        EXPECT_EQ(f.grid.cellInt(f.root, k.size), f.duplicateBytes);
    }

    ResultRowsFixture f;
};

// The parameter is FileRowSize.
class ResultCounters : public ::testing::TestWithParam<bool> {};

TEST_P(ResultCounters, KeepTheInvariantsOverTheOperationSequences)
{
    // In the sixth sequence, index 0 means the group of 2048 and 4096 once the first group is
    // gone. The last one ends with the groups of two and four files and two ticks; with own sizes
    // that is 6170 bytes, 6144 of them ticked.
    const std::vector<std::vector<Step>> sequences{
        {{Op::Tick, 0, 0}, {Op::Tick, 0, 1}, {Op::Tick, 0, 2}},
        {{Op::Tick, 0, 1}, {Op::Untick, 0, 1}, {Op::Tick, 2, 3}},
        {{Op::Tick, 1, 0}, {Op::RemoveFile, 1, 0}},
        {{Op::Tick, 1, 0}, {Op::RemoveFile, 1, 1}, {Op::RemoveFile, 1, 0}},
        {{Op::Tick, 2, 0}, {Op::Tick, 2, 2}, {Op::RemoveGroup, 2, 0}},
        {{Op::RemoveGroup, 0, 0}, {Op::Tick, 0, 1}, {Op::RemoveFile, 1, 2}, {Op::Untick, 0, 1}},
        {{Op::Tick, 0, 0}, {Op::Tick, 1, 0}, {Op::Tick, 1, 1}, {Op::RemoveFile, 0, 0}, {Op::RemoveGroup, 0, 0}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        // A new harness for each sequence, so that its indexes start from the same three groups.
        CounterHarness fresh(GetParam());
        for (const Step& step : sequences[s])
            ASSERT_TRUE(fresh.apply(step)) << "sequence " << s;
        SCOPED_TRACE(::testing::Message() << "sequence " << s);
        fresh.checkInvariants();
    }
}

TEST_P(ResultCounters, KeepTheInvariantsOverARandomRun)
{
    CounterHarness h(GetParam());
    ResultRowsFixture& f = h.f;
    // The fixed seed repeats the run with the same standard library; the distributions may draw
    // other values in another one.
    std::mt19937 rng(11);
    for (int i = 0; i < 300 && f.grid.childCount(f.root) > 0; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
        // Of twenty values nine tick, six untick, four remove a file and one removes a group, so
        // ticks can build up before a group disappears.
        const Op op = kind < 9 ? Op::Tick : kind < 15 ? Op::Untick : kind < 19 ? Op::RemoveFile : Op::RemoveGroup;
        // The braces fix the order of the two draws, group before file. Steps that do not fit are
        // expected here, so the result is ignored.
        h.apply({op, std::uniform_int_distribution<int>(0, 2)(rng), std::uniform_int_distribution<int>(0, 3)(rng)});
        // Adds a group at steps 0, 25, 50 and so on, to make up for the removals. It bypasses
        // apply, which is why ShowDupCount runs again before the recount.
        if (i % 25 == 0)
            f.addGroup({std::uniform_int_distribution<int64_t>(1, 5000)(rng), 77, 78});
        f.rows.ShowDupCount();
        ASSERT_NO_FATAL_FAILURE(h.checkInvariants());
    }
}

INSTANTIATE_TEST_SUITE_P(FileRowSize, ResultCounters, ::testing::Bool());

TEST(ResultRows, TickingTheFirstFileWritesSelAndLeavesTheGroupCheckToTheCaller)
{
    ResultRowsFixture f(false);
    const RowId group = f.addGroup({100, 100, 100});
    const RowId file = f.grid.firstChild(group);
    f.rows.m_SelectedColor = 0x00FF00;
    // Set by hand to show that ticking leaves bold alone, while the untick with removal below
    // clears it.
    f.grid.setBold(file, true);
    EXPECT_EQ(f.rows.File_Select(file, true), 100);
    EXPECT_EQ(f.grid.cellInt(group, f.rows.Keys().Sel), 1);
    EXPECT_EQ(f.grid.check(group), 0);
    EXPECT_TRUE(f.grid.bold(file));
    EXPECT_EQ(f.grid.backColor(file), OleColor{0x00FF00});
    f.rows.Report_Set_Group_Checkbox_Image(group);
    EXPECT_EQ(f.grid.check(group), 2);

    // The third argument also takes the file out of the totals: 300 - 100 leaves 200 bytes. The
    // row itself is still there to be read.
    f.rows.File_Select(file, false, true);
    EXPECT_EQ(f.grid.backColor(file), ResultRows::White);
    EXPECT_FALSE(f.grid.bold(file));
    EXPECT_EQ(f.duplicateBytes, 200);
}

TEST(ResultRows, RemovingAGroupWithoutARowTakesTheActingGroupOnly)
{
    ResultRowsFixture f(false);
    const RowId group = f.addGroup({10, 10});
    // Without a row the acting group is taken. Nothing acts here, and a current file row below
    // does not stand for its group either; the group goes once no row is current and it is
    // highlighted itself.
    f.rows.Report_RemoveGroup(NoRow, true);
    EXPECT_TRUE(f.grid.isLive(group));
    f.grid.setCurrentRow(f.grid.firstChild(group));
    f.rows.Report_RemoveGroup(NoRow, true);
    EXPECT_TRUE(f.grid.isLive(group));
    f.grid.setCurrentRow(NoRow);
    f.grid.setHighlighted(group, true);
    f.rows.Report_RemoveGroup(NoRow, true);
    EXPECT_FALSE(f.grid.isLive(group));
    EXPECT_EQ(f.duplicateFiles, 0);
    EXPECT_EQ(f.view.panes[1], QString());
    EXPECT_EQ(f.view.panes[3], QStringLiteral(" Gruppen: 0 "));
}

TEST(ResultRows, ShowDupCountFillsThePanes)
{
    ResultRowsFixture f(false);
    const RowId group = f.addGroup({1536, 1536});
    f.rows.File_Select(f.grid.firstChild(group), true);
    f.rows.ShowDupCount();
    EXPECT_EQ(f.view.panes[3], QStringLiteral(" Gruppen: 1 "));
    // Ticked before total. The size pane works the same way: 1536 bytes are 1,50 KB out of 3072,
    // or 3,00 KB.
    EXPECT_EQ(f.view.panes[4], QStringLiteral(" Dateien: 1 \\ 2 "));
    EXPECT_EQ(f.view.panes[5], QStringLiteral(" Größe: 1,50 KB \\ 3,00 KB "));

    // A grid without a root row: the call must still fill the panes and must not add a row.
    TreeGridStore empty;
    RecordingView view;
    int32_t files = 0;
    int64_t bytes = 0;
    ResultRows none(empty, view, files, bytes);
    none.ShowDupCount();
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(view.panes[3], QStringLiteral(" Gruppen: 0 "));
}

TEST(ResultRows, SizesAndPathsOfPlainFilesAndArchiveMembers)
{
    for (const bool ownSizes : {false, true}) {
        ResultRowsFixture f(ownSizes);
        const RowId group = f.addGroup({300, 400});
        const RowId second = f.grid.child(group, 1);
        EXPECT_EQ(f.rows.File_GetSize(second), ownSizes ? 400 : 300);
        EXPECT_EQ(f.rows.File_GetPathFromNode(second), QStringLiteral("/home/anna/") + f.grid.text(second).toText());

        const RowId member = f.grid.addRow(group, QStringLiteral("a.jpg"));
        // Marks the row as an archive member. Its path cell then names the archive itself and the
        // file name follows directly; the folder in pathA does not appear in the result.
        f.grid.setCell(member, u"archiv", 1);
        f.grid.setCell(member, u"path", QStringLiteral("/data/x.zip"));
        f.grid.setCell(member, u"pathA", QStringLiteral("Bilder"));
        EXPECT_EQ(f.rows.File_GetPathFromNode(member), QStringLiteral("/data/x.zip/a.jpg"));
        EXPECT_EQ(f.rows.File_GetPathOnlyFromNode(member), QStringLiteral("/data/x.zip"));
        // No size cell was written for this row, so it has 0 as its own size, or the group's 300
        // when files carry none.
        EXPECT_EQ(f.rows.File_GetSize(member), ownSizes ? 0 : 300);

        const RowId atRoot = f.grid.addRow(group, QStringLiteral("vmlinuz"));
        // This path already ends in a slash, so joining must not add a second one.
        f.grid.setCell(atRoot, u"path", QStringLiteral("/"));
        EXPECT_EQ(f.rows.File_GetPathFromNode(atRoot), QStringLiteral("/vmlinuz"));
    }
}

TEST(ResultRows, TheRootRowIsBoldInTheTitleColour)
{
    ResultRowsFixture f(false);
    EXPECT_EQ(f.grid.text(f.root).toText(), QStringLiteral("Suchergebnis"));
    EXPECT_EQ(f.grid.cell(f.root, u"anz"), CellValue(0));
    EXPECT_EQ(f.grid.cell(f.root, u"size"), CellValue(0));
    EXPECT_TRUE(f.grid.bold(f.root));
    EXPECT_EQ(f.grid.foreColor(f.root), ResultRows::TitleTextColor);
    EXPECT_EQ(f.grid.rowStyle(f.root), ResultRows::RootRowStyle);
}

// Groups by size largest first in GroupMode 3, else by text; files by text, natural and case-blind.
TEST(ResultRows, TheLevelSortsOfTheSetUp)
{
    for (const int groupMode : {3, 0}) {
        ResultRowsFixture f(false, groupMode);
        f.rows.setLevelSorts();
        const RowId small = f.addGroup({10, 10});
        const RowId large = f.addGroup({300, 300});
        // Replaces the size that addGroup wrote as text in GroupMode 3, so the sort by size cannot
        // rest on the row text. In the other mode, "a" before "B" holds only if case is ignored.
        f.grid.setText(small, QStringLiteral("a"));
        f.grid.setText(large, QStringLiteral("B"));
        const RowId first = f.grid.firstChild(small);
        // Compared character by character, "file10" would come first, as 1 is below 9. Natural
        // order compares 10 with 9 and puts File9 first.
        f.grid.setText(first, QStringLiteral("file10"));
        f.grid.setText(f.grid.nextSibling(first), QStringLiteral("File9"));

        f.grid.sortLevel(RowLevelGroup);
        f.grid.sortLevel(RowLevelFile);
        EXPECT_EQ(f.grid.firstChild(f.root), groupMode == 3 ? large : small) << groupMode;
        EXPECT_EQ(f.grid.text(f.grid.firstChild(small)).toText(), QStringLiteral("File9")) << groupMode;
    }
}

}  // namespace
