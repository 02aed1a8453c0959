#include "SearchTestSupport.h"

#include "core/RunState.h"
#include "search/ComparisonView.h"
#include "search/ContentReadAhead.h"
#include "search/DeviceReadGate.h"
#include "tests/support/FakeSysfs.h"

#include <gtest/gtest.h>
#include <chrono>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace {

QByteArray Bytes(int count, char last = 'z')
{
    QByteArray bytes(count, 'a');
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    if (count > 0)
        bytes[count - 1] = last;
    return bytes;
}

// The window's comparer, and the read-ahead over it; its gate reads the block devices of `sysfsRoot`.
struct ReadAheadRig {
    ReadAheadRig() = default;
    explicit ReadAheadRig(const std::string& sysfsRoot) : gate(BlockDevices(sysfsRoot)) {}

    ScriptedRunControl control;
    RecordingLog log;
    NoComparisonView view;
    ContentComparer comparer{{10000, 100000, 10000}, 100000, control, log, view};
    DeviceReadGate gate;
    ContentReadAhead ahead{comparer, 3, control, gate};

    CompareResult Compare(const std::string& a, const std::string& b, int64_t sizeA, int64_t sizeB)
    {
        ahead.HoldFile(b, -1, {});
        const CompareResult result = ahead.CompareFiles_API(a, b, false, {}, false, sizeA, sizeB);
        ahead.ReleaseFile();
        return result;
    }
};

class ContentReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override { RunState = RunRunning; }
    void TearDown() override { RunState = RunRunning; }
    static bool Signature(const std::string& path, uint64_t& signature)
    {
        ReadAheadRig rig;
        return rig.comparer.QuickSignature(path, 300000, {0, 300000}, signature);
    }
    Fixture fx;
};

// Whatever was expected, read ahead or not, the answers and the log are the window's own.
TEST_F(ContentReadAheadTest, AnswersAndLogLinesAreThoseOfTheWindowsReader)
{
    const std::string big = fx.Write(QStringLiteral("big"), Bytes(300000));
    const std::string bigCopy = fx.Write(QStringLiteral("bigCopy"), Bytes(300000));
    const std::string bigOther = fx.Write(QStringLiteral("bigOther"), Bytes(300000, 'y'));
    const std::string small = fx.Write(QStringLiteral("small"), Bytes(100));
    const std::string smallCopy = fx.Write(QStringLiteral("smallCopy"), Bytes(100));
    const std::string missing = fx.Path(QStringLiteral("missing"));
    struct Case {
        const char* label;
        std::string first;
        std::string second;
        int64_t size;
        bool expected;  // told ahead
        CompareResult result;
        int logLines;
    };
    const std::vector<Case> cases{
        {"equal, ahead", big, bigCopy, 300000, true, CompareEqual, 0},
        {"equal, not ahead", big, bigCopy, 300000, false, CompareEqual, 0},
        {"last byte differs, ahead", big, bigOther, 300000, true, CompareDifferent, 0},
        {"small equal, ahead", small, smallCopy, 100, true, CompareEqual, 0},
        {"first missing, ahead", missing, bigCopy, 300000, true, CompareOpenFailed1, 1},
        {"second missing, ahead", big, missing, 300000, true, CompareOpenFailed2, 1},
    };
    for (const Case& c : cases) {
        ReadAheadRig rig;
        if (c.expected)
            rig.ahead.ExpectComparison(c.first, c.second, c.size, c.size);
        EXPECT_EQ(rig.Compare(c.first, c.second, c.size, c.size), c.result) << c.label;
        EXPECT_EQ(rig.log.lines.size(), c.logLines) << c.label;
        ReadAheadRig reference;
        EXPECT_EQ(reference.Compare(c.first, c.second, c.size, c.size), c.result) << c.label;
        EXPECT_EQ(rig.log.lines, reference.log.lines) << c.label;
        uint64_t pair[2] = {};
        uint64_t referencePair[2] = {};
        EXPECT_EQ(rig.ahead.SignaturesOfLastPair(pair[0], pair[1]),
                  reference.ahead.SignaturesOfLastPair(referencePair[0], referencePair[1]))
            << c.label;
        EXPECT_EQ(pair[0], referencePair[0]) << c.label;
        EXPECT_EQ(pair[1], referencePair[1]) << c.label;
    }
}

TEST_F(ContentReadAheadTest, AnExpectationThatNoLongerFitsIsReadAgain)
{
    const std::string a = fx.Write(QStringLiteral("a"), Bytes(5000));
    const std::string b = fx.Write(QStringLiteral("b"), Bytes(5000));
    const std::string c = fx.Write(QStringLiteral("c"), Bytes(5000, 'q'));
    ReadAheadRig rig;
    // Expected against a, asked against c: the answer is c's.
    rig.ahead.ExpectComparison(a, b, 5000, 5000);
    EXPECT_EQ(rig.Compare(c, b, 5000, 5000), CompareDifferent);
    // An expected signature of the whole file is not handed on for another range.
    rig.ahead.ExpectSignature(b, 5000, 1);
    uint64_t whole = 0;
    uint64_t part = 0;
    rig.ahead.HoldFile(b, -1, {});
    EXPECT_TRUE(rig.ahead.QuickSignature(b, 5000, {10, 4000}, part));
    rig.ahead.ReleaseFile();
    EXPECT_TRUE(rig.comparer.QuickSignature(b, 5000, {0, 5000}, whole));
    EXPECT_NE(whole, part);
    uint64_t direct = 0;
    EXPECT_TRUE(rig.comparer.QuickSignature(b, 5000, {10, 4000}, direct));
    EXPECT_EQ(part, direct);
}

// A signature read ahead brings the comparison with the first file of its key and signature known
// then: a head told of, else an earlier expected file. The window's reader reads none of it, and
// where the grouping asks for another pair it reads that pair itself.
TEST_F(ContentReadAheadTest, ASignatureReadAheadIsFollowedByTheComparisonWithTheFirstOfItsClass)
{
    const std::string head = fx.Write(QStringLiteral("head"), Bytes(300000));
    const std::string copy = fx.Write(QStringLiteral("copy"), Bytes(300000));
    const std::string laterCopy = fx.Write(QStringLiteral("laterCopy"), Bytes(300000));
    const std::string otherKey = fx.Write(QStringLiteral("otherKey"), Bytes(300000));
    const uint64_t key = 7;
    uint64_t headSignature = 0;
    ASSERT_TRUE(ContentReadAheadTest::Signature(head, headSignature));
    ReadAheadRig rig;
    rig.ahead.KnowHeadSignature(head, 300000, key, headSignature);
    rig.ahead.ExpectSignature(copy, 300000, key);
    rig.ahead.ExpectSignature(otherKey, 300000, key + 1);
    // The grouping of `copy`: its signature, then the head of the same signature.
    rig.ahead.HoldFile(copy, -1, {});
    uint64_t signature = 0;
    EXPECT_TRUE(rig.ahead.QuickSignature(copy, 300000, {0, 300000}, signature));
    EXPECT_EQ(signature, headSignature);
    EXPECT_EQ(rig.ahead.CompareFiles_API(head, copy, false, {}, false, 300000, 300000), CompareEqual);
    rig.ahead.ReleaseFile();
    // `otherKey` was the first of its own key: nothing was compared for it, and asked against the
    // head it is compared here.
    EXPECT_EQ(rig.comparer.Counters().Opens, 0);
    EXPECT_EQ(rig.Compare(head, otherKey, 300000, 300000), CompareEqual);
    EXPECT_EQ(rig.comparer.Counters().Opens, 2);
    // Without a head told of, the earlier expected file is the first of the class.
    ReadAheadRig fresh;
    fresh.ahead.ExpectSignature(copy, 300000, key);
    fresh.ahead.HoldFile(copy, -1, {});
    EXPECT_TRUE(fresh.ahead.QuickSignature(copy, 300000, {0, 300000}, signature));
    fresh.ahead.ReleaseFile();
    EXPECT_EQ(fresh.comparer.Counters().Opens, 0);
    fresh.ahead.ExpectSignature(laterCopy, 300000, key);
    fresh.ahead.HoldFile(laterCopy, -1, {});
    EXPECT_TRUE(fresh.ahead.QuickSignature(laterCopy, 300000, {0, 300000}, signature));
    EXPECT_EQ(fresh.comparer.Counters().Opens, 0);
    EXPECT_EQ(fresh.ahead.CompareFiles_API(copy, laterCopy, false, {}, false, 300000, 300000), CompareEqual);
    fresh.ahead.ReleaseFile();
    EXPECT_EQ(fresh.comparer.Counters().Opens, 0);
    // Each signature opened its file once, and the follow-up opened only the first of the class.
    EXPECT_EQ(fresh.ahead.WorkerCounters().Opens, 3);
}

// The reads of one file after another, as the grouping asks for them: the tasks of files answered
// before are reused, and each answer is still its own file's, with the follow-up of its own class.
TEST_F(ContentReadAheadTest, EachFileInTurnGetsItsOwnSignatureAndFollowUp)
{
    const QByteArray contents[] = {Bytes(5000), Bytes(5000, 'q')};
    uint64_t direct[2] = {0, 0};
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(fx.Write(QStringLiteral("f%1").arg(i), contents[i % 2]));
    ReadAheadRig rig;
    ASSERT_TRUE(rig.comparer.QuickSignature(files[0], 5000, {0, 5000}, direct[0]));
    ASSERT_TRUE(rig.comparer.QuickSignature(files[1], 5000, {0, 5000}, direct[1]));
    const int64_t opensBefore = rig.comparer.Counters().Opens;
    for (size_t i = 0; i < files.size(); ++i) {
        rig.ahead.ExpectSignature(files[i], 5000, 9);
        rig.ahead.HoldFile(files[i], -1, {});
        uint64_t signature = 0;
        EXPECT_TRUE(rig.ahead.QuickSignature(files[i], 5000, {0, 5000}, signature)) << i;
        EXPECT_EQ(signature, direct[i % 2]) << i;
        if (i >= 2) {
            EXPECT_EQ(rig.ahead.CompareFiles_API(files[i % 2], files[i], false, {}, false, 5000, 5000), CompareEqual)
                << i;
        }
        rig.ahead.ReleaseFile();
    }
    // Every signature and every comparison with the first of the class came from the workers.
    EXPECT_EQ(rig.comparer.Counters().Opens, opensBefore);
    // A pair of two classes asked for is read here, and found to differ.
    EXPECT_EQ(rig.Compare(files[0], files[1], 5000, 5000), CompareDifferent);
}

// A head's signature, expected before the grouping indexes its key, is the one the grouping then
// reads while it groups another file; the head meets the files after it, but not as their pair.
TEST_F(ContentReadAheadTest, AHeadsExpectedSignatureServesTheIndexOfItsKey)
{
    const std::string head = fx.Write(QStringLiteral("head"), Bytes(5000));
    const std::string otherHead = fx.Write(QStringLiteral("otherHead"), Bytes(5000, 'q'));
    const std::string copy = fx.Write(QStringLiteral("copy"), Bytes(5000));
    ReadAheadRig rig;
    uint64_t expected = 0;
    ASSERT_TRUE(rig.comparer.QuickSignature(head, 5000, {0, 5000}, expected));
    const int64_t opensBefore = rig.comparer.Counters().Opens;
    rig.ahead.ExpectSignature(head, 5000, 3);
    rig.ahead.ExpectSignature(otherHead, 5000, 3);
    // The heads' reads end before the copy's begins, as they mostly do: they were handed in first.
    for (int wait = 0; wait < 1000 && rig.ahead.WorkerCounters().Opens < 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rig.ahead.ExpectSignature(copy, 5000, 3);
    rig.ahead.HoldFile(copy, -1, {});
    uint64_t signature = 0;
    EXPECT_TRUE(rig.ahead.QuickSignature(head, 5000, {0, 5000}, signature));
    EXPECT_EQ(signature, expected);
    EXPECT_TRUE(rig.ahead.QuickSignature(otherHead, 5000, {0, 5000}, signature));
    EXPECT_TRUE(rig.ahead.QuickSignature(copy, 5000, {0, 5000}, signature));
    EXPECT_EQ(signature, expected);
    EXPECT_EQ(rig.ahead.CompareFiles_API(head, copy, false, {}, false, 5000, 5000), CompareEqual);
    EXPECT_EQ(rig.ahead.CompareFiles_API(otherHead, copy, false, {}, false, 5000, 5000), CompareDifferent);
    rig.ahead.ReleaseFile();
    // The window's reader read only the other head's pair.
    EXPECT_EQ(rig.comparer.Counters().Opens - opensBefore, 2);
}

TEST_F(ContentReadAheadTest, ASkipOrCancelEndsTheComparisonAsTheWindowsReaderEndsIt)
{
    const std::string a = fx.Write(QStringLiteral("a"), Bytes(400000));
    const std::string b = fx.Write(QStringLiteral("b"), Bytes(400000));
    for (int32_t request : {int32_t{RunSkip}, int32_t{RunCancel}}) {
        ReadAheadRig rig;
        rig.ahead.ExpectComparison(a, b, 400000, 400000);
        RunState = request;
        EXPECT_EQ(rig.Compare(a, b, 400000, 400000), CompareStopped);
        // A skip is taken once, by the comparison the window waits for; a cancel stays.
        EXPECT_EQ(RunState, request == RunSkip ? RunRunning : RunCancel);
        RunState = RunRunning;
        EXPECT_EQ(rig.Compare(a, b, 400000, 400000), CompareEqual);
    }
}

// A long pair is compared in parts by several workers at once unless it lies on a spinning disk; the
// answer is the one the whole comparison gives, which reads the block at the end first and then stops
// at its first difference or failure.
TEST_F(ContentReadAheadTest, ALongPairIsComparedInPartsWithTheWholeComparisonsAnswer)
{
    constexpr int Size = (5 << 20) + 12345;  // several parts and a short last one
    const QByteArray bytes = Bytes(Size);
    const std::string original = fx.Write(QStringLiteral("original"), bytes);
    const auto changed = [&](const QString& name, std::initializer_list<int> offsets) {
        QByteArray copy = bytes;
        for (const int offset : offsets)
            copy[offset] = '#';
        return fx.Write(name, copy);
    };
    struct Case {
        const char* label;
        std::string second;
        CompareResult result;
        bool fromWorkers;  // else read again by the window's comparer
    };
    const std::vector<Case> cases{
        {"equal", changed(QStringLiteral("copy"), {}), CompareEqual, true},
        {"first byte", changed(QStringLiteral("first"), {0}), CompareDifferent, true},
        {"a middle part", changed(QStringLiteral("middle"), {Size / 2}), CompareDifferent, true},
        {"the last byte before the end block", changed(QStringLiteral("beforeEnd"), {Size - 100001}),
         CompareDifferent, true},
        {"the end block and the start", changed(QStringLiteral("both"), {0, Size - 1}), CompareDifferent, true},
        {"shorter than expected", fx.Write(QStringLiteral("shorter"), bytes.left(Size - 1)), CompareDifferent, false},
    };
    const FakeSysfs noSpinningDisk;
    for (const Case& c : cases) {
        ReadAheadRig rig(noSpinningDisk.Root());
        rig.ahead.ExpectComparison(original, c.second, Size, Size);
        EXPECT_EQ(rig.Compare(original, c.second, Size, Size), c.result) << c.label;
        EXPECT_TRUE(rig.log.lines.empty()) << c.label;
        EXPECT_EQ(rig.comparer.Counters().Opens, c.fromWorkers ? 0 : 2) << c.label;
        // Each part opens the pair; a difference leaves the parts after it unread.
        if (c.result == CompareEqual) {
            EXPECT_GT(rig.ahead.WorkerCounters().Opens, 4) << c.label;
        }
        ReadAheadRig reference;
        EXPECT_EQ(reference.Compare(original, c.second, Size, Size), c.result) << c.label;
    }

    // On a spinning disk one worker reads the pair whole.
    struct stat folder {};
    ASSERT_EQ(stat(fx.Folder().toLocal8Bit().constData(), &folder), 0);
    FakeSysfs spinning;
    spinning.AddDisk("disk", std::to_string(major(folder.st_dev)) + ":" + std::to_string(minor(folder.st_dev)), "1\n");
    ReadAheadRig rig(spinning.Root());
    rig.ahead.ExpectComparison(original, cases.front().second, Size, Size);
    EXPECT_EQ(rig.Compare(original, cases.front().second, Size, Size), CompareEqual);
    EXPECT_EQ(rig.ahead.WorkerCounters().Opens, 2);

    // So does one worker a pair named far ahead, which must not hold up the nearer jobs, also when
    // it is named again once near.
    ReadAheadRig farAhead(noSpinningDisk.Root());
    farAhead.ahead.ExpectComparisonFarAhead(original, cases.front().second, Size, Size);
    farAhead.ahead.ExpectComparison(original, cases.front().second, Size, Size);
    EXPECT_EQ(farAhead.Compare(original, cases.front().second, Size, Size), CompareEqual);
    EXPECT_EQ(farAhead.comparer.Counters().Opens, 0);
    EXPECT_EQ(farAhead.ahead.WorkerCounters().Opens, 2);
}

}  // namespace
