#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// What saving and opening a result need of the result window beyond its rows, counters and status
// (ResultRows, ResultViewHooks): the source-folder menus and the window's own grid set-up. The window
// fills it in; tests record it.
class SavedResultWindow {
public:
    virtual ~SavedResultWindow() = default;
    // The captions of the direct entries of the source-folder submenu 29, in their order.
    virtual QStringList SourceFolderCaptions() const = 0;
    // Adds one folder's entries to the eight source-folder containers.
    virtual void Start_CreateSourceFolderMenu(int32_t index, const QString& path) = 0;
    // The column titles for the (new) GroupMode, and the check-box looks.
    virtual void Init_Treeview_Columns() = 0;
    virtual void Init_Treeview_Checkboxes() = 0;
    virtual void Report_Resize_Columns(bool automatic) = 0;
    // Names the saved result (ReportFileName) in the title when there is one.
    virtual void SetAppTitle() = 0;
    // The owner of the dialogs: the result window.
    virtual QWidget* DialogOwner() = 0;
};
