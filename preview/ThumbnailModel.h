#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// One picture of a group in the thumbnail grid.
struct ThumbnailRow {
    QPixmap Thumbnail;
    QString Name;         // the file row's text
    QSize Resolution;     // the picture's own size
    int64_t Size = 0;     // bytes
    QString SizeText;     // in the result window's size unit
    QString Folder;       // the full path up to its last "/"
    QString Path;         // the file's full path
};

// The rows of the thumbnail grid: the thumbnail, file name, resolution, size and folder.
class ThumbnailModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Picture, File, Resolution, Size, Folder, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void clear();
    void append(ThumbnailRow row);
    const ThumbnailRow& row(int index) const { return m_rows[size_t(index)]; }
    // Width x height, in pixels.
    static QString ResolutionText(QSize size);

private:
    std::vector<ThumbnailRow> m_rows;
};
