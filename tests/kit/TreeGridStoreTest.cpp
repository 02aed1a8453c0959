/*
 * Checks that cells, texts, looks and identities stay with their row while the store changes
 * around them. Values are written through key names or key ids and read back as values, as plain
 * text, or as the text a column displays. Several tests rewrite cells of earlier rows or change a
 * value's width, since that moves stored cells and could damage those of other rows. The fixture
 * builds a chain of three rows, root, group and file, which every test starts from.
 */
#include "kit/TreeGridStore.h"

#include <gtest/gtest.h>

namespace {

class TreeGridCells : public ::testing::Test {
protected:
    TreeGridStore store;
    // The three rows are made in declaration order, and each needs the id of the one before it.
    // The group has no text, so tests can also see an empty row text.
    RowId root = store.addRow(NoRow, QStringLiteral("Suchergebnis"));
    RowId group = store.addRow(root);
    RowId file = store.addRow(group, QStringLiteral("a.txt"));
};

TEST_F(TreeGridCells, KeysIgnoreCaseAndUnwrittenCellsReadAsZero)
{
    EXPECT_EQ(store.key(u"Typ"), store.key(u"typ"));
    EXPECT_EQ(store.key(u"__tree"), TextKey);
    store.setCell(file, u"Typ", 7);
    EXPECT_EQ(store.cell(file, u"TYP").toInt(), 7);

    const KeyId sel = store.key(u"Sel");
    EXPECT_TRUE(store.cell(group, sel).isEmpty());
    EXPECT_FALSE(store.hasCell(group, sel));
    EXPECT_EQ(store.cellInt(group, sel), 0);
    EXPECT_EQ(store.cell(group, sel).toDouble(), 0.0);
    // Writing an empty value creates no cell, so hasCell still tells a written cell from an
    // unwritten one.
    store.setCell(group, sel, CellValue());
    EXPECT_FALSE(store.hasCell(group, sel));
}

TEST_F(TreeGridCells, TextLengthsAndViewsAreThoseOfThePlainTextForm)
{
    const KeyId key = store.key(u"v");
    // All values go through the same key in turn, so each also replaces one of another type. The
    // list mixes Latin-1 text, text beyond it, empty text, numbers, a date and an empty value.
    const std::vector<CellValue> values{CellValue(QStringLiteral("/home/anna")), CellValue(QStringLiteral("Über ☃")),
                                        CellValue(QString()), CellValue(-1234), CellValue(2.5),
                                        CellValue(QDateTime::fromMSecsSinceEpoch(1700000000123)), CellValue()};
    for (const CellValue& value : values) {
        store.setCell(file, key, value);
        EXPECT_EQ(store.cellTextLength(file, key), value.toText().size()) << value.toText().toStdString();
        // Kept in a variable of its own so that it outlives the view that is compared on the next
        // line.
        QString scratch;
        EXPECT_EQ(store.cellTextView(file, key, scratch), value.toText());
    }
    QString scratch;
    EXPECT_EQ(store.cellTextLength(file, TextKey), 5);
    EXPECT_EQ(store.cellTextView(file, TextKey, scratch), u"a.txt");
    // The group never got this cell: length 0 and an empty view, with no error.
    EXPECT_EQ(store.cellTextLength(group, key), 0);
    EXPECT_TRUE(store.cellTextView(group, key, scratch).isEmpty());
}

TEST_F(TreeGridCells, ValuesRoundTripWhateverTheirWidthAndWhereverTheRowLies)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123);
    // The order matters at the end of the test, which takes "wide" by its index 6.
    const std::vector<std::pair<QString, CellValue>> values{
        {"small", CellValue(42)},
        {"negative", CellValue(-5)},
        {"large", CellValue(int64_t{5'000'000'000})},
        {"fraction", CellValue(2.75)},
        {"date", CellValue(when)},
        {"latin", CellValue(QStringLiteral("/home/anna/Bilder/Müll"))},
        {"wide", CellValue(QStringLiteral("Ωmega \u4e2d"))},
        {"empty text", CellValue(QString())},
    };
    for (const auto& [key, value] : values)
        store.setCell(file, key, value);
    // Writing to an earlier row moves its cells; the file's cells must stay intact, also when it
    // takes a new cell after that.
    store.setCell(group, u"anz", 2);
    // The cast comes before the shift because 1 << 40 does not fit a 32-bit int.
    store.setCell(group, u"size", int64_t{1} << 40);
    store.setCell(file, u"after the move", 9);
    for (const auto& [key, value] : values)
        EXPECT_EQ(store.cell(file, key), value) << key.toStdString();
    EXPECT_EQ(store.cellInt(file, store.key(u"after the move")), 9);
    EXPECT_EQ(store.cellInt(group, store.key(u"anz")), 2);
    EXPECT_EQ(store.cell(file, u"date").toDateTime(), when);
    EXPECT_EQ(store.cellInt(group, store.key(u"size")), int64_t{1} << 40);

    // A value that changes its width in place keeps the row's other cells.
    store.setCell(file, u"small", int64_t{1} << 35);
    // The opposite direction: a value that needed 64 bits shrinks to a small one, while "small"
    // has just grown from 42 to beyond 32 bits.
    store.setCell(file, u"large", 3);
    EXPECT_EQ(store.cellInt(file, store.key(u"small")), int64_t{1} << 35);
    EXPECT_EQ(store.cellInt(file, store.key(u"large")), 3);
    EXPECT_EQ(store.cell(file, u"wide"), values[6].second);
}

TEST_F(TreeGridCells, ManyMovedRowsAreCompactedWithoutLosingCells)
{
    std::vector<RowId> groups;
    for (int g = 0; g < 3000; ++g) {
        const RowId row = store.addRow(root, QStringLiteral("g%1").arg(g));
        store.setCell(row, u"anz", g);
        // The child puts another row after each group, so a group is never the last row when the
        // rounds below add cells to it.
        store.addRow(row, QStringLiteral("f%1").arg(g));
        groups.push_back(row);
    }
    // The second cell of a round goes to the row just moved, which a compaction may have put back
    // before later rows.
    for (int round = 0; round < 12; ++round) {
        for (const RowId row : groups) {
            // The row id is part of the value, so a cell that ended up with the wrong row reads
            // back as a different number.
            store.setCell(row, QStringLiteral("k%1").arg(round), round * 1000 + static_cast<int>(row));
            store.setCell(row, QStringLiteral("m%1").arg(round), -round);
        }
    }
    for (const RowId row : groups) {
        // The text is "g" and the number, so "g17" must sit beside an anz of 17; this ties the
        // row's text to its cells.
        ASSERT_EQ(store.cellInt(row, store.key(u"anz")), store.text(row).toText().mid(1).toInt());
        for (int round = 0; round < 12; ++round) {
            ASSERT_EQ(store.cellInt(row, store.key(QStringLiteral("k%1").arg(round))), round * 1000 + row);
            ASSERT_EQ(store.cellInt(row, store.key(QStringLiteral("m%1").arg(round))), -round);
        }
        int cells = 0;
        store.forEachCell(row, [&](KeyId, const CellValue&) { ++cells; });
        // One anz cell and two for each of 12 rounds make 25. The row text is not reported as a
        // cell, but written zeros are, such as the -round of round 0.
        ASSERT_EQ(cells, 25);
    }
}

TEST_F(TreeGridCells, TreeKeyAddressesTheRowTextAndShownTextsOverrideTheCell)
{
    store.setColumnCount(11);
    store.column(5).key = store.key(u"size");
    store.column(5).format = CellFormat(QStringLiteral("*###,###,##0*;;;"));
    // 86400000 ms is one day after the epoch. The value goes to the row text and keeps its date
    // type.
    store.setCell(group, u"__Tree", CellValue::fromDateMs(86400000));
    EXPECT_EQ(store.text(group).type(), CellType::Date);

    store.setCell(file, u"size", 2048);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(store.displayText(file, 5, german), QStringLiteral("2.048"));
    // A shown text stands in front of the formatted cell for display only; the cell keeps 2048, so
    // clearing the column's shown texts brings back "2.048".
    store.setShownText(file, 5, QStringLiteral("2,00"));
    EXPECT_EQ(store.displayText(file, 5, german), QStringLiteral("2,00"));
    store.clearShownTexts(5);
    EXPECT_EQ(store.displayText(file, 5, german), QStringLiteral("2.048"));
    // Column 1 has been given no key here and shows the row text.
    EXPECT_EQ(store.displayText(file, 1, german), QStringLiteral("a.txt"));
}

TEST_F(TreeGridCells, LooksItemDataAndPicturesStayWithTheirRow)
{
    store.setBackColor(group, 0xF9F9EB);
    store.setForeColor(file, 0xCF3603);
    store.setBold(root, true);
    store.setRowStyle(root, 1);
    store.setItemData(group, -1);
    store.setItemText(file, QStringLiteral("Dokumente"));
    store.setPicture(file, 9);
    EXPECT_EQ(store.backColor(group), OleColor{0xF9F9EB});
    // An unset colour is reported as no value, which keeps it apart from a real colour 0. An unset
    // picture reads as -1.
    EXPECT_EQ(store.foreColor(group), std::nullopt);
    EXPECT_EQ(store.foreColor(file), OleColor{0xCF3603});
    EXPECT_TRUE(store.bold(root));
    EXPECT_EQ(store.rowStyle(root), 1);
    EXPECT_EQ(store.itemData(group), -1);
    EXPECT_EQ(store.itemText(file), QStringLiteral("Dokumente"));
    EXPECT_EQ(store.picture(file), 9);
    EXPECT_EQ(store.picture(group), -1);
}

TEST_F(TreeGridCells, RemovedRowsKeepTheirIdentityButLeaveNumberingCurrentAndHighlight)
{
    const RowId second = store.addRow(group, QStringLiteral("b.txt"));
    store.setCurrentRow(file);
    store.setHighlighted(second, true);
    EXPECT_TRUE(store.expanded(group));  // made current, so its group opened
    // Removing the group takes both files with it, so the current row and the highlight must be
    // dropped although neither was removed by name.
    store.removeRow(group);
    EXPECT_FALSE(store.isLive(file));
    EXPECT_EQ(store.currentRow(), NoRow);
    EXPECT_EQ(store.highlightedCount(), 0u);
    EXPECT_EQ(store.rowCount(), 1);
    const RowId next = store.addRow(root);
    // The second file held the highest id; a new row gets a higher one, so an old id can never
    // come to mean a different row.
    EXPECT_GT(next, second);
    EXPECT_EQ(store.lastAdded(), next);
}

}  // namespace
