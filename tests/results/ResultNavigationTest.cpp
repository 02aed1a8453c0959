/*
 * Tests searching, jumping between groups and expanding them on a small result tree of a root,
 * three groups and their files. The navigation works from the grid's current row and reports a hit
 * as a row id, or NoRow when there is none. Commands that expand or collapse also go through the
 * view's busy mode and the global RunState, which a test sets to RunCancel to imitate a stop.
 * Tables run many cases through the same tree, either built anew or put back into a known state
 * for each case.
 */
#include "tests/results/ResultListFixture.h"

#include "results/ResultNavigation.h"

namespace {

// Three groups: "apple" files in /data/fruit, a "pear" whose folder says "apple", and a member.
struct Navigation : ResultListFixture {
    // The ticks differ by group, with two of two, one of three and none of two, so that each
    // expand rule picks a different set. The member also gets an inner path, which the search may
    // match only when archive columns are shown.
    Navigation()
    {
        g1 = add({{"/data/fruit", "apple.txt", true}, {"/data/fruit", "apple copy.txt", true}});
        g2 = add({{"/data/apple", "pear.txt"}, {"/data/other", "pear2.txt", true}, {"/data/x", "pear3.txt"}});
        g3 = add({{"/data/a.zip", "plum.txt", false, "", true}, {"/data/b", "plum2.txt"}});
        grid.setCell(grid.child(g3, 0), rows.Keys().pathA, QStringLiteral("inner/apple"));
    }
    RowId file(RowId group, uint32_t i) const { return grid.child(group, i); }
    RowId g1, g2, g3;
};

}  // namespace

// The search runs down from the row after the start, wraps at the end and tests the start row
// last. With the path shown, a search for apple from row 3 stops at row 5, whose folder matches,
// before it would wrap to the name in row 2.
TEST(ResultNavigationTest, FindLooksFromTheRowAfterTheStartAndTheEarliestHitWins)
{
    using Columns = ResultNavigation::FindColumns;
    struct Case {
        const char* name;
        const char* text;
        // The first flag lets the folder path be searched, the second the path inside an archive.
        // An empty pair searches names alone.
        Columns columns;
        // The start row: 0 none (root), else a row picked below.
        int start;
        int expected;  // -1 none
    };
    // Rows by number: 1 g1, 2 apple.txt, 3 apple copy.txt, 4 g2, 5 pear.txt, ... 8 g3, 9 plum.txt, 10 plum2.txt
    const Case cases[] = {
        {"name from the root", "apple", {}, 0, 2},
        {"next hit", "apple", {}, 2, 3},
        {"wraps to the top", "apple", {}, 3, 2},
        {"hidden path column", "pear.txt", {}, 10, 5},
        {"path column beats a later name", "apple", {true, false}, 3, 5},
        {"path only while shown", "other", {}, 0, -1},
        {"path shown", "other", {true, false}, 0, 6},
        {"member path only with archives", "inner", {true, false}, 0, -1},
        {"member path with archives", "inner", {true, true}, 0, 9},
        {"start row found last", "plum2", {}, 10, 10},
        {"nothing", "cherry", {true, true}, 0, -1},
        {"empty text", "", {}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, so the current row of one search does not become the start of
        // the next.
        Navigation f;
        // With start 0 no current row is set, and the search begins at the top.
        if (c.start > 0)
            f.grid.setCurrentRow(f.grid.rowAt(c.start));
        const RowId found = ResultNavigation(f.rows).SucheStarten(QString::fromUtf8(c.text), c.columns);
        EXPECT_EQ(found == NoRow ? -1 : f.grid.numberOf(found), c.expected);
    }
}

// A file counts from its own group. From the root, a plain jump goes to the first group in either
// direction, but a jump to an open group finds one only forward. Past either end the result is
// NoRow.
TEST(ResultNavigationTest, JumpsGoBetweenSiblingGroupsWithoutWrapping)
{
    // Shared by the whole table, because the cases store row ids of this one tree; the loop
    // therefore sets the current row and the open groups again each time.
    Navigation f;
    struct Case {
        const char* name;
        RowId start;
        bool previous;
        bool open;
        RowId expected;
    };
    const Case cases[] = {
        {"root forward", f.root, false, false, f.g1},
        {"root backward", f.root, true, false, f.g1},
        {"group next", f.g1, false, false, f.g2},
        {"group previous", f.g2, true, false, f.g1},
        {"file next", f.file(f.g2, 1), false, false, f.g3},
        {"last has no next", f.g3, false, false, NoRow},
        {"first has no previous", f.file(f.g1, 0), true, false, NoRow},
        {"open from root forward even when closed", f.root, false, true, f.g1},
        {"open from root backward", f.root, true, true, NoRow},
        {"next open from a file", f.file(f.g1, 1), false, true, f.g3},
        {"previous open skips closed", f.g3, true, true, NoRow},
        {"own group never counts", f.file(f.g3, 0), false, true, NoRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.grid.setCurrentRow(c.start);
        // Only the last group is open (making a file current may have opened its group).
        f.grid.setExpanded(f.g1, false);
        // Closed so that the jump from g1 to the next open group has one to skip and must land on
        // g3.
        f.grid.setExpanded(f.g2, false);
        f.grid.setExpanded(f.g3, true);
        ResultNavigation navigation(f.rows);
        EXPECT_EQ(c.open ? navigation.Group_JumpNextOpen(c.previous) : navigation.Group_JumpNext(c.previous),
                  c.expected);
    }
}

// Both flags together ask for some ticked file, the first alone for all ticked, the second alone
// for none. Without flags the number decides: more than minFiles files, or, when it is 0, at least
// two unticked ones. For 0 that leaves out g1 with no unticked file and takes g2 and g3 with two
// each.
TEST(ResultNavigationTest, ExpandRulesOpenTheGroupsWhoseRuleHolds)
{
    struct Case {
        const char* name;
        bool checkedTest;
        bool uncheckedTest;
        int32_t minFiles;
        std::vector<bool> expanded;  // g1 (all ticked, 2 files), g2 (one of 3 ticked), g3 (none, 2)
    };
    const Case cases[] = {
        {"more than 1 file", false, false, 1, {true, true, true}},
        {"more than 2 files", false, false, 2, {false, true, false}},
        {"some ticked", true, true, 0, {true, true, false}},
        {"all ticked", true, false, 0, {true, false, false}},
        {"none ticked", false, true, 0, {false, false, true}},
        {"two unticked", false, false, 0, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Navigation f;
        ResultNavigation(f.rows).Expand_Groups(c.checkedTest, c.uncheckedTest, c.minFiles);
        EXPECT_EQ((std::vector<bool>{f.grid.expanded(f.g1), f.grid.expanded(f.g2), f.grid.expanded(f.g3)}),
                  c.expanded);
        // Whatever the rule, the root stays open, busy mode is left once and branch numbering is
        // switched off again.
        EXPECT_TRUE(f.grid.expanded(f.root));
        EXPECT_EQ(f.view.busyLeft, 1);
        EXPECT_FALSE(f.grid.isBranchNumbering());
    }
}

TEST(ResultNavigationTest, ExpandingAndCollapsingAllLeavesTheRootOpenAndAStopKeepsTheRest)
{
    Navigation f;
    ResultNavigation navigation(f.rows);
    navigation.AufundZuklappen(true);
    EXPECT_TRUE(f.grid.expanded(f.g1) && f.grid.expanded(f.g2) && f.grid.expanded(f.g3));
    // Collapsing also prepares the stop below: with the groups closed, an open one can only come
    // from the stopped run.
    navigation.AufundZuklappen(false);
    EXPECT_FALSE(f.grid.expanded(f.g1) || f.grid.expanded(f.g2) || f.grid.expanded(f.g3));
    EXPECT_TRUE(f.grid.expanded(f.root));
    // A stop after the first row: expanding goes from the bottom, so only the last group opens.
    RunState = RunCancel;
    navigation.AufundZuklappen(true);
    EXPECT_EQ((std::vector<bool>{f.grid.expanded(f.g1), f.grid.expanded(f.g2), f.grid.expanded(f.g3)}),
              (std::vector<bool>{false, false, true}));
    // The stopped command sets RunState back itself, so that the next command is not cancelled
    // too, and clears its progress text.
    EXPECT_EQ(RunState, RunRunning);
    EXPECT_EQ(f.view.panes[1], QString());
}

// Blanks around the number are accepted, but other characters after it are not. Zero is refused
// like a negative number; in Expand_Groups it would select another rule.
TEST(ResultNavigationTest, TheMoreThanFilesAnswerMustBeAWholeNumberOfAtLeastOne)
{
    EXPECT_EQ(ResultNavigation::MoreThanFilesAnswer("2"), std::optional<int32_t>(2));
    EXPECT_EQ(ResultNavigation::MoreThanFilesAnswer(" 1 "), std::optional<int32_t>(1));
    for (const char* refused : {"0", "-3", "", "zwei", "1x"})
        EXPECT_EQ(ResultNavigation::MoreThanFilesAnswer(refused), std::nullopt) << refused;
}
