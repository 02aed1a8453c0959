// Dragging the bar and the hover look of Splitter.
#include "controls/kxSplitter/Splitter.h"

#include "controls/kxCommon/kxUnits.h"

#include <QMouseEvent>

using namespace SplitterGeometry;

// Takes the position as an argument and spans the full width or height across the direction of
// travel.
QRect Splitter::BarRect(int position) const
{
    return m_Orientation == Horizontal ? QRect(0, position, width(), m_SplitterSize)
                                       : QRect(position, 0, m_SplitterSize, height());
}

// With start position 100, extent 300, bar 4 and both minimums 21, moving the cursor by 30 gives
// 130, by -90 gives 21 and by 250 gives 275.
int Splitter::DragPosition(const QPoint& globalCursor) const
{
    const QPoint moved = globalCursor - m_DragStartCursor;
    const int position = m_DragStartPosition + (m_Orientation == Horizontal ? moved.y() : moved.x());
    // Qualified because the member function ClampPosition would otherwise hide the free one.
    return SplitterGeometry::ClampPosition(Extent(), position, m_SplitterSize, m_Limits);
}

void Splitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !HasBothControls() || AnyFixed(m_Limits))
        return;
    bool cancel = false;
    // The handler writes through a pointer to a local variable, so it must run before emit
    // returns; a queued connection would come too late.
    emit BeforeSplit(float(event->position().x() * TwipsPerPixelX(*this)),
                     float(event->position().y() * TwipsPerPixelY(*this)), &cancel);
    if (cancel)
        return;
    m_Dragging = true;
    m_DragStartCursor = event->globalPosition().toPoint();
    // Read after BeforeSplit, so a position the handler has set becomes the start of the drag.
    m_DragStartPosition = m_Position;
    if (!m_ControlFullDrag) {
        m_Ghost->setGeometry(BarRect(m_Position));
        m_Ghost->raise();
        m_Ghost->show();
    }
}

void Splitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!HasBothControls())
        return;
    if (!AnyFixed(m_Limits)) {
        // With pane 1 100 wide and a bar of 4, x = 104 still counts as hovering and 105 ends it. A
        // running drag skips this test, as the cursor may then be far from the bar.
        const bool pastTheBar = m_Orientation == Vertical && !m_Dragging
            && event->position().x() > m_Control1->width() + m_SplitterSize;
        if (pastTheBar) {
            EndHover();
            return;
        }
        StartHover();
    }
    if (!m_Dragging)
        return;
    m_Position = DragPosition(event->globalPosition().toPoint());
    if (m_ControlFullDrag)
        LayoutPanes();
    else
        m_Ghost->setGeometry(BarRect(m_Position));
}

void Splitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_Dragging)
        return;
    // The drag state and the ghost are cleared before the panes are checked, so a drag also ends
    // properly when a pane has vanished meanwhile.
    m_Dragging = false;
    m_Ghost->hide();
    if (!HasBothControls())
        return;
    m_Position = DragPosition(event->globalPosition().toPoint());
    LayoutPanes();
    UpdateProportion();
    emit AfterResize();
}

void Splitter::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    EndHover();
}

void Splitter::StartHover()
{
    setCursor(m_Orientation == Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    // A second pass would save the hover colour as the normal one, and EndHover could not restore
    // the background.
    if (m_Hover)
        return;
    m_Hover = true;
    m_SavedBackColor = m_BackColor;
    m_BackColor = OleColors::Light3D;
    update();
}

void Splitter::EndHover()
{
    if (!m_Hover)
        return;
    m_Hover = false;
    m_BackColor = m_SavedBackColor;
    unsetCursor();
    update();
}
