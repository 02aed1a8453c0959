// A run with a pool of one worker and a run with many give the same rows, cells, order, counters and
// log lines, over the criteria, the options, the archive scan and the filters.

#include "ArchiveTestSupport.h"

#include "core/ProcessState.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/FolderWalk.h"
#include "search/SearchFilters.h"
#include "search/SearchRun.h"

#include <QRandomGenerator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every call the engine makes on its result rows, as text, in order.
class TranscriptSink : public ResultSink {
public:
    // One entry per call, in call order, so comparing two of these lists compares the order of the
    // rows as well as their cells. A group id is part of the text and ties each file, totals or
    // source line to its group.
    QStringList calls;

    GroupId AddGroup(const GroupRowData& row) override
    {
        // An optional cell that has no value is written as "-", so an empty cell differs from a
        // cell that holds 0. The call ends in nine values for nine place markers; a new cell needs
        // a second string, as in AddFile.
        calls << QStringLiteral("group %1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(row.Text)
                     .arg(row.Count)
                     .arg(row.Size)
                     .arg(Optional(row.SizeG), Optional(row.Date), Optional(row.DateE), Optional(row.TreeDate),
                          row.Attr2.value_or(QStringLiteral("-")), Optional(row.SourceFolder));
        // Ids count up from 0 in call order. Two groups that swap places between runs therefore
        // also swap their ids, and the file lines under them change too.
        return m_groups++;
    }
    void AddFile(GroupId group, const FileRowData& f) override
    {
        // The texts go in through one arg call with several arguments, which replaces its markers
        // in a single pass, so a "%3" inside a file name stays as it is. The + binds tighter than
        // the <<, so both halves form one entry.
        calls << QStringLiteral("file %1 %2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(group)
                     .arg(f.Text, QString::number(static_cast<int>(f.Archiv)), f.Path,
                          f.PathA.value_or(QStringLiteral("-")), Optional(f.Size), Optional(f.Date), Optional(f.DateE),
                          Optional(f.Attr))
               + QStringLiteral("|%1|%2|%3|%4|%5")
                     .arg(f.Attr2.value_or(QStringLiteral("-")), f.Owner.value_or(QStringLiteral("-")),
                          Optional(f.Hardlinks), f.Id.value_or(QStringLiteral("-")), Optional(f.ForeColour));
    }
    void SetGroupTotals(GroupId group, int32_t count, int64_t size) override
    {
        calls << QStringLiteral("totals %1 %2 %3").arg(group).arg(count).arg(size);
    }
    void SetGroupSourceFolder(GroupId group, int32_t sourceFolder) override
    {
        calls << QStringLiteral("source %1 %2").arg(group).arg(sourceFolder);
    }

private:
    template <class T>
    static QString Optional(const std::optional<T>& value)
    {
        // The dereferenced value is formatted as a number, so T has to be numeric; text cells such
        // as Attr2 and Owner use value_or in the callers instead.
        return value ? QString::number(*value) : QStringLiteral("-");
    }
    GroupId m_groups = 0;
};

QByteArray Random(int count, QRandomGenerator& random)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // generate() gives 32 bits and the cast keeps the low eight, so each byte uses up one draw of
    // the shared generator.
    for (char& byte : bytes)
        byte = static_cast<char>(random.generate());
    return bytes;
}

// An MP3 file: an ID3v2 tag of `tagLength` bytes, the audio, and an ID3v1 tag when asked.
QByteArray Mp3(const QByteArray& audio, int tagLength, bool id3v1)
{
    // The length is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    QByteArray bytes("ID3\x03\x00\x00", 6);
    const int body = tagLength - 10;
    // ID3v2 stores the tag size without its ten header bytes, as four bytes of seven bits each,
    // highest first. A tagLength of 90 leaves a body of 80 and gives 00 00 00 50. A tagLength
    // below 10 would make the body negative.
    for (int shift : {21, 14, 7, 0})
        bytes.append(static_cast<char>((body >> shift) & 0x7F));
    bytes.append(QByteArray(body, 'p'));
    bytes.append(audio);
    // An ID3v1 tag is the last 128 bytes of a file: "TAG" and 125 more.
    if (id3v1)
        bytes.append(QByteArray("TAG") + QByteArray(125, 't'));
    return bytes;
}

// A JPEG file: an APP1 block of `metadata` bytes before the image data.
QByteArray Jpeg(const QByteArray& image, const QByteArray& metadata)
{
    // The start-of-image marker FF D8, then FF E1, which opens the APP1 block.
    QByteArray bytes("\xFF\xD8\xFF\xE1", 4);
    // The length field of a JPEG block counts its own two bytes but not the marker. "exif-a" has 6
    // bytes, so the field holds 8, written high byte first. It has 16 bits, so metadata can be at
    // most 65533 bytes long.
    const int length = metadata.size() + 2;
    bytes.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(metadata);
    // A start-of-scan marker whose block is empty apart from its length, then the image bytes,
    // then the end-of-image marker FF D9.
    bytes.append("\xFF\xDA\x00\x02", 4).append(image).append("\xFF\xD9", 2);
    return bytes;
}

// A tree of two source folders with many folders and a mix that every criterion and option meets:
// copies under other names and in other folders, same sizes with other bytes, large files, empty
// files, MP3 and JPEG files that differ only in their tags, hard links, a folder link, a ZIP archive
// of copies and two modification times. The same seed gives the same tree.
class GeneratedTree {
public:
    explicit GeneratedTree(quint32 seed)
    {
        // Every random choice below draws from this one generator. An added or removed draw shifts
        // the ones after it and so changes the rest of the tree.
        QRandomGenerator random(seed);
        const QStringList names{QStringLiteral("report"), QStringLiteral("Photo"), QStringLiteral("photo"),
                                QStringLiteral("notes_1"), QStringLiteral("data")};
        const QStringList extensions{QStringLiteral("txt"), QStringLiteral("bin"), QStringLiteral("TXT"), QString()};
        std::vector<QByteArray> contents;
        for (int i = 0; i < 12; ++i)
            contents.push_back(Random(static_cast<int>(random.bounded(1, 30000)), random));
        // Large enough for the walk to anticipate it far ahead.
        contents.push_back(Random(static_cast<int>(FolderWalk::FarAheadFileSize) + 4321, random));
        // The template for files of equal size and differing bytes: each use changes one byte of a
        // copy, so the size stays 9000.
        const QByteArray sameSize = Random(9000, random);
        for (int source = 0; source < 2; ++source) {
            const QString top = Source(source);
            for (int folder = 0; folder < 6; ++folder) {
                // Folder 4 becomes f1/g4: three upper folders hold two lower ones each. Both
                // sources get the same layout, so f0, f1 and f2 exist for the fixed files written
                // further down.
                const QString dir = top + QStringLiteral("/f%1/g%2").arg(folder % 3).arg(folder);
                QDir().mkpath(dir);
                for (int file = 0; file < 10; ++file) {
                    const QString name = names[static_cast<qsizetype>(random.bounded(names.size()))]
                                         + QString::number(random.bounded(3));
                    const QString ext = extensions[static_cast<qsizetype>(random.bounded(extensions.size()))];
                    // The file number comes last before the extension and differs within a folder,
                    // so no two passes of the loop write the same path, whichever name and
                    // extension were drawn.
                    const QString path = dir + u'/' + name + QString::number(file) + (ext.isEmpty() ? QString() : u'.' + ext);
                    QByteArray bytes;
                    // Of the five outcomes, 0 gives a near copy, 1 a small or empty file, and 2 to
                    // 4 a full copy from the pool of 13 contents, so about three files in five
                    // have a good chance of a duplicate.
                    switch (random.bounded(5)) {
                    case 0:
                        bytes = sameSize;
                        // The changed byte can lie anywhere in the 9000, so a comparison may meet
                        // the first difference early, late or in the last block. Two files that
                        // draw the same position are true duplicates.
                        bytes[static_cast<qsizetype>(random.bounded(sameSize.size()))] = 'x';
                        break;
                    case 1:
                        // Numbers 0 and 7 are the ones that can become empty, at most two per
                        // folder. The others get 1 to 199 random bytes.
                        bytes = file % 7 == 0 ? QByteArray() : Random(static_cast<int>(random.bounded(1, 200)), random);
                        break;
                    default:
                        bytes = contents[random.bounded(static_cast<quint32>(contents.size()))];
                        break;
                    }
                    // The two times lie 86400 seconds, one day, apart. They have the same time of
                    // day but different dates, so they still differ when times are compared to the
                    // day.
                    Write(path, bytes, random.bounded(2) ? 1700000000 : 1700086400);
                }
            }
            const QByteArray audio = contents[0];
            // The same audio with a 40-byte tag in front and 128 bytes behind, and with a 90-byte
            // tag alone. The files are 168 and 90 bytes longer than the audio, so they match
            // neither by size nor by content unless the tags are ignored.
            Write(top + QStringLiteral("/f0/song.mp3"), Mp3(audio, 40, true), 1700000000);
            Write(top + QStringLiteral("/f1/song copy.mp3"), Mp3(audio, 90, false), 1700000000);
            // The metadata has 6 and 11 bytes, so these two differ in size as well until the
            // metadata is ignored.
            Write(top + QStringLiteral("/f0/pic.jpg"), Jpeg(contents[1], "exif-a"), 1700000000);
            Write(top + QStringLiteral("/f2/pic2.jpeg"), Jpeg(contents[1], "exif-bbbbbb"), 1700000000);
            Write(top + QStringLiteral("/f0/linked.bin"), contents[4], 1700000000);
            // The second name is made after the file is written and shares its inode, so both
            // names have the same bytes, time and link count of 2.
            link(QFile::encodeName(top + QStringLiteral("/f0/linked.bin")).constData(),
                 QFile::encodeName(top + QStringLiteral("/f1/linked.bin")).constData());
            // A relative target is resolved from the folder that holds the link, so f2/../f0 leads
            // to f0 of the same source. A walk that follows it meets the files of f0 a second
            // time.
            symlink("../f0", QFile::encodeName(top + QStringLiteral("/f2/link-to-f0")).constData());
            // Members with the bytes of contents 2 and 3 can match plain files of the tree once
            // archives are scanned.
            WriteZip((top + QStringLiteral("/f1/copies.zip")).toStdString(),
                     {{"a/one.bin", contents[2]}, {"two.bin", contents[3]}, {"empty.txt", {}}});
        }
    }
    QString Source(int index) const { return m_dir.filePath(QStringLiteral("source%1").arg(index)); }

private:
    static void Write(const QString& path, const QByteArray& bytes, time_t modified)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        // Access and modification time, in that order. They are set after close(), because a later
        // flush of the written bytes would set the modification time to now.
        const struct timespec times[2] = {{modified, 0}, {modified, 0}};
        utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    }

    QTemporaryDir m_dir;
};

// The lines of the error log without their time stamps ("dd.MM.yyyy HH:mm:ss ").
QStringList ErrorLogLines(const QString& dataFolder)
{
    QFile file(dataFolder + QStringLiteral("/error.log"));
    QStringList lines;
    // A log that was not created counts as no lines, so a run without errors adds nothing to the
    // transcript.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << QStringLiteral("error.log: ") + line.mid(22);
    return lines;
}

// Everything a run leaves that a user can see, as text: result rows, counters and the lines of both logs.
QStringList Transcript(SearchSetup setup, const std::vector<SourceFolderChoice>& folders, int poolSize)
{
    QTemporaryDir dataFolder;
    // The data folder belongs to the whole process. A new one for each run keeps the error log of
    // an earlier run out of this transcript.
    Process().DataFolder = dataFolder.path();
    QTemporaryDir scratchParent;
    setup.TempFolder = scratchParent.path();
    ArchiveScratchFolder scratch;
    SearchParameters parameters = Init_Variablen(setup, scratch);
    const FilterSet filters = Init_FilterOptionen(setup, [] { return true; });
    SearchStatistics statistics;
    HeadlessRunControl control;
    RecordingLog log;
    NoComparisonView comparisonView;
    NoSearchProgressView view;
    NoArchiveExtractionView extraction;
    TranscriptSink sink;
    ContentComparer comparer(parameters.CompareBufferSizes, parameters.EndBlockSize, control, log, comparisonView);
    SearchRun run(parameters, filters, statistics, control, view, sink, comparer, log);
    // The pool size is the one setting that differs between compared runs. It is set before
    // begin(), as are the receiver and the lister below.
    run.walk().PoolSize = poolSize;
    ArchiveMembers archives(parameters, scratch, run.walk(), statistics, control, extraction, log);
    // The walk hands archives to the lister, and the lister hands their members back to the run.
    // Both objects refer to each other's parts, so they have to live until walkFiles() has
    // returned.
    archives.SetFileReceiver(run.memberReceiver());
    run.walk().SetArchiveLister(&archives);
    run.begin(folders);
    run.countFiles(QStringLiteral("description"));
    const SearchWalkOutcome outcome = run.walkFiles();
    // Rows, log lines and error log lines are joined as three blocks. The order inside each block
    // is compared, but not how rows and log lines interleave in time.
    QStringList transcript = sink.calls + log.lines + ErrorLogLines(dataFolder.path());
    transcript << QStringLiteral("checked %1 folders %2 total %3 groups %4 comparisons %5 archives %6 dups %7 bytes %8")
                      .arg(statistics.FilesChecked)
                      .arg(statistics.FoldersChecked)
                      .arg(statistics.FilesTotal)
                      .arg(statistics.Groups)
                      .arg(statistics.Comparisons)
                      .arg(statistics.Archives)
                      .arg(statistics.DuplicateFiles)
                      .arg(statistics.DuplicateBytes);
    for (const ResultSink::GroupId id : outcome.singleFolderGroups)
        transcript << QStringLiteral("single-folder group %1").arg(id);
    scratch.Remove();
    return transcript;
}

// The tree is built once and shared by the tests of this suite, so a test must leave its files
// unchanged. RunState is global and is set back before each test, so that a cancel left elsewhere
// does not end a run early.
class PoolEquivalence : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tree = new GeneratedTree(7); }
    static void TearDownTestSuite()
    {
        delete tree;
        tree = nullptr;
    }
    void SetUp() override { RunState = RunRunning; }

    std::vector<SourceFolderChoice> Sources() const
    {
        return {{tree->Source(0), true, true}, {tree->Source(1), true, true}};
    }
    // Compares a run of one worker with runs of more; the one-worker run must have found groups.
    void ExpectSameWithAnyPool(const SearchSetup& setup, const std::string& label, std::initializer_list<int> pools)
    {
        const QStringList one = Transcript(setup, Sources(), 1);
        // Two empty transcripts would be equal too, so the single-worker run has to show a result.
        // The blank after "group" matters: the counter line says "groups 0" even when nothing was
        // found.
        EXPECT_TRUE(one.join(u'\n').contains(QStringLiteral("group "))) << label;
        for (int pool : pools) {
            const QStringList many = Transcript(setup, Sources(), pool);
            EXPECT_EQ(one, many) << label << ", pool of " << pool;
        }
    }

    static GeneratedTree* tree;
};

GeneratedTree* PoolEquivalence::tree = nullptr;

TEST_F(PoolEquivalence, EveryCriteriaCombination)
{
    // Each bit switches one criterion on: mask 5 sets criteria 0 and 2. The loop starts at 1, so
    // the run without any criterion is left out.
    for (int mask = 1; mask < (1 << SearchCriterionCount); ++mask) {
        SearchSetup setup;
        for (int criterion = 0; criterion < SearchCriterionCount; ++criterion)
            setup.Criteria[static_cast<size_t>(criterion)] = (mask >> criterion) & 1;
        ExpectSameWithAnyPool(setup, "criteria mask " + std::to_string(mask), {4});
    }
}

TEST_F(PoolEquivalence, OptionsArchivesAndFilters)
{
    struct Case {
        const char* label;
        std::function<void(SearchSetup&)> change;
    };
    const std::vector<Case> cases{
        {"empty files left out", [](SearchSetup& s) { s.SkipEmptyFiles = true; }},
        {"folder links followed", [](SearchSetup& s) { s.SkipJunctions = false; }},
        {"ZIP members", [](SearchSetup& s) { s.ScanZip = true; }},
        {"MP3 tags and JPEG metadata ignored", [](SearchSetup& s) { s.IgnoreMp3Tags = s.IgnoreExif = true; }},
        {"times to the day, owner, attributes and links shown",
         [](SearchSetup& s) {
             // The modification time becomes a criterion here, so that leaving out the time of day
             // can affect the grouping and not just the shown cells.
             s.Criteria[CriterionModified] = 1;
             s.IgnoreTime = s.ShowOwner = s.ShowAttributes = s.ShowHardlinks = true;
         }},
        {"ignored characters and names", [](SearchSetup& s) {
             s.Criteria[CriterionName] = 1;
             s.IgnoreCharsEnabled = true;
             s.IgnoreCharsText = QStringLiteral("_1");
         }},
        {"different source folders only", [](SearchSetup& s) { s.DifferentSourceFoldersOnly = 1; }},
        {"size filter", [](SearchSetup& s) {
             s.SizeFilterEnabled = true;
             s.SizeFilterLimit1 = {QStringLiteral("5"), 1};
         }},
        {"file filter", [](SearchSetup& s) {
             s.FileFilter = {true, {{QStringLiteral("*.txt"), true}}, false, false, false};
         }},
        {"folder filter", [](SearchSetup& s) {
             // In the tree g1 lies under f1, and f2 holds g2 and g5, so one entry names a lowest
             // folder and the other a folder with folders below it.
             s.FolderFilter = {true, {{QStringLiteral("g1"), true}, {QStringLiteral("f2"), true}}, false, false, false};
         }},
        {"hard links left out", [](SearchSetup& s) { s.IgnoreHardlinks = true; }},
        {"no end block, small reads", [](SearchSetup& s) {
             s.CompareFileEndFirst = false;
             s.CompareBuffer = {QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("100"),
                                QStringLiteral("0")};
         }},
    };
    for (const Case& c : cases) {
        SearchSetup setup;
        // Size and content are set before change() runs, so a case adds its criterion to these
        // two. Each case takes three runs, with 1, 3 and 16 workers.
        setup.Criteria[CriterionSize] = setup.Criteria[CriterionContent] = 1;
        c.change(setup);
        ExpectSameWithAnyPool(setup, c.label, {3, 16});
    }
}

// A time outside the years 100 to 9999 is logged once, when the walk hands the file on, although the
// read-ahead is told of the file before. Only a file system with 64-bit times (tmpfs) keeps one.
TEST(PoolEquivalenceOfLogs, AnInvalidDateIsLoggedOnceWhateverThePool)
{
    QTemporaryDir folder(QStringLiteral("/dev/shm/zorvex-dates-XXXXXX"));
    if (!folder.isValid())
        GTEST_SKIP() << "no /dev/shm";
    const QByteArray bytes(5000, 'd');
    // The three files have the same size and bytes, so the dateless one is a candidate for
    // comparison like the others. Each QFile closes at the end of its pass, before the time is set
    // below.
    for (const char* name : {"a.bin", "b.bin", "dateless.bin"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QByteArray dateless = QFile::encodeName(folder.filePath(QStringLiteral("dateless.bin")));
    // 70,000,000,000 seconds are about 2218 years, which puts the file some 250 years before year
    // 1.
    const struct timespec times[2] = {{-70'000'000'000, 0}, {-70'000'000'000, 0}};
    struct stat st{};
    // A file system may accept the call and store a clamped time, so the stored value is read back
    // and compared before the test relies on it.
    if (utimensat(AT_FDCWD, dateless.constData(), times, 0) != 0 || stat(dateless.constData(), &st) != 0
        || st.st_mtim.tv_sec != times[1].tv_sec)
        GTEST_SKIP() << "the file system keeps no such time";
    RunState = RunRunning;
    SearchSetup setup;
    setup.Criteria[CriterionSize] = setup.Criteria[CriterionContent] = 1;
    const std::vector<SourceFolderChoice> sources{{folder.path(), true, true}};
    const QStringList one = Transcript(setup, sources, 1);
    // The single-worker run fixes the number of log lines at one; the comparison below then
    // carries that over to four workers.
    EXPECT_EQ(one.filter(QStringLiteral("error.log: ")).size(), 1) << one.join(u'\n').toStdString();
    EXPECT_EQ(Transcript(setup, sources, 4), one);
}

}  // namespace
