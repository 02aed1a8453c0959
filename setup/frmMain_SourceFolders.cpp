// The source-folder grid of page 0: set up, drive rows, special folders, sorting, and what the
// core reads of the set-up. Filled by the source-folder grid; until then the page holds no rows.
#include "setup/frmMain.h"

void frmMain::Init_Listview_Ordner()
{
}

void frmMain::Ordner_LaufwerkeEinlesen()
{
}

void frmMain::Ordner_SpecialFoldersAdden()
{
}

void frmMain::Ordner_SortList()
{
}

std::vector<int32_t> frmMain::criteriaValues() const
{
    return {};
}

QStringList frmMain::checkedSourceFolders() const
{
    return {};
}
