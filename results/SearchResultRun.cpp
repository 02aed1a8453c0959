/*
 * Drives one search from the first panel text to the finished result list. It begins the search,
 * counts the files, walks them, then removes unwanted groups, applies the saved size unit, sorts
 * and shows the summary. If counting reports false, the whole result part is skipped and only
 * priority and title are restored. The return value tells the caller whether to close the window.
 */
#include "results/SearchResultRun.h"

#include "core/MsgBox.h"
#include "core/RunState.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "results/ResultRows.h"
#include "results/SearchResultSink.h"
#include "search/RunControl.h"
#include "search/SearchParameters.h"

using z_Translate::TL;

SearchResultRun::SearchResultRun(SearchRun& search, ResultRows& rows, SearchWindowHooks& window, RunControl& control,
                                 const SearchParameters& parameters, SearchStatistics& statistics)
    : m_search(search), m_rows(rows), m_window(window), m_control(control), m_parameters(parameters),
      m_statistics(statistics)
{
}

bool SearchResultRun::Start(const std::vector<SourceFolderChoice>& folders, bool lowPriority)
{
    return ZxTrap("Start", "frmDuplikateSuchen", [&] { return run(folders, lowPriority); },
                  m_statistics.StartTime, m_statistics.DuplicateFiles, m_statistics.FilesChecked,
                  m_statistics.FoldersChecked, RunState, static_cast<int32_t>(folders.size()));
}

bool SearchResultRun::run(const std::vector<SourceFolderChoice>& folders, bool lowPriority)
{
    m_window.SetAppTitle();
    m_window.ShowPanel(startPanelTexts(m_statistics.FilesTotal));
    m_search.begin(folders);
    m_control.RefreshNow();
    m_window.DisableControls();
    if (lowPriority)
        m_window.SetLowPriority(true);

    // Stays true when counting returns false; after a full run it is true only if nothing was
    // found.
    bool closeWindow = true;
    if (m_search.countFiles(m_window.GetSearchDescription())) {
        // The root has to exist before the result steps below, which expand it and write the
        // totals into it.
        m_rows.Report_Create_Root_Node();
        m_window.SetSkipButtonEnabled(m_parameters.Has(CriterionContent));
        const SearchWalkOutcome outcome = m_search.walkFiles();
        m_window.SetSkipButtonEnabled(false);
        const std::vector<SourceFolderEntry>& sourceFolders = m_search.SourceFolderList();
        for (size_t j = 0; j < sourceFolders.size(); ++j)
            m_window.Start_CreateSourceFolderMenu(static_cast<int32_t>(j), sourceFolders[j].Path);
        // These groups go before the unit change and the sorts, so no work is spent on them. The
        // counts are not shown each time, as ShowDupCount follows once below.
        for (const ResultSink::GroupId group : outcome.singleFolderGroups)
            m_rows.Report_RemoveGroup(SearchResultSink::rowOf(group), false);

        applySavedSizeUnit();
        sortLevel(RowLevelGroup, TL(4055, QStringLiteral("Bitte warten, die Gruppen werden sortiert...")));
        sortLevel(RowLevelFile, TL(4058, QStringLiteral("Bitte warten, der Inhalt der Gruppen wird sortiert...")));
        TreeGridStore& grid = m_rows.Grid();
        grid.setExpanded(grid.firstChild(NoRow), true);
        m_window.EnableControls();
        m_rows.ShowDupCount();
        m_window.Report_Resize_Columns();

        const SearchSummary summary = m_search.summarise(outcome.groupsKept);
        m_window.ShowStatus(summary.summary + QStringLiteral("     ") + summary.elapsed);
        // The tag keeps the summary without the elapsed time that the status line adds.
        grid.setTag(summary.summary);
        if (summary.nothingFound)
            MsgBox::Show(summary.summary, MsgBox::Information);
        closeWindow = summary.nothingFound;
    }

    // Runs on both paths, and also when the priority was never lowered.
    m_window.SetLowPriority(false);
    m_window.RestoreTitle();
    return closeWindow;
}

// [Optionen] FormatSize; a value that is no unit of the commands leaves the unit in force.
void SearchResultRun::applySavedSizeUnit()
{
    bool isNumber = false;
    const int32_t saved = modMain::GetSettings(QStringLiteral("Optionen"), QStringLiteral("FormatSize"),
                                               QString::number(m_rows.m_SizeUnit))
                              .trimmed()
                              .toInt(&isNumber);
    // A saved "2" selects MB, while "4", "-1" or "abc" fall back to the unit in force. TB is
    // outside the range because the commands end at GB.
    const bool known = isNumber && saved >= SizeBytes && saved <= SizeGB;
    m_rows.Report_ChangeFileSize(known ? saved : m_rows.m_SizeUnit);
}

void SearchResultRun::sortLevel(int level, const QString& message)
{
    m_window.ShowSortMessage(message);
    // Refreshes at once so that the message can appear before the sort, which runs in a single
    // call.
    m_control.RefreshNow();
    m_rows.Grid().sortLevel(level);
}
