/*
 * Checks how the grid reacts to ticking, mouse, keys and row changes, partly by calling its
 * handlers directly and partly by real Qt events on the shown view. Each test starts with a group
 * of three plain files of 100 bytes and a group of two archive members of 50. Results are read
 * from three places: ticks, bold and cells in the store, selection counters in rows, and menus,
 * panes and deletions in the recording host. Tests that click have to call Show first, because a
 * position needs visible, expanded rows.
 */
#include "tests/results/ui/ResultGridFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <unistd.h>

namespace {

class InteractionTest : public ResultGridTest {
protected:
    void SetUp() override
    {
        ResultGridTest::SetUp();
        Open();
        group = AddGroup(QStringLiteral("Urlaub.jpg"),
                         {QStringLiteral("Urlaub.jpg"), QStringLiteral("Urlaub.jpg"), QStringLiteral("Urlaub.jpg")}, 100);
        member = AddGroup(QStringLiteral("a.jpg"), {QStringLiteral("a.jpg"), QStringLiteral("a.jpg")}, 50, 1);
        rows.ShowDupCount();
    }

    RowId File(RowId parent, uint32_t index) const { return store.child(parent, index); }
    std::vector<int> Checks(RowId parent) const
    {
        std::vector<int> checks;
        for (RowId row = store.firstChild(parent); row != NoRow; row = store.nextSibling(row))
            checks.push_back(store.check(row));
        return checks;
    }
    // Closed groups have no areas for their files, so all are expanded before showing; the focus
    // is needed for key events.
    void Show()
    {
        for (const RowId g : groups)
            store.setExpanded(g, true);
        grid->show();
        grid->tvwPL->setFocus();
    }
    // Middle of the row's text in viewport coordinates, away from the check box, so a click there
    // selects without ticking.
    QPoint TextOf(RowId row) const { return grid->tvwPL->areaRect(row, TreeGridView::Area::Cell).center(); }

    RowId group = NoRow;
    RowId member = NoRow;
};

TEST_F(InteractionTest, TogglingAGroupTicksOrUnticksItsFilesAndMarksOnlyNewTicksBold)
{
    // Group states are 0 for none, 1 for all and 2 for some files ticked. A partly ticked group is
    // completed, not cleared: {1, 0, 1} becomes {1, 1, 1}.
    struct Case {
        std::vector<int> files;
        int groupState;
        std::vector<int> expected;
        int newState;
    };
    const std::vector<Case> cases{{{0, 0, 0}, 0, {1, 1, 1}, 1},
                                  {{1, 1, 1}, 1, {0, 0, 0}, 0},
                                  {{1, 0, 1}, 2, {1, 1, 1}, 1}};
    grid->m_ShowUserSelectedBold = true;
    for (const Case& c : cases) {
        // Bring the group to the case's ticks through the rows' own primitive.
        for (uint32_t f = 0; f < 3; ++f) {
            // Only files that differ are switched. File_Select also moves the selection counters,
            // so the third case starts with 2 selected and the toggle adds the missing one.
            if (store.check(File(group, f)) != c.files[f])
                rows.File_Select(File(group, f), c.files[f] == 1);
            // Bold left over from the case before would hide which files this toggle marks.
            store.setBold(File(group, f), false);
        }
        // The group's state does not follow from File_Select alone here; it is worked out from the
        // files before the toggle reads it.
        rows.Report_Set_Group_Checkbox_Image(group);
        ASSERT_EQ(store.check(group), c.groupState);
        grid->Report_ChangeCheckboxStatus(group);
        EXPECT_EQ(Checks(group), c.expected);
        EXPECT_EQ(store.check(group), c.newState);
        // Bold marks files that were unticked before and are ticked now. For {1, 0, 1} that is
        // only the middle one, and unticking leaves none bold.
        for (uint32_t f = 0; f < 3; ++f)
            EXPECT_EQ(store.bold(File(group, f)), c.files[f] == 0 && c.newState == 1) << "file " << f;
        EXPECT_EQ(rows.m_AnzDuplikateSelected, c.newState == 1 ? 3 : 0);
        EXPECT_EQ(rows.m_FilesizeSelected, c.newState == 1 ? 300 : 0);
        EXPECT_EQ(store.cellInt(group, rows.Keys().Sel), c.newState == 1 ? 3 : 0);
        EXPECT_TRUE(store.highlighted(group));
        // The toggle must leave redrawing switched on, or the view would stay frozen.
        EXPECT_TRUE(store.redraw());
    }
    EXPECT_TRUE(host.panes[4].contains(QStringLiteral("3"))) << "the counters are shown";
}

TEST_F(InteractionTest, TogglingAFileSettlesItsGroupAndTheRootChangesNothing)
{
    grid->Report_ChangeCheckboxStatus(File(group, 1));
    EXPECT_EQ(Checks(group), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(store.check(group), GroupSomeChecked);
    // m_ShowUserSelectedBold is not set in this test.
    EXPECT_FALSE(store.bold(File(group, 1))) << "bold only with the option";
    grid->Report_ChangeCheckboxStatus(File(group, 1));
    EXPECT_EQ(store.check(group), GroupNoneChecked);
    // The root takes the highlight but passes no ticks down to its groups.
    grid->Report_ChangeCheckboxStatus(root);
    EXPECT_EQ(rows.m_AnzDuplikateSelected, 0);
    EXPECT_TRUE(store.highlighted(root));
}

TEST_F(InteractionTest, TheMouseTheSpaceKeyAndADoubleClickEachActOnce)
{
    Show();
    TreeGridView& view = *grid->tvwPL;
    // A click handled twice would tick and untick again; three ticks and a count of 3 show that it
    // acted once.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.areaRect(group, TreeGridView::Area::CheckBox).center());
    EXPECT_EQ(store.check(group), 1);
    EXPECT_EQ(Checks(group), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(rows.m_AnzDuplikateSelected, 3);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.areaRect(File(group, 0), TreeGridView::Area::CheckBox).center());
    EXPECT_EQ(Checks(group), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(store.check(group), 2) << "the grid stored the group state the window worked out";

    // The click on the text makes the group current without changing ticks. Space then finds it
    // partly ticked and completes it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, TextOf(group));
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(Checks(group), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(rows.m_AnzDuplikateSelected, 3);

    // The group's own row stays visible when it closes, so the same spot can be double-clicked
    // again to open it.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, TextOf(group));
    EXPECT_FALSE(store.expanded(group));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, TextOf(group));
    EXPECT_TRUE(store.expanded(group));
}

TEST_F(InteractionTest, CommandThreeTwoTwoTogglesOnlyAFileAsActingRow)
{
    store.setCurrentRow(group);
    grid->Report_SelectDeselectFile();
    EXPECT_EQ(rows.m_AnzDuplikateSelected, 0);
    store.setCurrentRow(File(group, 2));
    grid->Report_SelectDeselectFile();
    EXPECT_EQ(Checks(group), (std::vector<int>{0, 0, 1}));
    store.setCurrentRow(NoRow);
    // The toggle before left this row highlighted, and a highlighted row can act when there is no
    // current one. Both have to be cleared to have no acting row, and the count stays at 1.
    store.setHighlighted(File(group, 2), false);
    grid->Report_SelectDeselectFile();
    EXPECT_EQ(rows.m_AnzDuplikateSelected, 1);
}

TEST_F(InteractionTest, RightClicksChooseTheMenuAndKeepOrClearTheHighlight)
{
    Show();
    TreeGridView& view = *grid->tvwPL;
    const RowId a = File(group, 0);
    const RowId b = File(group, 1);
    store.setHighlighted(a, true);
    store.setHighlighted(b, true);
    // Button 2 is the right one. A click on a row that is already part of a multiple highlight
    // keeps all of it and opens menu 330 for several files.
    grid->tvwPL_MouseUp(2, 0, TextOf(b));
    EXPECT_EQ(host.menus, std::vector<int>{330});
    EXPECT_EQ(store.highlightedCount(), 2u);
    EXPECT_EQ(store.currentRow(), b);

    // A click outside the highlight replaces it with the clicked row alone, so the menu is the one
    // for a single file, 300.
    grid->tvwPL_MouseUp(2, 0, TextOf(File(group, 2)));
    EXPECT_EQ(host.menus.back(), 300);
    EXPECT_EQ(store.highlightedCount(), 1u);
    EXPECT_TRUE(host.fileMenuVisible.empty());

    const RowId archived = File(member, 0);
    // Runs while the menu counts as open: by then the file entries must be hidden, and only after
    // it closes are they shown again.
    host.onMenu = [&](int) { EXPECT_EQ(host.fileMenuVisible, std::vector<bool>{false}); };
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, TextOf(archived));
    EXPECT_EQ(host.menus.back(), 300);
    EXPECT_EQ(host.fileMenuVisible, (std::vector<bool>{false, true}));
    // The callback expects a single entry, but two are recorded by now, so it would fail on the
    // next right click.
    host.onMenu = {};

    grid->tvwPL_MouseUp(2, 0, TextOf(group));
    grid->tvwPL_MouseUp(2, 0, TextOf(root));
    EXPECT_EQ(host.menus, (std::vector<int>{330, 300, 300, 250, 200}));
    // Button 4 opens the shell menu for the file's full path and adds no menu id.
    grid->tvwPL_MouseUp(4, 0, TextOf(File(group, 1)));
    EXPECT_EQ(host.shellMenus, QStringList{QStringLiteral("/home/anna/Bilder/Urlaub.jpg")});
}

TEST_F(InteractionTest, DeleteOnAnArchiveMemberDeletesNothing)
{
    store.setCurrentRow(File(member, 1));
    // Key 46 is Delete. On an archive member it must not reach the host, since the member is no
    // file of its own on disk.
    grid->tvwPL_KeyUp(46, 0);
    EXPECT_TRUE(host.deletes.empty());
    store.setCurrentRow(File(group, 1));
    // The shift value 2 turns into recycle false and second true.
    grid->tvwPL_KeyUp(46, 2);
    EXPECT_EQ(host.deletes, (std::vector<std::pair<bool, bool>>{{false, true}}));
    // Releasing a key also brings the location pane up to the current row.
    EXPECT_EQ(host.panes[1], QStringLiteral("/home/anna/Bilder/Urlaub.jpg"));
}

TEST_F(InteractionTest, TheLocationOfAMemberHasNoDoubledSeparator)
{
    // pathA is empty for this member, so archive and name are joined by one slash; with a folder
    // set below, it goes in between.
    grid->Report_ShowFilePathAtStatusbar(File(member, 0));
    EXPECT_EQ(host.panes[1], QStringLiteral("/home/anna/Bilder/fotos.zip/a.jpg"));
    store.setCell(File(member, 0), rows.Keys().pathA, QStringLiteral("Sommer/2024"));
    grid->Report_ShowFilePathAtStatusbar(File(member, 0));
    EXPECT_EQ(host.panes[1], QStringLiteral("/home/anna/Bilder/fotos.zip/Sommer/2024/a.jpg"));
    // A group has no location, so its caption is shown.
    grid->Report_ShowFilePathAtStatusbar(group);
    EXPECT_EQ(host.panes[1], QStringLiteral("Urlaub.jpg"));
}

TEST_F(InteractionTest, InformationCellsAreReadFromTheFileSystemWhenAskedFor)
{
    const QString folderPath = folder.filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    QFile original(folderPath + QStringLiteral("/Urlaub.jpg"));
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("picture");
    original.close();
    // A second hard link to the same file gives a link count of 2 that can be told from the usual
    // 1.
    ASSERT_EQ(::link(QFile::encodeName(original.fileName()).constData(),
                     QFile::encodeName(folderPath + QStringLiteral("/Kopie.jpg")).constData()),
              0);
    const ResultCellKeys& k = rows.Keys();
    const RowId linked = File(group, 0);
    const RowId missing = File(group, 1);
    store.setCell(linked, k.path, folderPath);
    // The stored attribute value 32 has to come out as the letter A in attr2.
    store.setCell(linked, k.attr, 32);
    store.setCell(missing, k.path, folderPath + QStringLiteral("/gone"));

    grid->tvwPL_ItemClick(linked);
    EXPECT_EQ(store.cellInt(linked, k.hardlinks), 2);
    EXPECT_FALSE(store.cell(linked, k.owner).toText().isEmpty());
    EXPECT_EQ(store.cell(linked, k.attr2).toText(), QStringLiteral("A"));

    grid->tvwPL_ItemClick(missing);
    // The cell is written even when the file is missing, so 0 here is a stored result and not just
    // an unset cell.
    EXPECT_TRUE(store.hasCell(missing, k.hardlinks));
    EXPECT_EQ(store.cellInt(missing, k.hardlinks), 0);
    EXPECT_TRUE(store.cell(missing, k.owner).toText().isEmpty());

    const RowId archived = File(member, 0);
    // This handler takes the row's displayed position, not its id. A member is not looked up on
    // disk, so it gets 0 links and no owner.
    grid->tvwPL_GridCellClick(store.displayRowOf(archived), 2);
    EXPECT_EQ(store.cellInt(archived, k.hardlinks), 0);
    EXPECT_TRUE(store.cell(archived, k.owner).toText().isEmpty());
    // Only the cell click refreshed the preview; the two item clicks before it did not.
    EXPECT_EQ(host.previews, 1);

    grid->tvwPL_ItemClick(group);
    EXPECT_FALSE(store.hasCell(group, k.owner)) << "only file rows are filled";
    EXPECT_TRUE(store.redraw());
}

}  // namespace
