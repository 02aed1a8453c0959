#pragma once

#include <QString>
#include <cstdint>

// The action of a file-action run, as the dialog's option buttons number it.
enum FileActionKind : int32_t {
    ActionDelete = 0,
    ActionCopy = 1,
    ActionMove = 2,
    ActionRecycle = 3,
    ActionRename = 4,
};

// What takes the place of a processed file: nothing, a shortcut (a symbolic link), a hard link.
enum ReplacementLinkKind : int32_t { LinkNothing = 0, LinkShortcut = 1, LinkHardlink = 2 };

// The choices of frmAktionen at OK, named by their keys in section "Aktionen".
struct FileActionOptions {
    FileActionKind Aktion = ActionDelete;
    // The caption of the chosen action button as shown: the action's name in the run's texts.
    QString ActionName;
    ReplacementLinkKind Link = LinkNothing;
    QString Ordner;
    bool Ordnerstruktur = true;
    bool CreateSubfolder = true;
    QString CreateSubfolderText;  // SubfolderPattern
    bool DateienEntfernen = true;
    bool GruppenEntfernen = false;
    bool CheckGroupsAllFilesSelected = true;
    bool SetFileSizeToZero = false;
    QString Rename;  // RenamePattern
    bool DelEmptyFolders = false;
    bool IfErrorDontAskToAbort = false;
};
