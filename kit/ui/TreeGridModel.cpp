/*
 * Adapts a tree store to Qt's flat table interface and turns the store's change calls into model
 * signals. The constructor registers the model as the store's listener; the store then announces
 * an insertion or removal and later confirms it, and the model wraps that pair in Qt's begin and
 * end calls. Row and column counts are cached and move on at the confirmation, while cell content
 * is read from the store on request.
 */
#include "kit/ui/TreeGridModel.h"

#include <algorithm>
#include <limits>

namespace {

// Qt counts rows in int, the store in 64 bits. A count of 3,000,000,000 becomes 2,147,483,647, and
// rows beyond that get no model index.
int clampedCount(int64_t count)
{
    return static_cast<int>(std::clamp<int64_t>(count, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// Column 0 gets no section, so a store with 4 columns yields 3 sections; std::max keeps a store
// without columns at 0 instead of -1.
TreeGridModel::TreeGridModel(TreeGridStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_rowCount(clampedCount(store.displayRowCount())),
      m_columnCount(std::max(store.columnCount() - 1, 0))
{
    m_store.setListener(this);
}

TreeGridModel::~TreeGridModel()
{
    // The store must still exist here: it outlives the model.
    m_store.setListener(nullptr);
}

RowId TreeGridModel::rowId(int displayRow) const
{
    if (displayRow < 0 || displayRow >= m_rowCount)
        return NoRow;
    return m_store.displayRowAt(displayRow);
}

QModelIndex TreeGridModel::indexOf(RowId row, int column) const
{
    const int64_t displayRow = m_store.displayRowOf(row);
    if (displayRow < 0 || displayRow >= m_rowCount)
        return {};
    return index(static_cast<int>(displayRow), sectionOf(column));
}

void TreeGridModel::setLocale(const QLocale& locale)
{
    m_locale = locale;
    allRowsChanged();
}

void TreeGridModel::refreshColumns()
{
    const int count = std::max(m_store.columnCount() - 1, 0);
    // Inside a bracket's reset the views learn the new columns when it ends.
    if (m_resetting) {
        m_columnCount = count;
        return;
    }
    // A new column count changes the table's shape and is reported as a reset; with an equal
    // count, refreshing headers and cells is enough.
    if (count != m_columnCount) {
        beginResetModel();
        m_columnCount = count;
        m_rowCount = clampedCount(m_store.displayRowCount());
        endResetModel();
        return;
    }
    if (count > 0)
        emit headerDataChanged(Qt::Horizontal, 0, count - 1);
    allRowsChanged();
}

int TreeGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TreeGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant TreeGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columnCount)
        return {};
    const RowId row = rowId(index.row());
    // A view may ask for a row that the store has already dropped inside a bracket, so liveness is
    // checked before any read.
    if (row == NoRow || !m_store.isLive(row))
        return {};
    const int column = columnOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_store.displayText(row, column, m_locale);
    case Qt::TextAlignmentRole: {
        const int alignment = m_store.column(column).alignment;
        // Alignment 0 means unset: the empty QVariant leaves the choice to the view.
        return alignment == 0 ? QVariant() : QVariant(alignment);
    }
    default:
        return {};
    }
}

QVariant TreeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnDef& def = m_store.column(columnOf(section));
    switch (role) {
    case Qt::DisplayRole:
        return def.title;
    case Qt::ToolTipRole:
        return def.tooltip.isEmpty() ? QVariant() : QVariant(def.tooltip);
    case Qt::TextAlignmentRole:
        return def.alignment == 0 ? QVariant() : QVariant(def.alignment);
    default:
        return {};
    }
}

Qt::ItemFlags TreeGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void TreeGridModel::rowChanged(RowId row)
{
    if (m_resetting || m_columnCount == 0)
        return;
    const int64_t displayRow = m_store.displayRowOf(row);
    if (displayRow < 0 || displayRow >= m_rowCount)
        return;
    const auto r = static_cast<int>(displayRow);
    emit dataChanged(index(r, 0), index(r, m_columnCount - 1));
}

void TreeGridModel::expansionChanged(RowId row)
{
    rowChanged(row);
}

void TreeGridModel::shownRowsInserting(int64_t first, int64_t count)
{
    // The confirming call carries no arguments, so the count is kept for it. Qt wants an inclusive
    // last row: first 5 and count 3 give 5 to 7.
    m_pendingCount = count;
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void TreeGridModel::shownRowsInserted()
{
    // Must come before endInsertRows(), whose rowsInserted signal lets views read rowCount() at
    // once.
    m_rowCount += static_cast<int>(m_pendingCount);
    endInsertRows();
}

void TreeGridModel::shownRowsRemoving(int64_t first, int64_t count)
{
    m_pendingCount = count;
    beginRemoveRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void TreeGridModel::shownRowsRemoved()
{
    m_rowCount -= static_cast<int>(m_pendingCount);
    endRemoveRows();
}

void TreeGridModel::storeResetting()
{
    // Further announcements before storeReset() are ignored, since Qt's begin and end reset calls
    // must pair up.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void TreeGridModel::storeReset()
{
    // A listener set in the middle of a bracket sees only its end.
    if (!m_resetting)
        beginResetModel();
    m_rowCount = clampedCount(m_store.displayRowCount());
    m_columnCount = std::max(m_store.columnCount() - 1, 0);
    // Cleared before endResetModel(), so that changes made by slots of modelReset are signalled
    // normally.
    m_resetting = false;
    endResetModel();
}

void TreeGridModel::allRowsChanged()
{
    if (m_resetting || m_rowCount == 0 || m_columnCount == 0)
        return;
    emit dataChanged(index(0, 0), index(m_rowCount - 1, m_columnCount - 1));
}
