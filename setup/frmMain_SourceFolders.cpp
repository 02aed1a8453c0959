// The source-folder grid of page 0: set up, drive rows, special folders, sorting, and what the
// core reads of the set-up.
#include "setup/SearchCriteriaPage.h"
#include "setup/SourceFolderPage.h"
#include "setup/frmMain.h"

void frmMain::Init_Listview_Ordner()
{
    m_sourceFolderPage->Init_Listview_Ordner();
}

void frmMain::Ordner_LaufwerkeEinlesen()
{
    m_sourceFolderPage->Ordner_LaufwerkeEinlesen();
}

void frmMain::Ordner_SpecialFoldersAdden()
{
    m_sourceFolderPage->Ordner_SpecialFoldersAdden();
}

void frmMain::Ordner_SortList()
{
    m_sourceFolderPage->Ordner_SortList();
}

std::vector<int32_t> frmMain::criteriaValues() const
{
    const SearchCriteria values = m_searchCriteriaPage->criteriaValues();
    return {values.begin(), values.end()};
}

QStringList frmMain::checkedSourceFolders() const
{
    QStringList folders;
    for (const SourceFolderGridRow& entry : m_sourceFolderPage->model().entries())
        if (entry.Row.Included)
            folders << entry.Row.Path;
    return folders;
}
