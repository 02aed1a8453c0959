/*
 * Sorts the children of one row, or every list on a level, and reads the result back by walking
 * the sibling links. Small cases compare against orders written out by hand. Larger ones fill
 * lists with rows that tie often and compare with a standard stable sort over precomputed ranks,
 * so the expected order does not depend on the store's own text comparison. The fixture's store
 * and key ids are shared by the helpers, and the serial cell links a sorted row back to its place
 * in the order of adding.
 */
#include "kit/TreeGridStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// Both the rows in the store and the expected order come from tieRow, so changing its tables
// changes the two sides together.
class TreeGridSort : public ::testing::Test {
protected:
    QStringList texts(RowId parent) const
    {
        QStringList list;
        for (RowId row = store.firstChild(parent); row != NoRow; row = store.nextSibling(row))
            list << store.text(row).toText();
        return list;
    }

    RowId add(const QString& text)
    {
        return store.addRow(NoRow, text);
    }

    // Rows whose keys tie often: a size of three values and a text of three natural ranks, some
    // spelled in two cases. The serial cell tells the rows apart.
    struct TieRow {
        // The rank stands for the text in natural order without regard to case: a9 is 0, a10 is 1
        // and b2 is 2.
        int size;
        int textRank;
        const char* text;
    };
    static TieRow tieRow(int serial)
    {
        static constexpr std::array<std::pair<const char*, int>, 5> texts{
            {{"b2", 2}, {"a9", 0}, {"B2", 2}, {"a10", 1}, {"A9", 0}}};
        // The steps 3 and 5 share no factor with the table sizes 5 and 3, so the pairs repeat only
        // after 15 serials. Serial 4 gives 12 % 5 = 2, "B2", and size 20 % 3 = 2. Serials 0 and 9
        // both have size 0 and rank 2 but differ in case, so they tie on both keys.
        const auto& [text, rank] = texts[(serial * 3) % 5];
        return {(serial * 5) % 3, rank, text};
    }

    void addTieRows(RowId parent, int count)
    {
        for (int serial = 0; serial < count; ++serial) {
            const RowId row = store.addRow(parent, QString::fromUtf8(tieRow(serial).text));
            store.setCell(row, sizeKey, tieRow(serial).size);
            store.setCell(row, serialKey, serial);
        }
    }

    std::vector<int> serials(RowId parent) const
    {
        std::vector<int> list;
        for (RowId row = store.firstChild(parent); row != NoRow; row = store.nextSibling(row))
            list.push_back(static_cast<int>(store.cellInt(row, serialKey)));
        return list;
    }

    // The order a stable sort by the keys' known ranks gives: ties keep the order of adding.
    std::vector<int> expectedSerials(int count, const SortDefinition& definition) const
    {
        // Starting from 0, 1, 2 and so on is what makes a tie resolve to the order of adding.
        std::vector<int> order(count);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const SortKey& key : definition) {
                // A key other than sizeKey is taken as the text, so a definition passed here may
                // use just sizeKey and TextKey.
                const int x = key.key == sizeKey ? tieRow(a).size : tieRow(a).textRank;
                const int y = key.key == sizeKey ? tieRow(b).size : tieRow(b).textRank;
                // Descending turns the comparison round and not the finished list, so tied rows
                // stay in the order of adding there too.
                if (x != y)
                    return key.descending ? x > y : x < y;
            }
            // Rows equal on all keys must compare as not less, both for a valid ordering and for
            // stability.
            return false;
        });
        return order;
    }

    // One key in either direction, a text key whose ties differ in case, and two keys that run in
    // opposite directions.
    std::vector<SortDefinition> tieDefinitions() const
    {
        return {{SortKey{sizeKey, SortKind::Numeric, false}},
                {SortKey{sizeKey, SortKind::Numeric, true}},
                {SortKey{TextKey, SortKind::NaturalText, true}},
                {SortKey{sizeKey, SortKind::Numeric, true}, SortKey{TextKey, SortKind::NaturalText, false}}};
    }

    // Must stand before the key ids, whose initialisers call it. The tests go on using those ids
    // after store.clear(), so clearing has to leave keys valid.
    TreeGridStore store;
    const KeyId sizeKey = store.key(u"size");
    const KeyId serialKey = store.key(u"serial");
};

TEST_F(TreeGridSort, TextKindsIgnoreCaseAndNaturalOrderComparesDigitRunsByValue)
{
    for (const char* name : {"file10", "File2", "file1", "b", "A"})
        add(QString::fromUtf8(name));
    store.sortChildren(NoRow, {SortKey{TextKey, SortKind::NaturalText, false}});
    EXPECT_EQ(texts(NoRow), QStringList({"A", "b", "file1", "File2", "file10"}));
    // Plain text compares character by character: '2' is above '1', so File2 leads file10 when
    // descending, while natural order puts 10 after 2.
    store.sortChildren(NoRow, {SortKey{TextKey, SortKind::Text, true}});
    EXPECT_EQ(texts(NoRow), QStringList({"File2", "file10", "file1", "b", "A"}));
}

TEST_F(TreeGridSort, NaturalOrderReadsDigitRunsWholeAfterASharedStart)
{
    for (const char* name : {"Reise 100", "Reise 12 b", "Reise 19", "reise 12 A", "Reise 012 c", "Reise 9"})
        add(QString::fromUtf8(name));
    // 12 and 012 have the same value, so the letters after them decide, again without case: A, b,
    // c. The names are added in another order, so an unsorted list would fail.
    store.sortChildren(NoRow, {SortKey{TextKey, SortKind::NaturalText, false}});
    EXPECT_EQ(texts(NoRow),
              QStringList({"Reise 9", "reise 12 A", "Reise 12 b", "Reise 012 c", "Reise 19", "Reise 100"}));
}

TEST_F(TreeGridSort, NumericSortIsStableAndCountsEmptyAsZero)
{
    const KeyId size = store.key(u"size");
    const std::vector<std::pair<const char*, int>> rows{{"a", 5}, {"b", 0}, {"c", 5}, {"d", -1}, {"e", 0}};
    for (const auto& [name, value] : rows) {
        const RowId row = add(QString::fromUtf8(name));
        // Rows b and e get no cell at all, and must still sort between -1 and 5.
        if (value != 0)
            store.setCell(row, size, value);
    }
    store.sortChildren(NoRow, {SortKey{size, SortKind::Numeric, false}});
    EXPECT_EQ(texts(NoRow), QStringList({"d", "b", "e", "a", "c"}));
    store.sortChildren(NoRow, {SortKey{size, SortKind::Numeric, true}});
    // Not the reverse of the ascending list: a stays before c, and b before e.
    EXPECT_EQ(texts(NoRow), QStringList({"a", "c", "b", "e", "d"}));
}

TEST_F(TreeGridSort, TiesKeepTheirOrderInShortAndLongLists)
{
    for (const int count : {2, 3, 15, 16, 17, 40}) {
        for (const SortDefinition& definition : tieDefinitions()) {
            // Each definition needs rows in the order of adding; rows left from the previous sort
            // would settle ties differently.
            store.clear();
            addTieRows(NoRow, count);
            store.sortChildren(NoRow, definition);
            EXPECT_EQ(serials(NoRow), expectedSerials(count, definition))
                << count << " rows, " << definition.size() << " keys, first descending "
                << definition.front().descending;
        }
    }
}

TEST_F(TreeGridSort, ALevelSortOrdersListsOfEveryLengthByTheirOwnRows)
{
    const std::vector<int> counts{17, 2, 40, 3, 16, 1, 25};
    for (const SortDefinition& definition : tieDefinitions()) {
        store.clear();
        const RowId root = add(QStringLiteral("Suchergebnis"));
        std::vector<RowId> groups;
        for (const int count : counts) {
            groups.push_back(store.addRow(root, QStringLiteral("g")));
            addTieRows(groups.back(), count);
        }
        // sortLevel takes no definition, so the level's style has to hold it before the call.
        // Level 0 is the root, 1 the groups and 2 the tie rows.
        store.levelStyle(2).sort = definition;
        store.sortLevel(2);
        // Serials start at 0 again in each group, so a row that strayed into a neighbouring list
        // or a wrong list length shows up here.
        for (size_t g = 0; g < groups.size(); ++g)
            EXPECT_EQ(serials(groups[g]), expectedSerials(counts[g], definition))
                << "group " << g << ", " << definition.size() << " keys";
    }
}

TEST_F(TreeGridSort, TwoKeysAsTheFolderGridUses)
{
    const KeyId typ = store.key(u"typ");
    const KeyId path = store.key(u"path");
    const std::vector<std::tuple<const char*, int, const char*>> rows{
        {"docs", 1, "/home/b"}, {"root", 0, "/"}, {"music", 1, "/home/a"}, {"data", 0, "/data"}};
    for (const auto& [name, kind, where] : rows) {
        const RowId row = add(QString::fromUtf8(name));
        store.setCell(row, typ, kind);
        store.setCell(row, path, QString::fromUtf8(where));
    }
    store.sortChildren(NoRow, {SortKey{typ, SortKind::Numeric, false}, SortKey{path, SortKind::Text, false}});
    // The kind decides first and the path only within a kind: "/" before "/data" for 0, then
    // "/home/a" before "/home/b" for 1.
    EXPECT_EQ(texts(NoRow), QStringList({"root", "data", "music", "docs"}));
}

TEST_F(TreeGridSort, ALevelSortOrdersTheChildrenOfEveryRowAbove)
{
    const RowId root = add(QStringLiteral("Suchergebnis"));
    const RowId first = store.addRow(root, QStringLiteral("g2"));
    const RowId second = store.addRow(root, QStringLiteral("g1"));
    for (const char* name : {"z", "y"}) {
        store.addRow(first, QString::fromUtf8(name));
        store.addRow(second, QString::fromUtf8(name));
    }
    store.levelStyle(1).sort = {SortKey{TextKey, SortKind::NaturalText, false}};
    store.levelStyle(2).sort = {SortKey{TextKey, SortKind::NaturalText, false}};
    store.sortLevel(1);
    store.sortLevel(2);
    EXPECT_EQ(texts(root), QStringList({"g1", "g2"}));
    EXPECT_EQ(texts(first), QStringList({"y", "z"}));
    EXPECT_EQ(texts(second), QStringList({"y", "z"}));
    // Numbers follow the sorted tree from 0: root, g1, its y and z, then g2 at 4. Sorting has to
    // renew them along with the links.
    EXPECT_EQ(store.numberOf(first), 4);
}

}  // namespace
