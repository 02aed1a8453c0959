/*
 * Runs FolderWalk over real temporary trees and compares the files it counts and hands on, the
 * statistics and the log lines with what each tree should give. The fixture owns the tree and
 * everything the walk is built from. Its Count and Walk helpers build the walk on first use, begin
 * a pass and run it, with the receiver collecting files into a shared list. That list grows across
 * passes, so a test that walks twice and compares both results clears it in between. Tests that
 * need their own receiver or settings call MakeWalk first, and the helpers then go on with that
 * same walk.
 */
#include "SearchTestSupport.h"
#include "WalkTestSupport.h"

#include "core/RunState.h"
#include "search/ArchiveScratchFolder.h"
#include "search/FolderWalk.h"
#include "search/SearchParameters.h"
#include "search/SearchProgressView.h"
#include "search/modFilter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/mount.h>

namespace {

// Notes the path of each archive offered to it and opens none, so a test can tell which archives
// got past the filters.
class RecordingArchives : public ArchiveLister {
public:
    std::vector<std::string> listed;
    void GetFiles_ScanZIP(std::string_view, std::string_view archivePath) override { listed.emplace_back(archivePath); }
    void GetFiles_ScanRARwide(std::string_view archivePath) override { listed.emplace_back(archivePath); }
};

class FolderWalkTest : public ::testing::Test {
protected:
    // RunState is shared by the whole process. A test that leaves RunCancel in it would otherwise
    // stop the walks of the tests that run after it.
    void SetUp() override { RunState = RunRunning; }
    void TearDown() override { RunState = RunRunning; }

    // A walk over the tree's root with the parameters and filters as they stand now.
    FolderWalk& MakeWalk()
    {
        // Replaces any earlier walk, along with the receiver and settings it had.
        walk.emplace(parameters, filters, statistics, control, view, log);
        walk->SetFileReceiver([this](const CandidateFile& file) {
            received.push_back({RelativeTo(tree.Root(), file.Path), file.Size, file.SourceFolder});
            // Returns the text after the last dot: "c.txt" gives "txt", ".dot" gives "dot", and a
            // name without a dot gives an empty string.
            const size_t dot = file.Name.rfind('.');
            return dot == std::string_view::npos ? std::string() : std::string(file.Name.substr(dot + 1));
        });
        return *walk;
    }
    int64_t Count(const QString& folder)
    {
        // Reuses a walk that is already there, so a receiver or CurrentIncludeSubfolders set
        // through MakeWalk still holds here.
        FolderWalk& w = walk ? *walk : MakeWalk();
        w.BeginPass();
        int32_t folders = 0;
        w.CountFiles(folder, folders);
        // The result is the total kept in the statistics; the folder count written to the local
        // variable is dropped.
        return statistics.FilesTotal;
    }
    std::vector<std::string> Walk(const QString& folder)
    {
        FolderWalk& w = walk ? *walk : MakeWalk();
        w.BeginPass();
        w.GetFiles(folder);
        std::vector<std::string> paths;
        for (const ReceivedFile& file : received)
            paths.push_back(file.Relative);
        // The order in which a folder lists its entries is not fixed, so the paths are sorted by
        // bytes. Expected lists must be in that order too, for example ".hidden/d.txt" before
        // "a.txt".
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    Tree tree;
    SearchParameters parameters;
    FilterSet filters;
    SearchStatistics statistics;
    HeadlessRunControl control;
    NoSearchProgressView view;
    RecordingLog log;
    // Declared after the parameters, filters, statistics, control, view and log it is built from,
    // so it is destroyed before them.
    std::optional<FolderWalk> walk;
    std::vector<ReceivedFile> received;
};

using Paths = std::vector<std::string>;

TEST_F(FolderWalkTest, CountEqualsWalkWithoutFiltersAndFilesOnlyRegularFiles)
{
    tree.File("a.txt");
    tree.File("sub/b.txt", "bb");
    // An empty file counts like any other as long as SkipEmptyFiles is left alone.
    tree.File("sub/deeper/c.txt", "");
    tree.File(".hidden/d.txt");
    tree.Link(tree.PathOf("a.txt"), "link-to-file");
    tree.Link("missing", "dangling");
    tree.Fifo("sub/pipe");  // opening it would block the thread forever

    EXPECT_EQ(Count(tree.Root()), 4);
    EXPECT_EQ(Walk(tree.Root()), (Paths{".hidden/d.txt", "a.txt", "sub/b.txt", "sub/deeper/c.txt"}));
    EXPECT_EQ(statistics.FilesChecked, 4);
    // The root, "sub", "sub/deeper" and ".hidden" make four.
    EXPECT_EQ(statistics.FoldersChecked, 4);
}

TEST_F(FolderWalkTest, WithoutSubfoldersOnlyTheSourceFolderIsListed)
{
    tree.File("a.txt");
    tree.File("sub/b.txt");
    // Set on the walk itself and not in the parameters, so Count and Walk must both use this same
    // object.
    MakeWalk().CurrentIncludeSubfolders = 0;
    EXPECT_EQ(Count(tree.Root()), 1);
    EXPECT_EQ(Walk(tree.Root()), (Paths{"a.txt"}));
}

TEST_F(FolderWalkTest, FolderLinksAreFollowedOnlyWithSkipJunctionsOffAndEveryFolderOnce)
{
    tree.File("data/a.txt");
    tree.File("outside/o.txt");
    tree.Link(tree.Root(), "data/loop");                 // a link to an ancestor
    tree.Link(tree.PathOf("data"), "data/again");        // a second way into the same folder
    tree.Link(tree.PathOf("outside"), "data/elsewhere");

    parameters.SkipJunctions = true;
    EXPECT_EQ(Count(tree.PathOf("data")), 1);
    EXPECT_EQ(Walk(tree.PathOf("data")), (Paths{"data/a.txt"}));

    // The second half starts with a fresh walk, list and statistics, so neither the folders
    // already visited nor the earlier totals can affect its numbers.
    walk.reset();
    received.clear();
    statistics = {};
    parameters.SkipJunctions = false;
    // "loop" leads to the root and from there to "outside" and back to "data". Since "data" was
    // entered as the source folder, a.txt counts once, and o.txt is the second file.
    EXPECT_EQ(Count(tree.PathOf("data")), 2);
    // "outside" is reached through "loop" or "elsewhere", whichever the listing gives first, once.
    std::vector<std::string> names;
    // Only the last part of each path is compared, because o.txt may come as
    // "data/loop/outside/o.txt" or "data/elsewhere/o.txt". Both sort after "data/a.txt", so the
    // order of the names is fixed.
    for (const std::string& path : Walk(tree.PathOf("data")))
        names.push_back(path.substr(path.rfind('/') + 1));
    EXPECT_EQ(names, (Paths{"a.txt", "o.txt"}));
}

TEST_F(FolderWalkTest, PseudoFileSystemsAndTheArchiveFolderAreNeverEntered)
{
    tree.File("src/a.txt");
    tree.File("scratch/member.txt");
    tree.Link(tree.PathOf("scratch"), "src/scratch-link");
    tree.Link("/proc", "src/proc");
    // The folder is given by its own path with a trailing slash, while the walk meets it as
    // "src/scratch-link". Comparing the path texts alone would not recognise it.
    parameters.ArchiveTempFolder = tree.PathOf("scratch") + u'/';
    parameters.SkipJunctions = false;
    EXPECT_EQ(Walk(tree.PathOf("src")), (Paths{"src/a.txt"}));
    received.clear();
    // Naming the archive folder as the source folder does not open it either.
    EXPECT_EQ(Walk(tree.PathOf("scratch")), Paths{});
}

TEST_F(FolderWalkTest, TheArchiveFoldersOfOtherRunsAreNeverEntered)
{
    tree.File("home/a.txt");
    tree.Folder("home/.cache/Zorvex");
    // Another instance, running now, with a member copy in its folder.
    ArchiveScratchFolder other;
    // The object stays alive until the test ends, so its folder is still in use during the walk
    // below.
    ASSERT_FALSE(other.Prepare(tree.PathOf("home/.cache/Zorvex")).isEmpty());
    std::string copyName;
    close(other.CreateCopy("member.txt", copyName));
    // Makes sure the copy exists, so that its absence from the result shows a skipped folder and
    // not a file that was missing anyway.
    ASSERT_TRUE(QFileInfo::exists(other.Path() + QString::fromStdString(copyName)));
    // Folders of the user that only look alike.
    tree.File("home/run-notes/owner.lock");
    tree.File("home/run-notes/n.txt");
    tree.File("home/.cache/Zorvex/run-mine/r.txt");
    // The "Zorvex" folder itself is walked, which is why scratch.lock appears although the test
    // did not write it. Neither a name beginning with "run-" nor an owner.lock inside is enough to
    // have a folder left out.
    EXPECT_EQ(Walk(tree.PathOf("home")),
              (Paths{"home/.cache/Zorvex/run-mine/r.txt", "home/.cache/Zorvex/scratch.lock", "home/a.txt",
                     "home/run-notes/n.txt", "home/run-notes/owner.lock"}));
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(FolderWalkTest, SystemFileSystemsAreNeverEnteredHoweverReached)
{
    tree.File("src/a.txt");
    // These links lead to folders below the top of /proc and /sys, so checking for the mount
    // points alone would let them through.
    tree.Link("/proc/self", "src/me");
    tree.Link("/sys/kernel", "src/kernel");
    parameters.SkipJunctions = false;
    EXPECT_EQ(Count(tree.PathOf("src")), 1);
    EXPECT_EQ(Walk(tree.PathOf("src")), (Paths{"src/a.txt"}));
    received.clear();
    EXPECT_EQ(Walk(QStringLiteral("/proc/self")), Paths{});
}

TEST_F(FolderWalkTest, AnUnreadableFolderContributesNothingAndIsNotCounted)
{
    // Permission bits do not stop root from reading, so the two closed folders would be listed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    tree.File("a.txt");
    tree.File("closed/b.txt");
    tree.File("search-only/c.txt");
    chmod(QFile::encodeName(tree.PathOf("closed")).constData(), 0);
    // Mode 0311 lets the owner enter the folder but not list it, a different case from mode 0,
    // which refuses both.
    chmod(QFile::encodeName(tree.PathOf("search-only")).constData(), 0311);
    EXPECT_EQ(Walk(tree.Root()), (Paths{"a.txt"}));
    EXPECT_EQ(statistics.FoldersChecked, 1);
    // Each gets its line, naming the folder.
    ASSERT_EQ(log.errors.size(), 2);
    EXPECT_EQ(log.errors.filter(u"GetFiles:4"_qs).size(), 2);
    // The permissions are given back so that the folders can be emptied when the tree is removed.
    chmod(QFile::encodeName(tree.PathOf("closed")).constData(), 0700);
    chmod(QFile::encodeName(tree.PathOf("search-only")).constData(), 0700);
}

TEST_F(FolderWalkTest, AListingThatFailsPartWayIsReportedNotTakenAsComplete)
{
    tree.File("a.txt");
    tree.File("sub/only.txt");
    MakeWalk().SetFileReceiver([&](const CandidateFile& file) {
        received.push_back({RelativeTo(tree.Root(), file.Path), file.Size, 0});
        if (file.Name == "only.txt") {
            // The folder's next read fails as a read of a broken disk would.
            const int other = open(QFile::encodeName(tree.PathOf("a.txt")).constData(), O_RDONLY | O_CLOEXEC);
            // The descriptor keeps its number but now refers to a regular file, so the next
            // attempt to read folder entries from it fails while closing it still works.
            dup2(other, file.FolderFd);
            close(other);
        }
        return std::string();
    });
    // Files handed on before the failure stay in the result, and the walk of the other folders
    // goes on.
    EXPECT_EQ(Walk(tree.Root()), (Paths{"a.txt", "sub/only.txt"}));
    ASSERT_EQ(log.errors.size(), 1);
    // The closing quote after "sub" ties the message to the folder itself, as the path of a file
    // inside it would continue with a slash.
    EXPECT_TRUE(log.errors[0].contains(tree.PathOf("sub") + u'\'')) << log.errors[0].toStdString();
    EXPECT_TRUE(log.errors[0].contains(u"GetFiles:4"_qs));
}

TEST_F(FolderWalkTest, EachFolderLinkAndMountPointLeftOutGetsALine)
{
    tree.File("data/a.txt");
    tree.File("outside/o.txt");
    tree.Folder("data/mnt");
    tree.Link(tree.PathOf("outside"), "data/folder-link");
    tree.Link(tree.PathOf("data/a.txt"), "data/file-link");
    tree.Link(tree.PathOf("missing"), "data/dangling");
    tree.Link(tree.PathOf("outside"), "data/filtered-link");
    filters.FolderFilterTable.Entries.push_back({"filtered-link", FilterExactName});
    const QByteArray mountPoint = QFile::encodeName(tree.PathOf("data/mnt"));
    // Mounting needs privileges the test may not have, so the outcome decides what is expected
    // below.
    const bool mounted = mount("tmpfs", mountPoint.constData(), "tmpfs", 0, nullptr) == 0;
    // Used as a guard: the deleter unmounts when the test body is left, before the fixture removes
    // the tree. With a null pointer it does not run.
    const std::unique_ptr<const char, void (*)(const char*)> unmount(mounted ? mountPoint.constData() : nullptr,
                                                                      [](const char* at) { umount(at); });
    // Written after mounting, so the file lies on the mounted file system. It would show up in the
    // result if the mount point were entered.
    if (mounted)
        tree.File("data/mnt/m.txt");
    const auto linkLine = [&](const char* name) {
        return u"Die Ordnerverknüpfung '"_qs + tree.PathOf(QString::fromLatin1(name)) + u"' wird nicht durchsucht."_qs;
    };
    // Of the four links only this one gets a line. "file-link" and "dangling" do not lead to a
    // folder, and "filtered-link" is already taken out by the folder filter.
    QStringList expected{linkLine("data/folder-link")};
    if (mounted)
        expected << u"Der Einhängepunkt '"_qs + tree.PathOf(u"data/mnt"_qs) + u"' wird nicht durchsucht."_qs;

    parameters.SkipJunctions = true;
    EXPECT_EQ(Count(tree.PathOf("data")), 1);
    EXPECT_TRUE(log.lines.isEmpty());  // the count leaves the lines to the walk
    EXPECT_EQ(Walk(tree.PathOf("data")), (Paths{"data/a.txt"}));
    log.lines.sort();
    expected.sort();
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(log.errors.isEmpty());

    // Entered, they need no line.
    walk.reset();
    log.lines.clear();
    parameters.SkipJunctions = false;
    Walk(tree.PathOf("data"));
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(u'\n').toStdString();
    // Skipping comes last so that the checks on links have run even where mounting is not
    // possible.
    if (!mounted)
        GTEST_SKIP() << "cannot mount here: the mount point was not tried";
}

TEST_F(FolderWalkTest, ANameThatIsNoTextIsFoundWithItsBytes)
{
    tree.File("good.txt");
    // The byte 0xff cannot occur in UTF-8, so the name is put together as raw bytes and the file
    // is created without going through QString.
    const QByteArray bad = QFile::encodeName(tree.Root()) + "/bad\xff.txt";
    FILE* raw = fopen(bad.constData(), "w");
    ASSERT_NE(raw, nullptr);
    fclose(raw);
    EXPECT_EQ(Count(tree.Root()), 2);
    EXPECT_EQ(Walk(tree.Root()), (Paths{"bad\xff.txt", "good.txt"}));
    EXPECT_TRUE(log.errors.empty());
    unlink(bad.constData());  // Qt cannot remove a name it cannot decode
}

TEST_F(FolderWalkTest, CancelEndsTheWalkAtTheNextFile)
{
    for (int i = 0; i < 5; ++i)
        tree.File(QStringLiteral("f%1.txt").arg(i));
    MakeWalk().SetFileReceiver([&](const CandidateFile&) {
        RunState = RunCancel;
        received.push_back({});
        return std::string();
    });
    Walk(tree.Root());
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(statistics.FilesChecked, 1);
    // Called without BeginPass, so RunState still says cancel and the counters go on from the pass
    // before. The folder count must stay at 1.
    walk->GetFiles(tree.Root());  // a further folder is left at once
    EXPECT_EQ(statistics.FoldersChecked, 1);
}

TEST_F(FolderWalkTest, ATreeFarDeeperThanStackAndDescriptorLimitIsCountedAndWalkedWhole)
{
    constexpr int Depth = 100000;
    // Files at the bottom, near the top and beside subfolders that are left and resumed: a folder
    // closed on the way down must go on where its listing stopped.
    const std::vector<int> levels{1, 2, 33, 34, 500, 50000, Depth - 1, Depth};
    // In memory where the system has it: a hundred thousand folders on disk take minutes.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    // The fallback lies inside the fixture's tree.
    QTemporaryDir memory(shm ? QStringLiteral("/dev/shm/zorvex-test-XXXXXX") : tree.PathOf(QStringLiteral("deep")));
    const QString root = memory.path();
    const DeepChain chain(root, Depth, [&](int folder, int level) {
        if (std::find(levels.begin(), levels.end(), level) == levels.end())
            return;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "x.txt", "y.txt", "z.txt"})
            DeepChain::AddFile(folder, name);
    });
    // Taken after the chain is built, so descriptors already open are not charged to the walk.
    const int openBefore = OpenDescriptorCount();
    int mostOpen = 0;
    MakeWalk().SetFileReceiver([&](const CandidateFile& file) {
        mostOpen = std::max(mostOpen, OpenDescriptorCount() - openBefore);
        // Keeps the bare name only: at the bottom a relative path has at least 200,000 characters.
        received.push_back({std::string(file.Name), file.Size, 0});
        return std::string();
    });
    // Eight levels with six files each give 48.
    const int64_t expected = static_cast<int64_t>(levels.size()) * 6;
    EXPECT_EQ(Count(root), expected);
    EXPECT_EQ(static_cast<int64_t>(Walk(root).size()), expected);
    // One folder for each level plus the root.
    EXPECT_EQ(statistics.FoldersChecked, Depth + 1);
    // The bound does not grow with the depth: one open descriptor for each level would reach
    // 100,000.
    EXPECT_LT(mostOpen, 64);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front().toStdString();
}

// Folders are closed by a worker a batch at a time, but none stays open once a pass has returned,
// whatever the number of folders left in its last batch.
TEST_F(FolderWalkTest, EveryFolderOfAPassIsClosedWhenItReturns)
{
    // With "e" below each of them and the root above, a pass opens 75 folders.
    for (int folder = 0; folder < 37; ++folder)
        tree.File(QStringLiteral("d%1/e/f.txt").arg(folder));
    const int openBefore = OpenDescriptorCount();
    EXPECT_EQ(Count(tree.Root()), 37);
    EXPECT_EQ(OpenDescriptorCount(), openBefore);
    EXPECT_EQ(Walk(tree.Root()).size(), 37u);
    EXPECT_EQ(OpenDescriptorCount(), openBefore);
}

// The walk tells of the files it reaches next, and of those after them, before it hands them on: each
// file once, in the order it is handed on, whether its folder's listing came in early or late.
TEST_F(FolderWalkTest, EveryFileIsAnticipatedOnceInWalkOrderBeforeItIsHandedOn)
{
    for (const char* path : {"a1", "a2", "one/b1", "one/b2", "one/inner/c1", "one/inner/c2", "one/inner/deep/d1",
                             "one/b3", "two/e1", "only-folders/x/f1", "only-folders/y/g1", "three/h1", "a3"})
        tree.File(path);
    // Empty folders hand on nothing, but the walk passes through them and must not lose its place
    // among the files.
    tree.Folder("empty");
    tree.Folder("one/inner/empty");
    std::vector<std::string> anticipated;
    std::vector<std::string> handedOn;
    std::vector<std::string> lateOrOutOfOrder;
    FolderWalk& w = MakeWalk();
    w.PoolSize = 4;
    w.SetFileAnticipator([&](const CandidateFile& file, bool farAhead) {
        // Far-ahead notices are left out of the comparison; the rule of once and in order is
        // checked on the near ones.
        if (!farAhead)
            anticipated.push_back(RelativeTo(tree.Root(), file.Path));
    });
    w.SetFileReceiver([&](const CandidateFile& file) {
        const std::string path = RelativeTo(tree.Root(), file.Path);
        // The number of files handed on so far is the index of the current one. For the third file
        // it is 2, so at least three files must have been anticipated and the one at index 2 must
        // be this file.
        if (handedOn.size() >= anticipated.size() || anticipated[handedOn.size()] != path)
            lateOrOutOfOrder.push_back(path);
        handedOn.push_back(path);
        return std::string();
    });
    w.BeginPass();
    w.GetFiles(tree.Root());
    EXPECT_EQ(handedOn.size(), 13u);
    // Also catches a file that was anticipated but not handed on, which the check in the receiver
    // cannot see.
    EXPECT_EQ(anticipated, handedOn);
    EXPECT_TRUE(lateOrOutOfOrder.empty()) << lateOrOutOfOrder.front();
}

// The walk's listing reads the hidden bit off the name's own bytes, a folder's dot not passing to its files.
TEST_F(FolderWalkTest, OnlyAFileWhoseNameBeginsWithADotIsHidden)
{
    tree.File(".dot");
    tree.File("plain");
    tree.File(".folder/inner");
    tree.File("with.dot");
    std::map<std::string, bool> hidden;
    MakeWalk().SetFileReceiver([&](const CandidateFile& file) {
        hidden[RelativeTo(tree.Root(), file.Path)] = (file.Attributes & AttrHidden) != 0;
        return std::string();
    });
    Walk(tree.Root());
    EXPECT_EQ(hidden, (std::map<std::string, bool>{{".dot", true}, {".folder/inner", false}, {"plain", false},
                                                   {"with.dot", false}}));
}

TEST_F(FolderWalkTest, SizeFilterBoundaries)
{
    struct Case {
        int16_t relation;
        bool second;
        int64_t size;
        bool leftOut;
    };
    const int64_t kb10 = 10240, mb1 = 1048576;
    // A size equal to a limit is kept in every case. With both limits, relation 0 leaves out what
    // lies outside them (500 bytes, 2 MB) and relation 1 what lies strictly between them (20 KB).
    // With one limit, relation 0 leaves out 10239 and relation 1 leaves out 10241.
    const Case cases[] = {
        {0, true, 500, true},          {0, true, 2 * mb1, true},       {0, true, kb10, false},
        {0, true, mb1, false},         {1, true, 20 * 1024, true},     {1, true, kb10, false},
        {1, true, mb1, false},         {1, true, 500, false},          {0, false, kb10 - 1, true},
        {0, false, kb10, false},       {1, false, kb10 + 1, true},     {1, false, kb10, false},
    };
    filters.SizeFilter.Enabled = 1;
    filters.SizeFilter.Limit1 = kb10;
    filters.SizeFilter.Limit2 = mb1;
    FolderWalk& w = MakeWalk();
    for (const Case& c : cases) {
        // Changed after the walk was built, so the check has to read the filter as it stands at
        // each call.
        filters.SizeFilter.Relation = c.relation;
        filters.SizeFilter.Enabled2 = c.second ? 1 : 0;
        EXPECT_EQ(w.GetFiles_CheckFileFilter(c.size, "f", "/f", 1), c.leftOut)
            << "relation " << c.relation << " second " << c.second << " size " << c.size;
    }
}

TEST_F(FolderWalkTest, EmptyFilesSkippedBeforeTheSizeFilterIsAsked)
{
    filters.SizeFilter.Enabled = 1;
    filters.SizeFilter.Relation = 1;  // "größer" 1 KB: an empty file would pass
    filters.SizeFilter.Limit1 = 1024;
    FolderWalk& w = MakeWalk();
    EXPECT_FALSE(w.GetFiles_CheckFileFilter(0, "e", "/e", 1));
    parameters.SkipEmptyFiles = true;
    // The size filter still lets 0 bytes pass here, so the result comes from SkipEmptyFiles alone.
    EXPECT_TRUE(w.GetFiles_CheckFileFilter(0, "e", "/e", 1));
    parameters.SkipEmptyFiles = false;
    filters.SizeFilter.Relation = 0;  // "kleiner" 1 KB
    // With skipping off again, the size filter itself leaves the file out, as 0 is below 1024.
    EXPECT_TRUE(w.GetFiles_CheckFileFilter(0, "e", "/e", 1));
}

TEST_F(FolderWalkTest, NameFiltersAndTheHardLinkFilter)
{
    tree.File("keep.txt");
    tree.File("skip.zip");
    // Gives one file two names, so "keep.txt" and "twin.txt" each have a link count of 2.
    link(QFile::encodeName(tree.PathOf("keep.txt")).constData(),
         QFile::encodeName(tree.PathOf("twin.txt")).constData());
    filters.FileFilterTable.Entries.push_back({"*.zip", FilterWildcardName});
    filters.FileFilterTable.Mode = 0;
    RecordingArchives archives;
    parameters.ScanZip = true;
    MakeWalk().SetArchiveLister(&archives);
    EXPECT_EQ(Walk(tree.Root()), (Paths{"keep.txt", "twin.txt"}));
    EXPECT_TRUE(archives.listed.empty());  // a ZIP the filter leaves out is not listed either
    EXPECT_EQ(statistics.Archives, 0);

    received.clear();
    filters.FileFilterTable.Entries.clear();
    filters.IgnoreHardlinks = 1;
    // Both names of the linked file are left out, not just the second. The ZIP comes back because
    // its filter entry is gone, and it is handed on as a file as well as given to the lister.
    EXPECT_EQ(Walk(tree.Root()), (Paths{"skip.zip"}));
    EXPECT_EQ(archives.listed.size(), 1u);
    EXPECT_EQ(statistics.Archives, 1);
}

TEST_F(FolderWalkTest, FolderFilterExcludesOrIncludesSubfoldersButNeverTheSourceFolder)
{
    tree.File("top.txt");
    tree.File("cache/a.txt");
    tree.File("docs/b.txt");
    filters.FolderFilterTable.Entries.push_back({"cache", FilterExactName});
    EXPECT_EQ(Walk(tree.Root()), (Paths{"docs/b.txt", "top.txt"}));
    received.clear();
    // Mode 1 turns the table round: only subfolders that match are entered. The source folder does
    // not match "cache" either, yet top.txt is still found.
    filters.FolderFilterTable.Mode = 1;
    EXPECT_EQ(Walk(tree.Root()), (Paths{"cache/a.txt", "top.txt"}));
}

}  // namespace
