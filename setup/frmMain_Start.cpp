// The checks before a search, its start and the command line. Filled with the criteria and option
// pages; until then "Suche starten" and the command line do nothing.
#include "setup/frmMain.h"

void frmMain::Start()
{
}

void frmMain::Init_Kommandozeile()
{
}
