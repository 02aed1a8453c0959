#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

// The damage of the fuzz targets: one to four random edits of a valid file (bit flips, bytes, words
// that readers take for counts, sizes or offsets, cuts, insertions, removals), the same for a seed.
struct ByteMutation {
    std::vector<uint32_t> words;  // the values written over a word, besides a random one
    qsizetype focusBytes = 0;     // when set, half the words land in the file's first bytes (its header)
    bool shortWords = false;      // half the words are written as 2 bytes
    bool copies = false;          // also copy a run of the file to another place
};

inline QByteArray Mutate(QByteArray bytes, std::mt19937_64& rng, const ByteMutation& how)
{
    auto pick = [&](qsizetype bound) { return bound <= 0 ? 0 : static_cast<qsizetype>(rng() % uint64_t(bound)); };
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % (how.copies ? 7 : 6)) {
        case 0:
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 1:
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] = static_cast<char>(rng());
            break;
        case 2: {
            if (bytes.size() < 4)
                break;
            const bool inFocus = how.focusBytes > 0 && rng() % 2;
            const qsizetype at = pick(inFocus ? std::min<qsizetype>(bytes.size() - 3, how.focusBytes) : bytes.size() - 3);
            const uint32_t randomWord = static_cast<uint32_t>(rng());
            const size_t index = rng() % (how.words.size() + 1);
            const uint32_t value = index < how.words.size() ? how.words[index] : randomWord;
            std::memcpy(bytes.data() + at, &value, how.shortWords && rng() % 2 == 0 ? 2 : 4);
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
        case 5:
            if (how.copies) {
                const qsizetype from = pick(bytes.size());
                bytes.insert(pick(bytes.size() + 1), bytes.mid(from, 1 + pick(64)));
                break;
            }
            [[fallthrough]];
        default:
            bytes.remove(pick(bytes.size()), 1 + pick(32));
            break;
        }
    }
    return bytes;
}

// A fuzz target's command line: --seconds N (how long it runs) and --seed S.
struct FuzzRun {
    double seconds = 10;
    uint64_t seed = 0;
};

inline FuzzRun ParseFuzzRun(int argc, char** argv, uint64_t defaultSeed)
{
    FuzzRun run{10, defaultSeed};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            run.seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            run.seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return run;
}
