#pragma once

#include "kit/TreeGridStore.h"

#include <QLocale>

class QWidget;
class ResultViewHooks;

// The result window's reports and printing (the window forwards its procedures of the same names).
// All three do nothing while the grid holds no more than the root row.
class ResultReports {
public:
    ResultReports(TreeGridStore& grid, ResultViewHooks& status, QWidget* dialogOwner);

    // The text report, into a file the user chooses (preset "Zorvex_Report.txt" in the result folder).
    void Report_SaveToFile();
    // The CSV report; a target the user may not write gives message 3700 and changes nothing.
    void Report_SaveToFileCSV();
    // Prints through the print dialog (a printer or a PDF file), margins of one inch.
    void Report_print();

    QLocale Locale = QLocale::system();

private:
    bool hasResult();

    TreeGridStore& m_grid;
    ResultViewHooks& m_status;
    QWidget* m_owner;
};
