/*
 * Fills a table of callbacks with the program's real dialogs and hands out one shared instance of
 * it. Prompts() returns a reference, so assigning to a member replaces that dialog for later
 * callers until ResetPrompts rebuilds the whole table. Both check-box choosers set their own
 * options first and then leave running the dialog and collecting the paths to CheckedPaths.
 */
#include "setup/SetupPrompts.h"

#include "core/ProcessState.h"
#include "dialogs/cCommonDialog.h"
#include "dialogs/frmFileFolderDialog.h"
#include "platform/ui/z_FilesystemDesktop.h"

#include <QInputDialog>

namespace {

// Shows a chooser with check boxes, its placement kept in the settings file: the checked paths in order.
QStringList CheckedPaths(frmFileFolderDialog& chooser)
{
    chooser.m_Checkboxes = true;
    chooser.m_IniDatei = Process().SettingsFilePath;
    chooser.exec();
    QStringList paths;
    // m_Items is numbered from 1, so the loop includes Count() itself; without items the list
    // stays empty.
    for (int32_t i = 1; i <= chooser.m_Items.Count(); ++i)
        paths << chooser.m_Items.Item(i);
    return paths;
}

SetupPrompts ProgramPrompts()
{
    SetupPrompts prompts;
    prompts.Input = [](QWidget* owner, const QString& title, const QString& prompt,
                       const QString& proposal) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, proposal, &ok);
        // The flag separates two cases that the text alone cannot: OK on an empty box gives an
        // empty string, Cancel gives nullopt.
        return ok ? std::optional(text) : std::nullopt;
    };
    prompts.ChooseFolders = [](QWidget* owner) {
        frmFileFolderDialog chooser(owner);
        chooser.m_ShowFiles = false;
        chooser.m_CreateFoldersAllowed = false;
        chooser.m_ShowCTRLkeyInfo = false;
        return CheckedPaths(chooser);
    };
    prompts.ChooseFilterPaths = [](QWidget* owner, bool withFiles, const QString& startFolder) {
        frmFileFolderDialog chooser(owner);
        chooser.m_ShowFiles = withFiles;
        // New folders can be made only when folders alone are being chosen, the opposite of the
        // Ctrl hint below.
        chooser.m_CreateFoldersAllowed = !withFiles;
        chooser.m_Ordnervorgabe = startFolder;
        // The hint on Ctrl stays for the files only.
        chooser.m_ShowCTRLkeyInfo = withFiles;
        return CheckedPaths(chooser);
    };
    prompts.BrowseFolder = [](QWidget* owner, const QString& title, const QString& startFolder) {
        return z_Filesystem::xBrowse(owner, title, startFolder);
    };
    prompts.OpenFolder = [](const QString& folder) { z_Filesystem::xOpenFolder(folder); };
    prompts.ChooseProgram = [](QWidget* owner, const QString& startFolder) {
        cCommonDialog dialog;
        QString file, title, filter, folder = startFolder;
        bool readOnly = false;
        int32_t filterIndex = 1, flags = 0;
        if (!dialog.VBGetOpenFileName(file, title, true, false, readOnly, true, filter, filterIndex, folder, QString(),
                                      QString(), owner, flags))
            return QString();
        return file;
    };
    return prompts;
}

}  // namespace

SetupPrompts& Prompts()
{
    static SetupPrompts prompts = ProgramPrompts();
    return prompts;
}

void ResetPrompts()
{
    // Assigns into the existing object, so references obtained earlier from Prompts() stay valid
    // and see the restored dialogs.
    Prompts() = ProgramPrompts();
}
