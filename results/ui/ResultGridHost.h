#pragma once

#include "results/ResultViewHooks.h"

#include <QString>

// What the result grid needs of the result window around it, beyond the status panes and busy mode
// of ResultViewHooks: the window's state, the check marks of its commands, the preview, the file
// actions and the context menus. The window implements it; tests record it.
class ResultGridHost : public ResultViewHooks {
public:
    // m_Busy: a long operation runs.
    virtual bool Busy() const = 0;
    // The window shows a saved result rather than running a new search (frmMain.m_bLADEN).
    virtual bool OpensSavedResult() const = 0;
    // The check mark of a command of cbrMain (114, the column switches 62 to 69).
    virtual bool CommandChecked(int commandId) const = 0;
    virtual void SetCommandChecked(int commandId, bool checked) = 0;
    // The preview refresh: Vorschau_Anzeigen(False) while the preview pane is shown.
    virtual void RefreshPreview() = 0;
    // Deletes the highlighted file rows (the file actions' own confirmation included).
    virtual void File_Delete(bool recycle, bool second) = 0;
    // Shows context menu 200, 250, 300 or 330 at the mouse pointer; returns when it closed.
    virtual void ShowContextMenu(int menuId) = 0;
    virtual void Kontextmenu_Datei_ChangeVisible(bool visible) = 0;
    // The file manager's menu of the path at the mouse pointer.
    virtual void ShellContextMenu(const QString& path) = 0;
};
