// The geometry of a TreeGridView: every display row has the grid's one row height and the vertical
// scroll bar counts rows, so the row at a point, the rectangle of a cell and what to paint follow
// from the scroll value and the header's sections without anything kept per row.

#include "kit/ui/TreeGridDelegate.h"
#include "kit/ui/TreeGridModel.h"
#include "kit/ui/TreeGridView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

int TreeGridView::rowHeight() const
{
    // Zero or less means not measured yet. The result is at least 1 because the hit test, the page
    // size and painting all divide by it.
    if (m_rowHeight <= 0)
        m_rowHeight = std::max(1, m_delegate->rowHeight());
    return m_rowHeight;
}

void TreeGridView::layoutRows()
{
    updateGeometries();
    viewport()->update();
}

void TreeGridView::updateGeometries()
{
    if (m_layingOut)
        return;
    // Changing the viewport margins resizes the viewport, and the resize event leads back here.
    // The guard turns that nested call into a plain return.
    const QScopedValueRollback guard(m_layingOut, true);
    const int headerHeight =
        m_header->isHidden()
            ? 0
            : std::clamp(m_header->sizeHint().height(), m_header->minimumHeight(), m_header->maximumHeight());
    setViewportMargins(0, headerHeight, 0, 0);
    // Read after the margins are set, so the rectangle already leaves out the strip that the
    // header fills above it.
    const QRect shown = viewport()->geometry();
    m_header->setGeometry(shown.left(), shown.top() - headerHeight, shown.width(), headerHeight);
    // The slot is protected in QHeaderView, so it is called by name.
    QMetaObject::invokeMethod(m_header, "updateGeometries");

    const int rowsShown = std::max(1, shown.height() / rowHeight());
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(rowsShown);
    // The vertical bar counts rows that fit in full: 100 rows in a viewport 410 pixels high with
    // rows of 20 show 20, so the last scroll value is 80. The horizontal bar below counts pixels.
    verticalScrollBar()->setRange(0, std::max(0, m_model->rowCount() - rowsShown));
    horizontalScrollBar()->setSingleStep(std::max(shown.width() / (m_header->count() + 1), 2));
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setRange(0, std::max(0, m_header->length() - shown.width()));
    QAbstractItemView::updateGeometries();
}

void TreeGridView::scrollContentsBy(int dx, int)
{
    // The vertical distance arrives in rows, not pixels, so nothing is shifted on screen; the
    // whole viewport is painted again from the new scroll value.
    if (dx != 0)
        m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

int TreeGridView::horizontalOffset() const
{
    return m_header->offset();
}

int TreeGridView::verticalOffset() const
{
    return verticalScrollBar()->value() * rowHeight();
}

bool TreeGridView::isIndexHidden(const QModelIndex& index) const
{
    return m_header->isSectionHidden(index.column());
}

QRect TreeGridView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_model || isIndexHidden(index))
        return {};
    const int height = rowHeight();
    // With scroll value 5 and height 20, row 7 starts at y = 40. Rows above the top one get a
    // negative y.
    return QRect(m_header->sectionViewportPosition(index.column()),
                 (index.row() - verticalScrollBar()->value()) * height, m_header->sectionSize(index.column()), height);
}

QModelIndex TreeGridView::indexAt(const QPoint& point) const
{
    // Integer division rounds towards zero, so without this test a y of -5 would hit the top row.
    if (point.y() < 0)
        return {};
    // With scroll value 5 and height 20, y = 47 gives 5 + 2 = row 7.
    const int64_t row = int64_t{verticalScrollBar()->value()} + point.y() / rowHeight();
    const int section = m_header->logicalIndexAt(point.x());
    if (row >= m_model->rowCount() || section < 0)
        return {};
    return m_model->index(static_cast<int>(row), section);
}

void TreeGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != m_model)
        return;
    // A pending layout is carried out first, because the page step and the ranges used below come
    // from it.
    executeDelayedItemsLayout();
    QScrollBar* rows = verticalScrollBar();
    const int row = index.row();
    const int shown = rows->pageStep();
    switch (hint) {
    case PositionAtTop:
        rows->setValue(row);
        break;
    case PositionAtBottom:
        // Row 50 with 20 rows shown gives 31, so rows 31 to 50 are visible. The scroll bar itself
        // limits values outside its range.
        rows->setValue(row - shown + 1);
        break;
    case PositionAtCenter:
        rows->setValue(row - shown / 2);
        break;
    case EnsureVisible:
        if (row < rows->value())
            rows->setValue(row);
        else if (row >= rows->value() + shown)
            rows->setValue(row - shown + 1);
        break;
    }
    if (isIndexHidden(index))
        return;
    const int width = viewport()->width();
    // Counted from the start of the first column, without the scroll offset, and so directly
    // usable as a scroll value.
    const int position = m_header->sectionPosition(index.column());
    const int cellWidth = m_header->sectionSize(index.column());
    if (hint == PositionAtCenter)
        horizontalScrollBar()->setValue(position - (width - cellWidth) / 2);
    else if (position < horizontalOffset() || cellWidth > width)
        horizontalScrollBar()->setValue(position);
    else if (position - horizontalOffset() + cellWidth > width)
        horizontalScrollBar()->setValue(position - width + cellWidth);
}

// Keys move the current row in keyPressEvent, on the store's numbering.
QModelIndex TreeGridView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    return {};
}

// The highlight lives in the store; Qt's selection stays empty.
void TreeGridView::setSelection(const QRect&, QItemSelectionModel::SelectionFlags) {}

QRegion TreeGridView::visualRegionForSelection(const QItemSelection&) const
{
    return {};
}

void TreeGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int height = rowHeight();
    const int top = verticalScrollBar()->value();
    // Rows touched in part are painted too: with top row 5, height 20 and an area from y = 30 to
    // 69, rows 6 to 8 are drawn. In an empty grid last is -1 and the loop does not run.
    const int first = top + std::max(0, area.top()) / height;
    const int last = static_cast<int>(std::min<int64_t>(m_model->rowCount() - 1, int64_t{top} + area.bottom() / height));
    struct Section {
        int logical, x, width;
    };
    // The visible columns that meet the area are gathered once, in the order shown on screen, and
    // reused for every row.
    std::vector<Section> sections;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        const int x = m_header->sectionViewportPosition(logical);
        const int width = m_header->sectionSize(logical);
        if (!m_header->isSectionHidden(logical) && width > 0 && x <= area.right() && x + width > area.left())
            sections.push_back({logical, x, width});
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Without the focus no row matches, so no frame is drawn.
    const RowId current = hasFocus() ? m_store.currentRow() : NoRow;
    for (int row = first; row <= last; ++row) {
        const int y = (row - top) * height;
        for (const Section& section : sections) {
            option.rect = QRect(section.x, y, section.width, height);
            m_delegate->paint(&painter, option, m_model->index(row, section.logical));
        }
        // The focus frame goes round the whole current row.
        if (current != NoRow && m_model->rowId(row) == current) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // Starts left of the viewport by the scroll offset, so the frame's sides stay at the
            // ends of the columns and scroll with them.
            focus.rect = QRect(-horizontalOffset(), y, m_header->length(), height);
            focus.backgroundColor = palette().color(QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}
