#pragma once

#include "commands/ResultCommandBars.h"
#include "kit/TreeGridStore.h"
#include "results/ResultRows.h"
#include "results/ui/ResultGridHost.h"
#include "search/ArchiveScratchFolder.h"
#include "search/RunControl.h"
#include "search/SearchParameters.h"
#include "search/SearchRun.h"
#include "search/SearchSetup.h"
#include "search/SearchTypes.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CommandBars;
class CommandControl;
class FileActionPanel;
class FilePreview;
class ThumbnailGrid;
class PreviewPane;
class ResultFileCommands;
class TextPrompt;
class ResultGrid;
class ResultWindowCommands;
class SearchProgressPanel;
class QSplitter;

// What the main window opens the result window for: a search over its checked folders, or a saved
// result, with the set-up as it stood when the window was asked for, and what the window shows of
// the main window.
struct ResultWindowStart {
    SearchSetup Setup;
    std::vector<SourceFolderChoice> Folders;
    bool ExpandAllGroups = false;                                  // chkAlleGruppenAufklappen
    std::array<QString, SearchCriterionCount> CriteriaCaptions;   // chkSuchKriterien(i)
    QString AppTitleText;
    QString ProfileName;  // the current profile, empty when none
    // A saved result to open at the first activation instead of searching (name + ".zsr2").
    QString SavedResultFile;
    // Runs once the window has closed (or could not finish closing): true when the program is to end.
    std::function<void(bool exitProgram)> Closed;
};

// The result window: the grid of duplicate groups with its command bars, status bar and the search
// panel. It runs its search (or opens its saved result) at the first activation, shows the groups,
// and hands back to the main
// window when it closes. Long operations run in busy mode: every command, shortcut, the splitter
// and the grid are inert, while the panel buttons, Esc and a close request only set RunState.
class frmDuplikateSuchen : public QMainWindow, public ResultGridHost {
    Q_OBJECT
public:
    explicit frmDuplikateSuchen(ResultWindowStart start = {}, QWidget* parent = nullptr);
    ~frmDuplikateSuchen() override;

    CommandBars* cbrMain;
    QSplitter* splMain;
    SearchProgressPanel* picInfo;
    FileActionPanel* picDelete;
    ResultGrid* resultGrid() const { return m_resultGrid; }
    ResultRows& rows() { return m_rows; }
    TreeGridStore& store() { return m_store; }
    SearchParameters& parameters() { return m_parameters; }
    SearchStatistics& statistics() { return m_statistics; }
    RunControl& runControl() { return m_control; }

    // The command surface on cbrMain (menus, tool bars, context menus, layout, icon size).
    std::unique_ptr<ResultCommandBars> commands;
    void Init_Commandbar() { commands->Init_Commandbar(); }
    void Toolbar_ChangeIconSize() { commands->Toolbar_ChangeIconSize(); }
    // The commands on single files: open, properties, filters, compare, the file's context menu.
    std::unique_ptr<ResultFileCommands> fileCommands;
    // Every executed command arrives here and runs through the dispatcher.
    void cbrMain_Execute(CommandControl* control);
    // The commands' procedures and their dispatcher; made after the bars.
    std::unique_ptr<ResultWindowCommands> dispatcher;
    // The preview pane's procedures (Vorschau_Anzeigen, BildLöschen, Dateivorschau, ...), made on load.
    std::unique_ptr<FilePreview> preview;
    PreviewPane* previewPane() const { return m_previewPane; }
    void Init_Vorschau();
    // A group row in the preview: its pictures as thumbnails in tvwThumbnail.
    void Report_ShowTumbnails();
    std::unique_ptr<ThumbnailGrid> thumbnails;

    bool m_Activated = false;
    bool m_Busy = false;
    bool m_ExitAfterClose = false;
    QString m_Caption;

    void Form_Load();
    void Form_Activate();
    // Closes the window unless busy; while busy only the cancel question is asked.
    void Form_QueryUnload(bool& cancel);
    // Busy mode on (a flag, not a counter) with or without the search panel, and off.
    void DisableControls(bool showInfoPanel, bool showActionPanel);
    void EnableControls();
    void SetAppTitle();
    QString GetSearchDescription() const;
    // The search at the first activation: true when the window is to close.
    bool Start();
    void chkAnwendungspriorität_Click();
    // Shows a row the find or a jump answered: the only highlighted and the current row, its location
    // in the status bar, the preview refreshed. NoRow shows nothing.
    void ShowRow(RowId row);
    // The find with the text of the search bar's edit box (command 50); with returnFocus the box
    // gets the keyboard focus back.
    void SucheStarten(bool returnFocus);
    // Adds a source folder of the run to the per-folder menus and to SourceFolderList.
    void Start_CreateSourceFolderMenu(int32_t index, const QString& path);
    QStringList SourceFolderList;

    // ResultGridHost
    void SetPaneText(int pane, const QString& text) override;
    void ShowProgress(int percent) override;
    void EnterBusyMode() override;
    void LeaveBusyMode() override;
    void CheckSizeUnitCommand(int32_t unit) override;
    void FitColumn(int column) override;
    bool Busy() const override { return m_Busy; }
    bool OpensSavedResult() const override { return !m_start.SavedResultFile.isEmpty(); }
    bool CommandChecked(int commandId) const override;
    void SetCommandChecked(int commandId, bool checked) override;
    void RefreshPreview() override;
    void File_Delete(bool recycle, bool second) override;
    void ShowContextMenu(int menuId) override;
    void Kontextmenu_Datei_ChangeVisible(bool visible) override;
    void ShellContextMenu(const QString& path) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class SearchHooks;
    class PreviewHooks;
    class WindowRunControl : public EventLoopRunControl {
    public:
        explicit WindowRunControl(frmDuplikateSuchen& window) : m_window(window) {}
        bool ConfirmCancel() override;
        void Pause() override;

    private:
        frmDuplikateSuchen& m_window;
    };

    // The closing steps once the window may go; the main window comes back whatever fails.
    void closeSteps();
    void writeOptions();

    ResultWindowStart m_start;
    TreeGridStore m_store;
    SearchParameters m_parameters;
    SearchStatistics m_statistics;
    ArchiveScratchFolder m_scratch;
    ResultRows m_rows;
    WindowRunControl m_control;
    ResultGrid* m_resultGrid;
    std::unique_ptr<TextPrompt> m_filterPrompt;
    PreviewPane* m_previewPane = nullptr;
    std::unique_ptr<PreviewHooks> m_previewHooks;
    bool m_searchRunning = false;
    bool m_escapePressed = false;
    bool m_closed = false;
};
