/*
 * Carries out the result window's commands by handing each to the object that does the work: the
 * grid, the file actions, the saved results, the reports, the preview or the window itself.
 * Navigation, removal and selection rule objects are created for one call over the window's rows,
 * so they carry nothing from one command to the next. The dispatcher, file actions, saved results
 * and reports are members and live as long as this object. The file actions and saved results also
 * get this object as their way back to the window, which is why panes, progress and busy mode are
 * forwarded at the end.
 */
#include "results/ui/ResultWindowCommands.h"

#include "actions/FolderSelectionRules.h"
#include "actions/GroupSelectionRules.h"
#include "actions/SubfolderPattern.h"
#include "actions/frmAktionen.h"
#include "commands/ResultCommandIds.h"
#include "commands/ResultShortcuts.h"
#include "core/MainWindowHooks.h"
#include "core/z_HtmlHelp.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "kit/ui/TreeGridView.h"
#include "preview/FilePreview.h"
#include "results/ResultNavigation.h"
#include "results/ResultRemovals.h"
#include "results/ui/FileActionPanel.h"
#include "results/ui/ResultFileCommands.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/frmShortcuts.h"
#include "results/ui/frmDuplikateSuchen.h"

#include <QInputDialog>
#include <QLineEdit>

// The window's rows, store, resultGrid and cbrMain are used in the initializer list, so the window
// must have created them before it creates this object.
ResultWindowCommands::ResultWindowCommands(frmDuplikateSuchen& window)
    : m_window(window), m_prompts(&window), m_fileActions(window.rows(), *this, m_ops),
      m_saved(window.rows(), window.parameters(), window, *this),
      m_reports(window.store(), window, &window),
      m_dispatcher(*window.cbrMain, *this,
                   ResultCommandState{window.rows().m_SelectedColor, window.rows().m_SizeNumberFormat,
                                      window.resultGrid()->m_ShowUserSelectedBold},
                   window.rows().m_SizeUnit)
{
    // Connected in the body, when all members exist, so a command that arrives can already reach
    // m_fileActions, m_saved and m_reports.
    m_dispatcher.connectNotifications();
    LoadShortcuts();
}

ResultWindowCommands::~ResultWindowCommands() = default;

// ---- The result list ----

void ResultWindowCommands::Report_Resize_Columns(bool automatic)
{
    m_window.resultGrid()->Report_Resize_Columns(automatic);
}

void ResultWindowCommands::Report_ChangeFileSize(int32_t unit)
{
    m_window.rows().Report_ChangeFileSize(unit);
}

void ResultWindowCommands::Report_ChangeFontSize(bool larger)
{
    m_window.resultGrid()->Report_ChangeFontSize(larger);
}

void ResultWindowCommands::Group_ToggleCheckbox()
{
    ResultGrid* grid = m_window.resultGrid();
    const RowId row = grid->ActingRow();
    // A file row is ignored; Report_SelectDeselectFile is the command for those. Both take their
    // row from ActingRow, so they follow the same current or highlighted row.
    if (row != NoRow && m_window.store().level(row) == RowLevelGroup)
        grid->Report_ChangeCheckboxStatus(row);
}

void ResultWindowCommands::Report_SelectDeselectFile()
{
    m_window.resultGrid()->Report_SelectDeselectFile();
}

void ResultWindowCommands::File_ShowExplorerContextMenu()
{
    m_window.resultGrid()->File_ShowExplorerContextMenu();
}

void ResultWindowCommands::SetColumnVisible(int column, bool visible)
{
    // Goes straight to the view, with columns numbered from 1 as elsewhere in the window.
    m_window.resultGrid()->tvwPL->setColumnVisible(column, visible);
}

void ResultWindowCommands::FitColumn(int column)
{
    m_window.FitColumn(column);
}

void ResultWindowCommands::AufundZuklappen(bool expand)
{
    // The navigation object is a temporary over the window's rows, gone when the statement ends;
    // the same holds for the removals and group rules below.
    ResultNavigation(m_window.rows()).AufundZuklappen(expand);
}

void ResultWindowCommands::Expand_Groups(bool checkedTest, bool uncheckedTest, int32_t minFiles)
{
    ResultNavigation(m_window.rows()).Expand_Groups(checkedTest, uncheckedTest, minFiles);
}

// Last step of the search and of both group jumps: brings a found row into view and makes it the
// only highlighted one. NoRow means nothing was found and leaves the grid, its highlight and the
// preview as they were.
void ResultWindowCommands::showRow(RowId row)
{
    if (row == NoRow)
        return;
    TreeGridStore& store = m_window.store();
    TreeGridView* grid = m_window.resultGrid()->tvwPL;
    // Starts at the parent, so the row itself is not opened, and climbs until there is no parent
    // left. For a file this opens its group and whatever lies above it.
    for (RowId up = store.parent(row); up != NoRow; up = store.parent(up))
        grid->setExpanded(up, true);
    // Cleared first, or rows highlighted earlier would stay so and commands for several rows would
    // include them.
    grid->clearHighlight();
    store.setHighlighted(row, true);
    grid->setCurrentRow(row);
    // Comes after the expansion, since a row inside a closed group has no place on screen to
    // scroll to.
    grid->scrollToRow(row);
    m_window.RefreshPreview();
}

void ResultWindowCommands::SucheStarten(bool fromEditBox)
{
    // The search text is read from the command bar at the moment of the call; without that control
    // there is nothing to search for.
    CommandControl* box = m_window.cbrMain->findControl(ResultCommand::SearchText);
    if (!box)
        return;
    const TreeGridView* grid = m_window.resultGrid()->tvwPL;
    const SearchParameters& parameters = m_window.parameters();
    ResultNavigation::FindColumns columns;
    // Hidden columns are not searched, so a hit always has a visible cause. The inner archive path
    // also needs an archive scan: with column 3 shown but ScanZip and ScanRar both off, pathA is
    // false.
    columns.path = grid->columnVisible(2);
    columns.pathA = grid->columnVisible(3) && (parameters.ScanZip || parameters.ScanRar);
    showRow(ResultNavigation(m_window.rows()).SucheStarten(box->text(), columns));
    // Returns the keyboard to the search box when the search began there, so the user can go on
    // typing. The edit box is tested apart from the control, as a control need not have one.
    if (fromEditBox && box->editBox())
        box->editBox()->setFocus();
}

void ResultWindowCommands::Group_JumpNextOpen(bool previous)
{
    // The navigation only finds the row; opening, highlighting and scrolling are left to showRow,
    // which also copes with NoRow when no further group is found.
    showRow(ResultNavigation(m_window.rows()).Group_JumpNextOpen(previous));
}

void ResultWindowCommands::Group_JumpNext(bool previous)
{
    showRow(ResultNavigation(m_window.rows()).Group_JumpNext(previous));
}

void ResultWindowCommands::Delete_GroupsWithLessThan2Files()
{
    ResultRemovals(m_window.rows()).Delete_GroupsWithLessThan2Files();
}

void ResultWindowCommands::RemoveGroup_Selected()
{
    ResultRemovals(m_window.rows()).RemoveGroup_Selected();
}

void ResultWindowCommands::File_CheckExistAndRemove()
{
    ResultRemovals(m_window.rows()).File_CheckExistAndRemove();
}

void ResultWindowCommands::Report_RemoveSelectedFiles()
{
    ResultRemovals(m_window.rows()).Report_RemoveSelectedFiles();
}

void ResultWindowCommands::RemoveGroup_IfHardlinkOnly()
{
    ResultRemovals(m_window.rows()).RemoveGroup_IfHardlinkOnly();
}

void ResultWindowCommands::RemoveMarkedFiles()
{
    ResultRemovals(m_window.rows()).RemoveMarkedFiles();
}

void ResultWindowCommands::File_RemoveFromSameFolder(const QString& folder)
{
    // folder is passed on as given; the trimming of slashes in withFolderRules does not apply
    // here.
    ResultRemovals(m_window.rows()).File_RemoveFromSameFolder(folder);
}

// ---- Selection rules ----

void ResultWindowCommands::SelectEachDuplicate(bool select)
{
    GroupSelectionRules(m_window.rows()).SelectEachDuplicate(select);
}

void ResultWindowCommands::SelectOnlyTheFirst()
{
    GroupSelectionRules(m_window.rows()).SelectOnlyTheFirst();
}

void ResultWindowCommands::SelectOnlyTheLast()
{
    GroupSelectionRules(m_window.rows()).SelectOnlyTheLast();
}

void ResultWindowCommands::SelectAllButNotTheFirst()
{
    GroupSelectionRules(m_window.rows()).SelectAllButNotTheFirst();
}

void ResultWindowCommands::SelectAllButNotTheLast()
{
    GroupSelectionRules(m_window.rows()).SelectAllButNotTheLast();
}

void ResultWindowCommands::SelectAllButNotTheNewestOldest(bool newest)
{
    GroupSelectionRules(m_window.rows()).SelectAllButNotTheNewestOldest(newest);
}

void ResultWindowCommands::SelectAllButNotTheShortestLongestFilePath(bool shortest)
{
    GroupSelectionRules(m_window.rows()).SelectAllButNotTheShortestLongestFilePath(shortest);
}

void ResultWindowCommands::SelectAllButNotTheShortestLongestFileName(bool shortest)
{
    GroupSelectionRules(m_window.rows()).SelectAllButNotTheShortestLongestFileName(shortest);
}

void ResultWindowCommands::SelectAllButNotTheSmallestBiggest(bool smallest)
{
    GroupSelectionRules(m_window.rows()).SelectAllButNotTheSmallestBiggest(smallest);
}

void ResultWindowCommands::SelectInvert()
{
    GroupSelectionRules(m_window.rows()).SelectInvert();
}

void ResultWindowCommands::SelectMarkedFiles()
{
    GroupSelectionRules(m_window.rows()).SelectMarkedFiles();
}

void ResultWindowCommands::File_SelectAllOtherFilesFromThisFolder()
{
    GroupSelectionRules(m_window.rows()).File_SelectAllOtherFilesFromThisFolder();
}

// Runs one folder rule on a FolderSelectionRules that has been given the window's source folders
// and the prompts. The object ends with this call, so rule must not keep a reference to it. The
// callers' lambdas may capture their arguments by reference because rule is finished before they
// return.
template <class Rule>
void ResultWindowCommands::withFolderRules(Rule&& rule)
{
    FolderSelectionRules rules(m_window.rows(), m_prompts);
    // Taken by value, so trimming leaves the window's own list unchanged.
    for (QString folder : m_window.SourceFolderList) {
        // Removes all trailing slashes so that one folder has one spelling: "/data/photos//"
        // becomes "/data/photos". The size test keeps the root folder "/" from becoming an empty
        // string.
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        rules.SourceFolderList << folder;
    }
    rule(rules);
}

void ResultWindowCommands::SelectDupByName(bool select)
{
    withFolderRules([&](FolderSelectionRules& rules) { rules.SelectDupByName(select); });
}

void ResultWindowCommands::SelectDupInSameFolderByPath(bool select, bool withSubfolders, const QString& folder)
{
    // Only the source folder list is trimmed. The folder argument, here and in the two methods
    // below, reaches the rule exactly as the caller wrote it.
    withFolderRules(
        [&](FolderSelectionRules& rules) { rules.SelectDupInSameFolderByPath(select, withSubfolders, folder); });
}

void ResultWindowCommands::SelectDupInSameFolderByPathSelection(bool select, const QString& sourceFolder)
{
    withFolderRules(
        [&](FolderSelectionRules& rules) { rules.SelectDupInSameFolderByPathSelection(select, sourceFolder); });
}

void ResultWindowCommands::SelectDupFromFilesOfThisFolder(bool select, const QString& folder)
{
    withFolderRules([&](FolderSelectionRules& rules) { rules.SelectDupFromFilesOfThisFolder(select, folder); });
}

// ---- File actions ----

void ResultWindowCommands::Delete_SelectedFiles()
{
    m_fileActions.Delete_SelectedFiles();
}

void ResultWindowCommands::File_Delete(bool recycle, bool second)
{
    m_fileActions.File_Delete(recycle, second);
}

void ResultWindowCommands::File_DeleteOtherFiles(bool recycle)
{
    m_fileActions.File_DeleteOtherFiles(recycle);
}

// Collects the switches anew at each call, so a check mark changed in the menu counts from the
// next request. The result is a copy; one already handed out does not follow later changes.
FileActionSwitches ResultWindowCommands::Switches() const
{
    FileActionSwitches switches;
    switches.LoeschenBestaetigen = m_window.CommandChecked(ResultCommand::ConfirmDelete);
    switches.HinweiseAnzeigen = m_window.CommandChecked(ResultCommand::SafetyHint);
    // There may be no main window hooks. LogNoActions and FileManagerNoDialog then keep the
    // defaults of FileActionSwitches.
    if (const MainWindowHooks* main = MainWindow::Hooks()) {
        switches.LogNoActions = main->logNoActions();
        switches.FileManagerNoDialog = main->fileManagerNoDialog();
    }
    return switches;
}

std::optional<FileActionOptions> ResultWindowCommands::ShowFileActionDialog()
{
    const ResultRows& rows = m_window.rows();
    // The dialog is given the rows' present totals of selected files and their size, so these must
    // be up to date before it opens. The result may be empty, and callers must test it before use.
    return frmAktionen::Run(&m_window, rows.m_AnzDuplikateSelected, rows.m_FilesizeSelected);
}

QString ResultWindowCommands::ExpandSubfolderPattern(const QString& pattern)
{
    return ExpandedSubfolderPattern(pattern);
}

// This and the six forwards below use the window's fileCommands directly, so it must be set before
// the first of these commands arrives.
void ResultWindowCommands::File_Show_Properties() { m_window.fileCommands->File_Show_Properties(); }
void ResultWindowCommands::File_AddFilerFilter() { m_window.fileCommands->File_AddFilerFilter(); }
void ResultWindowCommands::File_AddFolderFilter() { m_window.fileCommands->File_AddFolderFilter(); }
void ResultWindowCommands::File_OpenFolderWithExplorer() { m_window.fileCommands->File_OpenFolderWithExplorer(); }
void ResultWindowCommands::File_Open() { m_window.fileCommands->File_Open(); }
void ResultWindowCommands::Dateien_Vergleichen() { m_window.fileCommands->Dateien_Vergleichen(); }
void ResultWindowCommands::LogAnzeigen() { m_window.fileCommands->LogAnzeigen(); }

void ResultWindowCommands::ShowDeletePanel(bool visible)
{
    // Showing the panel is separate from filling it: the two methods below pass on progress and
    // file names but do not make the panel visible.
    m_window.picDelete->showOverSplitter(visible);
}

void ResultWindowCommands::ShowDeleteProgress(const FileActionProgress& progress)
{
    m_window.picDelete->ShowProgress(progress);
}

void ResultWindowCommands::ShowDeleteFile(const QString& path, int64_t handled)
{
    m_window.picDelete->ShowFile(path, handled);
}

// The preview commands need the window's preview object to exist, whether or not the command
// changes what is shown.
void ResultWindowCommands::Dateivorschau() { m_window.preview->Dateivorschau(); }
void ResultWindowCommands::File_AddPreviewText() { m_window.preview->File_AddPreviewText(); }
void ResultWindowCommands::File_AddPreviewIE() { m_window.preview->File_AddPreviewIE(); }
void ResultWindowCommands::File_AddPreviewMP() { m_window.preview->File_AddPreviewMP(); }
void ResultWindowCommands::BildLöschen() { m_window.preview->BildLöschen(); }

// ---- Saved results and reports ----

bool ResultWindowCommands::Report_Speichern(bool saveAs)
{
    // m_saved is a member and not a temporary, so whatever it holds lasts from one save to the
    // next. Its result goes back to the caller unchanged.
    return m_saved.Report_Speichern(saveAs);
}

void ResultWindowCommands::Report_SaveToFile()
{
    // The reports were built on the window's store, not on ResultRows, unlike most helpers here.
    m_reports.Report_SaveToFile();
}

void ResultWindowCommands::Report_SaveToFileCSV()
{
    m_reports.Report_SaveToFileCSV();
}

void ResultWindowCommands::Report_print()
{
    m_reports.Report_print();
}

QStringList ResultWindowCommands::SourceFolderCaptions() const
{
    // Read from the window's commands object, not from SourceFolderList, which withFolderRules
    // uses; a change to one does not by itself show in the other.
    return m_window.commands->sourceFolderPaths();
}

void ResultWindowCommands::Start_CreateSourceFolderMenu(int32_t index, const QString& path)
{
    m_window.Start_CreateSourceFolderMenu(index, path);
}

void ResultWindowCommands::Init_Treeview_Columns()
{
    m_window.resultGrid()->Init_Treeview_Columns();
}

void ResultWindowCommands::Init_Treeview_Checkboxes()
{
    m_window.resultGrid()->Init_Treeview_Checkboxes();
}

void ResultWindowCommands::SetAppTitle()
{
    m_window.SetAppTitle();
}

QWidget* ResultWindowCommands::DialogOwner()
{
    // The window stays the owner of itself; callers use the pointer only as a dialog parent and
    // must not delete it.
    return &m_window;
}

// ---- The window ----

void ResultWindowCommands::ShowHelpTopic(const QString& topic)
{
    z_HtmlHelp::ShowHelpTopic(topic);
}

void ResultWindowCommands::CloseWindow(bool exitProgram)
{
    // Must be set before close(), which delivers the close event before it returns, so code
    // reacting to the closing already finds the flag. With false the flag is left as it is, not
    // reset.
    if (exitProgram)
        m_window.m_ExitAfterClose = true;
    m_window.close();
}

void ResultWindowCommands::Toolbar_ChangeIconSize()
{
    m_window.Toolbar_ChangeIconSize();
}

void ResultWindowCommands::ShowShortcutEditor()
{
    // Modal without an owner.
    frmShortcuts editor(*m_window.cbrMain);
    // Blocks until the editor is closed. The editor works on the window's own command bar, and
    // being a local object it is gone when this method returns.
    editor.exec();
}

void ResultWindowCommands::LoadShortcuts()
{
    // Also called at the end of the constructor, so the command bar has its shortcuts before the
    // first command.
    ResultShortcuts::LoadShortcuts(*m_window.cbrMain);
}

std::optional<QString> ResultWindowCommands::InputBox(const QString& prompt, const QString& defaultAnswer)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(&m_window, QString(), prompt, QLineEdit::Normal, defaultAnswer, &ok);
    // Keeps Cancel apart from an empty answer: Cancel gives nullopt, while OK on an empty field
    // gives an optional holding an empty string. Callers should test has_value rather than the
    // text.
    if (!ok)
        return std::nullopt;
    return answer;
}

// ---- The window's hooks, for the file actions ----

void ResultWindowCommands::SetPaneText(int pane, const QString& text)
{
    m_window.SetPaneText(pane, text);
}

void ResultWindowCommands::ShowProgress(int percent)
{
    // The number is passed on as it comes, with no limit to 0 to 100 applied here.
    m_window.ShowProgress(percent);
}

void ResultWindowCommands::EnterBusyMode()
{
    // Only forwards, with no guard of its own, so the caller has to match each EnterBusyMode with
    // a LeaveBusyMode, on its early exits as well.
    m_window.EnterBusyMode();
}

void ResultWindowCommands::LeaveBusyMode()
{
    m_window.LeaveBusyMode();
}

void ResultWindowCommands::CheckSizeUnitCommand(int32_t unit)
{
    m_window.CheckSizeUnitCommand(unit);
}
