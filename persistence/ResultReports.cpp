/*
 * Carries out the result window's three output commands: text file, CSV file and printer. Each
 * runs under ZxTrap, stops early without rows or when its dialog is cancelled, and throws on
 * failure, except that a denied CSV target gives a message box. The file reports share
 * askReportFile and writeReport, which lets a formatter fill a temporary file and puts it in place
 * only after every step has succeeded.
 */
#include "persistence/ResultReports.h"

#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "dialogs/cCommonDialog.h"
#include "persistence/FileError.h"
#include "persistence/ReplacingFile.h"
#include "persistence/ResultPrintout.h"
#include "persistence/ResultReportFormats.h"
#include "results/ResultViewHooks.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScopeGuard>
#include <QWidget>
#include <cerrno>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";
// The print margins: 100 hundredths of an inch on every side.
constexpr qreal MarginInches = 1.0;
constexpr int PrintPointSize = 9;

// Asks for the report's file; empty when the user cancels.
QString askReportFile(const QString& fileName, const QString& filterText, const QString& defaultExtension,
                      QWidget* owner)
{
    // Goes into the dialog as the preset and comes back as the chosen path.
    QString file = Process().ResultFolder + u'/' + fileName;
    QString title;
    QString filter = filterText;
    int32_t filterIndex = 1;
    int32_t flags = 0;
    cCommonDialog dialog;
    if (!dialog.VBGetSaveFileName(file, title, true, filter, filterIndex, QString(), QString(), defaultExtension, owner,
                                  flags))
        return {};
    return file;
}

// Writes the report through a temporary file; 0 or the errno of the failing step.
template <class Write>
int32_t writeReport(const QString& path, Write&& write)
{
    ReplacingFile file(path);
    if (!file.Open())
        return file.Error();
    // Cleared so that an older errno is not taken for the cause of a refused write. If the write
    // sets none, EIO stands in, because 0 would mean success.
    errno = 0;
    if (!write(file.Device()))
        return errno != 0 ? errno : EIO;
    // Commit runs only after Finish has succeeded; on an early return the destructor of file
    // removes the temporary file and the old target stays.
    if (!file.Finish() || !file.Commit())
        return file.Error();
    return 0;
}

}  // namespace

ResultReports::ResultReports(TreeGridStore& grid, ResultViewHooks& status, QWidget* dialogOwner)
    : m_grid(grid), m_status(status), m_owner(dialogOwner)
{
}

bool ResultReports::hasResult()
{
    m_grid.setDefaultNumbering();
    // The root counts as a row, so 2 means at least one row below it.
    return m_grid.rowCount() >= 2;
}

void ResultReports::Report_SaveToFile()
{
    // Declared outside the lambda that fills it because ZxTrap takes it as well.
    QString path;
    ZxTrap("Report_SaveToFile", Module, [&] {
        if (!hasResult())
            return;
        path = askReportFile(QStringLiteral("Zorvex_Report.txt"), QStringLiteral("All (*.*)| *.*"), QString(), m_owner);
        if (path.isEmpty())
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Set up after the dialog has closed; it restores the pointer on a throw as well as on a
        // return.
        const auto pointer = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        const int32_t error =
            writeReport(path, [&](QIODevice& out) { return ResultReportFormats::WriteText(m_grid, out, Locale); });
        if (error != 0)
            throw FileError("Report_SaveToFile", error, path);
    }, path);
}

void ResultReports::Report_SaveToFileCSV()
{
    QString path;
    ZxTrap("Report_SaveToFileCSV", Module, [&] {
        if (!hasResult())
            return;
        path = askReportFile(QStringLiteral("Zorvex_Report.csv"), QStringLiteral("*.csv"), QStringLiteral("csv"),
                             m_owner);
        if (path.isEmpty())
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_status.EnterBusyMode();
        // Undoes both steps in reverse order on every way out, the throw below included.
        const auto closing = qScopeGuard([&] {
            m_status.LeaveBusyMode();
            QGuiApplication::restoreOverrideCursor();
        });
        const int32_t error =
            writeReport(path, [&](QIODevice& out) { return ResultReportFormats::WriteCsv(m_grid, out, Locale); });
        if (error == 0)
            return;
        const ZxError failure = FileError("Report_SaveToFileCSV", error, path);
        // Only a denied access ends in message 3700; any other error is thrown to ZxTrap.
        if (!IsAccessDenied(error))
            throw failure;
        MsgBox::Show(TL(3700, QStringLiteral("Die Datei konnte nicht gespeichert werden: %1"),
                        QString::number(failure.Number) + QStringLiteral(" - ") + failure.Description),
                     MsgBox::Exclamation);
    }, path);
}

void ResultReports::Report_print()
{
    ZxTrap("Report_print", Module, [&] {
        if (!hasResult())
            return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageMargins(QMarginsF(MarginInches, MarginInches, MarginInches, MarginInches), QPageLayout::Inch);
        if (!cCommonDialog::Backend().RunPrintDialog(printer, QAbstractPrintDialog::PrintPageRange, m_owner))
            return;
        // Family and style follow the owner window, while the size is fixed for paper whatever the
        // screen uses.
        QFont font = m_owner ? m_owner->font() : QGuiApplication::font();
        font.setPointSize(PrintPointSize);
        // Without a chosen range both page numbers are passed as 0, which prints everything.
        const bool range = printer.printRange() == QPrinter::PageRange;
        if (PrintResultList(m_grid, printer, font, Locale, range ? printer.fromPage() : 0,
                            range ? printer.toPage() : 0) < 0)
            throw ZxError(482, QStringLiteral("Report_print"), QStringLiteral("Printer error"));
    });
}
