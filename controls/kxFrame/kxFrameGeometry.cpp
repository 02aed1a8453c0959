/*
 * Calculates where each part of the frame goes, without touching a painter or a widget. The caller
 * fills a Metrics with sizes and caption measurements, passes it to the function for its style and
 * gets back lines, rectangles and a caption box. That box then goes through MakeRoomForIcon and
 * MakeRoomForCheckbox, and its remaining width limits FitCaption. Right, Bottom and line ends are
 * exclusive; DrawnPixels converts a line for painters that draw both ends.
 */
#include "controls/kxFrame/kxFrameGeometry.h"

#include "controls/kxCommon/kxUnits.h"

#include <algorithm>
#include <cstdlib>

namespace kxFrameGeometry {

int CaptionMid(int captionHeight)
{
    return vbRound(captionHeight / 2.0);
}

int CheckAllowance(int dpiX, bool showCheckbox)
{
    // 16 pixels at 96 dpi, scaled with the screen: 20 at 120 dpi, 24 at 144.
    return showCheckbox ? vbRound(dpiX * 16 / 96.0) : 0;
}

int HelpButtonLeft(int scaleWidth, int buttonWidth)
{
    // Leaves two thirds of the button's width free on its right: 200 wide with a 16 pixel button
    // gives 173.
    return vbRound(scaleWidth - buttonWidth - buttonWidth / 1.5);
}

namespace {

GdiLine GapAt(int x, int y, const Metrics& m)
{
    // Starts 2 pixels before the caption box and includes the check box, so the line breaks behind
    // both.
    return {x, y, x + m.CaptionWidth + CaptionSpacing + m.CheckAllowance, y};
}

GdiRect CaptionBoxAt(int x, const Metrics& m)
{
    return {x + 2, 0, x + m.CaptionWidth + 2, m.CaptionHeight};
}

} // namespace

XPDefaultShape XPDefault(const Metrics& m)
{
    XPDefaultShape shape;
    // The top edge runs through the caption's middle: a caption 14 high puts it at y = 7.
    shape.Frame = {0, m.CaptionMid, m.ScaleWidth - 1, m.ScaleHeight - 1};
    if (!m.HasCaption)
        return shape;
    int x = 0;
    if (m.Alignment == 0)
        x = CaptionIndent;
    else if (m.Alignment == 1)
        x = m.ScaleWidth - m.CaptionWidth - CaptionIndent - CaptionSpacing - 1;
    else
        x = vbRound((m.ScaleWidth - 1 - m.CaptionWidth) / 2.0);
    shape.Gap = GapAt(x, m.CaptionMid, m);
    shape.Caption = CaptionBoxAt(x, m);
    return shape;
}

HeaderShape Header(const Metrics& m)
{
    HeaderShape shape;
    shape.Upper = {0, m.CaptionMid, m.ScaleWidth, m.CaptionMid};
    shape.Lower = {0, m.CaptionMid + 1, m.ScaleWidth, m.CaptionMid + 1};
    if (!m.HasCaption)
        return shape;
    int x = 0;
    if (m.Alignment == 0)
        x = CaptionIndent;
    else if (m.Alignment == 1)
        x = m.ScaleWidth - m.CaptionWidth - CaptionSpacing;
    else
        x = vbRound((m.ScaleWidth - m.CaptionWidth) / 2.0);
    shape.GapUpper = GapAt(x, m.CaptionMid, m);
    shape.GapLower = GapAt(x, m.CaptionMid + 1, m);
    shape.Caption = CaptionBoxAt(x, m);
    return shape;
}

OuterWedgeShape OuterWedge(const Metrics& m)
{
    OuterWedgeShape shape;
    // Short captions still get a tab 100 wide: a caption of 60 asks for 70 and is raised.
    int w = std::max(m.CaptionWidth + 10, 100);
    const int h = m.CaptionHeight + 5;
    const double halfH = h / 2.0;
    // The slant adds half the tab's height on the right, so the tab is narrowed until its foot
    // stays inside the frame.
    if (w + halfH >= m.ScaleWidth - 1 - CaptionIndent)
        w = vbRound(m.ScaleWidth - 1 - halfH - CaptionIndent - 1);
    const int foot = vbRound(w + halfH);
    shape.TabWidth = w;
    shape.TabHeight = h;
    shape.Tab = QPolygon({QPoint(6, 0), QPoint(6, h), QPoint(foot, h), QPoint(w, 0)});
    // With w = 100 and h = 18 the head is 90 × 23, and the joint spans x 85 to 93 across its right
    // edge.
    shape.Head = {0, 0, vbRound(0.9 * w), vbRound(1.3 * h)};
    shape.Joint = {vbRound(0.9 * w - 5), 1, vbRound(0.9 * w + 3), vbRound(1.3 * h)};
    shape.Outline = {-1, -1, m.ScaleWidth - 1, m.ScaleHeight - 1};
    shape.TopEdge = {6, 0, w, 0};
    shape.Slant = {w, 0, foot, h};
    shape.Body = {0, h, m.ScaleWidth - 1, m.ScaleHeight - 1};
    shape.CornerOuter = {0, h, 10, h + 10};
    shape.CornerInner = {1, h + 1, 10, h + 10};
    shape.Caption = {6, 0, w, h + 2};
    return shape;
}

GdiRect MakeRoomForIcon(GdiRect r, int iconSize, int iconAlignment, int alignment)
{
    const int room = iconSize + 4;
    const bool sideAligned = alignment == 0 || alignment == 1;
    if (iconAlignment == 0) {
        r.Left += room;
        // Centred text gives up the same room on both sides, otherwise its middle would shift.
        if (!sideAligned)
            r.Right -= room;
    } else if (iconAlignment == 1) {
        if (sideAligned) {
            r.Right -= room;
        } else {
            r.Left += room;
            r.Right -= room;
        }
    }
    return r;
}

GdiRect MakeRoomForCheckbox(GdiRect r, int checkAllowance, int alignment)
{
    if (alignment == 0) {
        // Both edges move, so the caption keeps its full width.
        r.Left += checkAllowance;
        r.Right += checkAllowance;
    } else if (alignment == 1) {
        r.Left += checkAllowance;
    } else {
        r.Left += checkAllowance;
        r.Right -= checkAllowance;
    }
    return r;
}

QString FitCaption(const QString& text, int width, const std::function<int(const QString&)>& textWidth)
{
    if (textWidth(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    QString cut = text;
    // Stops at an empty string, so a box too narrow for one character and the dots gets no text at
    // all.
    while (!cut.isEmpty() && textWidth(cut + ellipsis) > width)
        cut.chop(1);
    return cut.isEmpty() ? QString() : cut + ellipsis;
}

std::optional<GdiLine> DrawnPixels(const GdiLine& line)
{
    const int dx = line.X2 - line.X1;
    const int dy = line.Y2 - line.Y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return std::nullopt;
    // The longer direction sets the step count, and the end moves back one step: (0,0) to (3,10)
    // ends at (3,9).
    return GdiLine{line.X1, line.Y1, line.X1 + vbRound(dx * (steps - 1) / double(steps)),
                   line.Y1 + vbRound(dy * (steps - 1) / double(steps))};
}

} // namespace kxFrameGeometry
