#pragma once

#include "kit/TreeGridStore.h"

#include <QStyledItemDelegate>

class TreeGridView;

// Draws the cells of a TreeGridView from its store. The tree column lays out, from the left: one
// indent step per level, the +/- box slot, the check picture (levels that have check pictures), the
// row picture (rows that have one) and the text.
class TreeGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct TreeCell {
        QRect button;   // the +/- box; empty for a row without children
        QRect check;    // empty where the level has no check box
        QRect picture;  // empty for a row without a picture
        QRect text;
    };

    explicit TreeGridDelegate(TreeGridView& view);

    // One indent step and the side of every picture slot.
    int step() const;
    int rowHeight() const;
    TreeCell treeCell(RowId row, const QRect& cell) const;
    // The text rectangle of another column's cell, inside its margins.
    QRect textRect(int column, const QRect& cell) const;
    // Whether the row shows a check box in the column: the tree column by its level's check
    // pictures, another column when it is a check-box column.
    bool hasCheckBox(RowId row, int column) const;
    QRect checkRect(int column, const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void drawTreeLines(QPainter* painter, RowId row, const QRect& cell, const TreeCell& layout) const;
    void drawPicture(QPainter* painter, int number, const QRect& target) const;

    TreeGridView& m_view;
};
