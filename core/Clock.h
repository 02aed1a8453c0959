#pragma once

#include <QDateTime>
#include <cstdint>
#include <functional>

// The local date and time that logs and error reports stamp their lines with; tests set their own.
namespace Clock {

QDateTime Now();
// An empty function restores the system clock.
void SetNow(std::function<QDateTime()> now);

// Milliseconds of the system's coarse monotonic clock (a few milliseconds fine): the pace of progress
// and event steps, read once per file or row, where the precise clock cost more than the step.
int64_t CoarseMonotonicMs();

}  // namespace Clock
