#pragma once

#include "controls/kxSplitter/kxSplitterExport.h"

#include <QRect>

// The splitter's arithmetic on pixels: clamping, centring, proportions and the pane layout.
namespace SplitterGeometry {

// Orientation values as the splitter stores them: 1 panes one above the other, 2 side by side.
inline constexpr int Horizontal = 1;
inline constexpr int Vertical = 2;

// Smallest and largest sizes of the two panes; 0 means no limit.
struct Limits {
    int Min1 = 21;
    int Max1 = 0;
    int Min2 = 21;
    int Max2 = 0;
};

// A pane is fixed, and the bar cannot move, when its minimum equals a maximum above 0.
KXSPLITTER_EXPORT bool IsFixed(int minSize, int maxSize);
KXSPLITTER_EXPORT bool AnyFixed(const Limits& limits);

// The four limit tests in order, each on the result of the one before, so pane 1's minimum
// wins over the others; never below 0.
KXSPLITTER_EXPORT int ClampPosition(int extent, int position, int barSize, const Limits& limits);

// The bar in the middle of the extent.
KXSPLITTER_EXPORT int CentredPosition(int extent, int barSize);

// A position assigned by the host before clamping: 0 places the bar at half the extent; the
// result keeps pane 1's minimum and, when checkExtent, stays inside the extent.
KXSPLITTER_EXPORT int AssignedPosition(int value, int extent, const Limits& limits, bool checkExtent);

// Pane 1's share of the extent; an extent of 0 keeps the previous share.
KXSPLITTER_EXPORT float Proportion(int position, int extent, float previous);

// The bar thickness an assignment leads to: negative counts as 0, 0 becomes 1 unless a pane is
// fixed.
KXSPLITTER_EXPORT int BarSize(int requested, bool anyPaneFixed);

struct PaneLayout {
    bool Show1 = false;
    bool Show2 = false;
    QRect Pane1;
    QRect Pane2;
    bool BarPainted = false;
};

KXSPLITTER_EXPORT PaneLayout LayoutPanes(bool visible1, bool visible2, int orientation, QSize size, int position,
                                         int barSize);

} // namespace SplitterGeometry
