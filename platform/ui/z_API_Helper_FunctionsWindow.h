#pragma once

class QWindow;

namespace z_API_Helper_Functions {

// Keeps the window above normal windows (a hint some window managers, Wayland's among them, ignore).
void SetWindowTopmost(QWindow* window);

}  // namespace z_API_Helper_Functions
