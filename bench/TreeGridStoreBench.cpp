// Fills a tree-grid store the way a search does (groups of 2 to 5 files with their cells), then
// times ticking every file, sorting both levels, removing every tenth group bottom-up inside one
// redraw bracket and finding a text near the end. Reports each step and the memory per file row.
//
//   treegrid_store_bench [groups]     (default 300000, about a million file rows)

#include "kit/TreeGridStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <random>

namespace {

// Returns the number from one line of the process status, or 0 if the file cannot be opened or has
// no such line. The match is by prefix, so the field is passed with its colon: after "VmRSS:" the
// rest is trimmed to, say, "1234 kB", and its first word gives 1234.
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').front().toLong();
    return 0;
}

// Prints the time since the previous report and restarts the clock. Whatever stands between two
// calls therefore counts toward the later step, but the printing in here does not.
void report(const char* step, QElapsedTimer& timer)
{
    std::printf("%-70s %9.1f ms\n", step, timer.nsecsElapsed() / 1e6);
    timer.restart();
}

}  // namespace

int main(int argc, char** argv)
{
    const int groups = argc > 1 ? std::atoi(argv[1]) : 300000;
    std::mt19937 rng(42);
    // Taken before the store exists, so the memory the program already used can be subtracted from
    // the peak at the end.
    const long baselineKb = statusKb("VmRSS:");

    TreeGridStore store;
    const KeyId anz = store.key(u"anz");
    const KeyId sel = store.key(u"Sel");
    const KeyId size = store.key(u"size");
    const KeyId sizeG = store.key(u"sizeG");
    const KeyId date = store.key(u"date");
    const KeyId attr = store.key(u"attr");
    const KeyId path = store.key(u"path");
    const KeyId archiv = store.key(u"archiv");
    store.levelStyle(1).sort = {SortKey{TextKey, SortKind::NaturalText, false}};
    store.levelStyle(2).sort = {SortKey{TextKey, SortKind::NaturalText, false}};

    QElapsedTimer timer;
    timer.start();
    store.setRedraw(false);
    const RowId root = store.addRow(NoRow, QStringLiteral("Suchergebnis"));
    store.setCell(root, anz, 0);
    store.setCell(root, size, 0);
    store.setExpanded(root, true);
    int64_t fileRows = 0;
    const int64_t baseTime = 1700000000000;
    for (int g = 0; g < groups; ++g) {
        // The average is 3.5 files a group, about 1,050,000 file rows for 300000 groups; fileRows
        // counts the exact number for the per-row figures.
        const int files = std::uniform_int_distribution<int>(2, 5)(rng);
        const int64_t bytes = std::uniform_int_distribution<int64_t>(1, 50'000'000)(rng);
        const RowId group = store.addRow(root, QStringLiteral("Urlaubsbild %1").arg(g));
        store.setBackColor(group, 0xF9F9EB);
        store.setCell(group, anz, files);
        store.setCell(group, size, bytes * files);
        store.setCell(group, sizeG, bytes);
        for (int f = 0; f < files; ++f) {
            const int folder = std::uniform_int_distribution<int>(0, groups / 4)(rng);
            const RowId file = store.addRow(group, QStringLiteral("IMG_%1_%2.jpg").arg(g, 6, 10, QChar(u'0')).arg(f));
            store.setCell(file, archiv, 0);
            store.setCell(file, path, QStringLiteral("/home/anna/Bilder/%1/Reise %2").arg(2000 + folder % 25).arg(folder));
            store.setCell(file, size, bytes);
            // Widening g first keeps the product out of int, which would overflow from group
            // 2147484 on. Group 2, file 1 gets baseTime + 2001.
            store.setCell(file, date, CellValue::fromDateMs(baseTime + int64_t{g} * 1000 + f));
            store.setCell(file, attr, 32);
            ++fileRows;
        }
    }
    store.setRedraw(true);
    std::printf("%d groups, %lld file rows\n", groups, static_cast<long long>(fileRows));
    report("fill", timer);

    store.setRedraw(false);
    for (RowId group = store.firstChild(root); group != NoRow; group = store.nextSibling(group)) {
        for (RowId file = store.firstChild(group); file != NoRow; file = store.nextSibling(file)) {
            store.setCheck(file, 1);
            store.setBackColor(file, 0xC0FFC0);
            store.setCell(group, sel, store.cellInt(group, sel) + 1);
        }
        store.setCheck(group, 1);
    }
    store.setRedraw(true);
    report("tick all files", timer);

    // One redraw bracket spans both sorts, so the cost of switching redrawing back on falls into
    // the second one's time.
    store.setRedraw(false);
    store.sortLevel(1);
    report("sort groups (natural text)", timer);
    store.sortLevel(2);
    store.setRedraw(true);
    report("sort files of every group (natural text)", timer);

    const int64_t rows = store.rowCount();

    store.setRedraw(false);
    // The name repeats the root row's text. Default numbering returns before the rows are counted
    // again, so the counts before and after the removal use the same numbering.
    store.setBranchNumbering(u"\\Suchergebnis");
    // Runs downward because a removal shifts only the numbers above it: once row 20 is gone, row
    // 10 is still row 10. Going upward, removing row 10 would turn the old row 20 into 19 and the
    // loop would miss it.
    for (int64_t j = store.rowCount() - 1; j >= 0; --j)
        if (j % 10 == 0)
            store.removeRow(store.rowAt(j));
    store.setDefaultNumbering();
    store.setRedraw(true);
    report("remove every tenth group bottom-up (first number builds the index)", timer);

    const int64_t after = store.rowCount();
    // Index 1 exists in each group, as none is filled with fewer than two files. With 300000
    // groups the text is "img_299998_1", padded to six digits like the file names.
    const int64_t found = store.find(0, after - 1, QStringLiteral("img_%1_1").arg(groups - 2, 6, 10, QChar(u'0')),
                                     FindMode::Contains);
    report("find a text near the end", timer);

    int64_t checksum = 0;
    for (int64_t n = 0; n < after; n += 997)
        checksum += store.numberOf(store.rowAt(n)) == n;
    report("row by number and back, every 997th row", timer);

    // This is the highest resident size so far, so it includes temporary memory from sorting,
    // removing and searching.
    const long peakKb = statusKb("VmHWM:");
    std::printf("rows before removal %lld, after %lld, found at %lld, checks %lld\n", static_cast<long long>(rows),
                static_cast<long long>(after), static_cast<long long>(found), static_cast<long long>(checksum));
    std::printf("peak memory above start: %.1f MB, %.1f bytes per file row\n", (peakKb - baselineKb) / 1024.0,
                (peakKb - baselineKb) * 1024.0 / static_cast<double>(fileRows));
    // Read after the removal but divided by the file rows originally filled, like the figure
    // above.
    std::printf("store's own reservation: %.1f bytes per file row\n",
                static_cast<double>(store.bytesReserved()) / static_cast<double>(fileRows));
    return 0;
}
