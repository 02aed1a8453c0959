// A seeded mutator over a saved result's two files: it damages a valid row file and sidecar in
// random ways (bit flips, bytes, lengths, cuts, insertions, copies) and reads them back, for a
// bounded time. The readers must refuse or accept without a crash; the sanitizers watch.
//
//   persistence_fuzz [--seconds N] [--seed S]

#include "persistence/ResultRowCodec.h"
#include "persistence/SavedResultSidecar.h"
#include "tests/persistence/ResultTreeFixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

QByteArray RowFile(TreeGridStore& grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ResultRowCodec::Write(grid, buffer, {});
    return buffer.data();
}

QByteArray Mutate(QByteArray bytes, std::mt19937_64& rng)
{
    auto pick = [&](qsizetype bound) { return bound <= 0 ? 0 : static_cast<qsizetype>(rng() % uint64_t(bound)); };
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 7) {
        case 0:
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 1:
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] = static_cast<char>(rng());
            break;
        case 2: {  // a length or count word
            if (bytes.size() < 4)
                break;
            const qsizetype at = pick(bytes.size() - 3);
            const uint32_t words[] = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 1u << 20, static_cast<uint32_t>(rng())};
            const uint32_t value = words[rng() % 6];
            std::memcpy(bytes.data() + at, &value, 4);
            break;
        }
        case 3:
            bytes.truncate(pick(bytes.size() + 1));
            break;
        case 4: {
            QByteArray noise(1 + pick(16), '\0');
            for (char& c : noise)
                c = static_cast<char>(rng());
            bytes.insert(pick(bytes.size() + 1), noise);
            break;
        }
        case 5: {
            const qsizetype from = pick(bytes.size());
            bytes.insert(pick(bytes.size() + 1), bytes.mid(from, 1 + pick(64)));
            break;
        }
        default:
            bytes.remove(pick(bytes.size()), 1 + pick(32));
            break;
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 10;
    uint64_t seed = 31;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    std::mt19937_64 rng(seed);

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
    while (timer.elapsed() < seconds * 1000) {
        QString error;
        const std::optional<SavedResultSidecar> parsed = SavedResultSidecar::Parse(Mutate(side, rng), error);
        if (parsed && parsed->SelectedFiles > parsed->DuplicateFiles)
            return std::fprintf(stderr, "accepted more checked files than files\n"), 1;

        QBuffer buffer;
        buffer.setData(Mutate(rows, rng));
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
                static_cast<long long>(accepted), static_cast<unsigned long long>(seed));
    return 0;
}
