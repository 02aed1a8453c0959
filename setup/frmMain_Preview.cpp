// The first-run defaults of the preview lists and filters. Filled with the preview lists.
#include "setup/frmMain.h"

void frmMain::Init_Dateivorschau()
{
}
