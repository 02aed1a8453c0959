// Painting of Splitter's bar and gripper, from the current state.
#include "controls/kxSplitter/Splitter.h"

#include "controls/kxCommon/kxUnits.h"

#include <QPainter>

using namespace SplitterGeometry;

namespace {

// The gripper, in pixels: nine dots 4 apart, each two one-pixel columns 2 long; the first dot
// 18 before the bar's middle.
constexpr int GripperDots = 9;
constexpr int GripperPitch = 4;
// On a side 200 long the first dot starts at 82 and the ninth at 82 + 8 × 4 = 114.
constexpr int GripperLead = 18;

} // namespace

void Splitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), OleColors::ToQColor(m_BackColor));
    // With a pane missing or hidden there is no bar between two panes, so the background fill is
    // all that is drawn.
    if (!HasBothControls() || !m_Visible1 || !m_Visible2)
        return;
    if (m_ShowBar)
        PaintBar(painter);
    if (m_ShowGripper)
        PaintGripper(painter);
}

void Splitter::PaintBar(QPainter& painter) const
{
    const QColor outer = OleColors::ToQColor(m_ColorAussen);
    const QColor inner = OleColors::ToQColor(m_ColorInnen);
    const bool across = m_Orientation == Horizontal;
    // Taken from the panes and not from m_Position, which runs ahead of them while only the ghost
    // is dragged; the painted bar thus stays between the panes.
    const int start = across ? m_Control1->height() : m_Control1->width();
    // The last pixel before pane 2. With pane 1 100 wide and pane 2 at 104, the outer lines fall
    // on 100 and 103 and the inner ones on 101 and 102.
    const int end = (across ? m_Control2->y() : m_Control2->x()) - 1;
    const auto line = [&](int at, const QColor& color) {
        painter.setPen(color);
        if (across)
            painter.drawLine(0, at, width() - 1, at);
        else
            painter.drawLine(at, 0, at, height() - 1);
    };
    line(start, outer);
    for (int i = 1; i <= m_SplitterSize - 2; ++i)
        line(start + i, inner);
    // At thickness 1 the first line already is the whole bar.
    if (m_SplitterSize > 1)
        line(end, outer);
}

void Splitter::PaintGripper(QPainter& painter) const
{
    const QColor main = OleColors::ToQColor(m_GripperColor1);
    const QColor accent = OleColors::ToQColor(m_GripperColor2);
    const bool across = m_Orientation == Horizontal;
    const int first = vbRound((across ? width() : height()) / 2.0 - GripperLead);
    const int bar = across ? m_Control1->height() : m_Control1->width();
    // Each column's two halves: (first, second) for the columns at +1 and +2.
    const QColor column1[2] = {m_Hover ? accent : main, main};
    // Normally the accent is the second pixel of the second column; on hover it moves to the first
    // pixel of the first column, which turns the dot's shading round.
    const QColor column2[2] = {main, m_Hover ? main : accent};
    for (int dot = 0; dot < GripperDots; ++dot) {
        const int s = first + dot * GripperPitch;
        const int x = across ? s : bar;
        const int y = across ? bar : s;
        for (int half = 0; half < 2; ++half) {
            painter.setPen(column1[half]);
            painter.drawPoint(x + 1, y + half);
            painter.setPen(column2[half]);
            painter.drawPoint(x + 2, y + half);
        }
    }
}
