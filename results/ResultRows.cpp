/*
 * Keeps the result tree (a root, groups below it, files below the groups) in step with the
 * counters of found and selected files and bytes. Ticking or removing a row adjusts counters and
 * group cells together; the group check and the status panes follow in separate calls to
 * Report_Set_Group_Checkbox_Image and ShowDupCount. Sizes stay in the cells as byte counts. For
 * units other than Bytes a formatted text is laid over the size column, so a changed size needs a
 * new text as well.
 */
#include "results/ResultRows.h"

#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "kit/CellFormat.h"
#include "core/DiskName.h"
#include "platform/z_API_Helper_Functions.h"

#include <QScopeGuard>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";
const QString TwoDecimals = QStringLiteral("###,##0.00");
const QString WholeBytes = QStringLiteral("###,###,##0");
const QString SizeGroupFormat = QStringLiteral("*###,###,##0*;;;");
const QString SizeColumnFormat = QStringLiteral("*###,###,###,##0*;;;");

// Zero means there is no divisor. Bytes gets it too, so FormatByteSize deals with Bytes before it
// asks here.
double unitDivisor(int32_t unit)
{
    switch (unit) {
    case SizeKB:
        return 1024.0;
    case SizeMB:
        return 1048576.0;
    case SizeGB:
        return 1073741824.0;
    case SizeTB:
        return 1099511627776.0;
    default:
        return 0;
    }
}

// The fixed suffix of the two-decimal size texts; bytes have none.
QString unitSuffix(int32_t unit)
{
    switch (unit) {
    case SizeKB:
        return QStringLiteral(" KB");
    case SizeMB:
        return QStringLiteral(" MB");
    case SizeGB:
        return QStringLiteral(" GB");
    case SizeTB:
        return QStringLiteral(" TB");
    default:
        return {};
    }
}

QString unitName(int32_t unit)
{
    switch (unit) {
    case SizeBytes:
        return TL(3887, QStringLiteral("Bytes"));
    case SizeKB:
        return TL(3888, QStringLiteral("KB"));
    case SizeMB:
        return TL(3889, QStringLiteral("MB"));
    case SizeGB:
        return TL(3890, QStringLiteral("GB"));
    default:
        return {};
    }
}

}  // namespace

ResultCellKeys::ResultCellKeys(TreeGridStore& grid)
    : anz(grid.key(u"anz")), Sel(grid.key(u"Sel")), size(grid.key(u"size")), sizeG(grid.key(u"sizeG")),
      Tree(grid.key(u"__Tree")), date(grid.key(u"date")), dateE(grid.key(u"dateE")), attr(grid.key(u"attr")),
      attr2(grid.key(u"attr2")), path(grid.key(u"path")), pathA(grid.key(u"pathA")), archiv(grid.key(u"archiv")),
      tmppath(grid.key(u"tmppath")), owner(grid.key(u"owner")), hardlinks(grid.key(u"hardlinks")),
      id(grid.key(u"id")), T5(grid.key(u"T5"))
{
}

// The counters, the grid and the view are held by reference, the view also inside the progress
// callback, so all of them must outlive this object.
ResultRows::ResultRows(TreeGridStore& grid, ResultViewHooks& view, int32_t& duplicateFiles, int64_t& duplicateBytes)
    : DuplicateFiles(duplicateFiles), DuplicateBytes(duplicateBytes), m_grid(grid), m_view(view), m_keys(grid),
      m_progress([&view](int percent) { view.ShowProgress(percent); })
{
}

// The root is simply the first top-level row, so Report_Create_Root_Node has to run before other
// top-level rows are added.
RowId ResultRows::rootRow() const
{
    return m_grid.firstChild(NoRow);
}

// Without FileRowSize the size comes from the parent group's "sizeG", so the file must still hang
// below its group when this is called.
int64_t ResultRows::File_GetSize(RowId row) const
{
    return ZxTrap("File_GetSize", Module, [&] {
        if (FileRowSize)
            return m_grid.cellInt(row, m_keys.size);
        return m_grid.cellInt(m_grid.parent(row), m_keys.sizeG);
    }, row);
}

RowId ResultRows::ActingRow() const
{
    if (const RowId current = m_grid.currentRow(); current != NoRow)
        return current;
    return m_grid.highlightedCount() > 0 ? m_grid.highlightedAt(0) : NoRow;
}

QString ResultRows::File_GetPathFromNode(RowId row) const
{
    return ZxTrap("File_GetPathFromNode", Module, [&] {
        const QString folder = m_grid.cell(row, m_keys.path).toText();
        const QString name = m_grid.text(row).toText();
        // The file-system root is a folder that already ends in the separator.
        return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    }, row);
}

QString ResultRows::File_GetPathOnlyFromNode(RowId row) const
{
    return ZxTrap("File_GetPathOnlyFromNode", Module, [&] { return m_grid.cell(row, m_keys.path).toText(); }, row);
}

// The counters move without a look at the present check, so the row must be in the opposite state
// beforehand; ticking a ticked row would count it twice.
int64_t ResultRows::File_Select(RowId row, bool select, bool alsoFromTotal)
{
    return ZxTrap("File_Select", Module, [&] {
        const RowId group = m_grid.parent(row);
        const int64_t size = File_GetSize(row);
        if (select) {
            m_AnzDuplikateSelected += 1;
            m_grid.setCell(group, m_keys.Sel, m_grid.cellInt(group, m_keys.Sel) + 1);
            m_FilesizeSelected += size;
            m_grid.setCheck(row, 1);
            m_grid.setBackColor(row, m_SelectedColor);
        } else {
            m_AnzDuplikateSelected -= 1;
            m_grid.setCell(group, m_keys.Sel, m_grid.cellInt(group, m_keys.Sel) - 1);
            m_FilesizeSelected -= size;
            if (alsoFromTotal)
                DuplicateBytes -= size;
            m_grid.setBackColor(row, White);
            m_grid.setCheck(row, 0);
            m_grid.setBold(row, false);
        }
        return size;
    }, row, select, alsoFromTotal);
}

// Group and size are read first and the row goes last, because both are reached through the row. A
// ticked file also leaves the selection counters and the group's "Sel".
void ResultRows::File_RemoveFromReport(RowId row)
{
    ZxTrap("File_RemoveFromReport", Module, [&] {
        const RowId group = m_grid.parent(row);
        const int64_t size = File_GetSize(row);
        DuplicateFiles -= 1;
        DuplicateBytes -= size;
        if (m_grid.check(row) == 1) {
            m_AnzDuplikateSelected -= 1;
            m_grid.setCell(group, m_keys.Sel, m_grid.cellInt(group, m_keys.Sel) - 1);
            m_FilesizeSelected -= size;
        }
        // The group's "size" is the sum over its files: with three files of 100 bytes, removing
        // one turns 300 into 200 and "anz" from 3 into 2.
        const int64_t groupSize = m_grid.cellInt(group, m_keys.size) - size;
        m_grid.setCell(group, m_keys.size, groupSize);
        m_grid.setCell(group, m_keys.anz, m_grid.cellInt(group, m_keys.anz) - 1);
        // In Bytes the column draws the "size" cell itself; in other units it draws a stored text,
        // which would keep the old sum.
        if (m_SizeUnit != SizeBytes)
            m_grid.setShownText(group, SizeColumn, FormatByteSize(m_SizeUnit, groupSize, TwoDecimals, Locale));
        m_grid.removeRow(row);
    }, row);
}

void ResultRows::Report_RemoveGroup(RowId row, bool showCounts)
{
    ZxTrap("Report_RemoveGroup", Module, [&] {
        // NoRow falls back to the acting row, and nothing happens if that is missing or not a
        // group. A row passed in is not tested, so the caller must make sure it is a group.
        RowId group = row;
        if (group == NoRow) {
            group = ActingRow();
            if (group == NoRow || m_grid.level(group) != RowLevelGroup)
                return;
        }
        const uint32_t files = m_grid.childCount(group);
        if (files > 0) {
            DuplicateFiles -= static_cast<int32_t>(files);
            DuplicateBytes -= m_grid.cellInt(group, m_keys.size);
            // The total loses the group's sum in one step, but the selection has to be reduced
            // file by file, for ticked files only. This must precede removeRow, as File_GetSize
            // may need the group's cells.
            for (RowId file = m_grid.firstChild(group); file != NoRow; file = m_grid.nextSibling(file)) {
                if (m_grid.check(file) == 1) {
                    m_AnzDuplikateSelected -= 1;
                    m_FilesizeSelected -= File_GetSize(file);
                }
            }
        }
        m_grid.removeRow(group);
        // Callers that remove many groups pass false and call ShowDupCount once at the end.
        if (showCounts) {
            m_view.SetPaneText(1, QString());
            ShowDupCount();
        }
    }, row, showCounts);
}

// Derives the check from "Sel" against the number of files still in the group: 0 of 3 gives none,
// 3 of 3 all, 2 of 3 some. Zero is tested first, so a group without files counts as unchecked.
// "Sel" and the rows must be up to date before the call.
void ResultRows::Report_Set_Group_Checkbox_Image(RowId row)
{
    ZxTrap("Report_Set_Group_Checkbox_Image", Module, [&] {
        const int64_t selected = m_grid.cellInt(row, m_keys.Sel);
        if (selected == 0)
            m_grid.setCheck(row, GroupNoneChecked);
        else if (selected == m_grid.childCount(row))
            m_grid.setCheck(row, GroupAllChecked);
        else
            m_grid.setCheck(row, GroupSomeChecked);
    }, row);
}

void ResultRows::ShowDupCount()
{
    ZxTrap("ShowDupCount", Module, [&] {
        uint32_t groups = 0;
        // Without a root the panes are still written, with 0 groups.
        if (const RowId root = rootRow(); root != NoRow) {
            groups = m_grid.childCount(root);
            m_grid.setCell(root, m_keys.anz, DuplicateFiles);
            m_grid.setCell(root, m_keys.size, DuplicateBytes);
            if (m_SizeUnit != SizeBytes)
                m_grid.setShownText(root, SizeColumn,
                                    FormatByteSize(m_SizeUnit, DuplicateBytes, m_SizeNumberFormat, Locale));
        }
        m_view.SetPaneText(3, TL(3689, QStringLiteral(" Gruppen: %1 "), groups));
        m_view.SetPaneText(4, TL(3690, QStringLiteral(" Dateien: %1 \\ %2 "), m_AnzDuplikateSelected, DuplicateFiles));
        m_view.SetPaneText(5, TL(3691, QStringLiteral(" Größe: %1 \\ %2 "),
                                 z_API_Helper_Functions::FormatByteSizeAuto(m_FilesizeSelected, true, Locale),
                                 z_API_Helper_Functions::FormatByteSizeAuto(DuplicateBytes, true, Locale)));
    });
}

void ResultRows::Report_Create_Root_Node()
{
    ZxTrap("Report_Create_Root_Node", Module, [&] {
        const RowId root = m_grid.addRow(NoRow, TL(3965, QStringLiteral("Suchergebnis")));
        m_grid.setCell(root, m_keys.anz, 0);
        m_grid.setCell(root, m_keys.size, 0);
        // The named style keeps the root on the grid's font size when the user changes it.
        m_grid.namedStyle(RootRowStyle).bold = true;
        m_grid.setRowStyle(root, RootRowStyle);
        m_grid.setBold(root, true);
        m_grid.setForeColor(root, TitleTextColor);
    });
}

void ResultRows::setLevelSorts()
{
    const SortKey byText{TextKey, SortKind::NaturalText, false};
    // In GroupMode 3 the group text is itself a formatted size, so the order is taken from the
    // byte count behind it rather than from the text.
    m_grid.levelStyle(RowLevelGroup).sort = {GroupMode == 3 ? SortKey{m_keys.sizeG, SortKind::Numeric, true} : byText};
    m_grid.levelStyle(RowLevelFile).sort = {byText};
}

void ResultRows::writeSizeTexts(int32_t unit)
{
    // In GroupMode 3 without FileRowSize the pass touches group rows alone, and the groups then
    // take the user-set number format instead of the fixed two decimals.
    const bool groupsOnly = GroupMode == 3 && !FileRowSize;
    const QString& rowFormat = GroupMode == 3 ? TwoDecimals : m_SizeNumberFormat;
    const QString& groupFormat = groupsOnly ? m_SizeNumberFormat : rowFormat;
    // The total must count the same rows that visit will see, or the percentage would not end at
    // 100.
    const int64_t total = groupsOnly ? m_grid.childCount(rootRow()) : m_grid.rowCount();
    int64_t visited = 0;

    auto visit = [&](RowId row) {
        const bool isGroup = m_grid.level(row) == RowLevelGroup;
        if (GroupMode == 3 && isGroup) {
            const int64_t sizeG = m_grid.cellInt(row, m_keys.sizeG);
            // In Bytes the plain number is stored and the level's cell format renders it;
            // otherwise the text carries number and unit, so 1536 in KB becomes 1.50 KB in an
            // English locale.
            m_grid.setText(row, unit == SizeBytes ? CellValue(sizeG) : CellValue(FormatByteSizeAuto(unit, sizeG, Locale)));
        }
        if (unit != SizeBytes)
            m_grid.setShownText(row, SizeColumn,
                                FormatByteSize(unit, m_grid.cellInt(row, m_keys.size), isGroup ? groupFormat : rowFormat,
                                               Locale));
        // A stop is taken only after the pass: half a pass would show two units under one heading.
        m_progress.Step(++visited, total);
    };

    for (RowId top = m_grid.firstChild(NoRow); top != NoRow; top = m_grid.nextSibling(top)) {
        // The root is skipped here when only groups are written; ShowDupCount writes its size
        // text.
        if (!groupsOnly)
            visit(top);
        for (RowId group = m_grid.firstChild(top); group != NoRow; group = m_grid.nextSibling(group)) {
            visit(group);
            if (groupsOnly)
                continue;
            for (RowId file = m_grid.firstChild(group); file != NoRow; file = m_grid.nextSibling(file))
                visit(file);
        }
    }
}

void ResultRows::Report_ChangeFileSize(int32_t unit)
{
    ZxTrap("Report_ChangeFileSize", Module, [&] {
        const QString name = unitName(unit);
        // Comes before the early return, so the menu mark is right even when the unit stays the
        // same.
        m_view.CheckSizeUnitCommand(unit);
        if (unit == m_SizeUnit)
            return;
        // Set before the texts are written, because ShowDupCount reads the unit from this member
        // for the root's text.
        m_SizeUnit = unit;

        m_view.SetPaneText(1, TL(3891, QStringLiteral("Bitte warten, das Größenformat wird geändert...")) +
                                  Process().TextEscCancel);
        m_view.EnterBusyMode();
        // The former redraw state is kept and put back, so a caller that had already switched
        // drawing off does not find it on afterwards.
        const bool redrawWas = m_grid.redraw();
        m_grid.setRedraw(false);
        m_progress.Restart();
        // The closing steps run on every way out, a reported error included.
        const auto closing = qScopeGuard([&] {
            m_grid.setDefaultNumbering();
            m_grid.setRedraw(redrawWas);
            m_view.LeaveBusyMode();
            m_view.SetPaneText(1, QString());
        });

        ColumnDef& sizeColumn = m_grid.column(SizeColumn);
        sizeColumn.title = TL(3893, QStringLiteral("Größe (%1)"), name);
        if (GroupMode == 3) {
            m_grid.column(TreeColumn).title = TL(3892, QStringLiteral("Gruppe - Dateigröße (%1)"), name);
            const CellFormat format(unit == SizeBytes ? SizeGroupFormat : QString());
            m_grid.levelStyle(RowLevelGroup).format = format;
            sizeColumn.format = format;
        } else {
            sizeColumn.format = CellFormat(unit == SizeBytes ? SizeColumnFormat : QString());
        }
        // T5 has no cells, so outside Bytes the column has only the stored texts to show. Back in
        // Bytes it is bound to the real sizes and the texts of the former unit are dropped.
        sizeColumn.key = unit == SizeBytes ? m_keys.size : m_keys.T5;
        if (unit == SizeBytes)
            m_grid.clearShownTexts(SizeColumn);
        m_grid.setDefaultNumbering();
        // Bytes outside GroupMode 3 needs no pass over the rows, since the binding and the column
        // format already do the work.
        if (GroupMode == 3 || unit != SizeBytes)
            writeSizeTexts(unit);

        ShowDupCount();
        m_view.FitColumn(SizeColumn);
    }, unit);
}

// Headings, formats and the column's key are left alone here, so they must already match
// m_SizeUnit.
void ResultRows::RewriteSizeTexts()
{
    ZxTrap("RewriteSizeTexts", Module, [&] {
        m_grid.setDefaultNumbering();
        if (GroupMode == 3 || m_SizeUnit != SizeBytes)
            writeSizeTexts(m_SizeUnit);
    });
}

// Only the shown text is replaced; the cell keeps the name that File_GetPathFromNode builds paths
// from. Ordinary names get no extra text.
void ResultRows::ShowReadable(RowId row, int column, const QString& text)
{
    if (DiskName::hasKeptBytes(text))
        m_grid.setShownText(row, column, DiskName::forDisplay(text));
}

void ResultRows::ShowReadableNames()
{
    ZxTrap("ShowReadableNames", Module, [&] {
        for (RowId group = m_grid.firstChild(rootRow()); group != NoRow; group = m_grid.nextSibling(group)) {
            ShowReadable(group, TreeColumn, m_grid.text(group).toText());
            for (RowId file = m_grid.firstChild(group); file != NoRow; file = m_grid.nextSibling(file)) {
                ShowReadable(file, TreeColumn, m_grid.text(file).toText());
                ShowReadable(file, PathColumn, m_grid.cell(file, m_keys.path).toText());
                ShowReadable(file, ArchivePathColumn, m_grid.cell(file, m_keys.pathA).toText());
            }
        }
    });
}

// The value is turned into a double before the division, which keeps the fraction: 1572864 bytes
// in MB is 1.5 and not 1. Bytes ignores numberFormat and uses whole numbers.
QString ResultRows::FormatByteSize(int32_t unit, int64_t value, const QString& numberFormat, const QLocale& locale)
{
    if (unit == SizeBytes)
        return CellFormat::formatNumber(static_cast<double>(value), WholeBytes, locale);
    const double divisor = unitDivisor(unit);
    // A unit without a divisor, such as 4, gives an empty text here and also an empty suffix in
    // FormatByteSizeAuto.
    if (divisor == 0)
        return {};
    return CellFormat::formatNumber(static_cast<double>(value) / divisor, numberFormat, locale);
}

QString ResultRows::FormatByteSizeAuto(int32_t unit, int64_t value, const QLocale& locale)
{
    return FormatByteSize(unit, value, TwoDecimals, locale) + unitSuffix(unit);
}
