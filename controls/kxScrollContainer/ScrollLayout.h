#pragma once

#include "controls/kxScrollContainer/kxScrollContainerExport.h"

#include <QPoint>
#include <QRect>

// The scroll container's layout as pure arithmetic on pixels of its inner area: where the two
// bars and the corner box go, whether they show, and the bars' ranges.
namespace ScrollLayout {

// Bar modes, as stored.
inline constexpr int AlwaysTopOrLeft = 0;
inline constexpr int AlwaysBottomOrRight = 1;
inline constexpr int AutomaticTopOrLeft = 2;
inline constexpr int AutomaticBottomOrRight = 3;
inline constexpr int Never = 4;

struct Input {
    bool HasPicture = false;
    int PicW = 0;
    int PicH = 0;
    int InnerW = 0;
    int InnerH = 0;
    int BarThickness = 0;
    int VerticalMode = AutomaticBottomOrRight;
    int HorizontalMode = AutomaticBottomOrRight;
    // Whether the horizontal bar showed after the layout before: an automatic vertical bar
    // reckons with it, so a second layout can add a bar the first did not need.
    bool HorizontalShownBefore = false;
};

struct Bar {
    QRect Geometry;
    bool Shown = false;
    int Max = 0;
    int LargeChange = 1;
    int SmallChange = 1;
};

struct Result {
    Bar Vertical;
    Bar Horizontal;
    QRect Corner;
    bool CornerShown = false;
};

KXSCROLLCONTAINER_EXPORT Result Layout(const Input& input);

// The picture box's place for the bars' values: below a shown top bar and right of a shown left
// bar, moved by the values.
KXSCROLLCONTAINER_EXPORT QPoint PicturePosition(const Result& layout, int verticalValue, int horizontalValue);

// One wheel step on a bar: towards Max for a wheel turned towards the user, never past the range.
KXSCROLLCONTAINER_EXPORT int WheelStep(int value, int smallChange, int max, bool down);

} // namespace ScrollLayout
