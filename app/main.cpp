/*
 * Starts the program: a version request is answered first, otherwise the application object is
 * created, the services are installed and modMain::Main receives the function that opens the main
 * window. The event loop runs only if Main returns true.
 */
#include "app/ResultWindowLaunch.h"
#include "app/Version.h"
#include "core/ui/CoreUi.h"
#include "core/ui/ProgramIcons.h"
#include "process/modMain_Startup.h"
#include "process/z_MainInit_Startup.h"
#include "dialogs/frmFehler.h"
#include "platform/z_System.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace {

// The search set-up window; its unload ends the process with modMain::EndProgram.
void ShowMainWindow()
{
    (new frmMain)->show();
}

// "--version" answers without a display, so it is looked for before the application starts.
bool AsksForVersion(int argc, char** argv)
{
    // Counting from argv + 1 skips the program's own name.
    return std::any_of(argv + 1, argv + argc,
                       [](const char* argument) { return std::strcmp(argument, "--version") == 0; });
}

}  // namespace

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv)) {
        QTextStream(stdout) << z_MainInit::FormatVersionText(ZorvexVersionMajor, ZorvexVersionMinor,
                                                             ZorvexVersionRevision)
                            << '\n';
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcons::AppIcon());
    // These installations come before Main so that the start itself can already use them, the
    // error presenter included.
    InstallCoreUi();
    z_System::InstallSystemReportProvider();
    frmFehler::RegisterAsErrorPresenter();
    InstallResultWindowFactory();
    if (!modMain::Main(app.arguments(), ShowMainWindow))
        return 0;
    return app.exec();
}
