/*
 * Drives TreeGridView with simulated mouse and key events and checks both what it changes in the
 * store and what it reports to its owner. ShownGrid puts the view over the fixture's store and
 * records the handler calls; a test clicks at points that areaRect() gives for a row, then reads
 * the store, the recorded calls or the header. The view changes highlight, current row and
 * expansion itself, but a check value goes through the owner's handler before it is stored.
 * Further tests cover column widths, scrolling, hit tests and the key codes.
 */
#include "kit/ui/TreeGridModel.h"
#include "kit/ui/TreeGridView.h"
#include "tests/kit/ui/TreeGridFixture.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown grid over the fixture, recording what it tells its owner.
struct ShownGrid {
    explicit ShownGrid(int groups = 4, int files = 3) : grid(groups, files), view(grid.store)
    {
        view.resize(640, 480);
        view.applyColumns();
        view.setColumnWidth(1, 260);
        QPixmap box(16, 16);
        box.fill(Qt::gray);
        // 7, 9 and 38 are the check pictures of the fixture's levels, 40 and 41 the tree buttons
        // set below. One grey square does for all, since the tests need areas to click on and not
        // different looks.
        for (const int picture : {7, 9, 38, 40, 41})
            view.setPicture(picture, box);
        view.setTreeButtonPictures(40, 41);
        // The handlers capture this, so a ShownGrid has to stay where it was built and must not be
        // copied or moved.
        TreeGridHandlers& h = view.handlers();
        // Records the offered value and leaves it unchanged; a test that wants another value
        // replaces this handler.
        h.checkEdited = [this](RowId row, int column, int& value) { edits.push_back({row, column, value}); };
        h.rowClick = [this](RowId row, int) { clicks.push_back(row); };
        h.rowDblClick = [this](RowId row, int) { doubleClicks.push_back(row); };
        h.keyUp = [this](int key, int shift) { keysUp.push_back({key, shift}); };
        h.mouseUp = [this](int button, int, QPoint) { buttonsUp.push_back(button); };
        h.columnTitleClick = [this](int column, int value) { titleClicks.push_back({column, value}); };
        h.expanded = [this](RowId row) { expansions.push_back(row); };
        h.collapsed = [this](RowId row) { collapses.push_back(row); };
        view.show();
        view.setFocus();
    }

    // In viewport coordinates, which is why mouse clicks go to surface(), while keys go to the
    // view itself.
    QPoint textPoint(RowId row) const { return view.areaRect(row, TreeGridView::Area::Cell).center(); }
    QWidget* surface() { return view.viewport(); }

    // Takes the rows in the order the store lists them, which need not be the order they were
    // clicked in.
    std::vector<RowId> highlighted() const
    {
        std::vector<RowId> rows;
        for (uint32_t k = 0; k < grid.store.highlightedCount(); ++k)
            rows.push_back(grid.store.highlightedAt(k));
        return rows;
    }

    struct Edit {
        RowId row;
        int column;
        int value;
    };
    // Declared before the view: members are built in this order and destroyed in reverse, so the
    // store exists for as long as the view uses it.
    TreeGridFixture grid;
    TreeGridView view;
    std::vector<Edit> edits;
    std::vector<RowId> clicks, doubleClicks, expansions, collapses;
    std::vector<std::pair<int, int>> keysUp, titleClicks;
    std::vector<int> buttonsUp;
};

TEST(TreeGridView, AClickOnACheckBoxEditsItOnceAndStoresTheHandlersValue)
{
    ShownGrid g;
    const RowId group = g.grid.groupRows[1];
    // Replaces the recording handler. It is asked before the store changes: the row still holds 0,
    // the view offers 1, and the 2 written to the reference is what gets stored.
    g.view.handlers().checkEdited = [&](RowId row, int column, int& value) {
        EXPECT_EQ(g.grid.store.check(row), 0) << "the row still holds its old value";
        g.edits.push_back({row, column, value});
        value = 2;
    };
    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.view.areaRect(group, TreeGridView::Area::CheckBox).center());
    ASSERT_EQ(g.edits.size(), 1u);
    EXPECT_EQ(g.edits[0].row, group);
    EXPECT_EQ(g.edits[0].column, 1);
    EXPECT_EQ(g.edits[0].value, 1);
    EXPECT_EQ(g.grid.store.check(group), 2);
    // A click on the box counts as an edit and not as a click on the row.
    EXPECT_TRUE(g.clicks.empty());
}

TEST(TreeGridView, SpaceAndDoubleClickLeaveChecksAndExpansionToTheOwner)
{
    ShownGrid g;
    const RowId group = g.grid.groupRows[0];
    // Makes the group the current row, so that Space would have something to act on.
    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.textPoint(group));
    QTest::keyClick(&g.view, Qt::Key_Space);
    EXPECT_TRUE(g.edits.empty());
    EXPECT_EQ(g.grid.store.check(group), 0);
    ASSERT_FALSE(g.keysUp.empty());
    // 32 is the code for Space, and 0 says that no modifier was held.
    EXPECT_EQ(g.keysUp.back(), std::make_pair(32, 0));

    QTest::mouseDClick(g.surface(), Qt::LeftButton, {}, g.textPoint(group));
    EXPECT_EQ(g.doubleClicks, std::vector<RowId>{group});
    // The view reports the double click and leaves expanding to the owner's handler, which does
    // nothing here.
    EXPECT_FALSE(g.grid.store.expanded(group));
    EXPECT_TRUE(g.expansions.empty());
}

TEST(TreeGridView, TheTreeButtonExpandsAndCollapsesAndTellsTheOwner)
{
    ShownGrid g;
    const RowId group = g.grid.groupRows[2];
    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.view.areaRect(group, TreeGridView::Area::TreeButton).center());
    EXPECT_TRUE(g.grid.store.expanded(group));
    EXPECT_EQ(g.expansions, std::vector<RowId>{group});
    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.view.areaRect(group, TreeGridView::Area::TreeButton).center());
    EXPECT_FALSE(g.grid.store.expanded(group));
    EXPECT_EQ(g.collapses, std::vector<RowId>{group});
    // Clicks on the tree button do not highlight the row.
    EXPECT_EQ(g.grid.store.highlightedCount(), 0u);
}

TEST(TreeGridView, ShiftAndCtrlClicksHighlightInDisplayOrder)
{
    ShownGrid g;
    TreeGridStore& store = g.grid.store;
    // Opened so that the range below has to take in file rows between two groups.
    store.setExpanded(g.grid.groupRows[1], true);
    const RowId first = g.grid.groupRows[0];
    const RowId last = g.grid.groupRows[2];
    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.textPoint(last));
    // The plain click on the last row set the start of the range, so Shift extends it upwards. The
    // result is still listed from top to bottom, and the row clicked last becomes the current one.
    QTest::mouseClick(g.surface(), Qt::LeftButton, Qt::ShiftModifier, g.textPoint(first));
    // g0, g1, its three files, g2: in display order, which here is also the default numbering.
    std::vector<RowId> expected{first, g.grid.groupRows[1]};
    for (uint32_t f = 0; f < 3; ++f)
        expected.push_back(store.child(g.grid.groupRows[1], f));
    expected.push_back(last);
    EXPECT_EQ(g.highlighted(), expected);
    EXPECT_EQ(store.currentRow(), first);

    QTest::mouseClick(g.surface(), Qt::LeftButton, Qt::ControlModifier, g.textPoint(g.grid.groupRows[1]));
    // Ctrl on a highlighted row takes just that row out: g1, at index 1 of the expected list.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(g.highlighted(), expected);

    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.textPoint(g.grid.groupRows[3]));
    // A click without modifiers replaces the whole highlight.
    EXPECT_EQ(g.highlighted(), std::vector<RowId>{g.grid.groupRows[3]});
    QTest::keyClick(&g.view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(store.highlightedCount(), static_cast<uint32_t>(store.rowCount()));
}

TEST(TreeGridView, KeysMoveTheCurrentRowAndExpandAndCollapse)
{
    ShownGrid g;
    TreeGridStore& store = g.grid.store;
    const RowId group = g.grid.groupRows[0];
    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.textPoint(group));
    // Right opens a collapsed row first and moves to its first child when pressed again. Left
    // mirrors this: from the child to its parent, then it closes the parent.
    QTest::keyClick(&g.view, Qt::Key_Right);
    EXPECT_TRUE(store.expanded(group));
    QTest::keyClick(&g.view, Qt::Key_Right);
    EXPECT_EQ(store.currentRow(), store.firstChild(group));
    QTest::keyClick(&g.view, Qt::Key_Left);
    EXPECT_EQ(store.currentRow(), group);
    QTest::keyClick(&g.view, Qt::Key_Left);
    EXPECT_FALSE(store.expanded(group));
    QTest::keyClick(&g.view, Qt::Key_Plus);
    EXPECT_TRUE(store.expanded(group));
    QTest::keyClick(&g.view, Qt::Key_Minus);
    EXPECT_FALSE(store.expanded(group));
    // Two each: Right and Plus opened the group, Left and Minus closed it. The moves to the child
    // and back report nothing here.
    EXPECT_EQ(g.expansions, (std::vector<RowId>{group, group}));
    EXPECT_EQ(g.collapses, (std::vector<RowId>{group, group}));

    QTest::keyClick(&g.view, Qt::Key_Down);
    // The group is collapsed again, so Down skips its files and lands on the next group.
    EXPECT_EQ(store.currentRow(), g.grid.groupRows[1]);
    QTest::keyClick(&g.view, Qt::Key_Down, Qt::ShiftModifier);
    // Shift keeps the row it started from highlighted and adds the one it moves to.
    EXPECT_EQ(g.highlighted(), (std::vector<RowId>{g.grid.groupRows[1], g.grid.groupRows[2]}));
    QTest::keyClick(&g.view, Qt::Key_Home);
    EXPECT_EQ(store.currentRow(), g.grid.root);
    EXPECT_EQ(g.highlighted(), std::vector<RowId>{g.grid.root});
    // Every key released so far was recorded, so the list is emptied to leave just the next ones.
    g.keysUp.clear();
    QTest::keyClick(&g.view, Qt::Key_Delete, Qt::ControlModifier);
    // The simulated Ctrl+Delete releases Delete first, with Ctrl still held (bit 2), and then Ctrl
    // itself as 17, by then without a modifier.
    EXPECT_EQ(g.keysUp, (std::vector<std::pair<int, int>>{{46, 2}, {17, 0}}));
}

TEST(TreeGridView, RightButtonsLeaveTheHighlightToTheOwner)
{
    ShownGrid g;
    QTest::mouseClick(g.surface(), Qt::LeftButton, {}, g.textPoint(g.grid.groupRows[0]));
    QTest::mouseClick(g.surface(), Qt::RightButton, {}, g.textPoint(g.grid.groupRows[2]));
    QTest::mouseClick(g.surface(), Qt::MiddleButton, {}, g.textPoint(g.grid.groupRows[2]));
    EXPECT_EQ(g.highlighted(), std::vector<RowId>{g.grid.groupRows[0]});
    // Left, right and middle report 1, 2 and 4. The releases are passed on even where the view
    // leaves the highlight alone.
    EXPECT_EQ(g.buttonsUp, (std::vector<int>{1, 2, 4}));
    // Lets the owner find the row under the pointer and decide on the highlight itself.
    EXPECT_EQ(g.view.rowAt(g.textPoint(g.grid.groupRows[2])), g.grid.groupRows[2]);
}

TEST(TreeGridView, ATitleClickReportsTheGridColumn)
{
    ShownGrid g;
    QHeaderView* header = g.view.header();
    // Header sections count from 0 and grid columns from 1, so section 1 is grid column 2. The
    // offset puts the point inside the section and not on its border.
    const QPoint second(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    // The second number tells a plain click (1) from one with Ctrl (2).
    EXPECT_EQ(g.titleClicks, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
}

TEST(TreeGridView, TheHeaderKeepsWidthsHiddenAndMovedSectionsAcrossAReset)
{
    ShownGrid g;
    g.view.setColumnWidth(2, 123);
    g.view.setColumnVisible(3, false);
    // Swaps the first two sections on screen. Section numbers stay the same and just their visual
    // places change, so section 1 is later looked up by its visual index.
    g.view.header()->moveSection(1, 0);
    g.grid.store.sortLevel(1);  // a reset
    g.grid.store.setRedraw(false);
    g.grid.store.removeRow(g.grid.groupRows[0]);
    g.grid.store.setRedraw(true);
    EXPECT_EQ(g.view.columnWidth(2), 123);
    // Section 2 is grid column 3, hidden above.
    EXPECT_TRUE(g.view.header()->isSectionHidden(2));
    EXPECT_EQ(g.view.header()->visualIndex(1), 0);
}

TEST(TreeGridView, FittingAColumnMakesRoomForItsLongestText)
{
    ShownGrid g;
    const RowId group = g.grid.groupRows[3];
    // The group is collapsed, so this file is not shown; the fit has to count its text all the
    // same.
    const RowId file = g.grid.store.lastChild(group);
    const QString longPath = QStringLiteral("/a/rather/long/folder/name/that/needs/a/wide/column/to/be/read");
    g.grid.store.setCell(file, u"path", longPath);
    g.view.fitColumn(2);
    EXPECT_GE(g.view.columnWidth(2), g.view.fontMetrics().horizontalAdvance(longPath));
    // The upper limit allows some margin for padding, but not a column far wider than its text.
    EXPECT_LT(g.view.columnWidth(2), g.view.fontMetrics().horizontalAdvance(longPath) + 40);
    // Fitting a hidden column must neither show it nor lose its width: once visible again, it
    // still has room for the longest text.
    g.view.setColumnVisible(2, false);
    g.view.fitColumn(2);
    g.view.setColumnVisible(2, true);
    EXPECT_GE(g.view.columnWidth(2), g.view.fontMetrics().horizontalAdvance(longPath));
}

TEST(TreeGridView, AFitFollowsEveryChangeOfTheTextsButNotAnExpansion)
{
    ShownGrid g;
    TreeGridStore& store = g.grid.store;
    const RowId file = store.firstChild(g.grid.groupRows[0]);
    g.view.fitColumn(2);
    // The width with the fixture's short paths, against which the later fits are compared.
    const int narrow = g.view.columnWidth(2);
    store.setExpanded(g.grid.groupRows[0], true);
    g.view.fitColumn(2);
    // Expanding shows more rows but changes no text, so the fit gives the same width as before.
    EXPECT_EQ(g.view.columnWidth(2), narrow);
    store.setCell(file, u"path", QStringLiteral("/a/folder/with/a/much/longer/name/than/the/others"));
    g.view.fitColumn(2);
    const int wide = g.view.columnWidth(2);
    EXPECT_GT(wide, narrow);
    // A width set by hand does not change what a fit works out: the next one goes from 40 back to
    // the wide value.
    g.view.setColumnWidth(2, 40);
    g.view.fitColumn(2);
    EXPECT_EQ(g.view.columnWidth(2), wide);
    g.view.fitColumn(1);
    const int plain = g.view.columnWidth(1);
    store.setText(file, QStringLiteral("a file name long enough to be the widest of the tree column"));
    // Bold text needs more room than the same text in normal weight, so the weight belongs to what
    // a fit measures.
    store.setBold(file, true);
    g.view.fitColumn(1);
    EXPECT_GT(g.view.columnWidth(1), plain);
}

TEST(TreeGridView, ARedrawBracketKeepsTheTopRow)
{
    ShownGrid g(200, 1);
    const RowId target = g.grid.groupRows[120];
    g.view.setCurrentRow(target);
    g.view.scrollTo(g.view.gridModel().indexOf(target), QAbstractItemView::PositionAtTop);
    // A precondition: without the target at the top, the check after the bracket would prove
    // nothing.
    ASSERT_EQ(g.view.firstVisibleRow(), target);
    g.view.setRedraw(false);
    for (int i = 0; i < 10; ++i)
        g.grid.store.removeRow(g.grid.groupRows[199 - i]);
    // This one stands above the target and moves it from display row 121 to 120. Keeping the old
    // scroll position would therefore show another row at the top, so the view has to remember the
    // row itself.
    g.grid.store.removeRow(g.grid.groupRows[5]);
    g.view.setRedraw(true);
    EXPECT_EQ(g.view.firstVisibleRow(), target);
    EXPECT_EQ(g.grid.store.currentRow(), target);
}

// The view places rows by arithmetic on the scroll position and the header's sections: a hit test
// must find the row and column drawn at a point wherever the columns stand, after scrolling to rows
// that an expansion has just added at the end.
TEST(TreeGridView, HitTestsFindTheRowAndColumnDrawnThereWhereverTheyAreShown)
{
    // treeVisualIndex is the place the tree column is moved to, counted from the left; pathWidth
    // and scrollX are in pixels.
    struct Case {
        const char* name;
        int treeVisualIndex;
        bool countShown;
        int pathWidth;
        int scrollX;
    };
    const std::vector<Case> cases{{"as set up", 0, true, 100, 0},
                                  {"tree column moved last, one column hidden", 2, false, 250, 0},
                                  {"scrolled to the right", 1, true, 600, 300}};
    for (const Case& c : cases) {
        ShownGrid g(100, 2);
        TreeGridStore& store = g.grid.store;
        g.view.setColumnWidth(2, c.pathWidth);
        g.view.setColumnVisible(3, c.countShown);
        // moveSection works with visual places, while sectionOf() gives the section number, so the
        // number is turned into its present place first.
        g.view.header()->moveSection(g.view.header()->visualIndex(TreeGridModel::sectionOf(1)), c.treeVisualIndex);
        const RowId group = g.grid.groupRows.back();
        g.view.setExpanded(group, true);
        // Making the last file current scrolls to the end, where the expansion has just added rows
        // that the view's layout must already know.
        g.view.setCurrentRow(store.lastChild(group));
        g.view.horizontalScrollBar()->setValue(c.scrollX);
        // A scroll bar limits its value to its range, so this makes sure that the case really
        // scrolls. In the last case the tree column's 260 and the path's 600 alone are wider than
        // the 640 pixel view.
        ASSERT_EQ(g.view.horizontalScrollBar()->value(), c.scrollX) << c.name;
        for (const RowId row : {group, store.lastChild(group)}) {
            // The point comes from areaRect() and goes back through hitTest(), so the two
            // calculations have to agree on row, column and display row.
            const QRect text = g.view.areaRect(row, TreeGridView::Area::Cell);
            ASSERT_TRUE(g.view.viewport()->rect().contains(text.center())) << c.name;
            const TreeGridView::Hit hit = g.view.hitTest(text.center());
            EXPECT_EQ(hit.row, row) << c.name;
            EXPECT_EQ(hit.column, 1) << c.name;
            EXPECT_EQ(hit.displayRow, store.displayRowOf(row)) << c.name;
        }
        const QPoint button = g.view.areaRect(group, TreeGridView::Area::TreeButton).center();
        EXPECT_EQ(g.view.hitTest(button).area, TreeGridView::Area::TreeButton) << c.name;
        // The middle of the path column, taken from the header's own position, which already
        // includes moved sections and scrolling.
        const int pathX = g.view.header()->sectionViewportPosition(TreeGridModel::sectionOf(2)) + c.pathWidth / 2;
        EXPECT_EQ(g.view.hitTest(QPoint(pathX, button.y())).column, 2) << c.name;
    }
}

TEST(TreeGridView, MapsKeysButtonsAndModifiersToTheProgramsCodes)
{
    // Letters and digits use their ASCII codes (V is 86, 7 is 55), and the function keys run on
    // from 112, so F12 is 112 + 11 = 123.
    const std::vector<std::pair<int, int>> keys{{Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_Up, 38},
                                                {Qt::Key_Down, 40},   {Qt::Key_Delete, 46}, {Qt::Key_V, 86},
                                                {Qt::Key_F1, 112},    {Qt::Key_F12, 123},  {Qt::Key_7, 55}};
    for (const auto& [qt, code] : keys)
        EXPECT_EQ(TreeGridView::keyCode(qt), code) << qt;
    // The modifiers are added as bits: Shift 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5.
    EXPECT_EQ(TreeGridView::shiftBits(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(TreeGridView::shiftBits(Qt::ControlModifier), 2);
    EXPECT_EQ(TreeGridView::buttonCode(Qt::MiddleButton), 4);
}

}  // namespace
