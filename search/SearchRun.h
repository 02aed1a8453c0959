#pragma once

#include "search/ContentComparer.h"
#include "search/FileGrouping.h"
#include "search/FolderWalk.h"
#include "search/ResultSink.h"
#include "search/SearchLog.h"
#include "search/SearchTypes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContentReadAhead;
class ContentReader;
class RunControl;
class SearchProgressView;
struct FilterSet;
struct SearchParameters;

// A row of the main window's source-folder grid as the run reads it.
struct SourceFolderChoice {
    QString Path;
    bool Checked = false;
    bool IncludeSubfolders = true;
};

// A source folder of the run.
struct SourceFolderEntry {
    QString Path;  // without trailing "/"
    uint8_t IncludeSubfolders = 1;
    int32_t Duplicates = 0;
    int64_t DuplicateBytes = 0;
};

// What the walk leaves for the window's closing steps.
struct SearchWalkOutcome {
    // With DifferentSourceFoldersOnly: the groups whose files all lie in one source folder, last to
    // first, for the window to remove.
    std::vector<ResultSink::GroupId> singleFolderGroups;
    // The groups that stay.
    int64_t groupsKept = 0;
};

// The closing figures of a run, worded.
struct SearchSummary {
    QString summary;  // ResultSummary
    QString elapsed;  // "Zeitaufwand: hh:mm:ss", from begin() on
    bool nothingFound = false;
};

// The engine's steps of one search (frmDuplikateSuchen.Start): the source folders, the count, the
// walk with grouping and content comparison, and the closing figures, with their log lines. The
// window takes its own steps in between (title, busy mode, post-filter removal, sort, summary shown)
// and calls them in this order: begin, countFiles, walkFiles, summarise.
class SearchRun {
public:
    SearchRun(SearchParameters& parameters, const FilterSet& filters, SearchStatistics& statistics,
              RunControl& control, SearchProgressView& view, ResultSink& sink, ContentReader& reader, SearchLog& log);
    ~SearchRun();

    // Starts the run's clock and counters and takes the checked folders that exist as the source
    // folders; with one of them DifferentSourceFoldersOnly is off for the run. Without a criterion
    // it takes none, logged.
    void begin(const std::vector<SourceFolderChoice>& folders);
    // Sets StartTime, logs the start with the window's description of the criteria and counts. False
    // when the run ends here: cancelled, or a pause still in force.
    bool countFiles(const QString& searchDescription);
    // Walks every source folder (after a cancel the rest are entered and left at once), logs each
    // one's duplicates and lets the candidates go.
    SearchWalkOutcome walkFiles();
    // Logs the closing lines once the window has sorted.
    SearchSummary summarise(int64_t groupsKept);

    const std::vector<SourceFolderEntry>& SourceFolderList() const { return m_sourceFolders; }
    // What the pool's read-ahead read in the last walk (the window's own reader counts the rest).
    const ComparisonCounters& readAheadCounters() const { return m_readAheadCounters; }
    FolderWalk& walk() { return m_walk; }
    // Groups one file (GetFiles_CheckFile): the walk hands files to it, the archive listers their
    // members. Called during the walk only.
    FolderWalk::FileReceiver fileReceiver();
    // Groups one archive member the same way; true when the grouping keeps it as a head, whose
    // extracted copy later comparisons read.
    std::function<bool(const CandidateFile&)> memberReceiver();

private:
    void logSourceFolderTotals();
    void log(const QString& text) { m_log.Log(text, false, false); }

    SearchParameters& m_parameters;
    SearchStatistics& m_statistics;
    SearchProgressView& m_view;
    ResultSink& m_sink;
    ContentReader& m_reader;
    RunControl& m_control;
    SearchLog& m_log;
    FolderWalk m_walk;
    std::unique_ptr<ContentReadAhead> m_readAhead;  // for the walk, where the reader is the comparer
    ComparisonCounters m_readAheadCounters;
    std::optional<FileGrouping> m_grouping;
    std::vector<SourceFolderEntry> m_sourceFolders;
    double m_runStart = 0;
    int64_t m_countedTotal = 0;
};
