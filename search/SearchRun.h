#pragma once

#include "search/FileGrouping.h"
#include "search/FolderWalk.h"
#include "search/ResultSink.h"
#include "search/SearchLog.h"
#include "search/SearchProgressView.h"
#include "search/SearchTypes.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class ContentReader;
class RunControl;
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

// What the run needs of the result window around it: its panel (the progress view), busy mode, the
// grid's root, group removal and level sorts, the size unit, the per-folder menus and the message
// box. The engine keeps its own group table and never reads the grid back.
class SearchRunWindow : public SearchProgressView {
public:
    // SetAppTitle; the window keeps the caption it set (m_Caption) and puts it back with RestoreTitle.
    virtual void SetAppTitle() = 0;
    virtual void RestoreTitle() = 0;
    // Busy mode with the search panel, and its end.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    // The captions of the chosen criteria joined by " + ".
    virtual QString GetSearchDescription() = 0;
    // Ticks or clears the low-priority box of the panel; clearing restores the normal priority.
    virtual void SetLowPriority(bool low) = 0;
    virtual void SetSkipButtonEnabled(bool enabled) = 0;
    virtual void Report_Create_Root_Node() = 0;
    // Adds source folder `index` to the eight per-folder drop-downs.
    virtual void Start_CreateSourceFolderMenu(int32_t index, const QString& path) = 0;
    // Removes a group row with its files without refreshing the display; lowers DuplicateFiles,
    // DuplicateBytes and the selection counters.
    virtual void Report_RemoveGroup(ResultSink::GroupId group) = 0;
    // Switches to the size unit saved as [Optionen] FormatSize (nothing when it is in force).
    virtual void ApplySavedSizeUnit() = 0;
    // lblFehlermeldung and the message pane, repainted at once.
    virtual void ShowSortMessage(const QString& text) = 0;
    // Sorts the rows of level 1 (groups) or 2 (files within each group) once, stably, by the level's
    // sort settings.
    virtual void SortLevel(int level) = 0;
    virtual void ExpandRoot() = 0;
    virtual void ShowDupCount() = 0;
    virtual void Report_Resize_Columns() = 0;
    // The grid's Tag: the summary a saved result keeps.
    virtual void SetResultSummary(const QString& summary) = 0;
    virtual void InformationBox(const QString& text) = 0;
};

// One search from the checked source folders to the filled, sorted result (frmDuplikateSuchen.Start):
// count, walk with grouping and content comparison, post-filter, sort, totals and the log lines.
class SearchRun {
public:
    SearchRun(SearchParameters& parameters, const FilterSet& filters, SearchStatistics& statistics,
              RunControl& control, SearchRunWindow& window, ResultSink& sink, ContentReader& reader, SearchLog& log);

    // True when the window is to close: cancelled while counting, or nothing found. `lowPriority`
    // is the main window's priority box.
    bool Start(const std::vector<SourceFolderChoice>& folders, bool lowPriority);

    const std::vector<SourceFolderEntry>& SourceFolderList() const { return m_sourceFolders; }
    FolderWalk& Walk() { return m_walk; }
    // Files one file into the run's grouping (GetFiles_CheckFile); the archive listers file members
    // through it as the walk files files. Called during the walk only.
    FolderWalk::FileReceiver FileReceiver();

    // "hh:mm:ss" of whole seconds, hours at least two digits.
    static QString DurationText(int64_t seconds);

private:
    bool Run(const std::vector<SourceFolderChoice>& folders, bool lowPriority);
    void BuildSourceFolderList(const std::vector<SourceFolderChoice>& folders);
    bool CountAll();
    void WalkAll();
    void LogSourceFolderTotals();
    int64_t RemoveSingleFolderGroups();
    void Sort();
    void Summarise(double runStart, int64_t countedTotal, int64_t groupsKept, bool& closeWindow);
    void Log(const QString& text) { m_log.Log(text, false, false); }

    SearchParameters& m_parameters;
    SearchStatistics& m_statistics;
    RunControl& m_control;
    SearchRunWindow& m_window;
    ResultSink& m_sink;
    ContentReader& m_reader;
    SearchLog& m_log;
    FolderWalk m_walk;
    std::optional<FileGrouping> m_grouping;
    std::vector<SourceFolderEntry> m_sourceFolders;
};
