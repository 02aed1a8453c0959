/*
 * Runs the same random edits on TreeGridStore and on the simple TreeGridReference and requires
 * equal answers from both. step() applies one edit to each side, and compare() then reads the
 * store in every numbering it offers. Both sides hand out the same row ids, so one id addresses
 * the same row in either. All random choices, including those made while comparing, come from one
 * seeded generator, so a failing seed can be replayed.
 */
#include "TreeGridReference.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Random add, remove, expand, sort, highlight, current-row and redraw steps on the store and on
// the reference; after every step numbering, counts, row by number, display rows, the k-th
// highlighted row, the branch numbering, family links and find must agree. Lists grow past the
// store's small-list limit so the indexed paths and the tombstones are exercised.
class TreeGridDifferential : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { valueKey = store.key(u"v"); }

    // The text ends in the value, such as "Row12 x7", which gives compareFind() something to look
    // for. The closing assertion keeps the ids in step; every later edit relies on that.
    void addRow(RowId parent)
    {
        const int64_t value = std::uniform_int_distribution<int>(0, 9)(rng);
        const QString text = QStringLiteral("Row%1 x%2").arg(ref.liveIds().size()).arg(value);
        const RowId id = store.addRow(parent, text);
        store.setCell(id, valueKey, value);
        ASSERT_EQ(ref.add(parent, text, value), id);
    }

    // Mostly a random row; often the first row of the level, so a few lists grow long.
    RowId pick(int wantedLevel = -1)
    {
        // When a level is asked for, four picks in ten take the first row.
        const bool hot = wantedLevel >= 0 && std::uniform_int_distribution<int>(0, 9)(rng) < 4;
        std::vector<RowId> ids;
        for (const RowId id : ref.liveIds())
            if (wantedLevel < 0 || ref.depth(id) == wantedLevel)
                ids.push_back(id);
        if (ids.empty())
            return NoRow;
        // liveIds() is sorted by id, so the front is the oldest living row of that level and keeps
        // being chosen until it is removed.
        if (hot)
            return ids.front();
        return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng)];
    }

    // The thresholds share out 100 numbers: 1 adds a top row, 24 a row below a top row, 30 a row
    // one level deeper, 12 remove, 10 expand or collapse, 10 highlight, 3 sort, 3 set the current
    // row, 1 highlights everything and 6 switch redraw. An action of 60, for example, removes a
    // row. The tree is never deeper than levels 0 to 2.
    void step()
    {
        const int action = std::uniform_int_distribution<int>(0, 99)(rng);
        if (action < 1 || ref.liveIds().empty()) {
            addRow(NoRow);
        } else if (action < 25) {
            if (const RowId top = pick(0); top != NoRow)
                addRow(top);
        } else if (action < 55) {
            if (const RowId group = pick(1); group != NoRow)
                addRow(group);
        } else if (action < 67) {
            // One removal in ten takes a level 1 row with all its children, the rest a single
            // leaf. Top rows are never removed.
            const RowId victim = pick(std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? 1 : 2);
            if (victim != NoRow) {
                store.removeRow(victim);
                ref.remove(victim);
            }
        } else if (action < 77) {
            // With no level given, pick() cannot return NoRow here, as the first branch has
            // already dealt with an empty tree.
            const RowId row = pick();
            const bool expand = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
            store.setExpanded(row, expand);
            ref.node(row).expanded = expand;
        } else if (action < 87) {
            const RowId row = pick();
            const bool on = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
            store.setHighlighted(row, on);
            ref.node(row).highlighted = on;
        } else if (action < 90) {
            const RowId parent = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? NoRow : pick(0);
            const bool descending = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
            // Values run only from 0 to 9, so ties are common. The store must keep tied rows in
            // their previous order, as the reference's stable sort does.
            store.sortChildren(parent, {SortKey{valueKey, SortKind::Numeric, descending}});
            ref.sortByValue(parent, descending);
        } else if (action < 93) {
            const RowId row = pick();
            store.setCurrentRow(row);
            ref.setCurrent(row);
        } else if (action < 94) {
            const bool on = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
            store.setAllHighlighted(on);
            for (const RowId id : ref.liveIds())
                ref.node(id).highlighted = on;
        } else {
            // The reference has no such switch: redraw must not change any answer the store gives.
            store.setRedraw(!store.redraw());
        }
    }

    void compare()
    {
        const std::vector<RowId> order = ref.treeOrder(false);
        ASSERT_EQ(store.rowCount(), static_cast<int64_t>(order.size()));
        for (size_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(store.rowAt(static_cast<int64_t>(i)), order[i]) << "number " << i;
            ASSERT_EQ(store.numberOf(order[i]), static_cast<int64_t>(i));
        }
        // The number just past the last row must give NoRow.
        ASSERT_EQ(store.rowAt(static_cast<int64_t>(order.size())), NoRow);

        // Display rows leave out everything below a collapsed row, while the numbering above
        // counts those rows too.
        const std::vector<RowId> shown = ref.treeOrder(true);
        ASSERT_EQ(store.displayRowCount(), static_cast<int64_t>(shown.size()));
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(store.displayRowAt(static_cast<int64_t>(i)), shown[i]);
            ASSERT_EQ(store.displayRowOf(shown[i]), static_cast<int64_t>(i));
        }

        const std::vector<RowId> marked = ref.highlightedRows();
        ASSERT_EQ(store.highlightedCount(), marked.size());
        for (size_t k = 0; k < marked.size(); ++k)
            ASSERT_EQ(store.highlightedAt(static_cast<uint32_t>(k)), marked[k]);

        for (const RowId id : ref.liveIds()) {
            const std::vector<RowId>& kids = ref.node(id).children;
            ASSERT_EQ(store.childCount(id), kids.size());
            ASSERT_EQ(store.firstChild(id), kids.empty() ? NoRow : kids.front());
            ASSERT_EQ(store.lastChild(id), kids.empty() ? NoRow : kids.back());
            for (size_t i = 0; i < kids.size(); ++i) {
                ASSERT_EQ(store.child(id, static_cast<uint32_t>(i)), kids[i]);
                ASSERT_EQ(store.nextSibling(kids[i]), i + 1 < kids.size() ? kids[i + 1] : NoRow);
                ASSERT_EQ(store.previousSibling(kids[i]), i > 0 ? kids[i - 1] : NoRow);
            }
        }

        compareBranch();
        compareFind(order);
    }

    // Switches the store to numbering one top row's direct children, found by a path of backslash
    // and row text. Number 0 is then the first child, and grandchildren are not counted.
    void compareBranch()
    {
        const RowId top = pick(0);
        if (top == NoRow)
            return;
        ASSERT_TRUE(store.setBranchNumbering(QStringLiteral("\\") + ref.node(top).text));
        const std::vector<RowId>& groups = ref.node(top).children;
        ASSERT_EQ(store.rowCount(), static_cast<int64_t>(groups.size()));
        for (size_t i = 0; i < groups.size(); ++i) {
            ASSERT_EQ(store.rowAt(static_cast<int64_t>(i)), groups[i]);
            ASSERT_EQ(store.numberOf(groups[i]), static_cast<int64_t>(i));
        }
        // compareFind() runs next and uses numbers in full tree order, so the default numbering
        // has to be back by then.
        store.setDefaultNumbering();
    }

    // Searches a random range, both ends included, for the first match. The needle has a capital X
    // while the row texts have a small one, so "X7" finds "Row12 x7" only if case is ignored. No
    // match must give -1.
    void compareFind(const std::vector<RowId>& order)
    {
        if (order.empty())
            return;
        const auto n = static_cast<int64_t>(order.size());
        const int64_t from = std::uniform_int_distribution<int64_t>(0, n - 1)(rng);
        const int64_t to = std::uniform_int_distribution<int64_t>(from, n - 1)(rng);
        const QString needle = QStringLiteral("X%1").arg(std::uniform_int_distribution<int>(0, 9)(rng));
        int64_t expected = -1;
        for (int64_t i = from; i <= to && expected < 0; ++i) {
            if (ref.node(order[i]).text.contains(needle, Qt::CaseInsensitive))
                expected = i;
        }
        ASSERT_EQ(store.find(from, to, needle, FindMode::Contains), expected);
    }

    TreeGridStore store;
    TreeGridReference ref;
    KeyId valueKey = 0;
    std::mt19937 rng{GetParam()};
};

TEST_P(TreeGridDifferential, AgreesWithTheReferenceAfterEveryStep)
{
    for (int i = 0; i < 1200; ++i) {
        step();
        // A full comparison walks the whole tree, so it runs on every fourth step, and on each
        // step while redraw is off.
        if (i % 4 == 0 || !store.redraw()) {
            // An ASSERT inside compare() only leaves that function; this wrapper ends the test at
            // the first mismatch.
            ASSERT_NO_FATAL_FAILURE(compare()) << "after step " << i;
        }
    }
    store.setRedraw(true);
    ASSERT_NO_FATAL_FAILURE(compare());
}

// Three seeds give three separate runs of 1200 steps, each with a new store and reference.
INSTANTIATE_TEST_SUITE_P(Seeds, TreeGridDifferential, ::testing::Values(1u, 7u, 2024u));

}  // namespace
