// zorvex-search: one headless search with the program's default options, for comparisons with other
// duplicate finders. Groups go to standard output, one path a line and a blank line after each group;
// a summary goes to standard error.
//
//   zorvex-search [-s DIGITS] [--skip-empty] [--follow-links] [--zip] [--rar] FOLDER...
//     -s34            the criteria digits of the command line (digit n = criterion n - 1); default 34
//     --skip-empty    leave empty files out
//     --follow-links  enter folder links (every folder still once)
//     --zip, --rar    search the members of ZIP and RAR archives too

#include "core/RunState.h"
#include "search/ArchiveMembers.h"
#include "search/ArchiveScratchFolder.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/RunControl.h"
#include "search/SearchFilters.h"
#include "search/SearchLog.h"
#include "search/SearchParameters.h"
#include "search/SearchRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unordered_map>
#include <vector>

namespace {

// The result rows in vectors, with the level sorts the result grid applies at the end of a search.
// Rows keep their texts as UTF-8 in one pool and their folders interned, as lean as the result store.
class BenchResult : public SearchRunWindow, public ResultSink {
public:
    struct Text {
        uint64_t Offset = 0;
        uint32_t Length = 0;
    };
    struct File {
        Text Name;
        uint32_t Folder = 0;
    };
    struct Group {
        Text Caption;
        int64_t SizeG = 0;
        std::vector<File> Files;
        bool Removed = false;
    };

    explicit BenchResult(int32_t groupMode) : m_groupMode(groupMode) {}

    GroupId AddGroup(const GroupRowData& row) override
    {
        m_groups.push_back({Store(row.Text), row.SizeG.value_or(0), {}, false});
        return static_cast<GroupId>(m_groups.size() - 1);
    }
    void AddFile(GroupId group, const FileRowData& file) override
    {
        // A member's folder is its archive's path followed by its folder inside the archive.
        QString path = file.Path;
        if (file.PathA && !file.PathA->isEmpty())
            path += (file.PathA->startsWith(u'/') ? QString() : QStringLiteral("/")) + *file.PathA;
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        const auto [folder, added] = m_folderIndex.try_emplace(path, static_cast<uint32_t>(m_folders.size()));
        if (added)
            m_folders.push_back(Store(path));
        m_groups[group].Files.push_back({Store(file.Text), folder->second});
    }
    void SetGroupTotals(GroupId, int32_t, int64_t) override {}
    void SetGroupSourceFolder(GroupId, int32_t) override {}

    void ShowCurrentFolder(std::string_view) override {}
    void ShowArchives(int64_t) override {}
    void ShowPanel(const SearchPanelTexts&) override {}
    void ShowStatus(const QString&) override {}
    void SetAppTitle() override {}
    void RestoreTitle() override {}
    void DisableControls() override {}
    void EnableControls() override {}
    QString GetSearchDescription() override { return QString(); }
    void SetLowPriority(bool) override {}
    void SetSkipButtonEnabled(bool) override {}
    void Report_Create_Root_Node() override {}
    void Start_CreateSourceFolderMenu(int32_t, const QString&) override {}
    void Report_RemoveGroup(GroupId group) override { m_groups[group].Removed = true; }
    void ApplySavedSizeUnit() override {}
    void ShowSortMessage(const QString&) override {}
    // Groups by size largest first when sizes group them, else by text; files by name.
    void SortLevel(int level) override
    {
        if (level == 1 && m_groupMode == GroupBySize) {
            std::stable_sort(m_groups.begin(), m_groups.end(),
                             [](const Group& a, const Group& b) { return a.SizeG > b.SizeG; });
        } else if (level == 1) {
            std::stable_sort(m_groups.begin(), m_groups.end(),
                             [this](const Group& a, const Group& b) { return View(a.Caption) < View(b.Caption); });
        } else {
            for (Group& group : m_groups)
                std::stable_sort(group.Files.begin(), group.Files.end(),
                                 [this](const File& a, const File& b) { return View(a.Name) < View(b.Name); });
        }
    }
    void ExpandRoot() override {}
    void ShowDupCount() override {}
    void Report_Resize_Columns() override {}
    void SetResultSummary(const QString&) override {}
    void InformationBox(const QString&) override {}

    void Print(FILE* out) const
    {
        for (const Group& group : m_groups) {
            if (group.Removed)
                continue;
            for (const File& file : group.Files) {
                const std::string_view folder = View(m_folders[file.Folder]);
                const std::string_view name = View(file.Name);
                std::fwrite(folder.data(), 1, folder.size(), out);
                std::fputc('/', out);
                std::fwrite(name.data(), 1, name.size(), out);
                std::fputc('\n', out);
            }
            std::fputc('\n', out);
        }
    }

private:
    Text Store(const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        const Text stored{m_text.size(), static_cast<uint32_t>(bytes.size())};
        m_text.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        return stored;
    }
    std::string_view View(const Text& text) const { return std::string_view(m_text).substr(text.Offset, text.Length); }

    int32_t m_groupMode;
    std::vector<Group> m_groups;
    std::string m_text;
    std::vector<Text> m_folders;
    std::unordered_map<QString, uint32_t> m_folderIndex;
};

// Errors to standard error; the rest of the run's log is not kept.
class ErrorLog : public SearchLog {
public:
    void Log(const QString& text, bool isError, bool) override
    {
        if (isError)
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: zorvex-search [-s DIGITS] [--skip-empty] [--follow-links] [--zip] [--rar] FOLDER...\n");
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
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"-s" && i + 1 < args.size())
            digits = args[++i];
        else if (arg.startsWith(u"-s") && arg.size() > 2 && arg[2].isDigit())
            digits = arg.mid(2);
        else if (arg == u"--skip-empty")
            setup.SkipEmptyFiles = true;
        else if (arg == u"--follow-links")
            setup.SkipJunctions = false;
        else if (arg == u"--zip")
            setup.ScanZip = true;
        else if (arg == u"--rar")
            setup.ScanRar = true;
        else if (arg.startsWith(u'-'))
            return Usage();
        else
            folders.push_back({arg, true, true});
    }
    for (const QChar digit : digits) {
        const int n = digit.digitValue();
        if (n < 1 || n > SearchCriterionCount)
            return Usage();
        setup.Criteria[n - 1] = 1;
    }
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
    BenchResult result(parameters.GroupMode);
    SearchRun run(parameters, filters, statistics, control, result, result, comparer, log);
    NoArchiveExtractionView extractionView;
    ArchiveMembers archives(parameters, run.Walk(), statistics, control, extractionView, log);
    archives.SetFileReceiver(run.FileReceiver());
    run.Walk().SetArchiveLister(&archives);
    run.Start(folders, false);
    result.Print(stdout);
    std::fflush(stdout);

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr,
                 "files checked: %lld\ngroups: %lld\nduplicate files: %d\ncomparisons: %lld\nbytes read: %lld\n"
                 "wall seconds: %.3f\npeak resident memory: %.1f MB\n",
                 static_cast<long long>(statistics.FilesChecked), static_cast<long long>(statistics.Groups),
                 statistics.DuplicateFiles, static_cast<long long>(statistics.Comparisons),
                 static_cast<long long>(comparer.Counters().BytesRead), wall.nsecsElapsed() / 1e9,
                 usage.ru_maxrss / 1024.0);
    return RunState == RunCancel ? 1 : 0;
}
