#pragma once

#include "core/ZxResult.h"
#include "search/SearchParameters.h"

#include "search/ArchiveMemberPath.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ArchiveScratchFolder;
class RunControl;
class SearchLog;

// A result row that stands for an archive member, as the on-demand extractors read and update it.
struct ArchiveMemberRow {
    QString Text;      // the member's file name
    QString Path;      // "path": the archive
    QString PathA;     // "pathA": the member's folder inside the archive
    QString TmpPath;   // "tmppath": the cached copy, set or cleared by the extractors
    int64_t Size = 0;  // ZIP: the row's size (File_GetSize); RAR: its "size" cell
};

// What an on-demand extraction shows in the result window.
class MemberCopyView {
public:
    virtual ~MemberCopyView() = default;
    // The status bar's message pane.
    virtual void ShowStatus(const QString& text) = 0;
    // ProgBar shown with the value, and hidden.
    virtual void ShowProgressBar(int percent) = 0;
    virtual void HideProgressBar() = 0;
    // Busy mode without panels (DisableControls(False, False), which sets RunState to 0), and its end.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
};

// Readable copies of archive members for the preview and the per-file commands: the cached copy
// (the search's or an earlier one), or a fresh extraction into the run's folder.
class ArchiveMemberCopies {
public:
    ArchiveMemberCopies(const ArchiveScratchFolder& scratch, const ::ExtractSizeLimit& limit, RunControl& control,
                        MemberCopyView& view, SearchLog& log);

    // The path of a readable copy, or empty (a failure is logged and shown in a message box).
    QString File_CreateTempFileFromZipByNode(ArchiveMemberRow& row);
    // The same for a RAR member; Esc during the extraction gives an empty text without a message.
    QString File_CreateTempFileFromRarByNode(ArchiveMemberRow& row);

private:
    // Where a member's fresh copy goes.
    struct CopyTarget {
        std::string Archive;
        MemberName Member;
    };

    QString FromZip(ArchiveMemberRow& row);
    // Writes the ZIP member into `copy`.
    ZxResult<void> ExtractZipMember(const CopyTarget& target, MemberCopyFile& copy);
    QString FromRar(ArchiveMemberRow& row);
    // The target of a fresh extraction, or nothing when there is none to make; `answer` then holds
    // what to hand back: the cached copy, or empty (over the limit, no run folder, an unsafe name,
    // which is reported through `failureText`).
    std::optional<CopyTarget> ExtractionTarget(ArchiveMemberRow& row,
                                               const std::function<QString(const QString&)>& failureText,
                                               QString& answer);
    bool CachedCopy(ArchiveMemberRow& row, QString& path) const;
    bool OverLimit(int64_t size) const;
    // Stores the copy in "tmppath" when it exists, else clears the cell.
    QString Settle(ArchiveMemberRow& row, const std::string& copyPath) const;
    void Fail(const QString& text);

    const ArchiveScratchFolder& m_scratch;
    ::ExtractSizeLimit m_limit;
    RunControl& m_control;
    MemberCopyView& m_view;
    SearchLog& m_log;
};
