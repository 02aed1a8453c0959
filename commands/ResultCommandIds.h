#pragma once

// The command numbers of the result window that code names; the bar tables hold the rest.
namespace ResultCommand {

enum : int {
    None = 0,
    Preview = 1,
    SourceFolderSelect = 29,
    SourceFolderDeselect = 30,
    SizeDecimals = 40,
    SourceFolderRemove = 43,
    SearchText = 50,
    SearchStart = 51,
    ConfirmDelete = 110,
    SafetyHint = 111,
    ShowSelectedBold = 112,
    BigToolbarIcons = 113,
    AutoColResize = 114,
    ThumbnailSize = 115,
    SelectedColor = 117,
    HelpPopup = 121,
    SourceFolderSelectMenu = 150,
    SourceFolderDeselectMenu = 151,
    SourceFolderDuplicatesSelectMenu = 152,
    SourceFolderDuplicatesDeselectMenu = 153,
    SourceFolderRemoveMenu = 160,
    // The group toggle of context menu 250 (no toolbar or menu twin).
    GroupToggle = 231,
    FileDelete = 307,
    FileRecycle = 316,
};

}  // namespace ResultCommand

// The context menus in the order they are added: position 1 to 4.
enum ContextMenuId : int { ContextGroups = 200, ContextGroup = 250, ContextFile = 300, ContextCompare = 330 };
