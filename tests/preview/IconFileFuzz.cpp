// A seeded mutator over icon files: it damages a valid file of three images (a 32-bit bitmap, a PNG
// and a palette bitmap) in random ways (bit flips, bytes, count and size words, cuts, insertions)
// and reads its directory and images back, for a bounded time. The reader must refuse or decode
// without a crash; the sanitizers watch.
//
//   preview_ico_fuzz [--seconds N] [--seed S]

#include "tests/preview/IconFiles.h"
#include "tests/support/ByteMutation.h"

#include "preview/ICOtoPIC.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>

namespace {

// Words land in the header and the directory of three images half the time.
const ByteMutation IconDamage{{0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x8000u, 0xFFFFu, 256}, 6 + 3 * 16, true, false};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The image reader reports every damaged PNG it meets; here that is the point.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const FuzzRun run = ParseFuzzRun(argc, argv, 33);
    std::mt19937_64 rng(run.seed);
    const QByteArray seedFile = IconFiles::File({
        {16, 16, 1, 32, IconFiles::Bitmap32(16, 16, qRgba(200, 10, 10, 128), {0, 5, 17})},
        {32, 32, 1, 32, IconFiles::Png(32, 32, QColor(0, 200, 0, 100))},
        {24, 24, 1, 8, IconFiles::Bitmap8(24, 24, qRgb(0, 0, 200))},
    });

    QElapsedTimer timer;
    timer.start();
    int64_t runs = 0;
    int64_t decoded = 0;
    while (timer.elapsed() < run.seconds * 1000) {
        const std::optional<ICOtoPIC::IconDirectory> directory = ICOtoPIC::ParseIconFile(Mutate(seedFile, rng, IconDamage));
        ++runs;
        if (!directory)
            continue;
        if (directory->Entries.size() != size_t(directory->Count))
            return std::fprintf(stderr, "directory of %zu entries for a count of %d\n", directory->Entries.size(),
                                int(directory->Count)), 1;
        // A damaged count may name thousands of images; a few show every path.
        const int shown = std::min<int>(directory->Count, 4);
        for (int i = 0; i < shown; ++i) {
            const ICOtoPIC::IconDirectoryEntry& entry = directory->Entries[size_t(i)];
            ICOtoPIC::IconEntryBitDepth(entry);
            if (!ICOtoPIC::IconToPicture(*directory, i, QColor(40, 50, 60)).isNull())
                ++decoded;
        }
    }
    std::printf("%lld icon files, %lld images decoded\n", static_cast<long long>(runs), static_cast<long long>(decoded));
    return 0;
}
