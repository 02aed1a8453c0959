// Saves and opens a result of 1,000,000 file rows in 300,000 groups through the result window's own
// procedures, then writes its CSV report. Reports each time and the row file's bytes per row.
//
//   result_file_bench [groups] [files]     (default 300000 groups, 1000000 files)

#include "bench/QuietResultView.h"
#include "core/ProcessState.h"
#include "persistence/ResultReportFormats.h"
#include "persistence/SavedResultFiles.h"
#include "persistence/SavedResultWindow.h"
#include "persistence/SavedSearchResult.h"
#include "results/ResultRows.h"
#include "search/SearchParameters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace {

// Gives the save and open procedures the little they ask of the result window; the calls that
// would build menus, columns or titles do nothing.
struct QuietWindow : SavedResultWindow {
    QStringList SourceFolderCaptions() const override { return {QStringLiteral("/home/anna")}; }
    void Start_CreateSourceFolderMenu(int32_t, const QString&) override {}
    void Init_Treeview_Columns() override {}
    void Init_Treeview_Checkboxes() override {}
    void Report_Resize_Columns(bool) override {}
    void SetAppTitle() override {}
    QWidget* DialogOwner() override { return nullptr; }
};

// Members are initialised in the order they are declared, and rows and saved take references to
// earlier ones, so that order must stay. Those references also tie the parts to this object, so a
// Window must not be copied or moved.
struct Window {
    TreeGridStore grid;
    QuietResultView<> view;
    QuietWindow window;
    int32_t files = 0;
    int64_t bytes = 0;
    ResultRows rows{grid, view, files, bytes};
    SearchParameters parameters;
    SavedSearchResult saved{rows, parameters, view, window};

    Window()
    {
        grid.setColumnCount(11);
        for (int c = 1; c <= 10; ++c)
            grid.column(c).title = QStringLiteral("Spalte %1").arg(c);
        // The empty first entry lets the array index equal the column number; column 0 gets
        // neither title nor key.
        const char16_t* keys[] = {nullptr, u"__Tree", u"path", u"pathA", u"anz", u"size",
                                  u"date",  u"dateE",  u"attr2", u"owner", u"hardlinks"};
        for (int c = 1; c <= 10; ++c)
            grid.column(c).key = grid.key(keys[c]);
        rows.GroupMode = 0;
    }
};

// Groups and files as a search by name and size leaves them: cells of a group and of a file, the
// folders shared by many files, every fourth file checked.
void Fill(Window& w, int groups, int64_t files)
{
    std::mt19937 rng(31);
    const ResultCellKeys& k = w.rows.Keys();
    w.grid.setRedraw(false);
    w.rows.Report_Create_Root_Node();
    const RowId root = w.grid.firstChild(NoRow);
    w.grid.setExpanded(root, true);
    const int64_t baseTime = 1'700'000'000'000;
    int64_t made = 0;
    for (int g = 0; g < groups; ++g) {
        // The remainder is spread over the first groups. With the defaults, 1,000,000 / 300,000 is
        // 3 with 100,000 left over, so 100,000 groups get 4 files and 200,000 get 3.
        const int64_t count = files / groups + (g < files % groups ? 1 : 0);
        const int64_t size = std::uniform_int_distribution<int64_t>(1, 50'000'000)(rng);
        const RowId group = w.grid.addRow(root, QStringLiteral("Urlaubsbild %1").arg(g));
        w.grid.setBackColor(group, 0xF9F9EB);
        w.grid.setCell(group, k.anz, count);
        w.grid.setCell(group, k.size, size * count);
        w.grid.setCell(group, k.sizeG, size);
        w.grid.setCell(group, k.Sel, 0);
        for (int64_t f = 0; f < count; ++f, ++made) {
            // Both ends count, so the defaults give folder numbers 0 to 75,000, and with a million
            // files the same path comes back about 13 times on average.
            const int folder = std::uniform_int_distribution<int>(0, groups / 4)(rng);
            const RowId file = w.grid.addRow(group, QStringLiteral("IMG_%1_%2.jpg").arg(g, 6, 10, QChar(u'0')).arg(f));
            w.grid.setCell(file, k.archiv, 0);
            w.grid.setCell(file, k.path,
                           QStringLiteral("/home/anna/Bilder/%1/Reise %2").arg(2000 + folder % 25).arg(folder));
            // Each group starts one second after the one before and each file adds a millisecond:
            // with g 2 and f 3 the date lies 2003 ms after baseTime.
            w.grid.setCell(file, k.date, CellValue::fromDateMs(baseTime + int64_t{g} * 1000 + f));
            w.grid.setCell(file, k.attr, 32);
            w.grid.setCell(file, k.attr2, QStringLiteral("A"));
            w.files += 1;
            w.bytes += size;
            // made runs on across groups, so the files with made 3, 7, 11 and so on are checked,
            // wherever their group begins.
            if (made % 4 == 3)
                w.rows.File_Select(file, true);
        }
        w.rows.Report_Set_Group_Checkbox_Image(group);
    }
    w.grid.setRedraw(true);
}

// User and system time of the whole process, all threads together, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall time and the process's processor time of a step: on a busy machine the two part.
void Report(const char* step, QElapsedTimer& timer)
{
    // Holds the processor time at the end of the previous step. It starts at 0, so the first step
    // also counts what the process used before Fill.
    static double cpuBefore = 0;
    const double cpu = CpuSeconds();
    std::printf("%-44s %9.1f ms wall %9.1f ms cpu\n", step, timer.nsecsElapsed() / 1e6, (cpu - cpuBefore) * 1e3);
    cpuBefore = cpu;
    // Restarting after the output keeps the printing out of the next step's wall time.
    timer.restart();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int groups = argc > 1 ? std::atoi(argv[1]) : 300'000;
    const int64_t files = argc > 2 ? std::atoll(argv[2]) : 1'000'000;
    QTemporaryDir folder;
    Process().ResultFolder = folder.path();

    Window source;
    QElapsedTimer timer;
    timer.start();
    Fill(source, groups, files);
    const int64_t rows = source.grid.rowCount();
    std::printf("%d groups, %lld file rows, %lld rows\n", groups, static_cast<long long>(source.files),
                static_cast<long long>(rows));
    Report("fill the grid (not part of the targets)", timer);

    source.saved.ReportFileName = QStringLiteral("bench.zsr2");
    source.saved.Report_Speichern(false);
    Report("save (Report_Speichern)", timer);
    const qint64 rowBytes = QFileInfo(SavedResultFiles::RowFilePath(folder.path(), QStringLiteral("bench"))).size();
    std::printf("row file: %lld bytes, %.1f bytes per row\n", static_cast<long long>(rowBytes),
                static_cast<double>(rowBytes) / static_cast<double>(rows));

    // A second, empty Window takes the opened result, so nothing left over from source can make
    // the check below pass.
    Window target;
    target.saved.ReportFileName = QStringLiteral("bench.zsr2");
    timer.restart();
    target.saved.Report_Laden();
    Report("open (Report_Laden)", timer);
    // Compares the counts only, not the cells. The comma expression prints the message and then
    // returns 1.
    if (target.grid.rowCount() != rows || target.files != source.files)
        return std::fprintf(stderr, "the opened result differs: %lld rows\n",
                            static_cast<long long>(target.grid.rowCount())),
               1;

    QFile csv(folder.filePath(QStringLiteral("bench.csv")));
    if (!csv.open(QIODevice::WriteOnly))
        return 1;
    timer.restart();
    ResultReportFormats::WriteCsv(source.grid, csv, QLocale(QLocale::German, QLocale::Germany));
    // Closing flushes the buffer, so its cost falls into the measured time and the size read below
    // is complete.
    csv.close();
    Report("CSV report (WriteCsv)", timer);
    std::printf("CSV: %lld bytes\n", static_cast<long long>(QFileInfo(csv.fileName()).size()));
    return 0;
}
