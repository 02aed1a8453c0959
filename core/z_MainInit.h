#pragma once

#include "core/SystemReportValues.h"
#include "core/ZxError.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace z_MainInit {

// Appends to "error.log" in DataFolder: the text, with the dated-line prefix when withTimestamp is
// set, then CR LF, then an empty line when blankLineAfter is set. One attempt; it never reports, so
// an error report cannot loop into another.
void LogError(const QString& text, bool blankLineAfter, bool withTimestamp);

// Appends ", " and the text form of every value to text, then writes text as a dated line to
// "debug.log" in DataFolder. A file that cannot be written is reported.
void LogDebug(QString& text, const std::vector<QVariant>& values = {});

// What an error report reads of the process and the system, gathered once per report.
struct ReportSnapshot {
    QDateTime Now;
    SystemReportValues System;
    QString ProgramPath;
    QString Screen;       // width x height x colour depth text
    QString CommandLine;  // the arguments after the program
};
ReportSnapshot TakeReportSnapshot();

// The first lines of an error report, from the hint of error 429 to "Comp: ", without CR LF after
// the last one.
QString GetErrorReportText(const QString& procName, const QString& moduleName, uint32_t lineNumber,
                           const ZxError& error);
QString GetErrorReportText(const QString& procName, const QString& moduleName, uint32_t lineNumber,
                           const ZxError& error, const ReportSnapshot& snapshot);

}  // namespace z_MainInit
