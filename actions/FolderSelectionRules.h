#pragma once

#include "actions/SelectionPrompts.h"
#include "actions/SelectionWalk.h"

#include <QString>
#include <QStringList>

// The rules that change only the files that pass a test of their name or their folder, checking
// (select true) or unchecking them; every other file keeps its state. A folder is compared exactly
// ("/" separator, letter case kept, never trimmed) and covers the folders below it only at whole
// path components; an archive member lies in the folder its archive forms.
class FolderSelectionRules {
public:
    FolderSelectionRules(ResultRows& rows, SelectionPrompts& prompts, WalkYield yield = {});

    // The run's source folders without trailing "/", in their order; the root of the chooser of the
    // current file's folder structure is the last one that holds the folder.
    QStringList SourceFolderList;

    // The files whose whole name matches a pattern the user types, letter case ignored.
    void SelectDupByName(bool select);
    // The files in folder ("" takes the current file's folder), or in and below it withSubfolders;
    // for the current file's folder structure the user confirms or changes it first.
    void SelectDupInSameFolderByPath(bool select, bool withSubfolders, const QString& folder);
    // The files in and below a folder the user picks inside a source folder (the path the menu
    // entry carries).
    void SelectDupInSameFolderByPathSelection(bool select, const QString& sourceFolder);
    // In every group with a file in or below a folder the user picks inside folder: every file of
    // the group outside that folder.
    void SelectDupFromFilesOfThisFolder(bool select, const QString& folder);

private:
    QString chooserRoot(const QString& folder) const;

    ResultRows& m_rows;
    SelectionPrompts& m_prompts;
    WalkYield m_yield;
};
