/*
 * Exercises the rules that choose within each group which files get checked, such as all but the
 * newest, and those that work on highlighted rows or the current one. One table of named rules
 * with their check vectors feeds three tests: full runs, runs on an empty result, and walks
 * stopped at each possible yield. For the stopped walks, further fixtures filled alike supply the
 * expected state, which works because their row ids agree. The names in the table also tell that
 * test how a rule walks, so renaming a case can change what is expected of it.
 */
#include "SelectionFixture.h"

#include "actions/GroupSelectionRules.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Rule = std::function<void(GroupSelectionRules&)>;

// Five groups: distinct values, one file, ties, no dates, and the path lengths 10, 8, 8.
// Prior checks: 101 0 011 100 001.
void FillValueGroups(SelectionFixture& s)
{
    // The values are spread so that the rules keep different files: the second file has the newest
    // date, the smallest size and the shortest path and name, the third is the opposite in all
    // four.
    s.addGroup({{"x1234.txt", "/a/bb", 300, Day(2020, 1, 2), true},
                {"x12.txt", "/a/b", 100, Day(2021, 5, 5), false},
                {"x123456.txt", "/a/bbbbbb", 500, Day(2019, 3, 3), true}});
    // A group of one file: the "all but" rules must keep it unchecked, whatever they compare.
    s.addGroup({{"solo.txt", "/p", 10, Day(2020, 1, 1), false}});
    // All values are equal here, so the first file is kept in both directions, giving 011.
    s.addGroup({{"a.txt", "/t/aa", 50, Day(2018, 8, 8), false},
                {"b.txt", "/t/bb", 50, Day(2018, 8, 8), true},
                {"c.txt", "/t/cc", 50, Day(2018, 8, 8), true}});
    // Without dates Newest and Oldest fall back to keeping the first file, while sizes, names and
    // paths still differ.
    s.addGroup({{"m1.txt", "/m/1", 7, std::nullopt, true},
                {"m22.txt", "/m/22", 9, std::nullopt, false},
                {"m333.txt", "/m/333", 8, std::nullopt, false}});
    // The path lengths 10 and 8 have to be compared as numbers; as text "10" would come before
    // "8". The shortest path is shared by the second and third file, and the earlier one is kept,
    // giving 101.
    s.addGroup({{"aa.txt", "/123456789", 5, Day(2020, 6, 1), false},
                {"bbb.txt", "/1234567", 5, Day(2020, 6, 1), false},
                {"c.txt", "/abcdefg", 6, Day(2022, 6, 1), true}});
}

// The start and the end of name are read by StoppedWalk, so they are more than a label for
// failures.
struct RuleCase {
    const char* name;
    Rule rule;
    const char* expected;
};

const std::vector<RuleCase>& ValueCases()
{
    using R = GroupSelectionRules;
    // Static, because StoppedWalk picks its case by index and keeps a reference to it. The results
    // must not depend on the prior checks, except for Invert, which turns 101 0 011 100 001 into
    // its opposite.
    static const std::vector<RuleCase> cases{
        {"EachDuplicate(true)", [](R& r) { r.SelectEachDuplicate(true); }, "111 1 111 111 111"},
        {"EachDuplicate(false)", [](R& r) { r.SelectEachDuplicate(false); }, "000 0 000 000 000"},
        {"OnlyTheFirst", [](R& r) { r.SelectOnlyTheFirst(); }, "100 1 100 100 100"},
        {"OnlyTheLast", [](R& r) { r.SelectOnlyTheLast(); }, "001 1 001 001 001"},
        {"AllButNotTheFirst", [](R& r) { r.SelectAllButNotTheFirst(); }, "011 0 011 011 011"},
        {"AllButNotTheLast", [](R& r) { r.SelectAllButNotTheLast(); }, "110 0 110 110 110"},
        {"Newest", [](R& r) { r.SelectAllButNotTheNewestOldest(true); }, "101 0 011 011 110"},
        {"Oldest", [](R& r) { r.SelectAllButNotTheNewestOldest(false); }, "110 0 011 011 011"},
        {"ShortestPath", [](R& r) { r.SelectAllButNotTheShortestLongestFilePath(true); }, "101 0 011 011 101"},
        {"LongestPath", [](R& r) { r.SelectAllButNotTheShortestLongestFilePath(false); }, "110 0 011 110 011"},
        {"ShortestName", [](R& r) { r.SelectAllButNotTheShortestLongestFileName(true); }, "101 0 011 011 110"},
        {"LongestName", [](R& r) { r.SelectAllButNotTheShortestLongestFileName(false); }, "110 0 011 110 101"},
        {"Smallest", [](R& r) { r.SelectAllButNotTheSmallestBiggest(true); }, "101 0 011 011 011"},
        {"Biggest", [](R& r) { r.SelectAllButNotTheSmallestBiggest(false); }, "110 0 011 101 110"},
        {"Invert", [](R& r) { r.SelectInvert(); }, "010 1 100 011 110"},
    };
    return cases;
}

TEST(GroupSelectionRules, GiveTheTableOfCheckVectors)
{
    for (const RuleCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        SelectionFixture s;
        FillValueGroups(s);
        GroupSelectionRules rules(s.f.rows);
        c.rule(rules);
        EXPECT_EQ(s.checks(), c.expected);
        s.checkInvariants();
        // One walk for each rule, entered once; checkInvariants has already compared this count
        // with the times it was left.
        EXPECT_EQ(s.f.view.busyEntered, 1);
        EXPECT_FALSE(s.f.view.panes[4].isEmpty()) << "the counters are shown";
    }
}

TEST(GroupSelectionRules, KeepTheFirstFileWhenTheRowsCarryNoDateOrSize)
{
    // Groups titled by date or by size: the file rows carry neither.
    using R = GroupSelectionRules;
    const std::vector<RuleCase> cases{
        {"Newest", [](R& r) { r.SelectAllButNotTheNewestOldest(true); }, "011 01"},
        {"Oldest", [](R& r) { r.SelectAllButNotTheNewestOldest(false); }, "011 01"},
        {"Smallest", [](R& r) { r.SelectAllButNotTheSmallestBiggest(true); }, "011 01"},
        {"Biggest", [](R& r) { r.SelectAllButNotTheSmallestBiggest(false); }, "011 01"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionFixture s(false);
        // The first file starts out checked, so keeping it means the rule must take that check
        // away and set the other two.
        s.addGroup({{"a", "/x", 40, std::nullopt, true}, {"b", "/y", 40}, {"c", "/z", 40}});
        s.addGroup({{"d", "/x", 9}, {"e", "/y", 9, std::nullopt, true}});
        GroupSelectionRules rules(s.f.rows);
        c.rule(rules);
        EXPECT_EQ(s.checks(), c.expected);
        s.checkInvariants();
    }
}

TEST(GroupSelectionRules, MeasureAnArchiveMemberByItsArchivePath)
{
    SelectionFixture s;
    s.addGroup({{"n.txt", "/d/long/folder", 1}, {"member.txt", "/d/a.zip", 1, std::nullopt, false, 1}});
    GroupSelectionRules rules(s.f.rows);
    // The member counts with the 8 characters of "/d/a.zip" against the 14 of "/d/long/folder", so
    // it is kept and the other file is checked.
    rules.SelectAllButNotTheShortestLongestFilePath(true);
    EXPECT_EQ(s.checks(), "10");
}

TEST(GroupSelectionRules, LeaveAResultWithoutGroupsAlone)
{
    for (const RuleCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        SelectionFixture s;
        GroupSelectionRules rules(s.f.rows);
        c.rule(rules);
        // The two EachDuplicate cases enter busy mode even without groups; the other rules return
        // before that.
        const bool each = std::string(c.name).starts_with("EachDuplicate");
        EXPECT_EQ(s.f.view.busyEntered, each ? 1 : 0);
        s.checkInvariants();
    }
}

// Puts every file of s back into its state in the prior fixture (row ids agree: both are filled
// alike).
void RestorePriorChecks(SelectionFixture& s, const SelectionFixture& prior)
{
    // In display order a group row comes before its files. Its check value is therefore set in a
    // second pass, when all files are back in their prior state.
    for (const RowId row : s.rowsInOrder()) {
        if (s.f.grid.level(row) == RowLevelFile)
            SetFileChecked(s.f.rows, row, prior.f.grid.check(row) == 1);
    }
    for (const RowId row : s.rowsInOrder()) {
        if (s.f.grid.level(row) == RowLevelGroup)
            s.f.rows.Report_Set_Group_Checkbox_Image(row);
    }
}

// The walk stopped at its k-th yield: the rows visited so far are as the whole rule leaves them
// (as the rule on the visited rows alone, for the rules that look back at earlier files of a
// group), every row after them keeps its state, and every group's check value matches its files.
class StoppedWalk : public ::testing::TestWithParam<size_t> {};

TEST_P(StoppedWalk, LeavesEveryGroupTrueToItsFiles)
{
    const RuleCase& c = ValueCases()[GetParam()];
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    // These rules handle a row and then yield, so a stop at yield 4 leaves 4 rows handled. The
    // others yield first and leave 3.
    const bool visitFirst = name.starts_with("Each") || name.starts_with("Only") || name.starts_with("AllBut");
    // A rule about the last file has to know the rows that follow. On a shortened group it would
    // take another file for the last one, so the whole run is its reference.
    const bool dependsOnLaterRows = name.ends_with("Last");

    // prior is never changed and holds the starting checks, whole gets the complete run, s the
    // stopped one, and prefix the complete run on the visited rows alone.
    SelectionFixture prior, whole, s, prefix;
    for (SelectionFixture* fixture : {&prior, &whole, &s, &prefix})
        FillValueGroups(*fixture);
    GroupSelectionRules wholeRules(whole.f.rows);
    c.rule(wholeRules);
    // Five groups and 13 files make 18 rows, and so 18 places to stop.
    const std::vector<RowId> order = whole.rowsInOrder();

    // From the last stop down, so the reference's rows after the visited ones can go one by one.
    for (size_t stopAt = order.size(); stopAt >= 1; --stopAt) {
        SCOPED_TRACE(::testing::Message() << "stop at yield " << stopAt);
        RestorePriorChecks(s, prior);
        size_t yields = 0;
        GroupSelectionRules rules(s.f.rows, [&](int64_t, int64_t) { return ++yields == stopAt; });
        c.rule(rules);
        // Fewer yields would mean a row without a chance to stop, more would mean that the walk
        // went on after the stop.
        EXPECT_EQ(yields, stopAt);
        s.checkInvariants();

        const size_t visited = visitFirst ? stopAt : stopAt - 1;
        // Runs from the last row back to the first unvisited one, so files go before their group
        // row. Rows removed in an earlier round are skipped by isLive.
        for (size_t i = order.size(); i-- > visited;) {
            if (prefix.f.grid.isLive(order[i]))
                prefix.f.grid.removeRow(order[i]);
        }
        // The rule of the round before has left its own checks in the shortened grid, and Invert
        // for one would build on them.
        RestorePriorChecks(prefix, prior);
        GroupSelectionRules prefixRules(prefix.f.rows);
        c.rule(prefixRules);

        for (size_t i = 0; i < order.size(); ++i) {
            const RowId row = order[i];
            if (s.f.grid.level(row) != RowLevelFile)
                continue;
            // Oldest stopped at yield 4 has seen x1234.txt of 2020 and x12.txt of 2021. It keeps
            // the first and checks the second, and the third holds its prior check: 011. The whole
            // run gives 110, which is why the prefix run is the reference here.
            const int expected = i >= visited ? prior.f.grid.check(row)
                                 : dependsOnLaterRows ? whole.f.grid.check(row)
                                                      : prefix.f.grid.check(row);
            EXPECT_EQ(s.f.grid.check(row), expected) << "row " << i;
        }
    }
}

// The upper bound must equal the number of entries in ValueCases(): a smaller one leaves rules
// untested, a larger one indexes past the end.
INSTANTIATE_TEST_SUITE_P(EveryWalkingRule, StoppedWalk, ::testing::Range<size_t>(0, 15));

TEST(GroupSelectionRules, StopThroughRunStateAtTheNextRow)
{
    // Esc while the busy text is shown: the pacer reads RunState at the first row.
    struct EscView : RecordingView {
        // Reacts to a text that is not empty, so clearing the pane when the rule ends does not
        // request another cancel.
        void SetPaneText(int pane, const QString& text) override
        {
            RecordingView::SetPaneText(pane, text);
            if (pane == 1 && !text.isEmpty())
                RunState = RunCancel;
        }
    };
    ResultRowsFixture base(true);
    EscView view;
    // A second ResultRows on the grid and counters of base, so that the rule reports to this view
    // instead of the fixture's own.
    ResultRows rows(base.grid, view, base.duplicateFiles, base.duplicateBytes);
    base.addGroup({1, 2, 3});
    GroupSelectionRules(rows).SelectAllButNotTheFirst();
    // The rule must reset the cancel request, or the next walk would stop at once.
    EXPECT_EQ(RunState, RunRunning);
    RowId group = base.grid.firstChild(base.root);
    // A finished walk would have left 2 of the 3 files checked.
    EXPECT_EQ(base.grid.cellInt(group, rows.Keys().Sel), 0) << "the stop came before the first file";
    EXPECT_EQ(view.busyEntered, 1);
    EXPECT_EQ(view.busyLeft, 1);
    EXPECT_TRUE(view.panes[1].isEmpty());
}

TEST(GroupSelectionRules, ShowTheBusyTextWithTheEscHint)
{
    Process().TextEscCancel = QStringLiteral("(ESC)");
    SelectionFixture s;
    FillValueGroups(s);
    QString shown;
    GroupSelectionRules rules(s.f.rows, [&](int64_t, int64_t) {
        // The pane has to be read during the walk, as its text is gone once the rule returns.
        shown = s.f.view.panes[1];
        return false;
    });
    rules.SelectInvert();
    EXPECT_EQ(shown, QStringLiteral("Bitte warten, die Dateien werden ausgewählt...(ESC)"));
    // The hint is process-wide state and would otherwise show up in the busy text of later tests.
    Process().TextEscCancel.clear();
}

TEST(GroupSelectionRules, CheckTheHighlightedFilesOnly)
{
    SelectionFixture s;
    const RowId g1 = s.addGroup({{"a", "/x", 1}, {"b", "/x", 2, std::nullopt, true}, {"c", "/x", 3}});
    const RowId g2 = s.addGroup({{"d", "/x", 4}, {"e", "/x", 5}});
    TreeGridStore& grid = s.f.grid;
    grid.setHighlighted(grid.child(g1, 1), true);  // already checked
    grid.setHighlighted(grid.child(g1, 2), true);
    grid.setHighlighted(g2, true);                 // a group row is left alone
    GroupSelectionRules rules(s.f.rows);
    rules.SelectMarkedFiles();
    // b was checked before and stays so, c is added, and a without highlight is left out. The
    // recount that follows would reveal b being counted twice.
    EXPECT_EQ(s.checks(), "011 00");
    s.checkInvariants();
    EXPECT_EQ(s.f.view.busyEntered, 0);

    grid.setAllHighlighted(false);
    grid.setHighlighted(g1, true);
    // Forgets the recorded texts, so that a filled pane 4 below can only come from the second
    // call.
    s.f.view.panes.clear();
    rules.SelectMarkedFiles();
    EXPECT_EQ(s.checks(), "011 00");
    EXPECT_FALSE(s.f.view.panes[4].isEmpty()) << "the counters are shown anew";
}

TEST(GroupSelectionRules, CheckTheOtherFilesOfTheCurrentFilesGroup)
{
    SelectionFixture s;
    const RowId g1 = s.addGroup({{"a", "/x", 1}, {"b", "/x", 2, std::nullopt, true}, {"c", "/x", 3}});
    const RowId g2 = s.addGroup({{"d", "/x", 4}, {"e", "/x", 5}});
    TreeGridStore& grid = s.f.grid;
    GroupSelectionRules rules(s.f.rows);

    rules.File_SelectAllOtherFilesFromThisFolder();  // no current row
    EXPECT_EQ(s.checks(), "010 00");
    grid.setCurrentRow(g2);
    rules.File_SelectAllOtherFilesFromThisFolder();  // a group row
    EXPECT_EQ(s.checks(), "010 00");

    grid.setCurrentRow(grid.child(g1, 1));
    rules.File_SelectAllOtherFilesFromThisFolder();
    // The current file b loses its own check while a and c get theirs, so exactly the current file
    // remains unchecked.
    EXPECT_EQ(s.checks(), "101 00");
    s.checkInvariants();

    grid.setCurrentRow(NoRow);
    grid.setHighlighted(grid.child(g2, 0), true);  // no current row: the first highlighted row
    rules.File_SelectAllOtherFilesFromThisFolder();
    EXPECT_EQ(s.checks(), "101 01");
    s.checkInvariants();
}

}  // namespace
