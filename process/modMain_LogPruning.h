#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace modMain {

// The first pane of a status bar, which shows the pruning's progress.
using StatusPane = std::function<void(const QString& text)>;

// Removes the old lines of a log written in dated lines ("<log date> - text", LogWriter). A line's
// date is the text before its first " - ": a log date, or (logs of earlier builds) a General Date of
// the current locale; a line is young when its date lies less than keepDays calendar days before
// today (a future date is young). The lines before the first young line go, dated or not; that line
// and all after it stay unchanged. Nothing is rewritten when the first dated line is young, when no
// line has a date or when the log is missing. The log is held under the program log's lock (ProgramLog::OpenLocked) until the rename.
// The copy goes to "<log>.tmp", every write checked, and replaces the log in one rename;
// on any failure the copy is removed and the log stays as it was.
// "" on success and when nothing had to be done, else the failure text.
QString Cut_Logfile(const QString& logPath, int16_t keepDays, const StatusPane& statusBar = {});

}  // namespace modMain
