#pragma once

#include "kit/TreeGridStore.h"

#include <QAbstractTableModel>
#include <QLocale>

// The flat Qt model over a TreeGridStore: one model row per shown row (the top-level rows and the
// children of expanded rows), in display order, mapped to RowIds through the store's display
// numbering. Grid columns are numbered from 1 (column 0 is never shown): Qt section = column - 1.
// Outside a redraw bracket each store change gives its exact row signals; a bracket gives one
// reset, begun at its first structural change and ended when redraw is on again. Data is always
// read from the live store by RowId, so a query in the middle of a bracket is harmless.
class TreeGridModel : public QAbstractTableModel, private TreeGridListener {
    Q_OBJECT
public:
    explicit TreeGridModel(TreeGridStore& store, QObject* parent = nullptr);
    ~TreeGridModel() override;

    TreeGridStore& store() const { return m_store; }
    static int sectionOf(int column) { return column - 1; }
    static int columnOf(int section) { return section + 1; }

    // NoRow when the display row shows nothing.
    RowId rowId(int displayRow) const;
    RowId rowId(const QModelIndex& index) const { return index.isValid() ? rowId(index.row()) : NoRow; }
    // The model index of a row in a grid column; invalid when the row is not shown.
    QModelIndex indexOf(RowId row, int column = 1) const;

    void setLocale(const QLocale& locale);
    const QLocale& locale() const { return m_locale; }
    // Tells the views that the store's column definitions changed (titles, count, alignment).
    void refreshColumns();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rowChanged(RowId row) override;
    void expansionChanged(RowId row) override;
    void shownRowsInserting(int64_t first, int64_t count) override;
    void shownRowsInserted() override;
    void shownRowsRemoving(int64_t first, int64_t count) override;
    void shownRowsRemoved() override;
    void storeResetting() override;
    void storeReset() override;
    void allRowsChanged() override;

    TreeGridStore& m_store;
    QLocale m_locale;
    // The row and column counts the views were last told; the store may already be ahead of them
    // between an announcement and its confirmation.
    int m_rowCount = 0;
    int m_columnCount = 0;
    int64_t m_pendingCount = 0;
    bool m_resetting = false;
};
