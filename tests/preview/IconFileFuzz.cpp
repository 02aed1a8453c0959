// A seeded mutator over icon files: it damages a valid file of three images (a 32-bit bitmap, a PNG
// and a palette bitmap) in random ways (bit flips, bytes, count and size words, cuts, insertions)
// and reads its directory and images back, for a bounded time. The reader must refuse or decode
// without a crash; the sanitizers watch.
//
//   preview_ico_fuzz [--seconds N] [--seed S]

#include "tests/preview/IconFiles.h"

#include "preview/ICOtoPIC.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

QByteArray Mutate(QByteArray bytes, std::mt19937_64& rng)
{
    auto pick = [&](qsizetype bound) { return bound <= 0 ? 0 : static_cast<qsizetype>(rng() % uint64_t(bound)); };
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 6) {
        case 0:
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 1:
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] = static_cast<char>(rng());
            break;
        case 2: {  // a count, size, offset or dimension word, mostly in the header and the directory
            if (bytes.size() < 4)
                break;
            const qsizetype at = rng() % 2 ? pick(std::min<qsizetype>(bytes.size() - 3, 6 + 3 * 16)) : pick(bytes.size() - 3);
            const uint32_t words[] = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x8000u, 0xFFFFu, 256, static_cast<uint32_t>(rng())};
            const uint32_t value = words[rng() % 8];
            std::memcpy(bytes.data() + at, &value, rng() % 2 ? 4 : 2);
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
    QCoreApplication application(argc, argv);
    // The image reader reports every damaged PNG it meets; here that is the point.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    double seconds = 10;
    uint64_t seed = 33;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    std::mt19937_64 rng(seed);
    const QByteArray seedFile = IconFiles::File({
        {16, 16, 1, 32, IconFiles::Bitmap32(16, 16, qRgba(200, 10, 10, 128), {0, 5, 17})},
        {32, 32, 1, 32, IconFiles::Png(32, 32, QColor(0, 200, 0, 100))},
        {24, 24, 1, 8, IconFiles::Bitmap8(24, 24, qRgb(0, 0, 200))},
    });

    QElapsedTimer timer;
    timer.start();
    int64_t runs = 0;
    int64_t decoded = 0;
    while (timer.elapsed() < seconds * 1000) {
        const std::optional<ICOtoPIC::IconDirectory> directory = ICOtoPIC::ParseIconFile(Mutate(seedFile, rng));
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
