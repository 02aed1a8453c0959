/*
 * InstallCoreUi hands the message box, help and graphics modules the functions that do their
 * window and screen work.
 */
#include "core/CoreUi.h"

#include "core/HelpWindow.h"
#include "core/MsgBoxWindow.h"
#include "core/z_Grafik.h"
#include "core/z_HtmlHelp.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

z_Grafik::ScreenMetrics DesktopScreen()
{
    // Screens exist only under a QGuiApplication; otherwise default metrics are returned.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return {};
    // Geometry is in scaled units: 1920×1080 at ratio 2 gives 3840×2160.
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
