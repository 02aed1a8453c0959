#pragma once

#include "core/ZxResult.h"
#include "platform/OsFile.h"

#include <QString>
#include <chrono>

// The program log "Zorvex.log" that every run's temporary log is merged into. Its writers (the merge
// and the pruning, of any running instance) keep apart through one exclusive flock on the log.
namespace ProgramLog {

QString Path();

// Opens path with flags and takes the exclusive lock without waiting; the descriptor then refers to
// the file at path (a pruning may have replaced it while we waited). EWOULDBLOCK while another holds it.
ZxResult<OsFile> OpenLocked(const QString& path, int flags, mode_t mode = 0644);

enum class MergeOutcome {
    Merged,
    NothingToMerge,  // no temporary log, or an empty one (deleted)
    Locked,          // the log stayed locked for every try: the temporary log is kept
    Failed,          // opening, reading or writing failed: the temporary log is kept
};

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Merged;
    ZxFailure failure;  // what failed, for Locked and Failed
};

// Appends the temporary log's lines to the program log, each ended by CR LF, then deletes the
// temporary log. The lock is tried `tries` times, `pause` apart; the wait is a plain sleep, since the
// caller is a closing window. A write that fails part-way is cut off the program log again, so the
// kept temporary log's next merge adds its lines once.
MergeResult SaveTmpLog(const QString& tmpLog, const QString& programLog, int tries = 10,
                       std::chrono::milliseconds pause = std::chrono::milliseconds(500));

}  // namespace ProgramLog
