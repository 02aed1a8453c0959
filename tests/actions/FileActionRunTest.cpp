/*
 * Tests the run over the checked files with the action chosen in the dialog, and at the end the
 * two functions that build file names. A test lays out groups, sets Options(), which the fake
 * dialog hands to the run, scripts the answers and compares disk, rows, prompts and log. Runs go
 * from the last row up, which decides the file an injected failure or a cancel hits. Tests that
 * loop over cases have to put back grid, disk and counters between passes, and injected failures
 * mostly use their own FaultyFileOps and FileActions.
 */
#include "tests/actions/ActionsFixture.h"

#include "core/DiskName.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>

using namespace fs_test;

namespace {

class FileActionRun : public ActionsFixture {
protected:
    // A kept file a/x.txt and a checked duplicate b/x.txt.
    RowId KeptAndChecked()
    {
        return AddGroup({{QStringLiteral("a/x.txt")}, {QStringLiteral("b/x.txt"), true}});
    }
    QString B() const { return Disk(QStringLiteral("b/x.txt")); }
    QString A() const { return Disk(QStringLiteral("a/x.txt")); }

    // An empty result, disk and log for the next case.
    void StartOver()
    {
        grid.clear();
        // Clearing the grid goes past rows, so its counters of checked files are set back by hand;
        // otherwise the next case would start with the last one's selection.
        rows.m_AnzDuplikateSelected = 0;
        rows.m_FilesizeSelected = 0;
        duplicateFiles = 0;
        duplicateBytes = 0;
        // The old root went with the grid, so it is created and looked up again before a group can
        // be added.
        rows.Report_Create_Root_Node();
        root = grid.firstChild(NoRow);
        QString errorText;
        z_Filesystem::xDeleteFolder(disk.path(), errorText);  // also names Qt cannot read back
        QDir().mkpath(disk.path());
        // Without this, Logged() could find a line written by an earlier case.
        QFile::remove(folder.filePath(Process().TmpLogName));
        Options() = FileActionOptions{};
        Options().ActionName = QStringLiteral("Aktion");
        // With no subfolder the files land exactly in the chosen folder, and the cases can name
        // their full target path.
        Options().CreateSubfolder = false;
    }
};

// The target is passed to both functions because it is known only once the loop has picked the
// file system.
struct ActionCase {
    const char* name;
    std::function<void(FileActionOptions&, const QString& target)> choose;
    bool otherFileSystem;
    // Checks the disk and the log, given the target folder.
    std::function<void(const QString& target)> expect;
};

}  // namespace

// Runs each action on one kept and one checked file. The table holds what differs on disk and in
// the log; the checks after the run hold for every action, among them that the kept file is
// unchanged and the handled row is gone, even after a copy that leaves its file in place.
TEST_F(FileActionRun, EachActionOnDiskInTheRowsAndInTheLog)
{
    const QString b = B();
    const QString a = A();
    const ActionCase cases[] = {
        {"delete", [](FileActionOptions& o, const QString&) { o.Aktion = ActionDelete; }, false,
         [&](const QString&) {
             EXPECT_FALSE(OnDisk("b/x.txt"));
             EXPECT_TRUE(Logged("GELÖSCHT: " + b));
         }},
        {"recycle bin", [](FileActionOptions& o, const QString&) { o.Aktion = ActionRecycle; }, false,
         [&](const QString&) {
             EXPECT_FALSE(OnDisk("b/x.txt"));
             EXPECT_EQ(Content("home/Trash/files/x.txt"), "same");
             EXPECT_TRUE(Logged("PAPIERKORB: " + b));
         }},
        {"copy flat",
         [](FileActionOptions& o, const QString& target) {
             o.Aktion = ActionCopy;
             o.Ordner = target;
             o.Ordnerstruktur = false;
         },
         false,
         [&](const QString& target) {
             EXPECT_EQ(Content("b/x.txt"), "same");
             EXPECT_TRUE(Exists(target + "/x.txt"));
             EXPECT_TRUE(Logged("KOPIERT: '" + b + "' nach '" + target + "'"));
         }},
        {"copy with the folder structure",
         [](FileActionOptions& o, const QString& target) {
             o.Aktion = ActionCopy;
             o.Ordner = target;
         },
         false,
         [&](const QString& target) {
             EXPECT_EQ(Content("b/x.txt"), "same");
             // The whole absolute path is repeated below the target: a target /t and a file
             // /d/b/x.txt give /t/d/b/x.txt.
             EXPECT_TRUE(Exists(target + b)) << (target + b).toStdString();
         }},
        {"move within the file system",
         [](FileActionOptions& o, const QString& target) {
             o.Aktion = ActionMove;
             o.Ordner = target;
             o.Ordnerstruktur = false;
         },
         false,
         [&](const QString& target) {
             EXPECT_FALSE(OnDisk("b/x.txt"));
             EXPECT_TRUE(Exists(target + "/x.txt"));
             EXPECT_TRUE(Logged("VERSCHOBEN: '" + b + "' nach '" + target + "'"));
         }},
        {"move across file systems",
         [](FileActionOptions& o, const QString& target) {
             o.Aktion = ActionMove;
             o.Ordner = target;
             o.Ordnerstruktur = false;
         },
         true,
         [&](const QString& target) {
             EXPECT_FALSE(OnDisk("b/x.txt"));
             EXPECT_TRUE(Exists(target + "/x.txt"));
         }},
        {"rename",
         [](FileActionOptions& o, const QString&) {
             o.Aktion = ActionRename;
             // %1 becomes the name without its extension and %2 the extension with its dot, so
             // x.txt turns into "DUPLIKAT x.txt".
             o.Rename = QStringLiteral("DUPLIKAT %1%2");
         },
         false,
         [&](const QString&) {
             EXPECT_FALSE(OnDisk("b/x.txt"));
             EXPECT_EQ(Content("b/DUPLIKAT x.txt"), "same");
             EXPECT_TRUE(Logged("UMBENANNT: '" + b + "' in 'DUPLIKAT x.txt'"));
         }},
        {"delete with a hard link",
         [](FileActionOptions& o, const QString&) {
             o.Aktion = ActionDelete;
             o.Link = LinkHardlink;
         },
         false,
         [&](const QString&) {
             // Equal inode numbers show that b is now a second name of the kept file's data;
             // comparing the content could not tell this from an untouched duplicate.
             EXPECT_EQ(LStat(b).st_ino, LStat(a).st_ino);
             EXPECT_TRUE(Logged("HARDLINK: '" + b + "' auf '" + a + "' erstellt."));
         }},
        {"recycle with a shortcut",
         [](FileActionOptions& o, const QString&) {
             o.Aktion = ActionRecycle;
             o.Link = LinkShortcut;
         },
         false,
         [&](const QString&) {
             // The shortcut is a symbolic link in the file's old place, while the file itself lies
             // in the trash.
             EXPECT_EQ(QFileInfo(b).symLinkTarget(), a);
             EXPECT_EQ(Content("home/Trash/files/x.txt"), "same");
             EXPECT_TRUE(Logged("VERKNÜPFUNG: '" + b + "' auf '" + a + "' erstellt."));
         }},
        {"move with a hard link",
         [](FileActionOptions& o, const QString& target) {
             o.Aktion = ActionMove;
             o.Ordner = target;
             o.Ordnerstruktur = false;
             o.Link = LinkHardlink;
         },
         false,
         [&](const QString& target) {
             EXPECT_TRUE(Exists(target + "/x.txt"));
             EXPECT_EQ(LStat(b).st_ino, LStat(a).st_ino);
         }},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh result and disk.
        QTemporaryDir other(QStringLiteral("/dev/shm/zx-run-XXXXXX"));
        QString shm;
        // A machine without a second file system passes over this case and still runs the others.
        if (c.otherFileSystem && (!OtherFileSystem(disk.path(), shm) || !other.isValid()))
            continue;
        StartOver();
        view.filesShown.clear();
        // The target below the disk does not exist yet; the action has to create it.
        const QString target = c.otherFileSystem ? other.path() : Disk("target");

        const RowId group = KeptAndChecked();
        c.choose(Options(), target);
        actions.Delete_SelectedFiles();

        c.expect(target);
        EXPECT_EQ(Content("a/x.txt"), "same") << "the kept file";
        ASSERT_TRUE(grid.isLive(group));
        EXPECT_EQ(grid.childCount(group), 1u) << "the handled row goes";
        // The count stored in the group's cell has to follow the rows: two less the handled one.
        EXPECT_EQ(grid.cellInt(group, rows.Keys().anz), 1);
        EXPECT_EQ(rows.m_AnzDuplikateSelected, 0);
        EXPECT_TRUE(Logged(QString(90, u'-')));
        EXPECT_TRUE(Logged("Aktion 'Aktion' gestartet."));
        EXPECT_TRUE(Logged("Aktion 'Aktion' beendet.")) << Log().join('\n').toStdString();
        EXPECT_TRUE(Logged("Es wurden insgesamt 1 Datei(en) bearbeitet."));
        EXPECT_FALSE(view.panelVisible);
        // The number beside the path counts the file in hand, so the first file shows 1 and not 0.
        EXPECT_EQ(view.filesShown, (std::vector<std::pair<QString, int64_t>>{{b, 1}})) << "the file in hand";
    }
}

// Byte E9 stands in the row as U+DCE9 and has to arrive on disk as E9 again. Each action takes its
// own way through the name, and a conversion to ordinary text on any of them would miss the file
// or create a different name.
TEST_F(FileActionRun, ANameThatIsNoTextIsActedOnByItsBytes)
{
    // As the search keeps such a name in its row: each byte that is no UTF-8 as U+DC80 to U+DCFF.
    const QString name = DiskName::toText("caf\xe9 M\xfcller.txt");
    const QString kept = u"a/"_qs + name;
    const QString checked = u"b/"_qs + name;
    struct Case {
        const char* name;
        void (*choose)(FileActionOptions&, const QString& target);
        const char* resultBytes;  // below the disk, empty: the file is gone
    } cases[] = {
        {"delete", [](FileActionOptions& o, const QString&) { o.Aktion = ActionDelete; }, ""},
        {"recycle bin", [](FileActionOptions& o, const QString&) { o.Aktion = ActionRecycle; },
         "home/Trash/files/caf\xe9 M\xfcller.txt"},
        {"move",
         [](FileActionOptions& o, const QString& target) {
             o.Aktion = ActionMove;
             o.Ordner = target;
             o.Ordnerstruktur = false;
         },
         "target/caf\xe9 M\xfcller.txt"},
        {"rename",
         [](FileActionOptions& o, const QString&) {
             o.Aktion = ActionRename;
             o.Rename = QStringLiteral("DUPLIKAT %1%2");
         },
         "b/DUPLIKAT caf\xe9 M\xfcller.txt"},
        {"hard link", [](FileActionOptions& o, const QString&) {
             o.Aktion = ActionDelete;
             o.Link = LinkHardlink;
         },
         "b/caf\xe9 M\xfcller.txt"},
    };
    // The expected paths are put together as bytes and checked with lstat, so the result is
    // compared with the exact bytes of the name.
    const std::string diskBytes = DiskName::toBytes(disk.path()) + '/';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        const RowId group = AddGroup({{kept}, {checked, true}});
        c.choose(Options(), Disk(u"target"_qs));
        actions.Delete_SelectedFiles();

        EXPECT_EQ(grid.childCount(group), 1u) << Log().join(u'\n').toStdString();
        EXPECT_EQ(Content(kept), "same");
        const std::string result = diskBytes + c.resultBytes;
        struct stat st;
        // With a hard link the result has the checked file's own path, so there it must exist; in
        // the other cases that path must be free.
        if (std::string(c.resultBytes) != "b/caf\xe9 M\xfcller.txt") {
            EXPECT_NE(lstat((diskBytes + "b/caf\xe9 M\xfcller.txt").c_str(), &st), 0) << "the checked file stays";
        }
        if (*c.resultBytes != '\0') {
            EXPECT_EQ(lstat(result.c_str(), &st), 0) << result;
        }
    }
    // Removes the last case's files with the folder function that can handle such names, before
    // the temporary folder cleans up after itself.
    StartOver();
}

TEST_F(FileActionRun, NothingCheckedOrACancelledDialogChangesNothing)
{
    AddGroup({{QStringLiteral("a/x.txt")}, {QStringLiteral("b/x.txt")}});
    actions.Delete_SelectedFiles();
    EXPECT_EQ(prompts, QStringList{"Es sind keine Dateien ausgewählt!"});
    // The check for an empty selection comes before the dialog, so the user is not asked for
    // options that could do nothing.
    EXPECT_EQ(view.dialogShown, 0);

    rows.File_Select(grid.child(grid.child(root, 0), 1), true);
    // An empty value is the dialog's cancel. Options() must not be used after this, as it reads
    // through the optional.
    view.options.reset();
    actions.Delete_SelectedFiles();
    EXPECT_EQ(view.dialogShown, 1);
    EXPECT_TRUE(OnDisk("b/x.txt"));
    EXPECT_EQ(view.busyEntered, 0);
}

// If every file of a group is checked, the action would leave no copy. Without a link the user may
// want that, or skip the group. With a link there is no kept file to point to, so Yes shows the
// groups concerned and runs nothing, and No ends the action.
TEST_F(FileActionRun, GroupsWhoseFilesAreAllCheckedAreAskedAbout)
{
    struct Case {
        const char* name;
        ReplacementLinkKind link;
        int32_t answer;
        bool deleted;   // the files of the all-checked group
        bool expanded;
    };
    const Case cases[] = {
        {"Yes handles all", LinkNothing, MsgBox::Yes, true, false},
        {"No skips the group", LinkNothing, MsgBox::No, false, false},
        {"Cancel expands and stops", LinkNothing, MsgBox::Cancel, false, true},
        {"with a link Yes expands, never runs", LinkHardlink, MsgBox::Yes, false, true},
        {"with a link No stops", LinkHardlink, MsgBox::No, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.clear();
        rows.m_AnzDuplikateSelected = 0;
        rows.Report_Create_Root_Node();
        root = grid.firstChild(NoRow);
        QDir(disk.path()).removeRecursively();
        QDir().mkpath(disk.path());
        view.expanded.clear();
        prompts.clear();
        const RowId all = AddGroup({{QStringLiteral("all/1.txt"), true}, {QStringLiteral("all/2.txt"), true}});
        AddGroup({{QStringLiteral("some/1.txt")}, {QStringLiteral("some/2.txt"), true}});
        // The question is decided by the rows, not by a group's cached check value.
        grid.setCheck(all, GroupNoneChecked);
        Options().Link = c.link;
        answers = {c.answer};
        actions.Delete_SelectedFiles();

        ASSERT_FALSE(prompts.isEmpty());
        EXPECT_TRUE(prompts.front().startsWith("Bei mindestens einer Gruppe sind alle Dateien ausgewählt!"));
        // Together these two lines demand that both files went or both stayed. With one gone and
        // one left both left sides are false, so one of the lines fails whatever the case expects.
        EXPECT_EQ(!OnDisk("all/1.txt") && !OnDisk("all/2.txt"), c.deleted);
        EXPECT_EQ(OnDisk("all/1.txt") && OnDisk("all/2.txt"), !c.deleted);
        EXPECT_EQ(view.expanded.size(), c.expanded ? 1u : 0u);
        // The second group shows whether the run took place at all: after No it is still handled,
        // since only the fully checked group is skipped.
        const bool ran = c.link == LinkNothing && c.answer != MsgBox::Cancel;
        EXPECT_EQ(!OnDisk("some/2.txt"), ran);
        EXPECT_TRUE(OnDisk("some/1.txt"));
    }
}

TEST_F(FileActionRun, CopyAsksNoGroupQuestion)
{
    AddGroup({{QStringLiteral("all/1.txt"), true}, {QStringLiteral("all/2.txt"), true}});
    // With the notices on, a deletion would ask the safety question as well; a copy takes nothing
    // away, so neither that question nor the one about full groups appears.
    view.switches.HinweiseAnzeigen = true;
    Options().Aktion = ActionCopy;
    Options().Ordner = Disk("target");
    Options().CreateSubfolder = false;
    Options().Ordnerstruktur = false;
    actions.Delete_SelectedFiles();
    EXPECT_EQ(prompts, QStringList());
    EXPECT_TRUE(OnDisk("target/1.txt"));
    EXPECT_TRUE(OnDisk("target/2.txt"));
}

TEST_F(FileActionRun, TheSafetyQuestionCanStopTheRun)
{
    KeptAndChecked();
    view.switches.HinweiseAnzeigen = true;
    // The files have to be untouched after No, so the question must come before the first file is
    // handled.
    answers = {MsgBox::No};
    actions.Delete_SelectedFiles();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts.front().endsWith("Soll die Aktion 'Aktion' durchgeführt werden?"));
    EXPECT_TRUE(OnDisk("b/x.txt"));
}

// Three groups, each without a usable kept file, go through one run. Nothing may be deleted, since
// the checked file may be the last copy.
TEST_F(FileActionRun, AKeptFileThatIsGoneAliasedOrAnArchiveMemberDeletesNothing)
{
    // The unchecked file is missing, or is an archive member: its group's copies all stay.
    const RowId missing = AddGroup({{QStringLiteral("m/kept.txt"), false, false}, {QStringLiteral("m/x.txt"), true}});
    AddGroup({{QStringLiteral("z/arc.zip"), false, false, 1}, {QStringLiteral("z/x.txt"), true}});
    // A linked folder shows the kept file a second time, checked.
    Put(QStringLiteral("real/x.txt"));
    Symlink(Disk("real"), Disk("alias"));
    const ResultCellKeys& k = rows.Keys();
    // This group is built straight in the grid, without the sink: its rows carry no date and no
    // identity, and the duplicate totals are not raised.
    const RowId aliased = grid.addRow(root, QStringLiteral("Gruppe 3"));
    grid.setCell(aliased, k.sizeG, 4);
    for (const char* folderName : {"real", "alias"}) {
        const RowId file = grid.addRow(aliased, QStringLiteral("x.txt"));
        grid.setCell(file, k.path, Disk(folderName));
        grid.setCell(file, k.size, 4);
        grid.setCell(file, k.archiv, 0);
    }
    // Ticked through rows and not in the grid, so that the count of checked files rises with it.
    rows.File_Select(grid.child(aliased, 1), true);
    // Failures are only logged, so one refused group does not stop the run before the others are
    // reached.
    Options().IfErrorDontAskToAbort = true;

    actions.Delete_SelectedFiles();
    EXPECT_TRUE(OnDisk("m/x.txt"));
    EXPECT_TRUE(OnDisk("z/x.txt"));
    // Deleting alias/x.txt would have removed this file, because both paths lead to it.
    EXPECT_EQ(Content("real/x.txt"), "same");
    EXPECT_TRUE(Logged("ERROR: Die Dateien der Gruppe 'Gruppe 1' wurden nicht bearbeitet, da keine der nicht "
                       "ausgewählten Dateien mehr vorhanden ist."));
    EXPECT_TRUE(Logged("ERROR: '" + Disk("alias/x.txt") + "' ist dieselbe Datei wie die behaltene Datei '"
                       + Disk("real/x.txt") + "' (über einen anderen Pfad)."));
    EXPECT_EQ(grid.childCount(missing), 2u) << "rows of files left alone stay";
    EXPECT_TRUE(Logged("Es wurden insgesamt 0 Datei(en) bearbeitet."));
}

TEST_F(FileActionRun, AFileChangedSinceTheSearchIsSkipped)
{
    const RowId group = KeptAndChecked();
    // Rewritten with the same size: only its modification time tells.
    Put(QStringLiteral("b/x.txt"), "SAME");
    // The first entry leaves the access time alone, the second sets a modification time far from
    // now. Without it the rewrite could fall into the same clock tick as the first write and look
    // unchanged.
    const struct timespec times[2] = {{UTIME_OMIT, UTIME_OMIT}, {1'600'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Native(B()).constData(), times, 0), 0);
    actions.Delete_SelectedFiles();
    EXPECT_EQ(Content("b/x.txt"), "SAME");
    EXPECT_TRUE(Logged("ERROR: Die Datei '" + B() + "' wurde übersprungen: Die Datei wurde seit der Suche verändert "
                       "oder ersetzt."));
    // The row stays along with its file, and the skip does not count as a reason to ask about
    // stopping.
    EXPECT_EQ(grid.childCount(group), 2u);
    EXPECT_EQ(prompts, QStringList()) << "a skipped file asks nothing";
}

TEST_F(FileActionRun, AFileDatedInTheOtherSeasonIsStillTheFileTheSearchFound)
{
    // Under a zone with summer time a July date read in December is an hour off in UTC: the search's
    // and the check's conversions must agree.
    const QByteArray zoneWas = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up a changed TZ when tzset() is called.
    tzset();
    // A guard, because a failing ASSERT returns from the test at once and later tests must not run
    // in this zone.
    const auto restore = qScopeGuard([&] {
        // A TZ that was not set reads as empty and is removed again.
        if (zoneWas.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zoneWas);
        tzset();
    });
    // The offset in force now is read at most once a second.
    for (const time_t start = time(nullptr); time(nullptr) == start;)
        usleep(10'000);
    Put(QStringLiteral("a/x.txt"));
    Put(QStringLiteral("b/x.txt"));
    const struct timespec july[2] = {{UTIME_OMIT, UTIME_OMIT}, {1'782'900'000, 0}};  // 2026-07-01
    // Only the checked file gets the summer time stamp, as it is the one whose date is compared
    // before the deletion.
    ASSERT_EQ(utimensat(AT_FDCWD, Native(B()).constData(), july, 0), 0);
    // The files are there already: the rows take their dates from the disk as the search does.
    AddGroup({{QStringLiteral("a/x.txt"), false, false}, {QStringLiteral("b/x.txt"), true, false}});
    actions.Delete_SelectedFiles();
    // The deletion is the proof: if the two conversions were an hour apart, the file would be
    // skipped as changed and still be here.
    EXPECT_FALSE(OnDisk("b/x.txt")) << Log().join('\n').toStdString();
}

TEST_F(FileActionRun, AVanishedFileIsDroppedSilentlyAndArchiveMembersAreLeftAlone)
{
    const RowId group = AddGroup({{QStringLiteral("a/x.txt")},
                                  {QStringLiteral("b/x.txt"), true, false},
                                  {QStringLiteral("c/arc.zip"), true, false, 2}});
    // Handled rows would stay with this setting, so the row that goes below can only have gone
    // because its file had vanished.
    Options().DateienEntfernen = false;
    actions.Delete_SelectedFiles();
    EXPECT_EQ(grid.childCount(group), 2u) << "the vanished row goes whatever DateienEntfernen says";
    EXPECT_EQ(grid.text(grid.child(group, 1)).toText(), "arc.zip");
    // Neither the vanished file nor the archive member counts as handled.
    EXPECT_TRUE(Logged("Es wurden insgesamt 0 Datei(en) bearbeitet."));
    EXPECT_EQ(Log().filter("GELÖSCHT").size(), 0);
}

// Of three checked files the first one deleted, 3.txt, fails. The cases differ in what happens
// next: a No carries on with 2.txt and 1.txt, a Yes leaves both, and with the question turned off
// the run carries on by itself.
TEST_F(FileActionRun, FailuresAreLoggedAskedAboutAndStopTheRunOnYes)
{
    struct Case {
        const char* name;
        bool dontAsk;
        int32_t answer;
        bool removeRows;
        int deletedAfter;  // of the two other checked files
    };
    const Case cases[] = {
        {"No goes on", false, MsgBox::No, true, 2},
        {"Yes stops", false, MsgBox::Yes, true, 0},
        {"not asked", true, MsgBox::Yes, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.clear();
        rows.m_AnzDuplikateSelected = 0;
        rows.Report_Create_Root_Node();
        root = grid.firstChild(NoRow);
        QDir(disk.path()).removeRecursively();
        QDir().mkpath(disk.path());
        QFile::remove(folder.filePath(Process().TmpLogName));
        prompts.clear();
        // The walk goes from the last row up: the first file it deletes fails.
        const RowId group = AddGroup({{QStringLiteral("k.txt")},
                                      {QStringLiteral("1.txt"), true},
                                      {QStringLiteral("2.txt"), true},
                                      {QStringLiteral("3.txt"), true}});
        // The call counter must start at 0 for each case, otherwise "first unlink" would be met in
        // the first pass only.
        FaultyFileOps failing;
        failing.FailAt(FaultyFileOps::UnlinkStep, 1, EACCES);
        FileActions run(rows, view, failing);
        Options().IfErrorDontAskToAbort = c.dontAsk;
        Options().DateienEntfernen = c.removeRows;
        answers = {c.answer};
        run.Delete_SelectedFiles();

        EXPECT_TRUE(OnDisk("3.txt"));
        // Adds two truth values: 2 if both files went, 0 if both stayed.
        EXPECT_EQ(!OnDisk("1.txt") + !OnDisk("2.txt"), c.deletedAfter);
        const QString failure = "Die Datei '" + Disk("3.txt") + "' konnte nicht gelöscht werden: #13 - Permission denied";
        EXPECT_TRUE(Logged("ERROR: " + failure)) << Log().join('\n').toStdString();
        EXPECT_EQ(prompts.size(), c.dontAsk ? 0 : 1);
        if (!c.dontAsk) {
            EXPECT_EQ(prompts.front(), failure + "\r\n\r\nSoll der Vorgang abgebrochen werden?");
        }
        // The third case has Yes in its script too, but is never asked, so the answer alone does
        // not decide how the run ends.
        EXPECT_TRUE(Logged(c.answer == MsgBox::Yes && !c.dontAsk ? "Aktion 'Aktion' wurde abgebrochen."
                                                                 : "Aktion 'Aktion' beendet."));
        // A failed row goes with DateienEntfernen like a handled one.
        const bool failedRowStays = !c.removeRows;
        bool found = false;
        // Looks for the failed file by its text, as the number of rows left differs between the
        // cases.
        for (RowId row = grid.firstChild(group); row != NoRow; row = grid.nextSibling(row))
            found = found || grid.text(row).toText() == "3.txt";
        EXPECT_EQ(found, failedRowStays);
    }
}

TEST_F(FileActionRun, ACancelledRunKeepsWhatWasDoneAndRemovesNoFolder)
{
    AddGroup({{QStringLiteral("k/1.txt")}, {QStringLiteral("d1/1.txt"), true}});
    AddGroup({{QStringLiteral("k/2.txt")}, {QStringLiteral("d2/2.txt"), true}});
    Options().DelEmptyFolders = true;
    // Esc while the second group's file is deleted.
    ops.Before(FaultyFileOps::UnlinkStep, [] { RunState = RunCancel; });
    actions.Delete_SelectedFiles();
    EXPECT_FALSE(OnDisk("d2/2.txt"));
    EXPECT_TRUE(OnDisk("d1/1.txt"));
    EXPECT_TRUE(OnDisk("d2")) << "no folder removal after a cancel";
    EXPECT_TRUE(Logged("Aktion 'Aktion' wurde abgebrochen."));
    // The run puts the shared state back at its end; left at cancel, it would stop the next run as
    // well.
    EXPECT_EQ(RunState, RunRunning);
}

// The folder d holds a file and the folder e, so it is empty only after d/e has gone. Removing in
// the other order would leave d behind, because a folder with content is not removed.
TEST_F(FileActionRun, EmptiedFoldersGoDeepestFirstAndFullOnesStay)
{
    AddGroup({{QStringLiteral("k/1.txt")}, {QStringLiteral("d/e/1.txt"), true}});
    AddGroup({{QStringLiteral("k/2.txt")}, {QStringLiteral("d/2.txt"), true}});
    AddGroup({{QStringLiteral("k/3.txt")}, {QStringLiteral("full/3.txt"), true}});
    Put(QStringLiteral("full/other.txt"));
    Options().DelEmptyFolders = true;
    // With this switch off the run closes with a message, which needs an answer in the script and
    // carries the folder count.
    view.switches.FileManagerNoDialog = false;
    answers = {MsgBox::Ok};
    actions.Delete_SelectedFiles();
    EXPECT_FALSE(OnDisk("d"));
    EXPECT_TRUE(OnDisk("full/other.txt"));
    const QStringList log = Log();
    const qsizetype inner = log.indexOf("GELÖSCHT: " + Disk("d/e/"));
    const qsizetype outer = log.indexOf("GELÖSCHT: " + Disk("d/"));
    // indexOf gives -1 for a missing line, so the inner entry has to be found first; the outer one
    // is then proven present by being larger.
    ASSERT_GE(inner, 0);
    EXPECT_GT(outer, inner);
    ASSERT_FALSE(prompts.isEmpty());
    // The two are d/e and d. The folder full still holds other.txt and is not counted.
    EXPECT_TRUE(prompts.back().endsWith("\r\nEs wurden 2 Ordner gelöscht.")) << prompts.back().toStdString();
}

// Three checked files meet three situations: the new name of x is taken, y can be renamed and
// emptied, and z can be renamed but shares its data with another name, so emptying it would
// destroy that file too.
TEST_F(FileActionRun, RenameNeverReplacesAndTruncatesOnlyUnsharedData)
{
    AddGroup({{QStringLiteral("k/x.txt")}, {QStringLiteral("r/x.txt"), true}});
    Put(QStringLiteral("r/DUPLIKAT x.txt"), "someone's");
    AddGroup({{QStringLiteral("k/y.txt")}, {QStringLiteral("r/y.txt"), true}});
    AddGroup({{QStringLiteral("k/z.txt")}, {QStringLiteral("r/z.txt"), true}});
    // z's data has a second name outside the result.
    ASSERT_EQ(link(Native(Disk("r/z.txt")).constData(), Native(Disk("elsewhere.txt")).constData()), 0);
    Options().Aktion = ActionRename;
    Options().Rename = QStringLiteral("DUPLIKAT %1%2");
    Options().SetFileSizeToZero = true;
    // x fails in the rename; without this setting its failure would raise a question.
    Options().IfErrorDontAskToAbort = true;
    actions.Delete_SelectedFiles();

    EXPECT_EQ(Content("r/DUPLIKAT x.txt"), "someone's");
    EXPECT_EQ(Content("r/x.txt"), "same");
    EXPECT_TRUE(Logged("ERROR: Die Datei '" + Disk("r/x.txt")
                       + "' konnte nicht in 'DUPLIKAT x.txt' umbenannt werden: #17 - File exists"));
    EXPECT_EQ(LStat(Disk("r/DUPLIKAT y.txt")).st_size, 0);
    EXPECT_TRUE(Logged("Dateigröße auf 0 gesetzt: DUPLIKAT y.txt"));
    // Read through the second name: the four bytes are still there, so z was not emptied.
    EXPECT_EQ(Content("elsewhere.txt"), "same");
    EXPECT_FALSE(Logged("Dateigröße auf 0 gesetzt: DUPLIKAT z.txt"));
    // One line for the refusal on z; y was emptied and x never got that far.
    EXPECT_EQ(Log().filter("SetFileToZeroLength").size(), 1);
    // The kept files still hold their four bytes each.
    EXPECT_EQ(Content("k/x.txt") + Content("k/y.txt") + Content("k/z.txt"), "samesamesame");
}

TEST_F(FileActionRun, AFlatCopyShiftsAnExistingTargetAndAFailedShiftFailsTheFile)
{
    AddGroup({{QStringLiteral("k/a.txt")}, {QStringLiteral("s/a.txt"), true}}, "new!");
    Put(QStringLiteral("target/a.txt"), "old");
    // The first number is taken as well, so the shift has to look on and ends at a-002.
    Put(QStringLiteral("target/a-001.txt"), "older");
    Options().Aktion = ActionCopy;
    Options().Ordner = Disk("target");
    Options().CreateSubfolder = false;
    Options().Ordnerstruktur = false;
    // The row stays and stays checked, so the second run below copies the same file again.
    Options().DateienEntfernen = false;
    actions.Delete_SelectedFiles();
    EXPECT_EQ(Content("target/a.txt"), "new!");
    EXPECT_EQ(Content("target/a-001.txt"), "older");
    EXPECT_EQ(Content("target/a-002.txt"), "old");

    // The shift of the existing target fails: the copy does not replace it.
    FaultyFileOps failing;
    // The first rename of the new object is the one that moves the existing a.txt out of the way.
    failing.FailAt(FaultyFileOps::RenameStep, 1, EACCES);
    FileActions run(rows, view, failing);
    Options().IfErrorDontAskToAbort = true;
    run.Delete_SelectedFiles();
    EXPECT_EQ(Content("target/a.txt"), "new!");
    EXPECT_FALSE(OnDisk("target/a-003.txt"));
    // Hidden files are listed too: the three from before and nothing else, so no temporary copy is
    // left behind.
    EXPECT_EQ(QDir(Disk("target")).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_TRUE(Logged("ERROR: Die Datei '" + Disk("s/a.txt") + "' konnte nicht in den Ordner '" + Disk("target")
                       + "' kopiert werden: Die vorhandene Datei '" + Disk("target/a.txt")
                       + "' konnte nicht umbenannt werden: #13 - Permission denied"));
}

TEST_F(FileActionRun, ATargetThatIsTheFileItselfIsRefused)
{
    AddGroup({{QStringLiteral("k/a.txt")}, {QStringLiteral("s/a.txt"), true}});
    Options().Aktion = ActionMove;
    // The target is the file's own folder, so a flat move would lead to s/a.txt itself.
    Options().Ordner = Disk("s");
    Options().CreateSubfolder = false;
    Options().Ordnerstruktur = false;
    Options().IfErrorDontAskToAbort = true;
    actions.Delete_SelectedFiles();
    EXPECT_EQ(Content("s/a.txt"), "same");
    // The refusal has to come before an existing target is shifted; otherwise the file would first
    // be renamed to a-001.txt as if it stood in its own way.
    EXPECT_FALSE(OnDisk("s/a-001.txt"));
    // The structure layout below "/" maps the file onto itself.
    AddGroup({{QStringLiteral("k/b.txt")}, {QStringLiteral("s/b.txt"), true}});
    // With the structure kept, "/" plus the absolute path is the path itself. a.txt is still
    // checked and is refused a second time in this run.
    Options().Ordner = QStringLiteral("/");
    Options().Ordnerstruktur = true;
    actions.Delete_SelectedFiles();
    EXPECT_EQ(Content("s/b.txt"), "same");
    const QString failure = "ERROR: Die Datei '%1' konnte nicht in den Ordner '%2' verschoben werden: Quelle und Ziel "
                            "sind dieselbe Datei.";
    EXPECT_TRUE(Logged(failure.arg(Disk("s/a.txt"), Disk("s"))));
    EXPECT_TRUE(Logged(failure.arg(Disk("s/b.txt"), "/")));
}

TEST_F(FileActionRun, ALinkThatCannotBeMadeKeepsTheFileAndIsAFailure)
{
    KeptAndChecked();
    Options().Link = LinkHardlink;
    Options().IfErrorDontAskToAbort = true;
    FaultyFileOps failing;
    // The error is the one the system gives for a link across file systems.
    failing.FailAt(FaultyFileOps::HardLinkStep, 1, EXDEV);
    FileActions run(rows, view, failing);
    run.Delete_SelectedFiles();
    EXPECT_EQ(Content("b/x.txt"), "same");
    // The failed hard link is not replaced by a symbolic one; the file itself is still there.
    EXPECT_FALSE(S_ISLNK(LStat(B()).st_mode));
    EXPECT_TRUE(Logged("ERROR: Beim Erstellen des Hardlinks '" + B() + "' auf die Datei '" + A()
                       + "' ist ein Fehler aufgetreten: #18 - Invalid cross-device link"));
    EXPECT_TRUE(Logged("Es wurden insgesamt 0 Datei(en) bearbeitet."));
    // Hidden entries count here too, so the file has its name back and nothing temporary lies
    // beside it.
    EXPECT_EQ(QDir(Disk("b")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"x.txt"});
}

TEST_F(FileActionRun, AMoveWhoseTimesCouldNotBeKeptIsASuccessWithAWarning)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/zx-times-XXXXXX"));
    QString shm;
    // The metadata step needs a move that copies, and within one file system a move is a rename.
    if (!OtherFileSystem(disk.path(), shm) || !other.isValid())
        GTEST_SKIP() << "only one file system available";
    KeptAndChecked();
    Options().Aktion = ActionMove;
    Options().Ordner = other.path();
    Options().CreateSubfolder = false;
    Options().Ordnerstruktur = false;
    FaultyFileOps failing;
    // At this step the content is already copied. Losing the times is no reason to give up the
    // move, so the original still goes and the log line of the success carries the warning.
    failing.FailAt(FaultyFileOps::CopyMetadataStep, 1, EPERM);
    FileActions run(rows, view, failing);
    run.Delete_SelectedFiles();
    EXPECT_FALSE(OnDisk("b/x.txt"));
    EXPECT_TRUE(Exists(other.filePath("x.txt")));
    EXPECT_TRUE(Logged("VERSCHOBEN: '" + B() + "' nach '" + other.path()
                       + "' (die Dateizeiten konnten nicht übernommen werden: SetFileTime: #1 - Operation not "
                         "permitted)"));
    EXPECT_TRUE(Logged("Es wurden insgesamt 1 Datei(en) bearbeitet."));
    // No box appears, although asking about errors is not turned off here.
    EXPECT_EQ(prompts, QStringList());
}

TEST_F(FileActionRun, GroupsLeftWithOneFileGoWhenAsked)
{
    // The first group keeps one file and the second none. The Yes below answers the question about
    // the second, whose files are all checked.
    const RowId kept = AddGroup({{QStringLiteral("a/1.txt")}, {QStringLiteral("b/1.txt"), true}});
    const RowId emptied = AddGroup({{QStringLiteral("a/2.txt"), true}, {QStringLiteral("b/2.txt"), true}});
    Options().GruppenEntfernen = true;
    answers = {MsgBox::Yes};
    actions.Delete_SelectedFiles();
    EXPECT_FALSE(grid.isLive(kept));
    EXPECT_FALSE(grid.isLive(emptied));
    EXPECT_EQ(grid.childCount(root), 0u);
    // Four rows were counted: three went with their files, the last with its group.
    EXPECT_EQ(duplicateFiles, 0) << "the kept file's row went with its group";
}

TEST(FileActionNames, NumberedNamesAndRenamePatterns)
{
    // The number goes before the last dot, so a.tar.gz gives a.tar-012.gz. A leading dot does not
    // start an extension, so .profile gets its number at the end. Three digits are a minimum: 1000
    // is written in full.
    const std::tuple<const char*, int, const char*> numbered[] = {
        {"bild.jpg", 1, "bild-001.jpg"}, {"README", 2, "README-002"},     {".profile", 1, ".profile-001"},
        {"a.tar.gz", 12, "a.tar-012.gz"}, {"bild.jpg", 1000, "bild-1000.jpg"},
    };
    for (const auto& [name, number, expected] : numbered)
        EXPECT_EQ(FileActions::NumberedName(QString::fromUtf8(name), number), QString::fromUtf8(expected)) << name;

    // A fixed time is passed in, so the expected texts do not depend on the clock; its single
    // digits also show the padding to two.
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    // What has been put in is not expanded again: the name a%2b.txt comes through unchanged, and
    // in "x%YY 26.txt" only the pattern's own %YY became the year. Placeholders are case
    // sensitive, so %yy stays, and so does a percent sign that starts no placeholder.
    const std::tuple<const char*, const char*, const char*> renamed[] = {
        {"DUPLIKAT %1%2", "bild.jpg", "DUPLIKAT bild.jpg"},
        {"DUPLIKAT %1%2", "README", "DUPLIKAT README"},
        {"%1%2", "a%2b.txt", "a%2b.txt"},
        {"%1 %YY%2", "x%YY.txt", "x%YY 26.txt"},
        {"%YYYY-%MM-%DD %HH-%NN-%SS %1", "f", "2026-03-04 05-06-07 f"},
        {"%yy %1", "f.txt", "%yy f"},
        {"%%1%", "f", "%f%"},
    };
    for (const auto& [pattern, name, expected] : renamed)
        EXPECT_EQ(FileActions::ExpandRenamePattern(QString::fromUtf8(pattern), QString::fromUtf8(name), now),
                  QString::fromUtf8(expected))
            << pattern << " " << name;
}
