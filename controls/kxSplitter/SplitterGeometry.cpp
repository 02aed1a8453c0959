/*
 * Computes bar positions, shares and pane rectangles from plain numbers, keeping no state and
 * touching no widget. AssignedPosition yields only a first value, which ClampPosition then has to
 * bring within all the limits before LayoutPanes turns it into rectangles.
 */
#include "controls/kxSplitter/SplitterGeometry.h"

#include "controls/kxCommon/kxUnits.h"

#include <algorithm>

namespace SplitterGeometry {

bool IsFixed(int minSize, int maxSize)
{
    return maxSize > 0 && minSize == maxSize;
}

bool AnyFixed(const Limits& limits)
{
    return IsFixed(limits.Min1, limits.Max1) || IsFixed(limits.Min2, limits.Max2);
}

int ClampPosition(int extent, int position, int barSize, const Limits& limits)
{
    int p = position;
    if (limits.Max2 > 0 && extent - p - barSize > limits.Max2)
        p = extent - limits.Max2 - barSize;
    if (limits.Max1 > 0 && p > limits.Max1)
        p = limits.Max1;
    // With extent 100, bar 4 and Min2 21, position 90 becomes 75. With extent 30 it becomes 5, the
    // next test lifts it to a Min1 of 21, and pane 2 is left with 5.
    if (limits.Min2 > 0 && extent - p - barSize < limits.Min2)
        p = extent - limits.Min2 - barSize;
    if (limits.Min1 > 0 && p < limits.Min1)
        p = limits.Min1;
    return std::max(p, 0);
}

int CentredPosition(int extent, int barSize)
{
    return vbRound(extent / 2.0 - barSize / 2.0);
}

int AssignedPosition(int value, int extent, const Limits& limits, bool checkExtent)
{
    // Half the extent without regard to the bar: 300 gives 150, where CentredPosition with a bar
    // of 4 gives 148.
    int p = value == 0 ? vbRound(extent / 2.0) : value;
    if (p < limits.Min1)
        p = limits.Min1;
    if (checkExtent && extent < p)
        p = extent - limits.Min2;
    return p;
}

float Proportion(int position, int extent, float previous)
{
    return extent > 0 ? float(position) / float(extent) : previous;
}

int BarSize(int requested, bool anyPaneFixed)
{
    const int size = std::max(requested, 0);
    return size == 0 && !anyPaneFixed ? 1 : size;
}

PaneLayout LayoutPanes(bool visible1, bool visible2, int orientation, QSize size, int position, int barSize)
{
    const int w = size.width();
    const int h = size.height();
    PaneLayout layout;
    if (visible1 && visible2) {
        const int p2 = position + barSize;
        layout.Show1 = layout.Show2 = layout.BarPainted = true;
        if (orientation == Horizontal) {
            layout.Pane1 = QRect(0, 0, w, position);
            layout.Pane2 = QRect(0, p2, w, h - p2);
        } else {
            layout.Pane1 = QRect(0, 0, position, h);
            layout.Pane2 = QRect(p2, 0, w - p2, h);
        }
    } else if (visible1) {
        layout.Show1 = true;
        layout.Pane1 = QRect(0, 0, w, h);
    } else {
        // Also reached when both flags are false, so pane 2 then fills the area.
        layout.Show2 = true;
        layout.Pane2 = QRect(0, 0, w, h);
    }
    return layout;
}

} // namespace SplitterGeometry
