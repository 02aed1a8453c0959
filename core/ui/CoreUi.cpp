/*
 * Each hook gets a plain function with no state of its own, so the core can call it at any later
 * time.
 */
#include "core/ui/CoreUi.h"

#include "core/ui/HelpWindow.h"
#include "core/ui/MsgBoxWindow.h"
#include "core/z_Grafik.h"
#include "core/z_HtmlHelp.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

z_Grafik::ScreenMetrics DesktopScreen()
{
    // The cast yields null for a console application or none at all, and the metrics then stay 0.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return {};
    // Qt gives the geometry in logical units: 1280 x 720 at a ratio of 1.5 becomes 1920 x 1080
    // device pixels.
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    return {pixels.width(), pixels.height(), screen->depth()};
}

}  // namespace

void InstallCoreUi()
{
    MsgBox::SetWindow(MsgBox::ShowWindow);
    z_HtmlHelp::SetHelpViewer(HelpWindow::ShowTopic);
    z_Grafik::SetScreenMetricsProvider(DesktopScreen);
}
