/*
 * Stores the rows shown in the result grid as a pair of files, a row file and a sidecar, and fills
 * the grid again from such a pair. Saving writes the rows through a PairWriter first and commits
 * them together with the sidecar text last. Opening goes the other way: the sidecar is parsed
 * first because it holds the record count the row reader needs, and the counts found in the rows
 * are then held against it. Both run inside ZxTrap, with a scope guard that brings the window back
 * to its normal state on every later exit, and both report each row to the same step function,
 * which can stop them.
 */
#include "persistence/SavedSearchResult.h"

#include "core/ProcessState.h"
#include "core/MsgBox.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "dialogs/cCommonDialog.h"
#include "persistence/FileError.h"
#include "persistence/SavedResultFiles.h"
#include "persistence/SavedResultSidecar.h"
#include "persistence/SavedResultWindow.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"
#include "results/ResultRows.h"
#include "search/SearchParameters.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";
// Far above any sidecar: a hundred folders of the longest paths.
constexpr qint64 MaxSidecarBytes = 16 << 20;

}  // namespace

// Keeps references only, so the four objects must outlive this one. The default step also captures
// rows by reference; SetStep replaces it.
SavedSearchResult::SavedSearchResult(ResultRows& rows, SearchParameters& parameters, ResultViewHooks& status,
                                     SavedResultWindow& window)
    : m_rows(rows), m_parameters(parameters), m_status(status), m_window(window),
      m_step([&rows](int64_t done, int64_t total) { return rows.Progress().Step(done, total); })
{
}

// Strips just the known extension when it is there, so dots in the name survive: "Fotos 1.2.zsr2"
// gives "Fotos 1.2". The test is case-sensitive; a name with another ending goes through the
// general file name helper.
QString SavedSearchResult::baseName() const
{
    const QStringView extension(SavedResultFiles::RowFileExtension);
    return ReportFileName.endsWith(extension) ? ReportFileName.chopped(extension.size())
                                              : z_Filesystem::xGetFileNameWithoutExtension(ReportFileName);
}

// A return inside the trapped body leaves only that body, so the outcome travels in saved: it
// stays false on a cancel or an exception and becomes true when there is no group or after the
// commit.
bool SavedSearchResult::Report_Speichern(bool saveAs)
{
    bool saved = false;
    QString rowFile;
    QString name;
    int64_t rowIndex = 0;
    int64_t rowCount = 0;
    ZxTrap("Report_Speichern", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        grid.setDefaultNumbering();
        // The root row counts too, so 0 or 1 means there is no group: the call then succeeds
        // without a dialog and without a file.
        rowCount = grid.rowCount();
        // Without a group there is nothing that could be lost.
        saved = rowCount < 2;
        if (saved)
            return;

        // The dialog appears for "save as" or when the result has no name yet; otherwise the pair
        // of the known name is written again without asking.
        if (saveAs || ReportFileName.isEmpty()) {
            QString file;
            QString title;
            QString filter = QStringLiteral("(*.zsr2)|*.zsr2");
            int32_t filterIndex = 1;
            int32_t flags = 0;
            cCommonDialog dialog;
            if (!dialog.VBGetSaveFileName(file, title, true, filter, filterIndex, Process().ResultFolder, QString(),
                                          QString(), m_window.DialogOwner(), flags))
                return;
            // Only the name counts: the pair always lies in the result folder.
            name = z_Filesystem::xGetFileNameWithoutExtension(file);
            // An empty base name is treated like a cancelled dialog: ReportFileName stays as it
            // was and nothing is written.
            if (name.isEmpty())
                return;
            ReportFileName = name + SavedResultFiles::RowFileExtension;
        } else {
            name = baseName();
        }
        const QString folder = Process().ResultFolder;
        // This path is only for error reports; the writer works from folder and name.
        rowFile = SavedResultFiles::RowFilePath(folder, name);

        m_status.SetPaneText(1, TL(3736, QStringLiteral("Bitte warten, das Suchergebnis wird gespeichert...")) +
                                    Process().TextEscCancel);
        // The current row moves to the root while the rows are written; the guard below puts it
        // back, or selects nothing if that row no longer exists.
        const RowId current = grid.currentRow();
        grid.setCurrentRow(grid.firstChild(NoRow));
        m_status.EnterBusyMode();
        // Lets the window paint the waiting text before the long loop starts.
        QCoreApplication::processEvents();
        // Runs on success, cancel and exception alike, so busy mode and the waiting text cannot
        // outlast the save.
        const auto closing = qScopeGuard([&] {
            grid.setCurrentRow(grid.isLive(current) ? current : NoRow);
            m_window.SetAppTitle();
            m_status.SetPaneText(1, QString());
            m_status.LeaveBusyMode();
        });
        m_rows.Progress().Restart();

        SavedResultFiles::PairWriter writer(folder, name);
        if (!writer.Open())
            throw FileError("Report_Speichern", writer.Error(), writer.FailedPath());
        // The wrapper notes the row reached in rowIndex for the trap, then hands on the step's
        // answer, which decides whether the codec goes on or ends with Stopped.
        const ResultRowCodec::Result written =
            ResultRowCodec::Write(grid, writer.Rows(), [&](int64_t done, int64_t total) {
                rowIndex = done;
                return m_step(done, total);
            });
        // A cancel leaves no file behind: the rows went to a temporary file.
        if (written.outcome == ResultRowCodec::Outcome::Stopped)
            return;
        if (written.outcome == ResultRowCodec::Outcome::Failed)
            throw FileError("Report_Speichern", errno != 0 ? errno : EIO, rowFile);

        SavedResultSidecar sidecar;
        sidecar.DuplicateFiles = m_rows.DuplicateFiles;
        sidecar.SelectedFiles = m_rows.m_AnzDuplikateSelected;
        sidecar.GroupMode = m_rows.GroupMode;
        sidecar.SourceFolders = m_window.SourceFolderCaptions();
        sidecar.Summary = grid.tag();
        // Reduces each criterion to 0 or 1: any nonzero value is stored as 1 and is also opened as
        // 1.
        for (int k = 0; k < SavedResultSidecar::StoredCriteria; ++k)
            sidecar.Criteria[k] = m_parameters.Criteria[k] != 0;
        sidecar.DuplicateBytes = m_rows.DuplicateBytes;
        sidecar.SelectedBytes = m_rows.m_FilesizeSelected;
        // The count taken before the write, root included. Report_Laden passes it to the row
        // reader as the number of records to expect.
        sidecar.RecordCount = static_cast<int32_t>(rowCount);
        // The sidecar goes in only now, after all rows were written, and saved turns true only
        // once the commit succeeded.
        if (!writer.Commit(sidecar.Format()))
            throw FileError("Report_Speichern", writer.Error(), writer.FailedPath());
        saved = true;
    }, rowFile, name, rowIndex, rowCount);
    return saved;
}

// Expects a sidecar that Parse accepted and a grid already cleared. It runs before the rows are
// read.
void SavedSearchResult::applySidecar(const SavedResultSidecar& sidecar)
{
    m_rows.DuplicateFiles = sidecar.DuplicateFiles;
    m_rows.m_AnzDuplikateSelected = sidecar.SelectedFiles;
    // The group mode is kept in two places that must agree, and it must be set before
    // Init_Treeview_Columns, which picks the titles by it.
    m_rows.GroupMode = sidecar.GroupMode;
    m_parameters.GroupMode = sidecar.GroupMode;
    m_window.Init_Treeview_Columns();
    // Numbered from 0 as a search numbers them, so each entry's command id and the window's list of
    // source folders agree with a search's.
    for (qsizetype i = 0; i < sidecar.SourceFolders.size(); ++i)
        m_window.Start_CreateSourceFolderMenu(static_cast<int32_t>(i), sidecar.SourceFolders[i]);
    m_rows.Grid().setTag(sidecar.Summary);
    // The hard-link criterion is not stored: it keeps the value of the current set-up.
    for (int k = 0; k < SavedResultSidecar::StoredCriteria; ++k)
        m_parameters.Criteria[k] = sidecar.Criteria[k];
    m_rows.DuplicateBytes = sidecar.DuplicateBytes;
    m_rows.m_FilesizeSelected = sidecar.SelectedBytes;
}

// Brings grid, counters, group mode, byte sums and summary back to nothing, so that a half-read
// pair never stays on show. Used after a cancel and by refuse.
void SavedSearchResult::emptyResult()
{
    m_rows.Grid().clear();
    m_rows.DuplicateFiles = 0;
    m_rows.m_AnzDuplikateSelected = 0;
    m_rows.GroupMode = 0;
    m_parameters.GroupMode = 0;
    m_rows.DuplicateBytes = 0;
    m_rows.m_FilesizeSelected = 0;
    m_rows.Grid().setTag(QString());
}

// Empties the result before the message box opens, so no partial rows stand behind it. It does not
// throw: the caller has to return right after it.
void SavedSearchResult::refuse(const QString& name, const QString& detail)
{
    emptyResult();
    modMain::LogProtokoll(name + QStringLiteral(": ") + detail, true);
    MsgBox::Show(TL(4960, QStringLiteral("Das Suchergebnis '%1' kann nicht geöffnet werden: %2"), name,
                    TL(4961, QStringLiteral("Die Dateien fehlen, sind unlesbar oder beschädigt."))),
                 MsgBox::Exclamation);
}

void SavedSearchResult::Report_Laden()
{
    ZxTrap("Report_Laden", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        m_status.SetPaneText(1, TL(3737, QStringLiteral("Bitte warten, das Suchergebnis wird geladen...")) +
                                    Process().TextEscCancel);
        m_window.Report_Resize_Columns(false);
        m_status.EnterBusyMode();
        QCoreApplication::processEvents();
        grid.setRedraw(false);
        // Also runs after a refusal or a cancel. ShowDupCount therefore shows either the loaded
        // counters or the zeros set by emptyResult. Drawing, switched off just above, comes back
        // on once the check boxes and counts are done.
        const auto closing = qScopeGuard([&] {
            m_window.Init_Treeview_Checkboxes();
            m_window.SetAppTitle();
            m_rows.ShowDupCount();
            m_status.LeaveBusyMode();
            grid.setRedraw(true);
            m_window.Report_Resize_Columns(false);
            m_status.SetPaneText(1, QString());
        });
        m_rows.Progress().Restart();

        const QString name = baseName();
        const QString folder = Process().ResultFolder;
        QFile sidecarFile(SavedResultFiles::SidecarPath(folder, name));
        if (!sidecarFile.open(QIODevice::ReadOnly)) {
            refuse(name, sidecarFile.fileName() + QStringLiteral(": ") + sidecarFile.errorString());
            return;
        }
        QString error;
        const std::optional<SavedResultSidecar> sidecar = SavedResultSidecar::Parse(sidecarFile.read(MaxSidecarBytes), error);
        // The read stops at 16 MB (16 << 20 = 16777216 bytes). If bytes are left after that, the
        // file is refused even when the part read parses.
        if (!sidecar || !sidecarFile.atEnd()) {
            refuse(name, sidecarFile.fileName() + QStringLiteral(": ") + (sidecar ? QStringLiteral("too large") : error));
            return;
        }
        sidecarFile.close();
        // The old rows go only after the sidecar proved readable; its values, the root and the
        // rows then follow in this order.
        grid.clear();
        applySidecar(*sidecar);

        m_rows.Report_Create_Root_Node();
        // The root just created is the first top-level row; Read receives it as the place for the
        // records.
        const RowId root = grid.firstChild(NoRow);
        grid.setExpanded(root, true);

        QFile rowFile(SavedResultFiles::RowFilePath(folder, name));
        if (!rowFile.open(QIODevice::ReadOnly)) {
            refuse(name, rowFile.fileName() + QStringLiteral(": ") + rowFile.errorString());
            return;
        }
        const ResultRowCodec::Result read = ResultRowCodec::Read(rowFile, sidecar->RecordCount, grid, root, m_step);
        // The user's own cancel ends quietly: the result is emptied, but nothing is logged and no
        // message appears.
        if (read.outcome == ResultRowCodec::Outcome::Stopped) {
            emptyResult();
            return;
        }
        if (read.outcome == ResultRowCodec::Outcome::Failed) {
            // The log counts records from 1: with read.rows at 41, the fault is reported for
            // record 42.
            refuse(name, rowFile.fileName() + QStringLiteral(", record %1: ").arg(read.rows + 1) + read.error);
            return;
        }
        // Catches a row file and a sidecar that do not belong together: if the sidecar counts 12
        // files and the rows hold 11, the pair is refused although each file was readable by
        // itself.
        if (read.fileRows != sidecar->DuplicateFiles || read.checkedFiles != sidecar->SelectedFiles) {
            refuse(name, QStringLiteral("%1 files, %2 checked, where the sidecar counts %3 and %4")
                             .arg(read.fileRows).arg(read.checkedFiles).arg(sidecar->DuplicateFiles)
                             .arg(sidecar->SelectedFiles));
            return;
        }
        // The display texts are set only for a result that passed every check.
        m_rows.RewriteSizeTexts();
        m_rows.ShowReadableNames();
    });
}
