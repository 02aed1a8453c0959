// The window's placement in section "Form" of the settings file; the first activation applies the
// stored window state.
#include "setup/frmMain.h"

#include "core/ProcessState.h"
#include "persistence/MainWindowPlacement.h"

void frmMain::Init_Fensterposition()
{
    MainWindowPlacement::Init_Fensterposition(*this, Process().SettingsFilePath);
}

void frmMain::FensterpositionSpeichern()
{
    MainWindowPlacement::FensterpositionSpeichern(*this, Process().SettingsFilePath);
}
