/*
 * Keeps two host controls on either side of a bar and holds the bar's position within limits.
 * Changes to the panes, position, bar size or orientation run UserControl_Resize, which waits
 * until both controls are there, takes the position from m_Proportion if that is to be kept,
 * clamps it and calls LayoutPanes. Limits and colours go to LayoutPanes without touching the
 * proportion. The arithmetic lies in SplitterGeometry, while this code holds the state, moves the
 * widgets and announces changes.
 */
#include "controls/kxSplitter/Splitter.h"

#include "controls/kxCommon/InputBlocker.h"
#include "controls/kxCommon/kxUnits.h"

#include <QMouseEvent>
#include <QPainter>

using namespace SplitterGeometry;

namespace {

// The bar's outline while it is dragged: a halftone over the place the bar would go. An overlay
// of the splitter's own, since drawing on the screen is not possible under every window system.
class GhostBar : public QWidget {
public:
    explicit GhostBar(QWidget* parent) : QWidget(parent)
    {
        // Mouse events pass through to the splitter below, so the overlay cannot take over a drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("GhostBar"));
        // A child not hidden explicitly would appear together with its parent.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The pattern leaves the pixels between its dots unpainted, so the panes stay visible
        // through the bar.
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

} // namespace

Splitter::Splitter(QWidget* parent)
    : QWidget(parent), m_Ghost(new GhostBar(this)), m_InputBlocker(new InputBlocker(this))
{
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
}

Splitter::~Splitter() = default;

void Splitter::Notify(const char* propertyName)
{
    emit PropertyChanged(QString::fromLatin1(propertyName));
}

quintptr Splitter::hWnd() const
{
    // Gives the handle of the nearest native ancestor when the splitter has none of its own. winId
    // would instead force a native window on it.
    return quintptr(effectiveWinId());
}

QList<QWidget*> Splitter::ContainedControls() const
{
    QList<QWidget*> contained = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The ghost bar is a direct child too and would spoil the count of two in showEvent.
    contained.removeAll(m_Ghost);
    return contained;
}

// ---- The property bag

void Splitter::InitProperties()
{
    // These values are not all the fallbacks of ReadProperties: a bag without
    // ControlKeepProportion or SplitterShowBar reads as true, while both start false here.
    m_Visible1 = m_Visible2 = true;
    m_Limits = Limits{};
    m_Proportion = 0.5f;
    m_KeepProportion = false;
    m_Orientation = Vertical;
    m_ControlFullDrag = false;
    m_Enabled = true;
    m_ShowBar = false;
    m_ShowGripper = false;
    m_SplitterSize = 4;
    m_Position = 0;
    m_ColorAussen = 0x9D999A;
    m_ColorInnen = 0xFFFFFF;
    m_GripperColor1 = 0x9D999A;
    m_GripperColor2 = 0xFFFFFF;
    m_ScaleMode = 1;
}

void Splitter::ReadProperties(const PropertyBag& bag)
{
    // Only the names are read; the controls themselves come through Attach or are found among the
    // children in showEvent.
    m_Control1Name = bag.read(QStringLiteral("Control1Name"), QString()).toString();
    m_Control2Name = bag.read(QStringLiteral("Control2Name"), QString()).toString();
    m_Visible1 = bag.read(QStringLiteral("Control1Visible"), true).toBool();
    m_Visible2 = bag.read(QStringLiteral("Control2Visible"), true).toBool();
    m_Limits.Min1 = bag.read(QStringLiteral("Control1MinSize"), 21).toInt();
    m_Limits.Max1 = bag.read(QStringLiteral("Control1MaxSize"), 0).toInt();
    m_Limits.Min2 = bag.read(QStringLiteral("Control2MinSize"), 21).toInt();
    m_Limits.Max2 = bag.read(QStringLiteral("Control2MaxSize"), 0).toInt();
    m_Proportion = bag.read(QStringLiteral("ControlProportion"), 0.5f).toFloat();
    m_KeepProportion = bag.read(QStringLiteral("ControlKeepProportion"), true).toBool();
    m_Orientation = static_cast<OrientationConstants>(bag.read(QStringLiteral("SplitterOrientation"), 2).toInt());
    m_ControlFullDrag = bag.read(QStringLiteral("ControlFullDrag"), false).toBool();
    m_Enabled = bag.read(QStringLiteral("Enabled"), true).toBool();
    m_ShowBar = bag.read(QStringLiteral("SplitterShowBar"), true).toBool();
    m_ShowGripper = bag.read(QStringLiteral("SplitterShowGripper"), false).toBool();
    m_SplitterSize = bag.read(QStringLiteral("SplitterSize"), 4).toInt();
    m_Position = bag.read(QStringLiteral("SplitterPosition"), 0).toInt();
    m_ColorAussen = bag.read(QStringLiteral("SplitterColorAussen"), 0x9D999A).toUInt();
    m_ColorInnen = bag.read(QStringLiteral("SplitterColorInnen"), 0xFFFFFF).toUInt();
    m_GripperColor1 = bag.read(QStringLiteral("GripperColor1"), 0x9D999A).toUInt();
    m_GripperColor2 = bag.read(QStringLiteral("GripperColor2"), 0x9D999A).toUInt();
    m_ScaleMode = bag.read(QStringLiteral("ScaleMode"), 1).toInt();
}

void Splitter::WriteProperties(PropertyBag& bag) const
{
    // The defaults given here must stay equal to the fallbacks in ReadProperties, not to the
    // values of InitProperties, or a property left out as default would change when read back.
    bag.write(QStringLiteral("Control1Name"), m_Control1Name, QString());
    bag.write(QStringLiteral("Control2Name"), m_Control2Name, QString());
    // The visibility flags have no default when writing: they are always written.
    bag.write(QStringLiteral("Control1Visible"), m_Visible1, QVariant());
    bag.write(QStringLiteral("Control2Visible"), m_Visible2, QVariant());
    bag.write(QStringLiteral("Enabled"), m_Enabled, true);
    bag.write(QStringLiteral("ControlFullDrag"), m_ControlFullDrag, false);
    bag.write(QStringLiteral("SplitterShowBar"), m_ShowBar, true);
    bag.write(QStringLiteral("SplitterShowGripper"), m_ShowGripper, false);
    bag.write(QStringLiteral("ControlKeepProportion"), m_KeepProportion, true);
    bag.write(QStringLiteral("SplitterOrientation"), int(m_Orientation), 2);
    bag.write(QStringLiteral("SplitterSize"), m_SplitterSize, 4);
    bag.write(QStringLiteral("SplitterPosition"), m_Position, 0);
    bag.write(QStringLiteral("ControlProportion"), m_Proportion, 0.5f);
    bag.write(QStringLiteral("SplitterColorAussen"), m_ColorAussen, 0x9D999A);
    bag.write(QStringLiteral("SplitterColorInnen"), m_ColorInnen, 0xFFFFFF);
    bag.write(QStringLiteral("GripperColor1"), m_GripperColor1, 0x9D999A);
    bag.write(QStringLiteral("GripperColor2"), m_GripperColor2, 0x9D999A);
    bag.write(QStringLiteral("Control1MinSize"), m_Limits.Min1, 21);
    bag.write(QStringLiteral("Control1MaxSize"), m_Limits.Max1, 0);
    bag.write(QStringLiteral("Control2MinSize"), m_Limits.Min2, 21);
    bag.write(QStringLiteral("Control2MaxSize"), m_Limits.Max2, 0);
    bag.write(QStringLiteral("ScaleMode"), m_ScaleMode, 1);
}

// ---- Panes

bool Splitter::IsControlArrayMember(const QWidget* control)
{
    return control->property("Index").isValid();
}

// Fills or empties one pane; any pane number but 1 means the second. Afterwards the layout runs
// only if both panes are filled, so a single control keeps its own geometry.
void Splitter::Attach(int pane, QWidget* control)
{
    QPointer<QWidget>& mine = pane == 1 ? m_Control1 : m_Control2;
    QPointer<QWidget>& other = pane == 1 ? m_Control2 : m_Control1;
    QString& myName = pane == 1 ? m_Control1Name : m_Control2Name;

    // Setting the same control again does not hide it, unless it belongs to a control array, where
    // equal names do not prove it is the same one. A control that stays is shown again below.
    if (mine && (!control || mine->objectName() != control->objectName() || IsControlArrayMember(control)))
        mine->setVisible(false);
    if (!control) {
        mine = nullptr;
        myName.clear();
    } else {
        // One control is not in both panes, unless both are members of a control array.
        if (other && other->objectName() == control->objectName()
            && !(IsControlArrayMember(other) && IsControlArrayMember(control)))
            Attach(pane == 1 ? 2 : 1, nullptr);
        mine = control;
        // setParent hides the control, so it must come before setVisible.
        if (control->parentWidget() != this)
            control->setParent(this);
        control->setVisible(true);
        myName = control->objectName();
    }
    Notify(pane == 1 ? "Control1Name" : "Control2Name");
    UserControl_Resize();
}

void Splitter::SetControl1(QWidget* control)
{
    Attach(1, control);
}

void Splitter::SetControl2(QWidget* control)
{
    Attach(2, control);
}

// Each call swaps the panes, whichever value is given; with fewer than two controls only the flag
// is kept. Limits and visibility belong to the pane and do not move with the control.
void Splitter::SetSwapControls(bool value)
{
    m_SwapControls = value;
    if (!HasBothControls())
        return;
    std::swap(m_Control1, m_Control2);
    m_Control1Name = m_Control1->objectName();
    Notify("Control1Name");
    m_Control2Name = m_Control2->objectName();
    Notify("Control2Name");
    UserControl_Resize();
}

// A refused hide is still laid out and announced: with pane 2 hidden, hiding pane 1 leaves it
// true, and a host that reads the property back learns so.
void Splitter::SetVisible(int pane, bool value)
{
    bool& mine = pane == 1 ? m_Visible1 : m_Visible2;
    const bool& other = pane == 1 ? m_Visible2 : m_Visible1;
    if (value == mine)
        return;
    // The last visible pane stays visible.
    mine = value || !other;
    UserControl_Resize();
    Notify(pane == 1 ? "Control1Visible" : "Control2Visible");
}

void Splitter::SetControl1Visible(bool value)
{
    SetVisible(1, value);
}

void Splitter::SetControl2Visible(bool value)
{
    SetVisible(2, value);
}

// ---- Position, proportion and limits

int Splitter::Extent() const
{
    // Horizontal describes the bar, so the panes lie one above the other and the height is what
    // they share.
    return m_Orientation == Horizontal ? height() : width();
}

void Splitter::ClampPosition()
{
    // The qualification is needed: inside the class the member of the same name hides the
    // function.
    m_Position = SplitterGeometry::ClampPosition(Extent(), m_Position, m_SplitterSize, m_Limits);
}

void Splitter::UpdateProportion()
{
    m_Proportion = Proportion(m_Position, Extent(), m_Proportion);
}

// The field is a fraction and the property a percentage: 0.25 is reported as 25.
float Splitter::ControlProportion() const
{
    return std::min(m_Proportion, 1.0f) * 100.0f;
}

void Splitter::SetControlProportion(float percent)
{
    // Anything outside 0 to 100 becomes 50, and so does NaN, which fails both comparisons.
    m_Proportion = (percent >= 0 && percent <= 100 ? percent : 50.0f) / 100.0f;
    UserControl_Resize();
    Notify("ControlProportion");
}

void Splitter::SetSplitterPosition(int value)
{
    if (value == m_Position)
        return;
    const bool checkExtent = m_Orientation == Horizontal || m_Orientation == Vertical;
    m_Position = AssignedPosition(value, Extent(), m_Limits, checkExtent);
    ClampPosition();
    // Must follow the clamp and precede the resize: with the proportion kept, UserControl_Resize
    // works the position out from it, and an old proportion would pull the bar straight back.
    UpdateProportion();
    UserControl_Resize();
    if (value != 0)
        Notify("SplitterPosition");
}

void Splitter::SetControlKeepProportion(bool value)
{
    m_KeepProportion = value;
    Notify("ControlKeepProportion");
}

// Keeps the minimum from exceeding the maximum by moving the other limit: with a minimum of 100, a
// new maximum of 80 lowers the minimum to 80 and announces that first.
void Splitter::SetMaxSize(int pane, int value)
{
    int& maxSize = pane == 1 ? m_Limits.Max1 : m_Limits.Max2;
    int& minSize = pane == 1 ? m_Limits.Min1 : m_Limits.Min2;
    if (value == maxSize)
        return;
    // A maximum of 0 means none, so it leaves the minimum alone.
    if (value > 0 && value < minSize && minSize > 0) {
        minSize = value;
        Notify(pane == 1 ? "Control1MinSize" : "Control2MinSize");
    }
    maxSize = value;
    Notify(pane == 1 ? "Control1MaxSize" : "Control2MaxSize");
    // The proportion is left as it was and AfterResize is not emitted. If the proportion is kept,
    // the next resize starts from it again under the new limits.
    ClampPosition();
    LayoutPanes();
}

void Splitter::SetMinSize(int pane, int value)
{
    int& minSize = pane == 1 ? m_Limits.Min1 : m_Limits.Min2;
    int& maxSize = pane == 1 ? m_Limits.Max1 : m_Limits.Max2;
    if (value == minSize)
        return;
    // The mirror case: with a maximum of 80, a new minimum of 100 raises the maximum to 100. A
    // maximum of 0 sets no bound and stays 0.
    if (value > maxSize && maxSize > 0) {
        maxSize = value;
        Notify(pane == 1 ? "Control1MaxSize" : "Control2MaxSize");
    }
    minSize = value;
    Notify(pane == 1 ? "Control1MinSize" : "Control2MinSize");
    ClampPosition();
    LayoutPanes();
}

void Splitter::SetControl1MaxSize(int value)
{
    SetMaxSize(1, value);
}

void Splitter::SetControl2MaxSize(int value)
{
    SetMaxSize(2, value);
}

void Splitter::SetControl1MinSize(int value)
{
    SetMinSize(1, value);
}

void Splitter::SetControl2MinSize(int value)
{
    SetMinSize(2, value);
}

void Splitter::SetSplitterSize(int value)
{
    if (value == m_SplitterSize)
        return;
    // The size stored may differ from the one asked for, as BarSize also takes into account
    // whether a pane is fixed.
    m_SplitterSize = BarSize(value, AnyFixed(m_Limits));
    if (m_SplitterSize == 0)
        m_ShowBar = false;
    // A bar size of 0 has switched the bar off by now. A larger size later does not bring it back;
    // SplitterShowBar has to be set again.
    UserControl_Resize();
    Notify("SplitterSize");
}

// ---- Look and behaviour

void Splitter::SetControlFullDrag(bool value)
{
    if (value == m_ControlFullDrag)
        return;
    m_ControlFullDrag = value;
    Notify("ControlFullDrag");
}

void Splitter::SetSplitterOrientation(OrientationConstants value)
{
    if (value == m_Orientation)
        return;
    m_Orientation = value;
    // The cursor is changed at once only while the pointer is over the bar, as no mouse move may
    // follow to correct it.
    if (m_Hover)
        setCursor(m_Orientation == Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    // The position is a pixel count, now measured along the other side, so it has to be clamped
    // anew or derived from the proportion.
    UserControl_Resize();
    Notify("SplitterOrientation");
}

void Splitter::SetBarColor(OleColor& field, OleColor value, const char* propertyName)
{
    field = value;
    Notify(propertyName);
    // Colours move nothing; the call serves for the update at its end, which repaints the bar.
    LayoutPanes();
}

void Splitter::SetSplitterColorAussen(OleColor value)
{
    SetBarColor(m_ColorAussen, value, "SplitterColorAussen");
}

void Splitter::SetSplitterColorInnen(OleColor value)
{
    SetBarColor(m_ColorInnen, value, "SplitterColorInnen");
}

void Splitter::SetGripperColor1(OleColor value)
{
    SetBarColor(m_GripperColor1, value, "GripperColor1");
}

void Splitter::SetGripperColor2(OleColor value)
{
    SetBarColor(m_GripperColor2, value, "GripperColor2");
}

void Splitter::SetSplitterShowBar(bool value)
{
    // A bar without thickness cannot be switched on, so the property may read false after being
    // set to true.
    m_ShowBar = m_SplitterSize != 0 && value;
    Notify("SplitterShowBar");
    LayoutPanes();
}

void Splitter::SetSplitterShowGripper(bool value)
{
    m_ShowGripper = m_SplitterSize != 0 && value;
    Notify("SplitterShowGripper");
    LayoutPanes();
}

void Splitter::SetEnabled(bool value)
{
    m_Enabled = value;
    // QWidget::setEnabled is not used, since it would disable and grey out the child controls as
    // well.
    m_InputBlocker->SetBlocking(!value);
    Notify("Enabled");
}

void Splitter::SetScaleMode(int value)
{
    m_ScaleMode = value;
    Notify("ScaleMode");
}

// ---- Layout

void Splitter::LayoutPanes()
{
    const PaneLayout layout = SplitterGeometry::LayoutPanes(m_Visible1, m_Visible2, m_Orientation, size(),
                                                            m_Position, m_SplitterSize);
    if (m_Control1) {
        if (layout.Show1)
            m_Control1->setGeometry(layout.Pane1);
        m_Control1->setVisible(layout.Show1);
    }
    if (m_Control2) {
        if (layout.Show2)
            m_Control2->setGeometry(layout.Pane2);
        m_Control2->setVisible(layout.Show2);
    }
    update();
}

void Splitter::UserControl_Resize()
{
    if (!HasBothControls())
        return;
    // A proportion of 0.5 over 400 pixels puts the bar at 200. The clamped result is not written
    // back to m_Proportion, so a window made very narrow and then wide again regains its division.
    if (m_KeepProportion)
        m_Position = vbRound(double(m_Proportion) * Extent());
    ClampPosition();
    LayoutPanes();
    emit AfterResize();
}

// Runs at each show by the program, not just the first; shows from the window system, such as a
// restored window, are left out.
void Splitter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    const QList<QWidget*> contained = ContainedControls();
    // Panes are filled from the children only when there are exactly two and neither pane is set,
    // in the order of the child list. Names are brought up to date even when the panes were
    // already filled.
    if (contained.size() == 2) {
        if (!m_Control1 && !m_Control2) {
            m_Control1 = contained[0];
            m_Control2 = contained[1];
        }
        m_Control1Name = m_Control1 ? m_Control1->objectName() : QString();
        Notify("Control1Name");
        m_Control2Name = m_Control2 ? m_Control2->objectName() : QString();
        Notify("Control2Name");
    }
    // Position 0 stands for a bar not yet placed, so it is centred. Any other position, whether
    // read from the bag or set, is only clamped.
    if (m_Position == 0 && HasBothControls())
        m_Position = CentredPosition(Extent(), m_SplitterSize);
    ClampPosition();
    LayoutPanes();
}

void Splitter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Does nothing until both panes are filled; controls found only in showEvent get their first
    // layout there.
    UserControl_Resize();
}
