#pragma once

#include "kit/TreeGridStore.h"
#include "results/ProgressPacer.h"
#include "results/ResultViewHooks.h"

#include <QLocale>
#include <QString>
#include <cstdint>

// The level of a result row.
enum ResultRowLevel : int { RowLevelRoot = 0, RowLevelGroup = 1, RowLevelFile = 2 };

// The check value of a group row.
enum GroupCheckState : int { GroupNoneChecked = 0, GroupAllChecked = 1, GroupSomeChecked = 2 };

// The unit of the size column. The formatters also know 5 (TB); 4 gives an empty text.
enum SizeDisplayUnit : int32_t { SizeBytes = 0, SizeKB = 1, SizeMB = 2, SizeGB = 3, SizeTB = 5 };

// The cells of the result rows, interned once per grid.
struct ResultCellKeys {
    explicit ResultCellKeys(TreeGridStore& grid);
    KeyId anz, Sel, size, sizeG, Tree, date, dateE, attr, attr2, path, pathA, archiv, tmppath, owner, hardlinks, id;
    // The key column 5 is bound to while the size unit is not Bytes; no cell has it.
    KeyId T5;
};

// The rows of the result grid and the four result counters, changed only through these
// primitives (the window's procedures of the same names forward here). Headless: everything the
// window shows goes through ResultViewHooks. DuplicateFiles and DuplicateBytes belong to the
// search's statistics and are bound by reference.
class ResultRows {
public:
    // Columns of the result grid used here.
    static constexpr int TreeColumn = 1;
    static constexpr int PathColumn = 2;
    static constexpr int ArchivePathColumn = 3;
    static constexpr int SizeColumn = 5;
    static constexpr OleColor White = 0xFFFFFF;
    static constexpr OleColor TitleTextColor = 0x9D425D;
    static constexpr int RootRowStyle = 1;

    ResultRows(TreeGridStore& grid, ResultViewHooks& view, int32_t& duplicateFiles, int64_t& duplicateBytes);

    TreeGridStore& Grid() { return m_grid; }
    ResultViewHooks& View() { return m_view; }
    const ResultCellKeys& Keys() const { return m_keys; }

    // Counters
    int32_t m_AnzDuplikateSelected = 0;
    int64_t m_FilesizeSelected = 0;
    int32_t& DuplicateFiles;
    int64_t& DuplicateBytes;

    // Display state of the window
    int32_t m_SizeUnit = SizeBytes;
    QString m_SizeNumberFormat = QStringLiteral("###,##0.00");
    OleColor m_SelectedColor = White;

    // What the result shows, from the search parameters.
    int32_t GroupMode = -1;
    bool FileRowSize = false;
    QLocale Locale = QLocale::system();

    // Ticks or unticks a file row and keeps the counters, the group's "Sel", the back colour and
    // (on untick) the bold state; with alsoFromTotal an untick also takes the size off
    // DuplicateBytes. Returns the file's size. The caller refreshes the group's check and calls
    // ShowDupCount.
    int64_t File_Select(RowId row, bool select, bool alsoFromTotal = false);
    // Removes a file row and keeps the counters and the group's cells; the caller settles the group.
    void File_RemoveFromReport(RowId row);
    // Removes a group row with its files; NoRow takes the acting row when it is a group row.
    void Report_RemoveGroup(RowId row, bool showCounts);
    void Report_Set_Group_Checkbox_Image(RowId row);
    void ShowDupCount();
    int64_t File_GetSize(RowId row) const;
    // The row a command on one row acts on: the current row, else the first highlighted row; NoRow
    // when there is neither.
    RowId ActingRow() const;
    QString File_GetPathFromNode(RowId row) const;
    QString File_GetPathOnlyFromNode(RowId row) const;
    void Report_Create_Root_Node();
    // The level sorts of the grid set-up (Init_DupGrid), which the end of a search applies: groups by
    // "sizeG", largest first, in GroupMode 3, else by their text; files by their text.
    void setLevelSorts();
    // Switches the size column and the group sizes to unit 0 to 3. The text pass always runs to
    // its end: a stop half way would leave the heading on the new unit over old-unit numbers.
    void Report_ChangeFileSize(int32_t unit);
    // Writes the size texts of the current unit (and the group texts in GroupMode 3) anew: rows that
    // were read back with their values only carry none.
    void RewriteSizeTexts();
    // A name or path that is no text keeps its bytes in the row, for the file system; the grid shows
    // it with the replacement mark in their place. ShowReadable for one cell's text as it is added,
    // ShowReadableNames for every row read back.
    void ShowReadable(RowId row, int column, const QString& text);
    void ShowReadableNames();

    // The window's size texts: the value in the unit without unit name, and with it.
    static QString FormatByteSize(int32_t unit, int64_t value, const QString& numberFormat,
                                  const QLocale& locale = QLocale::system());
    static QString FormatByteSizeAuto(int32_t unit, int64_t value, const QLocale& locale = QLocale::system());

    // The shared progress step of the window's long loops.
    ProgressPacer& Progress() { return m_progress; }

private:
    RowId rootRow() const;
    void writeSizeTexts(int32_t unit);

    TreeGridStore& m_grid;
    ResultViewHooks& m_view;
    ResultCellKeys m_keys;
    ProgressPacer m_progress;
};
