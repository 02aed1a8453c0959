/*
 * Writes the program's two log files and composes the opening lines of an error report. A report
 * is built from a ReportSnapshot: clock, system and command-line values are gathered in one step,
 * and the formatting then works on those fixed values, while title, version and beta mark still
 * come from the running process. LogError swallows every failure because the error path calls it,
 * whereas LogDebug raises its failure inside a ZxTrap.
 */
#include "core/z_MainInit.h"

#include "core/Clock.h"
#include "core/LogWriter.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/z_Grafik.h"
#include "core/z_Translate.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString ScreenText()
{
    const z_Grafik::ScreenMetrics screen = z_Grafik::PrimaryScreen();
    return QString::number(screen.Width) + u'x' + QString::number(screen.Height) + u'x' +
           z_Grafik::GetColorDepthText(screen.BitsPerPixel);
}

// The arguments after the program, blank-separated; an argument holding a blank is quoted.
QString CommandLineText()
{
    // QCoreApplication::arguments() needs a living application object; without one the report
    // simply gets no command line.
    if (!QCoreApplication::instance())
        return {};
    // Index 0 is the program itself. The arguments -x and my file.txt come out as -x "my
    // file.txt". Quotes already inside an argument are not escaped, so the text cannot always be
    // split back into the same arguments.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    for (QString& argument : arguments)
        if (argument.contains(u' '))
            argument = u'"' + argument + u'"';
    return arguments.join(u' ');
}

QString ProgramPath()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

}  // namespace

namespace z_MainInit {

void LogError(const QString& text, bool blankLineAfter, bool withTimestamp)
{
    // The result of Append is dropped and exceptions end here, so a caller cannot tell whether the
    // entry was written.
    try {
        QString entry = withTimestamp ? LogWriter::DatedLine(text) : text + LineEnd;
        if (blankLineAfter)
            entry += LineEnd;
        LogWriter::Append(InDataFolder(QStringLiteral("error.log")), entry);
    } catch (...) {
        // The one writer that must never report: the error path itself calls it.
    }
}

void LogDebug(QString& text, const std::vector<QVariant>& values)
{
    // text is the caller's own string: the values stay appended to it after the call, even when
    // the write below fails.
    for (const QVariant& value : values)
        text += QStringLiteral(", ") + ValueText(value);
    ZxTrap(
        "LogDebug", "modMainInit",
        [&] {
            const QString path = InDataFolder(QStringLiteral("debug.log"));
            if (!LogWriter::Append(path, LogWriter::DatedLine(text)))
                throw ZxError(75, QStringLiteral("LogDebug"), QStringLiteral("Path/File access error: ") + path);
        },
        QStringLiteral("FileError"), Process().DataFolder, text);
}

ReportSnapshot TakeReportSnapshot()
{
    // One clock reading serves both the report's time and the system values, so the two cannot
    // disagree. The initialiser below is positional and must follow the field order of
    // ReportSnapshot.
    const QDateTime now = Clock::Now();
    return ReportSnapshot{now, CurrentSystemReportValues(now), ProgramPath(), ScreenText(), CommandLineText()};
}

QString GetErrorReportText(const QString& procName, const QString& moduleName, uint32_t lineNumber,
                           const ZxError& error)
{
    return GetErrorReportText(procName, moduleName, lineNumber, error, TakeReportSnapshot());
}

QString GetErrorReportText(const QString& procName, const QString& moduleName, uint32_t lineNumber,
                           const ZxError& error, const ReportSnapshot& snapshot)
{
    const SystemReportValues& system = snapshot.System;
    const ProcessState& process = Process();
    QStringList lines;
    // The hint stands above "Time: ", and the empty string after it turns into a blank line once
    // the lines are joined. Its "%!" is already a line break by then, because TL fills
    // placeholders.
    if (error.Number == 429) {
        lines << z_Translate::TL(2412, QStringLiteral("Eine benötigte Systemkomponente (OCX/DLL) fehlt,%! ist "
                                                      "veraltert oder ungültig. Bitte das Setup der Anwendung "
                                                      "erneut installieren um den Fehler zu beheben."))
              << QString();
    }
    QString app = process.AppTitle + u' ' + QCoreApplication::applicationVersion();
    if (process.IsBetaBuild == 1)
        app += QStringLiteral(" [BETA]");
    lines << QStringLiteral("Time: ") + GeneralDate(snapshot.Now) << QStringLiteral("App: ") + app
          << QStringLiteral("Modul: ") + moduleName << QStringLiteral("Func: ") + procName
          << QStringLiteral("Line: ") + QString::number(lineNumber)
          << QStringLiteral("Err: ") + QString::number(error.Number) + QStringLiteral(" - ") + error.Description
          << QStringLiteral("Path: ") + snapshot.ProgramPath << QStringLiteral("AppUp: ") + system.AppUp
          << QStringLiteral("SysUp: ") + system.SysUp << QStringLiteral("OS: ") + system.OS
          << QStringLiteral("64bit: ") + system.Is64Bit << QStringLiteral("IE: ") + system.IE
          << QStringLiteral("PhysRAM: ") + system.PhysRAM << QStringLiteral("MemLoad: ") + system.MemLoad
          << QStringLiteral("RAM used: ") + system.RamUsed << QStringLiteral("Pagefile: ") + system.Pagefile
          << QStringLiteral("VirtMem: ") + system.VirtMem << QStringLiteral("CPU: ") + system.CPU
          << QStringLiteral("Screen: ") + snapshot.Screen;
    // Without arguments the whole line is left out, so the number of lines in a report varies.
    if (!snapshot.CommandLine.isEmpty())
        lines << QStringLiteral("Command: ") + snapshot.CommandLine;
    lines << QStringLiteral("Portable: 1") << QStringLiteral("User: ") + system.User
          << QStringLiteral("Comp: ") + system.Comp;
    return lines.join(LineEnd);
}

}  // namespace z_MainInit
