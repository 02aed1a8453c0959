/*
 * Turns an executed command bar control into work on the result window. The control enters through
 * the inline execute method and goes straight to the dispatcher held as the last member. The
 * overrides fall into three groups, one for each base interface: the command procedures, the view
 * that file actions use to show progress and ask for options, and the window side of a saved
 * result. The helpers are members by value and share the lifetime of this object, while the window
 * is held by reference.
 */
#pragma once

#include "actions/FileActionView.h"
#include "actions/FileActions.h"
#include "actions/FileOps.h"
#include "actions/SelectionDialogs.h"
#include "commands/ResultCommandDispatcher.h"
#include "commands/ResultCommandHandlers.h"
#include "persistence/ResultReports.h"
#include "persistence/SavedResultWindow.h"
#include "persistence/SavedSearchResult.h"

class CommandControl;
class frmDuplikateSuchen;

// The result window's commands: the dispatcher over the window's procedures, the selection rules,
// the file actions, the saved result and the reports. The window owns one and hands it every
// executed control; it also is the window the file actions and the saved result talk to.
class ResultWindowCommands : public ResultCommandHandlers, public FileActionView, public SavedResultWindow {
public:
    // The reference is kept for the whole life of the object, so the window must outlive it. The
    // window creates its instance late in Form_Load, once the command bars and the grid exist, and
    // tests its pointer for null before it forwards a command.
    explicit ResultWindowCommands(frmDuplikateSuchen& window);
    ~ResultWindowCommands() override;

    // Passes the pointer on as it is, without a test for null. The window's own method of the same
    // name drops a control that arrives before this object exists.
    void cbrMain_Execute(CommandControl* control) { m_dispatcher.cbrMain_Execute(control); }
    // Hands out the member itself, not a copy. The window relies on this when it sets
    // ReportFileName and then calls Report_Laden on the same object, and when it reads the name
    // back for the title.
    SavedSearchResult& savedResult() { return m_saved; }
    FileActions& fileActions() { return m_fileActions; }

    // ---- ResultCommandHandlers ----
    void Dateivorschau() override;
    void AufundZuklappen(bool expand) override;
    void Expand_Groups(bool checkedTest, bool uncheckedTest, int32_t minFiles) override;
    void Delete_GroupsWithLessThan2Files() override;
    void Report_Resize_Columns(bool automatic) override;
    void Report_ChangeFileSize(int32_t unit) override;
    void Report_ChangeFontSize(bool larger) override;
    void SucheStarten(bool fromEditBox) override;
    void Group_JumpNextOpen(bool previous) override;
    void Group_JumpNext(bool previous) override;
    void RemoveGroup_Selected() override;
    void File_CheckExistAndRemove() override;
    void Report_RemoveSelectedFiles() override;
    void RemoveGroup_IfHardlinkOnly() override;
    void RemoveMarkedFiles() override;
    void File_RemoveFromSameFolder(const QString& folder) override;
    void Group_ToggleCheckbox() override;
    void Report_SelectDeselectFile() override;
    void File_ShowExplorerContextMenu() override;
    void SetColumnVisible(int column, bool visible) override;
    void FitColumn(int column) override;
    void SelectEachDuplicate(bool select) override;
    void SelectOnlyTheFirst() override;
    void SelectOnlyTheLast() override;
    void SelectAllButNotTheFirst() override;
    void SelectAllButNotTheLast() override;
    void SelectAllButNotTheNewestOldest(bool newest) override;
    void SelectAllButNotTheShortestLongestFilePath(bool shortest) override;
    void SelectAllButNotTheShortestLongestFileName(bool shortest) override;
    void SelectAllButNotTheSmallestBiggest(bool smallest) override;
    void SelectInvert() override;
    void SelectMarkedFiles() override;
    void File_SelectAllOtherFilesFromThisFolder() override;
    void SelectDupByName(bool select) override;
    void SelectDupInSameFolderByPath(bool select, bool withSubfolders, const QString& folder) override;
    void SelectDupInSameFolderByPathSelection(bool select, const QString& sourceFolder) override;
    void SelectDupFromFilesOfThisFolder(bool select, const QString& folder) override;
    void Delete_SelectedFiles() override;
    // Reached from the window's File_Delete as well, which passes both flags on unchanged.
    void File_Delete(bool recycle, bool second) override;
    void File_DeleteOtherFiles(bool recycle) override;
    void File_Show_Properties() override;
    void File_AddFilerFilter() override;
    void File_AddFolderFilter() override;
    void File_OpenFolderWithExplorer() override;
    void File_Open() override;
    void Dateien_Vergleichen() override;
    void LogAnzeigen() override;
    void File_AddPreviewText() override;
    void File_AddPreviewIE() override;
    void File_AddPreviewMP() override;
    bool Report_Speichern(bool saveAs) override;
    void Report_SaveToFile() override;
    void Report_SaveToFileCSV() override;
    void Report_print() override;
    void ShowHelpTopic(const QString& topic) override;
    void CloseWindow(bool exitProgram) override;
    void Toolbar_ChangeIconSize() override;
    void ShowShortcutEditor() override;
    void LoadShortcuts() override;
    // The optional keeps an absent answer apart from an empty string, so test for a value before
    // using the text.
    std::optional<QString> InputBox(const QString& prompt, const QString& defaultAnswer) override;

    // ---- FileActionView (and its ResultViewHooks, forwarded to the window) ----
    void SetPaneText(int pane, const QString& text) override;
    void ShowProgress(int percent) override;
    // The window keeps busy mode as a flag, not a count. After two calls here the first
    // LeaveBusyMode already ends it, so nested work must not count on staying busy.
    void EnterBusyMode() override;
    void LeaveBusyMode() override;
    // The window finds the command by adding the unit to 34, so the unit values and the command
    // numbers have to stay in step.
    void CheckSizeUnitCommand(int32_t unit) override;
    // An optional without a value means that there are no options to act on, so check it before
    // reading them.
    std::optional<FileActionOptions> ShowFileActionDialog() override;
    QString ExpandSubfolderPattern(const QString& pattern) override;
    FileActionSwitches Switches() const override;
    void ShowDeletePanel(bool visible) override;
    void ShowDeleteProgress(const FileActionProgress& progress) override;
    void ShowDeleteFile(const QString& path, int64_t handled) override;
    void BildLöschen() override;

    // ---- SavedResultWindow ----
    QStringList SourceFolderCaptions() const override;
    void Start_CreateSourceFolderMenu(int32_t index, const QString& path) override;
    void Init_Treeview_Columns() override;
    void Init_Treeview_Checkboxes() override;
    void SetAppTitle() override;
    QWidget* DialogOwner() override;

private:
    // Makes the row current and the only highlighted one, in view with its group open.
    void showRow(RowId row);
    // The folder rules over the run's source folders as the entries of 29 list them.
    template <class Rule>
    void withFolderRules(Rule&& rule);

    // Members are built in the order of these declarations and destroyed in reverse, whatever
    // order an initialiser list uses. A member that takes a reference to another one must
    // therefore stay below it.
    frmDuplikateSuchen& m_window;
    SelectionDialogs m_prompts;
    FileOps m_ops;
    FileActions m_fileActions;
    SavedSearchResult m_saved;
    ResultReports m_reports;
    // Declared last, so it is built after the helpers above and is the first to be destroyed.
    ResultCommandDispatcher m_dispatcher;
};
