#include "SearchTestSupport.h"
#include "WalkTestSupport.h"

#include "core/ProcessState.h"
#include "core/RunState.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Bytes(int length, char seed = 'a')
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(static_cast<char>(seed + i % 23));
    return bytes;
}

QByteArray Flipped(QByteArray bytes, int at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
}

struct ComparerRig {
    ScriptedRunControl control;
    RecordingLog log;
    NoComparisonView view;
    ContentComparer comparer;
    explicit ComparerRig(CompareBufferSizes sizes = {1, 3, 1}, int32_t endBlock = 0)
        : comparer(sizes, endBlock, control, log, view)
    {
        RunState = RunRunning;
    }
    CompareResult Whole(const std::string& a, const std::string& b)
    {
        return comparer.CompareFiles_API(a, b, false, {}, false, 0, 0);
    }
};

TEST(CompareFiles, ResultTableOnByteFixtures)
{
    Fixture fx;
    const QByteArray ten = Bytes(10);
    struct Case {
        const char* name;
        QByteArray second;
        int32_t endBlock;
        CompareResult result;
        int64_t bytesRead;
    } cases[] = {
        {"equal", ten, 0, CompareEqual, 20},
        {"equal with end block", ten, 2, CompareEqual, 20},
        {"first byte", Flipped(ten, 0), 0, CompareDifferent, 2},
        {"second byte, the second block", Flipped(ten, 1), 0, CompareDifferent, 2 * 3},
        {"boundary byte, the first of block three", Flipped(ten, 3), 0, CompareDifferent, 2 * 6},
        {"last byte", Flipped(ten, 9), 0, CompareDifferent, 20},
        {"last byte, end block first", Flipped(ten, 9), 2, CompareDifferent, 4},
        {"first byte behind the end block", Flipped(ten, 0), 2, CompareDifferent, 4 + 2},
        {"length", ten.left(9), 0, CompareDifferent, 0},
        {"exactly the end block", ten, 10, CompareEqual, 20},
    };
    const std::string first = fx.Write(QStringLiteral("first"), ten);
    for (const Case& c : cases) {
        ComparerRig rig({1, 3, 1}, c.endBlock);
        const std::string second = fx.Write(QStringLiteral("second"), c.second);
        EXPECT_EQ(rig.Whole(first, second), c.result) << c.name;
        EXPECT_EQ(rig.comparer.Counters().BytesRead, c.bytesRead) << c.name;
        EXPECT_TRUE(rig.log.errors.isEmpty()) << c.name;
    }
}

TEST(CompareFiles, FilesFarBelowThePathLimitAreOpenedWhateverWhereTheLimitFalls)
{
    // The path is split into pieces the system takes; with "d/" folders every other byte is a
    // separator, so two lengths of the source folder's name put a separator on each side of a limit.
    // In memory where the system has it: deep chains on disk take long to make and remove.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir base(shm ? QStringLiteral("/dev/shm/zorvex-test-XXXXXX") : QDir::tempPath() + u"/zorvex-test-XXXXXX"_qs);
    for (const char* rootName : {"r", "rr"}) {
        for (const int depth : {2100, 4100}) {
            SCOPED_TRACE(std::string(rootName) + " at depth " + std::to_string(depth));
            const QString root = base.filePath(QString::number(depth) + u'/' + QString::fromLatin1(rootName));
            ASSERT_TRUE(QDir().mkpath(root));
            std::string folder = QFile::encodeName(root).toStdString();
            const DeepChain chain(root, depth, [&](int fd, int level) {
                folder += "/d";
                if (level == depth) {
                    DeepChain::AddFile(fd, "x1");
                    DeepChain::AddFile(fd, "x2");
                }
            });
            ASSERT_GT(folder.size(), size_t{4096});
            ComparerRig rig;
            EXPECT_EQ(rig.Whole(folder + "/x1", folder + "/x2"), CompareEqual);
            EXPECT_TRUE(rig.log.errors.isEmpty()) << rig.log.errors.front().right(80).toStdString();
        }
    }
}

TEST(CompareFiles, EmptyFilesAreEqualOnlyInPairs)
{
    Fixture fx;
    ComparerRig rig;
    const std::string empty = fx.Write(QStringLiteral("empty"), {});
    const std::string alsoEmpty = fx.Write(QStringLiteral("alsoEmpty"), {});
    const std::string full = fx.Write(QStringLiteral("full"), Bytes(5));
    EXPECT_EQ(rig.Whole(empty, alsoEmpty), CompareEqual);
    EXPECT_EQ(rig.Whole(empty, full), CompareDifferent);
    EXPECT_EQ(rig.Whole(full, empty), CompareDifferent);
    EXPECT_EQ(rig.comparer.Counters().BytesRead, 0);
}

TEST(CompareFiles, BlocksGrowToTheLargestAndTheLastIsTrimmed)
{
    Fixture fx;
    const QByteArray data = Bytes(250000);
    const std::string a = fx.Write(QStringLiteral("a"), data);
    const std::string b = fx.Write(QStringLiteral("b"), data);
    {
        ComparerRig rig({10000, 100000, 10000}, 0);
        EXPECT_EQ(rig.Whole(a, b), CompareEqual);
        EXPECT_EQ(rig.control.slices, 7);  // 10000 … 60000, then 40000
    }
    {
        ComparerRig rig({10000, 100000, 10000}, 100000);
        EXPECT_EQ(rig.Whole(a, b), CompareEqual);
        EXPECT_EQ(rig.control.slices, 5);  // the last 100000 first, then 10000 … 50000
        EXPECT_EQ(rig.comparer.Counters().BytesRead, 2 * 250000);
    }
}

TEST(CompareFiles, ZeroBufferSizesAreClampedInsteadOfLoopingForEver)
{
    Fixture fx;
    const QByteArray data = Bytes(30000);
    ComparerRig rig({0, 0, 0}, -5);
    EXPECT_EQ(rig.Whole(fx.Write(QStringLiteral("a"), data), fx.Write(QStringLiteral("b"), data)), CompareEqual);
    EXPECT_EQ(rig.comparer.BufferSizes().Initial, 10000);
    EXPECT_EQ(rig.comparer.EndBlockSize(), 0);
}

TEST(CompareFiles, CancelAndSkipStopMidComparison)
{
    Fixture fx;
    const QByteArray data = Bytes(50);
    const std::string a = fx.Write(QStringLiteral("a"), data);
    const std::string b = fx.Write(QStringLiteral("b"), data);
    for (int32_t request : {int32_t{RunCancel}, int32_t{RunSkip}}) {
        ComparerRig rig;
        rig.control.onSlice = [&](int slice) {
            if (slice == 3)
                RunState = request;
        };
        EXPECT_EQ(rig.Whole(a, b), CompareStopped);
        EXPECT_EQ(rig.control.slices, 3);
        EXPECT_EQ(RunState, request == RunSkip ? RunRunning : RunCancel);
    }
    RunState = RunRunning;
}

TEST(CompareFiles, MissingUnreadableAndSpecialFilesFailToOpen)
{
    Fixture fx;
    const std::string present = fx.Write(QStringLiteral("present"), Bytes(4));
    const std::string missing = fx.Path(QStringLiteral("missing"));
    ComparerRig rig;
    EXPECT_EQ(rig.Whole(missing, present), CompareOpenFailed1);
    EXPECT_TRUE(rig.log.HasErrorContaining(QStringLiteral("konnte nicht geöffnet werden")));
    EXPECT_EQ(rig.Whole(present, missing), CompareOpenFailed2);

    const std::string fifo = fx.Path(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(rig.Whole(present, fifo), CompareOpenFailed2);  // and does not block

    const std::string link = fx.Path(QStringLiteral("link"));
    ASSERT_EQ(::symlink(present.c_str(), link.c_str()), 0);
    EXPECT_EQ(rig.Whole(link, present), CompareOpenFailed1);

    EXPECT_EQ(rig.Whole(fx.Folder().toStdString(), present), CompareOpenFailed1);
}

TEST(CompareFiles, UnreadableFileFailsToOpen)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files of mode 000";
    Fixture fx;
    const std::string present = fx.Write(QStringLiteral("present"), Bytes(4));
    const std::string locked = fx.Write(QStringLiteral("locked"), Bytes(4));
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ComparerRig rig;
    EXPECT_EQ(rig.Whole(locked, present), CompareOpenFailed1);
    EXPECT_EQ(rig.Whole(present, locked), CompareOpenFailed2);
}

TEST(CompareFiles, AFileThatShrinksWhileReadIsAReadFailure)
{
    Fixture fx;
    const QByteArray data = Bytes(20);
    const std::string a = fx.Write(QStringLiteral("a"), data);
    const std::string b = fx.Write(QStringLiteral("b"), data);
    ComparerRig rig;
    rig.control.onSlice = [&](int slice) {
        if (slice == 1) {
            ASSERT_EQ(::truncate(b.c_str(), 2), 0);
        }
    };
    EXPECT_EQ(rig.Whole(a, b), CompareReadFailed2);
    EXPECT_TRUE(rig.log.HasErrorContaining(QStringLiteral("Fehler beim Lesen")));
}

QByteArray Id3v2(int payload)
{
    QByteArray tag("ID3\x03\x00\x00", 6);
    tag.append(static_cast<char>(0));
    tag.append(static_cast<char>(0));
    tag.append(static_cast<char>(payload / 128));
    tag.append(static_cast<char>(payload % 128));
    return tag + QByteArray(payload, 'p');
}

QByteArray Id3v1(char fill)
{
    return QByteArray("TAG") + QByteArray(125, fill);
}

TEST(CompareFiles, Mp3TagsAreLeftOut)
{
    Fixture fx;
    const QByteArray audio = Bytes(300, 'A');
    const std::string a = fx.Write(QStringLiteral("a.mp3"), Id3v2(20) + audio + Id3v1('x'));
    const std::string b = fx.Write(QStringLiteral("b.mp3"), Id3v2(150) + audio + Id3v1('y'));
    const std::string c = fx.Write(QStringLiteral("c.mp3"), audio);
    ComparerRig rig;
    const Mp3Tags tagsB = rig.comparer.CheckForMP3IDTag(b);
    EXPECT_EQ(tagsB.ID3v1, 1);
    EXPECT_EQ(tagsB.ID3v2, 160);
    EXPECT_EQ(rig.comparer.CompareFiles_API(a, b, true, tagsB, false, 0, 0), CompareEqual);
    EXPECT_EQ(rig.comparer.CompareFiles_API(a, c, true, rig.comparer.CheckForMP3IDTag(c), false, 0, 0), CompareEqual);
    EXPECT_EQ(rig.Whole(a, b), CompareDifferent);
    EXPECT_TRUE(rig.log.errors.isEmpty());
}

TEST(CompareFiles, Mp3EdgeCases)
{
    Fixture fx;
    ComparerRig rig;
    const std::string tiny = fx.Write(QStringLiteral("tiny.mp3"), Bytes(40));
    EXPECT_EQ(rig.comparer.CheckForMP3IDTag(tiny).ID3v1, 0);
    EXPECT_TRUE(rig.log.HasErrorContaining(QStringLiteral("(Pos:3)")));

    // A tag that claims more than the file holds is ignored: the whole file is compared.
    QByteArray corrupt("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10);
    corrupt += Bytes(200);
    const std::string a = fx.Write(QStringLiteral("a.mp3"), corrupt);
    const std::string b = fx.Write(QStringLiteral("b.mp3"), corrupt);
    const Mp3Tags tags = rig.comparer.CheckForMP3IDTag(b);
    EXPECT_GT(tags.ID3v2, 200);
    EXPECT_EQ(Mp3ComparedRange(210, tags).Length, 210);
    EXPECT_EQ(rig.comparer.CompareFiles_API(a, b, true, tags, false, 0, 0), CompareEqual);
    EXPECT_EQ(rig.comparer.CheckForMP3IDTag(fx.Path(QStringLiteral("gone.mp3"))).ID3v2, 0);
    EXPECT_TRUE(rig.log.HasErrorContaining(QStringLiteral("(Pos:8)")));
}

TEST(CompareFiles, JpegImageDataIsComparedFromEachOwnStart)
{
    Fixture fx;
    const QByteArray image = Bytes(100, 'I');
    const std::string a = fx.Write(QStringLiteral("a.jpg"), QByteArray(30, 'h') + image);
    const std::string b = fx.Write(QStringLiteral("b.jpg"), QByteArray(70, 'k') + image);
    ComparerRig rig;
    EXPECT_EQ(rig.comparer.CompareFiles_API(a, b, false, {}, true, 100, 100), CompareEqual);
    EXPECT_EQ(rig.comparer.CompareFiles_API(a, b, false, {}, false, 100, 100), CompareDifferent);
}

TEST(QuickSignature, TellsDifferentContentApartAndRefusesChangedFiles)
{
    Fixture fx;
    const QByteArray data = Bytes(20000);
    const std::string a = fx.Write(QStringLiteral("a"), data);
    const std::string b = fx.Write(QStringLiteral("b"), data);
    const std::string c = fx.Write(QStringLiteral("c"), Flipped(data, 19999));
    ComparerRig rig;
    uint64_t sa = 0, sb = 0, sc = 0;
    ASSERT_TRUE(rig.comparer.QuickSignature(a, 20000, {0, 20000}, sa));
    ASSERT_TRUE(rig.comparer.QuickSignature(b, 20000, {0, 20000}, sb));
    ASSERT_TRUE(rig.comparer.QuickSignature(c, 20000, {0, 20000}, sc));
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    EXPECT_FALSE(rig.comparer.QuickSignature(a, 19999, {0, 19999}, sa));
    EXPECT_FALSE(rig.comparer.QuickSignature(fx.Path(QStringLiteral("gone")), 1, {0, 1}, sa));
    EXPECT_TRUE(rig.log.errors.isEmpty());
}

// A comparison that reads both files whole in its first block leaves the signatures QuickSignature
// would read; a longer one leaves none.
TEST(QuickSignature, ComparisonOfSmallFilesLeavesTheSameSignatures)
{
    Fixture fx;
    for (const int size : {1, 4096, 8192, 8193, 10000, 10001}) {
        SCOPED_TRACE(size);
        const QByteArray data = Bytes(size);
        const std::string a = fx.Write(QStringLiteral("a"), data);
        const std::string b = fx.Write(QStringLiteral("b"), Flipped(data, size - 1));
        ComparerRig rig({10000, 100000, 10000}, 100000);
        ASSERT_EQ(rig.Whole(a, b), CompareDifferent);
        uint64_t pairA = 0, pairB = 0;
        const bool left = rig.comparer.SignaturesOfLastPair(pairA, pairB);
        ASSERT_EQ(left, size <= 10000);
        if (!left)
            continue;
        uint64_t readA = 0, readB = 0;
        ASSERT_TRUE(rig.comparer.QuickSignature(a, size, {0, size}, readA));
        ASSERT_TRUE(rig.comparer.QuickSignature(b, size, {0, size}, readB));
        EXPECT_EQ(pairA, readA);
        EXPECT_EQ(pairB, readB);
        EXPECT_NE(pairA, pairB);
    }
}

// The held file's signature read takes a small file whole, so its comparison reads only the other file.
TEST(QuickSignature, HeldSmallFileIsReadOnceForSignatureAndComparison)
{
    Fixture fx;
    const QByteArray data = Bytes(5000);
    const std::string a = fx.Write(QStringLiteral("a"), data);
    const std::string b = fx.Write(QStringLiteral("b"), data);
    const std::string c = fx.Write(QStringLiteral("c"), Flipped(data, 4999));
    ComparerRig rig({10000, 100000, 10000}, 100000);
    rig.comparer.HoldFile(b, -1, {});
    uint64_t signature = 0;
    ASSERT_TRUE(rig.comparer.QuickSignature(b, 5000, {0, 5000}, signature));
    EXPECT_EQ(rig.Whole(a, b), CompareEqual);
    EXPECT_EQ(rig.Whole(c, b), CompareDifferent);
    rig.comparer.ReleaseFile();
    EXPECT_EQ(rig.comparer.Counters().Opens, 3);
    EXPECT_EQ(rig.comparer.Counters().BytesRead, 3 * 5000);
    // Released, the file is read again.
    EXPECT_EQ(rig.Whole(a, b), CompareEqual);
    EXPECT_EQ(rig.comparer.Counters().BytesRead, 5 * 5000);
}

class RecordingView : public ComparisonView {
public:
    std::vector<std::string> events;
    void ShowPair(std::string_view a, std::string_view b, int64_t size) override
    {
        events.push_back("pair " + std::string(a.substr(a.rfind('/') + 1)) + " " +
                         std::string(b.substr(b.rfind('/') + 1)) + " " + std::to_string(size));
    }
    void ShowProgress(int64_t done, int64_t total) override
    {
        events.push_back(std::to_string(done) + "/" + std::to_string(total));
    }
    void ShowIdle() override { events.push_back("-"); }
};

TEST(CompareProgress, LabelsShowThePairTheProgressAndIdle)
{
    Fixture fx;
    const QByteArray data = Bytes(6);
    const std::string a = fx.Write(QStringLiteral("a"), data);
    const std::string b = fx.Write(QStringLiteral("b"), data);
    const int32_t interval = Process().ProgressIntervalMs;
    Process().ProgressIntervalMs = -1;  // refresh after every block
    ScriptedRunControl control;
    RecordingLog log;
    RecordingView view;
    ContentComparer comparer({1, 3, 1}, 0, control, log, view);
    EXPECT_EQ(comparer.CompareFiles_API(a, b, false, {}, false, 0, 0), CompareEqual);
    Process().ProgressIntervalMs = interval;
    EXPECT_EQ(view.events, (std::vector<std::string>{"pair a b 6", "1/6", "3/6", "6/6", "-"}));
}

}  // namespace
