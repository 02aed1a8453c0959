// Fills the result rows the way a search does (groups of 3 or 4 files with folder, size and date),
// then times every group selection rule and the folder and name rules on them, each through the
// walk the window uses (busy mode, a yield per row on the window's time slices, the closing counters).
//
//   selection_rules_bench [groups [name]]   (default 300000 groups: 1,000,000 file rows; with a name,
//                                             only the steps whose name contains it)

#include "actions/FolderSelectionRules.h"
#include "actions/GroupSelectionRules.h"
#include "bench/QuietResultView.h"
#include "core/ProcessState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// The answers a user would give: a name pattern and a folder.
struct FixedAnswers : SelectionPrompts {
    // Both questions get constant answers, so a rule that would ask the user runs through without
    // a dialog and with the same input each time.
    QString AskPattern(const QString&, const QString&) override { return QStringLiteral("img_*7.JPG"); }
    QString ChooseFolder(const FolderChooserRequest&) override { return QStringLiteral("/home/anna/Bilder/2007"); }
};

// Needs an empty grid: it creates the root row itself and takes the first top-level row as that
// root. File rows are written straight into the grid, so both totals are kept here by hand, and
// the caller prints the file total as the row count.
void fill(ResultRows& rows, int groups, int32_t& duplicateFiles, int64_t& duplicateBytes)
{
    TreeGridStore& grid = rows.Grid();
    const ResultCellKeys& k = rows.Keys();
    // The fixed seed repeats the same sizes, folders and dates on each run with the same standard
    // library, so two timings compare like with like.
    std::mt19937 rng(42);
    grid.setRedraw(false);
    rows.Report_Create_Root_Node();
    const RowId root = grid.firstChild(NoRow);
    const int64_t baseTime = 1700000000000;
    for (int g = 0; g < groups; ++g) {
        // One group in three has four files: 300,000 groups hold 1,000,000 files.
        const int files = g % 3 == 0 ? 4 : 3;
        const int64_t bytes = std::uniform_int_distribution<int64_t>(1, 50'000'000)(rng);
        const RowId group = grid.addRow(root, QStringLiteral("Urlaubsbild %1").arg(g));
        grid.setCell(group, k.anz, files);
        grid.setCell(group, k.size, bytes * files);
        grid.setCell(group, k.sizeG, bytes);
        for (int f = 0; f < files; ++f) {
            // Both bounds are inclusive: 300000 groups draw from folders 0 to 75000, about 13
            // files each. The number also picks the year, so 7 and 32 both land in 2007 (32 % 25 =
            // 7), as "2007/Reise 7" and "2007/Reise 32". About one folder in 25 lies under the
            // year used by the path rules.
            const int folder = std::uniform_int_distribution<int>(0, groups / 4)(rng);
            const RowId file = grid.addRow(group, QStringLiteral("IMG_%1_%2.jpg").arg(g, 6, 10, QChar(u'0')).arg(f));
            grid.setCell(file, k.archiv, 0);
            grid.setCell(file, k.path,
                         QStringLiteral("/home/anna/Bilder/%1/Reise %2").arg(2000 + folder % 25).arg(folder));
            // Adding f makes the sizes within a group distinct and rising in file order: with
            // bytes = 1000, a group of four holds 1000, 1001, 1002 and 1003.
            grid.setCell(file, k.size, bytes + f);
            // The offset of up to 1e9 ms, about 11.6 days, is drawn per file, so the newest file
            // can stand anywhere in its group, while the biggest is the last one.
            grid.setCell(file, k.date, CellValue::fromDateMs(baseTime + std::uniform_int_distribution<int64_t>(0, 1e9)(rng)));
            duplicateFiles += 1;
            duplicateBytes += bytes + f;
        }
    }
    grid.setRedraw(true);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int groups = argc > 1 ? std::atoi(argv[1]) : 300000;
    // Without a second argument this stays empty, and since any text contains the empty string, no
    // step is left out. The comparison is case-sensitive.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    TreeGridStore grid;
    QuietResultView<> view;
    int32_t duplicateFiles = 0;
    int64_t duplicateBytes = 0;
    ResultRows rows(grid, view, duplicateFiles, duplicateBytes);
    rows.FileRowSize = true;
    rows.m_SelectedColor = 0xC0FFC0;

    QElapsedTimer timer;
    timer.start();
    fill(rows, groups, duplicateFiles, duplicateBytes);
    std::printf("%d groups, %d file rows, filled in %.0f ms\n", groups, duplicateFiles, timer.nsecsElapsed() / 1e6);

    GroupSelectionRules group(rows);
    FixedAnswers answers;
    FolderSelectionRules folder(rows, answers);
    // The steps share one grid and run in this order, each starting from the checks left by the
    // one before. Moving a step, or skipping others by name, changes its starting state and so the
    // work that is measured.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"SelectEachDuplicate(True), from none checked", [&] { group.SelectEachDuplicate(true); }},
        {"SelectEachDuplicate(False), from all checked", [&] { group.SelectEachDuplicate(false); }},
        {"SelectAllButNotTheFirst, from none checked", [&] { group.SelectAllButNotTheFirst(); }},
        {"SelectOnlyTheFirst", [&] { group.SelectOnlyTheFirst(); }},
        {"SelectOnlyTheLast", [&] { group.SelectOnlyTheLast(); }},
        {"SelectAllButNotTheLast", [&] { group.SelectAllButNotTheLast(); }},
        {"SelectAllButNotTheNewestOldest(True)", [&] { group.SelectAllButNotTheNewestOldest(true); }},
        {"SelectAllButNotTheNewestOldest(False)", [&] { group.SelectAllButNotTheNewestOldest(false); }},
        {"SelectAllButNotTheShortestLongestFilePath(True)",
         [&] { group.SelectAllButNotTheShortestLongestFilePath(true); }},
        {"SelectAllButNotTheShortestLongestFilePath(False)",
         [&] { group.SelectAllButNotTheShortestLongestFilePath(false); }},
        {"SelectAllButNotTheShortestLongestFileName(True)",
         [&] { group.SelectAllButNotTheShortestLongestFileName(true); }},
        {"SelectAllButNotTheShortestLongestFileName(False)",
         [&] { group.SelectAllButNotTheShortestLongestFileName(false); }},
        {"SelectAllButNotTheSmallestBiggest(True)", [&] { group.SelectAllButNotTheSmallestBiggest(true); }},
        {"SelectAllButNotTheSmallestBiggest(False)", [&] { group.SelectAllButNotTheSmallestBiggest(false); }},
        {"SelectInvert", [&] { group.SelectInvert(); }},
        {"SelectDupByName(False), pattern img_*7.JPG", [&] { folder.SelectDupByName(false); }},
        {"SelectDupByName(True), pattern img_*7.JPG", [&] { folder.SelectDupByName(true); }},
        {"SelectDupInSameFolderByPath(False, True, /home/anna/Bilder/2007)",
         [&] { folder.SelectDupInSameFolderByPath(false, true, QStringLiteral("/home/anna/Bilder/2007")); }},
        {"SelectDupInSameFolderByPath(True, False, one folder)",
         [&] { folder.SelectDupInSameFolderByPath(true, false, QStringLiteral("/home/anna/Bilder/2007/Reise 7")); }},
        {"SelectDupFromFilesOfThisFolder(True), /home/anna/Bilder/2007",
         [&] { folder.SelectDupFromFilesOfThisFolder(true, QStringLiteral("/home/anna/Bilder")); }},
    };
    double slowest = 0;
    for (const auto& [name, run] : steps) {
        if (!QString::fromUtf8(name).contains(only))
            continue;
        // Restarted after the name filter and read before the output, so the time covers the rule
        // alone.
        timer.restart();
        run();
        const double ms = timer.nsecsElapsed() / 1e6;
        slowest = std::max(slowest, ms);
        // The count is the state after the step, not the number of rows the step changed.
        std::printf("%-68s %8.1f ms   checked %d\n", name, ms, rows.m_AnzDuplikateSelected);
    }
    std::printf("slowest rule: %.1f ms\n", slowest);
    return 0;
}
