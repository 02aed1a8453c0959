/*
 * Holds the rows of the source-folder grid and serves them to the view. The page changes rows
 * through the named procedures, which wrap each change in the notifications Qt needs to keep
 * selection and painting in step. Edits made by the view arrive in setData, which uses the same
 * setIncluded and then emits checkEdited, so that the page can tell a user's edit from its own. Qt
 * columns count from 0: column 0 is the folder with its check box, column 1 the subfolder check
 * box.
 */
#include "setup/SourceFolderModel.h"

#include "platform/z_System.h"

#include <QHash>
#include <QIcon>
#include <algorithm>

namespace {

QIcon LoadPicture(SourceFolderDrives::DrivePicture picture)
{
    using namespace SourceFolderDrives;
    // The folder picture is the fallback for NoDrive and FolderPicture, which set no name of their
    // own.
    const char* name = "folder";
    switch (picture) {
    case FloppyDrive: name = "media-floppy"; break;
    case FixedDrive: name = "drive-harddisk"; break;
    case OpticalDrive: name = "media-optical"; break;
    case NetworkDrive: name = "folder-remote"; break;
    case RemovableDrive: name = "drive-removable-media"; break;
    case RamDisk: name = "media-flash"; break;
    case NoDrive:
    case FolderPicture: break;
    }
    return QIcon(QStringLiteral(":/setup/icons/%1.png").arg(QLatin1String(name)));
}

// Each picture is read once; the view asks for it on every paint.
const QIcon& PictureIcon(SourceFolderDrives::DrivePicture picture)
{
    static QHash<int, QIcon> icons;
    // The reference points into the hash, and a later insert may move the entries. Copy the icon,
    // as data() does into its QVariant, rather than keep the reference.
    auto found = icons.find(picture);
    if (found == icons.end())
        found = icons.insert(picture, LoadPicture(picture));
    return *found;
}

Qt::CheckState CheckOf(bool on)
{
    return on ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

SourceFolderModel::SourceFolderModel(QObject* parent) : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("lvwOrdnerModel"));
}

std::vector<SourceFolderRow> SourceFolderModel::rows() const
{
    std::vector<SourceFolderRow> rows;
    rows.reserve(m_entries.size());
    for (const SourceFolderGridRow& entry : m_entries)
        rows.push_back(entry.Row);
    return rows;
}

void SourceFolderModel::clear()
{
    // A reset invalidates the indexes held outside the model, so the view loses its selection
    // here.
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void SourceFolderModel::append(const SourceFolderGridRow& entry)
{
    // The new row's number is the count before the insertion, so the range is announced before
    // m_entries grows.
    beginInsertRows({}, count(), count());
    m_entries.push_back(entry);
    endInsertRows();
}

void SourceFolderModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

void SourceFolderModel::setIncluded(int row, bool included)
{
    // at() throws for a row outside the list, so callers pass a row they have just found or
    // counted.
    m_entries.at(size_t(row)).Row.Included = included;
    changed(row, 0);
}

void SourceFolderModel::setSubfolders(int row, bool subfolders)
{
    m_entries.at(size_t(row)).Row.Subfolders = subfolders;
    changed(row, 1);
}

void SourceFolderModel::setPath(int row, const QString& path)
{
    SourceFolderGridRow& entry = m_entries.at(size_t(row));
    entry.Row.Path = path;
    entry.Text = path;
    changed(row, 0);
}

void SourceFolderModel::sortRows()
{
    emit layoutAboutToBeChanged();
    // Persistent indexes, among them those behind the view's selection, must be read while the old
    // order still holds; changePersistentIndexList then moves them along with their rows.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> order(m_entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const SourceFolderRow& x = m_entries[size_t(a)].Row;
        const SourceFolderRow& y = m_entries[size_t(b)].Row;
        // Equal kinds compare by path, case-sensitively, so "/Z" comes before "/a". Rows equal in
        // both keep their order.
        return x.Kind != y.Kind ? x.Kind < y.Kind : x.Path < y.Path;
    });
    std::vector<SourceFolderGridRow> sorted;
    std::vector<int> newRowOf(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_entries[size_t(order[i])]));
        // order maps new to old, newRowOf old to new. With order {2, 0, 1}, old row 2 becomes row
        // 0, so newRowOf is {1, 2, 0}.
        newRowOf[size_t(order[i])] = int(i);
    }
    m_entries = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after << this->index(newRowOf[size_t(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

int SourceFolderModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell of this flat table and has no children; without this the tree view
    // would show nested rows.
    return parent.isValid() ? 0 : count();
}

int SourceFolderModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SourceFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SourceFolderGridRow& entry = m_entries[size_t(index.row())];
    if (index.column() == 1)
        return role == Qt::CheckStateRole ? QVariant(CheckOf(entry.Row.Subfolders)) : QVariant();
    switch (role) {
    case Qt::DisplayRole: return entry.Text;
    case Qt::CheckStateRole: return CheckOf(entry.Row.Included);
    case Qt::DecorationRole: return PictureIcon(entry.Picture);
    case Qt::ToolTipRole:
        // A special folder shows its name, every other row its text; tokens expanded.
        return z_System::ReplaceSystemvariablen(entry.ItemData.isEmpty() ? entry.Text : entry.ItemData);
    default: return {};
    }
}

bool SourceFolderModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Anything other than Qt::Checked, a partial check included, switches the row off. The row is
    // changed before the signal, so a receiver counting the checked rows sees the new state.
    setIncluded(index.row(), value.toInt() == Qt::Checked);
    emit checkEdited(index.row());
    return true;
}

Qt::ItemFlags SourceFolderModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Column 2 turns over on any click of its cell (the page's handler), never by the view itself.
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == 0 ? base | Qt::ItemIsUserCheckable : base;
}

QVariant SourceFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 1)
        return {};
    if (role == Qt::DisplayRole)
        return m_headings[section];
    if (role == Qt::ToolTipRole && section == 1)
        return m_subfoldersTip;
    return {};
}

void SourceFolderModel::setHeadings(const QString& folders, const QString& subfolders, const QString& subfoldersTip)
{
    m_headings[0] = folders;
    m_headings[1] = subfolders;
    m_subfoldersTip = subfoldersTip;
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

void SourceFolderModel::changed(int row, int column)
{
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}
