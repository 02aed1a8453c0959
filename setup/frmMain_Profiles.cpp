// The profiles of page 8: named copies of the search set-up in the result folder, written and read
// by the settings file's own procedures. The current one is bold and named in the title.
#include "setup/frmMain.h"

#include "core/IniFile.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "persistence/ProfileFiles.h"
#include "setup/ProfilesPage.h"
#include "setup/SourceFolderPage.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>

using z_Translate::TL;

namespace {

// Runs the commands of the profiles page: new, load, save, delete and rename, each working on the
// selected list row and the file that belongs to its name. Process().CurrentProfilePath says which
// file is current, and Profile_ItemBold shows the same thing in the list and the window title, so
// the two must be changed together. Contents pass through EinstellungenSpeichern and
// EinstellungenLaden, while ProfileFiles checks names and deletes or renames files. The list is
// changed only after the file operation has succeeded, so a failure leaves the row as it was.
constexpr char Module[] = "frmMain";

// The delete and rename commands compare this result with CurrentProfilePath as text, so paths of
// profiles should be built here and nowhere else.
QString profilePath(const QString& name)
{
    return ProfileFiles::PathOf(Process().ResultFolder, name);
}

}  // namespace

ProfilesPage* frmMain::profilesPage() const
{
    return static_cast<ProfilesPage*>(picOptionen[PageProfiles]);
}

// Clearing the list destroys its items, so item pointers from before the call are no longer valid.
// The new rows carry no bold mark until Profile_ItemBold is called.
void frmMain::Init_ProfileList()
{
    ZxTrap("Init_ProfileList", Module, [&] {
        QListWidget* list = profilesPage()->lstProfile;
        list->clear();
        list->addItems(ProfileFiles::Names(Process().ResultFolder));
    });
}

// Marks the given row as the current profile; null means that no profile is current and gives the
// window its plain title back.
void frmMain::Profile_ItemBold(QListWidgetItem* item)
{
    ZxTrap("Profile_ItemBold", Module, [&] {
        QListWidget* list = profilesPage()->lstProfile;
        for (int i = 0; i < list->count(); ++i) {
            QFont font = list->item(i)->font();
            // Rows are compared by pointer, so one pass sets the new mark and removes the old one.
            // With null no row matches and all of them lose the bold font.
            font.setBold(list->item(i) == item);
            list->item(i)->setFont(font);
        }
        if (!item) {
            setWindowTitle(AppTitleText);
            return;
        }
        list->scrollToItem(item);
        list->setCurrentItem(item);
        setWindowTitle(AppTitleText + QStringLiteral(" - ") + TL(4056, QStringLiteral("Profil: %1"), item->text()));
    });
}

// Asks until the name is usable or the user gives up. Cancel and an empty answer both return
// nullopt, so callers have one case to test. A new profile passes an empty except, a rename passes
// its old name.
std::optional<QString> frmMain::askProfileName(const QString& prompt, const QString& defaultText, const QString& except)
{
    for (;;) {
        const std::optional<QString> answer = profilesPage()->NamePrompt().AskText(prompt, defaultText);
        if (!answer || answer->isEmpty())
            return std::nullopt;
        if (!ProfileFiles::NameOK(*answer)) {
            MsgBox::Show(TL(306, QStringLiteral("Der Dateiname darf keine der folgenden Zeichen enthalten: %1"),
                            QStringLiteral("\\/:*?\"<>|")),
                         MsgBox::Information);
            // The next round starts from defaultText again, not from the name just refused.
            continue;
        }
        if (ProfileFiles::Exists(Process().ResultFolder, *answer, except)) {
            MsgBox::Show(TL(3976, QStringLiteral("Ein Profil mit dem Namen '%1' ist schon vorhanden!"), *answer),
                         MsgBox::Exclamation);
            continue;
        }
        // A name that gets here is not empty, has passed NameOK and was not reported as taken, but
        // no file has been made for it yet.
        return answer;
    }
}

void frmMain::cmdProfilNeu_Click()
{
    ZxTrap("cmdProfilNeu_Click", Module, [&] {
        const std::optional<QString> name =
            askProfileName(TL(3977, QStringLiteral("Geben Sie bitte einen Namen für das Profil ein:")), QString(),
                           QString());
        if (!name)
            return;
        // The name was just found to be free, so a file at this path after the save tells that the
        // save wrote it. That is why the existence of the file decides below and not the return
        // value.
        const QString path = profilePath(*name);
        EinstellungenSpeichern(path);
        // A profile that could not be written (the user was told) is neither listed nor current.
        if (!QFile::exists(path))
            return;
        Process().CurrentProfilePath = path;
        // The constructor appends the item to the list, which then owns it; it must not be deleted
        // here.
        auto* item = new QListWidgetItem(*name, profilesPage()->lstProfile);
        Profile_ItemBold(item);
    });
}

void frmMain::cmdProfilLaden_Click()
{
    ZxTrap("cmdProfilLaden_Click", Module, [&] {
        ProfilesPage* page = profilesPage();
        QListWidgetItem* item = page->lstProfile->currentItem();
        if (!item)
            return;
        const QString path = profilePath(item->text());
        // A profile that does not read would replace the whole set-up with defaults.
        if (!IniFile::Load(path)) {
            MsgBox::Show(TL(4832, QStringLiteral("Das Profil '%1' kann nicht gelesen werden und wird nicht geladen."),
                            item->text()),
                         MsgBox::Exclamation);
            return;
        }
        const bool keepFolders = page->chkProfileKeineQuellordner->isChecked();
        // The grid is emptied before the load because EinstellungenLaden first stores the pages
        // into m_setup; the old folders would otherwise go into the set-up that the profile is
        // read over. With keepFolders set they stay, and the load is told to skip the folders.
        if (!keepFolders)
            m_sourceFolderPage->mnOrdnerEntfernenAlle_Click();
        Process().CurrentProfilePath = path;
        EinstellungenLaden(path, keepFolders, true);
        Profile_ItemBold(item);
    });
}

void frmMain::lstProfile_DblClick(QListWidgetItem* item)
{
    ZxTrap("lstProfile_DblClick", Module, [&] {
        // The item serves only as a null test; the load itself takes the list's current row.
        if (item)
            cmdProfilLaden_Click();
    });
}

void frmMain::cmdProfilSpeichern_Click()
{
    ZxTrap("cmdProfilSpeichern_Click", Module, [&] {
        QListWidgetItem* item = profilesPage()->lstProfile->currentItem();
        if (!item)
            return;
        // The selected row is what counts, not the profile that was current before: its file is
        // written and it becomes the current one.
        Process().CurrentProfilePath = profilePath(item->text());
        EinstellungenSpeichern(Process().CurrentProfilePath);
        Profile_ItemBold(item);
    });
}

void frmMain::cmdProfilLoeschen_Click()
{
    ZxTrap("cmdProfilLoeschen_Click", Module, [&] {
        QListWidget* list = profilesPage()->lstProfile;
        QListWidgetItem* item = list->currentItem();
        if (!item)
            return;
        const QString name = item->text();
        if (MsgBox::Show(TL(3972, QStringLiteral("Profil '%1' löschen?"), name), MsgBox::OkCancel | MsgBox::Question) !=
            MsgBox::Ok)
            return;
        // An empty text means that the file was deleted. Otherwise the row and the current profile
        // stay as they are.
        const QString failure = ProfileFiles::Delete(Process().ResultFolder, name);
        if (!failure.isEmpty()) {
            MsgBox::Show(TL(4830, QStringLiteral("Das Profil '%1' konnte nicht gelöscht werden: %2"), name, failure),
                         MsgBox::Exclamation);
            return;
        }
        // The action dialog would otherwise write the deleted profile again.
        if (Process().CurrentProfilePath == profilePath(name)) {
            // The settings file takes over as the current path, and the null item below removes
            // the bold mark and the name in the title to match.
            Process().CurrentProfilePath = Process().SettingsFilePath;
            Profile_ItemBold(nullptr);
        }
        // takeItem removes the row and hands its ownership to the caller, so the item has to be
        // deleted here.
        delete list->takeItem(list->row(item));
    });
}

void frmMain::cmdProfilUmbenennen_Click()
{
    ZxTrap("cmdProfilUmbenennen_Click", Module, [&] {
        QListWidgetItem* item = profilesPage()->lstProfile->currentItem();
        if (!item)
            return;
        // A copy is needed, because setText below replaces the item's text while the old name is
        // still wanted for the comparison with the current path.
        const QString oldName = item->text();
        const std::optional<QString> name =
            askProfileName(TL(3978, QStringLiteral("Geben Sie bitte den neuen Namen ein:")), oldName, oldName);
        if (!name)
            return;
        QString failure;
        if (ProfileFiles::Rename(Process().ResultFolder, oldName, *name, failure) !=
            ProfileFiles::RenameOutcome::Renamed) {
            MsgBox::Show(TL(4831, QStringLiteral("Das Profil '%1' konnte nicht umbenannt werden: %2"), oldName, failure),
                         MsgBox::Exclamation);
            return;
        }
        item->setText(*name);
        // The current profile follows its file.
        if (Process().CurrentProfilePath == profilePath(oldName)) {
            Process().CurrentProfilePath = profilePath(*name);
            // Called after setText because the title is made from the item's text. If the current
            // profile "A" becomes "B", the path now leads to "B" and the title names "B".
            Profile_ItemBold(item);
        }
    });
}
