/*
 * Runs file operations on real temporary folders and checks what is on disk afterwards. A table
 * pairs each operation with a function that runs it and one that checks a success. The fault test
 * runs a row once undisturbed to count its calls per step, then repeats it on a new folder tree
 * for each counted call, with that call made to fail. The remaining tests cover single situations:
 * a file swapped between look and act, a name taken just before a rename, requests that must be
 * refused, and a copy stopped midway. Throughout, a file is looked at first and the resulting
 * entry is handed to the operation.
 */
#include "actions/FileOps.h"
#include "tests/actions/FaultyFileOps.h"
#include "tests/platform/FsTestSupport.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScopedXdgFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace fs_test;

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
    // expected content fails visibly in both cases.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Entries our operations name while they work (".zxcopy-…", ".zxlink-…").
QStringList Leftovers(const QString& folder)
{
    // The names start with a dot, so without the Hidden flag they would not be listed and the
    // checks for leftovers would pass for nothing. System adds broken symbolic links.
    return QDir(folder).entryList({QStringLiteral(".zx*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// A source file, a kept file with the same content, and a target folder holding a file of the
// source's name; the target folder on another file system when asked for and one is there.
struct Scene {
    explicit Scene(bool otherFileSystem)
    {
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the setup goes on.
        EXPECT_TRUE(dir.isValid());
        MakeDir(Path("src"));
        MakeDir(Path("keep"));
        MakeDir(Path("trash-home"));
        WriteFile(Source(), "source");
        WriteFile(Kept(), "source");
        QString other;
        // Without a second file system the scene falls back to a folder beside the source and
        // otherDir stays null. Callers that need a real crossing have to test otherDir themselves.
        if (otherFileSystem && OtherFileSystem(dir.path(), other)) {
            otherDir = std::make_unique<QTemporaryDir>(other + QStringLiteral("/zx-ops-XXXXXX"));
            targetFolder = otherDir->path();
        } else {
            MakeDir(Path("dst"));
            targetFolder = Path("dst");
        }
        // Needs targetFolder to be set, because the path is built from it.
        WriteFile(ExistingTarget(), "existing");
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Source() const { return Path("src/a.txt"); }
    QString Kept() const { return Path("keep/k.txt"); }
    QString ExistingTarget() const { return targetFolder + QStringLiteral("/a.txt"); }

    // Both temporary folders are deleted with the scene, so paths taken from it are good only
    // while it lives.
    QTemporaryDir dir;
    std::unique_ptr<QTemporaryDir> otherDir;
    QString targetFolder;
};

// What the operation did, for the checks.
struct Outcome {
    // Zero means success; anything else is the operation's error code.
    int32_t error = 0;
    bool sourceMayGo = false;  // the file was asked to go and did (a link then stands in its place)
};

struct Operation {
    const char* name;
    bool otherFileSystem;
    // Takes the base class, so the same row runs with the counting object and with the one that
    // injects a failure.
    std::function<Outcome(FileOps&, Scene&)> run;
    // The disk after a success.
    std::function<void(Scene&)> succeeded;
};

// A failed look (a fault injected there) leaves an entry whose every use fails.
FileEntry Look(FileOps& ops, const QString& path)
{
    FileEntry entry;
    ops.Inspect(path, entry);
    return entry;
}

Outcome CopyOrMove(FileOps& ops, Scene& s, bool move, const char* targetName, bool replace)
{
    // The result of the look is not checked here: an injected failure has to surface as the error
    // of the copy or move that uses the entry.
    FileEntry file = Look(ops, s.Source());
    OsFile target;
    if (const int32_t error = ops.OpenFolder(s.targetFolder, target))
        return {error};
    // An error in carrying over the times arrives here, apart from the main error, and is not
    // passed on. This is why a failed metadata step can still give an outcome of zero.
    int32_t timesError = 0;
    const int32_t error = move ? ops.MoveTo(file, target.Fd(), targetName, replace, {}, timesError)
                               : ops.CopyTo(file, target.Fd(), targetName, replace, {}, timesError);
    return {error};
}

Outcome ReplaceByLink(FileOps& ops, Scene& s, bool hardLink)
{
    FileEntry file = Look(ops, s.Source());
    FileEntry kept = Look(ops, s.Kept());
    // The removal goes through the same ops object, so its steps are counted and made to fail like
    // those of the link itself. FileRemoved tells the later check whether the source's content may
    // be gone.
    const FileOps::LinkOutcome outcome = ops.ReplaceByLink(file, kept, hardLink, [&] { return ops.Remove(file); });
    return {outcome.Error, outcome.FileRemoved};
}

// The name "new.txt" is free in the target folder, while "a.txt" is already there with the content
// "existing", so the rows using it must ask for replacement.
const Operation Operations[] = {
    {"copy to a new name", false, [](FileOps& o, Scene& s) { return CopyOrMove(o, s, false, "new.txt", false); },
     [](Scene& s) { EXPECT_EQ(ReadFile(s.targetFolder + "/new.txt"), "source"); }},
    {"copy over an existing copy", false, [](FileOps& o, Scene& s) { return CopyOrMove(o, s, false, "a.txt", true); },
     [](Scene& s) { EXPECT_EQ(ReadFile(s.ExistingTarget()), "source"); }},
    {"move within a file system", false, [](FileOps& o, Scene& s) { return CopyOrMove(o, s, true, "new.txt", false); },
     [](Scene& s) {
         EXPECT_FALSE(Exists(s.Source()));
         EXPECT_EQ(ReadFile(s.targetFolder + "/new.txt"), "source");
     }},
    {"move across file systems", true, [](FileOps& o, Scene& s) { return CopyOrMove(o, s, true, "new.txt", false); },
     [](Scene& s) {
         EXPECT_FALSE(Exists(s.Source()));
         EXPECT_EQ(ReadFile(s.targetFolder + "/new.txt"), "source");
     }},
    {"move across file systems over a copy", true,
     [](FileOps& o, Scene& s) { return CopyOrMove(o, s, true, "a.txt", true); },
     [](Scene& s) {
         EXPECT_FALSE(Exists(s.Source()));
         EXPECT_EQ(ReadFile(s.ExistingTarget()), "source");
     }},
    {"rename", false,
     [](FileOps& o, Scene& s) {
         FileEntry file = Look(o, s.Source());
         return Outcome{o.RenameTo(file, "b.txt")};
     },
     [](Scene& s) { EXPECT_EQ(ReadFile(s.Path("src/b.txt")), "source"); }},
    {"delete", false, [](FileOps& o, Scene& s) { return Outcome{o.Remove(Look(o, s.Source()))}; },
     [](Scene& s) { EXPECT_FALSE(Exists(s.Source())); }},
    {"trash", false,
     [](FileOps& o, Scene& s) {
         // Redirects the trash into the scene, so the user's own is untouched. It must outlive the
         // Trash call, which it does because the return value is computed before it is destroyed.
         ScopedDataHome home(s.Path("trash-home"));
         return Outcome{o.Trash(Look(o, s.Source()))};
     },
     [](Scene& s) {
         EXPECT_FALSE(Exists(s.Source()));
         EXPECT_EQ(ReadFile(s.Path("trash-home/Trash/files/a.txt")), "source");
     }},
    {"hard link in place", false, [](FileOps& o, Scene& s) { return ReplaceByLink(o, s, true); },
     [](Scene& s) { EXPECT_EQ(LStat(s.Source()).st_ino, LStat(s.Kept()).st_ino); }},
    {"symbolic link in place", false, [](FileOps& o, Scene& s) { return ReplaceByLink(o, s, false); },
     [](Scene& s) {
         // LStat examines the link itself; following it would show the kept file and hide whether
         // a link was made.
         EXPECT_TRUE(S_ISLNK(LStat(s.Source()).st_mode));
         EXPECT_EQ(QFile::symLinkTarget(s.Source()), s.Kept());
     }},
    {"truncate", false, [](FileOps& o, Scene& s) { return Outcome{o.TruncateToZero(Look(o, s.Source()), {})}; },
     [](Scene& s) { EXPECT_EQ(LStat(s.Source()).st_size, 0); }},
};

// Whatever fails, nothing the operation was not asked to change is changed, and nothing of its own
// is left behind.
void ExpectIntactAfterFailure(const Scene& s, const Outcome& outcome, const std::string& where)
{
    SCOPED_TRACE(where);
    // Holds for the replacing rows too: an existing target must keep its old content until the
    // operation succeeds.
    EXPECT_EQ(ReadFile(s.ExistingTarget()), "existing");
    EXPECT_EQ(ReadFile(s.Kept()), "source");
    EXPECT_FALSE(S_ISLNK(LStat(s.Kept()).st_mode));
    EXPECT_EQ(Leftovers(s.Path("src")), QStringList());
    const QStringList waiting = Leftovers(s.targetFolder);
    // Two states end here. If the source was removed on request, its name may be absent or hold a
    // link, so its content is not checked. Otherwise the source still exists and must be whole.
    // Either way no temporary entry may remain in the target folder.
    if (outcome.sourceMayGo || Exists(s.Source())) {
        if (!outcome.sourceMayGo) {
            EXPECT_EQ(ReadFile(s.Source()), "source");
        }
        EXPECT_EQ(waiting, QStringList());
        return;
    }
    // Only a move whose source is already gone when its copy cannot take the name keeps the copy
    // under its temporary name: the data is never lost.
    ASSERT_EQ(waiting.size(), 1);
    // Reached only with exactly one entry, since the assertion above returns otherwise and front()
    // would be invalid on an empty list.
    EXPECT_EQ(ReadFile(s.targetFolder + u'/' + waiting.front()), "source");
}

}  // namespace

// The failures to inject come from the clean run, not from a fixed list, so a step added to an
// operation is covered once FaultyFileOps counts it.
TEST(FileOpsFaults, EveryStepFailedLeavesEverythingIntact)
{
    for (const Operation& operation : Operations) {
        // A clean run tells the steps the operation takes.
        FaultyFileOps counting;
        // Starts at zero, so a step the operation never calls gets no failing run.
        std::array<int, FaultyFileOps::StepCount> calls{};
        {
            Scene scene(operation.otherFileSystem);
            // Without a second file system this row would only repeat the move within one, so the
            // whole operation is skipped.
            if (operation.otherFileSystem && !scene.otherDir)
                continue;
            const Outcome outcome = operation.run(counting, scene);
            ASSERT_EQ(outcome.error, 0) << operation.name << ": " << FileOps::ErrorText(outcome.error).toStdString();
            operation.succeeded(scene);
            EXPECT_EQ(Leftovers(scene.Path("src")), QStringList()) << operation.name;
            EXPECT_EQ(Leftovers(scene.targetFolder), QStringList()) << operation.name;
            for (int step = 0; step < FaultyFileOps::StepCount; ++step)
                calls[step] = counting.Calls(static_cast<FaultyFileOps::Step>(step));
        }
        for (int step = 0; step < FaultyFileOps::StepCount; ++step) {
            // Occurrences count from one. If the clean run called a step twice, calls[step] is 2
            // and two runs follow, one failing the first call and one the second.
            for (int occurrence = 1; occurrence <= calls[step]; ++occurrence) {
                // Each failing run needs its own scene, because the one before may have moved,
                // removed or left files.
                Scene scene(operation.otherFileSystem);
                FaultyFileOps ops;
                ops.FailAt(static_cast<FaultyFileOps::Step>(step), occurrence, ENOSPC);
                const Outcome outcome = operation.run(ops, scene);
                const std::string where = std::string(operation.name) + ", step " + std::to_string(step) + " call "
                                          + std::to_string(occurrence);
                // The error's value is not compared with ENOSPC, only with zero: the operation
                // must report a failure, whichever code it gives.
                if (outcome.error == 0) {
                    // Only the times of a copy are a courtesy: without them it is whole all the same.
                    if (step == FaultyFileOps::CopyMetadataStep)
                        operation.succeeded(scene);
                    else
                        ADD_FAILURE() << where << ": the failure was not reported";
                    continue;
                }
                ExpectIntactAfterFailure(scene, outcome, where);
            }
        }
    }
}

TEST(FileOpsRaces, AFileReplacedAfterItWasLookedAtIsNotDestroyed)
{
    // Another program puts a new file under the name between the look and the act.
    const std::pair<const char*, std::function<int32_t(FileOps&, const FileEntry&)>> acts[] = {
        {"delete", [](FileOps& o, const FileEntry& f) { return o.Remove(f); }},
        {"trash", [](FileOps& o, const FileEntry& f) { return o.Trash(f); }},
        {"truncate", [](FileOps& o, const FileEntry& f) { return o.TruncateToZero(f, {}); }},
    };
    for (const auto& [name, act] : acts) {
        Scene scene(false);
        // Set for all three acts, so a file trashed by mistake also stays inside the scene.
        ScopedDataHome home(scene.Path("trash-home"));
        FaultyFileOps ops;
        FileEntry file = Look(ops, scene.Source());
        // Unlinking first makes the next write create a new file instead of rewriting the old one.
        // Its length differs as well, 14 bytes against 6, so the entry no longer describes what is
        // on disk.
        ASSERT_EQ(unlink(Native(scene.Source()).constData()), 0);
        WriteFile(scene.Source(), "someone else's");
        EXPECT_EQ(act(ops, file), FileChanged) << name;
        EXPECT_EQ(ReadFile(scene.Source()), "someone else's") << name;
    }
}

TEST(FileOpsRaces, ANameTakenMeanwhileIsNeverReplaced)
{
    Scene scene(false);
    FaultyFileOps ops;
    FileEntry file = Look(ops, scene.Source());
    // The rename's target appears after any look could have seen it free.
    ops.Before(FaultyFileOps::RenameStep, [&] { WriteFile(scene.Path("src/b.txt"), "theirs"); });
    EXPECT_EQ(ops.RenameTo(file, "b.txt"), EEXIST);
    EXPECT_EQ(ReadFile(scene.Path("src/b.txt")), "theirs");
    EXPECT_EQ(ReadFile(scene.Source()), "source");
}

// The steps build on one scene and their order matters: the second hard link must exist for the
// first truncation and be gone before the later ones.
TEST(FileOpsGuards, SameFileAndUnfitTargetsAreRefused)
{
    Scene scene(false);
    FileOps ops;
    FileEntry file = Look(ops, scene.Source());
    OsFile own;
    ASSERT_EQ(ops.OpenFolder(scene.Path("src"), own), 0);
    int32_t timesError = 0;
    EXPECT_EQ(ops.CopyTo(file, own.Fd(), "a.txt", true, {}, timesError), SameFileRefused);
    EXPECT_EQ(ops.MoveTo(file, own.Fd(), "a.txt", true, {}, timesError), SameFileRefused);
    // Another name of the same file is the same file too.
    ASSERT_EQ(link(Native(scene.Source()).constData(), Native(scene.Path("src/twin.txt")).constData()), 0);
    EXPECT_EQ(ops.MoveTo(file, own.Fd(), "twin.txt", true, {}, timesError), SameFileRefused);
    EXPECT_EQ(ReadFile(scene.Source()), "source");

    // RenameTo takes a bare name within the same folder, so an empty name, the two dot entries and
    // anything with a slash are refused.
    for (const char* bad : {"", ".", "..", "x/y"})
        EXPECT_EQ(ops.RenameTo(file, bad), InvalidName) << bad;

    // Truncation never empties data that another name still shows.
    EXPECT_EQ(ops.TruncateToZero(file, {}), SharedContent);
    ASSERT_EQ(unlink(Native(scene.Path("src/twin.txt")).constData()), 0);
    FileEntry kept = Look(ops, scene.Kept());
    FileEntry again = Look(ops, scene.Source());
    // The file now has a single name, so the refusal comes from the list passed along, which
    // contains the file itself.
    EXPECT_EQ(ops.TruncateToZero(again, {&again}), SharedContent);
    Symlink(scene.Kept(), scene.Path("src/link.txt"));
    FileEntry link = Look(ops, scene.Path("src/link.txt"));
    // Following the link would have emptied the kept file; the check below shows its content is
    // still there.
    EXPECT_EQ(ops.TruncateToZero(link, {}), FileNotRegular);
    EXPECT_EQ(ReadFile(scene.Kept()), "source");

    // A link is no link target; a hard link never crosses file systems.
    const auto never = [] { return int32_t{EPERM}; };
    // The removal callback returns EPERM, so an operation that got as far as calling it would be
    // expected to report that code. Getting LinkTargetUnfit instead shows the refusal came before
    // the source was touched.
    EXPECT_EQ(ops.ReplaceByLink(again, link, false, never).Error, LinkTargetUnfit);
    QString other;
    if (OtherFileSystem(scene.dir.path(), other)) {
        QTemporaryDir far(other + QStringLiteral("/zx-far-XXXXXX"));
        WriteFile(far.filePath("f"), "source");
        FileEntry farFile = Look(ops, far.filePath("f"));
        const FileOps::LinkOutcome outcome = ops.ReplaceByLink(again, farFile, true, never);
        EXPECT_EQ(outcome.Error, EXDEV);
        EXPECT_FALSE(outcome.FileRemoved);
    }
    EXPECT_EQ(ops.ReplaceByLink(again, again, true, never).Error, SameFileRefused);
    EXPECT_EQ(ReadFile(scene.Source()), "source");
    EXPECT_EQ(Leftovers(scene.Path("src")), QStringList());
}

TEST(FileOpsCopy, ALongCopyStopsWhenAskedAndLeavesNothing)
{
    Scene scene(false);
    const QString big = scene.Path("src/big.bin");
    // Three pieces long, so that the copy still has data left when it is told to stop.
    WriteFile(big, QByteArray(3 * CopyPieceBytes, 'b'));
    FileOps ops;
    FileEntry file = Look(ops, big);
    OsFile target;
    ASSERT_EQ(ops.OpenFolder(scene.targetFolder, target), 0);
    int asked = 0;
    int32_t timesError = 0;
    // The callback answers true on the first call, as 1 < 2, and false on the second, as 2 < 2
    // does not hold. The count checked below also proves that it is not asked again after
    // refusing.
    EXPECT_EQ(ops.CopyTo(file, target.Fd(), "big.bin", false, [&](int64_t) { return ++asked < 2; }, timesError),
              ECANCELED);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Exists(scene.targetFolder + "/big.bin"));
    // The half-written copy must be gone under its temporary name too, not only under the final
    // one.
    EXPECT_EQ(Leftovers(scene.targetFolder), QStringList());
    EXPECT_EQ(LStat(big).st_size, 3 * CopyPieceBytes);
}
