/*
 * Ties a tree store, its Qt model, a delegate and a header together into an interactive grid.
 * Mouse and key events are resolved to a row and an area, change the store, and are reported to
 * the owner through the optional callbacks in m_handlers. The store's changes come back as model
 * signals, which lead to a new layout or a repaint. Column widths and visibility live in both the
 * store and the header, and the methods here keep the two in step. Fonts and fitted column widths
 * are cached and must be dropped when the widget font or the styles change.
 */
#include "kit/ui/TreeGridView.h"

#include "kit/ui/TreeGridDelegate.h"
#include "kit/ui/TreeGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

namespace {

// Clearing one by one is cheaper than a pass over every row while few rows are highlighted.
constexpr uint32_t FewHighlights = 512;

}  // namespace

// The model is built before the header and attached to both the view and the header, so the two
// share the same sections. The header's signals are connected after its setup, so the setup calls
// do not trigger a layout.
TreeGridView::TreeGridView(TreeGridStore& store, QWidget* parent)
    : QAbstractItemView(parent), m_store(store), m_model(new TreeGridModel(store, this)),
      m_delegate(new TreeGridDelegate(*this)), m_header(new QHeaderView(Qt::Horizontal, this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    // Without tracking, Qt sends move events only while a button is held, and the mouseMove
    // handler would miss plain hovering.
    setMouseTracking(true);
    setAcceptDrops(true);
    m_header->setModel(m_model);
    m_header->setSectionsMovable(true);
    // Keeps the tree column at the left edge while the other columns can be dragged.
    m_header->setFirstSectionMovable(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(false);
    m_header->setStretchLastSection(false);
    // The second argument tells a plain title click (1) from one with Ctrl held (2).
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_handlers.columnTitleClick)
            m_handlers.columnTitleClick(TreeGridModel::columnOf(section),
                                        (QApplication::keyboardModifiers() & Qt::ControlModifier) ? 2 : 1);
    });
    // Hiding a section also arrives here, with size 0. That size is not stored, so the column gets
    // its former width back when shown again.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        const int column = TreeGridModel::columnOf(section);
        if (size > 0 && column < m_store.columnCount())
            m_store.column(column).width = size;
        layoutRows();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, &TreeGridView::layoutRows);
    connect(m_header, &QHeaderView::sectionCountChanged, this, &TreeGridView::layoutRows);
    connect(m_header, &QHeaderView::geometriesChanged, this, &TreeGridView::updateGeometries);
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int section) { fitColumn(TreeGridModel::columnOf(section)); });
    for (const auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, rowsChanged, this, &TreeGridView::layoutRows);
    // The top row is noted before the reset and looked up again after it, so the scroll position
    // follows the row rather than its number.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &TreeGridView::rememberTop);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TreeGridView::restoreTop);
}

// The header and the model are children, destroyed after this part of the view is gone: they must
// not reach it on their way out.
TreeGridView::~TreeGridView()
{
    m_header->disconnect(this);
    m_model->disconnect(this);
}

// ---- redraw and layout ----------------------------------------------------------------------------

void TreeGridView::setRedraw(bool on)
{
    // Painting stops before the store goes quiet, so no half-changed state is drawn.
    if (!on) {
        setUpdatesEnabled(false);
        m_store.setRedraw(false);
        return;
    }
    // The store comes first: ending its bracket may reset the model and scroll, and that should
    // finish while updates are still off. The explicit update() then covers changes of content
    // that caused no reset.
    m_store.setRedraw(true);
    setUpdatesEnabled(true);
    viewport()->update();
}

bool TreeGridView::redraw() const
{
    return m_store.redraw();
}

void TreeGridView::rememberTop()
{
    // Scrolling is per item, so the scroll bar's value serves as a display row. The RowId is kept
    // because display numbers may differ after the reset.
    m_topBeforeReset = m_model->rowId(verticalScrollBar()->value());
}

void TreeGridView::restoreTop()
{
    // Layout must run first, so that scrolling works with the new row count. If the former top row
    // was deleted or now sits under a collapsed parent, the view falls back to showing the current
    // row.
    layoutRows();
    const RowId top = m_topBeforeReset;
    m_topBeforeReset = NoRow;
    const QModelIndex index = top != NoRow && m_store.isLive(top) ? m_model->indexOf(top) : QModelIndex();
    if (index.isValid())
        scrollTo(index, PositionAtTop);
    else
        scrollToRow(m_store.currentRow());
}

void TreeGridView::relayout()
{
    // A cached fit does not record the font it was measured with, so it has to be dropped here
    // together with the fonts.
    m_rowHeight = 0;
    m_fonts.clear();
    m_fits.clear();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void TreeGridView::changeEvent(QEvent* event)
{
    // The cached fonts are copies of the widget font with size and weight applied, and the fits
    // were measured with them. They are cleared before the base class reacts, so its handling
    // cannot pick up old values.
    if (event->type() == QEvent::FontChange) {
        m_rowHeight = 0;
        m_fonts.clear();
        m_fits.clear();
    }
    QAbstractItemView::changeEvent(event);
}

// Rows are flat and of one height, so a change never moves anything: repainting is all there is to
// do. The item view's own handling walks every changed row, which costs seconds for a change of all rows.
void TreeGridView::dataChanged(const QModelIndex&, const QModelIndex&, const QList<int>&)
{
    viewport()->update();
}

// Combines three sources: the size comes from the row's named style if it sets one, else from the
// level style, else from the widget font. Bold applies as soon as the row, its level or its named
// style asks for it.
QFont TreeGridView::rowFont(RowId row) const
{
    const LevelStyle& level = m_store.levelStyle(m_store.level(row));
    double size = 0;
    bool bold = m_store.bold(row) || level.bold;
    if (const int style = m_store.rowStyle(row); style > 0) {
        const NamedStyle& named = m_store.namedStyle(style);
        size = named.fontSize;
        bold = bold || named.bold;
    }
    if (size <= 0)
        size = level.fontSize;
    // The cache key holds the size in quarter points, with the lowest bit for bold: 9.75 bold
    // gives 39 * 2 + 1 = 79. Sizes within the same quarter point share an entry. Size 0, the
    // widget's own, gives key 0 or 1.
    const int key = static_cast<int>(size * 4) * 2 + (bold ? 1 : 0);
    const auto found = m_fonts.constFind(key);
    if (found != m_fonts.constEnd())
        return found.value();
    QFont font = this->font();
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(bold);
    m_fonts.insert(key, font);
    return font;
}

// ---- columns ---------------------------------------------------------------------------------------

void TreeGridView::applyColumns()
{
    // The model must announce its columns first, since the header needs the sections before they
    // can be resized or hidden.
    m_model->refreshColumns();
    for (int column = 1; column < m_store.columnCount(); ++column) {
        const ColumnDef& def = m_store.column(column);
        const int section = TreeGridModel::sectionOf(column);
        // A width of 0 or less counts as not set and leaves the section as the header has it.
        if (def.width > 0)
            header()->resizeSection(section, def.width);
        header()->setSectionHidden(section, !def.visible);
    }
}

void TreeGridView::setColumnVisible(int column, bool visible)
{
    // Column 0 has no section, so valid grid columns start at 1; other numbers are ignored.
    if (column < 1 || column >= m_store.columnCount())
        return;
    m_store.column(column).visible = visible;
    header()->setSectionHidden(TreeGridModel::sectionOf(column), !visible);
}

bool TreeGridView::columnVisible(int column) const
{
    return column >= 1 && column < m_store.columnCount() && m_store.column(column).visible;
}

void TreeGridView::setColumnWidth(int column, int width)
{
    if (column < 1 || column >= m_store.columnCount())
        return;
    // Stored directly as well, because resizing a hidden section emits no sectionResized that
    // would carry the width back.
    m_store.column(column).width = width;
    header()->resizeSection(TreeGridModel::sectionOf(column), width);
}

int TreeGridView::columnWidth(int column) const
{
    if (column < 1 || column >= m_store.columnCount())
        return 0;
    // A hidden section reports size 0; the stored width answers for it.
    const int shown = header()->sectionSize(TreeGridModel::sectionOf(column));
    return shown > 0 ? shown : m_store.column(column).width;
}

// Sizes a column to its title and content. Only the rows that the store proposes as widest are
// measured, not the whole column, and the result is cached per column.
void TreeGridView::fitColumn(int column)
{
    if (column < 1 || column >= m_store.columnCount())
        return;
    const ColumnDef& def = m_store.column(column);
    const auto fitted = m_fits.constFind(column);
    // The cached width holds while the content version, key, format, title and locale are the
    // same, as each of them can change the text that was measured.
    if (fitted != m_fits.constEnd() && fitted->version == m_store.contentVersion() && fitted->key == def.key &&
        fitted->format == def.format.pattern() && fitted->title == def.title &&
        fitted->locale == m_model->locale().name()) {
        setColumnWidth(column, fitted->width);
        return;
    }
    // Starts from the width the title needs, so a column with short or no content still shows its
    // title.
    int width = header()->fontMetrics().horizontalAdvance(def.title) + def.marginLeft + def.marginRight +
                2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header()) + 4;
    const int height = rowHeight();
    for (const RowId row : m_store.widestTextRows(column, 50)) {
        const QString text = m_store.displayText(row, column, m_model->locale());
        // Measured with the row's own font, since a bold or larger row can need more room than a
        // longer text in a plain one.
        int needed = QFontMetrics(rowFont(row)).horizontalAdvance(text) + def.marginRight;
        // With the cell placed at x = 0, the left edge of the text equals the space taken by
        // indent, box and pictures. If the text starts at 52, is 80 wide and the right margin is
        // 4, the row needs 136, and 138 with the slack added below.
        if (column == 1)
            needed += m_delegate->treeCell(row, QRect(0, 0, 0, height)).text.left();
        else
            needed += def.marginLeft + (def.checkBox ? m_delegate->step() : 0);
        width = std::max(width, needed + 2);
    }
    m_fits.insert(column,
                  Fit{m_store.contentVersion(), def.key, def.format.pattern(), def.title, m_model->locale().name(), width});
    setColumnWidth(column, width);
}

int TreeGridView::columnAt(int x) const
{
    // The logical index is used, so a column keeps its number after the user drags it elsewhere.
    // Beyond the last section the header gives -1, which becomes column 0.
    const int section = header()->logicalIndexAt(x);
    return section < 0 ? 0 : TreeGridModel::columnOf(section);
}

// ---- pictures --------------------------------------------------------------------------------------

void TreeGridView::setPicture(int number, const QPixmap& picture)
{
    m_pictures.insert(number, picture);
    viewport()->update();
}

void TreeGridView::setTreeButtonPictures(int collapsed, int expanded)
{
    m_collapsedPicture = collapsed;
    m_expandedPicture = expanded;
    viewport()->update();
}

// ---- current row, expansion ------------------------------------------------------------------------

void TreeGridView::setCurrentRow(RowId row)
{
    m_store.setCurrentRow(row);
    scrollToRow(row);
}

void TreeGridView::setExpanded(RowId row, bool expanded)
{
    // Returning on an unchanged state means the handlers hear of real changes only. They are
    // called after the store has changed and so read the new state.
    if (!m_store.isLive(row) || m_store.expanded(row) == expanded)
        return;
    m_store.setExpanded(row, expanded);
    const auto& notify = expanded ? m_handlers.expanded : m_handlers.collapsed;
    if (notify)
        notify(row);
}

void TreeGridView::toggleExpanded(RowId row)
{
    // A row without children has nothing to open, so neither store nor handlers are touched.
    if (m_store.childCount(row) > 0)
        setExpanded(row, !m_store.expanded(row));
}

void TreeGridView::scrollToRow(RowId row)
{
    if (row == NoRow || !m_store.isLive(row))
        return;
    // A row under a collapsed parent has no index; its ancestors are not opened for it.
    const QModelIndex index = m_model->indexOf(row);
    if (index.isValid())
        scrollTo(index);
}

RowId TreeGridView::firstVisibleRow() const
{
    return m_model->rowId(verticalScrollBar()->value());
}

// ---- hit tests -------------------------------------------------------------------------------------

TreeGridView::Hit TreeGridView::hitTest(QPoint point) const
{
    Hit hit;
    // Set before the row is known, so a point below the last row still names its column.
    // mousePressEvent() relies on this to report clicks on empty space.
    hit.column = columnAt(point.x());
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return hit;
    hit.row = m_model->rowId(index.row());
    if (hit.row == NoRow)
        return hit;
    hit.displayRow = index.row();
    hit.column = TreeGridModel::columnOf(index.column());
    hit.area = Area::Cell;
    const QRect cell = visualRect(index);
    // Boxes and pictures are tested before the indent, since they too lie left of the text. The
    // text's left margin counts as part of the cell: with the text at 60 and a margin of 4, x = 55
    // is indent and x = 56 is cell.
    if (hit.column == 1) {
        const TreeGridDelegate::TreeCell layout = m_delegate->treeCell(hit.row, cell);
        if (layout.button.contains(point))
            hit.area = Area::TreeButton;
        else if (layout.check.contains(point))
            hit.area = Area::CheckBox;
        else if (layout.picture.contains(point))
            hit.area = Area::Picture;
        else if (point.x() < layout.text.left() - m_store.column(1).marginLeft)
            hit.area = Area::Indent;
    } else if (m_delegate->hasCheckBox(hit.row, hit.column) && m_delegate->checkRect(hit.column, cell).contains(point)) {
        hit.area = Area::CheckBox;
    }
    return hit;
}

QRect TreeGridView::areaRect(RowId row, Area area) const
{
    // The index is taken in column 1, so the areas are those of the tree column. Area::Cell gives
    // the text part alone, and Area::Indent gives an empty rectangle.
    const QModelIndex index = m_model->indexOf(row);
    if (!index.isValid())
        return {};
    const QRect cell = visualRect(index);
    const TreeGridDelegate::TreeCell layout = m_delegate->treeCell(row, cell);
    switch (area) {
    case Area::TreeButton:
        return layout.button;
    case Area::CheckBox:
        return layout.check;
    case Area::Picture:
        return layout.picture;
    case Area::Cell:
        return layout.text;
    default:
        return {};
    }
}

// ---- codes -----------------------------------------------------------------------------------------

int TreeGridView::keyCode(int key)
{
    // Qt's values for letters and digits equal their ASCII codes and pass through unchanged. The
    // other results match Windows virtual-key codes, for example F5 = 112 + 4 = 116. Keys without
    // a mapping give 0, which the key events treat as nothing to report.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    default:
        return 0;
    }
}

int TreeGridView::shiftBits(Qt::KeyboardModifiers modifiers)
{
    // One bit per modifier, so combinations add up: Ctrl with Alt gives 2 + 4 = 6.
    return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0) |
           ((modifiers & Qt::AltModifier) ? 4 : 0);
}

int TreeGridView::buttonCode(Qt::MouseButton button)
{
    // The codes are separate bits, which lets mouseMoveEvent() combine several held buttons into
    // one number.
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// ---- highlight -------------------------------------------------------------------------------------

void TreeGridView::clearHighlight()
{
    // With up to 512 highlighted rows each is cleared by itself; beyond that a single call clears
    // the whole store.
    const uint32_t count = m_store.highlightedCount();
    if (count > FewHighlights) {
        m_store.setAllHighlighted(false);
        return;
    }
    // Runs from the last index down because each call shortens the list being read; counting up
    // would skip entries.
    for (uint32_t k = count; k-- > 0;)
        m_store.setHighlighted(m_store.highlightedAt(k), false);
}

void TreeGridView::highlightRange(RowId from, RowId to, bool keepOthers)
{
    // Works on display rows, so rows hidden under collapsed parents stay out of the range. A
    // hidden target does nothing; a hidden start shrinks the range to the target row. From row 7
    // to row 3 the ends are swapped and 3 to 7 is highlighted.
    int64_t first = m_store.displayRowOf(from);
    int64_t last = m_store.displayRowOf(to);
    if (last < 0)
        return;
    if (first < 0)
        first = last;
    if (first > last)
        std::swap(first, last);
    // One repaint for the whole range: a content-only bracket ends without a reset.
    const bool redrawWas = m_store.redraw();
    // The former state is kept, so a caller that has already switched redraw off does not get it
    // switched on again here.
    m_store.setRedraw(false);
    if (!keepOthers)
        clearHighlight();
    for (int64_t displayRow = first; displayRow <= last; ++displayRow)
        m_store.setHighlighted(m_store.displayRowAt(displayRow), true);
    if (redrawWas)
        m_store.setRedraw(true);
}

void TreeGridView::clickSelect(RowId row, Qt::KeyboardModifiers modifiers)
{
    // Shift extends from the anchor, which stays put: after a click on row 3, Shift-click on 7
    // highlights 3 to 7, and Shift-click on 1 then gives 1 to 3. Without a live anchor the current
    // row serves, and without that the clicked row. Ctrl held as well keeps the other highlights.
    if (modifiers & Qt::ShiftModifier) {
        const RowId anchor = m_anchor != NoRow && m_store.isLive(m_anchor) ? m_anchor : m_store.currentRow();
        highlightRange(anchor != NoRow ? anchor : row, row, modifiers & Qt::ControlModifier);
        if (m_anchor == NoRow)
            m_anchor = anchor != NoRow ? anchor : row;
    } else if (modifiers & Qt::ControlModifier) {
        // Ctrl alone flips this one row and makes it the anchor for a later Shift-click.
        m_store.setHighlighted(row, !m_store.highlighted(row));
        m_anchor = row;
    } else {
        clearHighlight();
        m_store.setHighlighted(row, true);
        m_anchor = row;
    }
    // Goes straight to the store rather than through this class's setCurrentRow(), so a click does
    // not scroll the view.
    m_store.setCurrentRow(row);
}

void TreeGridView::moveCurrent(RowId target, Qt::KeyboardModifiers modifiers)
{
    if (target == NoRow)
        return;
    // The keyboard counterpart of clickSelect(). Shift extends the range from the anchor; a plain
    // move highlights the target alone. Ctrl without Shift moves the current row and leaves
    // highlights and anchor as they are.
    if (modifiers & Qt::ShiftModifier) {
        const RowId anchor = m_anchor != NoRow && m_store.isLive(m_anchor) ? m_anchor : m_store.currentRow();
        highlightRange(anchor != NoRow ? anchor : target, target, modifiers & Qt::ControlModifier);
        if (m_anchor == NoRow || !m_store.isLive(m_anchor))
            m_anchor = anchor != NoRow ? anchor : target;
    } else if (!(modifiers & Qt::ControlModifier)) {
        clearHighlight();
        m_store.setHighlighted(target, true);
        m_anchor = target;
    }
    setCurrentRow(target);
}

int64_t TreeGridView::pageRows() const
{
    // One row less than fits, so a row of context remains after paging: 200 pixels with rows of 20
    // give 9. At least 1, so that paging still moves in a very low view.
    return std::max<int64_t>(1, viewport()->height() / rowHeight() - 1);
}

// ---- check boxes -----------------------------------------------------------------------------------

void TreeGridView::editCheck(RowId row, int column)
{
    // The tree column keeps its state on the row itself, other columns in a cell under the
    // column's key, where a nonzero number counts as checked.
    const bool treeColumn = column == 1;
    const KeyId key = treeColumn ? NoKey : m_store.column(column).key;
    const int old = treeColumn ? m_store.check(row) : (m_store.cellInt(row, key) != 0 ? 1 : 0);
    // State 1 becomes 0; both 0 and 2 become 1, so a click on a greyed box ticks it.
    int newValue = old == 1 ? 0 : 1;
    if (m_handlers.checkEdited)
        m_handlers.checkEdited(row, column, newValue);
    // The handler runs before the store is written and may delete the row, so the row is checked
    // again.
    if (!m_store.isLive(row))
        return;
    if (treeColumn)
        m_store.setCheck(row, newValue);
    else
        m_store.setCell(row, key, newValue);
}

// ---- mouse and keys --------------------------------------------------------------------------------

void TreeGridView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Other buttons do not select on press; their release is still reported by
    // mouseReleaseEvent().
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.row == NoRow) {
        // A click on empty space below the rows is reported as display row -1, provided it lies
        // over a column.
        if (m_handlers.cellClick && hit.column > 0)
            m_handlers.cellClick(-1, hit.column);
        return;
    }
    // Clicks on the two kinds of box act on their own: they leave highlight and current row alone
    // and fire no click handlers.
    if (hit.area == Area::TreeButton) {
        toggleExpanded(hit.row);
        return;
    }
    if (hit.area == Area::CheckBox) {
        editCheck(hit.row, hit.column);
        return;
    }
    // Selection comes first, so the handlers already find the clicked row current.
    clickSelect(hit.row, event->modifiers());
    if (m_handlers.rowClick)
        m_handlers.rowClick(hit.row, 1);
    if (m_handlers.cellClick)
        m_handlers.cellClick(hit.displayRow, hit.column);
}

void TreeGridView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_handlers.mouseUp)
        m_handlers.mouseUp(buttonCode(event->button()), shiftBits(event->modifiers()), event->position().toPoint());
}

// Qt delivers the second press of a double click here instead of to mousePressEvent(). The
// selection therefore stays as the first press left it, and no second click is reported.
void TreeGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.row == NoRow)
        return;
    // A second click on a box acts again, as fast clicking on it expects.
    if (hit.area == Area::TreeButton) {
        toggleExpanded(hit.row);
        return;
    }
    if (hit.area == Area::CheckBox) {
        editCheck(hit.row, hit.column);
        return;
    }
    if (m_handlers.rowDblClick)
        m_handlers.rowDblClick(hit.row, 1);
    if (m_handlers.cellDblClick)
        m_handlers.cellDblClick(hit.displayRow, hit.column);
}

void TreeGridView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_handlers.mouseMove)
        return;
    // A move event is not tied to one button, so the held ones are collected from buttons(): left
    // and middle together give 1 + 4 = 5, plain hovering gives 0.
    int buttons = 0;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (event->buttons() & button)
            buttons |= buttonCode(button);
    m_handlers.mouseMove(buttons, shiftBits(event->modifiers()), event->position().toPoint());
}

void TreeGridView::keyPressEvent(QKeyEvent* event)
{
    // The handler is called before the current row and the row count are read, so navigation works
    // with whatever the handler changed.
    const int code = keyCode(event->key());
    if (m_handlers.keyDown && code != 0)
        m_handlers.keyDown(code, shiftBits(event->modifiers()));
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const RowId current = m_store.isLive(m_store.currentRow()) ? m_store.currentRow() : NoRow;
    const int64_t count = m_store.displayRowCount();
    // Is -1 when there is no live current row, and negative too when that row is hidden under a
    // collapsed parent.
    const int64_t at = current == NoRow ? -1 : m_store.displayRowOf(current);
    // Targets outside the list are clamped to its first or last row, so the cases below may
    // overshoot; an empty list ignores the move.
    auto moveTo = [&](int64_t displayRow) {
        if (count > 0)
            moveCurrent(m_store.displayRowAt(std::clamp<int64_t>(displayRow, 0, count - 1)), modifiers);
    };
    const bool hasChildren = current != NoRow && m_store.childCount(current) > 0;
    switch (event->key()) {
    case Qt::Key_Up:
        moveTo(at < 0 ? 0 : at - 1);
        break;
    case Qt::Key_Down:
        // With no position, -1 + 1 lands on the first row.
        moveTo(at + 1);
        break;
    case Qt::Key_PageUp:
        moveTo(at - pageRows());
        break;
    case Qt::Key_PageDown:
        // Without a position the page is counted from row 0, not from -1: a page of 9 goes to row
        // 9.
        moveTo(at < 0 ? pageRows() : at + pageRows());
        break;
    case Qt::Key_Home:
        moveTo(0);
        break;
    case Qt::Key_End:
        moveTo(count - 1);
        break;
    case Qt::Key_Left:
        // Left first closes an open row; pressed again, or on a row that is closed or childless,
        // it moves to the parent. NoModifier makes the parent the sole highlight even while Shift
        // or Ctrl is held.
        if (hasChildren && m_store.expanded(current))
            setExpanded(current, false);
        else if (current != NoRow && m_store.parent(current) != NoRow)
            moveCurrent(m_store.parent(current), Qt::NoModifier);
        break;
    case Qt::Key_Right:
        // The mirror of Left: opens a closed row, then steps to its first child. On a childless
        // row nothing moves.
        if (hasChildren && !m_store.expanded(current))
            setExpanded(current, true);
        else if (hasChildren)
            moveCurrent(m_store.firstChild(current), Qt::NoModifier);
        break;
    case Qt::Key_Plus:
        // Repeating the key is harmless, as setExpanded() returns when the state already fits.
        if (hasChildren)
            setExpanded(current, true);
        break;
    case Qt::Key_Minus:
        if (hasChildren)
            setExpanded(current, false);
        break;
    case Qt::Key_A:
        // A without Ctrl is passed on, like other keys not used here.
        if (!(modifiers & Qt::ControlModifier)) {
            event->ignore();
            return;
        }
        m_store.setAllHighlighted(true);
        break;
    case Qt::Key_Space:
        // Taken without any action, so Space does not travel on to the parent widget; the keyDown
        // handler has already seen it.
        break;
    default:
        // An ignored event goes on to the parent widget, which may use it, for instance for a
        // shortcut.
        event->ignore();
        return;
    }
    event->accept();
}

void TreeGridView::keyReleaseEvent(QKeyEvent* event)
{
    // While a key is held, Qt may send release events along with the repeated presses. Skipping
    // them makes keyUp report the real release, while keyDown does fire on repeats.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    const int code = keyCode(event->key());
    if (m_handlers.keyUp && code != 0)
        m_handlers.keyUp(code, shiftBits(event->modifiers()));
    event->accept();
}

// ---- files dropped ---------------------------------------------------------------------------------

void TreeGridView::dragEnterEvent(QDragEnterEvent* event)
{
    // Without a filesDropped handler the drag is refused at once, so the cursor shows that nothing
    // can be dropped.
    if (m_handlers.filesDropped && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TreeGridView::dragMoveEvent(QDragMoveEvent* event)
{
    // The same condition as on entry, asked again because Qt lets a widget accept or refuse at
    // each move.
    if (m_handlers.filesDropped && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TreeGridView::dropEvent(QDropEvent* event)
{
    if (!m_handlers.filesDropped || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList paths;
    // Links that do not point to local files are left out. If none remain, the drop is still
    // accepted but the handler is not called.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    if (!paths.isEmpty())
        m_handlers.filesDropped(paths);
}
