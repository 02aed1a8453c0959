#pragma once

#include <QPaintDevice>
#include <cmath>

// Rounding and unit conversions the controls share. The stored designs round every fractional
// value to the nearest integer with halves going to the even neighbour (6.5 → 6, 7.5 → 8);
// qRound would round halves away from zero.
inline int vbRound(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Twips per pixel on a device: 1440 twips to the inch, 15 at 96 dpi.
inline double TwipsPerPixelX(const QPaintDevice& device)
{
    return 1440.0 / device.logicalDpiX();
}

inline double TwipsPerPixelY(const QPaintDevice& device)
{
    return 1440.0 / device.logicalDpiY();
}

inline int TwipsToPixelsX(double twips, const QPaintDevice& device)
{
    return vbRound(twips / TwipsPerPixelX(device));
}

inline int TwipsToPixelsY(double twips, const QPaintDevice& device)
{
    return vbRound(twips / TwipsPerPixelY(device));
}
