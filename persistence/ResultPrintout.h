#pragma once

#include "kit/TreeGridStore.h"

#include <QFont>
#include <QLocale>
#include <cstdint>

class QPagedPaintDevice;

// Where the rows of a printout go: the column titles head every page, then as many rows as the page
// holds below them. Every row lands on exactly one page, in row order; a page is worked out from its
// number alone, so nothing is laid out ahead of printing.
class ResultPaginator {
public:
    ResultPaginator(int64_t rowCount, int pageHeight, int titleHeight, int rowHeight);

    int64_t RowsPerPage() const { return m_rowsPerPage; }
    int64_t PageCount() const;
    // The number of the first row of the page (from 0) and how many rows it holds.
    int64_t FirstRow(int64_t page) const { return page * m_rowsPerPage; }
    int64_t RowsOn(int64_t page) const;

private:
    int64_t m_rowCount;
    int64_t m_rowsPerPage;
};

// Prints the result list on the device's pages: every row in row order (the root included), the
// visible columns 1 to 10 in the grid's proportions across the page width, the root and the groups
// bold, the files indented below their group. Pages from..to (from 1; 0 for all). The number of
// pages printed, -1 when the device cannot be painted on.
int64_t PrintResultList(TreeGridStore& grid, QPagedPaintDevice& device, const QFont& font,
                     const QLocale& locale = QLocale(), int fromPage = 0, int toPage = 0);
