#pragma once

#include <QDateTime>
#include <functional>

// The local date and time that logs and error reports stamp their lines with; tests set their own.
namespace Clock {

QDateTime Now();
// An empty function restores the system clock.
void SetNow(std::function<QDateTime()> now);

}  // namespace Clock
