/*
 * Now asks a replaceable source kept in a function-local static, or the system clock when it is
 * empty; CoarseMonotonicMs does not use that source.
 */
#include "core/Clock.h"

#include <ctime>

namespace {

std::function<QDateTime()>& NowSource()
{
    static std::function<QDateTime()> source;
    return source;
}

}  // namespace

namespace Clock {

QDateTime Now()
{
    const auto& source = NowSource();
    return source ? source() : QDateTime::currentDateTime();
}

void SetNow(std::function<QDateTime()> now)
{
    NowSource() = std::move(now);
}

int64_t CoarseMonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // 5 s and 12,000,000 ns give 5012.
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace Clock
