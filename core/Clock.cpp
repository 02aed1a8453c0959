#include "core/Clock.h"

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

}  // namespace Clock
