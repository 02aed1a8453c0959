// The tree grid as a user drives it, offscreen: 1,000,000 file rows in 300,000 groups under the view,
// then expand all, collapse all, select all, a Shift range over 100,000 rows, 1,000 single removals
// outside a bracket, every second group removed inside one, a sort and a column fit. Each step is
// timed until the view has laid its rows out and painted. It also reports the memory of the view on
// top of the store with every group expanded against the store's own.
//
//   QT_QPA_PLATFORM=offscreen treegrid_view_bench [groups]     (default 300000)

#include "kit/TreeGridStore.h"
#include "kit/ui/TreeGridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace {

// Fills a large store, puts a view on it and drives both through a fixed sequence of steps,
// printing times and, at two points, the memory. The steps share one timer: report() prints the
// time since the last restart and restarts it, so work that must not count is followed by a
// restart of its own. settle() brings layout and painting into the measured time. The order
// matters, because the steps work on what earlier ones left: expanded groups, removed rows and
// sort order.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A /proc file reports a size of zero, so it is read whole instead of looping until atEnd().
    // "VmRSS:" has six characters; the line "VmRSS:   51200 kB" gives 51200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// The fill runs on this thread alone: its processor time stays comparable when the machine is busy.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Lets the view lay out (its delayed layout runs from the event loop) and paint what it shows.
void settle(TreeGridView& view)
{
    QApplication::processEvents();
    // repaint() paints at once, where update() would only queue the painting and leave it outside
    // the measured time.
    view.viewport()->repaint();
}

struct Step {
    const char* name;
    // 0 means no target: the step is printed with its time alone.
    double limitMs;
};

void report(const Step& step, QElapsedTimer& timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    if (step.limitMs > 0)
        std::printf("%-58s %9.1f ms   (target < %.0f ms) %s\n", step.name, ms, step.limitMs,
                    ms < step.limitMs ? "ok" : "MISSED");
    else
        std::printf("%-58s %9.1f ms\n", step.name, ms);
    timer.restart();
}

void click(TreeGridView& view, RowId row, Qt::KeyboardModifiers modifiers)
{
    // The row must be scrolled in and laid out before areaRect() is asked for its place in the
    // viewport.
    view.scrollToRow(row);
    settle(view);
    const QPoint at = view.areaRect(row, TreeGridView::Area::Cell).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(view.viewport(), &release);
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, because the constructor picks the platform; a value
    // set by the caller stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int groups = argc > 1 ? std::atoi(argv[1]) : 300000;
    const long startKb = residentKb();

    auto store = std::make_unique<TreeGridStore>();
    store->setColumnCount(6);
    const KeyId anz = store->key(u"anz");
    const KeyId size = store->key(u"size");
    const KeyId sizeG = store->key(u"sizeG");
    const KeyId date = store->key(u"date");
    const KeyId path = store->key(u"path");
    const KeyId archiv = store->key(u"archiv");
    store->column(2).key = path;
    store->column(3).key = anz;
    store->column(4).key = size;
    store->column(4).format = CellFormat(QStringLiteral("*###,###,##0*;;;"));
    store->column(5).key = date;
    store->column(5).format = CellFormat(QStringLiteral("*dd/mm/yyyy hh:nn:ss*;;;"));
    store->levelStyle(0).bold = true;
    store->levelStyle(1).bold = true;
    store->levelStyle(1).back = 0xF9F9EB;
    store->levelStyle(1).checkPictures = {9, 7, 38};
    store->levelStyle(2).checkPictures = {9, 7, 38};

    // The search fills the store in one redraw bracket; the view comes to it when the rows are in.
    QElapsedTimer timer;
    timer.start();
    const double fillCpuMs = threadCpuMs();
    store->setRedraw(false);
    const RowId root = store->addRow(NoRow, QStringLiteral("Suchergebnis"));
    store->setExpanded(root, true);
    int64_t fileRows = 0;
    // The search builds each folder's text once per folder, as it walks it.
    std::vector<QString> folders;
    // The <= gives one folder even below 4 groups, so the modulo by folders.size() further down
    // has no zero divisor; 300,000 groups give 75,001 folders.
    for (int folder = 0; folder <= groups / 4; ++folder)
        folders.push_back(QStringLiteral("/home/anna/Bilder/%1/Reise %2").arg(2000 + folder % 25).arg(folder));
    std::vector<RowId> groupRows;
    groupRows.reserve(groups);
    for (int g = 0; g < groups; ++g) {
        // Every third group has 4 files, the others 3: 300,000 groups give 400,000 + 600,000 =
        // 1,000,000 file rows.
        const int files = g % 3 == 0 ? 4 : 3;
        // Widened before the multiplication: 299,999 times 7919 is about 2.4 billion, past a
        // 32-bit int. Sizes run from 1,000 to 50,000,999 bytes; group 1 has three files of 8,919
        // bytes and so a group size of 26,757.
        const int64_t bytes = 1000 + (int64_t{g} * 7919) % 50'000'000;
        // The walk hands over each file's name; a group's files share it here.
        const QString name = QStringLiteral("Urlaubsbild %1.jpg").arg(g);
        const RowId group = store->addRow(root, name);
        store->setCell(group, anz, files);
        store->setCell(group, size, bytes * files);
        store->setCell(group, sizeG, bytes);
        groupRows.push_back(group);
        for (int f = 0; f < files; ++f) {
            const RowId file = store->addRow(group, name);
            store->setCell(file, archiv, 0);
            store->setCell(file, path, folders[(g * 31 + f * 7) % folders.size()]);
            store->setCell(file, size, bytes);
            store->setCell(file, date, CellValue::fromDateMs(1700000000000 + int64_t{g} * 1000 + f));
            ++fileRows;
        }
    }
    store->setRedraw(true);
    // The timer is not restarted here, so the fill step reported once the view is shown includes
    // this time.
    std::printf("  of it the store alone                                     %9.1f ms (processor %.1f ms)\n",
                timer.nsecsElapsed() / 1e6, threadCpuMs() - fillCpuMs);
    // Hands freed heap pages back to the system, so the resident size taken next counts what the
    // store still holds.
    malloc_trim(0);
    const long storeKb = residentKb();
    // Declared after the store it refers to, and both after the application, so the view is
    // destroyed first.
    auto view = std::make_unique<TreeGridView>(*store);
    view->resize(1200, 800);
    view->applyColumns();
    for (int column = 1; column < 6; ++column)
        view->setColumnWidth(column, 200);
    view->show();
    settle(*view);
    std::printf("%d groups, %lld file rows\n", groups, static_cast<long long>(fileRows));
    report({"fill (in a redraw bracket, then shown)", 2000}, timer);
    auto memory = [&](const char* state) {
        malloc_trim(0);
        const double viewMb = (residentKb() - storeKb) / 1024.0;
        const double storeMb = (storeKb - startKb) / 1024.0;
        std::printf("memory, %s (%lld rows shown): view %.1f MB on a store of %.1f MB (own reservation %.1f MB): "
                    "%.1f %% (target < 20 %%)\n",
                    state, static_cast<long long>(store->displayRowCount()), viewMb, storeMb,
                    store->bytesReserved() / 1048576.0, 100.0 * viewMb / storeMb);
    };
    memory("groups collapsed");
    timer.restart();

    auto expandAll = [&](bool expand) {
        view->setRedraw(false);
        for (const RowId group : groupRows)
            if (store->isLive(group))
                store->setExpanded(group, expand);
        view->setRedraw(true);
        settle(*view);
    };
    expandAll(true);
    report({"expand all", 500}, timer);
    expandAll(false);
    report({"collapse all", 500}, timer);
    // Not timed: it opens the groups again for the memory figure and for the steps that follow.
    expandAll(true);
    memory("all groups expanded");
    timer.restart();

    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(view.get(), &selectAll);
    settle(*view);
    report({"select all (Ctrl+A)", 500}, timer);

    // Positions in the expanded tree: one root, 300,000 groups and 1,000,000 files make 1,300,001
    // shown rows. A smaller group count must still leave more than 300,000.
    const RowId from = store->displayRowAt(200000);
    const RowId to = store->displayRowAt(300000);
    click(*view, from, Qt::NoModifier);
    timer.restart();
    click(*view, to, Qt::ShiftModifier);
    settle(*view);
    std::printf("highlighted %u\n", store->highlightedCount());
    report({"Shift-click range over 100,000 rows", 500}, timer);

    int removed = 0;
    // A step of 97 spreads the removals: the thousandth is at index 96,903, well inside the
    // default 300,000 groups. A group starts with at least three files, so lastChild() has a row
    // to find.
    for (size_t g = 0; g < groupRows.size() && removed < 1000; g += 97) {
        store->removeRow(store->lastChild(groupRows[g]));
        ++removed;
    }
    settle(*view);
    report({"remove 1,000 single rows outside a bracket", 500}, timer);

    view->setRedraw(false);
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping. By
    // default the indexes 299,999 down to 1 go, 150,000 groups in all, and the even ones stay.
    for (size_t g = groupRows.size(); g-- > 0;)
        if (g % 2 == 1)
            store->removeRow(groupRows[g]);
    view->setRedraw(true);
    settle(*view);
    report({"remove every second group inside a bracket", 500}, timer);

    // The sort keys are set in the level style first and applied by sortLevel(): level 2 is the
    // files, level 1 the groups.
    store->levelStyle(2).sort = {SortKey{path, SortKind::Text, false}};
    store->sortLevel(2);
    settle(*view);
    report({"sort the files of every group by path (text)", 2000}, timer);
    store->levelStyle(1).sort = {SortKey{size, SortKind::Numeric, true}};
    store->sortLevel(1);
    settle(*view);
    report({"sort the groups by size (numeric)", 2000}, timer);
    store->levelStyle(1).sort = {SortKey{TextKey, SortKind::NaturalText, false}};
    store->sortLevel(1);
    settle(*view);
    report({"sort the groups by name (natural text)", 2000}, timer);

    view->fitColumn(2);
    report({"fit the path column", 500}, timer);
    view->fitColumn(1);
    report({"fit the tree column", 500}, timer);
    // An untimed pass first, so the timed one below starts from columns that are already fitted.
    for (int column = 1; column < 6; ++column)
        view->fitColumn(column);
    timer.restart();
    view->setExpanded(store->firstChild(root), !store->expanded(store->firstChild(root)));
    for (int column = 1; column < 6; ++column)
        view->fitColumn(column);
    settle(*view);
    report({"expand one group by hand, then fit every column again", 0}, timer);

    return 0;
}
