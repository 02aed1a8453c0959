/*
 * Carries the error path, the run's temporary log and the settings access. LogProtokoll,
 * GetSettings and StoreSettings run inside ZxTrap, so their exceptions end in ReportError instead
 * of at their callers. ReportError gathers process state, window contents and the trapped values
 * into one text, logs it and then presents it. A flag that stays set for all of this sends an
 * error raised meanwhile down a shorter way.
 */
#include "core/modMain.h"

#include "core/ErrorPresenter.h"
#include "core/LogWriter.h"
#include "core/MainWindowHooks.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/ResultWindowHooks.h"
#include "core/RunState.h"
#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/z_INI.h"
#include "core/z_MainInit.h"
#include "core/z_Translate.h"

#include <QFile>
#include <QStringList>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

int32_t& LostLines()
{
    static int32_t lost = 0;
    return lost;
}

void NoteLostLine(const QString& path)
{
    // The count rises before the box opens, so a further line lost while it is showing finds a
    // count above 1 and opens no second box.
    if (++LostLines() == 1)
        MsgBox::Show(z_Translate::TL(4900,
                                     "Die Protokolldatei %1 kann nicht geschrieben werden.%!Einträge über "
                                     "Dateiaktionen und Suchergebnisse dieses Laufs gehen verloren.",
                                     path),
                     MsgBox::Exclamation);
}

// Appends the lines one window read gives; a read that fails leaves its lines out, since the
// report must not fail in turn.
template <class Read>
void AppendGuarded(QStringList& lines, Read&& read)
{
    try {
        // The lines are collected apart first, so a read that throws halfway adds none of them.
        QStringList part;
        read(part);
        lines << part;
    } catch (...) {
        // The report is being built: a line that cannot be read is left out.
    }
}

// Uses only its arguments, no window or process state, so it still works where building the full
// report has failed.
QString ShortReport(const QString& procName, const QString& moduleName, uint32_t lineNumber, const ZxError& error)
{
    return QStringLiteral("Modul: ") + moduleName + LineEnd + QStringLiteral("Func: ") + procName + LineEnd +
           QStringLiteral("Line: ") + QString::number(lineNumber) + LineEnd + QStringLiteral("Err: ") +
           QString::number(error.Number) + QStringLiteral(" - ") + error.Description + LineEnd;
}

// Only the reads from the windows are guarded. An exception from another part leaves this function
// and makes ReportError fall back to the short form.
QString ReportText(const QString& procName, const QString& moduleName, uint32_t lineNumber, const ZxError& error,
                   const std::vector<QVariant>& values)
{
    const ProcessState& process = Process();
    const z_MainInit::ReportSnapshot snapshot = z_MainInit::TakeReportSnapshot();
    QStringList lines{z_MainInit::GetErrorReportText(procName, moduleName, lineNumber, error, snapshot)};
    MainWindowHooks* mainWindow = MainWindow::Hooks();
    AppendGuarded(lines, [&](QStringList& part) {
        part << QStringLiteral("Apptitle: ") + (mainWindow ? mainWindow->appTitleText() : QString());
    });
    lines << QStringLiteral("Datapath: ") + process.ResultFolder << QStringLiteral("Admin: ") + snapshot.System.Admin
          << QStringLiteral("Errcount: ") + QString::number(process.ErrorCount)
          << QStringLiteral("Lang: ") + QString::number(process.LanguageId)
          << QStringLiteral("Stop:") + QString::number(RunState) + QStringLiteral(",0");
    // The values are joined without a separator: 1, 0 and 2 give "SM:102". Without a main window
    // the line is a bare "SM:".
    AppendGuarded(lines, [&](QStringList& part) {
        QString digits;
        if (mainWindow)
            for (const int32_t value : mainWindow->criteriaValues())
                digits += QString::number(value);
        part << QStringLiteral("SM:") + digits;
    });
    AppendGuarded(lines, [&](QStringList& part) {
        const ResultWindowHooks* resultWindow = ResultWindow::Hooks();
        if (!resultWindow || !resultWindow->isLoaded())
            return;
        const QStringList panes = resultWindow->statusPanes();
        if (panes.isEmpty())
            return;
        // Once there is a pane, four lines follow; value() gives an empty text past the end of the
        // list, so two panes leave "Sb3:" and "Sb4:" empty.
        for (qsizetype pane = 0; pane < 4; ++pane)
            part << QStringLiteral("Sb%1:").arg(pane + 1) + panes.value(pane);
    });
    // The numbers follow the order in which the trap was given its values, from Debug0.
    for (size_t i = 0; i < values.size(); ++i)
        lines << QStringLiteral("Debug%1: ").arg(i) + ValueText(values[i]);
    AppendGuarded(lines, [&](QStringList& part) {
        if (mainWindow)
            for (const QString& folder : mainWindow->checkedSourceFolders())
                part << QStringLiteral("O: ") + folder;
    });
    return lines.join(LineEnd) + LineEnd;
}

QString SettingsFile(const QString& file)
{
    return file.isEmpty() ? Process().SettingsFilePath : file;
}

}  // namespace

namespace modMain {

void ReportError(const QString& procName, const QString& moduleName, uint32_t lineNumber, const ZxError& error,
                 const std::vector<QVariant>& values)
{
    // Counted before the flag is tested, so that nested errors count as well.
    ++Process().ErrorCount;
    static bool reporting = false;
    if (reporting) {
        z_MainInit::LogError(ShortReport(procName, moduleName, lineNumber, error), false, false);
        return;
    }
    // The flag also covers the presenter: an error raised while the report is on show is logged in
    // short form and not presented.
    reporting = true;
    try {
        const QString text = ReportText(procName, moduleName, lineNumber, error, values);
        z_MainInit::LogError(text, false, false);
        if (const ErrorPresenter& present = CurrentErrorPresenter())
            present(text);
    } catch (...) {
        // Reached when building, logging or presenting throws; after a failing presenter the short
        // form follows the full one. Catching here also lets the flag be reset, without which
        // every later error would get the short form only.
        z_MainInit::LogError(ShortReport(procName, moduleName, lineNumber, error), false, false);
    }
    reporting = false;
}

void LogProtokoll(const QString& text, bool isError, bool showInStatus)
{
    ZxTrap(
        "LogProtokoll", "basMain",
        [&] {
            QFile file(InDataFolder(Process().TmpLogName));
            if (!LogWriter::OpenForAppend(file, 10)) {
                NoteLostLine(file.fileName());
                return;
            }
            QString line = text;
            // The label gets the text without the prefix, and showInStatus has no effect on a line
            // that is no error.
            if (isError) {
                if (showInStatus)
                    if (ResultWindowHooks* resultWindow = ResultWindow::Hooks())
                        resultWindow->setErrorLabel(text);
                line = QStringLiteral("ERROR: ") + text;
            }
            if (!LogWriter::Write(file, LogWriter::DatedLine(line)))
                NoteLostLine(file.fileName());
        },
        Process().DataFolder, Process().TmpLogName, text);
}

int32_t LostLogLines()
{
    return LostLines();
}

QString GetSettings(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    // When the read throws, the trap returns an empty text, not defaultValue.
    return ZxTrap("GetSettings", "modGlobalFunctions",
                  [&] { return z_INI::ProfileGetItemW(section, key, defaultValue, SettingsFile(file)); });
}

void StoreSettings(const QString& section, const QString& key, const QString& value, const QString& file)
{
    ZxTrap("StoreSettings", "modMainAll",
           [&] { z_INI::ProfileSetItemW(section, key, value, SettingsFile(file)); });
}

}  // namespace modMain
