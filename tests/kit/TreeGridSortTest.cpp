#include "kit/TreeGridStore.h"

#include <gtest/gtest.h>

namespace {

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

    TreeGridStore store;
};

TEST_F(TreeGridSort, TextKindsIgnoreCaseAndNaturalOrderComparesDigitRunsByValue)
{
    for (const char* name : {"file10", "File2", "file1", "b", "A"})
        add(QString::fromUtf8(name));
    store.sortChildren(NoRow, {SortKey{TextKey, SortKind::NaturalText, false}});
    EXPECT_EQ(texts(NoRow), QStringList({"A", "b", "file1", "File2", "file10"}));
    store.sortChildren(NoRow, {SortKey{TextKey, SortKind::Text, true}});
    EXPECT_EQ(texts(NoRow), QStringList({"File2", "file10", "file1", "b", "A"}));
}

TEST_F(TreeGridSort, NumericSortIsStableAndCountsEmptyAsZero)
{
    const KeyId size = store.key(u"size");
    const std::vector<std::pair<const char*, int>> rows{{"a", 5}, {"b", 0}, {"c", 5}, {"d", -1}, {"e", 0}};
    for (const auto& [name, value] : rows) {
        const RowId row = add(QString::fromUtf8(name));
        if (value != 0)
            store.setCell(row, size, value);
    }
    store.sortChildren(NoRow, {SortKey{size, SortKind::Numeric, false}});
    EXPECT_EQ(texts(NoRow), QStringList({"d", "b", "e", "a", "c"}));
    store.sortChildren(NoRow, {SortKey{size, SortKind::Numeric, true}});
    EXPECT_EQ(texts(NoRow), QStringList({"a", "c", "b", "e", "d"}));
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
    EXPECT_EQ(store.numberOf(first), 4);
}

}  // namespace
