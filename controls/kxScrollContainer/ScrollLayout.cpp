/*
 * Works out the places, visibility and ranges of two scroll bars from one Input, without state of
 * its own. Layout decides the vertical bar first and the horizontal one from it; geometry and
 * ranges come after both, since each shown bar takes room from the other. PicturePosition then
 * turns that result and the bars' values into the picture's place.
 */
#include "controls/kxScrollContainer/ScrollLayout.h"

#include "controls/kxCommon/kxUnits.h"

namespace ScrollLayout {
namespace {

bool AtTopOrLeft(int mode)
{
    return mode == AlwaysTopOrLeft || mode == AutomaticTopOrLeft;
}

bool IsAutomatic(int mode)
{
    return mode == AutomaticTopOrLeft || mode == AutomaticBottomOrRight;
}

// Scrolling range of one direction: the hidden part of the picture plus one pixel.
int RangeMax(int picture, int inner, int otherBar)
{
    // With a picture of 500, an inner size of 300 and a bar of 17 the range is 500 - 300 + 17 + 1
    // = 218. A picture of 283 just fits and gives 0.
    return picture > inner - otherBar ? picture - inner + otherBar + 1 : 0;
}

} // namespace

Result Layout(const Input& in)
{
    Result out;
    Bar& v = out.Vertical;
    Bar& h = out.Horizontal;
    const int thickness = in.BarThickness;
    const int picW = in.HasPicture ? in.PicW : 0;
    const int picH = in.HasPicture ? in.PicH : 0;

    const int vLeft = AtTopOrLeft(in.VerticalMode) ? 0 : in.InnerW - thickness;
    v.Shown = IsAutomatic(in.VerticalMode) ? picH > in.InnerH - (in.HorizontalShownBefore ? thickness : 0)
                                           : in.VerticalMode != Never;
    const int hTop = AtTopOrLeft(in.HorizontalMode) ? 0 : in.InnerH - thickness;
    h.Shown = IsAutomatic(in.HorizontalMode) ? picW > in.InnerW - (v.Shown ? thickness : 0)
                                             : in.HorizontalMode != Never;

    const int vWidth = v.Shown ? thickness : 0;
    const int hHeight = h.Shown ? thickness : 0;
    // A shown bar at the left or top pushes the start of the other bar past it; at the right or
    // bottom it only shortens it.
    const int hLeft = v.Shown && vLeft == 0 ? thickness : 0;
    const int vTop = h.Shown && hTop == 0 ? thickness : 0;
    v.Geometry = QRect(in.VerticalMode == Never ? 0 : vLeft, vTop, thickness, in.InnerH - hHeight);
    h.Geometry = QRect(hLeft, in.HorizontalMode == Never ? 0 : hTop, in.InnerW - vWidth, thickness);

    // The vertical bar's column and the horizontal bar's row meet here, whichever sides the bars
    // are on.
    out.Corner = QRect(v.Geometry.x(), h.Geometry.y(), thickness, thickness);
    out.CornerShown = v.Shown && h.Shown;

    h.Max = RangeMax(picW, in.InnerW, vWidth);
    v.Max = RangeMax(picH, in.InnerH, hHeight);
    // Steps go by the picture's size, not the visible part: 400 pixels give a page of 301 and a
    // line of 21. The added 1 keeps both at 1 when there is no picture.
    h.LargeChange = vbRound(picW * 0.75 + 1);
    h.SmallChange = vbRound(picW * 0.05 + 1);
    v.LargeChange = vbRound(picH * 0.75 + 1);
    v.SmallChange = vbRound(picH * 0.05 + 1);
    return out;
}

QPoint PicturePosition(const Result& layout, int verticalValue, int horizontalValue)
{
    const Bar& v = layout.Vertical;
    const Bar& h = layout.Horizontal;
    const int top = h.Shown && h.Geometry.y() == 0 ? h.Geometry.height() : 0;
    const int left = v.Shown && v.Geometry.x() == 0 ? v.Geometry.width() : 0;
    return QPoint(left - horizontalValue, top - verticalValue);
}

int WheelStep(int value, int smallChange, int max, bool down)
{
    if (down)
        return value + smallChange <= max ? value + smallChange : max;
    return value - smallChange >= 0 ? value - smallChange : 0;
}

} // namespace ScrollLayout
