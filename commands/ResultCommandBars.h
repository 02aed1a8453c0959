#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <QStringList>

class CStringCollection;
class CommandBar;
class CommandBars;
class CommandControl;

namespace ResultBarTables {
struct Item;
}

// The window state that setting up the bars writes: the back colour of checked files, the number
// format of the size cells and whether files checked by hand are shown bold.
struct ResultCommandState {
    OleColor& m_SelectedColor;
    QString& m_SizeNumberFormat;
    bool& m_ShowSelectedBold;
};

// The result window's command surface on its host cbrMain: the caption table, the menu bar, the
// context menus, the six tool bars, the per-source-folder entries, the saved layout and the icon
// size. The window's procedures of the same names forward here. Every setting read here goes
// through the tolerant readers: a value that does not convert gives its default and the set-up
// goes on.
class ResultCommandBars {
public:
    ResultCommandBars(CommandBars& cbrMain, ResultCommandState state);

    // Fills the collection with the translated captions under their keys (compared case-blind).
    static void GetMenuText(CStringCollection& captions);
    // "Toolbar.xml" in the program folder.
    static QString LayoutFilePath();

    // The whole set-up: pictures, menus, tool bars, the saved layout, then the three option marks
    // from the settings (they win over the layout) and the icon size.
    void Init_Commandbar();
    void Init_Menu_Main();
    void Init_ToolbarMain();
    // Load: restores the saved layout; false (and the bars as built) when there is none or it is no
    // layout. Save: writes the layout for the next window, replacing the file; false when it could
    // not be written (the old file stays).
    enum class Exchange { Load, Save };
    bool ExchangeState(Exchange direction);
    // 32 px pictures while 113 is checked, else 16 px.
    void Toolbar_ChangeIconSize();
    // Shows or hides the delete and recycle items of the file menu (the third context menu).
    void Kontextmenu_Datei_ChangeVisible(bool visible);
    // Adds the entries of one source folder (index from 0) to the eight source-folder containers and
    // shows them. The caption shows the path; the raw path is the entries' parameter.
    // Entries from the 101st folder on are listed but disabled: their ids would belong to other commands.
    void Start_CreateSourceFolderMenu(int index, const QString& path);
    // The raw paths of the source folders in their order, as the entries of 29 list them.
    QStringList sourceFolderPaths() const;

    // The check mark of the first control with the id; false when there is none.
    bool commandChecked(int id) const;
    void setCommandChecked(int id, bool checked);

private:
    enum class Role { ToolbarButton, MenuItem };
    void addItems(CommandBar* bar, const ResultBarTables::Item* begin, const ResultBarTables::Item* end,
                  const CStringCollection& captions, Role role);
    void addColourPopup(CommandBar* optionen, const ResultBarTables::Item& item, const QString& caption);
    QString optionValue(const char* key, const char* defaultValue) const;

    CommandBars& cbrMain;
    ResultCommandState m_state;
};
