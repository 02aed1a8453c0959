#pragma once

#include "controls/kxFrame/kxFrameExport.h"

#include <QPolygon>
#include <QString>
#include <functional>
#include <optional>

// The frame's layout as pure arithmetic on pixels, in the drawing conventions of the stored
// design: a rectangle leaves out its right and bottom coordinates, a line its end point.
namespace kxFrameGeometry {

struct GdiRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const GdiRect&) const = default;
};

struct GdiLine {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    bool operator==(const GdiLine&) const = default;
};

// What one repaint knows of the control and its caption.
struct Metrics {
    int ScaleWidth = 0;
    int ScaleHeight = 0;
    int CaptionWidth = 0;
    int CaptionHeight = 0;
    int CaptionMid = 0;
    int CheckAllowance = 0;
    int Alignment = 0; // 0 left, 1 right, anything else centred
    bool HasCaption = false;
};

// Corner sizes are the design's: the full width and height of the rounding ellipse.
inline constexpr int FrameCornerSize = 10;
inline constexpr int CaptionIndent = 7;
inline constexpr int CaptionSpacing = 4;

KXFRAME_EXPORT int CaptionMid(int captionHeight);
// The room beside the caption for the check box: 16 px at 96 dpi, none without a check box.
KXFRAME_EXPORT int CheckAllowance(int dpiX, bool showCheckbox);
// The help button's left edge: a button's width and a half again from the right edge.
KXFRAME_EXPORT int HelpButtonLeft(int scaleWidth, int buttonWidth);

// A rounded frame whose top line runs through the caption's middle, broken behind the caption.
struct XPDefaultShape {
    GdiRect Frame;
    std::optional<GdiLine> Gap; // erased in the fill colour; none without a caption
    GdiRect Caption;
};
KXFRAME_EXPORT XPDefaultShape XPDefault(const Metrics& metrics);

// An etched line across the whole width, broken behind the caption.
struct HeaderShape {
    GdiLine Upper;
    GdiLine Lower;
    std::optional<GdiLine> GapUpper;
    std::optional<GdiLine> GapLower;
    GdiRect Caption;
};
KXFRAME_EXPORT HeaderShape Header(const Metrics& metrics);

// A filled tab holding the caption on top of the frame, its right side slanting outwards.
struct OuterWedgeShape {
    int TabWidth = 0;
    int TabHeight = 0;
    QPolygon Tab;       // filled in the box colour
    GdiRect Head;       // the tab's rounded head
    GdiRect Joint;      // joins the head to the tab
    GdiRect Outline;    // erased in the fill colour around the whole control
    GdiLine TopEdge;
    GdiLine Slant;
    GdiRect Body;       // the frame below the tab
    GdiRect CornerOuter;
    GdiRect CornerInner; // squares the body's top-left corner under the tab
    GdiRect Caption;
};
KXFRAME_EXPORT OuterWedgeShape OuterWedge(const Metrics& metrics);

// The room kept for a picture beside the caption; iconAlignment 0 left, 1 right.
KXFRAME_EXPORT GdiRect MakeRoomForIcon(GdiRect caption, int iconSize, int iconAlignment, int alignment);
KXFRAME_EXPORT GdiRect MakeRoomForCheckbox(GdiRect caption, int checkAllowance, int alignment);

// The caption cut from its end to fit the width, ending in "..."; empty when not even one
// character and "..." fit.
KXFRAME_EXPORT QString FitCaption(const QString& text, int width,
                                  const std::function<int(const QString&)>& textWidth);

// The pixels of a line without its end point, as the design draws it: the line's last pixel is
// dropped along its longer axis. Empty when the line has no length.
KXFRAME_EXPORT std::optional<GdiLine> DrawnPixels(const GdiLine& line);

} // namespace kxFrameGeometry
