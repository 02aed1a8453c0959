// A seeded, time-bounded fuzz run over the ZIP and RAR listers and extractors: mutated archives
// must cause no crash (the sanitizer build aborts on one), no hang and no write outside the run
// folder. ZORVEX_FUZZ_SECONDS bounds the run (default 55), ZORVEX_FUZZ_SEED picks the sequence.

#include "ArchiveTestSupport.h"

#include "core/RunState.h"
#include "search/ArchiveMemberCopies.h"
#include "search/RarArchive.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <chrono>
#include <cstdio>

namespace {

// Held as bytes, so this seed needs no external program to make it. The bound of 59 is its exact
// length, which sizeof passes on when the seed is added.
constexpr unsigned char CrashingRar[59] = {
    0x52, 0x61, 0x72, 0x21, 0x1a, 0x07, 0x01, 0x00, 0x33, 0x92, 0xb5, 0xe5, 0x0a, 0x01, 0x05, 0x06,
    0x00, 0x05, 0x02, 0x01, 0x80, 0x80, 0x00, 0x27, 0x54, 0x70, 0x77, 0x25, 0x02, 0x03, 0x0b, 0x8f,
    0x00, 0x04, 0x8f, 0x00, 0xa4, 0x83, 0x02, 0x83, 0x56, 0xd8, 0xbe, 0x80, 0x00, 0x01, 0x07, 0x6f,
    0x6e, 0x65, 0x2e, 0x74, 0x78, 0x74, 0x0a, 0x03, 0x13, 0xce, 0x3a};

// The flag travels with the bytes because it decides the file name, the scanner and the extractor
// used later.
struct Seed {
    QByteArray bytes;
    bool rar = false;
};

// Falls back when the variable is unset or not a number. A 0 is taken as given: with 0 seconds the
// loop never runs and the last check of the test fails.
int EnvNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Gives repeatable bytes that are neither constant nor random. With base 'a', index 100 gives 'a'
// + 2 + 1 = 'd'. For long data the sum exceeds a char and is cut to its low byte.
QByteArray Patterned(int count, char base)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(base + i % 7 + i / 97);
    return bytes;
}

// Archives that cannot be made are left out, so the result may hold fewer RAR seeds where RunRar
// fails.
std::vector<Seed> MakeSeeds(const QString& folder)
{
    std::vector<Seed> seeds;
    const QString zip = folder + QStringLiteral("/seed.zip");
    // The sets cover a folder entry, two members with equal content, an entry whose content is an
    // absolute path, and a nested path with 70000 bytes.
    const std::vector<std::vector<ZipItem>> zips = {
        {{"a.txt", Patterned(300, 'a')}, {"dir/"}, {"dir/b.bin", QByteArray(5000, 'b')}, {"dir/c.txt", "c"}},
        {{"same1", QByteArray(2000, 'z')}, {"same2", QByteArray(2000, 'z')}, {"link", "/etc/passwd", true}},
        {{"deep/er/still/x.dat", Patterned(70000, 'x')}},
    };
    // All sets are written to the same path, so the bytes are read into memory before the next one
    // replaces the file.
    for (const std::vector<ZipItem>& items : zips) {
        if (WriteZip(zip.toStdString(), items))
            seeds.push_back({ReadAll(zip.toStdString()), false});
    }
    const QString src = folder + QStringLiteral("/src");
    QDir().mkpath(src + QStringLiteral("/sub"));
    for (const auto& [name, bytes] : {std::pair{"one.txt", Patterned(400, 'o')}, std::pair{"two.txt", Patterned(400, 'o')},
                                      std::pair{"sub/three.bin", Patterned(30000, 't')}}) {
        QFile file(src + u'/' + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    const QString rar = folder + QStringLiteral("/seed.rar");
    const QStringList variants[] = {
        {QStringLiteral("-r")},
        {QStringLiteral("-r"), QStringLiteral("-s"), QStringLiteral("-oi:1")},
        {QStringLiteral("-r"), QStringLiteral("-ma4")},
        {QStringLiteral("-r"), QStringLiteral("-m0")},
    };
    for (const QStringList& options : variants) {
        // Removed first, so that a variant starts a new archive and is not added to the one
        // before.
        QFile::remove(rar);
        if (RunRar(src, options + QStringList{rar, QStringLiteral("one.txt"), QStringLiteral("two.txt"),
                                              QStringLiteral("sub")}))
            seeds.push_back({ReadAll(rar.toStdString()), true});
    }
    // Added without a condition, so there is at least one RAR seed; the choice in the fuzz loop
    // would not end without one.
    seeds.push_back({QByteArray(reinterpret_cast<const char*>(CrashingRar), sizeof CrashingRar), true});
    return seeds;
}

// Works on its own copy, so the seed stays intact. It makes 1 to 8 edits one after the other, each
// at a position drawn from the current length, and stops early when an edit has removed
// everything.
QByteArray Mutate(QByteArray bytes, QRandomGenerator& random)
{
    // Values at the limits of 8, 16 and 32 bits, signed and unsigned, where length and offset
    // arithmetic is likely to tip over.
    static const uint32_t interesting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const int count = 1 + static_cast<int>(random.bounded(8));
    for (int i = 0; i < count && !bytes.isEmpty(); ++i) {
        const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size())));
        switch (random.bounded(7)) {
        case 0:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.bounded(8)));
            break;
        case 1:
            bytes[at] = static_cast<char>(random.bounded(256));
            break;
        case 2: {
            const uint32_t value = interesting[random.bounded(static_cast<quint32>(std::size(interesting)))];
            // Written with the low byte first, so 0x7FFF becomes FF 7F 00 00. Near the end the
            // value is cut: at position 8 of 10 bytes just the first two are written.
            for (int b = 0; b < 4 && at + b < bytes.size(); ++b)
                bytes[at + b] = static_cast<char>(value >> (8 * b) & 0xFF);
            break;
        }
        case 3:
            // Keeps at least one byte, since the position itself stays.
            bytes.truncate(at + 1);
            break;
        case 4: {
            // Doubles up to 64 bytes in place, limited to what is left: at position 90 of 100 it
            // is at most 10.
            const qsizetype length = std::min<qsizetype>(bytes.size() - at, 1 + random.bounded(64));
            bytes.insert(at, bytes.mid(at, length));
            break;
        }
        case 5:
            bytes.remove(at, std::min<qsizetype>(bytes.size() - at, 1 + random.bounded(16)));
            break;
        default:
            bytes.insert(at, QByteArray(1 + static_cast<int>(random.bounded(8)), static_cast<char>(random.bounded(256))));
            break;
        }
    }
    return bytes;
}

// Every entry below `folder`, links not followed.
QStringList Entries(const QString& folder)
{
    QStringList entries;
    // Hidden and System are included so that dot files, broken links and special files show up
    // too.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

// Run folder: nothing but flat regular files.
bool RunFolderIsFlat(const QString& runFolder)
{
    // The folder must be given with its closing slash, as it is compared with each entry's parent
    // plus a slash. Links are tested first because isFile follows them. An empty folder passes.
    for (const QString& entry : Entries(runFolder)) {
        const QFileInfo info(entry);
        if (info.isSymLink() || !info.isFile() || info.path() + u'/' != runFolder)
            return false;
    }
    return true;
}

TEST(ArchiveFuzz, MutatedArchivesCauseNoCrashNoHangAndNoWriteOutsideTheRunFolder)
{
    const int seconds = EnvNumber("ZORVEX_FUZZ_SECONDS", 55);
    const auto seed = static_cast<quint32>(EnvNumber("ZORVEX_FUZZ_SEED", 17));
    QTemporaryDir work;
    const std::vector<Seed> seeds = MakeSeeds(work.path());
    // Three ZIP seeds and the fixed RAR seed make 4, so the test also runs where no RAR archive
    // can be made.
    ASSERT_GE(seeds.size(), 4U);
    const QString tree = work.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree);
    const QString zipPath = tree + QStringLiteral("/fuzz.zip");
    const QString rarPath = tree + QStringLiteral("/fuzz.rar");
    // Well below the 20 seconds allowed per archive, so a stalled extraction should be given up
    // before it counts as a hang.
    RarArchive::SetStallTimeout(std::chrono::milliseconds(2000));

    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    int64_t runs = 0, rars = 0, filed = 0, slowest = 0;
    // The time is looked at between archives, so the last one may run past the limit. The long
    // constant keeps the product from overflowing an int.
    while (clock.elapsed() < seconds * 1000LL) {
        // ZIP and RAR in equal shares, whatever the number of seeds of each.
        const bool rar = random.bounded(2) != 0;
        const Seed* pick = nullptr;
        // Draws again until the kind fits, which needs at least one seed of each kind.
        while (!pick || pick->rar != rar)
            pick = &seeds[random.bounded(static_cast<quint32>(seeds.size()))];
        const Seed& original = *pick;
        const QByteArray bytes = Mutate(original.bytes, random);
        const QString path = original.rar ? rarPath : zipPath;
        // Both names are removed, because the check after the run expects exactly one file in the
        // tree.
        QFile::remove(zipPath);
        QFile::remove(rarPath);
        {
            // The inner block closes the file, so its bytes are written out before the scanner
            // opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // True in three of four runs, so both ways of scanning get tested with most of the time on
        // content.
        const bool content = random.bounded(4) != 0;
        ArchiveHarness run(content);
        const QString runFolder = run.parameters.ArchiveTempFolder;
        QElapsedTimer one;
        one.start();
        if (original.rar)
            run.members.GetFiles_ScanRARwide(path.toStdString());
        else
            run.members.GetFiles_ScanZIP(tree.toStdString(), path.toStdString());
        // Now and then the preview's on-demand extraction of what was filed.
        if (!run.filed.empty() && random.bounded(4) == 0) {
            CopyHarness demand(run);
            const FiledMember& member = run.filed[random.bounded(static_cast<quint32>(run.filed.size()))];
            ArchiveMemberRow row = MemberRow(path.toStdString(), QString::fromStdString(member.path),
                                             QString::fromStdString(member.name), member.size);
            if (original.rar)
                demand.copies.File_CreateTempFileFromRarByNode(row);
            else
                demand.copies.File_CreateTempFileFromZipByNode(row);
        }
        slowest = std::max<int64_t>(slowest, one.elapsed());
        ASSERT_LT(one.elapsed(), 20000) << "hang on an archive of seed " << seed << ", run " << runs;
        ASSERT_EQ(Entries(tree), QStringList{path}) << "a write outside the run folder, run " << runs;
        ASSERT_TRUE(RunFolderIsFlat(runFolder)) << "run " << runs;
        // The pattern looks at the last part of the path alone, so files inside the run folder are
        // not counted; exactly one run folder may exist.
        ASSERT_EQ(Entries(run.scratchParent.path()).filter(QRegularExpression(QStringLiteral("/run-[^/]*$"))).size(), 1);
        ++runs;
        rars += original.rar;
        filed += static_cast<int64_t>(run.filed.size());
        // RunState is global; without this, a run that changed it would affect the following
        // archives.
        RunState = RunRunning;
    }
    RarArchive::SetStallTimeout(std::chrono::milliseconds(5000));
    std::printf("fuzz: seed %u, %lld archives (%lld RAR), %lld members filed, slowest %lld ms\n", seed,
                static_cast<long long>(runs), static_cast<long long>(rars), static_cast<long long>(filed),
                static_cast<long long>(slowest));
    EXPECT_GT(runs, 0);
}

}  // namespace
