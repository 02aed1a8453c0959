/*
 * Connects the search start to the result window: the installed factory copies the search
 * settings, folders and captions into a ResultWindowStart, opens the result window with it and
 * returns at once. The Closed callback later brings the main window back or closes it.
 */
#include "app/ResultWindowLaunch.h"

#include "results/ui/frmDuplikateSuchen.h"
#include "setup/SearchCriteriaPage.h"
#include "setup/SearchOptionsPage.h"
#include "setup/SearchStart.h"
#include "setup/frmMain.h"

#include <QCheckBox>
#include <QPointer>

namespace {

// The result window for a start of the main window; closing it brings the main window back, or
// ends the program through the main window's unload.
bool ShowResultWindow(QWidget* mainWindow, const SearchStart& searchStart)
{
    auto* main = qobject_cast<frmMain*>(mainWindow);
    if (main == nullptr)
        return false;
    ResultWindowStart start;
    start.Setup = searchStart.Setup;
    for (const SourceFolderRow& row : searchStart.Folders)
        start.Folders.push_back({row.Path, row.Included, row.Subfolders});
    start.ExpandAllGroups = main->searchOptionsPage()->chkAlleGruppenAufklappen->isChecked();
    // Captions lose the ampersand that marks a keyboard shortcut, so "&Name" becomes "Name".
    for (int i = 0; i < SearchCriterionCount; ++i)
        start.CriteriaCaptions[static_cast<size_t>(i)] = main->searchCriteriaPage()->chkSuchKriterien[static_cast<size_t>(i)]->text().remove(u'&');
    start.AppTitleText = main->AppTitleText;
    start.SavedResultFile = searchStart.SavedResultFile;
    // The callback runs long after this function; the QPointer turns null if the main window has
    // been deleted meanwhile.
    start.Closed = [window = QPointer<frmMain>(main)](bool exitProgram) {
        if (!window)
            return;
        if (exitProgram) {
            window->close();
            return;
        }
        window->Init_SearchResults();
        window->SaveTmpLog();
        window->show();
    };
    (new frmDuplikateSuchen(std::move(start)))->show();
    return true;
}

}  // namespace

void InstallResultWindowFactory()
{
    SearchStartHandover::SetResultWindowFactory(ShowResultWindow);
}
