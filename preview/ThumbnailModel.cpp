/*
 * Serves the thumbnail rows to a table view as a flat, read-only list. Rows are appended one at a
 * time or cleared together, each change wrapped in the notifications the view relies on. Cell
 * texts are prepared by whoever appends the row, except the resolution, which is formatted on
 * request.
 */
#include "preview/ThumbnailModel.h"

#include "core/z_Translate.h"

using z_Translate::TL;

int ThumbnailModel::rowCount(const QModelIndex& parent) const
{
    // Table items have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ThumbnailModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ThumbnailModel::ResolutionText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Answers three roles: the picture as decoration, right alignment for sizes, and the display text.
// The picture column has no display text, so its cell holds the image alone.
QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ThumbnailRow& row = m_rows[size_t(index.row())];
    if (role == Qt::DecorationRole && index.column() == Picture)
        return row.Thumbnail;
    if (role == Qt::TextAlignmentRole && index.column() == Size)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case File:
        return row.Name;
    case Resolution:
        return ResolutionText(row.Resolution);
    case Size:
        return row.SizeText;
    case Folder:
        return row.Folder;
    default:
        return {};
    }
}

QVariant ThumbnailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Picture:
        return TL(4080, u"Bild"_qs);
    case File:
        return TL(4081, u"Datei"_qs);
    case Resolution:
        return TL(4082, u"Auflösung"_qs);
    case Size:
        return TL(4084, u"Größe"_qs);
    case Folder:
        return TL(4083, u"Ordner"_qs);
    default:
        return {};
    }
}

void ThumbnailModel::clear()
{
    // The reset makes views drop their indexes and selection, which would otherwise point to rows
    // that are gone.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// Appending may move the stored rows, so a reference obtained from row() must not be kept across
// it.
void ThumbnailModel::append(ThumbnailRow row)
{
    // Taken before the insertion: the new row's index equals the old count, and beginInsertRows()
    // must be told while the model is still unchanged.
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
}
