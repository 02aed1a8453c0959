// A seeded mutator over a saved result's two files: it damages a valid row file and sidecar in
// random ways (bit flips, bytes, lengths, cuts, insertions, copies) and reads them back, for a
// bounded time. The readers must refuse or accept without a crash; the sanitizers watch.
//
//   persistence_fuzz [--seconds N] [--seed S]

#include "persistence/ResultRowCodec.h"
#include "persistence/SavedResultSidecar.h"
#include "tests/persistence/ResultTreeFixture.h"
#include "tests/support/ByteMutation.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <cstdio>
#include <random>

namespace {

QByteArray RowFile(TreeGridStore& grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ResultRowCodec::Write(grid, buffer, {});
    return buffer.data();
}

// Words land anywhere: the row file's lengths and counts stand in every record.
const ByteMutation ResultDamage{{0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 1u << 20}, 0, false, true};

}  // namespace

int main(int argc, char** argv)
{
    const FuzzRun run = ParseFuzzRun(argc, argv, 31);
    std::mt19937_64 rng(run.seed);

    ResultTree tree;
    const QByteArray rows = RowFile(tree.grid);
    SavedResultSidecar sidecar;
    sidecar.DuplicateFiles = 3;
    sidecar.SelectedFiles = 1;
    sidecar.GroupMode = 0;
    sidecar.SourceFolders = {QStringLiteral("/home/anna"), QStringLiteral("/a\"b\nc"), QString(QChar(0xDC80))};
    sidecar.Summary = QStringLiteral("Duplikate: 3");
    sidecar.Criteria = {1, 0, 1, 1, 0, 0, 0};
    sidecar.DuplicateBytes = 9'000'000'000;
    sidecar.SelectedBytes = 1;
    sidecar.RecordCount = static_cast<int32_t>(tree.grid.rowCount());
    const QByteArray side = sidecar.Format();

    QElapsedTimer timer;
    timer.start();
    int64_t runs = 0;
    int64_t accepted = 0;
    // One store for all runs, each below a root of its own: making or clearing a store costs far more
    // than a read.
    TreeGridStore grid;
    RowId root = NoRow;
    while (timer.elapsed() < run.seconds * 1000) {
        QString error;
        const std::optional<SavedResultSidecar> parsed = SavedResultSidecar::Parse(Mutate(side, rng, ResultDamage), error);
        if (parsed && parsed->SelectedFiles > parsed->DuplicateFiles)
            return std::fprintf(stderr, "accepted more checked files than files\n"), 1;

        QBuffer buffer;
        buffer.setData(Mutate(rows, rng, ResultDamage));
        buffer.open(QIODevice::ReadOnly);
        if (root != NoRow)
            grid.removeRow(root);
        root = grid.addRow(NoRow, QStringLiteral("Suchergebnis"));
        const int64_t records = parsed && rng() % 2 ? parsed->RecordCount : sidecar.RecordCount;
        const ResultRowCodec::Result read = ResultRowCodec::Read(buffer, records, grid, root, {});
        if (read.outcome == ResultRowCodec::Outcome::Done) {
            ++accepted;
            grid.setDefaultNumbering();
            if (grid.rowCount() != records)
                return std::fprintf(stderr, "accepted %lld records as %lld rows\n", static_cast<long long>(records),
                                    static_cast<long long>(grid.rowCount())),
                       1;
        }
        ++runs;
    }
    std::printf("%lld mutated pairs read, %lld row files accepted, seed %llu\n", static_cast<long long>(runs),
                static_cast<long long>(accepted), static_cast<unsigned long long>(run.seed));
    return 0;
}
