#pragma once

#include "core/ZxError.h"

#include <QString>
#include <cstdint>
#include <source_location>

// A failed file step as the error path reports it: the run-time error number of its kind (70
// permission denied, also for a read-only file system; 61 disk full; 76 path not found; 75 any other
// access error) with the system's text and the path.
ZxError FileError(const char* source, int32_t errnoValue, const QString& path,
                  std::source_location where = std::source_location::current());

// Access denied or a read-only file system: the failures a user can fix by choosing another place.
bool IsAccessDenied(int32_t errnoValue);
