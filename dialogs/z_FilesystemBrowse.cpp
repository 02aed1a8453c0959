/*
 * Runs the folder chooser modally with settings for one existing or new folder and returns the
 * chosen path, or no value.
 */
#include "dialogs/z_FilesystemBrowse.h"

#include "core/ProcessState.h"
#include "dialogs/frmFileFolderDialog.h"

namespace z_Filesystem {

std::optional<QString> xBrowseForFolder(const QString& startFolder, const QString& caption, QWidget* parent)
{
    frmFileFolderDialog dialog(parent);
    dialog.m_Checkboxes = false;
    dialog.m_ShowFiles = false;
    dialog.m_CreateFoldersAllowed = true;
    dialog.m_Ordnervorgabe = startFolder;
    dialog.m_IniDatei = Process().SettingsFilePath;
    dialog.m_AllowRename = false;
    dialog.m_OrdnervorgabeIsRoot = false;
    dialog.m_ShowCTRLkeyInfo = false;
    dialog.m_WindowCaption = caption;
    dialog.Init_Fensterposition(dialog.m_IniDatei);
    dialog.exec();
    // The item count alone separates a choice from a cancel; exec()'s result isn't used. Positions
    // start at 1.
    if (dialog.m_Items.Count() < 1)
        return std::nullopt;
    return dialog.m_Items.Item(1);
}

}  // namespace z_Filesystem
