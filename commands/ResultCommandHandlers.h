#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <cstdint>
#include <optional>

// The procedures the result window's commands run, under the window's procedure names. The
// dispatcher calls them by command id; the window's command object implements them, tests record
// them. Each procedure traps and reports its own failures.
class ResultCommandHandlers {
public:
    virtual ~ResultCommandHandlers() = default;

    // ---- The result list ----
    virtual void Dateivorschau() = 0;
    virtual void AufundZuklappen(bool expand) = 0;
    virtual void Expand_Groups(bool checkedTest, bool uncheckedTest, int32_t minFiles) = 0;
    virtual void Delete_GroupsWithLessThan2Files() = 0;
    virtual void Report_Resize_Columns(bool automatic) = 0;
    // Does nothing when asked for the unit already shown.
    virtual void Report_ChangeFileSize(int32_t unit) = 0;
    virtual void Report_ChangeFontSize(bool larger) = 0;
    // fromEditBox: the search text was confirmed in its box, which gets the focus back.
    virtual void SucheStarten(bool fromEditBox) = 0;
    virtual void Group_JumpNextOpen(bool previous) = 0;
    virtual void Group_JumpNext(bool previous) = 0;
    virtual void RemoveGroup_Selected() = 0;
    virtual void File_CheckExistAndRemove() = 0;
    virtual void Report_RemoveSelectedFiles() = 0;
    virtual void RemoveGroup_IfHardlinkOnly() = 0;
    virtual void RemoveMarkedFiles() = 0;
    virtual void File_RemoveFromSameFolder(const QString& folder) = 0;
    virtual void Group_ToggleCheckbox() = 0;
    virtual void Report_SelectDeselectFile() = 0;
    virtual void File_ShowExplorerContextMenu() = 0;
    virtual void SetColumnVisible(int column, bool visible) = 0;
    virtual void FitColumn(int column) = 0;

    // ---- Selection rules ----
    virtual void SelectEachDuplicate(bool select) = 0;
    virtual void SelectOnlyTheFirst() = 0;
    virtual void SelectOnlyTheLast() = 0;
    virtual void SelectAllButNotTheFirst() = 0;
    virtual void SelectAllButNotTheLast() = 0;
    virtual void SelectAllButNotTheNewestOldest(bool newest) = 0;
    virtual void SelectAllButNotTheShortestLongestFilePath(bool shortest) = 0;
    virtual void SelectAllButNotTheShortestLongestFileName(bool shortest) = 0;
    virtual void SelectAllButNotTheSmallestBiggest(bool smallest) = 0;
    virtual void SelectInvert() = 0;
    virtual void SelectMarkedFiles() = 0;
    virtual void File_SelectAllOtherFilesFromThisFolder() = 0;
    virtual void SelectDupByName(bool select) = 0;
    virtual void SelectDupInSameFolderByPath(bool select, bool withSubfolders, const QString& folder) = 0;
    virtual void SelectDupInSameFolderByPathSelection(bool select, const QString& sourceFolder) = 0;
    virtual void SelectDupFromFilesOfThisFolder(bool select, const QString& folder) = 0;

    // ---- File actions and per-file commands ----
    virtual void Delete_SelectedFiles() = 0;
    virtual void File_Delete(bool recycle, bool second) = 0;
    virtual void File_DeleteOtherFiles(bool recycle) = 0;
    virtual void File_Show_Properties() = 0;
    virtual void File_AddFilerFilter() = 0;
    virtual void File_AddFolderFilter() = 0;
    virtual void File_OpenFolderWithExplorer() = 0;
    virtual void File_Open() = 0;
    virtual void Dateien_Vergleichen() = 0;
    virtual void LogAnzeigen() = 0;
    virtual void File_AddPreviewText() = 0;
    virtual void File_AddPreviewIE() = 0;
    virtual void File_AddPreviewMP() = 0;

    // ---- Saved results and reports ----
    // True when the result was saved; false when the user cancelled or the save failed.
    virtual bool Report_Speichern(bool saveAs) = 0;
    virtual void Report_SaveToFile() = 0;
    virtual void Report_SaveToFileCSV() = 0;
    virtual void Report_print() = 0;

    // ---- The window ----
    virtual void ShowHelpTopic(const QString& topic) = 0;
    // Closes the window (its close handler may refuse while busy); exitProgram sets m_ExitAfterClose first.
    virtual void CloseWindow(bool exitProgram) = 0;
    virtual void Toolbar_ChangeIconSize() = 0;
    // frmShortcuts shown modally; returns when it closed.
    virtual void ShowShortcutEditor() = 0;
    virtual void LoadShortcuts() = 0;
    // An input box: the answer, or nothing when cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& defaultAnswer) = 0;
};
