/*
 * Checks how the grid is set up from stored options and search parameters, and how it reacts to
 * title clicks, width fitting and font commands. Options and parameters are set before Open, which
 * runs the set-up that reads them; the results are then read back from the view, the store and the
 * recording host. The sorting tests share one small fill of three groups, whose order by name
 * differs from their order by size.
 */
#include "tests/results/ui/ResultGridFixture.h"

#include "kit/ui/CommandStatusBar.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QTest>

namespace {

TEST_F(ResultGridTest, TheFontSizeComesFromTheSettingsWithinItsLimits)
{
    // No stored size gives the default of 9, and so does text that is no number. 20 is cut to 16
    // and 5 raised to 8, -11 loses its sign, and 10.5 ends as 10.
    const std::vector<std::pair<QString, double>> cases{
        {QString(), 9}, {QStringLiteral("20"), 16}, {QStringLiteral("5"), 8}, {QStringLiteral("12,5x"), 9},
        {QStringLiteral("-11"), 11}, {QStringLiteral("10.5"), 10}};
    for (const auto& [stored, expected] : cases) {
        // The case without a stored value has to come first, since later rounds leave their option
        // behind.
        if (!stored.isEmpty())
            SetOption(QStringLiteral("Fontsize"), stored);
        Open();
        EXPECT_EQ(grid->FontSize(), expected) << stored.toStdString();
        EXPECT_EQ(grid->tvwPL->font().pointSizeF(), expected);
        EXPECT_TRUE(store.redraw()) << "redraw is on again after the set-up";
    }
    EXPECT_TRUE(reports.isEmpty());
}

// A host whose command bars fail in the middle of the set-up.
struct FailingHost : RecordingHost {
    void SetCommandChecked(int id, bool) override
    {
        // Only this id throws; other ids are accepted and nothing is passed on to RecordingHost.
        if (id == 62)
            throw std::runtime_error("no such command");
    }
};

TEST_F(ResultGridTest, AnErrorInTheSetUpIsReportedAndRedrawComesBackOn)
{
    FailingHost failing;
    ResultRows failingRows{store, failing, duplicateFiles, duplicateBytes};
    ResultGrid failingGrid(failingRows, parameters, failing);
    failingGrid.Init_DupGrid();
    // The exception must end inside Init_DupGrid as one report; if it came out, the test would
    // fail.
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(store.redraw());
    EXPECT_TRUE(failingGrid.tvwPL->updatesEnabled());
}

TEST_F(ResultGridTest, ColumnsShowAsTheSettingsSayAndTheSwitchesFollow)
{
    // Stored -1 and 1 read as on and 0 as off, while the archive path column also needs a search
    // in archives.
    SetOption(QStringLiteral("ColumnFilePath"), QStringLiteral("-1"));
    SetOption(QStringLiteral("ColumnSize"), QStringLiteral("0"));
    SetOption(QStringLiteral("ColumnOwner"), QStringLiteral("junk"));
    SetOption(QStringLiteral("ColumnHardlinks"), QStringLiteral("0,4"));
    SetOption(QStringLiteral("ColumnZipPath"), QStringLiteral("1"));
    Open();
    EXPECT_TRUE(grid->tvwPL->columnVisible(2));
    EXPECT_FALSE(grid->tvwPL->columnVisible(5));
    EXPECT_TRUE(grid->tvwPL->columnVisible(9)) << "a value that is no number reads as the default";
    EXPECT_TRUE(grid->tvwPL->columnVisible(10)) << "\"0,4\" is no number here, so the default holds";
    EXPECT_FALSE(grid->tvwPL->columnVisible(3)) << "no archives searched";
    EXPECT_EQ(host.CommandChecked(66), true);
    EXPECT_EQ(host.CommandChecked(68), false);
    EXPECT_EQ(host.CommandChecked(67), false);
    EXPECT_TRUE(grid->tvwPL->header()->isSectionHidden(TreeGridModel::sectionOf(5)));

    // The stored options are unchanged, so it is the archive search alone that makes column 3 show
    // and sets its switch.
    parameters.ScanRar = true;
    Open();
    EXPECT_TRUE(grid->tvwPL->columnVisible(3));
    EXPECT_TRUE(host.CommandChecked(67));
    EXPECT_EQ(store.column(1).title, QStringLiteral("Gruppe - Dateiname mit Endung"));
    EXPECT_EQ(store.column(5).title, QStringLiteral("Größe (Bytes)"));
    EXPECT_EQ(store.column(4).alignment, int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(store.column(1).marginLeft, 0);
    EXPECT_EQ(store.column(2).marginLeft, 5);
}

TEST_F(ResultGridTest, TheDateAndAttributeModesHideOrDetachTheirColumn)
{
    struct Case {
        int32_t mode;
        bool ignoreTime;
        int column;
        bool detached;
    };
    // The column the groups are built by is hidden in each case. With the time ignored it has a
    // format and a key other than T6 or T7; otherwise, and for attributes, it gets the key T plus
    // its number, such as T6, and an empty format.
    const std::vector<Case> cases{{GroupByModified, false, 6, true},
                                  {GroupByModified, true, 6, false},
                                  {GroupByCreated, false, 7, true},
                                  {GroupByCreated, true, 7, false},
                                  {GroupByAttributes, false, 8, true}};
    for (const Case& c : cases) {
        parameters.IgnoreTime = c.ignoreTime;
        Open(c.mode);
        SCOPED_TRACE(c.mode * 10 + c.ignoreTime);
        EXPECT_FALSE(grid->tvwPL->columnVisible(c.column));
        EXPECT_FALSE(host.CommandChecked(ResultGrid::ColumnSwitchCommand(c.column)));
        const QString key = store.keyName(store.column(c.column).key);
        EXPECT_EQ(key == QStringLiteral("T%1").arg(c.column), c.detached) << key.toStdString();
        EXPECT_EQ(store.column(c.column).format.isEmpty(), c.detached);
    }
    parameters.IgnoreTime = true;
    Open(GroupByModified);
    EXPECT_EQ(store.levelStyle(RowLevelGroup).format.pattern(), QStringLiteral("*dd/mm/yyyy*;;;"));
}

// Title clicks on a grid of three groups: A (2 files, 300 bytes each), B (3 files, 100), C (2 files, 200).
class TitleClickTest : public ResultGridTest {
protected:
    void Fill(int32_t mode)
    {
        Open(mode);
        // Added out of order, both groups and files, so that the sorts below have work to do. The
        // groups list keeps this order: groups[0] is B even when A is shown first.
        AddGroup(QStringLiteral("B"), {QStringLiteral("b2"), QStringLiteral("b1"), QStringLiteral("b3")}, 100);
        AddGroup(QStringLiteral("A"), {QStringLiteral("a1"), QStringLiteral("a2")}, 300);
        AddGroup(QStringLiteral("C"), {QStringLiteral("c1"), QStringLiteral("c2")}, 200);
        // In size mode the group text has to be the size, since Groups() reads the row text; the
        // groups then show as 300, 200 and 100.
        if (mode == GroupBySize)
            for (const RowId group : groups)
                store.setText(group, store.cellInt(group, rows.Keys().sizeG));
        store.sortLevel(RowLevelGroup);
        store.sortLevel(RowLevelFile);
    }

    std::vector<QString> Groups() const
    {
        std::vector<QString> texts;
        for (const RowId group : TextsOfIds())
            texts.push_back(store.text(group).toText());
        return texts;
    }

    std::vector<RowId> TextsOfIds() const
    {
        std::vector<RowId> ids;
        for (RowId row = store.firstChild(root); row != NoRow; row = store.nextSibling(row))
            ids.push_back(row);
        return ids;
    }
};

TEST_F(TitleClickTest, SequencesOfClicksSortAsTheDirectionRulesSay)
{
    Fill(GroupByName);
    ASSERT_EQ(Groups(), (std::vector<QString>{"A", "B", "C"}));
    using Texts = std::vector<QString>;
    struct Click {
        int column;
        int value;
        Texts groups;
    };
    // Sizes: A 600, B 300, C 400; counts: A 2, B 3, C 2.
    const std::vector<Click> sequence{{5, 1, {"A", "C", "B"}}, {5, 1, {"B", "C", "A"}}, {4, 1, {"B", "C", "A"}},
                                      {5, 1, {"A", "C", "B"}}, {1, 1, {"A", "B", "C"}}, {1, 1, {"C", "B", "A"}}};
    for (const Click& click : sequence) {
        grid->tvwPL_GridColumnTitleClick(click.column, click.value);
        EXPECT_EQ(Groups(), click.groups) << "after a click on column " << click.column;
        EXPECT_EQ(grid->m_LastSortColumn, click.column);
        EXPECT_EQ(store.currentRow(), root);
        EXPECT_EQ(store.highlightedCount(), 1u);
        EXPECT_TRUE(store.highlighted(root));
    }
    EXPECT_TRUE(store.redraw());
}

TEST_F(TitleClickTest, TheFirstClickOnTheTreeColumnTurnsTheSearchsOrder)
{
    Fill(GroupByName);
    // No title was clicked since the fill, so this click turns the order the search left; after a
    // click on another column it would start ascending.
    grid->tvwPL_GridColumnTitleClick(1, 1);
    EXPECT_EQ(Groups(), (std::vector<QString>{"C", "B", "A"}));

    // Fill walks this list in size mode, so the ids from the first fill must be gone.
    groups.clear();
    Fill(GroupBySize);
    ASSERT_EQ(Groups(), (std::vector<QString>{"300", "200", "100"})) << "a search sorts sizes largest first";
    grid->tvwPL_GridColumnTitleClick(1, 1);
    EXPECT_EQ(Groups(), (std::vector<QString>{"100", "200", "300"}));
}

TEST_F(TitleClickTest, OtherClickValuesAndFileColumnsSortTheFilesOnly)
{
    Fill(GroupByName);
    const RowId b = TextsOfIds()[1];
    store.setCurrentRow(store.firstChild(b));
    grid->tvwPL_GridColumnTitleClick(1, 2);
    EXPECT_EQ(Groups(), (std::vector<QString>{"A", "B", "C"}));
    EXPECT_EQ(TextsOf(b), (std::vector<QString>{"b3", "b2", "b1"}));
    EXPECT_NE(store.currentRow(), root) << "a file sort leaves the current row";
    const ResultCellKeys& k = rows.Keys();
    // The files now stand as b3, b2, b1, so b3 gets /z, b2 /a and b1 /m. By path that gives b2,
    // b1, b3, and the second click reverses it.
    store.setCell(store.child(b, 0), k.path, QStringLiteral("/z"));
    store.setCell(store.child(b, 1), k.path, QStringLiteral("/a"));
    store.setCell(store.child(b, 2), k.path, QStringLiteral("/m"));
    grid->tvwPL_GridColumnTitleClick(2, 1);
    EXPECT_EQ(TextsOf(b), (std::vector<QString>{"b2", "b1", "b3"}));
    grid->tvwPL_GridColumnTitleClick(2, 1);
    EXPECT_EQ(TextsOf(b), (std::vector<QString>{"b3", "b1", "b2"}));
}

TEST_F(TitleClickTest, AGridWithOnlyItsRootIsNotSorted)
{
    Open();
    grid->tvwPL_GridColumnTitleClick(5, 1);
    EXPECT_EQ(grid->m_LastSortColumn, 0);
}

TEST_F(TitleClickTest, AHeaderClickReachesTheSortWithTheGridsColumnNumber)
{
    Fill(GroupByName);
    grid->show();
    QHeaderView* header = grid->tvwPL->header();
    const QPoint sizeTitle(header->sectionViewportPosition(TreeGridModel::sectionOf(5)) + 4, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeTitle);
    EXPECT_EQ(grid->m_LastSortColumn, 5);
    EXPECT_EQ(Groups(), (std::vector<QString>{"A", "C", "B"}));
}

TEST_F(TitleClickTest, FittingKeepsBusyModeTheAutomaticOptionAndTheCallersRedraw)
{
    Fill(GroupByName);
    store.setExpanded(groups[0], true);
    const RowId file = store.firstChild(groups[0]);
    store.setCell(file, rows.Keys().path, QStringLiteral("/ein/sehr/langer/Ordnerpfad/der/Platz/braucht/und/mehr"));
    const int before = grid->tvwPL->columnWidth(2);

    host.busy = true;
    grid->Report_Resize_Columns(false);
    EXPECT_EQ(grid->tvwPL->columnWidth(2), before);
    host.busy = false;
    // With busy mode off again, only the missing automatic option can hold back the fit asked for
    // with true.
    host.checked.erase(ResultGrid::AutoFitCommand);
    grid->Report_Resize_Columns(true);
    EXPECT_EQ(grid->tvwPL->columnWidth(2), before);

    // The automatic option is still off, so this shows that false fits regardless of it. The
    // caller's own redraw bracket is open meanwhile and must not be closed by the fit.
    grid->tvwPL->setRedraw(false);
    grid->Report_Resize_Columns(false);
    EXPECT_GT(grid->tvwPL->columnWidth(2), before);
    EXPECT_FALSE(store.redraw()) << "the caller's bracket stays";
    grid->tvwPL->setRedraw(true);
}

TEST_F(TitleClickTest, TheFontCommandsStepWithinTheirLimits)
{
    Open();
    store.clear();
    grid->Report_ChangeFontSize(true);
    EXPECT_EQ(grid->FontSize(), 9) << "nothing happens on an empty grid";
    Fill(GroupByName);
    // Steps stop at 18 here, above the 16 that a stored size may reach; the lower limit is 8 in
    // both cases.
    for (int i = 0; i < 12; ++i)
        grid->Report_ChangeFontSize(true);
    EXPECT_EQ(grid->FontSize(), 18);
    EXPECT_EQ(store.namedStyle(ResultRows::RootRowStyle).fontSize, 18);
    for (int i = 0; i < 12; ++i)
        grid->Report_ChangeFontSize(false);
    EXPECT_EQ(grid->FontSize(), 8);
    EXPECT_EQ(store.levelStyle(RowLevelGroup).fontSize, 8);
    EXPECT_TRUE(store.redraw());
}

}  // namespace

namespace {

TEST(ResultStatusBar, FivePanesWithTheProgressHiddenAndTheCountersEmpty)
{
    QMainWindow window;
    CommandStatusBar bar(&window);
    ResultGrid::Init_StatusBar(bar);
    EXPECT_TRUE(bar.visible());
    EXPECT_EQ(bar.paneText(1), QStringLiteral("OK"));
    for (const int pane : {3, 4, 5})
        EXPECT_EQ(bar.paneText(pane), QStringLiteral("-"));
    ASSERT_NE(bar.progressPane(), nullptr);
    // The window is never shown, so isVisible would be false for any pane; isVisibleTo tells
    // whether the pane itself is hidden.
    EXPECT_FALSE(bar.progressPane()->isVisibleTo(&window));
    EXPECT_EQ(bar.pane(4)->contentsMargins().left(), 8);
}

}  // namespace
