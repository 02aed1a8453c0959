/*
 * Checks that TreeGridModel, a flat list of the rows shown in a TreeGridStore, stays in step with
 * the store and announces changes as Qt views need them. The tests change the store directly and
 * watch the model through signal spies or Qt's model tester. Outside a
 * setRedraw(false)/setRedraw(true) bracket a change is expected to give its own row signal, or a
 * reset for a sort; inside one, everything is folded into a single reset that ends when the
 * bracket closes. The expected rows are worked out from the tree by a separate walk, so the model
 * is not compared with its own bookkeeping.
 */
#include "kit/ui/TreeGridModel.h"
#include "tests/kit/ui/TreeGridFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <random>

namespace {

// Collects what QAbstractItemModelTester reports, so a broken signal shows as a test failure.
class TesterMessages {
public:
    // A Qt message handler is a plain function pointer without a context argument, so the list is
    // reached through a static pointer. That allows one instance at a time, created before the
    // model tester so that its first checks are caught too.
    TesterMessages() { s_messages = &m_messages, m_previous = qInstallMessageHandler(&TesterMessages::handle); }
    ~TesterMessages()
    {
        // The old handler goes back in before the pointer is cleared, so later messages no longer
        // come here.
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
    }
    const QStringList& messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Keeps warnings and worse. What arrives here is not passed on to the previous handler.
        if (s_messages && type != QtDebugMsg && type != QtInfoMsg)
            s_messages->append(text);
    }
    static inline QStringList* s_messages = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

// Every shown row in display order, worked out from the tree itself.
std::vector<RowId> shownRows(const TreeGridStore& store)
{
    std::vector<RowId> rows;
    // A lambda cannot name itself, so it is handed to itself as an argument. A row is listed
    // before its children, and the children of a collapsed row are left out, even if they are
    // expanded themselves.
    auto visit = [&](auto&& self, RowId parent) -> void {
        for (RowId row = store.firstChild(parent); row != NoRow; row = store.nextSibling(row)) {
            rows.push_back(row);
            if (store.expanded(row))
                self(self, row);
        }
    };
    visit(visit, NoRow);
    return rows;
}

// The count is compared first, so the loop asks for rows the model really has. A failed ASSERT
// leaves this helper but not the calling test.
void expectModelMatches(const TreeGridModel& model, const TreeGridStore& store)
{
    const std::vector<RowId> expected = shownRows(store);
    ASSERT_EQ(model.rowCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(model.rowId(static_cast<int>(i)), expected[i]) << "display row " << i;
}

TEST(TreeGridModel, FollowsRandomChangesWithConsistentSignals)
{
    TesterMessages messages;
    TreeGridFixture grid(6, 3);
    TreeGridStore& store = grid.store;
    TreeGridModel model(store);
    // In this mode the tester writes its findings as warnings, which the message collector picks
    // up for the check at the end.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // A fixed seed repeats the same changes on each run, so a failing step can be reached again.
    std::mt19937 rng(2024);
    std::vector<RowId> groups = grid.groupRows;
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };

    for (int step = 0; step < 400; ++step) {
        // Steps 24, 49 and so on up to 399 are brackets: 16 of the 400 steps, with eight changes
        // each instead of one.
        const bool bracket = step % 25 == 24;
        if (bracket)
            store.setRedraw(false);
        for (int change = 0; change < (bracket ? 8 : 1); ++change) {
            // Drops groups that an earlier change removed, as the calls below need a live row.
            std::erase_if(groups, [&](RowId g) { return !store.isLive(g); });
            const unsigned what = rng() % 7;
            if (what == 0 || groups.empty()) {
                groups.push_back(grid.addGroup(1 + static_cast<int>(pick(4))));
            } else if (what == 1) {
                store.addRow(groups[pick(groups.size())], QStringLiteral("added %1").arg(step));
            } else if (what == 2) {
                const RowId group = groups[pick(groups.size())];
                const uint32_t files = store.childCount(group);
                // Removes a random file about half the time, otherwise the whole group with its
                // files. A group without files goes itself, which also avoids picking from a range
                // of zero.
                store.removeRow(files > 0 && rng() % 2 ? store.child(group, static_cast<uint32_t>(pick(files))) : group);
            } else if (what == 3 || what == 4) {
                const RowId group = groups[pick(groups.size())];
                store.setExpanded(group, !store.expanded(group));
            } else if (what == 5) {
                store.levelStyle(2).sort = {SortKey{TextKey, SortKind::NaturalText, rng() % 2 == 0}};
                store.sortLevel(2);
            } else {
                // With the root collapsed, the following changes hit rows that are not shown and
                // must not disturb the model. The root itself is never removed.
                store.setExpanded(grid.root, !store.expanded(grid.root));
            }
        }
        if (bracket)
            store.setRedraw(true);
        // Compared after the bracket has closed, because until then the model still stands by its
        // old rows.
        expectModelMatches(model, store);
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(u'\n').toStdString();
}

TEST(TreeGridModel, ABracketGivesOneResetAndNoRowSignals)
{
    TreeGridFixture grid(20, 2);
    TreeGridModel model(grid.store);
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    grid.store.setRedraw(false);
    // The decrement happens after the comparison, so g runs from 19 down to 0 without the unsigned
    // index wrapping inside the loop.
    for (size_t g = grid.groupRows.size(); g-- > 0;) {
        grid.store.setExpanded(grid.groupRows[g], true);
        if (g % 3 == 0)
            grid.store.removeRow(grid.groupRows[g]);
        // Also called for the groups removed just above (18, 15 and so on down to 0), so a dead
        // row id must do no harm here.
        grid.store.setCheck(grid.groupRows[g], 1);
    }
    // The reset is announced while the bracket is still open, before views could ask about rows
    // that are gone, and is completed by closing it.
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    grid.store.setRedraw(true);
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    // Counts cannot be negative, so a sum of zero means that none of the three was sent.
    EXPECT_EQ(inserted.count() + removed.count() + changed.count(), 0);
    expectModelMatches(model, grid.store);
}

TEST(TreeGridModel, OutsideABracketEachChangeGivesItsExactSignal)
{
    TreeGridFixture grid(3, 4);
    TreeGridModel model(grid.store);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const RowId group = grid.groupRows[1];

    grid.store.setExpanded(group, true);  // display rows: root, g0, g1, its 4 files, g2
    ASSERT_EQ(inserted.count(), 1);
    // The spy's arguments are parent, first and last row. The group stands at display row 2, so
    // its four files take 3 to 6.
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    EXPECT_EQ(inserted[0][2].toInt(), 6);

    grid.store.removeRow(grid.store.child(group, 1));
    ASSERT_EQ(removed.count(), 1);
    // The second of the files at 3 to 6 is row 4, so first and last are equal.
    EXPECT_EQ(removed[0][1].toInt(), 4);
    EXPECT_EQ(removed[0][2].toInt(), 4);

    grid.store.removeRow(grid.groupRows[2]);  // collapsed: only its own row goes
    ASSERT_EQ(removed.count(), 2);
    // The group now has three files at 3 to 5, which moves g2 from row 7 up to 6.
    EXPECT_EQ(removed[1][1].toInt(), 6);
    EXPECT_EQ(removed[1][2].toInt(), 6);

    changed.clear();
    grid.store.setCheck(grid.groupRows[0], 1);
    ASSERT_EQ(changed.count(), 1);
    // The first argument is the top left index of the change; g0 follows the root and so stands at
    // row 1.
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    grid.store.setCheck(grid.store.child(grid.groupRows[0], 0), 1);  // inside a collapsed group: not shown
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    expectModelMatches(model, grid.store);
}

TEST(TreeGridModel, AnswersFromTheLiveStoreInTheMiddleOfABracket)
{
    TreeGridFixture grid(5, 2);
    TreeGridModel model(grid.store);
    grid.store.setRedraw(false);
    for (const RowId group : grid.groupRows)
        grid.store.removeRow(group);
    // The views still believe in the old rows: every query answers, gone rows answer empty.
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            (void)model.data(model.index(row, column));
    // The last of the old rows was a group, which has been removed, so its text is empty although
    // the index is still accepted.
    EXPECT_TRUE(model.data(model.index(model.rowCount() - 1, 0)).toString().isEmpty());
    // The root was not removed and still answers with its text.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Result"));
    grid.store.setRedraw(true);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(TreeGridModel, NewColumnsInsideABracketComeWithItsOneReset)
{
    TesterMessages messages;
    TreeGridFixture grid(3, 2);
    TreeGridModel model(grid.store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    grid.store.setRedraw(false);
    grid.store.clear();
    grid.store.setColumnCount(7);
    // Called while the bracket is open, so the new columns must not cause a reset of their own.
    model.refreshColumns();
    const RowId root = grid.store.addRow(NoRow, QStringLiteral("again"));
    grid.store.addRow(root, QStringLiteral("child"));
    grid.store.setExpanded(root, true);
    grid.store.setRedraw(true);
    EXPECT_EQ(reset.count(), 1);
    // Seven store columns without the unshown column 0.
    EXPECT_EQ(model.columnCount(), 6);
    expectModelMatches(model, grid.store);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(u'\n').toStdString();
}

TEST(TreeGridModel, ShowsColumnsFromOneWithTheirTitlesAndCells)
{
    TreeGridFixture grid(1, 1);
    TreeGridModel model(grid.store);
    // With the group open the display rows are 0 for the root, 1 for the group and 2 for the file.
    grid.store.setExpanded(grid.groupRows[0], true);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Path"));
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("file 0.txt"));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("/data/folder 0"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("1"));
    // Store columns count from 1 in the model's view, so store column 3 is model column 2.
    EXPECT_EQ(model.indexOf(grid.groupRows[0], 3), model.index(1, 2));
}

}  // namespace
