// The list of saved search results on page 6. Filled with the saved results.
#include "setup/frmMain.h"

void frmMain::Init_SearchResults()
{
}
