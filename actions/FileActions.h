#pragma once

#include "actions/FileActionOptions.h"
#include "actions/FileActionView.h"
#include "actions/FileOps.h"
#include "platform/z_Filesystem.h"
#include "results/ResultRows.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The file actions of the result window: the single-file operations, the file-action run over the
// checked files, and the direct deletion of highlighted files or of a group's other files. The
// window owns one and forwards its commands here. Every file is confirmed to be the one the search
// recorded before it is touched, and every failure is reported as one.
class FileActions {
public:
    FileActions(ResultRows& rows, FileActionView& view, FileOps& ops);

    // The target folder of one run, with its dated subfolder when one was asked for.
    QString m_TargetFolder;

    // ---- Single-file operations ----
    // Deletes permanently (mode -1) or into the trash (any other mode); "" on success, else text
    // 3704 or 3706. Logs its success line, and a file already gone as not found.
    QString Delete_File(const FileEntry& file, int32_t mode);
    // Copies or moves the file below m_TargetFolder, flat (an existing target is first shifted to
    // "name-NNN.ext") or below its folder structure (an existing copy is replaced). True on success,
    // also when only the times of a moved file could not be set (timesWarning then holds the reason).
    bool BackupDaten(const FileEntry& file, QString& Fehlermeldung, QString& Backupdatei, bool MoveTheFile,
                     bool OrdnerstrukturAnlegen, QString* timesWarning = nullptr);
    // Truncates to 0 bytes unless the data is shared (a hard link, a kept file); logs failures and
    // answers whether it truncated.
    bool SetFileToZeroLength(const FileEntry& file, const std::vector<const FileEntry*>& kept);

    // ---- The file-action run ----
    void Delete_SelectedFiles();
    // True when a group has all of its file rows checked, counted from the rows.
    bool Delete_CheckIfGroupHaveAllFilesSelected() const;

    // ---- Direct deletion ----
    // Deletes the highlighted file rows (the second flag has no effect).
    void File_Delete(bool recycle, bool secondFlag);
    void File_DeleteOtherFiles(bool recycle);
    // Deletes every plain file of the group but the kept one; deletes nothing unless the kept file
    // exists as a regular file and no file to delete is the kept file through another path.
    void AlleLöschen(RowId group, const QString& keptPath, bool recycle);

    // The number name-NNN.ext of a flat target's shifted copy (at least three digits; no dot without
    // an extension).
    static QString NumberedName(const QString& fileName, int number);
    // RenamePattern expanded in one pass: %1 name, %2 extension with its dot, %YYYY %YY %MM %DD %HH
    // %NN %SS the date and time now; text brought in by a token is never expanded again.
    static QString ExpandRenamePattern(const QString& pattern, const QString& fileName, const QDateTime& now);

private:
    struct Run;
    struct GroupContext;

    // Whether the entry is still the file the row records (size, and date and identity where the
    // row carries them); not a regular file counts as changed.
    bool MatchesRecord(RowId row, const FileEntry& file) const;
    // The files of the group that stay: unchecked plain rows whose files exist as regular files.
    std::vector<std::unique_ptr<FileEntry>> keptFiles(RowId group) const;

    // The run's steps
    bool prepareRun(Run& run);
    void walkGroup(Run& run, RowId group);
    void handleFile(Run& run, GroupContext& context, RowId row);
    QString runAction(Run& run, GroupContext& context, FileEntry& file, bool& processed);
    QString renameFile(Run& run, GroupContext& context, FileEntry& file);
    // The shortcut (a symbolic link) or hard link to the kept file in place of the processed one, made
    // link first around the action `act`; logs the link's line and answers the failure text.
    QString CreateFileLink(const Run& run, const FileEntry& file, const FileEntry& target,
                           const std::function<int32_t()>& act, const QString& actionError, bool& processed);
    void settleGroup(Run& run, RowId group);
    void finishRun(Run& run);
    // Busy mode's end, once, on every way out of the run.
    void leaveBusyMode(Run& run);
    bool step(Run& run);
    void showProgress(const Run& run);
    // Logs the failure and asks whether to stop, unless the user asked not to be asked.
    void reportFailure(Run& run, const QString& text);
    QString linkTargetFor(Run& run, GroupContext& context);

    // Direct deletion's steps
    void removeDeletedRow(RowId row);

    ResultRows& m_rows;
    FileActionView& m_view;
    FileOps& m_ops;
    // Asked between the pieces of a long copy: the run's pacing and its stop.
    CopyProceed m_proceed;
    // Recorded dates are compared in the form the search stores them.
    mutable z_Filesystem::LocalDateConverter m_dates;
};
