/*
 * Switches on one window flag, leaving the others unchanged; null is ignored.
 */
#include "platform/ui/z_API_Helper_FunctionsWindow.h"

#include <QWindow>

namespace z_API_Helper_Functions {

void SetWindowTopmost(QWindow* window)
{
    if (window)
        window->setFlag(Qt::WindowStaysOnTopHint, true);
}

}  // namespace z_API_Helper_Functions
