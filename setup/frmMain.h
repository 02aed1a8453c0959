#pragma once

#include "core/MainWindowHooks.h"
#include "persistence/SetupSettings.h"
#include "setup/OptionPage.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

class CommandBars;
class CommandControl;
class OptionPageWidget;
class OptionsPage;
class PreviewListsPage;
class ProfilesPage;
class QListWidgetItem;
class SavedResultsPage;
class ScrollContainer;
class SearchCriteriaPage;
class SearchOptionsPage;
class SourceFolderPage;
struct SearchStart;

// The program's main window, the search set-up: the page bar and the command bar, the scroll
// container scMain showing one of the nine option pages, help per page, the window's keys, the
// language switch, start-up and shut-down. Closing it ends the program.
class frmMain : public QMainWindow, public MainWindowHooks {
    Q_OBJECT
public:
    // MainWindowCommand: the ids of the bars' items.
    enum MainWindowCommand : int {
        CmdStart = 1,
        CmdSearchCriteria = 4,
        CmdSourceFolders = 5,
        CmdFileFilter = 6,
        CmdFolderFilter = 7,
        CmdPreviewLists = 8,
        CmdOptions = 9,
        CmdLog = 10,
        CmdHelp = 13,
        CmdInfo = 14,
        CmdDeleteLog = 16,
        CmdSearchResults = 17,
        CmdSearchOptions = 18,
        CmdProfiles = 19,
        CmdQuit = 20,
        CmdDonate = 21,
        CmdLanguage = 22,
        CmdGerman = 23,
        CmdEnglish = 24,
        CmdDutch = 25,
        CmdItalian = 26,
        CmdSwedish = 27,
    };

    // Loads the window (Form_Load); show() then runs its first activation.
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    std::vector<int32_t> criteriaValues() const override;
    QStringList checkedSourceFolders() const override;
    QString appTitleText() const override { return AppTitleText; }
    void FilterHinzufügen(QString& filterText) override;
    void FilterHinzufügenOrdner(QString& filterText) override;
    QString compareProgram() const override;
    QString compareInWord() const override;
    QStringList checkedPreviewExtensions(PreviewKind list) const override;
    bool TextendungHinzufügen(QString& extension, PreviewKind target, bool add) override;
    void DateiEndungenPruefen(const QString& extension, PreviewKind list) override;
    bool logNoActions() const override;
    bool fileManagerNoDialog() const override;
    // The folders the user checks in the chooser, which starts at startFolder, as folder filters.
    void FilterAuswählenOrdner(const QString& startFolder);

    // The page shown; whoever changes it calls ShowProperty.
    uint8_t currentPage() const { return m_currentPage; }
    void setCurrentPage(uint8_t page) { m_currentPage = page; }
    void ShowProperty();
    void HilfeAnzeigen();
    void ShowHelp();
    void ChangeLanguage(uint8_t languageId);
    void cbrMenu_Execute(CommandControl* control);

    // The search set-up's own procedures (source folders, checks before a search, the command
    // line, settings, profiles, saved results, log); their bodies live in the frmMain_*.cpp file
    // of their subsystem.
    void Start();
    void Init_Kommandozeile();
    // The command line's work for these arguments (the program not among them).
    void RunCommandLine(const QStringList& arguments);
    void Init_Listview_Ordner();
    void Ordner_LaufwerkeEinlesen();
    void Ordner_SpecialFoldersAdden();
    void Ordner_SortList();
    void EinstellungenLaden(const QString& file, bool skipFolders, bool loadCriteria);
    // True when the settings were written.
    virtual bool EinstellungenSpeichern(const QString& file);
    void Init_Fensterposition();
    virtual void FensterpositionSpeichern();
    void Init_Dateivorschau();
    void Init_SearchResults();
    void cmdSucheOeffnen_Click();
    void lstSuchergebnisse_DblClick(QListWidgetItem* item);
    void cmdSucheLoeschen_Click();
    void cmdSucheUmbenennen_Click();
    // Opens the result window on a saved result (name + ".zsr2"); the result window fills it in.
    void Load_SearchResult(const QString& file);
    void Init_ProfileList();
    void Profile_ItemBold(QListWidgetItem* item);
    void cmdProfilNeu_Click();
    void cmdProfilLaden_Click();
    void cmdProfilSpeichern_Click();
    void cmdProfilLoeschen_Click();
    void cmdProfilUmbenennen_Click();
    void lstProfile_DblClick(QListWidgetItem* item);
    // Merges the run's temporary log into the program log (every close of the result window and
    // of this window).
    void SaveTmpLog();
    // How often and how far apart the merge tries the program log's lock (tests shorten it).
    void setLogLockWait(int tries, std::chrono::milliseconds pause)
    {
        m_logLockTries = tries;
        m_logLockPause = pause;
    }
    void LogfileDEL();
    void LogAnzeigen();
    void LogLöschen();

    // The set-up as the settings file and the profiles keep it. The pages' controls are its live
    // copy; values of controls that a page does not have yet are kept here and written back unchanged.
    const SetupSettings& setupSettings() const { return m_setup; }

    // "Zorvex <version> (Portable Edition)": the base of the window captions.
    QString AppTitleText;
    // A language switch asks for a restart when the window unloads.
    bool m_bQuorileNeuStarten = false;

    // True: the result window opens a saved result instead of searching.
    bool m_bLADEN = false;

    SourceFolderPage* sourceFolderPage() const { return m_sourceFolderPage; }
    OptionsPage* optionsPage() const { return m_optionsPage; }
    SearchOptionsPage* searchOptionsPage() const { return m_searchOptionsPage; }
    SearchCriteriaPage* searchCriteriaPage() const { return m_searchCriteriaPage; }
    PreviewListsPage* previewListsPage() const;

    CommandBars* cbrMenu;
    ScrollContainer* scMain;
    std::array<OptionPageWidget*, OptionPageCount> picOptionen{};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The bars carry no menu of their own.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    void Form_Unload();
    void Init_App_Title();
    void Init_Controls();
    void Init_CommandBars();
    void Init_Toolbar_Drives();
    void Init_Keys();
    void scMain_Resize();
    void SetDonateVisible(bool visible);
    SavedResultsPage* savedResultsPage() const;
    ProfilesPage* profilesPage() const;
    // Asks for a profile name until it is valid and free (except: the rename's own profile), or
    // the user gives none.
    std::optional<QString> askProfileName(const QString& prompt, const QString& defaultText, const QString& except);
    // The set-up as the pages hold it now, for a result window to take once.
    SearchSetup currentSearchSetup() const;
    // Hides this window behind the result window for the start; back with a message when none opens.
    void openResultWindow(const SearchStart& start);

    SourceFolderPage* m_sourceFolderPage;
    OptionsPage* m_optionsPage;
    SearchOptionsPage* m_searchOptionsPage;
    SearchCriteriaPage* m_searchCriteriaPage;
    bool m_activated = false;
    uint8_t m_currentPage = PageSourceFolders;
    SetupSettings m_setup;
    // The settings file existed but could not be read at start-up: it is never overwritten.
    bool m_settingsUnreadable = false;
    int m_logLockTries = 10;
    std::chrono::milliseconds m_logLockPause{500};
    // A locked program log is told once per run.
    bool m_toldLogLocked = false;
};
