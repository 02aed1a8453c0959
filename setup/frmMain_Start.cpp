// The checks before a search, its start and the command line.
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/z_Filesystem.h"
#include "setup/CommandLine.h"
#include "setup/OptionPageWidget.h"
#include "setup/SearchCriteriaPage.h"
#include "setup/SearchStart.h"
#include "setup/SourceFolderPage.h"
#include "setup/SourceFolderPaths.h"
#include "setup/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace {

constexpr char Module[] = "frmMain";

}  // namespace

// A check that fails shows its message and returns, which leaves the lambda and so ends the start
// before anything is handed over. The order counts: validateCompareBuffers() has to come before
// currentSearchSetup(), because the setup that goes into the search is read at that moment.
void frmMain::Start()
{
    ZxTrap("Start", Module, [&] {
        // Only the exact value 1 counts as a choice. Values of 0 and 2 alone stop the start, and
        // so would an empty list, for which none_of is true.
        const SearchCriteria criteria = m_searchCriteriaPage->criteriaValues();
        // A grey box does not count.
        if (std::none_of(criteria.begin(), criteria.end(), [](uint8_t value) { return value == 1; })) {
            m_currentPage = PageSearchCriteria;
            ShowProperty();
            MsgBox::Show(z_Translate::TL(3626, "Es ist kein Suchkriterium ausgewählt."), MsgBox::Information);
            return;
        }
        // One copy of the rows serves the folder check, the overlap search and the list handed
        // over, so the indexes from FindOverlap() fit this vector.
        const std::vector<SourceFolderRow> rows = m_sourceFolderPage->model().rows();
        if (std::none_of(rows.begin(), rows.end(), [](const SourceFolderRow& row) { return row.Included; })) {
            m_currentPage = PageSourceFolders;
            ShowProperty();
            MsgBox::Show(z_Translate::TL(3627, "Es ist kein Quellordner ausgewählt."), MsgBox::Information);
            return;
        }
        if (const auto overlap = SourceFolderPaths::FindOverlap(rows)) {
            MsgBox::Show(z_Translate::TL(3628,
                                         "Der Suchvorgang kann nicht durchgeführt werden:%!%!'%1' und '%2' "
                                         "überschneiden sich.",
                                         rows[overlap->first].Path, rows[overlap->second].Path),
                         MsgBox::Information);
            return;
        }
        // Values from the settings or a profile, or a box still being typed in, get the same checks
        // as a box the focus leaves: a read size of 0 would never end the comparison.
        m_searchCriteriaPage->validateCompareBuffers();

        // Only ticked rows get in, in row order, and after the check above there is at least one.
        // With A and C ticked and B not, Folders holds A, then C.
        SearchStart start{currentSearchSetup(), {}, {}};
        for (const SourceFolderRow& row : rows)
            if (row.Included)
                start.Folders.push_back(
                    {SourceFolderPaths::NormalisedFolder(row.Path), true, row.Subfolders, row.Kind});

        // A start refused by a check above leaves this flag as it was.
        m_bLADEN = false;
        openResultWindow(start);
    });
}

// Lets the pages write their present values over a copy of m_setup, which itself stays unchanged:
// starting a search does not commit what stands on the pages. If two pages write the same field,
// the later one in picOptionen wins.
SearchSetup frmMain::currentSearchSetup() const
{
    SetupSettings snapshot = m_setup;
    for (const OptionPageWidget* page : picOptionen)
        page->storeSetup(snapshot);
    return snapshot.Search;
}

// start is a local of the lambda in Start() and ends with it, so whatever outlives this call needs
// its own copy.
void frmMain::openResultWindow(const SearchStart& start)
{
    hide();
    if (!SearchStartHandover::ShowResultWindow(this, start)) {
        // Nobody is left with no window: the set-up comes back.
        show();
        MsgBox::Show(z_Translate::TL(3629,
                                     "Die Suche kann nicht gestartet werden, weil eine benötigte "
                                     "Systemkomponente nicht gefunden wurde.%!%!Der Computer muss eventuell neu "
                                     "gestartet werden, wenn Sie Zorvex zuvor neu installiert haben.%!%!Führen "
                                     "Sie ansonsten das Setup von Zorvex erneut aus, damit die notwendigen "
                                     "Systemkomponenten installiert werden."),
                     MsgBox::Exclamation, AppTitleText);
    }
}

// The first argument is the program's own name and is cut off; a start without arguments passes on
// an empty list.
void frmMain::Init_Kommandozeile()
{
    RunCommandLine(QCoreApplication::arguments().mid(1));
}

// The three values handed to ZxTrap at the end live outside the body, which fills the last two by
// reference while it runs.
void frmMain::RunCommandLine(const QStringList& arguments)
{
    const QString line = CommandLine::CommandLineText(arguments);
    QString profileName;
    qsizetype foldersFound = 0;
    ZxTrap(
        "Init_Kommandozeile", Module,
        [&] {
            const CommandLine::Request request = CommandLine::Parse(line);
            // Leaves before anything on the pages has changed.
            if (!request.StartsSearch)
                return;
            if (request.Criteria)
                m_searchCriteriaPage->setCriteria(*request.Criteria);
            QString profilePath;
            if (request.Profile) {
                profileName = *request.Profile;
                // The name is checked before it becomes part of a path. A bad name costs a
                // message, a missing file not even that; in both cases profilePath stays empty and
                // the run goes on with the folders.
                if (!CommandLine::IsValidProfileName(profileName)) {
                    MsgBox::Show(z_Translate::TL(4600, "Der Profilname '%1' ist ungültig. Das Profil wird nicht geladen.",
                                                 profileName),
                                 MsgBox::Exclamation);
                } else {
                    const QString candidate = QDir(Process().ResultFolder).filePath(profileName + QStringLiteral(".pro"));
                    if (z_Filesystem::xExistFile_W(candidate))
                        profilePath = candidate;
                }
            }
            // Counts the folders named on the line, including those skipped below because they do
            // not exist.
            foldersFound = request.Folders.size();
            m_sourceFolderPage->uncheckAll();
            for (const QString& folder : request.Folders)
                if (SourceFolderPaths::FolderExists(folder))
                    m_sourceFolderPage->Ordner_Add(folder, true, QString(), true);
            if (!profilePath.isEmpty()) {
                // The last argument is true only if the line brought no criteria of its own.
                Process().CurrentProfilePath = profilePath;
                EinstellungenLaden(profilePath, true, !request.Criteria.has_value());
            }
            Start();
        },
        line, profileName, foldersFound);
}
