/*
 * Takes one duplicate search from the ticked folders to its closing figures. The folder list built
 * by begin() feeds two passes of the same FolderWalk: countFiles() totals the files, then
 * walkFiles() hands files to a FileGrouping that exists only during that pass. The passes and
 * summarise() share the caller's statistics object, so calling the steps out of order mixes
 * figures of different stages. The count also sizes the grouping and later shows whether more
 * files turned up.
 */
#include "search/SearchRun.h"

#include "core/RunState.h"
#include "core/ValueText.h"
#include "core/z_Translate.h"
#include "core/DiskName.h"
#include "platform/SystemFileSystems.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"
#include "platform/z_FilesystemShell.h"
#include "search/ContentReadAhead.h"
#include "search/SearchParameters.h"
#include "search/SearchProgressView.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder is opened only to obtain a descriptor for the check. One that cannot be opened
// answers false, so begin() does not reject it here.
bool OnSystemFileSystem(const QString& folder)
{
    const int fd = open(DiskName::toByteArray(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool system = SystemFileSystems::IsOnSystemFileSystem(fd);
    close(fd);
    return system;
}

}  // namespace

SearchRun::SearchRun(SearchParameters& parameters, const FilterSet& filters, SearchStatistics& statistics,
                     RunControl& control, SearchProgressView& view, ResultSink& sink, ContentReader& reader,
                     SearchLog& log)
    : m_parameters(parameters), m_statistics(statistics), m_view(view), m_sink(sink),
      m_reader(reader), m_control(control), m_log(log), m_walk(parameters, filters, statistics, control, view, log)
{
    // Registered before any grouping exists. This works because the receiver looks up m_grouping
    // at each call; a call outside walkFiles() would dereference an empty optional.
    m_walk.SetFileReceiver(fileReceiver());
}

// Defined here because the header only forward-declares ContentReadAhead, and unique_ptr needs the
// complete type to delete it.
SearchRun::~SearchRun() = default;

FolderWalk::FileReceiver SearchRun::fileReceiver()
{
    return [this](const CandidateFile& file) { return m_grouping->GetFiles_CheckFile(file); };
}

std::function<bool(const CandidateFile&)> SearchRun::memberReceiver()
{
    return [this](const CandidateFile& file) {
        // The grouping's answer is not used; a grown candidate list is the sign of a new head.
        // With 5 candidates before and 6 after the result is true, with 5 and 5 it is false.
        const size_t heads = m_grouping->candidates().Count();
        m_grouping->GetFiles_CheckFile(file);
        return m_grouping->candidates().Count() != heads;
    };
}

void SearchRun::begin(const std::vector<SourceFolderChoice>& folders)
{
    m_runStart = z_API_Helper_Functions::NowAsDouble();
    m_statistics.DuplicateFiles = 0;
    m_statistics.FilesChecked = 0;
    m_statistics.FoldersChecked = 0;
    RunState = RunRunning;
    m_walk.LastProgressTick = 0;
    // Cleared before the criterion check, so that its early return leaves an empty list and later
    // passes have no folder to enter.
    m_sourceFolders.clear();
    // Without a criterion every file would meet every other: such a run searches nothing.
    if (std::all_of(m_parameters.Criteria.begin(), m_parameters.Criteria.end(), [](uint8_t on) { return on == 0; })) {
        const QString message = z_Translate::TL(3626, QStringLiteral("Es ist kein Suchkriterium ausgewählt."));
        m_log.LogError(message);
        m_view.ShowStatus(message);
        return;
    }

    for (const SourceFolderChoice& row : folders) {
        if (!row.Checked)
            continue;
        const QString path = z_Filesystem::xRemoveBackslash(row.Path);
        // A rejected folder is logged and shown, but the run goes on with the others. Existence is
        // tested in both branches so that a missing folder gets its own message.
        if (z_Filesystem::xExistFolder_W(path) && OnSystemFileSystem(path)) {
            const QString message = z_Translate::TL(
                4760, QStringLiteral("Der Quellordner '%1' liegt auf einem Dateisystem des Systems (wie /proc oder "
                                     "/sys) und wird nicht durchsucht."),
                path);
            m_log.LogError(message);
            m_view.ShowStatus(message);
        } else if (z_Filesystem::xExistFolder_W(path)) {
            m_sourceFolders.push_back({path, static_cast<uint8_t>(row.IncludeSubfolders ? 1 : 0), 0, 0});
        } else {
            const QString message = z_Translate::TL(
                3681, QStringLiteral("Der Quellordner '%1' konnte nicht gefunden werden!"), path);
            m_log.LogError(message);
            m_view.ShowStatus(message);
        }
    }
    // Counts the accepted folders, not the ticked rows: three ticked with two rejected also leaves
    // one. Every group would then lie in a single folder and be listed for removal. The change is
    // made in the caller's parameters.
    if (m_sourceFolders.size() == 1)
        m_parameters.DifferentSourceFoldersOnly = 0;
}

bool SearchRun::countFiles(const QString& searchDescription)
{
    m_statistics.StartTime = z_API_Helper_Functions::NowAsDouble();
    log(QString(90, u'-'));
    log(z_Translate::TL(3682, QStringLiteral("START: %1"), searchDescription));
    log(z_Translate::TL(3683, QStringLiteral("Die Anzahl der Dateien wird ermittelt...")));
    m_walk.BeginPass();
    m_walk.SourceFolderCount = static_cast<int32_t>(m_sourceFolders.size());
    for (size_t i = 0; i < m_sourceFolders.size(); ++i) {
        m_walk.CurrentIncludeSubfolders = m_sourceFolders[i].IncludeSubfolders;
        m_walk.CurrentSourceFolder = static_cast<int32_t>(i + 1);
        int32_t folderCounter = 0;
        m_walk.CountFiles(m_sourceFolders[i].Path, folderCounter);
    }
    // Tested after the loop and before m_countedTotal is set, so a run that ends here keeps the
    // previous count.
    if (RunState != RunRunning)
        return false;
    log(z_Translate::TL(3684, QStringLiteral("Dateianzahl: %1"), m_statistics.FilesTotal));
    m_view.ShowStatus(QString());
    // A copy, because FilesTotal can still grow during the second pass and summarise() compares
    // the two.
    m_countedTotal = m_statistics.FilesTotal;
    return true;
}

SearchWalkOutcome SearchRun::walkFiles()
{
    // Only the comparer's own answers can be given ahead: a worker reads as it does.
    ContentReader* reader = &m_reader;
    // With another kind of reader, or without the content criterion, the cast or the test fails
    // and the grouping reads through m_reader directly.
    if (auto* comparer = dynamic_cast<ContentComparer*>(&m_reader); comparer && m_parameters.Has(CriterionContent)) {
        m_readAhead = std::make_unique<ContentReadAhead>(*comparer, m_walk.PoolSize, m_control, m_walk.readGate());
        reader = m_readAhead.get();
        m_walk.SetFileAnticipator([this](const CandidateFile& file, bool farAhead) {
            if (farAhead)
                m_grouping->anticipateFarAhead(file);
            else
                m_grouping->anticipate(file);
        });
    }
    m_grouping.emplace(m_parameters, *reader, m_sink, m_log, m_statistics);
    m_grouping->reserve(static_cast<size_t>(m_countedTotal));
    m_walk.BeginPass();
    for (size_t j = 0; j < m_sourceFolders.size(); ++j) {
        const SourceFolderEntry& entry = m_sourceFolders[j];
        // Zero-based here, matching the index in m_sourceFolders, whereas countFiles() numbers the
        // folders from 1.
        m_walk.CurrentSourceFolder = static_cast<int32_t>(j);
        log(z_Translate::TL(3685, QStringLiteral("Durchsuche: %1"), entry.Path));
        m_walk.CurrentIncludeSubfolders = entry.IncludeSubfolders;
        m_walk.GetFiles(entry.Path);
    }
    // Needs the live grouping, so it must come before the reset below.
    logSourceFolderTotals();

    SearchWalkOutcome outcome;
    const auto& groups = m_grouping->groups();
    if (m_parameters.DifferentSourceFoldersOnly == 1) {
        // A SourceFolder of -1 marks a group that is not confined to one folder; those stay.
        for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
            if (group->SourceFolder != -1)
                outcome.singleFolderGroups.push_back(group->Id);
        }
    }
    // With 12 groups and 5 of them listed, 7 are kept. When the option is off the list is empty
    // and all 12 count.
    outcome.groupsKept = static_cast<int64_t>(groups.size() - outcome.singleFolderGroups.size());
    // The grouping and its candidates live for the walk only; it reads through the read-ahead, so it
    // goes first.
    m_grouping.reset();
    // The anticipator dereferences m_grouping, which is now empty, so it must not stay registered.
    m_walk.SetFileAnticipator(nullptr);
    if (m_readAhead) {
        // Fetched before the reset, since the counters come from the object about to be destroyed.
        m_readAheadCounters = m_readAhead->WorkerCounters();
        m_readAhead.reset();
    }
    return outcome;
}

void SearchRun::logSourceFolderTotals()
{
    const auto& counts = m_grouping->sourceFolderCounts();
    for (size_t j = 0; j < m_sourceFolders.size(); ++j) {
        SourceFolderEntry& entry = m_sourceFolders[j];
        // The grouping's counts may be shorter than the folder list; folders beyond its end keep
        // the zeros from begin().
        if (j < counts.size()) {
            entry.Duplicates = counts[j].Files;
            entry.DuplicateBytes = counts[j].Bytes;
        }
        log(z_Translate::TL(4100, QStringLiteral("%1 Duplikate mit %3 in Quellordner '%2' gefunden"),
                            entry.Duplicates, entry.Path,
                            z_API_Helper_Functions::FormatByteSize(z_API_Helper_Functions::UnitBytes,
                                                                  entry.DuplicateBytes, true, false)));
    }
}

SearchSummary SearchRun::summarise(int64_t groupsKept)
{
    // Times are in days, hence the factor 86400: a difference of 0.0015 gives 129.6, rounded to
    // 130 seconds.
    const int64_t seconds = std::llround((z_API_Helper_Functions::NowAsDouble() - m_runStart) * 86400.0);
    SearchSummary result;
    result.elapsed = z_Translate::TL(3686, QStringLiteral("Zeitaufwand: %1"), clockText(seconds, 2));
    result.nothingFound = groupsKept <= 0;
    const SearchStatistics& s = m_statistics;
    if (s.FilesTotal > m_countedTotal)
        log(z_Translate::TL(4037, QStringLiteral("Überprüfte Dateien: %1"), s.FilesTotal));

    // Decided by the caller's groupsKept, not by the Groups counter, so a search whose groups were
    // all removed afterwards reports no duplicates.
    if (result.nothingFound) {
        result.summary = z_Translate::TL(
            3687, QStringLiteral("Es wurden %1 Ordner und %2 Dateien durchsucht und keine Duplikate gefunden."),
            s.FoldersChecked, s.FilesChecked);
    } else {
        // Files that appeared after the count can leave the total at 0.
        const int64_t percent = s.FilesTotal > 0 ? static_cast<int64_t>(std::floor(
                                                       s.DuplicateFiles / (static_cast<double>(s.FilesTotal) / 100)))
                                                 : 0;
        // The percentage is rounded down: 7 duplicates among 300 files give 7 / 3.0 = 2.33, shown
        // as 2.
        result.summary = z_Translate::TL(3688, QStringLiteral("Duplikate: %1 (%2%) (%3)"), s.DuplicateFiles, percent,
                                         z_API_Helper_Functions::FormatByteSizeAuto(s.DuplicateBytes, true));
        log(z_Translate::TL(4038, QStringLiteral("Gruppen: %1"), s.Groups));
    }
    log(z_Translate::TL(4051, QStringLiteral("Durchsuchte Archive: %1"), s.Archives));
    log(result.summary);
    log(result.elapsed);
    return result;
}
