#pragma once

#include <QString>
#include <cstdint>

namespace z_Window {

// The number of existing windows (hidden ones included) whose objectName equals the name, ignoring
// letter case. Creates and shows nothing.
int32_t FormCount(const QString& windowName);

// True when a typed text has the shape of an absolute path: it starts with "/".
bool IsDriveOrUNCPath(const QString& path);

}  // namespace z_Window
