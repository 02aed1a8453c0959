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

// The result window's command pictures: the same pictures under the same numbers, except where the
// main window gives a number a picture of its own (53: the donation there, the recycle bin here;
// 29 and 30: options and info there, file properties and opening a file here).
const IconStore& ImageList1();

}  // namespace ProgramIcons
