/*
 * Exercises cSplitter from its position arithmetic up to mouse drags. Most tests bind two child
 * widgets of one container, set a position or send mouse calls, and read back the geometry of the
 * panes. Others check the guards: bad values are reported through the error path and leave the old
 * value in force, and the two panes can't both be hidden. Containers are declared before the
 * splitter and so outlive it.
 */
#include "dialogs/cSplitter.h"

#include "ErrorCapture.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(cSplitter, ClampingTableWithNoLimitAtZeroOrBelow)
{
    struct Case {
        // Pane 1 gets Position and pane 2 gets Extent - Position - Size, where Size is the
        // thickness of the bar.
        int32_t Position, Extent, Size, Min1, Max1, Min2, Max2, Expected;
    };
    // Limits of pane 2 are turned into positions: its minimum of 21 gives 300 - 4 - 21 = 275, and
    // its maximum of 50 gives 300 - 4 - 50 = 246. With both minimums at 200, pane 2 would demand
    // 96, but pane 1 is served and gets 200.
    const std::vector<Case> cases = {
        {5, 300, 4, 21, -1, 21, -1, 21},       // pane 1 minimum
        {290, 300, 4, 21, -1, 21, -1, 275},    // pane 2 minimum
        {150, 300, 4, 200, -1, 200, -1, 200},  // both minimums: pane 1 wins
        {250, 300, 4, 8, 100, 8, -1, 100},     // pane 1 maximum
        {10, 300, 4, 8, -1, 8, 50, 246},       // pane 2 maximum
        {0, 300, 4, 0, 0, 0, 0, 0},            // 0 is no limit
        {-3, 300, 4, -1, -1, -1, -1, -3},      // nor is a negative value
    };
    for (const Case& c : cases)
        EXPECT_EQ(cSplitter::ClampedPosition(c.Position, c.Extent, c.Size, c.Min1, c.Max1, c.Min2, c.Max2), c.Expected)
            << c.Position << " in " << c.Extent;
}

TEST(cSplitter, LaysOutTheBoundControlsAndFollowsTheProportion)
{
    QWidget container;
    container.resize(300, 200);
    // A visible widget gets its resize event at once. For a hidden one Qt delays it until the
    // widget is shown, and the resize to 600 below would not reach the splitter in time.
    container.show();
    auto* left = new QWidget(&container);
    auto* right = new QWidget(&container);
    cSplitter splitter;
    splitter.SetOrientation(cSplitter::OrientationVertical);
    splitter.Bind(left, right);
    EXPECT_EQ(splitter.Container(), &container);
    splitter.SetPosition(100);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 100, 200));
    EXPECT_EQ(right->geometry(), QRect(104, 0, 196, 200));

    // The position of 100 in 300 is one third, so at a width of 600 the bar moves to 200.
    splitter.SetKeepProportion(true);
    container.resize(600, 200);
    EXPECT_EQ(splitter.Position(), 200);
    EXPECT_EQ(left->width(), 200);
}

TEST(cSplitter, BadValuesAreReportedAndChangeNothing)
{
    ErrorCapture errors;
    cSplitter splitter;
    splitter.SetProportion(40);
    splitter.SetProportion(150);
    EXPECT_FLOAT_EQ(splitter.Proportion(), 40);
    ASSERT_EQ(errors.Reports.size(), 1);
    EXPECT_TRUE(errors.Reports[0].contains("Modul: cSplitter\r\n"));
    EXPECT_TRUE(errors.Reports[0].contains("Func: Proportion\r\n"));
    EXPECT_TRUE(errors.Reports[0].contains("Err: 380 - "));

    // The rejected size leaves the default of 4. This call and the next two add one report apiece,
    // as panes are numbered 1 and 2 and neither 3 nor 0 is valid.
    splitter.SetSplitterSize(-1);
    EXPECT_EQ(splitter.SplitterSize(), 4);
    splitter.MinimumSize(3);
    splitter.SetMaximumSize(0, 10);
    ASSERT_EQ(errors.Reports.size(), 4);
    EXPECT_TRUE(errors.Reports[2].contains("Func: MinimumSize\r\n"));
    EXPECT_TRUE(errors.Reports[3].contains("Func: MaximumSize\r\n"));
}

TEST(cSplitter, NeverBothPanesHidden)
{
    cSplitter splitter;
    splitter.SetControl2Visible(false);
    // Hiding the second pane while the first is hidden brings the first one back: the latest
    // request wins.
    splitter.SetControl1Visible(false);
    EXPECT_FALSE(splitter.Control1Visible());
    EXPECT_TRUE(splitter.Control2Visible());
}

TEST(cSplitter, ReplacingAControlNeedsOneBound)
{
    ErrorCapture errors;
    QWidget container;
    QWidget spare;
    auto* replacement = new QWidget(&spare);
    cSplitter splitter;
    splitter.SetControl1(replacement);
    EXPECT_EQ(errors.Reports.size(), 1);

    auto* top = new QWidget(&container);
    auto* bottom = new QWidget(&container);
    splitter.Bind(top, bottom);
    // The two widgets swap parents. The replacement moves into the container, and the old control
    // goes to the replacement's former parent, hidden so that it does not show up there.
    splitter.SetControl1(replacement);
    EXPECT_EQ(splitter.Control1(), replacement);
    EXPECT_EQ(replacement->parentWidget(), &container);
    EXPECT_EQ(top->parentWidget(), &spare);
    EXPECT_TRUE(top->isHidden());
}

TEST(cSplitter, DragMovesTheBarUnlessBeforeSplitCancels)
{
    QWidget container;
    container.resize(300, 200);
    container.show();
    auto* top = new QWidget(&container);
    auto* bottom = new QWidget(&container);
    cSplitter splitter;
    splitter.Bind(top, bottom);
    splitter.SetPosition(100);
    int resized = 0;
    QObject::connect(&splitter, &cSplitter::AfterResize, [&resized] { ++resized; });

    // The press at 102 grabs the bar 2 below its top edge, and this offset is kept: moving to 132
    // puts the bar at 130. The release at 260 would give 258 and is clamped to 188.
    splitter.MouseDown(Qt::LeftButton, Qt::NoModifier, 150, 102);
    splitter.MouseMove(Qt::LeftButton, Qt::NoModifier, 150, 132);
    EXPECT_EQ(top->height(), 130) << "full drag lays out while moving";
    splitter.MouseUp(Qt::LeftButton, Qt::NoModifier, 150, 260);
    EXPECT_EQ(splitter.Position(), 200 - 8 - 4) << "the drag ends inside pane 2's minimum";
    EXPECT_EQ(resized, 1);
    EXPECT_FLOAT_EQ(splitter.Proportion(), 188.0f / 200.0f * 100.0f);

    // Connected after the first drag, so it affects the second one alone. Setting cancel through
    // the reference keeps the bar at 188, and AfterResize is not sent again.
    QObject::connect(&splitter, &cSplitter::BeforeSplit, [](int, int, bool& cancel) { cancel = true; });
    splitter.MouseDown(Qt::LeftButton, Qt::NoModifier, 150, 190);
    splitter.MouseMove(Qt::LeftButton, Qt::NoModifier, 150, 20);
    splitter.MouseUp(Qt::LeftButton, Qt::NoModifier, 150, 20);
    EXPECT_EQ(splitter.Position(), 188);
    EXPECT_EQ(resized, 1);
}

TEST(cSplitter, WithoutFullDragAGhostBarMovesAndThePanesFollowOnRelease)
{
    QWidget container;
    container.resize(300, 200);
    container.show();
    auto* top = new QWidget(&container);
    auto* bottom = new QWidget(&container);
    cSplitter splitter;
    splitter.Bind(top, bottom);
    splitter.SetPosition(100);
    // Finds the ghost bar as the visible direct child of the container that is neither pane. The
    // list is built anew on each call, so it shows the state of that moment.
    auto ghosts = [&] {
        QList<QWidget*> found;
        for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != top && child != bottom && child->isVisible())
                found.append(child);
        return found;
    };
    splitter.SetFullDrag(false);
    splitter.MouseDown(Qt::LeftButton, Qt::NoModifier, 10, 101);
    // The press at 101 is 1 below the bar's top edge, so 141 puts the ghost at 140. The panes take
    // over that position on release.
    splitter.MouseMove(Qt::LeftButton, Qt::NoModifier, 10, 141);
    ASSERT_EQ(ghosts().size(), 1);
    EXPECT_EQ(ghosts()[0]->geometry(), QRect(0, 140, 300, 4));
    EXPECT_EQ(top->height(), 100) << "the panes wait for the release";
    splitter.MouseUp(Qt::LeftButton, Qt::NoModifier, 10, 141);
    EXPECT_TRUE(ghosts().isEmpty());
    EXPECT_EQ(top->height(), 140);
}
