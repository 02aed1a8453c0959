#pragma once

#include "core/ZxError.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace modMain {

// The one error path: counts the error, appends the report to "error.log" and presents it.
void ReportError(const QString& procName, const QString& moduleName, uint32_t lineNumber, const ZxError& error,
                 const std::vector<QVariant>& values);

// Appends a line to the run's temporary log.
void LogProtokoll(const QString& text, bool isError = false, bool showInStatus = false);

// Ini access on the settings file; an empty file name means SettingsFilePath.
QString GetSettings(const QString& section, const QString& key, const QString& defaultValue,
                    const QString& file = QString());
void StoreSettings(const QString& section, const QString& key, const QString& value,
                   const QString& file = QString());

}  // namespace modMain
