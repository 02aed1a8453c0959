/*
 * Sets up the result grid's columns, styles and fonts and answers its title clicks, font steps and
 * expanding rows. Init_DupGrid empties the store and builds everything anew from the settings and
 * the grouping mode; the other methods then adjust that state. The view and this class work on the
 * same TreeGridStore, so a change to a column or level style needs a relayout or refresh to show.
 * Longer changes switch redraw off and use a scope guard to bring it back on every way out.
 */
#include "results/ui/ResultGrid.h"

#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandStatusBar.h"
#include "kit/ui/TreeGridModel.h"
#include "kit/ui/TreeGridPictures.h"
#include "kit/ui/TreeGridView.h"
#include "results/ResultRows.h"
#include "results/ui/ResultGridHost.h"
#include "search/SearchParameters.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <cmath>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";
const QString Optionen = QStringLiteral("Optionen");
const QString WholeNumberFormat = QStringLiteral("*###,###,##0*;;;");
constexpr OleColor TitleTextColour = 0x9D425D;
constexpr OleColor GroupBackColour = 0xF9F9EB;
constexpr OleColor HeaderTopColour = 0xFDF1EB;
constexpr OleColor HeaderBottomColour = 0xEFDFD3;
constexpr OleColor HeaderLineColour = 0xDEC1AB;
constexpr int CellMargin = 5;  // 75 twips at 96 dpi
constexpr int SmallestFont = 8;
// Limit for a size read from the settings; Report_ChangeFontSize may step beyond it, up to
// LargestFont.
constexpr int LargestStoredFont = 16;
constexpr int LargestFont = 18;

// OLE colours hold blue in the high byte and red in the low one, so 0x9D425D becomes "#5d429d" in
// the style sheet.
QString cssColour(OleColor colour)
{
    return fromOle(colour).name();
}

// With "dd.mm.yyyy" and the time this gives "*dd.mm.yyyy hh:nn:ss*;;;", where nn stands for the
// minutes.
QString dateFormat(const QString& date, bool withTime)
{
    return u'*' + date + (withTime ? QStringLiteral(" hh:nn:ss*;;;") : QStringLiteral("*;;;"));
}

// A title click: the level it sorts, the key and the kind.
struct TitleSort {
    int level;
    KeyId key;
    SortKind kind;
};

}  // namespace

// tvwPL and m_grid refer to the same store, the one owned by rows, so rows must outlive this
// widget. The pictures are registered here under the numbers that the level styles and the tree
// buttons use later.
ResultGrid::ResultGrid(ResultRows& rows, const SearchParameters& parameters, ResultGridHost& host, QWidget* parent)
    : QWidget(parent), tvwPL(new TreeGridView(rows.Grid(), this)), m_rows(rows), m_grid(rows.Grid()),
      m_parameters(parameters), m_host(host)
{
    tvwPL->setObjectName(QStringLiteral("tvwPL"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvwPL);
    tvwPL->setPicture(PictureChecked, TreeGridPictures::checkBox(1));
    tvwPL->setPicture(PictureUnchecked, TreeGridPictures::checkBox(0));
    tvwPL->setPicture(PicturePartly, TreeGridPictures::checkBox(2));
    tvwPL->setPicture(PicturePlus, TreeGridPictures::treeButton(false));
    tvwPL->setPicture(PictureMinus, TreeGridPictures::treeButton(true));
    tvwPL->gridModel().setLocale(rows.Locale);
    connectHandlers();
}

ResultGrid::~ResultGrid() = default;

// Gives the menu command that shows or hides a column. The numbers do not follow the column order:
// column 5 has 68 and column 6 has 62. Columns without a switch, such as 1 and 4, give 0.
int ResultGrid::ColumnSwitchCommand(int column)
{
    switch (column) {
    case 2:
        return 66;
    case 3:
        return 67;
    case 5:
        return 68;
    case 6:
        return 62;
    case 7:
        return 63;
    case 8:
        return 64;
    case 9:
        return 65;
    case 10:
        return 69;
    default:
        return 0;
    }
}

// Reads a setting as a whole number without its sign, so a stored -1 counts as 1, that is, as
// switched on. A missing or unreadable value, or one too large for 32 bits, gives the default.
// Halves go to the even neighbour: 8.5 becomes 8 and 9.5 becomes 10.
int32_t ResultGrid::optionNumber(const QString& key, int32_t defaultValue)
{
    const std::optional<double> value = StoredValue::number(modMain::GetSettings(Optionen, key, QString()));
    if (!value || std::abs(*value) > 2147483647.0)
        return defaultValue;
    return static_cast<int32_t>(StoredValue::roundHalfEven(std::abs(*value)));
}

// Takes the size from m_FontSize, so callers set that first. Rows whose style has its own font
// size are not reached by this.
void ResultGrid::applyFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(m_FontSize);
    tvwPL->setFont(font);
    tvwPL->relayout();
}

// The order matters: the keys and formats are set before Init_Treeview_Columns, which replaces
// those of one column, and the visibility comes after it, so that the user's options and the
// grouping mode decide last. Running it again discards all rows.
void ResultGrid::Init_DupGrid()
{
    ZxTrap("Init_DupGrid", Module, [&] {
        // Redraw comes back on whatever happens on the way.
        tvwPL->setRedraw(false);
        const auto redrawOn = qScopeGuard([&] {
            tvwPL->setRedraw(true);
            tvwPL->applyColumns();
        });
        m_grid.clear();
        m_grid.setDefaultNumbering();
        m_grid.setColumnCount(ColumnCount);
        m_grid.column(1).key = TextKey;

        // The three colours in the first arg call fill %1 to %3 together; each later call fills
        // the lowest number left, first the margin as %4, then the bottom colour as %5. Swapping
        // the calls would mix them up.
        tvwPL->header()->setStyleSheet(
            QStringLiteral("QHeaderView::section { color: %1; padding: 2px %4px; border: none;"
                           " border-right: 1px solid %3; border-bottom: 1px solid %3;"
                           " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %5); }")
                .arg(cssColour(TitleTextColour), cssColour(HeaderTopColour), cssColour(HeaderLineColour))
                .arg(CellMargin)
                .arg(cssColour(HeaderBottomColour)));

        // A stored 20 becomes 16 and a stored 0 becomes 8.
        m_FontSize = std::clamp(optionNumber(QStringLiteral("Fontsize"), DefaultFontSize), SmallestFont, LargestStoredFont);
        applyFont();
        tvwPL->setTreeButtonPictures(PicturePlus, PictureMinus);

        const ResultCellKeys& k = m_rows.Keys();
        // Indexed by column number and in the same order as the titles in Init_Treeview_Columns.
        // The first two entries only fill their places: column 1 already has its key, and the loop
        // starts at 2.
        const std::array<KeyId, ColumnCount> keys{NoKey,   TextKey, k.path,  k.pathA,  k.anz,      k.size,
                                                  k.date,  k.dateE, k.attr2, k.owner,  k.hardlinks};
        for (int column = 2; column < ColumnCount; ++column)
            m_grid.column(column).key = keys[column];
        m_grid.column(5).format = CellFormat(WholeNumberFormat);
        m_grid.column(6).format = CellFormat(dateFormat(m_parameters.DateFormat, true));
        m_grid.column(7).format = CellFormat(dateFormat(m_parameters.DateFormat, true));
        m_grid.column(10).format = CellFormat(WholeNumberFormat);

        // For a saved result the titles, the group format and the detached column are not set up
        // by this method.
        if (!m_host.OpensSavedResult())
            Init_Treeview_Columns();

        const int32_t mode = m_rows.GroupMode;
        // Sets the column and the tick of its menu command together, so the two cannot disagree.
        auto show = [&](int column, bool visible) {
            tvwPL->setColumnVisible(column, visible);
            m_host.SetCommandChecked(ColumnSwitchCommand(column), visible);
        };
        // A column without a stored setting is shown, because the default is 1.
        auto option = [&](const char* key) { return optionNumber(QString::fromLatin1(key), 1) != 0; };
        show(2, option("ColumnFilePath"));
        // The archive path also needs a search that looks into archives; otherwise the column is
        // hidden whatever the option says.
        show(3, (m_parameters.ScanZip || m_parameters.ScanRar) && option("ColumnZipPath"));
        show(5, option("ColumnSize"));
        // The value the files are grouped by already stands in the group row, so its column is
        // hidden. This also keeps hidden the column that Init_Treeview_Columns may have detached.
        show(6, mode != GroupByModified && option("ColumnDateM"));
        show(7, mode != GroupByCreated && option("ColumnDateC"));
        show(8, mode != GroupByAttributes && option("ColumnAttr"));
        show(9, option("ColumnOwner"));
        show(10, option("ColumnHardlinks"));

        for (int column = 1; column < ColumnCount; ++column) {
            ColumnDef& def = m_grid.column(column);
            def.marginLeft = column == 1 ? 0 : CellMargin;
            def.marginRight = CellMargin;
        }
        for (const int column : {4, 5, 6, 7, 10})
            m_grid.column(column).alignment = Qt::AlignRight | Qt::AlignVCenter;

        Init_Treeview_Checkboxes();

        LevelStyle& root = m_grid.levelStyle(RowLevelRoot);
        root.bold = true;
        root.fore = TitleTextColour;
        LevelStyle& group = m_grid.levelStyle(RowLevelGroup);
        group.bold = true;
        group.back = GroupBackColour;
        m_rows.setLevelSorts();
    });
}

// Derives the heading of the tree column, the format of the group rows and the detached column
// from the grouping mode. It uses m_FontSize, which must be set before.
void ResultGrid::Init_Treeview_Columns()
{
    ZxTrap("Init_Treeview_Columns", Module, [&] {
        const int32_t mode = m_rows.GroupMode;
        QString word;
        CellFormat groupFormat;
        int detached = 0;
        switch (mode) {
        case GroupByBaseName:
            word = TL(3825, QStringLiteral("Dateiname ohne Endung"));
            break;
        case GroupByName:
            word = TL(3826, QStringLiteral("Dateiname mit Endung"));
            break;
        case GroupByExtension:
            word = TL(3827, QStringLiteral("Dateiendung"));
            break;
        case GroupBySize:
            word = TL(3828, QStringLiteral("Dateigröße (Bytes)"));
            groupFormat = CellFormat(WholeNumberFormat);
            break;
        case GroupByModified:
        case GroupByCreated:
            word = mode == GroupByModified ? TL(3829, QStringLiteral("Änderungsdatum"))
                                           : TL(3830, QStringLiteral("Erstellungsdatum"));
            // The group heading shows the time only when the search compared it.
            groupFormat = CellFormat(dateFormat(m_parameters.DateFormat, !m_parameters.IgnoreTime));
            // Grouping by the exact modified time detaches column 6, by the created time column 7.
            // With the time ignored, files in one group can differ in it, and the column keeps its
            // key.
            if (!m_parameters.IgnoreTime)
                detached = mode == GroupByModified ? 6 : 7;
            break;
        case GroupByAttributes:
            word = TL(3831, QStringLiteral("Attribute"));
            detached = 8;
            break;
        case GroupByHardlink:
            word = TL(4070, QStringLiteral("Hardlinks"));
            break;
        default:
            word = TL(3832, QStringLiteral("???"));
            break;
        }
        // Assigned in every mode, so an empty format replaces the one left by an earlier mode.
        m_grid.levelStyle(RowLevelGroup).format = groupFormat;
        if (detached != 0) {
            ColumnDef& def = m_grid.column(detached);
            def.format = CellFormat();
            // Column 6 gets the key "T6" and so no longer shows the date cells. These stay in the
            // store under their own key, and Init_DupGrid binds the column to it again.
            def.key = m_grid.key(QStringLiteral("T%1").arg(detached));
            tvwPL->setColumnVisible(detached, false);
        }

        // The position is the column number, so a column that is moved must be moved here and in
        // the key list of Init_DupGrid. Entry 0 is unused.
        const std::array<QString, ColumnCount> titles{
            QString(),
            TL(3833, QStringLiteral("Gruppe - %1"), word),
            TL(4005, QStringLiteral("Dateipfad")),
            TL(4018, QStringLiteral("Archivpfad")),
            TL(3834, QStringLiteral("Duplikate")),
            TL(3835, QStringLiteral("Größe (Bytes)")),
            TL(3836, QStringLiteral("Änderungsdatum")),
            TL(3837, QStringLiteral("Erstellungsdatum")),
            TL(3838, QStringLiteral("Attribute")),
            TL(3884, QStringLiteral("Besitzer")),
            TL(4070, QStringLiteral("Hardlinks"))};
        for (int column = 1; column < ColumnCount; ++column)
            m_grid.column(column).title = titles[column];

        m_grid.levelStyle(RowLevelGroup).fontSize = m_FontSize;
        tvwPL->gridModel().refreshColumns();
        tvwPL->relayout();
    });
}

// The pictures stand in the order unchecked, checked, partly, which matches the states 0, 1 and 2
// they were drawn for in the constructor. The root level is given none here.
void ResultGrid::Init_Treeview_Checkboxes()
{
    ZxTrap("Init_Treeview_Checkboxes", Module, [&] {
        for (const int level : {RowLevelGroup, RowLevelFile})
            m_grid.levelStyle(level).checkPictures = {PictureUnchecked, PictureChecked, PicturePartly};
        tvwPL->relayout();
    });
}

// Pane 1 carries the status text, pane 2 the progress bar, which stays hidden until it is needed,
// and panes 3 to 5 show "-" until they are filled.
void ResultGrid::Init_StatusBar(CommandStatusBar& StatusBar1)
{
    ZxTrap("Init_StatusBar", Module, [&] {
        StatusBar1.setVisible(true);
        StatusBar1.addPane(1, true)->setContentsMargins(8, 0, 8, 0);
        QProgressBar* ProgBar = StatusBar1.addProgressPane(2);
        // Twice the bar's natural width, fixed so that the neighbouring panes do not shift.
        ProgBar->setFixedWidth(ProgBar->sizeHint().width() * 2);
        StatusBar1.setProgressVisible(false);
        for (const int pane : {3, 4, 5}) {
            StatusBar1.addPane(pane)->setContentsMargins(8, 0, 8, 0);
            StatusBar1.setPaneText(pane, QStringLiteral("-"));
        }
        StatusBar1.setPaneText(1, QStringLiteral("OK"));
    });
}

// Fits every column to its content. Calls with automatic set obey the user's auto-fit switch; the
// others fit regardless of it. Neither kind does anything while the host is busy.
void ResultGrid::Report_Resize_Columns(bool automatic)
{
    ZxTrap("Report_Resize_Columns", Module, [&] {
        if (m_host.Busy())
            return;
        if (automatic && !m_host.CommandChecked(AutoFitCommand))
            return;
        // A caller may already have switched redraw off. It then stays off here, and the caller's
        // own guard ends it; switching it on would paint a half-finished state.
        const bool redrawWas = tvwPL->redraw();
        if (redrawWas)
            tvwPL->setRedraw(false);
        const auto restore = qScopeGuard([&] {
            if (redrawWas)
                tvwPL->setRedraw(true);
        });
        for (int column = 1; column < ColumnCount; ++column)
            tvwPL->fitColumn(column);
    }, automatic);
}

// Changes the size by one point within 8 to 18 and then fits the columns, even with auto-fit off.
// An empty grid is left alone.
void ResultGrid::Report_ChangeFontSize(bool larger)
{
    ZxTrap("Report_ChangeFontSize", Module, [&] {
        if (m_grid.rowCount() == 0)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        tvwPL->setRedraw(false);
        const auto restore = qScopeGuard([&] {
            tvwPL->setRedraw(true);
            QApplication::restoreOverrideCursor();
        });
        const double before = m_FontSize;
        // At 18 a larger step changes nothing, and at 8 neither does a smaller one, since that
        // needs at least 9. The method then returns early, and the guard still restores the cursor
        // and redraw.
        if (larger && m_FontSize < LargestFont)
            m_FontSize += 1;
        else if (!larger && m_FontSize >= SmallestFont + 1)
            m_FontSize -= 1;
        if (m_FontSize == before)
            return;
        applyFont();
        // The root row and the group rows have their own font sizes, so the new size is written
        // there too; otherwise only the file rows would follow.
        m_grid.namedStyle(ResultRows::RootRowStyle).fontSize = m_FontSize;
        m_grid.levelStyle(RowLevelGroup).fontSize = m_FontSize;
        tvwPL->relayout();
        Report_Resize_Columns(false);
    }, larger);
}

// Chooses a level, key and kind of comparison from the column, then reverses the direction that
// level had before. Click value 1 sorts the level that belongs to the column, any other value the
// files within their groups. A column without an entry in the switch leaves the order as it is.
void ResultGrid::tvwPL_GridColumnTitleClick(int column, int clickValue)
{
    ZxTrap("tvwPL_GridColumnTitleClick", Module, [&] {
        // With fewer than two rows there is at most the root, and nothing to sort.
        if (m_grid.rowCount() < 2)
            return;
        tvwPL->setRedraw(false);
        bool toTop = false;
        // Scrolling waits for the reset that ends the bracket, which would otherwise keep the old top.
        const auto redrawOn = qScopeGuard([&] {
            tvwPL->setRedraw(true);
            if (toTop)
                tvwPL->scrollToTop();
        });
        const ResultCellKeys& k = m_rows.Keys();
        const int32_t mode = m_rows.GroupMode;
        // When the property was a search criterion, the groups themselves are sorted by it.
        // Otherwise files in one group can differ in it, so they are sorted inside their groups.
        auto onGroupsWith = [&](SearchCriterion criterion) {
            return m_parameters.Has(criterion) ? RowLevelGroup : RowLevelFile;
        };
        // Stays in force for column 1 when the groups are named by text, and for its clicks with a
        // value other than 1.
        TitleSort sort{RowLevelGroup, TextKey, SortKind::NaturalText};
        switch (column) {
        case 1:
            // Sizes and dates are sorted by number instead of by the shown text: sizes through the
            // separate sizeG cell, dates through the tree cell, into which AddGroup wrote the date
            // value.
            if (clickValue == 1 && mode == GroupBySize)
                sort = {RowLevelGroup, k.sizeG, SortKind::Numeric};
            else if (clickValue == 1 && (mode == GroupByModified || mode == GroupByCreated))
                sort = {RowLevelGroup, k.Tree, SortKind::Numeric};
            break;
        case 2:
            sort = {RowLevelFile, k.path, SortKind::Text};
            break;
        case 3:
            sort = {RowLevelFile, k.pathA, SortKind::Text};
            break;
        case 4:
            sort = {RowLevelGroup, k.anz, SortKind::Numeric};
            break;
        case 5:
            sort = {RowLevelGroup, k.size, SortKind::Numeric};
            break;
        case 6:
            sort = {onGroupsWith(CriterionModified), k.date, SortKind::Numeric};
            break;
        case 7:
            sort = {onGroupsWith(CriterionCreated), k.dateE, SortKind::Numeric};
            break;
        case 8:
            sort = {onGroupsWith(CriterionAttributes), k.attr2, SortKind::NaturalText};
            break;
        case 9:
            sort = {RowLevelFile, k.owner, SortKind::Text};
            break;
        case 10:
            sort = {RowLevelFile, k.hardlinks, SortKind::Numeric};
            break;
        default:
            return;
        }
        // A level without a sort counts as ascending, so the first click on it sorts descending.
        auto descendingNow = [&](int level) {
            const SortDefinition& current = m_grid.levelStyle(level).sort;
            return !current.empty() && current.front().descending;
        };
        if (clickValue == 1) {
            // The direction belongs to the level, not the column: after a descending sort by
            // column 4, a click on column 1 sorts ascending. Column 5 is the exception. Coming
            // from another column it starts with the largest size, and a second click reverses it.
            const bool descending = (column == 5 && column != m_LastSortColumn) || !descendingNow(sort.level);
            m_grid.levelStyle(sort.level).sort = {SortKey{sort.key, sort.kind, descending}};
            m_grid.sortLevel(sort.level);
        } else {
            // The column's key is kept, but the level is now the files and the comparison natural
            // text, whatever the switch chose.
            sort.level = RowLevelFile;
            m_grid.levelStyle(RowLevelFile).sort = {
                SortKey{sort.key, SortKind::NaturalText, !descendingNow(RowLevelFile)}};
            m_grid.sortLevel(RowLevelFile);
        }
        // Sorting the groups moves every block of rows, so the old selection would end up
        // somewhere out of sight. The root becomes the only highlighted row and the current one,
        // and the view goes to the top.
        if (sort.level == RowLevelGroup) {
            const RowId root = m_grid.firstChild(NoRow);
            clearHighlight();
            m_grid.setHighlighted(root, true);
            m_grid.setCurrentRow(root);
            toTop = true;
        }
        // Redraw is still off here, so the fit leaves it off and the grid is painted once, by the
        // guard.
        Report_Resize_Columns(true);
        m_LastSortColumn = column;
    }, column, clickValue);
}

// The rows that appear may need wider columns. While the host is busy, rows can expand as part of
// a run, and a fit for each of them would be wasted.
void ResultGrid::tvwPL_ItemExpanded(RowId)
{
    if (!m_host.Busy())
        Report_Resize_Columns(true);
}

// The hidden rows may have been the widest, so the columns can become narrower again.
void ResultGrid::tvwPL_ItemCollapsed(RowId)
{
    if (!m_host.Busy())
        Report_Resize_Columns(true);
}
