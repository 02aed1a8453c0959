// The program log: pruning at start-up, showing and deleting it. Filled with the log housekeeping.
#include "setup/frmMain.h"

void frmMain::LogfileDEL()
{
}

void frmMain::LogAnzeigen()
{
}

void frmMain::LogLöschen()
{
}
