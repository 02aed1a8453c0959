#pragma once

#include "results/SearchPanelText.h"
#include "search/SearchProgressView.h"
#include "search/SearchRun.h"

#include <QString>
#include <cstdint>
#include <vector>

class ResultRows;
class RunControl;
struct SearchParameters;

// What a search needs of the result window's widgets: its title, busy mode, the search panel, the
// per-folder menus and the column fit. The window words the engine's figures with
// progressPanelTexts; tests and the benchmark record or ignore the calls.
class SearchWindowHooks : public SearchProgressView {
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
    // Adds source folder `index` to the eight per-folder drop-downs.
    virtual void Start_CreateSourceFolderMenu(int32_t index, const QString& path) = 0;
    // The panel's labels and bar; the window title becomes Prozent, " - " and the window's caption.
    virtual void ShowPanel(const SearchPanelTexts& texts) = 0;
    // lblFehlermeldung and the message pane, repainted at once.
    virtual void ShowSortMessage(const QString& text) = 0;
    // Report_Resize_Columns(False).
    virtual void Report_Resize_Columns() = 0;

    void ShowProgress(const SearchProgress& progress) final { ShowPanel(progressPanelTexts(progress)); }
};

// One search into the result rows (frmDuplikateSuchen.Start): the engine's steps in order, and
// between them the window's: busy mode, the root row, the per-folder menus, the removal of the
// post-filter's groups, the saved size unit, the level sorts, the expanded root, the totals, the
// column fit, the summary in the status pane and the grid's Tag, and the box when nothing was found.
// `search` must show its progress through `window`.
class SearchResultRun {
public:
    SearchResultRun(SearchRun& search, ResultRows& rows, SearchWindowHooks& window, RunControl& control,
                    const SearchParameters& parameters, SearchStatistics& statistics);

    // True when the window is to close: cancelled while counting, or nothing found; false after a
    // reported error too. `lowPriority` is the main window's priority box.
    bool Start(const std::vector<SourceFolderChoice>& folders, bool lowPriority);

private:
    bool run(const std::vector<SourceFolderChoice>& folders, bool lowPriority);
    void applySavedSizeUnit();
    void sortLevel(int level, const QString& message);

    SearchRun& m_search;
    ResultRows& m_rows;
    SearchWindowHooks& m_window;
    RunControl& m_control;
    const SearchParameters& m_parameters;
    SearchStatistics& m_statistics;
};
