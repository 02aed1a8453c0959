/*
 * Runs a complete search over a small tree in which a plain file, a ZIP member and a RAR member
 * hold the same bytes, and checks that the three end up in one group. The walk sends plain files
 * straight to the grouping and archives to the lister, whose members then enter the same grouping.
 * The objects are wired by hand, and both receivers and the lister are in place before GetFiles
 * starts the walk.
 */
#include "ArchiveTestSupport.h"
#include "RecordingResultSink.h"

#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/FileGrouping.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

// The same seed gives the same bytes, so a failing run can be repeated.
QByteArray Random(int count, quint32 seed)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.generate());
    return bytes;
}

// A whole walk over a tree with archives: the walk files plain files and hands the archives to the
// listers, whose members reach the same grouping and content comparison.
TEST(ArchiveSearch, MembersOfZipAndRarArchivesGroupWithTheirPlainCopy)
{
    QTemporaryDir tree;
    const QString src = tree.filePath(QStringLiteral("src"));
    QDir().mkpath(src + QStringLiteral("/sub"));
    const QByteArray data = Random(20000, 1);
    // Kept outside src so the walk does not meet this copy; rar also runs in this folder, which
    // lets it store the bare name "data.bin".
    Fixture staging;
    staging.Write(QStringLiteral("data.bin"), data);
    QFile::copy(staging.Folder() + QStringLiteral("/data.bin"), src + QStringLiteral("/data.bin"));
    QFile other(src + QStringLiteral("/other.bin"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // As long as data.bin but from another seed: size alone would group the two, so only the
    // content comparison keeps this file out.
    other.write(Random(20000, 2));
    other.close();
    ASSERT_TRUE(WriteZip((src + QStringLiteral("/sub/copy.zip")).toStdString(), {{"inner/data.bin", data}}));
    if (!RunRar(staging.Folder(), {src + QStringLiteral("/copy.rar"), QStringLiteral("data.bin")}))
        GTEST_SKIP() << "the rar tool is needed to make the fixture (scripts/install-deps)";

    QTemporaryDir scratchParent;
    ArchiveScratchFolder scratch;
    SearchParameters parameters;
    parameters.Criteria[CriterionSize] = parameters.Criteria[CriterionContent] = 1;
    // Both derivations read Criteria, so the criteria have to be set first.
    parameters.GroupMode = DeriveGroupMode(parameters.Criteria);
    parameters.CellFlags = DeriveResultCellFlags(parameters.Criteria, parameters.GroupMode, false, false, false);
    parameters.ScanZip = parameters.ScanRar = true;
    parameters.ArchiveTempFolder = scratch.Prepare(scratchParent.path());
    parameters.CompareBufferSizes = ClampedBufferSizes({10000, 100000, 10000});

    FilterSet filters;
    SearchStatistics statistics;
    HeadlessRunControl control;
    NoSearchProgressView progress;
    NoArchiveExtractionView extraction;
    NoComparisonView comparison;
    RecordingLog log;
    RecordingResultSink sink;
    ContentComparer comparer(parameters.CompareBufferSizes, 0, control, log, comparison);
    FileGrouping grouping(parameters, comparer, sink, log, statistics);
    FolderWalk walk(parameters, filters, statistics, control, progress, log);
    ArchiveMembers members(parameters, scratch, walk, statistics, control, extraction, log);
    walk.SetFileReceiver([&](const CandidateFile& file) { return grouping.GetFiles_CheckFile(file); });
    members.SetFileReceiver([&](const CandidateFile& file) {
        // The answer tells the lister whether the member's copy is still needed; a changed
        // candidate count is taken as the sign that the grouping kept the member.
        const size_t heads = grouping.candidates().Count();
        grouping.GetFiles_CheckFile(file);
        return grouping.candidates().Count() != heads;
    });
    // The lister needs the walk in its constructor, so the walk can be given its lister only
    // afterwards.
    walk.SetArchiveLister(&members);
    walk.BeginPass();
    walk.GetFiles(src);

    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'\n').toStdString();
    EXPECT_EQ(statistics.Archives, 2);
    ASSERT_EQ(sink.groups.size(), 1U);
    std::vector<std::pair<ArchiveKind, QString>> files;
    // A missing PathA is written as empty text, so a member at the archive's root reads
    // "copy.rar||data.bin".
    for (const FileRowData& file : sink.groups[0].files)
        files.emplace_back(file.Archiv, file.Path + u'|' + file.PathA.value_or(QString()) + u'|' + file.Text);
    // Sorting, by kind first, frees the check from the order in which the walk found the files.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::pair<ArchiveKind, QString>>{
                         {ArchiveKind::PlainFile, src + QStringLiteral("||data.bin")},
                         {ArchiveKind::ZipMember, src + QStringLiteral("/sub/copy.zip|inner|data.bin")},
                         {ArchiveKind::RarMember, src + QStringLiteral("/copy.rar||data.bin")}}));
}

}  // namespace
