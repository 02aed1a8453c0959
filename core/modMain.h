#pragma once

#include "core/ZxError.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace modMain {

// The one error path: counts the error, builds the report, appends it to "error.log" and hands it
// to the error presenter, returning when the presenter has. A report asked for while another is
// being built or shown is counted and written to "error.log" in short form only, so the error path
// never recurses.
void ReportError(const QString& procName, const QString& moduleName, uint32_t lineNumber, const ZxError& error,
                 const std::vector<QVariant>& values);

// Appends a dated line to the run's temporary log (TmpLogName in DataFolder). An error line gets
// "ERROR: " in front; with showInStatus as well, the result window's error label shows the text.
// A line that cannot be written after ten attempts is lost: the losses are counted and the user is
// told once per run.
void LogProtokoll(const QString& text, bool isError = false, bool showInStatus = false);
// The lines LogProtokoll lost in this run.
int32_t LostLogLines();

// Ini access; an empty file name means SettingsFilePath. Both report their own errors.
QString GetSettings(const QString& section, const QString& key, const QString& defaultValue,
                    const QString& file = QString());
void StoreSettings(const QString& section, const QString& key, const QString& value,
                   const QString& file = QString());

}  // namespace modMain
