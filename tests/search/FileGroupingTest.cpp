/*
 * Feeds candidate files one at a time into FileGrouping and checks the groups, row cells, counters
 * and reads that follow. Most tests use a fake reader that compares invented content classes and
 * records each request, so the exact order of comparisons can be stated. Others run the real
 * ContentComparer on temporary files and count its opens, bytes and logged errors. The order of
 * the files matters throughout: earlier ones become the heads that later ones are compared with,
 * and a group appears once a second file matches. Anticipation calls come before the grouping
 * calls they predict.
 */
#include "RecordingResultSink.h"
#include "SearchTestSupport.h"

#include "core/RunState.h"
#include "platform/z_Filesystem.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/FileGrouping.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>

namespace {

// Files are equal when their content classes are; every call is recorded.
class FakeContentReader : public ContentReader {
public:
    // The key is the bare file name, so two files of one name in different folders share a class.
    // A name without an entry makes the lookup throw.
    std::map<std::string, int> contentClass;
    std::map<std::string, CompareResult> failing;  // a path that always gives this result
    std::vector<std::pair<std::string, std::string>> comparisons;
    int signatureReads = 0;
    bool signaturesWork = true;
    Mp3Tags mp3Tags;
    int64_t jpegOffset = 0;
    // Counts both MP3 and EXIF requests, so a test can show that a file type causes neither.
    int tagReads = 0;

    CompareResult CompareFiles_API(const std::string& a, const std::string& b, bool, const Mp3Tags&, bool, int64_t,
                                   int64_t) override
    {
        // The pair is recorded before a verdict is chosen, so failed and stopped comparisons
        // appear in the list too.
        comparisons.emplace_back(Base(a), Base(b));
        // A failure wins over the content class, and it applies whether the path is the head or
        // the new file. The result is given back as stored, so the test picks the code that fits
        // the side.
        for (const std::string& path : {a, b}) {
            const auto fail = failing.find(Base(path));
            if (fail != failing.end())
                return fail->second;
        }
        return contentClass.at(Base(a)) == contentClass.at(Base(b)) ? CompareEqual : CompareDifferent;
    }
    Mp3Tags CheckForMP3IDTag(const std::string&) override
    {
        ++tagReads;
        return mp3Tags;
    }
    int64_t GetExifDatablockSize(const std::string&) override
    {
        ++tagReads;
        return jpegOffset;
    }
    bool QuickSignature(const std::string& path, int64_t, const ByteRange&, uint64_t& signature) override
    {
        ++signatureReads;
        // The class itself is the signature, so signatures differ exactly when contents do. It is
        // set even when the call reports failure, and the grouping has to go by the returned flag.
        signature = static_cast<uint64_t>(contentClass.at(Base(path)));
        return signaturesWork;
    }
    // The reads the walk's anticipation names.
    std::vector<std::pair<std::string, std::string>> expectedComparisons;
    std::vector<std::string> expectedSignatures;
    // Announcements are only recorded. They leave comparisons and signatureReads alone, which lets
    // a test tell a named read from one that was made.
    void ExpectComparison(const std::string& a, const std::string& b, int64_t, int64_t) override
    {
        expectedComparisons.emplace_back(Base(a), Base(b));
    }
    void ExpectSignature(const std::string& path, int64_t, uint64_t) override
    {
        expectedSignatures.push_back(Base(path));
    }
    std::vector<std::pair<std::string, std::string>> comparisonsFarAhead;
    void ExpectComparisonFarAhead(const std::string& a, const std::string& b, int64_t, int64_t) override
    {
        comparisonsFarAhead.emplace_back(Base(a), Base(b));
    }

    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole string is returned.
    static std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }
};

SearchParameters Parameters(std::initializer_list<SearchCriterion> on)
{
    SearchParameters p;
    for (SearchCriterion criterion : on)
        p.Criteria[criterion] = 1;
    // The group mode has to be derived first because the cell flags are computed from it. Options
    // a test sets afterwards are not reflected in the flags unless it derives them again.
    p.GroupMode = DeriveGroupMode(p.Criteria);
    p.CellFlags = DeriveResultCellFlags(p.Criteria, p.GroupMode, false, false, false);
    return p;
}

// A candidate with a few stored texts, so the views stay valid.
struct TestFile {
    std::string folder = "/data";
    std::string name;
    // Tests that name no size get this one, so all their files share a size key.
    int64_t size = 100;
    LocalDateTime modified = 1000 * SecondsPerDay + 3600;
    int32_t attributes = 0x20;
    int32_t sourceFolder = 0;
    int32_t links = 1;
    uint64_t device = 7;
    uint64_t inode = 0;
    ArchiveKind kind = ArchiveKind::PlainFile;
    std::string inner = {};
    std::string path = {};

    // The result points into this object's folder, name and path, so it is valid only while the
    // object lives and those texts stay unchanged. The path is rebuilt on each call.
    CandidateFile View()
    {
        // A plain file is addressed by folder and name; an archive member has its inner path here,
        // and its name goes into TempPath below.
        path = kind == ArchiveKind::PlainFile ? folder + "/" + name : inner;
        CandidateFile file;
        file.Folder = folder;
        file.Name = name;
        file.Path = path;
        file.Size = size;
        file.Modified = modified;
        file.Created = modified - 60;
        file.Attributes = attributes;
        file.Kind = kind;
        file.TempPath = kind == ArchiveKind::PlainFile ? std::string_view() : std::string_view(name);
        file.SourceFolder = sourceFolder;
        // An archive member reports -1 links, whatever the test set.
        file.LinkCount = kind == ArchiveKind::PlainFile ? links : -1;
        file.Device = device;
        file.Inode = inode;
        return file;
    }
};

struct GroupingRig {
    SearchParameters parameters;
    FakeContentReader reader;
    RecordingResultSink sink;
    RecordingLog log;
    SearchStatistics statistics;
    // Declared last because its constructor is handed the members above, which must exist by then.
    // It gets the stored parameters, not the constructor's argument, which has been moved from.
    FileGrouping grouping;
    explicit GroupingRig(SearchParameters p) : parameters(std::move(p)), grouping(parameters, reader, sink, log, statistics) {}
    // The file is taken by value, so the texts behind the view last only until this call returns.
    std::string File(TestFile file) { return grouping.GetFiles_CheckFile(file.View()); }
};

struct KeyCase {
    const char* what;
    std::initializer_list<SearchCriterion> criteria;
    TestFile a;
    TestFile b;
    bool meet;
};

// Each case gets a fresh rig and just two files, so one group means their keys are equal and none
// means they differ. Content is never a criterion here, hence no comparison may be asked.
TEST(GroupKey, WhichFilesMeet)
{
    const LocalDateTime day = 2000 * SecondsPerDay;
    // Some pairs would collide if key parts were simply joined: "file1" with 23 and "file12" with
    // 3 both give "file123", and "ab.c" and "a.bc" both give "abc" once the dot is lost.
    const KeyCase cases[] = {
        {"letter case only", {CriterionName, CriterionExtension, CriterionSize},
         {.name = "Foto.JPG", .size = 2048}, {.name = "foto.jpg", .size = 2048}, true},
        {"name and size run together", {CriterionName, CriterionSize},
         {.name = "file1", .size = 23}, {.name = "file12", .size = 3}, false},
        {"dot moved", {CriterionName, CriterionExtension}, {.name = "ab.c"}, {.name = "a.bc"}, false},
        {"dot dropped", {CriterionName, CriterionExtension}, {.name = "abc"}, {.name = "ab.c"}, false},
        {"name without extension", {CriterionName}, {.name = "Foto.JPG"}, {.name = "Foto.png"}, true},
        {"extension only", {CriterionExtension}, {.name = "a.txt"}, {.name = "b.TXT"}, true},
        {"last dot counts", {CriterionExtension}, {.name = "archive.tar.gz"}, {.name = "x.gz"}, true},
        {"trailing dot has no extension", {CriterionExtension}, {.name = "a."}, {.name = "b"}, true},
        {"size", {CriterionSize}, {.name = "a", .size = 1000}, {.name = "b", .size = 1000}, true},
        {"size differs", {CriterionSize}, {.name = "a", .size = 1000}, {.name = "b", .size = 1001}, false},
        {"modified", {CriterionModified}, {.name = "a", .modified = day + 5}, {.name = "b", .modified = day + 5}, true},
        {"modified a second apart", {CriterionModified}, {.name = "a", .modified = day + 5},
         {.name = "b", .modified = day + 6}, false},
        {"attributes", {CriterionSize, CriterionAttributes}, {.name = "a", .attributes = 32},
         {.name = "b", .attributes = 33}, false},
        {"hard links of one file", {CriterionHardlink}, {.name = "a", .links = 2, .inode = 99},
         {.name = "b", .links = 2, .inode = 99}, true},
        {"same inode on another device", {CriterionHardlink}, {.name = "a", .links = 2, .device = 1, .inode = 99},
         {.name = "b", .links = 2, .device = 2, .inode = 99}, false},
        {"single links take no part", {CriterionHardlink}, {.name = "a", .links = 1, .inode = 99},
         {.name = "b", .links = 1, .inode = 99}, false},
    };
    for (const KeyCase& c : cases) {
        GroupingRig rig(Parameters(c.criteria));
        rig.File(c.a);
        rig.File(c.b);
        EXPECT_EQ(rig.sink.groups.size(), c.meet ? 1u : 0u) << c.what;
        EXPECT_TRUE(rig.reader.comparisons.empty()) << c.what;
    }
}

TEST(GroupKey, IgnoredCharactersAndWholeDays)
{
    SearchParameters p = Parameters({CriterionName, CriterionSize});
    p.IgnoreChars = ParseIgnoreChars(true, QStringLiteral("_"));
    GroupingRig rig(p);
    rig.File({.name = "my_song.mp3", .size = 4000});
    rig.File({.name = "mysong.mp3", .size = 4000});
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    // The row shows the name with the ignored characters taken out, although the head was found as
    // my_song.mp3.
    EXPECT_EQ(rig.sink.groups[0].row.Text, QStringLiteral("mysong"));

    SearchParameters days = Parameters({CriterionModified});
    days.IgnoreTime = true;
    GroupingRig dayRig(days);
    dayRig.File({.name = "a", .modified = 3000 * SecondsPerDay + 10});
    // The key goes by calendar day and not by distance: 80000 s is still day 3000, far from second
    // 10, while the next file is only 6400 s later but on day 3001.
    dayRig.File({.name = "b", .modified = 3000 * SecondsPerDay + 80000});
    dayRig.File({.name = "c", .modified = 3001 * SecondsPerDay});
    ASSERT_EQ(dayRig.sink.groups.size(), 1u);
    EXPECT_EQ(dayRig.sink.groups[0].files.size(), 2u);
    EXPECT_EQ(GetFiles_ReplaceFileNameChars("a_b-c_", {"_", "-"}), "abc");
}

TEST(GroupKey, ReturnsTheLowerCaseExtension)
{
    GroupingRig rig(Parameters({CriterionSize}));
    EXPECT_EQ(rig.File({.name = "Backup.ZIP"}), "zip");
    EXPECT_EQ(rig.File({.name = "README"}), "");
    // A file with a single link is left out of hard link grouping, yet the call must still return
    // its extension.
    GroupingRig links(Parameters({CriterionHardlink}));
    EXPECT_EQ(links.File({.name = "single.Rar", .links = 1}), "rar");
}

TEST(VariantChain, NewFilesMeetOnlyTheHeadsInVariantOrder)
{
    GroupingRig rig(Parameters({CriterionSize, CriterionContent}));
    // Without signatures no head can be skipped, so the recorded list shows the whole chain.
    rig.reader.signaturesWork = false;
    rig.reader.contentClass = {{"A", 1}, {"B", 2}, {"C", 2}};
    rig.File({.name = "A"});
    rig.File({.name = "B"});
    rig.File({.name = "C"});
    using Pair = std::pair<std::string, std::string>;
    // B differs from A and becomes the second head. C is tried against A first and then against B,
    // where it matches, so three comparisons are made.
    EXPECT_EQ(rig.reader.comparisons, (std::vector<Pair>{{"A", "B"}, {"A", "C"}, {"B", "C"}}));
    EXPECT_EQ(rig.statistics.Comparisons, 3);
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("B"), QStringLiteral("C")}));
}

TEST(VariantChain, FailedSkippedAndCancelledComparisonsStartNewVariants)
{
    // A head that could not be read is never compared again; a cancelled comparison tells nothing.
    const std::pair<CompareResult, int> cases[] = {
        {CompareOpenFailed1, 1}, {CompareReadFailed1, 1}, {CompareEndReadFailed1, 1}, {CompareStopped, 2}};
    for (const auto& [failure, badComparisons] : cases) {
        GroupingRig rig(Parameters({CriterionSize, CriterionContent}));
        rig.reader.signaturesWork = false;
        rig.reader.contentClass = {{"bad", 1}, {"x", 1}, {"y", 1}};
        rig.reader.failing = {{"bad", failure}};
        rig.File({.name = "bad"});
        rig.File({.name = "x"});  // fails against "bad", becomes variant 2
        rig.File({.name = "y"});  // matches "x"
        // Both x and y count against "bad", and y counts against x. The count is the same when y
        // skips the unreadable head, because a skipped head is counted as well.
        EXPECT_EQ(rig.statistics.Comparisons, 3) << failure;
        // After a read failure the reader sees bad with x and x with y, two calls. After a stop
        // the head stays in use, so y is tried against it too and there are three.
        EXPECT_EQ(rig.reader.comparisons.size(), 1u + badComparisons) << failure;
        ASSERT_EQ(rig.sink.groups.size(), 1u);
        EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("x"), QStringLiteral("y")}));
    }
}

TEST(VariantChain, ANewFileThatCannotBeReadBecomesNoHead)
{
    for (const bool signatures : {false, true}) {
        GroupingRig rig(Parameters({CriterionSize, CriterionContent}));
        rig.reader.signaturesWork = signatures;
        rig.reader.contentClass = {{"x", 1}, {"w", 2}, {"bad", 1}, {"y", 1}};
        // The failure code names the second file, which is the new one. It has to drop out, while
        // x and w stay usable as heads.
        rig.reader.failing = {{"bad", CompareReadFailed2}};
        for (const char* name : {"x", "w", "bad", "y"})
            rig.File({.name = name});
        int badComparisons = 0;
        for (const auto& [head, file] : rig.reader.comparisons)
            badComparisons += head == "bad" || file == "bad";
        // Without signatures, going on from x to w after the failure would make this two, and so
        // would y meeting "bad" as a head.
        EXPECT_EQ(badComparisons, 1) << signatures;
        ASSERT_EQ(rig.sink.groups.size(), 1u);
        EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("x"), QStringLiteral("y")}));
    }
}

TEST(VariantChain, SignaturesSpareComparisonsButNotTheirCount)
{
    GroupingRig rig(Parameters({CriterionSize, CriterionContent}));
    rig.reader.contentClass = {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 3}};
    for (const char* name : {"A", "B", "C", "D", "E"})
        rig.File({.name = name});
    using Pair = std::pair<std::string, std::string>;
    // B meets a single head and is compared; later files skip heads whose signatures differ.
    EXPECT_EQ(rig.reader.comparisons, (std::vector<Pair>{{"A", "B"}, {"C", "E"}}));
    // B passes one head, C two and D three. E passes A and B by signature and matches C, another
    // three: nine are counted though the reader was asked only twice.
    EXPECT_EQ(rig.statistics.Comparisons, 1 + 2 + 3 + 3);
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("C"), QStringLiteral("E")}));
    // Each file's signature is read once: a new head keeps the one it was read with (A, B, C, D, E).
    EXPECT_EQ(rig.reader.signatureReads, 5);
}

// Files in a temporary folder, grouped with the real comparer.
struct ComparerGroupingRig {
    Fixture fx;
    ScriptedRunControl control;
    RecordingLog log;
    NoComparisonView view;
    ContentComparer comparer;
    RecordingResultSink sink;
    SearchStatistics statistics;
    SearchParameters parameters;
    FileGrouping grouping;
    // Members are set up in the order they are declared, so control, log and view exist before the
    // comparer and all of them before the grouping.
    ComparerGroupingRig(CompareBufferSizes sizes, int32_t endBlock, std::initializer_list<SearchCriterion> criteria)
        : comparer(sizes, endBlock, control, log, view),
          parameters(Parameters(criteria)),
          grouping(parameters, comparer, sink, log, statistics)
    {
    }
    void Write(const char* name, const QByteArray& content) { fx.Write(QString::fromLatin1(name), content); }
    void File(const char* name, int64_t size, const std::string& subfolder = {})
    {
        // The size is what the caller says and is not taken from the disk, so a test can present
        // files that do not exist. A subfolder must start with its own slash.
        TestFile file{.folder = fx.Folder().toStdString() + subfolder, .name = name, .size = size};
        grouping.GetFiles_CheckFile(file.View());
    }
};

// 3000 bytes of 'x', and a copy with one byte changed.
QByteArray Plain()
{
    return QByteArray(3000, 'x');
}

QByteArray ChangedAt(int at)
{
    // The index must lie within the 3000 bytes. The length stays the same, so a changed copy still
    // shares the size key.
    QByteArray bytes = Plain();
    bytes[at] = 'y';
    return bytes;
}

TEST(VariantChain, ContentOffReadsNoFile)
{
    // Neither file is written, and the second names a missing folder. The pair must still be
    // grouped, by name and size alone.
    ComparerGroupingRig rig({10000, 100000, 10000}, 100000, {CriterionName, CriterionSize});
    rig.File("same.bin", 5);
    rig.File("same.bin", 5, "/missing");
    EXPECT_EQ(rig.sink.groups.size(), 1u);
    EXPECT_EQ(rig.comparer.Counters().Opens, 0);
    EXPECT_EQ(rig.statistics.Comparisons, 0);
}

TEST(VariantChain, RealComparerFindsTheEqualFiles)
{
    ComparerGroupingRig rig({100, 1000, 100}, 500, {CriterionSize, CriterionContent});
    rig.Write("a", Plain());
    rig.Write("b", ChangedAt(1500));
    rig.Write("c", ChangedAt(1500));
    rig.Write("d", Plain());
    for (const char* name : {"a", "b", "c", "d"})
        rig.File(name, 3000);
    ASSERT_EQ(rig.sink.groups.size(), 2u);
    // Groups are numbered by when their second file arrives. c completes the pair with b before d
    // joins a, so b and c come first although a is the oldest head.
    EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(rig.sink.Names(1), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("d")}));
    EXPECT_TRUE(rig.log.errors.isEmpty());
}

TEST(VariantChain, FilesThatCannotBeOpenedAreTriedAndLoggedOnceEach)
{
    constexpr int Files = 2000;
    ComparerGroupingRig rig({100, 1000, 100}, 500, {CriterionSize, CriterionContent});
    for (int i = 0; i < Files; ++i)
        rig.File(("gone" + std::to_string(i)).c_str(), 3000, "/missing");
    EXPECT_TRUE(rig.sink.groups.empty());
    // Every file but the last, a head no later file met, was opened once and logged once.
    EXPECT_LE(rig.comparer.Counters().Opens, 2 * Files);
    EXPECT_EQ(rig.log.errors.size(), Files - 1);
    // If each unreadable file stayed in the chain as a head, every new one would pass all earlier
    // ones: 2000 * 1999 / 2, nearly two million comparisons.
    EXPECT_LT(rig.statistics.Comparisons, 2 * Files);
}

TEST(VariantChain, FilesBelowAPathLongerThanTheSystemLimitAreCompared)
{
    ComparerGroupingRig rig({100, 1000, 100}, 500, {CriterionSize, CriterionContent});
    // 25 folders of 200-byte names: a path of over 5,000 bytes, made and removed through descriptors.
    const std::string name(200, 'n');
    std::vector<int> folders{open(rig.fx.Folder().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    std::string subfolder;
    // Each step works from the parent's descriptor with a single 200-byte name, so no system call
    // here gets the long path. The text adds up to 25 * 201 = 5025 bytes below the fixture's
    // folder.
    for (int level = 0; level < 25; ++level) {
        mkdirat(folders.back(), name.c_str(), 0700);
        folders.push_back(openat(folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(folders.back(), 0);
        subfolder += "/" + name;
    }
    for (const char* file : {"a", "b", "c"}) {
        const int fd = openat(folders.back(), file, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray bytes = file[0] == 'c' ? ChangedAt(10) : Plain();
        ASSERT_EQ(write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        close(fd);
    }
    // c comes second and differs from a, so it becomes a head of its own. b then has two heads to
    // choose from and must find a.
    for (const char* file : {"a", "c", "b"})
        rig.File(file, 3000, subfolder);
    EXPECT_EQ(rig.sink.groups.size(), 1u);
    // A plain condition instead of an assertion lets the test go on to the cleanup when the group
    // is missing.
    if (rig.sink.groups.size() == 1) {
        EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(rig.log.errors.isEmpty()) << rig.log.errors.front().toStdString();

    for (const char* file : {"a", "b", "c"})
        unlinkat(folders.back(), file, 0);
    // Folders go from the deepest upwards, since only an empty one can be removed. Each is removed
    // through its parent's descriptor, still open at that point; entry 0 is the fixture's own
    // folder and is only closed.
    for (size_t i = folders.size() - 1; i > 0; --i) {
        close(folders[i]);
        unlinkat(folders[i - 1], name.c_str(), AT_REMOVEDIR);
    }
    close(folders.front());
}

TEST(VariantChain, FileReadForItsSignatureIsOpenedOnceForItsComparison)
{
    ComparerGroupingRig rig({100, 1000, 100}, 500, {CriterionSize, CriterionContent});
    rig.Write("a", Plain());
    rig.Write("b", ChangedAt(0));
    rig.Write("c", Plain());
    rig.File("a", 3000);
    rig.File("b", 3000);
    // Taken after b, because a and b have already been opened for their comparison: a file that
    // meets a single head is compared without signatures.
    const int64_t opensBefore = rig.comparer.Counters().Opens;
    rig.File("c", 3000);
    // The signatures of a, b and c, then a for the comparison; c's open serves both of its reads.
    EXPECT_EQ(rig.comparer.Counters().Opens - opensBefore, 4);
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
}

// Small files compared whole keep their signatures: when a third file arrives, the two heads are not
// read again, and the third file's signature read serves its comparison.
TEST(VariantChain, SmallFilesComparedWholeAreNotReadAgainForTheirSignatures)
{
    ComparerGroupingRig rig({10000, 100000, 10000}, 100000, {CriterionSize, CriterionContent});
    rig.Write("a", Plain());
    // The last byte differs, so the files have to be read to their end before they prove unequal.
    rig.Write("b", ChangedAt(2999));
    rig.Write("c", Plain());
    rig.File("a", 3000);
    rig.File("b", 3000);
    const ComparisonCounters before = rig.comparer.Counters();
    rig.File("c", 3000);
    // c for its signature, then a for the comparison.
    EXPECT_EQ(rig.comparer.Counters().Opens - before.Opens, 2);
    // c and a are read whole, once each. Reading the heads again for their signatures would add to
    // this.
    EXPECT_EQ(rig.comparer.Counters().BytesRead - before.BytesRead, 2 * 3000);
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    EXPECT_EQ(rig.sink.Names(0), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    // One for b against a and one for c, which matches the first head and never gets to b.
    EXPECT_EQ(rig.statistics.Comparisons, 1 + 1);
}

// The walk anticipates a listing before it groups it: what it names is what the grouping then asks,
// copies within the listing included, whose head is not grouped yet when they are anticipated.
TEST(Anticipation, NamesTheReadsTheGroupingAsksNext)
{
    using Pair = std::pair<std::string, std::string>;
    GroupingRig rig(Parameters({CriterionContent}));
    FakeContentReader& reader = rig.reader;
    reader.contentClass = {{"a", 1}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 1}, {"f", 2}};
    std::vector<TestFile> listing = {{.name = "a"}, {.name = "b"}, {.name = "c", .size = 50}, {.name = "d"}};
    // The whole listing is announced before any of it is grouped, so a has to be remembered as the
    // head b and d will meet. c has another size and nothing to be compared with.
    for (TestFile& file : listing)
        rig.grouping.anticipate(file.View());
    EXPECT_EQ(reader.expectedComparisons, (std::vector<Pair>{{"a", "b"}, {"a", "d"}}));
    EXPECT_TRUE(reader.expectedSignatures.empty());
    for (TestFile& file : listing)
        rig.File(file);
    // b equals a and becomes no head, so d meets only a, just as was announced.
    EXPECT_EQ(reader.comparisons, reader.expectedComparisons);

    // Size 100 has two heads now (a and d), not indexed yet, whose signatures are read first; size
    // 50 has one (c).
    TestFile e{.name = "e"};
    TestFile f{.name = "f", .size = 50};
    rig.grouping.anticipate(e.View());
    rig.grouping.anticipate(f.View());
    EXPECT_EQ(reader.expectedSignatures, (std::vector<std::string>{"a", "d", "e"}));
    EXPECT_EQ(reader.expectedComparisons.back(), (Pair{"c", "f"}));
    // Naming the signatures of a, d and e has read none of them; that is left to the grouping.
    EXPECT_EQ(reader.signatureReads, 0);
    // At this point only a and b form a group, so two files count as duplicates.
    EXPECT_TRUE(rig.sink.groups.size() == 1 && rig.statistics.DuplicateFiles == 2);
    // Once indexed, only the files' own.
    rig.File(e);
    TestFile g{.name = "g"};
    rig.grouping.anticipate(g.View());
    // Grouping e had the signatures of a and d read, so only g's own is new. e matched a and added
    // no head.
    EXPECT_EQ(reader.expectedSignatures, (std::vector<std::string>{"a", "d", "e", "g"}));
}

// Such a key mostly gets a head per file, which the grouping meets through signatures: comparisons
// named with the first of them would be read in vain.
TEST(Anticipation, AKeySharedByManyFilesOfAListingNamesOnlyItsFirstComparisons)
{
    using Pair = std::pair<std::string, std::string>;
    GroupingRig rig(Parameters({CriterionContent}));
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        TestFile file{.name = name};
        rig.grouping.anticipate(file.View());
    }
    // Nothing has been grouped, so a is the only known head. b and c are named against it, and
    // from the fourth file of the key on nothing more is named.
    EXPECT_EQ(rig.reader.expectedComparisons, (std::vector<Pair>{{"a", "b"}, {"a", "c"}}));
}

// Far ahead, files before the listing are not grouped yet: only a key's one head is named, which
// they seldom change; a key without a head or with several names nothing, and no read is made.
TEST(Anticipation, FarAheadNamesOnlyTheComparisonWithAKeysOneHead)
{
    using Pair = std::pair<std::string, std::string>;
    GroupingRig rig(Parameters({CriterionContent}));
    FakeContentReader& reader = rig.reader;
    // Three different classes leave one head of size 50 (a) and two of size 100 (b and c), while
    // size 70 has none.
    reader.contentClass = {{"a", 1}, {"b", 2}, {"c", 3}};
    TestFile a{.name = "a", .size = 50};
    TestFile b{.name = "b"};
    TestFile c{.name = "c"};
    rig.File(a);
    rig.File(b);
    rig.File(c);
    // Each file is copied out of the list, whose elements are const, because View() stores the
    // path in its object.
    for (TestFile far : {TestFile{.name = "one", .size = 50}, TestFile{.name = "none", .size = 70},
                         TestFile{.name = "two", .size = 100}})
        rig.grouping.anticipateFarAhead(far.View());
    // Only "one" has a key with a single head. "none" finds no head for size 70, and "two" finds
    // both b and c.
    EXPECT_EQ(reader.comparisonsFarAhead, (std::vector<Pair>{{"a", "one"}}));
    EXPECT_TRUE(reader.expectedComparisons.empty());
    EXPECT_TRUE(reader.expectedSignatures.empty());
    EXPECT_EQ(reader.signatureReads, 0);
    // Nor does it take a place among the heads the listing's own anticipation keeps.
    TestFile none{.name = "none", .size = 70};
    TestFile copy{.name = "copy", .size = 70};
    rig.grouping.anticipate(none.View());
    rig.grouping.anticipate(copy.View());
    // Had the far-ahead call kept "none" as a head of size 70, announcing it again would already
    // have named a comparison.
    EXPECT_EQ(reader.expectedComparisons, (std::vector<Pair>{{"none", "copy"}}));
}

TEST(GroupRows, TextByGroupMode)
{
    struct Case {
        std::initializer_list<SearchCriterion> criteria;
        TestFile first;
        TestFile second;
        QString text;
    } cases[] = {
        {{CriterionName, CriterionExtension}, {.name = "Foto.JPG"}, {.name = "foto.jpg"}, QStringLiteral("foto.jpg")},
        {{CriterionName}, {.name = "Foto.JPG"}, {.name = "foto.png"}, QStringLiteral("foto")},
        {{CriterionExtension}, {.name = "a"}, {.name = "b"}, QStringLiteral("[Ohne Dateiendung]")},
        {{CriterionExtension}, {.name = "a.Txt"}, {.name = "b.txt"}, QStringLiteral("txt")},
        {{CriterionSize}, {.name = "a", .size = 1234}, {.name = "b", .size = 1234}, QStringLiteral("1234")},
        {{CriterionModified}, {.name = "a"}, {.name = "b"}, QString()},
        {{CriterionAttributes}, {.name = "a", .attributes = 0}, {.name = "b", .attributes = 0},
         QStringLiteral("[Keine Attribute]")},
        {{CriterionHardlink}, {.name = "a", .links = 3, .inode = (uint64_t{1} << 32) | 5678},
         {.name = "b", .links = 3, .inode = (uint64_t{1} << 32) | 5678}, QStringLiteral("7:4294972974 (3)")},
    };
    // Names and extensions are shown in lower case, and a missing extension or attribute gets a
    // label in brackets. The hard link row reads device:inode (links); its inode is 2^32 + 5678 =
    // 4294972974, which would show as 5678 if cut to 32 bits.
    for (Case& c : cases) {
        GroupingRig rig(Parameters(c.criteria));
        rig.File(c.first);
        rig.File(c.second);
        ASSERT_EQ(rig.sink.groups.size(), 1u);
        EXPECT_EQ(rig.sink.groups[0].row.Text, c.text);
        EXPECT_EQ(rig.sink.groups[0].row.BackColour, GroupRowBackColour);
    }
    GroupingRig dates(Parameters({CriterionModified}));
    dates.File({.name = "a", .modified = 77});
    dates.File({.name = "b", .modified = 77});
    // A group by modification time has no text; the row carries the time in TreeDate instead.
    EXPECT_EQ(dates.sink.groups[0].row.TreeDate, 77);
}

TEST(GroupRows, CellsFollowTheFlagsAndCountersAddUp)
{
    GroupingRig rig(Parameters({CriterionName, CriterionSize}));
    rig.File({.name = "x.txt", .size = 10, .inode = 1});
    rig.File({.name = "x.txt", .size = 10, .inode = 2});
    // Another folder and other letter case do not matter to a key of name and size, so this joins
    // as the third file.
    rig.File({.folder = "/other", .name = "X.TXT", .size = 10, .inode = 3});
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    const RecordingResultSink::Group& group = rig.sink.groups[0];
    EXPECT_EQ(group.row.Text, QStringLiteral("x"));
    // The group row fills the size because it is a criterion. The date is not one, so it stays
    // empty here while the file rows below still carry it.
    EXPECT_EQ(group.row.SizeG, 10);
    EXPECT_FALSE(group.row.Date.has_value());
    EXPECT_FALSE(group.row.SourceFolder.has_value());
    EXPECT_EQ(group.count, 3);
    EXPECT_EQ(group.size, 30);
    ASSERT_EQ(group.files.size(), 3u);
    const FileRowData& head = group.files[0];
    EXPECT_EQ(head.Path, QStringLiteral("/data"));
    EXPECT_EQ(head.Size, 10);
    EXPECT_TRUE(head.Date.has_value());
    EXPECT_EQ(head.Attr, 0x20);
    EXPECT_FALSE(head.Attr2.has_value());
    EXPECT_FALSE(head.Owner.has_value());
    EXPECT_FALSE(head.Hardlinks.has_value());
    EXPECT_EQ(group.files[2].Path, QStringLiteral("/other"));
    EXPECT_EQ(rig.statistics.Groups, 1);
    EXPECT_EQ(rig.statistics.DuplicateFiles, 3);
    // The head counts as well: three files of 10 bytes give 30, not the 20 that removing the
    // copies would free.
    EXPECT_EQ(rig.statistics.DuplicateBytes, 30);
    EXPECT_EQ(rig.grouping.sourceFolderCounts().at(0).Files, 3);
}

TEST(GroupRows, ShowOptionsFillOwnerLinksAndAttributeText)
{
    SearchParameters p = Parameters({CriterionSize});
    p.ShowHardlinks = true;
    p.ShowAttributes = true;
    p.ShowOwner = true;
    GroupingRig rig(p);
    rig.File({.name = "a", .attributes = 0x21, .links = 2, .inode = 42});
    rig.File({.name = "b", .attributes = 0x20, .links = 1, .inode = 43});
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    const FileRowData& a = rig.sink.groups[0].files[0];
    EXPECT_EQ(a.Hardlinks, 2);
    EXPECT_EQ(a.Id, QStringLiteral("7:42"));
    // 0x21 is the archive bit 0x20 with the read-only bit 0x01, shown as the letters A and R.
    EXPECT_EQ(a.Attr2, QStringLiteral("AR"));
    EXPECT_TRUE(a.Owner.has_value());
    // A link count of 1 means no other name for the file, so the row shows 0 and not 1.
    EXPECT_EQ(rig.sink.groups[0].files[1].Hardlinks, 0);
}

TEST(GroupRows, TheHardLinkIdentityHoldsTheDevice)
{
    SearchParameters p = Parameters({CriterionSize});
    p.ShowHardlinks = true;
    GroupingRig rig(p);
    // One inode number on two volumes: two files, which must not look like hard links of one.
    rig.File({.name = "a", .links = 2, .device = 7, .inode = 42});
    rig.File({.name = "b", .links = 2, .device = 8, .inode = 42});
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    EXPECT_EQ(rig.sink.groups[0].files[0].Id, QStringLiteral("7:42"));
    EXPECT_EQ(rig.sink.groups[0].files[1].Id, QStringLiteral("8:42"));

    // A head on another device than its folder's first file (a file mounted on its own) has its
    // identity read from the file itself.
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    for (const char* name : {"c", "d"})
        close(open((folder + '/' + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    struct stat c;
    ASSERT_EQ(stat((folder + "/c").c_str(), &c), 0);
    // Makes the real device the one known for this folder. Its size of 1 keeps it out of the group
    // the next two files form.
    rig.File({.folder = folder, .name = "first", .size = 1, .device = c.st_dev, .inode = 1});
    // The view claims a device one higher than the real one, so the row can be right only if the
    // file itself is asked.
    rig.File({.folder = folder, .name = "c", .size = 5, .links = 1, .device = c.st_dev + 1, .inode = c.st_ino});
    // The inode is made up while the device is the folder's. The expected identity keeps the
    // made-up number, which shows that this file is not asked.
    rig.File({.folder = folder, .name = "d", .size = 5, .links = 1, .device = c.st_dev, .inode = c.st_ino + 1});
    // Group 0 is the pair a and b from before, so c and d form group 1.
    ASSERT_EQ(rig.sink.groups.size(), 2u);
    EXPECT_EQ(rig.sink.groups[1].files[0].Id, z_Filesystem::HardlinkIdentity(c.st_dev, c.st_ino));
    EXPECT_EQ(rig.sink.groups[1].files[1].Id, z_Filesystem::HardlinkIdentity(c.st_dev, c.st_ino + 1));
}

TEST(GroupRows, ArchiveMembersCarryTheirArchiveAndColour)
{
    GroupingRig rig(Parameters({CriterionName, CriterionExtension}));
    // For a member the folder is the archive's own path and inner is the path within it, which the
    // row splits into Path and PathA. The plain file meets it by name and extension alone.
    rig.File({.folder = "/data/a.zip", .name = "doc.txt", .kind = ArchiveKind::ZipMember, .inner = "sub"});
    rig.File({.name = "doc.txt"});
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    const FileRowData& member = rig.sink.groups[0].files[0];
    EXPECT_EQ(member.Archiv, ArchiveKind::ZipMember);
    EXPECT_EQ(member.Path, QStringLiteral("/data/a.zip"));
    EXPECT_EQ(member.PathA, QStringLiteral("sub"));
    EXPECT_EQ(member.ForeColour, ArchiveMemberForeColour);
    EXPECT_FALSE(rig.sink.groups[0].files[1].ForeColour.has_value());
}

TEST(GroupRows, SourceFolderOfTheGroupUntilTwoFoldersMeet)
{
    SearchParameters p = Parameters({CriterionSize});
    p.DifferentSourceFoldersOnly = 1;
    GroupingRig rig(p);
    rig.File({.name = "a", .sourceFolder = 0});
    rig.File({.name = "b", .sourceFolder = 0});
    rig.File({.name = "c", .sourceFolder = 0});
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    // While all files come from one source folder, the group row carries that folder's index.
    EXPECT_EQ(rig.sink.groups[0].row.SourceFolder, 0);
    EXPECT_TRUE(rig.sink.groups[0].sourceFolderChanges.empty());
    rig.File({.name = "d", .sourceFolder = 1});
    rig.File({.name = "e", .sourceFolder = 2});
    // d from folder 1 changes the group to -1, the value for mixed folders. e brings a third
    // folder but no second change, so the sink is told once.
    EXPECT_EQ(rig.sink.groups[0].sourceFolderChanges, (std::vector<int32_t>{-1}));
    EXPECT_EQ(rig.grouping.groups()[0].SourceFolder, -1);

    GroupingRig mixed(p);
    mixed.File({.name = "a", .size = 5, .sourceFolder = 0});
    mixed.File({.name = "b", .size = 5, .sourceFolder = 1});
    // When the first two files already differ in folder, the row starts with -1 and needs no later
    // change.
    EXPECT_EQ(mixed.sink.groups[0].row.SourceFolder, -1);
}

TEST(ComparedSize, TagsAndImageDataNarrowTheKey)
{
    SearchParameters p = Parameters({CriterionSize});
    p.IgnoreMp3Tags = true;
    p.IgnoreExif = true;
    // Derived again because Parameters() computed the flags with these options off.
    p.CellFlags = DeriveResultCellFlags(p.Criteria, p.GroupMode, false, true, true);
    GroupingRig rig(p);
    // The fake gives the same tags for every path, so they must be set before the file is passed
    // in. Here 1200 - 200 = 1000, the size of the untagged b.
    rig.reader.mp3Tags = {1, 72};  // 128 + 72 bytes of tags
    rig.File({.name = "a.mp3", .size = 1200});
    rig.reader.mp3Tags = {};
    rig.File({.name = "b.MP3", .size = 1000});
    ASSERT_EQ(rig.sink.groups.size(), 1u);
    EXPECT_EQ(rig.sink.groups[0].files[0].Size, 1200);  // real sizes on the rows

    rig.reader.jpegOffset = 300;
    // 900 - 300 = 600, the size the next file keeps because its offset of 5000 is dropped.
    rig.File({.name = "c.jpg", .size = 900});  // 600 bytes of image data
    rig.reader.jpegOffset = 5000;             // beyond the file: ignored, the whole file counts
    rig.File({.name = "d.jpeg", .size = 600});
    EXPECT_EQ(rig.sink.groups.size(), 2u);
    // One request for each of a, b, c and d, upper-case and four-letter extensions included. The
    // text file after this must add none.
    EXPECT_EQ(rig.reader.tagReads, 4);
    rig.File({.name = "e.txt", .size = 600});
    EXPECT_EQ(rig.reader.tagReads, 4);
}

// Builds one marker segment with its length in two bytes, high byte first. The length counts these
// two bytes but not the marker, so a segment takes length + 2 bytes: length 20 gives 4 bytes of
// head and 18 of filling, 22 in all.
QByteArray Segment(unsigned char kind, int length)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(kind)).append(char(length >> 8)).append(char(length & 0xFF));
    return s + QByteArray(std::max(0, length - 2), 'm');
}

TEST(JpegHeader, OffsetOfTheImageData)
{
    Fixture fx;
    const QByteArray soi("\xFF\xD8", 2);
    // The offset is the end of the scan header: 2 for the start marker, then 20 + 2, 10 + 2 and 12
    // + 2, which makes 50. The oversize case gives 65524 for a file of 6 bytes, so the result can
    // lie beyond the end and the caller has to check it.
    struct Case {
        const char* name;
        QByteArray bytes;
        int64_t offset;
        bool logged;
    } cases[] = {
        {"app1 dqt sos", soi + Segment(0xE1, 20) + Segment(0xDB, 10) + Segment(0xDA, 12) + QByteArray(50, 'i'),
         2 + 22 + 12 + 14, false},
        {"comment first", soi + Segment(0xFE, 8) + Segment(0xDA, 12), 0, false},
        {"no start of image", QByteArray("GIF89a"), 0, false},
        {"truncated", soi + Segment(0xE0, 40).left(10), 0, true},
        {"oversize scan length", soi + QByteArray("\xFF\xDA\xFF\xF0", 4), 2 + 4 + 0xFFF0 - 2, false},
        {"zero segment length", soi + QByteArray("\xFF\xE0\x00\x00", 4) + QByteArray(20, 'z'), 0, false},
    };
    for (const Case& c : cases) {
        ScriptedRunControl control;
        RecordingLog log;
        NoComparisonView view;
        ContentComparer comparer({10, 10, 10}, 0, control, log, view);
        const std::string path = fx.Write(QString::fromUtf8(c.name), c.bytes);
        EXPECT_EQ(comparer.GetExifDatablockSize(path), c.offset) << c.name;
        // Only the file that ends inside a segment is logged. The other files without an offset
        // give 0 silently, so 0 alone does not mean a failed read.
        EXPECT_EQ(!log.errors.isEmpty(), c.logged) << c.name;
    }
}

}  // namespace
