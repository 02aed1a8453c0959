#pragma once

#include <QString>

namespace z_Internet {

// Opens the web address in the user's browser; an address without "http://" or "https://" (in any
// case) gets "http://" in front, also in the caller's variable. Part of zorvex_core_ui.
void StartURL(QString& address);

}  // namespace z_Internet
