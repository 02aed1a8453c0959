// file-action-bench: the file-action run deleting one file of each of N groups of two, with its log, on a
// temporary folder (tmpfs by default), to show what the run adds to the system calls of the deletions.
//
//   file-action-bench [GROUPS] [FOLDER]     default 100000 groups in /dev/shm

#include "actions/FileActions.h"
#include "bench/QuietResultView.h"
#include "core/ProcessState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Answers the calls of the file-action run without a window, so that drawing and waiting for a
// user stay out of the measured time.
class QuietView : public QuietResultView<FileActionView> {
public:
    std::optional<FileActionOptions> ShowFileActionDialog() override
    {
        // Fixed options take the place of the dialog; apart from the name, the defaults of the
        // struct hold.
        FileActionOptions options;
        options.ActionName = QStringLiteral("delete");
        return options;
    }
    QString ExpandSubfolderPattern(const QString& pattern) override { return pattern; }
    FileActionSwitches Switches() const override { return {false, false, false, true}; }
    void ShowDeletePanel(bool) override {}
    void ShowDeleteProgress(const FileActionProgress&) override {}
    void ShowDeleteFile(const QString&, int64_t) override {}
    void Expand_Groups(bool, bool, int32_t) override {}
    void BildLöschen() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // atoi gives 0 for text that is no number, which the check below turns into the usage message.
    const int groups = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir disk((argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/dev/shm")) + "/zx-bench-XXXXXX");
    if (!disk.isValid() || groups <= 0) {
        std::fprintf(stderr, "usage: file-action-bench [GROUPS] [FOLDER]\n");
        return 2;
    }
    // Points the data folder at the temporary folder, which is removed with everything in it when
    // disk goes out of scope.
    Process().DataFolder = disk.path();
    Process().TmpLogName = QStringLiteral("bench.log");

    TreeGridStore grid;
    QuietView view;
    int32_t files = 0;
    int64_t bytes = 0;
    // rows keeps working on these two counters, so the file count printed at the end is read from
    // the same variable the run sees.
    ResultRows rows(grid, view, files, bytes);
    rows.FileRowSize = true;
    rows.Report_Create_Root_Node();
    const RowId root = grid.firstChild(NoRow);
    const ResultCellKeys& k = rows.Keys();

    QElapsedTimer clock;
    clock.start();
    constexpr int PerFolder = 1000;
    for (int g = 0; g < groups; ++g) {
        // Integer division puts groups 0 to 999 into d0, 1000 to 1999 into d1 and so on, 2000
        // files to a folder.
        const QString folder = disk.filePath(QStringLiteral("d%1").arg(g / PerFolder));
        if (g % PerFolder == 0)
            QDir().mkpath(folder);
        const RowId group = grid.addRow(root, QStringLiteral("g%1").arg(g));
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("f%1_%2").arg(g).arg(i);
            QFile file(folder + u'/' + name);
            if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4)
                return 1;
            const RowId row = grid.addRow(group, name);
            grid.setCell(row, k.path, folder);
            grid.setCell(row, k.size, 4);
            grid.setCell(row, k.archiv, 0);
            files += 1;
            bytes += 4;
        }
        // Totals of the group just built: 2 files of 4 bytes make 8.
        grid.setCell(group, k.anz, 2);
        grid.setCell(group, k.size, 8);
        rows.File_Select(grid.child(group, 1), true);
    }
    const double setup = clock.elapsed() / 1000.0;

    FileOps ops;
    FileActions actions(rows, view, ops);
    clock.restart();
    actions.Delete_SelectedFiles();
    const double run = clock.elapsed() / 1000.0;
    // Each group has one file checked for deletion, so dividing by groups gives the time per file:
    // 2 s for 100000 groups is 20 µs.
    std::fprintf(stderr, "%d groups: set-up %.2f s, run %.2f s (%.1f µs a file), %d files left\n", groups, setup, run,
                 run * 1e6 / groups, files);
    return 0;
}
