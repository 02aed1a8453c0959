/*
 * Writes rows of one store to a byte stream, reads them into a second store and compares the two,
 * then checks what a listener hears while redraw is off. A record carries its depth and not its
 * parent, so the reading store hangs each row below rows already read, and records must be read in
 * the order they were written. The anchor passed to the read sets the depth that a record has to
 * exceed.
 */
#include "kit/TreeGridStore.h"

#include <QBuffer>
#include <QDataStream>
#include <gtest/gtest.h>

namespace {

// Records a listener's calls.
struct CountingListener : TreeGridListener {
    void rowAdded(RowId) override { ++added; }
    void rowRemoving(RowId) override { ++removed; }
    void rowChanged(RowId) override { ++changed; }
    void expansionChanged(RowId) override { ++expansions; }
    void storeReset() override { ++resets; }
    // The store holds the listener's address, so a test zeroes the counts by assigning a fresh
    // object over this one.
    int added = 0, removed = 0, changed = 0, expansions = 0, resets = 0;
};

TEST(TreeGridRecords, RowsReadBackWithEverythingTheyCarried)
{
    TreeGridStore source;
    const RowId root = source.addRow(NoRow, QStringLiteral("Suchergebnis"));
    const RowId group = source.addRow(root, int64_t{4096});
    const RowId file = source.addRow(group, QStringLiteral("Foto.jpg"));
    source.setExpanded(root, true);
    source.setCell(group, u"anz", 2);
    // This key addresses the row text, so the date replaces the 4096 given to addRow and is what
    // the record carries.
    source.setCell(group, u"__Tree", CellValue::fromDateMs(1700000000000));
    source.setBackColor(group, 0xF9F9EB);
    source.setCheck(group, 2);
    source.setItemData(group, -1);
    source.setCheck(file, 1);
    source.setBold(file, true);
    source.setForeColor(file, 0xCF3603);
    source.setCell(file, u"path", QStringLiteral("/home/anna/Bilder"));
    // Five thousand million exceeds the 32-bit range, so the value must travel as 64 bits.
    source.setCell(file, u"size", int64_t{5'000'000'000});
    source.setCell(file, u"date", CellValue::fromDateMs(1600000000000));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        for (const RowId row : {root, group, file})
            source.writeRow(out, row);
    }
    TreeGridStore target;
    QDataStream in(bytes);
    const RowId readRoot = target.readRowBelow(in, NoRow);
    // The anchor is still NoRow; the group lands below the root just read because its record is
    // one level deeper.
    const RowId readGroup = target.readRowBelow(in, NoRow);
    const RowId readFile = target.readRowBelow(in, NoRow);
    ASSERT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(target.parent(readGroup), readRoot);
    EXPECT_EQ(target.parent(readFile), readGroup);
    EXPECT_TRUE(target.expanded(readRoot));
    EXPECT_EQ(target.text(readGroup), source.text(group));
    EXPECT_EQ(target.check(readGroup), 2);
    EXPECT_EQ(target.backColor(readGroup), OleColor{0xF9F9EB});
    EXPECT_EQ(target.itemData(readGroup), -1);
    EXPECT_EQ(target.cell(readGroup, u"anz").toInt(), 2);
    EXPECT_EQ(target.check(readFile), 1);
    EXPECT_TRUE(target.bold(readFile));
    EXPECT_EQ(target.foreColor(readFile), OleColor{0xCF3603});
    for (const char16_t* key : {u"path", u"size", u"date"})
        EXPECT_EQ(target.cell(readFile, key), source.cell(file, key));
}

TEST(TreeGridRecords, ReadingBelowAnAnchorSkipsRecordsNotDeeperAndRejectsGarbage)
{
    TreeGridStore source;
    const RowId root = source.addRow(NoRow, QStringLiteral("Suchergebnis"));
    const RowId group = source.addRow(root, QStringLiteral("g"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        source.writeRow(out, root);
        source.writeRow(out, group);
    }
    TreeGridStore target;
    const RowId anchor = target.addRow(NoRow, QStringLiteral("Suchergebnis"));
    QDataStream in(bytes);
    // The root's record is as deep as the anchor, so it adds no row, yet the stream moves past it
    // and the next call gets the group.
    EXPECT_EQ(target.readRowBelow(in, anchor), NoRow);
    const RowId read = target.readRowBelow(in, anchor);
    EXPECT_EQ(target.parent(read), anchor);
    EXPECT_EQ(target.rowCount(), 2);

    // The copy is cut short and its first byte changed; the failed read must set the stream's
    // status and leave no half-built row behind.
    QByteArray broken = bytes.left(bytes.size() / 2 + 3);
    broken[0] = 9;
    QDataStream bad(broken);
    EXPECT_EQ(target.readRowBelow(bad, anchor), NoRow);
    EXPECT_NE(bad.status(), QDataStream::Ok);
    EXPECT_EQ(target.rowCount(), 2);
}

TEST(TreeGridRecords, ARedrawBracketReportsOneResetAndNothingElse)
{
    TreeGridStore store;
    CountingListener listener;
    store.setListener(&listener);
    const RowId root = store.addRow(NoRow, QStringLiteral("r"));
    std::vector<RowId> groups;
    for (int g = 0; g < 50; ++g)
        groups.push_back(store.addRow(root, QStringLiteral("g%1").arg(g)));
    for (const RowId group : groups)
        store.addRow(group, QStringLiteral("f"));
    listener = CountingListener{};

    store.setRedraw(false);
    // The test runs before the decrement, so the body sees 49 down to 0 and the unsigned index
    // never wraps. The even indices go, which leaves 25 of 50 groups.
    for (size_t g = groups.size(); g-- > 0;) {
        store.setExpanded(groups[g], true);
        if (g % 2 == 0)
            store.removeRow(groups[g]);
    }
    EXPECT_EQ(listener.resets, 0);
    store.setRedraw(true);
    EXPECT_EQ(listener.resets, 1);
    // The counts only grow, so a sum of zero proves that each one is zero.
    EXPECT_EQ(listener.removed + listener.added + listener.changed + listener.expansions, 0);
    EXPECT_EQ(store.childCount(root), 25u);

    // Index 1 is odd, so this group survived the loop. Its child goes with it, but the listener
    // hears one removal.
    store.removeRow(groups[1]);
    EXPECT_EQ(listener.removed, 1);
    EXPECT_EQ(listener.resets, 1);
}

}  // namespace
