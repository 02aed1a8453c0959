#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace z_Grafik {

// The primary screen in device pixels and its colour depth in bits per pixel; all 0 without one.
struct ScreenMetrics {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
};

// Reads the desktop's primary screen; InstallCoreUi sets it. Without a provider (a program without
// windows) there is no screen: PrimaryScreen answers all 0. An empty function removes it.
using ScreenMetricsProvider = std::function<ScreenMetrics()>;
void SetScreenMetricsProvider(ScreenMetricsProvider provider);
ScreenMetrics PrimaryScreen();

// The colour depth as the error report names it: "Monchrom", "16", "256", "HighColor (65536)",
// "TrueColor (4294967296)"; any other bit count (24 included) is "UNKNOWN".
QString GetColorDepthText(int32_t bitsPerPixel);
// The same for the primary screen; "UNKNOWN" without one.
QString GetColorDepthText();

}  // namespace z_Grafik
