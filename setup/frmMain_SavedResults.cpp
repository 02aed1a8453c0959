// The saved search results of page 6: the list and its commands open, delete and rename, over the
// pair of files in the result folder (persistence/SavedResultList).
#include "setup/frmMain.h"

#include "core/Trap.h"
#include "persistence/SavedResultList.h"
#include "platform/z_Filesystem.h"
#include "setup/SearchStart.h"
#include "setup/SavedResultsPage.h"

#include <QListWidget>

namespace {

// Connects the list of saved search results with the files behind it. SavedResultList supplies the
// rows, turns a row's text into a file name and carries out deleting and renaming; the list
// follows only when these report success. Opening by command or by double click ends in
// Load_SearchResult, which passes the file to the result window together with the set-up now in
// the window.
constexpr char Module[] = "frmMain";

}  // namespace

SavedResultsPage* frmMain::savedResultsPage() const
{
    return static_cast<SavedResultsPage*>(picOptionen[PageSearchResults]);
}

void frmMain::Init_SearchResults()
{
    ZxTrap("Init_SearchResults", Module, [&] {
        QListWidget* list = savedResultsPage()->lstSuchergebnisse;
        list->clear();
        list->addItems(SavedResultList::Init_SearchResults());
    });
}

void frmMain::cmdSucheOeffnen_Click()
{
    ZxTrap("cmdSucheOeffnen_Click", Module, [&] {
        if (const QListWidgetItem* item = savedResultsPage()->lstSuchergebnisse->currentItem())
            Load_SearchResult(SavedResultList::FileNameOf(item->text()));
    });
}

void frmMain::lstSuchergebnisse_DblClick(QListWidgetItem* item)
{
    ZxTrap("lstSuchergebnisse_DblClick", Module, [&] {
        if (item)
            Load_SearchResult(SavedResultList::FileNameOf(item->text()));
    });
}

void frmMain::cmdSucheLoeschen_Click()
{
    ZxTrap("cmdSucheLoeschen_Click", Module, [&] {
        QListWidget* list = savedResultsPage()->lstSuchergebnisse;
        // The order of the conditions matters: without a selection nothing is called, and the row
        // is taken out and deleted only after the deletion has returned true.
        if (QListWidgetItem* item = list->currentItem(); item && SavedResultList::cmdSucheLoeschen_Click(item->text()))
            delete list->takeItem(list->row(item));
    });
}

void frmMain::cmdSucheUmbenennen_Click()
{
    ZxTrap("cmdSucheUmbenennen_Click", Module, [&] {
        SavedResultsPage* page = savedResultsPage();
        // An empty optional means that no new name came about, and the row keeps its text.
        if (QListWidgetItem* item = page->lstSuchergebnisse->currentItem())
            if (const std::optional<QString> name = SavedResultList::cmdSucheUmbenennen_Click(item->text(), page->NamePrompt()))
                item->setText(*name);
    });
}

void frmMain::Load_SearchResult(const QString& file)
{
    ZxTrap(
        "Load_SearchResult", Module,
        [&] {
            // The set-up is taken at this moment, the second member stays empty, and the file is
            // passed on without its folder.
            const SearchStart start{currentSearchSetup(), {}, z_Filesystem::xGetFileName(file)};
            // Set before the result window is opened, so code that runs during the opening already
            // finds it true.
            m_bLADEN = true;
            openResultWindow(start);
        },
        file);
}
