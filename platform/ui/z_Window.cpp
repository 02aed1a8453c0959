/*
 * Counts the top-level widgets that carry a given name, and tells by its first character whether a
 * text is an absolute path.
 */
#include "platform/ui/z_Window.h"

#include "core/Trap.h"

#include <QApplication>
#include <QWidget>

namespace z_Window {

int32_t FormCount(const QString& windowName)
{
    int32_t count = 0;
    ZxTrap("FormCount", "z_Window", [&] {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName().compare(windowName, Qt::CaseInsensitive) == 0)
                ++count;
        }
    }, windowName);
    return count;
}

bool IsDriveOrUNCPath(const QString& path)
{
    return path.startsWith(u'/');
}

}  // namespace z_Window
