#pragma once

#include "kit/ui/IconStore.h"

#include <QIcon>

// The program's pictures: its own icon and the command pictures by number, each at 16 and 32 px.
namespace ProgramIcons {

// The program's icon (window, about box, desktop entry), in every size a window system asks for.
QIcon AppIcon();

// The command pictures by number, the bars of both windows share them (the main window's
// imagelist32, and the result window's small and large pictures). Built on first use.
const IconStore& imagelist32();

}  // namespace ProgramIcons
