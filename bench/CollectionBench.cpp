// Adds and finds one million keys in a CStringCollection the way the search fills its candidate
// table: every fifth key repeats an earlier one, and a refused key has its entry's tag updated
// through the position that Add hands back.
#include "core/CStringCollection.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int32_t KeyCount = 1'000'000;

QString CandidateKey(int32_t n)
{
    return QStringLiteral("%1|Photo_%2.JPG").arg(1000 + (n * 7919) % 900'000).arg(n);
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    std::mt19937 random(1);
    std::vector<QString> keys;
    keys.reserve(KeyCount);
    for (int32_t i = 0; i < KeyCount; ++i) {
        const bool repeat = i > 0 && i % 5 == 0;
        keys.push_back(repeat ? keys[std::uniform_int_distribution<int32_t>(0, i - 1)(random)] : CandidateKey(i));
    }

    CStringCollection candidates;
    int32_t refused = 0;
    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < KeyCount; ++i) {
        DuplicateEntry duplicate;
        if (candidates.Add(keys[i], keys[i], 1, {.RaiseError = false}, &duplicate) == 0) {
            candidates.SetTag(duplicate.DuplicateItemIndex, true, duplicate.DuplicateItemTag + 1);
            ++refused;
        }
    }
    const double addSeconds = SecondsSince(start);

    std::shuffle(keys.begin(), keys.end(), random);
    int64_t tagSum = 0;
    start = std::chrono::steady_clock::now();
    for (const QString& key : keys)
        tagSum += candidates.Tag(key, true);
    const double findSeconds = SecondsSince(start);

    std::printf("CStringCollection: %d adds (%d refused as duplicates) in %.3f s, %d finds in %.3f s "
                "(%d entries, tag sum %lld)\n",
                KeyCount, refused, addSeconds, KeyCount, findSeconds, candidates.Count(),
                static_cast<long long>(tagSum));
    return tagSum > 0 ? 0 : 1;
}
