#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <functional>
#include <optional>

class MainWindowHooks;
class QMenu;
class QWidget;
class ResultGridHost;
class ResultRows;
class TextPrompt;

// The result window's commands on single files: open, properties, show in the file manager, add the
// name or folder as a filter, the run's log, comparing two files and the file's own context menu. The
// window owns one; the desktop is reached through DesktopServices, outside programs get argument lists.
class ResultFileCommands {
public:
    ResultFileCommands(QWidget* window, ResultRows& rows, ResultGridHost& host, TextPrompt& prompt);

    void File_Open();
    void File_Show_Properties();
    void File_OpenFolderWithExplorer();
    void File_AddFilerFilter();
    void File_AddFolderFilter();
    void LogAnzeigen();
    // With the main window's compare program and Word list.
    void Dateien_Vergleichen();
    // compareTemplate: "ProgCompare"; wordExtensions: "ProgCompareWord", kept for the settings only.
    void Dateien_Vergleichen(const QString& compareTemplate, const QString& wordExtensions);
    // Word is never reachable here: always false. Word's comparison is replaced by the outside program.
    static bool GetWordObject(const QString& extension, const QString& wordExtensions);

    // The file's context menu at the mouse pointer; a missing path writes a debug line and shows none.
    void File_ShowExplorerContextMenu();
    void ShellContextMenu(QWidget* control, const QString& path);
    // The menu ShellContextMenu shows, for tests; its actions run the commands when triggered.
    QMenu* BuildContextMenu(const QString& path, QWidget* parent);

private:
    // The chosen file row: the current row, else the first highlighted one; NoRow when it is none or
    // no file row.
    RowId chosenFileRow() const;
    bool isArchiveMember(RowId row) const;
    // The file the desktop acts on: an archive member's archive file.
    QString desktopPath(RowId row) const;
    // Asks with the proposal; a non-empty answer goes to the main window's list.
    void addFilter(const QString& prompt, const QString& proposal, void (MainWindowHooks::*add)(QString&));

    QWidget* m_window;
    ResultRows& m_rows;
    ResultGridHost& m_host;
    TextPrompt& m_prompt;
};
