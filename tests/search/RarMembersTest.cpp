/*
 * Checks how members of RAR archives are listed, extracted and reported, on two paths: the scan
 * that a search makes and the extraction on demand for a single result row. The first suites share
 * archives that the rar tool packs once into a temporary folder, and they are skipped when that
 * fails; the last one assembles its archives byte by byte and needs no tool. An ArchiveHarness
 * built with false lists members, one built with true also extracts them into a scratch folder.
 * Failures of a scan are expected in its error log, those on demand in a message box. RunState is
 * global, so tests that cancel have to set it back before the next scan.
 */
#include "ArchiveTestSupport.h"

#include "core/RunState.h"
#include "search/ArchiveMemberPath.h"
#include "search/RarArchive.h"

#include <clocale>
#include <functional>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <memory>

namespace {

// Archives made once with the rar tool; rar records Unix modes (host OS 3), so a group-writable
// file carries attribute bit 0x10 and only the directory flag tells folders.
class RarMembersTest : public ::testing::Test {
protected:
    // Runs once for each suite, so RarMemberCopyTest, which inherits it, packs its own set again.
    // The sources are written first because the rar calls below name them relative to src.
    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        const QString src = dir->filePath(QStringLiteral("src"));
        QDir().mkpath(src + QStringLiteral("/a/b"));
        QDir().mkpath(src + QStringLiteral("/emptydir"));
        Put(src + QStringLiteral("/root.txt"), "root");
        Put(src + QStringLiteral("/a/b/c.txt"), "nested");
        Put(src + QStringLiteral("/group.txt"), "group");
        // 0664 is 0x1B4, and its group-write bit 020 is 0x10, the value of the directory
        // attribute. The mode is set explicitly because the umask may clear that bit when the file
        // is created.
        chmod(QFile::encodeName(src + QStringLiteral("/group.txt")).constData(), 0664);
        chmod(QFile::encodeName(src + QStringLiteral("/emptydir")).constData(), 0755);
        // Each file holds its own name three times, so a mixed-up member shows in its content. The
        // lengths are 15 bytes for "1.txt" and 30 for "secret.txt", which the rows made further
        // down repeat.
        for (const char* name : {"1.txt", "2.txt", "3.txt", "open.txt", "secret.txt"})
            Put(src + u'/' + QLatin1String(name), QByteArray(name).repeated(3));
        // 3 MiB of random bytes, stored without compression: more than one 1 MiB volume can hold,
        // and enough data for a callback to step in while the member is being extracted.
        Put(src + QStringLiteral("/big.bin"), RandomBytes(3 << 20));
        Put(src + QStringLiteral("/same.txt"), QByteArray("1.txt").repeated(3));

        const QString out = dir->path() + u'/';
        // The chain stops at the first call that fails and leaves ready false. The order matters
        // for enc.rar: three calls add to the same archive, which places the encrypted member
        // between two plain ones.
        ready = RunRar(src, {QStringLiteral("-r"), out + QStringLiteral("plain.rar"), QStringLiteral("root.txt"),
                             QStringLiteral("a"), QStringLiteral("group.txt"), QStringLiteral("emptydir")})
                && RunRar(src, {out + QStringLiteral("three.rar"), QStringLiteral("1.txt"), QStringLiteral("2.txt"),
                                QStringLiteral("3.txt")})
                && RunRar(src, {out + QStringLiteral("enc.rar"), QStringLiteral("open.txt")})
                && RunRar(src, {QStringLiteral("-psecret"), out + QStringLiteral("enc.rar"), QStringLiteral("secret.txt")})
                && RunRar(src, {out + QStringLiteral("enc.rar"), QStringLiteral("1.txt")})
                && RunRar(src, {QStringLiteral("-m0"), QStringLiteral("-v1m"), out + QStringLiteral("vol.rar"),
                                QStringLiteral("big.bin")})
                && RunRar(src, {QStringLiteral("-m0"), out + QStringLiteral("big.rar"), QStringLiteral("big.bin"),
                                QStringLiteral("root.txt")})
                && RunRar(src, {out + QStringLiteral("Füße ünd.rar"), QStringLiteral("root.txt"), QStringLiteral("a")})
                // same.txt is stored as a reference to 1.txt, whose bytes it has.
                && RunRar(src, {QStringLiteral("-oi:1"), out + QStringLiteral("refs.rar"), QStringLiteral("1.txt"),
                                QStringLiteral("same.txt")})
                && RunRar(src, {QStringLiteral("-hpsecret"), out + QStringLiteral("hidden.rar"), QStringLiteral("root.txt")});
    }
    static void TearDownTestSuite() { dir.reset(); }

    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the bodies can rely on the archives
        // being there.
        if (!ready)
            GTEST_SKIP() << "the rar tool is needed to make the fixtures (scripts/install-deps)";
        RunState = RunRunning;
    }
    // Some bodies leave RunState at cancel. The plain tests at the end of the file do not set it
    // themselves, so it is put back here.
    void TearDown() override { RunState = RunRunning; }

    static std::string Path(const QString& name) { return dir->filePath(name).toStdString(); }
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    static QByteArray RandomBytes(int count)
    {
        QByteArray bytes(count, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run.
        QRandomGenerator generator(42);
        for (char& byte : bytes)
            byte = static_cast<char>(generator.generate());
        return bytes;
    }

    static inline std::unique_ptr<QTemporaryDir> dir;
    // Written by SetUpTestSuite, read by SetUp; it stays false unless every rar call succeeded.
    static inline bool ready = false;
};

TEST_F(RarMembersTest, ListsFileMembersAndTellsFoldersByTheDirectoryFlag)
{
    ArchiveHarness run(false);
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("plain.rar")));

    std::vector<std::string> names = run.Names();
    // The names are sorted because the order in which rar stores a folder tree is not what is
    // tested here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a/b/c.txt", "group.txt", "root.txt"}));
    EXPECT_EQ(run.statistics.FilesTotal, 3) << "folder headers are not counted";
    EXPECT_EQ(run.statistics.FilesChecked, 3);
    // A check of bit 0x10 alone would take this member for a folder and drop it.
    const FiledMember* group = run.Find("group.txt");
    ASSERT_NE(group, nullptr) << "a group-writable file is no folder";
    EXPECT_EQ(group->kind, ArchiveKind::RarMember);
    EXPECT_EQ(group->size, 5);
    EXPECT_EQ(group->attributes & AttrDirectory, 0);
    // The name stored in the archive is split: the folder part goes to path, the last part is what
    // Find looks for. Without extraction tempPath stays empty.
    EXPECT_EQ(run.Find("c.txt")->path, "a/b");
    EXPECT_EQ(run.Find("c.txt")->tempPath, "");
    EXPECT_TRUE(run.ScratchFiles().isEmpty());
    EXPECT_TRUE(run.log.errors.isEmpty()) << run.log.errors.join(u'\n').toStdString();
}

TEST_F(RarMembersTest, ExtractsMembersFlatIntoTheRunFolderInOnePass)
{
    for (const QString& name : {QStringLiteral("plain.rar"), QStringLiteral("Füße ünd.rar")}) {
        ArchiveHarness run(true);
        const std::string archive = Path(name);
        run.members.GetFiles_ScanRARwide(archive);

        ASSERT_NE(run.Find("c.txt"), nullptr) << name.toStdString();
        EXPECT_EQ(run.Find("c.txt")->path, "a/b");
        // QFileInfo::path() ends without a slash and ArchiveTempFolder ends with one. The member
        // a/b/c.txt lies directly in that folder, without a and b.
        EXPECT_EQ(QFileInfo(QString::fromStdString(run.Find("c.txt")->tempPath)).path() + u'/',
                  run.parameters.ArchiveTempFolder);
        EXPECT_EQ(ReadAll(run.Find("c.txt")->tempPath), "nested");
        EXPECT_EQ(ReadAll(run.Find("root.txt")->tempPath), "root");
        EXPECT_TRUE(run.log.errors.isEmpty()) << run.log.errors.join(u'\n').toStdString();
    }
}

TEST_F(RarMembersTest, MemberLeftOutByTheFilterIsSkippedAndTheNextOneStillRead)
{
    ArchiveHarness run(true);
    // The filter leaves out the middle one of three members, so its data has to be passed over
    // before 3.txt can be read.
    run.filters.FileFilterTable.Entries = {{"2.txt", FilterExactName}};
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("three.rar")));

    EXPECT_EQ(run.Names(), (std::vector<std::string>{"1.txt", "3.txt"}));
    EXPECT_EQ(ReadAll(run.Find("3.txt")->tempPath), "3.txt3.txt3.txt");
    // The member left out still counts as checked: three checked, two filed.
    EXPECT_EQ(run.statistics.FilesChecked, 3);
}

// Listing needs no password, since only the data of secret.txt is encrypted and its header is
// readable. Extraction drops that member, logs one error and goes on with 1.txt.
TEST_F(RarMembersTest, EncryptedMemberIsListedButNotExtracted)
{
    ArchiveHarness listing(false);
    listing.members.GetFiles_ScanRARwide(Path(QStringLiteral("enc.rar")));
    EXPECT_EQ(listing.Names(), (std::vector<std::string>{"open.txt", "secret.txt", "1.txt"}));

    ArchiveHarness run(true);
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("enc.rar")));
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"open.txt", "1.txt"})) << "the member after it is still read";
    ASSERT_EQ(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("'secret.txt'"))) << run.log.errors[0].toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("Missing password"))) << run.log.errors[0].toStdString();
    // One copy each for open.txt and 1.txt; the encrypted member leaves no empty or partial file.
    EXPECT_EQ(run.ScratchFiles().size(), 2);
}

TEST_F(RarMembersTest, MemberThatContinuesInTheNextVolumeIsLeftOutWithOneMessageSayingSo)
{
    ArchiveHarness run(true);
    // The scan is given the first volume, which holds the beginning of big.bin but not its end.
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("vol.part1.rar")));

    EXPECT_TRUE(run.filed.empty());
    ASSERT_EQ(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("'big.bin'"))) << run.log.errors[0].toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("next volume"))) << run.log.errors[0].toStdString();
    EXPECT_TRUE(run.ScratchFiles().isEmpty()) << "no partial copy is left behind";
}

// The library opens a next volume before it asks whether to: one that is a FIFO must never be
// reached, nor any other file beside the archive.
TEST_F(RarMembersTest, NextVolumeThatIsAFifoIsNeverOpened)
{
    // A folder of its own holds the first volume and the FIFO, so the real second volume is out of
    // reach.
    QTemporaryDir set;
    const QString first = set.filePath(QStringLiteral("vol.part1.rar"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path(QStringLiteral("vol.part1.rar"))), first));
    // Opening a FIFO for reading blocks until someone opens it for writing. Nobody does here, so
    // touching it would hang the test rather than fail an assertion.
    ASSERT_EQ(mkfifo(QFile::encodeName(set.filePath(QStringLiteral("vol.part2.rar"))).constData(), 0600), 0);
    for (const bool content : {false, true}) {
        ArchiveHarness run(content);
        run.members.GetFiles_ScanRARwide(first.toStdString());
        // A listing needs the header alone and files the member. Extraction cannot complete it
        // from one volume and files nothing.
        EXPECT_EQ(run.filed.size(), content ? 0U : 1U);
        EXPECT_LE(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
    }
}

// This archive was packed with -hp, which encrypts the headers too. Unlike in enc.rar not even the
// names can be listed, so the error concerns the whole archive.
TEST_F(RarMembersTest, ArchiveWithEncryptedNamesSaysAPasswordIsNeeded)
{
    ArchiveHarness run(false);
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("hidden.rar")));

    EXPECT_TRUE(run.filed.empty());
    ASSERT_EQ(run.log.errors.size(), 1);
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("password is needed"))) << run.log.errors[0].toStdString();
}

// A member stored as a reference to an identical earlier member is a file like any other.
TEST_F(RarMembersTest, FileReferencesAreRegularMembers)
{
    ArchiveHarness listing(false);
    listing.members.GetFiles_ScanRARwide(Path(QStringLiteral("refs.rar")));
    EXPECT_EQ(listing.Names(), (std::vector<std::string>{"1.txt", "same.txt"}));
    ASSERT_NE(listing.Find("same.txt"), nullptr);
    // 15 is the full size of three times "1.txt", although the archive stores no second set of
    // bytes for this member.
    EXPECT_EQ(listing.Find("same.txt")->size, 15);

    ArchiveHarness run(true);
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("refs.rar")));
    EXPECT_TRUE(run.log.errors.isEmpty()) << run.log.errors.join(u'\n').toStdString();
    ASSERT_EQ(run.Names(), (std::vector<std::string>{"1.txt", "same.txt"}));
    EXPECT_EQ(ReadAll(run.Find("same.txt")->tempPath), "1.txt1.txt1.txt");
    // The two members get separate copies, so deleting one does not take the other's content away.
    EXPECT_NE(run.Find("same.txt")->tempPath, run.Find("1.txt")->tempPath);

    // On demand the reference is asked for alone, without its source having been requested, and
    // must still give the full content.
    CopyHarness demand(run);
    ArchiveMemberRow row = MemberRow(Path(QStringLiteral("refs.rar")), QString(), QStringLiteral("same.txt"), 15);
    EXPECT_EQ(ReadAll(demand.copies.File_CreateTempFileFromRarByNode(row).toStdString()), "1.txt1.txt1.txt");
    EXPECT_TRUE(demand.view.boxes.isEmpty()) << demand.view.boxes.join(u'\n').toStdString();
}

// Names reach the library the same under the C locale as under a UTF-8 one.
TEST_F(RarMembersTest, ArchiveWithNonAsciiNameIsReadUnderTheCLocale)
{
    // A null locale asks for the current name without changing it. The result is copied into a
    // string because the next setlocale call may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const QByteArray previousEnv = qgetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
    // setlocale changes this process; the environment variable is what a program started from it
    // would read.
    qputenv("LC_ALL", "C");
    ArchiveHarness run(true);
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("Füße ünd.rar")));
    // The locale is restored before the first assertion, since a failing ASSERT returns from the
    // test at once.
    std::setlocale(LC_ALL, previous.c_str());
    qputenv("LC_ALL", previousEnv);

    EXPECT_TRUE(run.log.errors.isEmpty()) << run.log.errors.join(u'\n').toStdString();
    ASSERT_NE(run.Find("c.txt"), nullptr);
    EXPECT_EQ(ReadAll(run.Find("c.txt")->tempPath), "nested");
}

// A fuzzed archive on which libunrar's own open crashes costs that archive alone.
TEST_F(RarMembersTest, ArchiveThatCrashesTheLibraryCostsThatArchiveAlone)
{
    static const unsigned char crasher[59] = {
        0x52, 0x61, 0x72, 0x21, 0x1a, 0x07, 0x01, 0x00, 0x33, 0x92, 0xb5, 0xe5, 0x0a, 0x01, 0x05, 0x06,
        0x00, 0x05, 0x02, 0x01, 0x80, 0x80, 0x00, 0x27, 0x54, 0x70, 0x77, 0x25, 0x02, 0x03, 0x0b, 0x8f,
        0x00, 0x04, 0x8f, 0x00, 0xa4, 0x83, 0x02, 0x83, 0x56, 0xd8, 0xbe, 0x80, 0x00, 0x01, 0x07, 0x6f,
        0x6e, 0x65, 0x2e, 0x74, 0x78, 0x74, 0x0a, 0x03, 0x13, 0xce, 0x3a};
    Fixture fixtures;
    const std::string crash =
        fixtures.Write(QStringLiteral("crash.rar"), QByteArray(reinterpret_cast<const char*>(crasher), sizeof crasher));
    // Both modes use one harness for the bad archive and then a good one. The three names and the
    // single error together show that the scan recovers and that the good archive adds no error.
    for (const bool content : {false, true}) {
        ArchiveHarness run(content);
        run.members.GetFiles_ScanRARwide(crash);
        run.members.GetFiles_ScanRARwide(Path(QStringLiteral("three.rar")));

        EXPECT_EQ(run.Names(), (std::vector<std::string>{"1.txt", "2.txt", "3.txt"}));
        ASSERT_EQ(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
        EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("crash.rar"))) << run.log.errors[0].toStdString();
        EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("failed"))) << run.log.errors[0].toStdString();
    }
}

// Kills the first helper found once a copy has bytes, and cancels: the search would now ask that
// helper to stop.
std::function<void(int)> KillHelperDuringTheExtraction(const ArchiveHarness& run, bool& killed)
{
    return [&run, &killed](int) {
        // Waits until a copy has bytes, so the helper is hit while it is writing, and acts once.
        if (killed || !run.ExtractionUnderWay())
            return;
        // This kernel file lists the children started by one thread, separated by blanks. The
        // helper is found here because the thread that runs the callback also started it.
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(gettid()));
        if (!children.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> pids = children.readAll().trimmed().split(' ');
        // Splitting an empty text gives a list with one empty entry, so the list's size alone
        // would not show that there is no child.
        if (pids.isEmpty() || pids[0].isEmpty())
            return;
        const auto pid = static_cast<pid_t>(pids[0].toInt());
        // waitpid also collects the killed process, so it is gone for certain before the search
        // goes on, and killed is true just when both steps worked.
        killed = kill(pid, SIGKILL) == 0 && waitpid(pid, nullptr, 0) == pid;
        RunState = RunCancel;
    };
}

// The helper is gone in the middle of an extraction: that archive's member is lost, the search
// itself goes on with a new helper, and so does an extraction on demand.
TEST_F(RarMembersTest, HelperThatDiesDuringAnExtractionCostsThatArchiveAlone)
{
    ArchiveHarness run(true);
    bool killed = false;
    run.control.onSlice = KillHelperDuringTheExtraction(run, killed);
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("big.rar")));
    // The callback is removed and the cancel it set is taken back; otherwise the second scan would
    // find the search cancelled.
    run.control.onSlice = {};
    RunState = RunRunning;
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("three.rar")));

    EXPECT_TRUE(killed);
    // big.rar also holds root.txt, but nothing of that archive is filed. The three names come from
    // the archive read after it.
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"1.txt", "2.txt", "3.txt"}));
    ASSERT_EQ(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("'big.bin'"))) << run.log.errors[0].toStdString();

    // The same death on the other path: the call gives an empty path, and the next call, for
    // another archive, gets its member.
    ArchiveHarness fresh(false);
    CopyHarness demand(fresh);
    bool killedOnDemand = false;
    demand.control.onSlice = KillHelperDuringTheExtraction(fresh, killedOnDemand);
    ArchiveMemberRow row = MemberRow(Path(QStringLiteral("big.rar")), QString(), QStringLiteral("big.bin"), 3 << 20);
    EXPECT_EQ(demand.copies.File_CreateTempFileFromRarByNode(row), QString());
    EXPECT_TRUE(killedOnDemand);
    RunState = RunRunning;
    ArchiveMemberRow other = MemberRow(Path(QStringLiteral("three.rar")), QString(), QStringLiteral("2.txt"), 15);
    EXPECT_EQ(ReadAll(demand.copies.File_CreateTempFileFromRarByNode(other).toStdString()), "2.txt2.txt2.txt");
}

// The helper stops answering in the middle of an extraction (stopped here by a signal): it is
// killed after the stall time, and the next archive is read as usual.
TEST_F(RarMembersTest, HelperThatMakesNoProgressIsStoppedAndTheRunGoesOn)
{
    // The limit is static and applies to later tests too. 300 milliseconds keep this test short;
    // 5000 are set again before the assertions, so a failing one cannot leave the short limit
    // behind.
    RarArchive::SetStallTimeout(std::chrono::milliseconds(300));
    ArchiveHarness run(true);
    bool stopped = false;
    // Unlike the callback above, this one does not wait for written bytes: the first slice that
    // finds a child stops it.
    run.control.onSlice = [&](int) {
        if (stopped)
            return;
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(gettid()));
        if (!children.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> pids = children.readAll().trimmed().split(' ');
        // A stopped process still exists and keeps its pipes open, so nothing but the time limit
        // can tell that it no longer works. RunState is left alone, and the second scan needs no
        // reset.
        if (!pids.isEmpty() && !pids[0].isEmpty())
            stopped = kill(static_cast<pid_t>(pids[0].toInt()), SIGSTOP) == 0;
    };
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("big.rar")));
    run.control.onSlice = {};
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("three.rar")));
    RarArchive::SetStallTimeout(std::chrono::milliseconds(5000));

    EXPECT_TRUE(stopped);
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"1.txt", "2.txt", "3.txt"}));
    ASSERT_EQ(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("no progress"))) << run.log.errors[0].toStdString();
}


// root.txt follows big.bin in this archive. That it is not filed either shows that the cancel ends
// the listing and not just the one member.
TEST_F(RarMembersTest, CancelDuringAnExtractionStopsItAndEndsTheListing)
{
    ArchiveHarness run(true);
    run.control.onSlice = [&run](int) {
        if (run.ExtractionUnderWay())  // the first block of data
            RunState = RunCancel;
    };
    run.members.GetFiles_ScanRARwide(Path(QStringLiteral("big.rar")));

    EXPECT_TRUE(run.filed.empty());
    // The interrupted member is logged once, although the user asked for the stop; an Esc on
    // demand, tested below, logs nothing.
    EXPECT_EQ(run.log.errors.size(), 1);
    EXPECT_TRUE(run.ScratchFiles().isEmpty());
}

TEST_F(RarMembersTest, ArchiveThatCannotBeOpenedIsLogged)
{
    ArchiveHarness run(false);
    Fixture junk;
    run.members.GetFiles_ScanRARwide(junk.Write(QStringLiteral("x.rar"), "no archive at all"));

    EXPECT_TRUE(run.filed.empty());
    ASSERT_EQ(run.log.errors.size(), 1);
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("x.rar"))) << run.log.errors[0].toStdString();
}

}  // namespace

namespace {

// A suite of its own for extraction on demand. It inherits the archives, the skip and the resets
// of RunState.
class RarMemberCopyTest : public RarMembersTest {};

TEST_F(RarMemberCopyTest, ExtractsOnDemandAndAgainAfterTheCopyWasDeleted)
{
    ArchiveHarness search(false);
    CopyHarness demand(search);
    const std::string archive = Path(QStringLiteral("plain.rar"));
    // The row names the archive, the folder inside it, the member and its size: "nested" has 6
    // bytes. The call writes the path of the copy back into the row.
    ArchiveMemberRow row = MemberRow(archive, QStringLiteral("a/b"), QStringLiteral("c.txt"), 6);

    const QString first = demand.copies.File_CreateTempFileFromRarByNode(row);
    EXPECT_EQ(ReadAll(first.toStdString()), "nested");
    EXPECT_EQ(row.TmpPath, first);
    // The busy count is back at zero, so each start of the busy state was matched by an end. The
    // bar begins at 0 and finishes with -1.
    EXPECT_EQ(demand.view.busy, 0);
    ASSERT_FALSE(demand.view.bar.empty());
    EXPECT_EQ(demand.view.bar.front(), 0);
    EXPECT_EQ(demand.view.bar.back(), -1);
    EXPECT_TRUE(demand.view.statuses.contains(QStringLiteral("Entpacke Datei 'c.txt'...(Drücke ESC zum Abbrechen)")));

    // The row still carries the path of the deleted copy. The second call must notice that the
    // file is gone and extract it again instead of returning the old path.
    QFile::remove(first);
    const QString again = demand.copies.File_CreateTempFileFromRarByNode(row);
    // The folder is compared and not the whole path, so the new copy may have another name.
    EXPECT_EQ(QFileInfo(again).path(), QFileInfo(first).path());
    EXPECT_EQ(ReadAll(again.toStdString()), "nested");
    EXPECT_TRUE(demand.view.boxes.isEmpty());
}

TEST_F(RarMemberCopyTest, EscDuringTheExtractionGivesNothingAndNoMessage)
{
    ArchiveHarness search(false);
    CopyHarness demand(search);
    bool extracting = false;
    // The first slice in the busy state sets the flag and a later one cancels, so the cancel
    // arrives after the extraction has begun.
    demand.control.onSlice = [&](int) {
        if (demand.view.busy > 0 && !extracting)
            extracting = true;
        else if (extracting)
            RunState = RunCancel;
    };
    ArchiveMemberRow row = MemberRow(Path(QStringLiteral("big.rar")), QString(), QStringLiteral("big.bin"), 3 << 20);

    EXPECT_EQ(demand.copies.File_CreateTempFileFromRarByNode(row), QString());
    EXPECT_TRUE(extracting);
    // Here the call itself sets RunState back after the cancel, so the program can go on. The scan
    // tests above do it by hand.
    EXPECT_EQ(RunState, RunRunning);
    EXPECT_TRUE(demand.view.boxes.isEmpty());
    EXPECT_TRUE(demand.log.errors.isEmpty());
    EXPECT_TRUE(search.ScratchFiles().isEmpty());
    EXPECT_EQ(row.TmpPath, QString());
}

// The error that a scan writes to its log appears here as one message box naming the member.
TEST_F(RarMemberCopyTest, EncryptedMemberIsReportedInAMessageBox)
{
    ArchiveHarness search(false);
    CopyHarness demand(search);
    ArchiveMemberRow row = MemberRow(Path(QStringLiteral("enc.rar")), QString(), QStringLiteral("secret.txt"), 30);

    EXPECT_EQ(demand.copies.File_CreateTempFileFromRarByNode(row), QString());
    ASSERT_EQ(demand.view.boxes.size(), 1);
    EXPECT_TRUE(demand.view.boxes[0].contains(QStringLiteral("'secret.txt'"))) << demand.view.boxes[0].toStdString();
    EXPECT_TRUE(search.ScratchFiles().isEmpty());
}

}  // namespace

namespace {

// The bitwise CRC-32 with the reversed polynomial, starting from all ones and inverted at the end.
uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // The cast to unsigned matters: a char of 0x80 could otherwise widen to 0xFFFFFF80 and
        // change the upper 24 bits too.
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// Writes seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC
// 02. The loop body runs before its test, so 0 still gives one byte.
QByteArray Vint(uint64_t value)
{
    QByteArray bytes;
    do {
        const auto low = static_cast<char>(value & 0x7F);
        // The shift comes before the flag is chosen, so value already holds what is left and tells
        // whether another byte follows.
        value >>= 7;
        bytes += static_cast<char>(low | (value ? 0x80 : 0));
    } while (value);
    return bytes;
}

// A RAR5 block: CRC32 of what follows it, the size of the fields, the fields.
QByteArray Block(const QByteArray& fields)
{
    // The size counts the fields without itself, while the checksum covers the size as well. A
    // changed field therefore needs both computed again, which is why blocks are built here and
    // not patched.
    const QByteArray body = Vint(static_cast<uint64_t>(fields.size())) + fields;
    const uint32_t crc = Crc32(body);
    QByteArray block;
    // The checksum is stored lowest byte first. The shift binds tighter than the &, so one byte is
    // cut out in each pass.
    for (int i = 0; i < 4; ++i)
        block += static_cast<char>(crc >> (8 * i) & 0xFF);
    return block + body;
}

// The header of one stored member that names `size` unpacked bytes but carries none: its size is
// read from the directory alone.
QByteArray ArchiveNamingOneMember(const QByteArray& name, uint64_t size)
{
    // The signature ends in a zero byte, so its length of 8 is given explicitly.
    const QByteArray signature("Rar!\x1A\x07\x01\x00", 8);
    const QByteArray main = Block(Vint(1) + Vint(0) + Vint(0));
    // Type 2 is a file header. Flag 0x0002 announces a data area, whose size follows as 0, while
    // the unpacked size further on is the claimed one. File flags of 0 mean that no time and no
    // checksum field follow, so adding such a flag would shift what the reader expects.
    const QByteArray file = Block(Vint(2) + Vint(0x0002) + Vint(0) + Vint(0) + Vint(size) + Vint(0644) + Vint(0)
                                  + Vint(1) + Vint(static_cast<uint64_t>(name.size())) + name);
    const QByteArray end = Block(Vint(5) + Vint(0) + Vint(0));
    return signature + main + file + end;
}

TEST(RarMemberSize, SizesBeyond32BitsKeepBothHalvesUnsigned)
{
    Fixture fixtures;
    // The first size, 2^32 - 1, has a low half of all ones and would turn into -1 if that half
    // were read as signed. The second, 2^32 + 5, would shrink to 5 if the high half were lost.
    for (const uint64_t size : {uint64_t{4294967295}, uint64_t{4294967296} + 5}) {
        ArchiveHarness run(false);
        run.members.GetFiles_ScanRARwide(fixtures.Write(QStringLiteral("size.rar"), ArchiveNamingOneMember("big.iso", size)));
        ASSERT_EQ(run.filed.size(), 1U) << run.log.errors.join(u'\n').toStdString();
        EXPECT_EQ(run.filed[0].size, static_cast<int64_t>(size));
    }
}

// A member that names far more bytes than the disk could give is left out, saying why.
TEST(RarMemberSize, MemberBeyondTheExtractionBudgetIsLeftOutSayingWhy)
{
    Fixture fixtures;
    ArchiveHarness run(true);
    run.members.GetFiles_ScanRARwide(
        fixtures.Write(QStringLiteral("claim.rar"), ArchiveNamingOneMember("huge.iso", uint64_t{1} << 50)));

    EXPECT_TRUE(run.filed.empty());
    ASSERT_EQ(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("'huge.iso'"))) << run.log.errors[0].toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("1 GiB free"))) << run.log.errors[0].toStdString();
    // No copy is left behind for the refused member, not even an empty one.
    EXPECT_TRUE(run.ScratchFiles().isEmpty());
}

}  // namespace
