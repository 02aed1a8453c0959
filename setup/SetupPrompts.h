#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The dialogs the set-up pages ask the user through, so that tests answer them without a modal
// window. Message boxes go through MsgBox.
struct SetupPrompts {
    // A modal input box; nullopt when cancelled.
    std::function<std::optional<QString>(QWidget* owner, const QString& title, const QString& prompt,
                                         const QString& proposal)>
        Input;
    // The folder chooser with check boxes (its placement kept in the settings file): the chosen folders.
    std::function<QStringList(QWidget* owner)> ChooseFolders;
    // The chooser with check boxes for filter entries: the checked files (withFiles) or folders, in
    // order; folders may be made in it and startFolder is preselected.
    std::function<QStringList(QWidget* owner, bool withFiles, const QString& startFolder)> ChooseFilterPaths;
    // One folder, starting at startFolder; "" when cancelled.
    std::function<QString(QWidget* owner, const QString& title, const QString& startFolder)> BrowseFolder;
    // Shows the folder in the file manager.
    std::function<void(const QString& folder)> OpenFolder;
    // A program file, starting in startFolder; "" when cancelled.
    std::function<QString(QWidget* owner, const QString& startFolder)> ChooseProgram;
};

// The prompts in use: the program's dialogs unless a test replaced them.
SetupPrompts& Prompts();
// Back to the program's dialogs.
void ResetPrompts();
