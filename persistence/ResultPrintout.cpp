/*
 * Prints the rows of a tree grid as table pages: titles with a rule under them, then lines of
 * equal height. PrintResultList measures the fonts on the output device, layoutColumns shares out
 * the page width, and ResultPaginator turns row count and heights into page ranges. The first
 * wanted row is looked up once; nextRow then walks the tree, carrying on from page to page.
 */
#include "persistence/ResultPrintout.h"

#include "persistence/ResultReportFormats.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

constexpr int TreeColumn = 1;
constexpr int LastColumn = 10;
// Screen widths of the grid are pixels at this density.
constexpr double ScreenDpi = 96.0;
// An unsized tree column is as wide as this many characters of the print font.
constexpr int TreeColumnChars = 30;

bool isNumberColumn(int column)
{
    // Drawn right-aligned, titles and rows alike; by the value keys in ResultReportFormats they
    // hold anz, size, date, dateE and hardlinks.
    return column == 4 || column == 5 || column == 6 || column == 7 || column == 10;
}

struct PrintColumn {
    int number;
    int x;
    int width;
};

// The visible columns across the page width, in the proportions of their widths on screen; a
// column the screen has not sized yet takes the width of its title (the tree column at least
// TreeColumnChars characters).
std::vector<PrintColumn> layoutColumns(const TreeGridStore& grid, const QPaintDevice& device,
                                       const QFontMetrics& titleMetrics, int padding)
{
    std::vector<PrintColumn> columns;
    int64_t total = 0;
    const double toDevice = device.logicalDpiX() / ScreenDpi;
    for (int c = TreeColumn; c <= LastColumn && c < grid.columnCount(); ++c) {
        const ColumnDef& def = grid.column(c);
        if (!def.visible)
            continue;
        int width = static_cast<int>(def.width * toDevice);
        if (def.width <= 0) {
            width = titleMetrics.horizontalAdvance(def.title) + 4 * padding;
            if (c == TreeColumn)
                width = std::max(width, titleMetrics.averageCharWidth() * TreeColumnChars);
        }
        columns.push_back({c, 0, width});
        total += width;
    }
    int x = 0;
    for (PrintColumn& column : columns) {
        // Truncating keeps the sum within the page width. Screen widths of 96 and 32 at 600 dpi
        // give 600 and 200, total 800; a page 4000 wide makes them 3000 and 1000. The minimum of 1
        // avoids a division by zero.
        column.width = static_cast<int>(int64_t{column.width} * device.width() / std::max<int64_t>(total, 1));
        column.x = x;
        x += column.width;
    }
    return columns;
}

// The next row in tree order.
RowId nextRow(const TreeGridStore& grid, RowId row)
{
    if (const RowId child = grid.firstChild(row); child != NoRow)
        return child;
    // Climbs until a row on the way up has a next sibling, so the last file of a group leads to
    // the next group; climbing past the top ends the walk.
    while (row != NoRow) {
        if (const RowId sibling = grid.nextSibling(row); sibling != NoRow)
            return sibling;
        row = grid.parent(row);
    }
    return NoRow;
}

}  // namespace

ResultPaginator::ResultPaginator(int64_t rowCount, int pageHeight, int titleHeight, int rowHeight)
    : m_rowCount(std::max<int64_t>(rowCount, 0)),
      // A page too small for a single row still takes one, so that the printout ends.
      m_rowsPerPage(std::max<int64_t>(1, (pageHeight - titleHeight) / std::max(rowHeight, 1)))
{
}

int64_t ResultPaginator::PageCount() const
{
    // Rounds up. A page of 1000, a title of 60 and rows of 50 give 18 rows a page, so 40 rows need
    // (40 + 17) / 18 = 3 pages; no rows need none.
    return (m_rowCount + m_rowsPerPage - 1) / m_rowsPerPage;
}

int64_t ResultPaginator::RowsOn(int64_t page) const
{
    // With those numbers page 2 starts at row 36 and holds 4 rows; page 3 would start at 54, and
    // the clamp turns -14 into 0.
    return std::clamp<int64_t>(m_rowCount - FirstRow(page), 0, m_rowsPerPage);
}

int64_t PrintResultList(TreeGridStore& grid, QPagedPaintDevice& device, const QFont& font, const QLocale& locale,
                     int fromPage, int toPage)
{
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    QFont plain(font, &device);
    QFont bold(plain);
    bold.setBold(true);
    const QFontMetrics plainMetrics(plain, &device);
    const QFontMetrics boldMetrics(bold, &device);
    const int padding = std::max(1, plainMetrics.height() / 8);
    // One height for bold and plain rows, because the paginator divides the page by a single row
    // height.
    const int rowHeight = std::max(plainMetrics.lineSpacing(), boldMetrics.lineSpacing()) + padding;
    const int titleHeight = rowHeight + 2 * padding;
    const int indent = plainMetrics.averageCharWidth() * 3 / 2;
    const int pageWidth = device.width();
    const std::vector<PrintColumn> columns = layoutColumns(grid, device, boldMetrics, padding);

    grid.setDefaultNumbering();
    const ResultPaginator pages(grid.rowCount(), device.height(), titleHeight, rowHeight);
    const int64_t first = fromPage > 0 ? fromPage - 1 : 0;
    // Pages counted from 1 with both ends included become pages from 0 with last excluded: 2 to 3
    // gives first 1, last 3.
    const int64_t last = toPage > 0 ? std::min<int64_t>(toPage, pages.PageCount()) : pages.PageCount();

    auto drawText = [&](const QFontMetrics& metrics, const PrintColumn& column, int y, int inset, const QString& text) {
        const int width = std::max(0, column.width - inset - 2 * padding);
        const int flags = (isNumberColumn(column.number) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter.drawText(QRect(column.x + inset + padding, y, width, rowHeight), flags,
                         metrics.elidedText(ResultReportFormats::OneLine(text), Qt::ElideRight, width));
    };

    RowId row = first < pages.PageCount() ? grid.rowAt(pages.FirstRow(first)) : NoRow;
    for (int64_t page = first; page < last; ++page) {
        // painter.begin has already opened the first page, so only later ones are requested.
        if (page > first && !device.newPage())
            return -1;
        painter.setFont(bold);
        for (const PrintColumn& column : columns)
            drawText(boldMetrics, column, 0, 0, grid.column(column.number).title);
        painter.drawLine(0, titleHeight - padding, pageWidth, titleHeight - padding);
        int y = titleHeight;
        for (int64_t n = 0; n < pages.RowsOn(page) && row != NoRow; ++n, row = nextRow(grid, row)) {
            const int level = grid.level(row);
            const bool isBold = level < 2 || grid.bold(row);
            painter.setFont(isBold ? bold : plain);
            const QFontMetrics& metrics = isBold ? boldMetrics : plainMetrics;
            for (const PrintColumn& column : columns)
                drawText(metrics, column, y, column.number == TreeColumn ? level * indent : 0,
                         grid.displayText(row, column.number, locale));
            y += rowHeight;
        }
    }
    // A start page beyond the end prints no rows and counts as 0 pages, not as a failure.
    return painter.end() ? std::max<int64_t>(last - first, 0) : -1;
}
