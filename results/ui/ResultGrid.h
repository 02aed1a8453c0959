#pragma once

#include "kit/TreeGridStore.h"

#include <QPoint>
#include <QWidget>

class CommandStatusBar;
class ResultGridHost;
class ResultRows;
class TreeGridView;
struct SearchParameters;

// The result window's grid tvwPL as a widget the window owns: the grid set-up, columns, fonts and
// the sort by title click, and the user's clicks, keys, check boxes and context menus, over the
// result rows. Columns are numbered from 1 as the window names them. The window passes the run's
// parameters (the grouping shown is the rows' GroupMode) and itself as host.
class ResultGrid : public QWidget {
    Q_OBJECT
public:
    // Pictures of the window's image list that the grid shows.
    enum Picture : int { PictureChecked = 7, PictureUnchecked = 9, PicturePartly = 38, PicturePlus = 40, PictureMinus = 41 };
    static constexpr int ColumnCount = 11;
    static constexpr int AutoFitCommand = 114;
    static constexpr int DefaultFontSize = 9;

    ResultGrid(ResultRows& rows, const SearchParameters& parameters, ResultGridHost& host, QWidget* parent = nullptr);
    ~ResultGrid() override;

    TreeGridView* tvwPL;

    // Set-up, columns, fonts, sorting
    void Init_DupGrid();
    void Init_Treeview_Columns();
    void Init_Treeview_Checkboxes();
    static void Init_StatusBar(CommandStatusBar& StatusBar1);
    void Report_Resize_Columns(bool automatic);
    void Report_ChangeFontSize(bool larger);
    void tvwPL_GridColumnTitleClick(int column, int clickValue);
    void tvwPL_ItemExpanded(RowId row);
    void tvwPL_ItemCollapsed(RowId row);
    double FontSize() const { return m_FontSize; }
    // The switch command of a column (62 to 69); 0 for the columns without one.
    static int ColumnSwitchCommand(int column);
    int32_t m_LastSortColumn = 0;

    // Interaction
    bool m_ShowUserSelectedBold = false;
    void Report_ChangeCheckboxStatus(RowId row);
    void tvwPL_AfterEditing(RowId row, int& newValue);
    void Report_SelectDeselectFile();
    void Report_ShowFilePathAtStatusbar(RowId row);
    void File_ShowAttributes(RowId row);
    void File_ShowOwner(RowId row);
    void File_ShowHardlinks(RowId row);
    void tvwPL_ItemClick(RowId row);
    void tvwPL_GridCellClick(int64_t displayRow, int column);
    void tvwPL_ItemDblClick(RowId row);
    void tvwPL_GridCellDblClick(int64_t displayRow, int column);
    void tvwPL_KeyUp(int keyCode, int shift);
    void tvwPL_MouseUp(int button, int shift, QPoint point);
    void File_ShowExplorerContextMenu();
    // The row a per-row command acts on: the current row, else the first highlighted, else none.
    RowId ActingRow() const;

private:
    void connectHandlers();
    // The [Optionen] value of a column or font key as a whole non-negative number; the default when
    // it is no number.
    static int32_t optionNumber(const QString& key, int32_t defaultValue);
    void applyFont();
    void fitWhenAutomatic(int column);
    bool isArchiveMember(RowId row) const;
    void clearHighlight();

    ResultRows& m_rows;
    TreeGridStore& m_grid;
    const SearchParameters& m_parameters;
    ResultGridHost& m_host;
    double m_FontSize = DefaultFontSize;
};
