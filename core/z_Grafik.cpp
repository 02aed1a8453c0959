/*
 * Answers questions about the primary screen through a provider function held in one static slot,
 * so this code needs no Qt Gui. The provider is asked anew on each call and nothing is cached.
 */
#include "core/z_Grafik.h"

#include <utility>

namespace z_Grafik {

namespace {

// Created on first use, so the slot is ready even for a call during static initialisation.
ScreenMetricsProvider& Provider()
{
    static ScreenMetricsProvider provider;
    return provider;
}

}  // namespace

void SetScreenMetricsProvider(ScreenMetricsProvider provider)
{
    Provider() = std::move(provider);
}

ScreenMetrics PrimaryScreen()
{
    const ScreenMetricsProvider& provider = Provider();
    // Calling an empty std::function would throw, so the zeros are returned instead.
    return provider ? provider() : ScreenMetrics{};
}

QString GetColorDepthText(int32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return QStringLiteral("Monchrom");
    case 4:
        return QStringLiteral("16");
    case 8:
        return QStringLiteral("256");
    case 16:
        return QStringLiteral("HighColor (65536)");
    case 32:
        return QStringLiteral("TrueColor (4294967296)");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

QString GetColorDepthText()
{
    return GetColorDepthText(PrimaryScreen().BitsPerPixel);
}

}  // namespace z_Grafik
