#pragma once

#include "search/SearchSetup.h"

#include <QString>
#include <cstdint>
#include <vector>

enum SourceFolderKind : int32_t { SourceFolderDrive = 0, SourceFolderFolder = 1 };

// One row of the source-folder grid as the settings file keeps it.
struct SourceFolderRow {
    QString Path;            // the row's item data "path"
    bool Included = false;   // the row's check box: search this folder
    bool Subfolders = false;  // the "Unterordner" cell: search its subfolders too
    int32_t Kind = SourceFolderFolder;

    bool operator==(const SourceFolderRow&) const = default;
};

// Everything of the main window's option pages that the settings file and the profiles keep: the
// search set-up and the controls the search does not read. Defaults are those of a fresh window.
struct SetupSettings {
    SearchSetup Search;
    int16_t SizeFilterRelation2 = 1;                            // cboFilterGröße(1): 0 smaller, 1 larger
    bool ProfileKeepsSourceFolders = true;                      // chkProfileKeineQuellordner
    bool LogNoActions = false;                                  // chkLogNoActions
    bool PruneLog = true;                                       // chkOptProtokollEinträgeLöschen
    QString PruneLogDays = QStringLiteral("10");                // txtTageProtokollLöschen
    QString CompareProgram;                                     // txtPrgVergleich
    QString CompareInWord = QStringLiteral("doc,docx,rtf,txt");  // txtPrgVergleichWord
    bool NoActionSummary = false;                               // chkDateiManagerKeinDialog
    bool ExpandAllGroups = false;                               // chkAlleGruppenAufklappen
    std::vector<SourceFolderRow> SourceFolders;                 // lvwOrdner, in grid order
    // The preview extension lists: lstTextansicht, lstBrowseransicht, lstWMP, lstPics.
    std::vector<FilterListEntry> PreviewText;
    std::vector<FilterListEntry> PreviewBrowser;
    std::vector<FilterListEntry> PreviewMedia;
    std::vector<FilterListEntry> PreviewPictures;
};
