#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// OLE colours as the stored designs give them: 0x00BBGGRR, or a system colour (high bit set, the
// system colour index in the low byte), which maps onto a role of the application's palette.
using OleColor = uint32_t;

namespace OleColors {

// The result of a colour that cannot be translated (−1 as a 32-bit signed value).
inline constexpr OleColor Invalid = 0xFFFFFFFF;

inline constexpr OleColor ButtonFace = 0x8000000F;
inline constexpr OleColor GrayText = 0x80000011;
inline constexpr OleColor DarkShadow3D = 0x80000015;
inline constexpr OleColor Light3D = 0x80000016;

inline constexpr OleColor White = 0xFFFFFF;
inline constexpr OleColor Black = 0x000000;

// The plain RGB value of an OLE colour, system colours looked up in the palette; Invalid when the
// value names no colour.
OleColor TranslateColor(OleColor color, const QPalette& palette);
OleColor TranslateColor(OleColor color);

// The colour to paint with; a colour that cannot be translated paints black.
QColor ToQColor(OleColor color, const QPalette& palette);
QColor ToQColor(OleColor color);

OleColor FromQColor(const QColor& color);

} // namespace OleColors
