#pragma once

#include "persistence/ResultRowCodec.h"

#include <QString>

class ResultRows;
class ResultViewHooks;
class SavedResultWindow;
struct SearchParameters;
struct SavedResultSidecar;

// The result window's saving and opening of a result (the window forwards its procedures of the
// same names): the rows go into the row file, the counters, the source folders, the summary and the
// criteria into the sidecar, both in the result folder.
class SavedSearchResult {
public:
    SavedSearchResult(ResultRows& rows, SearchParameters& parameters, ResultViewHooks& status,
                      SavedResultWindow& window);

    // The row file's name (name + ".zsr2", no folder) of the result the window shows or is to open;
    // empty after a search that was never saved.
    QString ReportFileName;

    // Saves the shown result; saveAs false reuses ReportFileName and asks only without one. Esc
    // cancels; an earlier pair of the name stays whole after a cancel or a failure. True when the
    // result is in its pair (or there was no group to save); false after a cancel or a failure.
    bool Report_Speichern(bool saveAs);
    // Opens the pair named by ReportFileName into the empty grid. A damaged pair, a cancel or a read
    // failure leaves an empty grid with zero counters, never part of a result.
    void Report_Laden();

    // The per-row step of both loops; by default the rows' progress pacer (progress, events, RunState).
    void SetStep(ResultRowCodec::Step step) { m_step = std::move(step); }

private:
    QString baseName() const;
    void applySidecar(const SavedResultSidecar& sidecar);
    void emptyResult();
    // Shows why the pair cannot be opened; the detail goes to the log.
    void refuse(const QString& name, const QString& detail);

    ResultRows& m_rows;
    SearchParameters& m_parameters;
    ResultViewHooks& m_status;
    SavedResultWindow& m_window;
    ResultRowCodec::Step m_step;
};
