#pragma once

#include <QString>
#include <cstdint>

// The priority the search runs at.
namespace modProcess {

// 0 sets the calling thread back to normal; any other value (callers pass -2) lowers it: the idle
// I/O class always, and the idle scheduling class as well where the process may leave it again
// without privileges (CAP_SYS_NICE, or a nice limit that allows nice 0). "" on success and when the
// thread already runs so; otherwise the OS error text, or "No Thread found!" when the priorities
// cannot be read.
QString SetAppThreadPriority(int32_t priority);

}  // namespace modProcess
