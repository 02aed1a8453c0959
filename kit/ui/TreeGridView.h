#pragma once

#include "kit/TreeGridStore.h"

#include <QAbstractItemView>
#include <QHash>
#include <QPixmap>
#include <functional>

class QHeaderView;
class TreeGridModel;
class TreeGridDelegate;

// What the grid tells its owner, called synchronously so that a value can be changed before it
// takes effect. Rows are RowIds, columns 1-based, buttons 1 left, 2 right, 4 middle, shift bits
// 1 Shift, 2 Ctrl, 4 Alt, key codes those of TreeGridView::keyCode, points in viewport pixels.
struct TreeGridHandlers {
    // A check box is being changed by the user: the row still holds its old value; the value left
    // in newValue is stored afterwards.
    std::function<void(RowId row, int column, int& newValue)> checkEdited;
    std::function<void(RowId row, int button)> rowClick;
    std::function<void(RowId row, int button)> rowDblClick;
    // displayRow -1: the cell belongs to no row.
    std::function<void(int64_t displayRow, int column)> cellClick;
    std::function<void(int64_t displayRow, int column)> cellDblClick;
    std::function<void(int keyCode, int shift)> keyDown;
    std::function<void(int keyCode, int shift)> keyUp;
    std::function<void(int button, int shift, QPoint point)> mouseMove;
    std::function<void(int button, int shift, QPoint point)> mouseUp;
    // clickValue 1 for a plain click, 2 with Ctrl held.
    std::function<void(int column, int clickValue)> columnTitleClick;
    // Raised for the user's expand and collapse and for single changes through setExpanded.
    std::function<void(RowId row)> expanded;
    std::function<void(RowId row)> collapsed;
    std::function<void(const QStringList& paths)> filesDropped;
};

// The tree grid: an item view over the flat TreeGridModel, drawn by its own delegate from the store
// (indent, tree lines, the +/- box, check pictures, row pictures, texts, colours, bold and the
// highlight). It keeps nothing per row: rows are of one height, so painting, scrolling (one row per
// scroll step) and hit tests are arithmetic on the display row under a column header. The
// highlight (multi-selection) and the current row live in the store; Qt's selection model and
// editing are not used. Mouse and keys are the view's own
// work: the +/- and check-box areas, click, Ctrl-click and Shift-click ranges in display order,
// Ctrl+A, Up/Down/PageUp/PageDown/Home/End, Left/Right/+/- for expanding and collapsing. Space
// changes nothing here: the owner toggles on key up.
class TreeGridView : public QAbstractItemView {
    Q_OBJECT
public:
    enum class Area { None, Indent, TreeButton, CheckBox, Picture, Cell };
    struct Hit {
        Area area = Area::None;
        RowId row = NoRow;
        int64_t displayRow = -1;
        int column = 0;  // 1-based, 0 none
    };

    explicit TreeGridView(TreeGridStore& store, QWidget* parent = nullptr);
    ~TreeGridView() override;

    TreeGridStore& store() const { return m_store; }
    TreeGridModel& gridModel() const { return *m_model; }
    TreeGridHandlers& handlers() { return m_handlers; }
    // The column titles; its sections are the model's columns (grid column - 1).
    QHeaderView* header() const { return m_header; }

    // Redraw bracket: no painting and one model reset for any number of changes while off; on
    // again, the current row and the row at the top are kept where they were.
    void setRedraw(bool on);
    bool redraw() const;

    // Columns (1-based). The titles, keys, formats and alignments are the store's column
    // definitions; applyColumns hands them to the header (visibility, widths).
    void applyColumns();
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const;
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    // Fits one column to its content: the header title and the longest texts of each level.
    void fitColumn(int column);
    int columnAt(int x) const;

    // The picture list the levels' check pictures, the row pictures and the tree buttons refer to.
    void setPicture(int number, const QPixmap& picture);
    QPixmap picture(int number) const { return m_pictures.value(number); }
    void setTreeButtonPictures(int collapsed, int expanded);
    int collapsedPicture() const { return m_collapsedPicture; }
    int expandedPicture() const { return m_expandedPicture; }
    // Lays the rows out anew after a change of fonts or styles.
    void relayout();

    // Current row and expansion.
    void setCurrentRow(RowId row);
    // Un-highlights every highlighted row.
    void clearHighlight();
    // Sets the expanded flag and raises expanded or collapsed when it changed.
    void setExpanded(RowId row, bool expanded);
    void scrollToRow(RowId row);
    RowId firstVisibleRow() const;

    // Hit tests at a point of the viewport.
    Hit hitTest(QPoint point) const;
    RowId rowAt(QPoint point) const { return hitTest(point).row; }
    // The rectangle of the row's +/- box or check box, in viewport pixels; empty when not shown.
    QRect areaRect(RowId row, Area area) const;

    // The program's codes for keys, buttons and modifiers.
    static int keyCode(int qtKey);
    static int shiftBits(Qt::KeyboardModifiers modifiers);
    static int buttonCode(Qt::MouseButton button);

    // The font a row is drawn in: the grid font, the size of the row's named style or level and bold.
    QFont rowFont(RowId row) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    friend class TreeGridDelegate;
    void toggleExpanded(RowId row);
    void editCheck(RowId row, int column);
    void clickSelect(RowId row, Qt::KeyboardModifiers modifiers);
    void moveCurrent(RowId target, Qt::KeyboardModifiers modifiers);
    void highlightRange(RowId from, RowId to, bool keepOthers);
    void rememberTop();
    void restoreTop();
    // Fits the scroll bars and the header to the rows and columns there are now.
    void layoutRows();
    int rowHeight() const;
    int64_t pageRows() const;

    TreeGridStore& m_store;
    TreeGridModel* m_model;
    TreeGridDelegate* m_delegate;
    TreeGridHandlers m_handlers;
    QHeaderView* m_header;
    QHash<int, QPixmap> m_pictures;
    int m_collapsedPicture = -1;
    int m_expandedPicture = -1;
    RowId m_anchor = NoRow;
    RowId m_topBeforeReset = NoRow;
    mutable QHash<int, QFont> m_fonts;
    mutable int m_rowHeight = 0;
    bool m_layingOut = false;
    // The last fit of each column and what it depended on, so that a refit after an expand or a
    // collapse (which changes no text) costs nothing.
    struct Fit {
        uint64_t version;
        KeyId key;
        QString format;
        QString title;
        QString locale;
        int width;
    };
    QHash<int, Fit> m_fits;
};
