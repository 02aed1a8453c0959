// zorvex-search: one headless search with the program's default options, for comparisons with other
// duplicate finders. Groups go to standard output, one path a line and a blank line after each group;
// a summary goes to standard error.
//
//   zorvex-search [-s DIGITS] [--skip-empty] [--follow-links] [--zip] [--rar] [--pool N] [--] FOLDER...
//     -s34            the criteria digits of the command line (digit n = criterion n - 1); default 34
//     --pool N        the engine's worker threads; default the program's own size (the cores, at most 6)
//     --skip-empty    leave empty files out
//     --follow-links  enter folder links (every folder still once)
//     --zip, --rar    search the members of ZIP and RAR archives too
//     --              every argument after it is a folder
// Exit status: 0 done, 1 cancelled or something could not be read (each error on standard error),
// 2 usage.

#include "bench/QuietResultView.h"
#include "core/RunState.h"
#include "results/ResultRows.h"
#include "results/SearchResultRun.h"
#include "results/SearchResultSink.h"
#include "search/ArchiveMembers.h"
#include "search/ArchiveScratchFolder.h"
#include "search/RunSignals.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/RunControl.h"
#include "search/SearchFilters.h"
#include "search/SearchLog.h"
#include "search/SearchParameters.h"
#include "search/SearchRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace {

// The result window's widgets, absent.
class NoWindow : public SearchWindowHooks, public QuietResultView<> {
public:
    void ShowCurrentFolder(std::string_view) override {}
    void ShowArchives(int64_t) override {}
    void ShowStatus(const QString&) override {}
    void SetAppTitle() override {}
    void RestoreTitle() override {}
    void DisableControls() override {}
    void EnableControls() override {}
    QString GetSearchDescription() override { return QString(); }
    void SetLowPriority(bool) override {}
    void SetSkipButtonEnabled(bool) override {}
    void Start_CreateSourceFolderMenu(int32_t, const QString&) override {}
    void ShowPanel(const SearchPanelTexts&) override {}
    void ShowSortMessage(const QString&) override {}
    void Report_Resize_Columns() override {}
};

// The groups in the grid's order, a file as its folder ("path", and for an archive member its
// folder inside the archive, "pathA") and its name. Texts are read as views into the store's pool
// and encoded straight into one buffer, written in large pieces: a large tree prints a million lines.
void PrintGroups(const TreeGridStore& grid, const ResultCellKeys& k, FILE* out)
{
    const RowId root = grid.firstChild(NoRow);
    if (root == NoRow)
        return;
    constexpr qsizetype WriteSize = 1 << 20;
    QByteArray buffer;
    buffer.reserve(2 * WriteSize);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const auto append = [&](QStringView text) {
        const qsizetype at = buffer.size();
        buffer.resize(at + utf8.requiredSpace(text.size()));
        buffer.resize(utf8.appendToBuffer(buffer.data() + at, text) - buffer.constData());
    };
    QString folderScratch;
    QString innerScratch;
    QString nameScratch;
    for (RowId group = grid.firstChild(root); group != NoRow; group = grid.nextSibling(group)) {
        for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file)) {
            const qsizetype lineStart = buffer.size();
            append(grid.cellTextView(file, k.path, folderScratch));
            if (grid.cellInt(file, k.archiv) != 0) {
                const QStringView inner = grid.cellTextView(file, k.pathA, innerScratch);
                if (!inner.isEmpty()) {
                    if (!inner.startsWith(u'/'))
                        buffer.append('/');
                    append(inner);
                }
            }
            // A '/' byte is always the character: UTF-8 never uses it inside another one.
            while (buffer.size() - lineStart > 1 && buffer.endsWith('/'))
                buffer.chop(1);
            buffer.append('/');
            append(grid.cellTextView(file, TextKey, nameScratch));
            buffer.append('\n');
        }
        buffer.append('\n');
        if (buffer.size() >= WriteSize) {
            std::fwrite(buffer.constData(), 1, static_cast<size_t>(buffer.size()), out);
            buffer.resize(0);
        }
    }
    std::fwrite(buffer.constData(), 1, static_cast<size_t>(buffer.size()), out);
}

// Errors to standard error, counted; the rest of the run's log is not kept.
class ErrorLog : public SearchLog {
public:
    int errors = 0;
    void Log(const QString& text, bool isError, bool) override
    {
        if (!isError)
            return;
        ++errors;
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: zorvex-search [-s DIGITS] [--skip-empty] [--follow-links] [--zip] [--rar] [--pool N] [--] "
                 "FOLDER...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SearchSetup setup;
    QString digits = QStringLiteral("34");
    std::vector<SourceFolderChoice> folders;
    const QStringList args = app.arguments().mid(1);
    bool optionsEnded = false;
    int poolSize = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded)
            folders.push_back({arg, true, true});
        else if (arg == u"--")
            optionsEnded = true;
        else if (arg == u"-s" && i + 1 < args.size())
            digits = args[++i];
        else if (arg.startsWith(u"-s") && arg.size() > 2)
            digits = arg.mid(2);
        else if (arg == u"--skip-empty")
            setup.SkipEmptyFiles = true;
        else if (arg == u"--follow-links")
            setup.SkipJunctions = false;
        else if (arg == u"--zip")
            setup.ScanZip = true;
        else if (arg == u"--rar")
            setup.ScanRar = true;
        else if (arg == u"--pool" && i + 1 < args.size() && args[i + 1].toInt() > 0)
            poolSize = args[++i].toInt();
        else if (arg.startsWith(u'-'))
            return Usage();
        else
            folders.push_back({arg, true, true});
    }
    // As on the program's command line: other characters are ignored, and no digit 1 to 8 gives
    // criterion 0.
    for (const QChar digit : digits) {
        const int n = digit.digitValue();
        if (n >= 1 && n <= SearchCriterionCount)
            setup.Criteria[n - 1] = 1;
    }
    if (std::all_of(setup.Criteria.begin(), setup.Criteria.end(), [](uint8_t on) { return on == 0; }))
        setup.Criteria[CriterionName] = 1;
    if (folders.empty())
        return Usage();

    QElapsedTimer wall;
    wall.start();
    ArchiveScratchFolder scratch;
    SearchParameters parameters = Init_Variablen(setup, scratch);
    const FilterSet filters = Init_FilterOptionen(setup, [] { return true; });
    SearchStatistics statistics;
    HeadlessRunControl control;
    ErrorLog log;
    NoComparisonView comparisonView;
    ContentComparer comparer(parameters.CompareBufferSizes, parameters.EndBlockSize, control, log, comparisonView);
    NoWindow window;
    TreeGridStore grid;
    ResultRows rows(grid, window, statistics.DuplicateFiles, statistics.DuplicateBytes);
    rows.GroupMode = parameters.GroupMode;
    rows.FileRowSize = parameters.CellFlags.FileRowSize;
    rows.setLevelSorts();
    SearchResultSink sink(rows);
    SearchRun search(parameters, filters, statistics, control, window, sink, comparer, log);
    if (poolSize > 0)
        search.walk().PoolSize = poolSize;
    NoArchiveExtractionView extractionView;
    ArchiveMembers archives(parameters, scratch, search.walk(), statistics, control, extractionView, log);
    archives.SetFileReceiver(search.memberReceiver());
    search.walk().SetArchiveLister(&archives);
    SearchResultRun run(search, rows, window, control, parameters, statistics);
    const CancelOnSignals cancelOnSignals;
    run.Start(folders, false);
    PrintGroups(grid, rows.Keys(), stdout);
    std::fflush(stdout);

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // The one thread that takes every answer in order: what it spends is the search's lower bound.
    struct rusage uiThread {};
    getrusage(RUSAGE_THREAD, &uiThread);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    std::fprintf(stderr,
                 "files checked: %lld\ngroups: %lld\nduplicate files: %d\ncomparisons: %lld\nbytes read: %lld\n"
                 "wall seconds: %.3f\nUI thread processor seconds: %.3f\npeak resident memory: %.1f MB\n",
                 static_cast<long long>(statistics.FilesChecked), static_cast<long long>(statistics.Groups),
                 statistics.DuplicateFiles, static_cast<long long>(statistics.Comparisons),
                 static_cast<long long>(comparer.Counters().BytesRead + search.readAheadCounters().BytesRead), wall.nsecsElapsed() / 1e9,
                 seconds(uiThread.ru_utime) + seconds(uiThread.ru_stime), usage.ru_maxrss / 1024.0);
    scratch.Remove();
    cancelOnSignals.Reraise();
    // A folder missing or anything that could not be read makes the result incomplete.
    return RunState == RunCancel || log.errors > 0 ? 1 : 0;
}
