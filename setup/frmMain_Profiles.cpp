// The profile list on page 8. Filled with the profiles.
#include "setup/frmMain.h"

void frmMain::Init_ProfileList()
{
}
