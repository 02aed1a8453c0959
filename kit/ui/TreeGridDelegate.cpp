/*
 * Paints the cells of a tree grid from the view's store, with column 1 holding the tree. paint
 * fills the background and then either asks treeCell where the button, check box, picture and text
 * go, or treats the cell as a box or plain text. treeCell, checkRect and textRect only compute
 * rectangles, and an empty rectangle means that the part is absent. The delegate keeps no state
 * beyond its reference to the view, so colours, fonts and pictures are looked up anew for each
 * cell.
 */
#include "kit/ui/TreeGridDelegate.h"

#include "kit/ui/TreeGridModel.h"
#include "kit/ui/TreeGridPictures.h"
#include "kit/ui/TreeGridView.h"

#include <QPainter>

namespace {

constexpr int PictureSide = 16;

}  // namespace

TreeGridDelegate::TreeGridDelegate(TreeGridView& view) : QStyledItemDelegate(&view), m_view(view) {}

int TreeGridDelegate::rowHeight() const
{
    // Measured in bold so that a row needs no more height when its font turns bold. A bold height
    // of 15 gives 19, while 12 gives the minimum of 18 that a picture needs.
    QFont bold = m_view.font();
    bold.setBold(true);
    return std::max(PictureSide + 2, QFontMetrics(bold).height() + 4);
}

int TreeGridDelegate::step() const
{
    return PictureSide + 2;
}

// Places the parts from left to right in slots of 18 pixels. At level 1 with the cell starting at
// 0, the button is at 19, the check box at 36, the picture at 54, and the text begins at 72 plus
// its margin.
TreeGridDelegate::TreeCell TreeGridDelegate::treeCell(RowId row, const QRect& cell) const
{
    const TreeGridStore& store = m_view.store();
    TreeCell layout;
    const int unit = step();
    const int middle = cell.top() + (cell.height() - PictureSide) / 2;
    int x = cell.left() + store.level(row) * unit;
    if (store.childCount(row) > 0)
        layout.button = QRect(x + (unit - PictureSide) / 2, middle, PictureSide, PictureSide);
    // The button slot is used up even without children, so siblings with and without a button line
    // up.
    x += unit;
    if (hasCheckBox(row, 1)) {
        layout.check = QRect(x, middle, PictureSide, PictureSide);
        x += unit;
    }
    if (store.picture(row) >= 0) {
        layout.picture = QRect(x, middle, PictureSide, PictureSide);
        x += unit;
    }
    const ColumnDef& def = store.column(1);
    layout.text = QRect(QPoint(x + def.marginLeft, cell.top()), QPoint(cell.right() - def.marginRight, cell.bottom()));
    return layout;
}

QRect TreeGridDelegate::textRect(int column, const QRect& cell) const
{
    const ColumnDef& def = m_view.store().column(column);
    return cell.adjusted(def.marginLeft, 0, -def.marginRight, 0);
}

bool TreeGridDelegate::hasCheckBox(RowId row, int column) const
{
    const TreeGridStore& store = m_view.store();
    // In the tree column the level style decides, and a negative first picture means no box. Other
    // columns follow their own definition, with the count tested before the column is read.
    if (column == 1)
        return store.levelStyle(store.level(row)).checkPictures[0] >= 0;
    return column < store.columnCount() && store.column(column).checkBox;
}

QRect TreeGridDelegate::checkRect(int column, const QRect& cell) const
{
    // The box starts where text would, after the left margin, and is centred in the height of the
    // row.
    const QRect text = textRect(column, cell);
    return QRect(text.left(), cell.top() + (cell.height() - PictureSide) / 2, PictureSide, PictureSide);
}

void TreeGridDelegate::drawPicture(QPainter* painter, int number, const QRect& target) const
{
    const QPixmap picture = m_view.picture(number);
    // A number without a picture leaves its place blank. Pictures of another size are scaled to
    // the target.
    if (!picture.isNull())
        painter->drawPixmap(target, picture);
}

void TreeGridDelegate::drawTreeLines(QPainter* painter, RowId row, const QRect& cell, const TreeCell& layout) const
{
    const TreeGridStore& store = m_view.store();
    const int unit = step();
    const int level = store.level(row);
    QPen pen(m_view.palette().color(QPalette::Mid));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    const int midY = cell.top() + cell.height() / 2;
    // The row's own connector: up to its parent or previous sibling, down to its next sibling.
    const int ownX = cell.left() + level * unit + unit / 2;
    const bool hasParent = store.parent(row) != NoRow;
    const bool hasNext = store.nextSibling(row) != NoRow;
    const bool hasPrevious = store.previousSibling(row) != NoRow;
    // With a button the lines stop at its edges; without one they meet in the middle of the row.
    const int top = layout.button.isEmpty() ? midY : layout.button.top();
    const int bottom = layout.button.isEmpty() ? midY : layout.button.bottom();
    if (hasParent || hasPrevious)
        painter->drawLine(ownX, cell.top(), ownX, top);
    if (hasNext)
        painter->drawLine(ownX, bottom, ownX, cell.bottom());
    // Ends one pixel before the next slot: at level 1 with the cell starting at 0, that is 35.
    const int lineEnd = cell.left() + (level + 1) * unit - 1;
    painter->drawLine(layout.button.isEmpty() ? ownX : layout.button.right(), midY, lineEnd, midY);
    // The lines of the ancestors that have further siblings below.
    RowId up = store.parent(row);
    // The level and the ancestor move up together, so each line falls in its ancestor's own slot.
    // An ancestor that is the last of its siblings gets none, as nothing follows below it.
    for (int at = level - 1; at >= 0 && up != NoRow; --at, up = store.parent(up)) {
        if (store.nextSibling(up) == NoRow)
            continue;
        const int x = cell.left() + at * unit + unit / 2;
        painter->drawLine(x, cell.top(), x, cell.bottom());
    }
}

void TreeGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TreeGridModel& model = m_view.gridModel();
    const RowId row = model.rowId(index);
    // An index may outlive its row; leaving here, before save, keeps the painter's state balanced.
    if (row == NoRow || !m_view.store().isLive(row))
        return;
    const TreeGridStore& store = m_view.store();
    const int column = TreeGridModel::columnOf(index.column());
    const LevelStyle& level = store.levelStyle(store.level(row));
    const QRect cell = option.rect;
    const bool highlighted = store.highlighted(row);
    const QPalette::ColorGroup group = m_view.hasFocus() ? QPalette::Active : QPalette::Inactive;

    painter->save();
    // The highlight wins over the row's own colour, and that over the colour of the level. With
    // none of them nothing is filled.
    if (highlighted)
        painter->fillRect(cell, m_view.palette().color(group, QPalette::Highlight));
    else if (const std::optional<OleColor> back = store.backColor(row) ? store.backColor(row) : level.back)
        painter->fillRect(cell, fromOle(*back));

    QColor textColour = m_view.palette().color(group, QPalette::Text);
    if (highlighted)
        textColour = m_view.palette().color(group, QPalette::HighlightedText);
    else if (const std::optional<OleColor> fore = store.foreColor(row) ? store.foreColor(row) : level.fore)
        textColour = fromOle(*fore);

    QRect text;
    if (column == 1) {
        const TreeCell layout = treeCell(row, cell);
        // Drawn first, so that the button and pictures lie on top of the lines.
        drawTreeLines(painter, row, cell, layout);
        if (!layout.button.isEmpty())
            drawPicture(painter, store.expanded(row) ? m_view.expandedPicture() : m_view.collapsedPicture(),
                        layout.button);
        // The clamp keeps the picture index within 0 to 2, so a check value of 5 draws picture 2.
        if (!layout.check.isEmpty())
            drawPicture(painter, level.checkPictures[std::clamp(store.check(row), 0, 2)], layout.check);
        if (!layout.picture.isEmpty())
            drawPicture(painter, store.picture(row), layout.picture);
        text = layout.text;
    } else if (hasCheckBox(row, column)) {
        // Any nonzero value counts as checked; one that does not convert to a number gives 0,
        // unchecked.
        const int value = store.cell(row, store.column(column).key).toInt() != 0 ? 1 : 0;
        drawPicture(painter, store.levelStyle(store.level(row)).checkPictures[value], checkRect(column, cell));
        // This early exit has to undo the save itself. A box cell shows no text.
        painter->restore();
        return;
    } else {
        text = textRect(column, cell);
    }

    const QString shown = store.displayText(row, column, model.locale());
    if (!shown.isEmpty()) {
        // The font must be set before eliding, because fontMetrics measures with the painter's
        // current font. The pen is set here because drawTreeLines leaves its dotted one behind.
        painter->setFont(m_view.rowFont(row));
        painter->setPen(textColour);
        const int alignment = store.column(column).alignment;
        // An alignment of 0 means none was set and falls back to left and vertically centred.
        const Qt::Alignment align = alignment == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment(alignment);
        const QString elided = painter->fontMetrics().elidedText(shown, Qt::ElideRight, text.width());
        painter->drawText(text, static_cast<int>(align | Qt::TextSingleLine), elided);
    }
    painter->restore();
}
