// The search set-up sections of the settings file and of profiles: the pages hand their controls to
// the set-up values and take them back; the settings file codec reads and writes the values.
#include "setup/frmMain.h"

#include "core/ProcessState.h"
#include "core/Trap.h"
#include "persistence/SettingsFile.h"
#include "setup/OptionPageWidget.h"

namespace {

constexpr char Module[] = "frmMain";

// The order in which reading sets the controls: the criteria, the options, the size filters with
// the file filter page, the source folders, the file filter, the folder filter, the preview lists,
// the profiles' option.
constexpr OptionPage LoadOrder[] = {PageSearchCriteria, PageOptions,      PageSearchOptions, PageSourceFolders,
                                    PageFileFilter,     PageFolderFilter, PagePreviewLists,  PageProfiles};

}  // namespace

void frmMain::EinstellungenLaden(const QString& file, bool skipFolders, bool loadCriteria)
{
    ZxTrap(
        "EinstellungenLaden", Module,
        [&] {
            // The folder rows and the criteria that the load leaves alone are those of the window.
            for (const OptionPageWidget* page : picOptionen)
                page->storeSetup(m_setup);
            const SettingsFile::LoadResult result =
                SettingsFile::EinstellungenLaden(file, m_setup, skipFolders, loadCriteria);
            if (!result.Readable && file == Process().SettingsFilePath)
                m_settingsUnreadable = true;
            for (const OptionPage page : LoadOrder)
                picOptionen[page]->loadSetup(m_setup);
        },
        file);
}

bool frmMain::EinstellungenSpeichern(const QString& file)
{
    return ZxTrap(
        "EinstellungenSpeichern", Module,
        [&] {
            // The defaults that stood in for an unreadable settings file must not replace it.
            if (m_settingsUnreadable && file == Process().SettingsFilePath)
                return false;
            for (const OptionPageWidget* page : picOptionen)
                page->storeSetup(m_setup);
            return SettingsFile::EinstellungenSpeichern(file, m_setup);
        },
        file);
}
