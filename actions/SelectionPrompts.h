#pragma once

#include <QString>

// How the folder chooser is set up for one question. The rules ask only for folders: no check
// boxes, no files, no new folders, no renaming, no Ctrl-key hint.
struct FolderChooserRequest {
    QString caption;       // "" keeps the chooser's own caption
    QString preset;        // the folder selected at the start
    bool presetIsRoot = false;
    QString root;          // the root of the tree; "" for the chooser's own
    bool textBox = true;   // the editable path box
    bool localizedNames = true;
};

// The questions the folder and name rules ask the user. The program answers them with its dialogs;
// tests answer them directly.
class SelectionPrompts {
public:
    virtual ~SelectionPrompts() = default;
    // The text typed into the pattern box; "" after cancel.
    virtual QString AskPattern(const QString& title, const QString& prompt) = 0;
    // The chosen folder; "" after cancel.
    virtual QString ChooseFolder(const FolderChooserRequest& request) = 0;
};
