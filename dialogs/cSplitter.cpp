/*
 * Divides a container widget into two panes with a draggable bar between them. SetContainer()
 * installs this object as the container's event filter and Bind() supplies the panes; until all
 * three widgets exist, layout does nothing. The container's mouse and resize events arrive in
 * eventFilter(), which passes them to the mouse handlers and Resize(); these update m_position and
 * hand it to pLayoutControls(). m_position is the bar's offset in pixels, while m_proportion is
 * its share of the container, from which Resize() can rebuild the offset, so a deliberate move has
 * to update both.
 */
#include "dialogs/cSplitter.h"

#include "controls/kxCommon/OleColor.h"
#include "core/Trap.h"
#include "core/ZxError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

constexpr char Module[] = "cSplitter";

// The error source combines the running program's file name with the class name.
// completeBaseName() drops only the last suffix, so "my.tool.exe" gives "my.tool.cSplitter".
ZxError invalidPropertyValue()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return ZxError(380, program + QStringLiteral(".cSplitter"), QStringLiteral("Invalid property value"));
}

// Panels are numbered from 1 but the limit arrays from 0, so this has to run before ePanel - 1 is
// used as an index: panel 0 would otherwise read element -1.
void checkPanel(int32_t ePanel)
{
    if (ePanel != 1 && ePanel != 2)
        throw ZxError(9, QStringLiteral("cSplitter"), QStringLiteral("Subscript out of range"));
}

// A child of the container that paints over a strip of it and lets the mouse through.
class Overlay final : public QWidget {
public:
    Overlay(QWidget* container, std::function<void(QPainter&, const QRect&)> paint)
        : QWidget(container), m_paint(std::move(paint))
    {
        // Mouse events over the strip go to the widget beneath it, so the container's event filter
        // receives them directly in container coordinates.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};

}  // namespace

cSplitter::cSplitter(QObject* parent) : QObject(parent) {}

cSplitter::~cSplitter()
{
    // The container can outlive the splitter. The bar's paint function captures this, so the bar
    // must be deleted here and not left for the container to destroy later.
    if (m_container)
        m_container->removeEventFilter(this);
    DestroyBrush();
    delete m_bar;
}

// Applies the limits in rising priority, since each later step can override an earlier one: panel
// 2's maximum, panel 1's maximum, panel 2's minimum, panel 1's minimum. A limit of 0 or less is
// off. With extent 200, splitter 4 and position 20, a max2 of 100 moves the bar to 96, because
// panel 2 would have had 176; a max1 of 50 then pulls it back to 50, and panel 2 exceeds its
// maximum.
int32_t cSplitter::ClampedPosition(int32_t position, int32_t extent, int32_t splitterSize, int32_t min1,
                                   int32_t max1, int32_t min2, int32_t max2)
{
    int32_t p = position;
    if (max2 > 0 && extent - p - splitterSize > max2)
        p = extent - max2 - splitterSize;
    if (max1 > 0 && p > max1)
        p = max1;
    if (min2 > 0 && extent - p - splitterSize < min2)
        p = extent - min2 - splitterSize;
    if (min1 > 0 && p < min1)
        p = min1;
    return p;
}

// The panes are held in QPointers, so this turns false again when a bound pane is destroyed, and
// layout then stops instead of touching a dead widget.
bool cSplitter::pbConfigured() const
{
    return m_container && m_control1 && m_control2;
}

// Measures along the axis the bar moves on: a vertical bar travels across the width. Without a
// container the result is 0, which pSetProportion() treats as "no share can be computed".
int32_t cSplitter::extent() const
{
    if (!m_container)
        return 0;
    return m_orientation == OrientationVertical ? m_container->width() : m_container->height();
}

void cSplitter::pValidatePosition()
{
    ZxTrap("pValidatePosition", Module, [&] {
        m_position = ClampedPosition(m_position, extent(), m_splitterSize, m_minimum[0], m_maximum[0], m_minimum[1],
                                     m_maximum[1]);
    });
}

void cSplitter::pSetProportion()
{
    ZxTrap("pSetProportion", Module, [&] {
        // Without an extent the share has no value; the old one stays.
        if (extent() > 0)
            m_proportion = static_cast<float>(m_position) / static_cast<float>(extent());
    });
}

void cSplitter::SetFullDrag(bool value)
{
    ZxTrap("FullDrag", Module, [&] {
        if (value == m_fullDrag)
            return;
        m_fullDrag = value;
        // The ghost strip is needed only when dragging does not move the panes live, so it exists
        // only while full drag is off.
        if (value)
            DestroyBrush();
        else
            CreateBrush();
    }, value);
}

void cSplitter::SetOrientation(int32_t value)
{
    ZxTrap("Orientation", Module, [&] {
        if (value == m_orientation)
            return;
        m_orientation = value;
        loadCursor();
        Resize();
    }, value);
}

// Returns a percentage, capped at 100 because the stored share can exceed 1: position 150 in a
// container 100 wide is stored as 1.5.
float cSplitter::Proportion() const
{
    return std::min(m_proportion, 1.0f) * 100.0f;
}

void cSplitter::SetProportion(float value)
{
    ZxTrap("Proportion", Module, [&] {
        if (value < 0.0f || value > 100.0f)
            throw invalidPropertyValue();
        // Callers pass a percentage, but the field holds a fraction: 25 becomes 0.25.
        m_proportion = value / 100.0f;
        Resize();
    }, value);
}

void cSplitter::SetPosition(int32_t value)
{
    ZxTrap("Position", Module, [&] {
        if (value == m_position)
            return;
        m_position = value;
        // Order matters here. The position is clamped first so that the share describes where the
        // bar really ends up, and the share is stored before Resize(), which in keep-proportion
        // mode would otherwise recompute the position from the old share and undo the move.
        pValidatePosition();
        pSetProportion();
        Resize();
    }, value);
}

void cSplitter::SetContainer(QWidget* container)
{
    ZxTrap("Container", Module, [&] {
        if (m_container == container)
            return;
        if (m_container)
            m_container->removeEventFilter(this);
        // Bar and ghost are children of the old container, so they are discarded here and built
        // again for the new one.
        delete m_bar;
        DestroyBrush();
        m_container = container;
        if (!container)
            return;
        container->installEventFilter(this);
        // Without tracking, Qt sends move events only while a button is held, and MouseMove()
        // could not set the split cursor on mere hovering.
        container->setMouseTracking(true);
        m_bar = new Overlay(container, [this](QPainter& painter, const QRect& area) {
            if (!m_drawBar || m_splitterSize <= 0)
                return;
            const QColor outer = OleColors::ToQColor(m_colorOuter);
            // An inner colour of -1 stands for the container's own window colour, looked up at
            // each paint so that it follows palette changes.
            const QColor inner = m_colorInner == -1 ? m_container->palette().color(QPalette::Window)
                                                    : OleColors::ToQColor(static_cast<OleColor>(m_colorInner));
            const bool upright = m_orientation == OrientationVertical;
            const int length = upright ? area.height() : area.width();
            for (int i = 0; i < m_splitterSize; ++i) {
                painter.setPen(i == 0 || i == m_splitterSize - 1 ? outer : inner);
                if (upright)
                    painter.drawLine(i, 0, i, length);
                else
                    painter.drawLine(0, i, length, i);
            }
        });
        if (!m_fullDrag)
            CreateBrush();
    });
}

void cSplitter::SetSplitterSize(int32_t value)
{
    ZxTrap("SplitterSize", Module, [&] {
        if (value == m_splitterSize)
            return;
        if (value < 0)
            throw invalidPropertyValue();
        m_splitterSize = value;
        Resize();
    }, value);
}

int32_t cSplitter::MinimumSize(int32_t ePanel) const
{
    return ZxTrap("MinimumSize", Module, [&] {
        checkPanel(ePanel);
        return m_minimum[ePanel - 1];
    }, ePanel);
}

void cSplitter::SetMinimumSize(int32_t ePanel, int32_t value)
{
    ZxTrap("MinimumSize", Module, [&] {
        checkPanel(ePanel);
        m_minimum[ePanel - 1] = value;
        Resize();
    }, ePanel, value);
}

int32_t cSplitter::MaximumSize(int32_t ePanel) const
{
    return ZxTrap("MaximumSize", Module, [&] {
        checkPanel(ePanel);
        return m_maximum[ePanel - 1];
    }, ePanel);
}

void cSplitter::SetMaximumSize(int32_t ePanel, int32_t value)
{
    ZxTrap("MaximumSize", Module, [&] {
        checkPanel(ePanel);
        m_maximum[ePanel - 1] = value;
    }, ePanel, value);
}

void cSplitter::SetControl1Visible(bool value)
{
    ZxTrap("Control1Visible", Module, [&] {
        if (value == m_visible1)
            return;
        m_visible1 = value;
        // At least one pane has to stay visible, so hiding the last one brings the other back.
        if (!m_visible1 && !m_visible2)
            m_visible2 = true;
        Resize();
    }, value);
}

void cSplitter::SetControl2Visible(bool value)
{
    ZxTrap("Control2Visible", Module, [&] {
        if (value == m_visible2)
            return;
        m_visible2 = value;
        if (!m_visible1 && !m_visible2)
            m_visible1 = true;
        Resize();
    }, value);
}

void cSplitter::setPaneControl(QPointer<QWidget>& pane, QWidget* control)
{
    // Replaces a pane that is already bound; before Bind(), or once the old pane has been
    // destroyed, it raises the error.
    if (!pane || !control)
        throw ZxError(91, QStringLiteral("cSplitter"), QStringLiteral("Object variable not set"));
    // The old pane moves to the new control's parent, which must be read before the control itself
    // is reparented below.
    pane->setParent(control->parentWidget());
    pane->hide();
    pane = control;
    control->setParent(m_container);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    control->show();
    Resize();
}

void cSplitter::SetControl1(QWidget* control)
{
    ZxTrap("Control1", Module, [&] { setPaneControl(m_control1, control); });
}

void cSplitter::SetControl2(QWidget* control)
{
    ZxTrap("Control2", Module, [&] { setPaneControl(m_control2, control); });
}

void cSplitter::Bind(QWidget* oLeftTop, QWidget* oRightBottom)
{
    ZxTrap("Bind", Module, [&] {
        if (!oLeftTop || !oRightBottom)
            throw ZxError(91, QStringLiteral("cSplitter"), QStringLiteral("Object variable not set"));
        if (!m_container)
            SetContainer(oLeftTop->parentWidget());
        m_control1 = oLeftTop;
        m_control2 = oRightBottom;
        // setGeometry() works in parent coordinates, so both panes must be direct children of the
        // container for the layout figures to fit.
        if (oLeftTop->parentWidget() != m_container)
            oLeftTop->setParent(m_container);
        if (oRightBottom->parentWidget() != m_container)
            oRightBottom->setParent(m_container);
        Resize();
    });
}

// Adds the distance moved to the starting position, so the bar does not jump to the cursor when
// grabbed off its edge. Grabbed at x 103 with the bar at 100, then moved to 120, it goes to 117.
int32_t cSplitter::draggedPosition(QPoint cursor) const
{
    const QPoint moved = cursor - m_dragStartCursor;
    return m_dragStartPosition + (m_orientation == OrientationVertical ? moved.x() : moved.y());
}

void cSplitter::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    ZxTrap("MouseDown", Module, [&] {
        if (Button != Qt::LeftButton)
            return;
        if (!m_container)
            throw ZxError(91, QStringLiteral("cSplitter"), QStringLiteral("Object variable not set"));
        bool cancel = false;
        // cancel is read as soon as the signal returns, so a handler must set it in a direct
        // connection; a queued one would run too late.
        emit BeforeSplit(X, Y, cancel);
        if (cancel)
            return;
        m_dragging = true;
        m_dragStartCursor = QPoint(X, Y);
        m_dragStartPosition = m_position;
        if (!m_fullDrag)
            pDrawSplitter();
    }, X, Y);
}

void cSplitter::MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int X, int Y)
{
    ZxTrap("MouseMove", Module, [&] {
        if (!pbConfigured())
            return;
        m_container->setCursor(m_cursor);
        if (!m_dragging)
            return;
        m_position = draggedPosition(QPoint(X, Y));
        pValidatePosition();
        // m_position changes in both modes, but without full drag only the ghost follows it and
        // the panes wait for MouseUp().
        if (m_fullDrag)
            pLayoutControls();
        else
            pDrawSplitter();
    }, X, Y);
}

void cSplitter::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    ZxTrap("MouseUp", Module, [&] {
        if (!m_dragging || !pbConfigured())
            return;
        if (m_ghost)
            m_ghost->hide();
        m_position = draggedPosition(QPoint(X, Y));
        pValidatePosition();
        pLayoutControls();
        // Stores the share of the dropped position so that the next container resize keeps the bar
        // where the user left it.
        pSetProportion();
        emit AfterResize();
        m_dragging = false;
    }, X, Y);
}

void cSplitter::Resize()
{
    ZxTrap("Resize", Module, [&] {
        if (!pbConfigured())
            return;
        // Rebuilds the pixel position from the share: 0.25 of 202 is 50.5 and gives 50, while 0.25
        // of 206 is 51.5 and gives 52. With keep-proportion off, the bar stays at its pixel offset
        // as the container changes size.
        if (m_keepProportion) {
            // nearbyint rounds halves to even in the default rounding mode.
            m_position = static_cast<int32_t>(std::nearbyint(m_proportion * static_cast<float>(extent())));
            // The clamped result is deliberately not written back to m_proportion. With a share of
            // 0.5 and a panel 1 minimum of 80, an extent of 100 puts the bar at 80, yet growing to
            // 400 returns it to 200.
            pValidatePosition();
        }
        pLayoutControls();
        emit AfterResize();
    });
}

void cSplitter::pLayoutControls()
{
    if (!pbConfigured())
        return;
    const int w = m_container->width();
    const int h = m_container->height();
    const int p = m_position;
    // Panel 2 starts right after the gap left for the bar. With width 300, position 100 and size
    // 4, panel 1 covers 0 to 99, the bar 100 to 103, and panel 2 starts at 104 with width 196.
    const int p2 = m_position + m_splitterSize;
    if (m_visible1 && m_visible2) {
        m_control1->show();
        m_control2->show();
        if (m_orientation == OrientationHorizontal) {
            m_control1->setGeometry(0, 0, w, p);
            m_control2->setGeometry(0, p2, w, h - p2);
        } else {
            m_control1->setGeometry(0, 0, p, h);
            m_control2->setGeometry(p2, 0, w - p2, h);
        }
    } else if (m_visible1) {
        m_control1->show();
        m_control2->hide();
        m_control1->setGeometry(0, 0, w, h);
    } else {
        m_control1->hide();
        m_control2->show();
        m_control2->setGeometry(0, 0, w, h);
    }
    PaintSplitterbar();
}

// Places the bar by panel 1's actual size, which can differ from m_position because Qt holds a
// widget to its own minimum and maximum size. It therefore has to run after the panes have been
// laid out.
void cSplitter::PaintSplitterbar()
{
    ZxTrap("PaintSplitterbar", Module, [&] {
        if (!m_bar || !m_control1)
            return;
        const bool show = m_drawBar && m_visible1 && m_visible2;
        if (m_orientation == OrientationVertical)
            m_bar->setGeometry(m_control1->width(), 0, m_splitterSize, m_container->height());
        else
            m_bar->setGeometry(0, m_control1->height(), m_container->width(), m_splitterSize);
        m_bar->setVisible(show);
        if (show) {
            // Panes reparented after the bar was created are stacked above it, so it is raised
            // again each time.
            m_bar->raise();
            m_bar->update();
        }
    });
}

void cSplitter::pDrawSplitter()
{
    ZxTrap("pDrawSplitter", Module, [&] {
        if (!m_ghost || !m_container)
            return;
        if (m_orientation == OrientationVertical)
            m_ghost->setGeometry(m_position, 0, m_splitterSize, m_container->height());
        else
            m_ghost->setGeometry(0, m_position, m_container->width(), m_splitterSize);
        m_ghost->raise();
        m_ghost->show();
    });
}

void cSplitter::CreateBrush()
{
    ZxTrap("CreateBrush", Module, [&] {
        DestroyBrush();
        if (!m_container)
            return;
        m_ghost = new Overlay(m_container, [](QPainter& painter, const QRect& area) {
            // The dense pattern fills only part of the pixels, so the panes stay visible through
            // the ghost.
            painter.fillRect(area, QBrush(Qt::black, Qt::Dense4Pattern));
        });
        m_ghost->hide();
    });
}

void cSplitter::DestroyBrush()
{
    delete m_ghost;
}

void cSplitter::loadCursor()
{
    m_cursor = m_orientation == OrientationHorizontal ? Qt::SplitVCursor : Qt::SplitHCursor;
}

bool cSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            MouseDown(mouse->button(), mouse->modifiers(), mouse->position().toPoint().x(),
                      mouse->position().toPoint().y());
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            MouseMove(mouse->buttons(), mouse->modifiers(), mouse->position().toPoint().x(),
                      mouse->position().toPoint().y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            MouseUp(mouse->button(), mouse->modifiers(), mouse->position().toPoint().x(),
                    mouse->position().toPoint().y());
            break;
        }
        case QEvent::Resize: Resize(); break;
        default: break;
        }
    }
    // The base class returns false, so the container still handles each event itself after the
    // splitter has seen it.
    return QObject::eventFilter(watched, event);
}
