#include "core/z_Grafik.h"

#include <QGuiApplication>
#include <QScreen>

namespace z_Grafik {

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
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return GetColorDepthText(screen ? screen->depth() : 0);
}

}  // namespace z_Grafik
