// The window's placement in section "Form" of the settings file; the first activation applies the
// stored window state.
#include "setup/frmMain.h"

#include "core/ProcessState.h"
#include "persistence/MainWindowPlacement.h"

void frmMain::Init_Fensterposition()
{
    // The window has its design size while it loads; a first start centres that size.
    const double twipsPerPixel = MainWindowPlacement::TwipsPerPixel();
    resize(int(MainWindowPlacement::DefaultWidth / twipsPerPixel), int(MainWindowPlacement::DefaultHeight / twipsPerPixel));
    MainWindowPlacement::Init_Fensterposition(*this, Process().SettingsFilePath);
}

void frmMain::FensterpositionSpeichern()
{
    MainWindowPlacement::FensterpositionSpeichern(*this, Process().SettingsFilePath);
}
