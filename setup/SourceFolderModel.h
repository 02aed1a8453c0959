#pragma once

#include "persistence/SetupSettings.h"
#include "setup/SourceFolderDrives.h"

#include <QAbstractTableModel>
#include <vector>

// One row of lvwOrdner: the stored row and what only the grid shows.
struct SourceFolderGridRow {
    SourceFolderRow Row;
    QString Text;      // drive caption, or the folder path as given
    QString ItemData;  // a special folder's display name
    SourceFolderDrives::DrivePicture Picture = SourceFolderDrives::FolderPicture;
};

// The rows of the source-folder grid: column 1 the row's picture, check box and text, column 2 the
// "Unterordner" check box. The page changes rows through its procedures; the view's own check
// handling of column 1 reports through checkEdited.
class SourceFolderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SourceFolderModel(QObject* parent = nullptr);

    const std::vector<SourceFolderGridRow>& entries() const { return m_entries; }
    const SourceFolderGridRow& entry(int row) const { return m_entries.at(size_t(row)); }
    int count() const { return int(m_entries.size()); }
    // The stored rows, in grid order.
    std::vector<SourceFolderRow> rows() const;

    void clear();
    void append(const SourceFolderGridRow& entry);
    void remove(int row);
    void setIncluded(int row, bool included);
    void setSubfolders(int row, bool subfolders);
    // A folder row's text and path together.
    void setPath(int row, const QString& path);
    // The order of Ordner_SortList: drive rows first, then by path.
    void sortRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The headings and their tooltips, set by the page's translation.
    void setHeadings(const QString& folders, const QString& subfolders, const QString& subfoldersTip);

signals:
    // The user turned a row's check box over in the view.
    void checkEdited(int row);

private:
    void changed(int row, int column);

    std::vector<SourceFolderGridRow> m_entries;
    QString m_headings[2];
    QString m_subfoldersTip;
};
