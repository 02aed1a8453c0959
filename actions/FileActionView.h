#pragma once

#include "actions/FileActionOptions.h"
#include "results/ResultViewHooks.h"

#include <QString>
#include <cstdint>
#include <optional>

// What the progress panel picDelete shows during a file-action run.
struct FileActionProgress {
    QString ActionName;      // Label10
    int64_t Handled = 0;     // Label11
    QString Elapsed;         // Label12, "H:MM:SS"
    int Percent = 0;         // Label2 and pgbDelete
    QString Path;            // Label3
};

// The option switches the file actions read: the result window's option commands and two options
// of the main window.
struct FileActionSwitches {
    bool LoeschenBestaetigen = true;   // command 110: ask before each direct deletion
    bool HinweiseAnzeigen = true;      // command 111: the safety question before a run
    bool LogNoActions = false;         // chkLogNoActions
    bool FileManagerNoDialog = false;  // chkDateiManagerKeinDialog
};

// What the file actions need of the result window beyond the rows' hooks: the file-action dialog,
// the progress panel, expanding groups and the preview. The result window implements it; tests
// record it. Busy mode is ResultViewHooks' (every command and the grid disabled, Esc live).
class FileActionView : public ResultViewHooks {
public:
    // frmAktionen, shown modally: its choices after OK, nothing after cancel or close.
    virtual std::optional<FileActionOptions> ShowFileActionDialog() = 0;
    // SubfolderPattern expanded for the present moment (the dialog's own expansion).
    virtual QString ExpandSubfolderPattern(const QString& pattern) = 0;
    virtual FileActionSwitches Switches() const = 0;
    // picDelete shown or hidden, and its labels.
    virtual void ShowDeletePanel(bool visible) = 0;
    virtual void ShowDeleteProgress(const FileActionProgress& progress) = 0;
    // Label3 and Label11 as each file is reached; the rest waits for the next refresh.
    virtual void ShowDeleteFile(const QString& path, int64_t handled) = 0;
    // frmDuplikateSuchen.Expand_Groups: expands the groups that pass the test, collapses the others.
    virtual void Expand_Groups(bool checkedTest, bool uncheckedTest, int32_t minFiles) = 0;
    // frmDuplikateSuchen.BildLöschen: clears the preview pane.
    virtual void BildLöschen() = 0;
};
