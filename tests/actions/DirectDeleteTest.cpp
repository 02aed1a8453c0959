/*
 * Tests the deletions that start straight from the result list without the action dialog: the
 * highlighted files, or the other files of the group around a kept one. A test builds groups,
 * marks rows, scripts the answers to the boxes and then compares disk, rows, prompts and log.
 * Tests that loop over cases clear the grid and the disk themselves, because SetUp() runs once for
 * the whole test. The order in which rows are taken matters wherever a failure is injected by call
 * number.
 */
#include "tests/actions/ActionsFixture.h"

using namespace fs_test;

namespace {

class DirectDelete : public ActionsFixture {
protected:
    // Adds to the highlight and clears nothing that was set before.
    void Highlight(std::initializer_list<RowId> highlighted)
    {
        for (RowId row : highlighted)
            grid.setHighlighted(row, true);
    }
};

}  // namespace

TEST_F(DirectDelete, AHighlightOverGroupsDeletesExactlyTheHighlightedFiles)
{
    const RowId one = AddGroup({{QStringLiteral("1/a.txt")}, {QStringLiteral("1/b.txt")}});
    const RowId two = AddGroup({{QStringLiteral("2/a.txt")}, {QStringLiteral("2/b.txt")}});
    const RowId three = AddGroup({{QStringLiteral("3/a.txt")}, {QStringLiteral("3/arc.zip"), false, false, 1}});
    // The group row two, both its files, one file of group one, and an archive member.
    Highlight({FileRow(one, 1), two, FileRow(two, 0), FileRow(two, 1), FileRow(three, 1)});
    actions.File_Delete(false, false);

    EXPECT_TRUE(OnDisk("1/a.txt"));
    EXPECT_FALSE(OnDisk("1/b.txt"));
    EXPECT_FALSE(OnDisk("2/a.txt"));
    EXPECT_FALSE(OnDisk("2/b.txt"));
    EXPECT_TRUE(OnDisk("3/a.txt"));
    EXPECT_FALSE(grid.isLive(two)) << "a group whose last row went goes";
    EXPECT_EQ(grid.childCount(one), 1u);
    EXPECT_EQ(grid.childCount(three), 2u) << "archive members are passed over";
    // Six rows were counted, archive member included, and three files went.
    EXPECT_EQ(duplicateFiles, 3);
    EXPECT_EQ(view.previewCleared, 3);
    // The log shows the walk from the last row up: group two before group one, and b before a.
    EXPECT_EQ(Log(), QStringList({"GELÖSCHT: " + Disk("2/b.txt"), "GELÖSCHT: " + Disk("2/a.txt"),
                                  "GELÖSCHT: " + Disk("1/b.txt")}));
}

TEST_F(DirectDelete, ConfirmationAndFailuresAreShownFileByFile)
{
    const RowId group = AddGroup({{QStringLiteral("k.txt")}, {QStringLiteral("1.txt")}, {QStringLiteral("2.txt")},
                                  {QStringLiteral("3.txt")}});
    Highlight({FileRow(group, 1), FileRow(group, 2), FileRow(group, 3)});
    view.switches.LoeschenBestaetigen = true;
    // From the last up: 3 is declined, 2 fails, 1 goes.
    answers = {MsgBox::No, MsgBox::Yes, MsgBox::Ok, MsgBox::Yes};
    // The declined 3.txt never reaches the unlink step, so the first unlink call is the one for
    // 2.txt. The four boxes are the question for 3, the question for 2, the error for 2 and the
    // question for 1.
    ops.FailAt(FaultyFileOps::UnlinkStep, 1, EACCES);
    actions.File_Delete(false, false);

    EXPECT_TRUE(OnDisk("3.txt"));
    EXPECT_TRUE(OnDisk("2.txt"));
    EXPECT_FALSE(OnDisk("1.txt"));
    ASSERT_EQ(prompts.size(), 4);
    EXPECT_EQ(prompts[0], "Soll die Datei\r\n\r\n" + Disk("3.txt") + "\r\n\r\ngelöscht werden?");
    EXPECT_EQ(prompts[2], "Die Datei '" + Disk("2.txt") + "' konnte nicht gelöscht werden: #13 - Permission denied");
    // Four rows less the one deleted; the declined and the failed file keep theirs.
    EXPECT_EQ(grid.childCount(group), 3u);
}

TEST_F(DirectDelete, IntoTheTrash)
{
    const RowId group = AddGroup({{QStringLiteral("k.txt")}, {QStringLiteral("1.txt")}});
    Highlight({FileRow(group, 1)});
    // The first argument chooses the trash, which SetUp() has moved below the test's own folder.
    actions.File_Delete(true, false);
    EXPECT_FALSE(OnDisk("1.txt"));
    EXPECT_EQ(Content("home/Trash/files/1.txt"), "same");
    EXPECT_EQ(Log(), QStringList{"PAPIERKORB: " + Disk("1.txt")});
}

TEST_F(DirectDelete, OtherFilesOfTheGroupGoButTheKeptFileAndArchiveMembersStay)
{
    const RowId group = AddGroup({{QStringLiteral("k.txt")},
                                  {QStringLiteral("1.txt")},
                                  {QStringLiteral("arc.zip"), false, false, 2},
                                  {QStringLiteral("2.txt")}});
    // The current row names the kept file; no highlight is needed.
    grid.setCurrentRow(FileRow(group, 0));
    actions.File_DeleteOtherFiles(false);
    EXPECT_TRUE(OnDisk("k.txt"));
    EXPECT_FALSE(OnDisk("1.txt"));
    EXPECT_FALSE(OnDisk("2.txt"));
    // What stays is k.txt and the archive member.
    EXPECT_EQ(grid.childCount(group), 2u);
    EXPECT_EQ(view.busyEntered, 1);
}

// Each case spoils the group after its rows were recorded, so the rows describe a state that no
// longer holds. The kept file has to be checked before the first deletion: if it is gone or is the
// same file as another row, deleting the others could lose the last copy.
TEST_F(DirectDelete, AMissingOrAliasedKeptFileDeletesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"kept file gone", [this] { ASSERT_EQ(unlink(Native(Disk("g/k.txt")).constData()), 0); }},
        {"kept file rewritten", [this] { Put(QStringLiteral("g/k.txt"), "different"); }},
        {"another row is the kept file through a linked folder",
         [this] {
             // A row's path is its folder cell plus its text, so both are changed to make row 2
             // read alias/k.txt, which leads to g/k.txt.
             const RowId group = grid.child(root, 0);
             Symlink(Disk("g"), Disk("alias"));
             grid.setCell(FileRow(group, 2), rows.Keys().path, Disk("alias"));
             grid.setText(FileRow(group, 2), QStringLiteral("k.txt"));
         }},
        {"another row is a hard link of the kept file",
         [this] {
             // link() does not replace an existing name, so 2.txt has to go first.
             ASSERT_EQ(unlink(Native(Disk("g/2.txt")).constData()), 0);
             ASSERT_EQ(link(Native(Disk("g/k.txt")).constData(), Native(Disk("g/2.txt")).constData()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.clear();
        rows.Report_Create_Root_Node();
        root = grid.firstChild(NoRow);
        // Removes the test folder itself as well, hence the mkpath after it.
        QDir(disk.path()).removeRecursively();
        QDir().mkpath(disk.path());
        prompts.clear();
        const RowId group = AddGroup({{QStringLiteral("g/k.txt")}, {QStringLiteral("g/1.txt")}, {QStringLiteral("g/2.txt")}});
        c.spoil();
        actions.AlleLöschen(group, Disk("g/k.txt"), false);
        // In each case 1.txt is an ordinary duplicate, so its survival shows that the whole group
        // was refused and not just the spoiled row.
        EXPECT_TRUE(OnDisk("g/1.txt"));
        EXPECT_EQ(grid.childCount(group), 3u);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts[0].startsWith("Es wurde nichts gelöscht: ")) << prompts[0].toStdString();
    }
}

TEST_F(DirectDelete, AFailureInTheGroupAsksWhetherToStop)
{
    for (const int32_t answer : {MsgBox::No, MsgBox::Yes}) {
        grid.clear();
        rows.Report_Create_Root_Node();
        root = grid.firstChild(NoRow);
        QDir(disk.path()).removeRecursively();
        QDir().mkpath(disk.path());
        prompts.clear();
        const RowId group = AddGroup({{QStringLiteral("k.txt")}, {QStringLiteral("1.txt")}, {QStringLiteral("2.txt")}});
        // A new object for each pass: the step counter starts at 0 again, so call 1 is this pass's
        // first unlink.
        FaultyFileOps failing;
        failing.FailAt(FaultyFileOps::UnlinkStep, 1, EACCES);
        FileActions direct(rows, view, failing);
        answers = {answer};
        direct.AlleLöschen(group, Disk("k.txt"), false);
        EXPECT_TRUE(OnDisk("1.txt"));
        // This walk goes from the top down. 1.txt fails first; after No the run goes on and
        // deletes 2.txt, after Yes it stops and 2.txt stays.
        EXPECT_EQ(OnDisk("2.txt"), answer == MsgBox::Yes);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts[0].endsWith("\r\n\r\nSoll der komplette Löschvorgang abgebrochen werden?"));
    }
}

TEST_F(DirectDelete, OtherFilesNeedAFileRowInAGroupOfTwoAndTheUsersYes)
{
    const RowId single = AddGroup({{QStringLiteral("s/only.txt")}});
    const RowId pair = AddGroup({{QStringLiteral("p/k.txt")}, {QStringLiteral("p/1.txt")}});
    grid.setCurrentRow(FileRow(single, 0));
    actions.File_DeleteOtherFiles(false);
    grid.setCurrentRow(pair);
    actions.File_DeleteOtherFiles(false);
    view.switches.LoeschenBestaetigen = true;
    grid.setCurrentRow(FileRow(pair, 0));
    answers = {MsgBox::No};
    actions.File_DeleteOtherFiles(false);
    EXPECT_TRUE(OnDisk("p/1.txt"));
    // The single prompt belongs to the third attempt. The group of one file and the group row
    // itself ended without a question, and No ended the last, so busy mode was never entered.
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], "Sollen alle Dateien außer\r\n\r\n" + Disk("p/k.txt") + "\r\n\r\nin der Gruppe 'Gruppe 2' gelöscht werden?");
    EXPECT_EQ(view.busyEntered, 0);
}
