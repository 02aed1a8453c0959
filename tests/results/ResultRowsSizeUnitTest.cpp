/*
 * Checks how byte sizes are written in each unit and what a change of unit does to a filled grid.
 * A table drives the two formatters; the other tests fill the fixture, call Report_ChangeFileSize
 * and read back row texts, shown cells, captions and the column's key. The expected texts use
 * German separators, a dot for thousands and a comma for decimals.
 */
#include "ResultRowsFixture.h"

#include <gtest/gtest.h>

namespace {

const QLocale German(QLocale::German, QLocale::Germany);

struct SizeCase {
    int32_t unit;
    int64_t value;
    const char* format;  // nullptr: FormatByteSizeAuto
    const char* expected;
};

TEST(ResultSizeFormat, FormatsInTheUnitOfTheCaller)
{
    // The shift needs the 64-bit operand. With it, tb + tb / 2 is exactly one and a half units and
    // prints as 1,50.
    const int64_t tb = int64_t{1} << 40;
    // Units 4 and 7 yield an empty text. Bytes drop the decimals of the format, so 1234567 becomes
    // 1.234.567, while 1572864 / 1048576 gives 1,50 in unit 2.
    const std::vector<SizeCase> cases{
        {0, 1234567, "###,##0.00", "1.234.567"},
        {1, 1024, "###,##0.00", "1,00"},
        {1, 1024, "###,###,##0", "1"},
        {2, 1572864, "###,##0.00", "1,50"},
        {3, 0, "###,##0.00", "0,00"},
        {5, tb + tb / 2, "###,##0.00", "1,50"},
        {4, 5000, "###,##0.00", ""},
        {7, 5000, "###,##0.00", ""},
        {0, 999, nullptr, "999"},
        {1, 1536, nullptr, "1,50 KB"},
        {2, 1048576, nullptr, "1,00 MB"},
        {3, int64_t{3} << 30, nullptr, "3,00 GB"},
        {5, tb, nullptr, "1,00 TB"},
        {4, tb, nullptr, ""},
    };
    // A null format selects the variant that appends the unit's name, except for plain bytes.
    for (const SizeCase& c : cases) {
        const QString text = c.format ? ResultRows::FormatByteSize(c.unit, c.value, QString::fromUtf8(c.format), German)
                                      : ResultRows::FormatByteSizeAuto(c.unit, c.value, German);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << "unit " << c.unit << " value " << c.value;
    }
}

TEST(ReportChangeFileSize, TheCurrentUnitOnlyMovesTheCheckMark)
{
    ResultRowsFixture f(true);
    f.addGroup({1024, 1024});
    // The rows start in bytes, so this call must end before busy mode and before any pane is
    // written.
    f.rows.Report_ChangeFileSize(SizeBytes);
    EXPECT_EQ(f.view.checkedUnit, SizeBytes);
    EXPECT_EQ(f.view.busyEntered, 0);
    EXPECT_TRUE(f.view.panes.empty());
}

TEST(ReportChangeFileSize, GroupModeThreeWithOwnSizesShowsTwoDecimalsAndUnitCaptions)
{
    ResultRowsFixture f(true, 3);
    const RowId group = f.addGroup({1024, 1024});
    const RowId file = f.grid.firstChild(group);
    // With own file sizes this whole-number format does not reach the cells: 1024 shows as 1,00.
    // The next test has no own sizes and does show a bare 6.
    f.rows.m_SizeNumberFormat = QStringLiteral("###,###,##0");
    f.rows.Report_ChangeFileSize(SizeKB);

    EXPECT_EQ(f.view.checkedUnit, SizeKB);
    EXPECT_EQ(f.grid.text(group).toText(), QStringLiteral("1,00 KB"));
    EXPECT_EQ(f.grid.displayText(file, ResultRows::SizeColumn, German), QStringLiteral("1,00"));
    EXPECT_EQ(f.grid.displayText(group, ResultRows::SizeColumn, German), QStringLiteral("2,00"));
    EXPECT_EQ(f.grid.column(ResultRows::TreeColumn).title, QStringLiteral("Gruppe - Dateigröße (KB)"));
    EXPECT_EQ(f.grid.column(ResultRows::SizeColumn).title, QStringLiteral("Größe (KB)"));
    // In KB the column reads its text from another cell; the size cell keeps the bytes.
    EXPECT_EQ(f.grid.column(ResultRows::SizeColumn).key, f.rows.Keys().T5);
    EXPECT_TRUE(f.grid.levelStyle(RowLevelGroup).format.isEmpty());
    EXPECT_EQ(f.view.busyEntered, 1);
    EXPECT_EQ(f.view.busyLeft, 1);
    EXPECT_EQ(f.view.panes[1], QString());
    EXPECT_EQ(f.view.fitted, std::vector<int>{ResultRows::SizeColumn});
}

TEST(ReportChangeFileSize, GroupModeThreeWithoutOwnSizesVisitsOnlyTheGroups)
{
    ResultRowsFixture f(false, 3);
    const RowId group = f.addGroup({2048, 2048, 2048});
    const RowId file = f.grid.firstChild(group);
    f.rows.m_SizeNumberFormat = QStringLiteral("###,###,##0");
    f.rows.Report_ChangeFileSize(SizeKB);
    EXPECT_EQ(f.grid.text(group).toText(), QStringLiteral("2,00 KB"));
    // 3 * 2048 = 6144 bytes, which is 6 KB. The file rows below get no size text at all, since
    // they carry no size.
    EXPECT_EQ(f.grid.shownText(group, ResultRows::SizeColumn), QStringLiteral("6"));
    EXPECT_EQ(f.grid.shownText(file, ResultRows::SizeColumn), std::nullopt);
    EXPECT_EQ(f.grid.shownText(f.root, ResultRows::SizeColumn), QStringLiteral("6"));  // by ShowDupCount
}

TEST(ReportChangeFileSize, BackToBytesBindsTheSizeCellAgain)
{
    ResultRowsFixture f(true, 3);
    const RowId group = f.addGroup({1024, 2048});
    const RowId file = f.grid.firstChild(group);
    // In MB both sizes would print as 0,00. Going back must still give 1.024 and 3.072, so the
    // byte values have to survive the detour.
    f.rows.Report_ChangeFileSize(SizeMB);
    f.rows.Report_ChangeFileSize(SizeBytes);
    const ColumnDef& column = f.grid.column(ResultRows::SizeColumn);
    EXPECT_EQ(column.key, f.rows.Keys().size);
    // One digit group shorter than the pattern set by the fixture, which shows that the unit
    // change wrote it.
    EXPECT_EQ(column.format.pattern(), QStringLiteral("*###,###,##0*;;;"));
    EXPECT_EQ(f.grid.text(group), CellValue(int64_t{1024}));
    EXPECT_EQ(f.grid.displayText(file, ResultRows::SizeColumn, German), QStringLiteral("1.024"));
    EXPECT_EQ(f.grid.displayText(f.root, ResultRows::SizeColumn, German), QStringLiteral("3.072"));
    EXPECT_EQ(column.title, QStringLiteral("Größe (Bytes)"));
}

TEST(ReportChangeFileSize, AStopRequestDoesNotLeaveHalfTheRowsInTheOldUnit)
{
    ResultRowsFixture f(true);
    std::vector<RowId> files;
    for (int g = 0; g < 20; ++g) {
        const RowId group = f.addGroup({1024, 1024});
        files.push_back(f.grid.lastChild(group));
    }
    // Puts a KB text in the rows first. A row passed over by the cancelled second change would
    // then still read 1,00 instead of 0,00.
    f.rows.Report_ChangeFileSize(SizeKB);
    RunState = RunCancel;
    f.rows.Report_ChangeFileSize(SizeMB);
    // The call sets the run state back to running, although it was entered with a cancel pending.
    EXPECT_EQ(RunState, RunRunning);
    EXPECT_EQ(f.rows.m_SizeUnit, SizeMB);
    for (const RowId file : files)
        EXPECT_EQ(f.grid.shownText(file, ResultRows::SizeColumn), QStringLiteral("0,00"));
    EXPECT_EQ(f.view.busyLeft, 2);
}

TEST(ReportChangeFileSize, RemovingAFileRefreshesTheGroupsSizeTextWithTwoDecimals)
{
    ResultRowsFixture f(false);
    const RowId group = f.addGroup({1536, 1536, 1536});
    f.rows.m_SizeNumberFormat = QStringLiteral("###,###,##0");
    f.rows.Report_ChangeFileSize(SizeKB);
    // 3 * 1536 is 4,50 KB; one file less leaves 3072 bytes, so 3,00. The decimals appear although
    // the format set above has none.
    f.rows.File_RemoveFromReport(f.grid.firstChild(group));
    EXPECT_EQ(f.grid.shownText(group, ResultRows::SizeColumn), QStringLiteral("3,00"));
}

}  // namespace
