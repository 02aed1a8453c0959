#pragma once

#include <QString>
#include <cstdint>

namespace z_Grafik {

// The colour depth as the error report names it: "Monchrom", "16", "256", "HighColor (65536)",
// "TrueColor (4294967296)"; any other bit count (24 included) is "UNKNOWN".
QString GetColorDepthText(int32_t bitsPerPixel);
// The same for the primary screen; "UNKNOWN" without one.
QString GetColorDepthText();

}  // namespace z_Grafik
