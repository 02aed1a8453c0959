#pragma once

#include "kit/TreeGridStore.h"

#include <QColor>
#include <QPixmap>

// The grid's own pictures, drawn rather than loaded, 16 by 16 pixels.
namespace TreeGridPictures {

// 0 an empty box, 1 a ticked box, 2 a greyed ticked box.
QPixmap checkBox(int state);
// A plus (collapsed) or minus (expanded) in a box.
QPixmap treeButton(bool expanded);

}  // namespace TreeGridPictures

// An OLE colour (0x00BBGGRR) as a QColor.
inline QColor fromOle(OleColor colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
