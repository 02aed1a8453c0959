// The preview extension lists of page 5: the first-run defaults of the lists and filters, and the
// ways in for the result window, which reads the lists and adds extensions while this window is hidden.
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_INI.h"
#include "search/SearchFilters.h"
#include "setup/FileFilterPage.h"
#include "setup/FolderFilterPage.h"
#include "setup/PreviewListsPage.h"
#include "setup/frmMain.h"

#include <QRadioButton>

namespace {

// The filters a first start sets up: the pseudo, system and trash folders are never searched, and
// the common picture and music types stand ready, unchecked.
void AddDefaultFilters(FileFilterPage& files, FolderFilterPage& folders)
{
    for (const QString& folder : DefaultFolderFilterEntries())
        folders.appendEntry(folder, true);
    folders.modeButtons[1]->setChecked(true);
    for (const char* pattern : {"*.bmp", "*.gif", "*.jpg", "*.jpeg", "*.mp3", "*.png"})
        files.appendEntry(QString::fromLatin1(pattern), false);
}

}  // namespace

PreviewListsPage* frmMain::previewListsPage() const
{
    return static_cast<PreviewListsPage*>(picOptionen[PagePreviewLists]);
}

void frmMain::Init_Dateivorschau()
{
    ZxTrap("Init_Dateivorschau", "frmMain", [&] {
        const QString settings = Process().SettingsFilePath;
        const QString start = QStringLiteral("Start");
        PreviewListsPage& lists = *previewListsPage();
        QStringList done;
        const auto firstTime = [&](const char* key, const char* firstValue) {
            const QString name = QString::fromLatin1(key);
            const QString value = QString::fromLatin1(firstValue);
            if (z_INI::ProfileGetItem(start, name, value, settings) != value)
                return false;
            done << name;
            return true;
        };
        std::vector<QListWidget*> refilled;
        if (firstTime("First", "1")) {
            lists.Dateivorschau_TXT();
            refilled.push_back(lists.lstTextansicht);
        }
        // The picture list's flag once meant "refill at every start"; a file that still says so
        // gets the defaults one last time.
        if (firstTime("FirstPIC", "4")) {
            lists.Dateivorschau_PIC();
            refilled.push_back(lists.lstPics);
        }
        if (firstTime("Update15", "1")) {
            lists.Dateivorschau_IE();
            refilled.push_back(lists.lstBrowseransicht);
            AddDefaultFilters(*static_cast<FileFilterPage*>(picOptionen[PageFileFilter]),
                              *static_cast<FolderFilterPage*>(picOptionen[PageFolderFilter]));
        }
        if (firstTime("FirstWMP", "1")) {
            lists.Dateivorschau_WMP();
            refilled.push_back(lists.lstWMP);
        }
        // A list refilled beside lists that were kept must not check what they already check.
        for (QListWidget* list : refilled)
            lists.keepOneListRule(list);
        // The defaults are saved at once and only then marked done: a first session that never reaches
        // its close must not leave every later start with empty lists.
        if (!done.isEmpty() && EinstellungenSpeichern(settings))
            for (const QString& name : done)
                z_INI::ProfileSetItem(start, name, QStringLiteral("0"), settings);
    });
}

QStringList frmMain::checkedPreviewExtensions(PreviewKind list) const
{
    return previewListsPage()->checkedEntries(list);
}

bool frmMain::TextendungHinzufügen(QString& extension, PreviewKind target, bool add)
{
    PreviewListsPage& lists = *previewListsPage();
    return lists.TextendungHinzufügen(extension, lists.list(target), add);
}

void frmMain::DateiEndungenPruefen(const QString& extension, PreviewKind list)
{
    PreviewListsPage& lists = *previewListsPage();
    lists.DateiEndungenPruefen(extension, lists.list(list));
}
