// result_window_bench: a whole search from the result window, offscreen: the window opens, its first
// activation runs the search with the panel shown, and the groups land in the grid. Beside it, the
// same search through bench/zorvex-search (headless) on the same tree in the same run, and how
// responsive the window stayed: the longest gap between two processed timer events.
//
//   QT_QPA_PLATFORM=offscreen result_window_bench [-s DIGITS] FOLDER
//
// zorvex-search is looked for beside this program.

#include "core/ProcessState.h"
#include "results/ui/frmDuplikateSuchen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

double HeadlessSeconds(const QString& digits, const QString& folder)
{
    QProcess search;
    search.setStandardOutputFile(QProcess::nullDevice());
    search.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer wall;
    wall.start();
    search.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zorvex-search")),
                 {QStringLiteral("-s") + digits, folder});
    if (!search.waitForFinished(-1) || search.exitCode() != 0)
        return -1;
    return wall.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString digits = QStringLiteral("34");
    if (args.size() == 3 && args[0] == u"-s") {
        digits = args[1];
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: result_window_bench [-s DIGITS] FOLDER\n");
        return 2;
    }
    const QString folder = args[0];
    // A settings folder of its own: the window writes its options when it closes.
    QTemporaryDir data;
    Process().DataFolder = data.path();
    Process().ResultFolder = data.path();
    Process().SettingsFilePath = data.filePath(QStringLiteral("config.ini"));
    Process().TmpLogName = QStringLiteral("bench.log");
    Process().ProgressIntervalMs = 1000;

    const double headless = HeadlessSeconds(digits, folder);

    ResultWindowStart start;
    for (const QChar digit : digits)
        start.Setup.Criteria[static_cast<size_t>(digit.digitValue() - 1)] = 1;
    start.Folders.push_back({folder, true, true});
    bool closed = false;
    start.Closed = [&](bool) { closed = true; };

    QElapsedTimer wall;
    frmDuplikateSuchen* window = nullptr;
    QElapsedTimer sinceTick;
    int64_t longestGapMs = 0;
    int64_t ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (ticks++ > 0) {
            const int64_t gap = sinceTick.elapsed();
            longestGapMs = std::max<int64_t>(longestGapMs, gap);
            if (gap > 50 && qEnvironmentVariableIsSet("BENCH_GAPS"))
                std::fprintf(stderr, "gap %lld ms at %.3f s (busy %d)\n", static_cast<long long>(gap),
                             wall.nsecsElapsed() / 1e9, window->Busy() ? 1 : 0);
        }
        sinceTick.start();
    });

    wall.start();
    window = new frmDuplikateSuchen(std::move(start));
    window->resize(1000, 700);
    ticker.start();
    window->show();
    // The first activation runs the search to its end inside this call.
    QCoreApplication::processEvents();
    const double windowSeconds = wall.nsecsElapsed() / 1e9;
    ticker.stop();
    const int64_t filesChecked = window->statistics().FilesChecked;
    const int64_t groups = window->statistics().Groups;
    const int32_t duplicates = window->statistics().DuplicateFiles;
    if (!closed)
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::printf("files checked: %lld\ngroups: %lld\nduplicate files: %d\n"
                "headless zorvex-search seconds: %.3f\nresult window seconds: %.3f\nratio: %.2f\n"
                "timer ticks: %lld\nlongest gap between ticks: %lld ms\n",
                static_cast<long long>(filesChecked), static_cast<long long>(groups),
                duplicates, headless, windowSeconds, headless > 0 ? windowSeconds / headless : 0.0,
                static_cast<long long>(ticks), static_cast<long long>(longestGapMs));
    return 0;
}
