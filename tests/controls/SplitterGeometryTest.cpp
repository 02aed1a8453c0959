/*
 * Checks the splitter's arithmetic without widgets: where the bar may stand, how thick it is, what
 * share pane 1 has and which rectangles the panes get. Limits hold minimum and maximum of pane 1,
 * then of pane 2, and a maximum of 0 means none. Halves round to the even number.
 */
#include "controls/kxSplitter/SplitterGeometry.h"

#include <gtest/gtest.h>

using namespace SplitterGeometry;

TEST(SplitterGeometry, ClampingTestsRunInOrder)
{
    struct Case {
        int extent, position, barSize;
        Limits limits;
        int expected;
    };
    // Pane 2's limits are turned into bar positions by subtracting bar and limit from the extent:
    // 300 - 4 - 21 = 275. Pane 1's minimum is applied after that of pane 2, hence 200 and not 96
    // in the third case.
    const Case cases[] = {
        {300, 5, 4, {21, 0, 21, 0}, 21},
        {300, 290, 4, {21, 0, 21, 0}, 275},
        {300, 150, 4, {200, 0, 200, 0}, 200},   // too small for both: pane 1 wins
        {300, 10, 4, {0, 0, 0, 100}, 196},      // pane 2 at most 100
        {300, 250, 4, {0, 120, 0, 0}, 120},     // pane 1 at most 120
        {300, 10, 4, {0, 0, 0, 0}, 10},
        {10, 5, 4, {0, 0, 21, 0}, 0},           // never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent << "/" << c.position);
        EXPECT_EQ(ClampPosition(c.extent, c.position, c.barSize, c.limits), c.expected);
    }
}

TEST(SplitterGeometry, AssigningAPosition)
{
    const Limits limits{21, 0, 21, 0};
    // Position comes before extent here, the reverse of ClampPosition. Position 0 asks for the
    // middle, and the upper bound leaves out the bar: 300 - 21 = 279. With false as last argument
    // the limits are not applied.
    EXPECT_EQ(AssignedPosition(5, 300, limits, true), 21);
    EXPECT_EQ(AssignedPosition(0, 301, limits, true), 150); // 150.5 to even
    EXPECT_EQ(AssignedPosition(0, 303, limits, true), 152); // 151.5 to even
    EXPECT_EQ(AssignedPosition(400, 300, limits, true), 279);
    EXPECT_EQ(AssignedPosition(400, 300, limits, false), 400);
    EXPECT_EQ(CentredPosition(300, 4), 148);
    EXPECT_EQ(CentredPosition(301, 4), 148); // 148.5 to even
    EXPECT_EQ(CentredPosition(301, 3), 149);
}

TEST(SplitterGeometry, ProportionKeepsThePreviousShareWithoutExtent)
{
    EXPECT_FLOAT_EQ(Proportion(75, 300, 0.5f), 0.25f);
    // An extent of 0 would mean a division by zero, so the previous share is handed back.
    EXPECT_FLOAT_EQ(Proportion(75, 0, 0.4f), 0.4f);
}

TEST(SplitterGeometry, BarSizeAndFixedPanes)
{
    // A bar of 0 is accepted just when the second argument is true; otherwise the bar is at least
    // 1 thick.
    EXPECT_EQ(BarSize(0, false), 1);
    EXPECT_EQ(BarSize(0, true), 0);
    EXPECT_EQ(BarSize(-3, false), 1);
    EXPECT_EQ(BarSize(6, true), 6);
    EXPECT_TRUE(IsFixed(100, 100));
    EXPECT_FALSE(IsFixed(0, 0)); // no limits is not fixed
    EXPECT_FALSE(IsFixed(21, 0));
    EXPECT_TRUE(AnyFixed({21, 0, 50, 50}));
}

TEST(SplitterGeometry, LayoutByVisiblePanesAndOrientation)
{
    struct Case {
        bool visible1, visible2;
        int orientation;
        QRect pane1, pane2;
        bool show1, show2, bar;
    };
    const QSize size(300, 200);
    // With the bar at 100 and 4 thick, pane 2 starts at 104 and gets the remaining 196 or 96. An
    // unknown orientation such as 7 counts as vertical, and with both panes off pane 2 fills the
    // area.
    const Case cases[] = {
        {true, true, Vertical, {0, 0, 100, 200}, {104, 0, 196, 200}, true, true, true},
        {true, true, 7, {0, 0, 100, 200}, {104, 0, 196, 200}, true, true, true},
        {true, true, Horizontal, {0, 0, 300, 100}, {0, 104, 300, 96}, true, true, true},
        {true, false, Vertical, {0, 0, 300, 200}, {}, true, false, false},
        {false, true, Horizontal, {}, {0, 0, 300, 200}, false, true, false},
        {false, false, Vertical, {}, {0, 0, 300, 200}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible1 << c.visible2 << " " << c.orientation);
        const PaneLayout layout = LayoutPanes(c.visible1, c.visible2, c.orientation, size, 100, 4);
        EXPECT_EQ(layout.Show1, c.show1);
        EXPECT_EQ(layout.Show2, c.show2);
        EXPECT_EQ(layout.BarPainted, c.bar);
        // A hidden pane's rectangle is left open, so it is compared just for panes that are shown.
        if (c.show1) {
            EXPECT_EQ(layout.Pane1, c.pane1);
        }
        if (c.show2) {
            EXPECT_EQ(layout.Pane2, c.pane2);
        }
    }
}
