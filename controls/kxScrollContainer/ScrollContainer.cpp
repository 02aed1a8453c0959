/*
 * Scrolls one picture box of the host inside a clipping viewport. New bar modes, a new box, a
 * resize and the first show all lead to LayoutScrollBars, which hands the current sizes to
 * ScrollLayout::Layout, keeps the outcome in m_Layout and applies it to the bars. The bars' values
 * are the scroll position: when one changes, PlacePictureBox moves the box from those values and
 * m_Layout. Wheel turns, over the container or over a bar, end in the same path because they only
 * set a bar's value.
 */
#include "controls/kxScrollContainer/ScrollContainer.h"

#include "controls/kxCommon/InputBlocker.h"
#include "controls/kxCommon/frmAbout.h"
#include "controls/kxCommon/kxUnits.h"
#include "controls/kxScrollContainer/kxScrollContainerIdentity.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

// A twip is 1/1440 inch, so this comes to 20 pixels at 96 dpi.
constexpr int MinimumSizeTwips = 300;
// One wheel notch; touchpads send fractions of it, gathered into whole steps.
constexpr int WheelNotch = 120;

} // namespace

ScrollContainer::ScrollContainer(QWidget* parent)
    : QWidget(parent), m_Viewport(new QWidget(this)), VScroll(new QScrollBar(Qt::Vertical, m_Viewport)),
      HScroll(new QScrollBar(Qt::Horizontal, m_Viewport)), Corner(new QWidget(m_Viewport)),
      m_InputBlocker(new InputBlocker(this))
{
    setMinimumSize(TwipsToPixelsX(MinimumSizeTwips, *this), TwipsToPixelsY(MinimumSizeTwips, *this));
    m_Viewport->setObjectName(QStringLiteral("Viewport"));
    VScroll->setObjectName(QStringLiteral("VScroll"));
    HScroll->setObjectName(QStringLiteral("HScroll"));
    Corner->setObjectName(QStringLiteral("Corner"));
    // A hidden widget given the focus would keep it; the corner never takes it.
    Corner->setFocusPolicy(Qt::NoFocus);
    // The Button role keeps the corner apart from BackColor, which ApplyLook sets as the Window
    // colour its children inherit.
    Corner->setBackgroundRole(QPalette::Button);
    Corner->setAutoFillBackground(true);
    // valueChanged also fires when a shrinking range pulls the value back, so the box follows a
    // layout as well as a user's scrolling.
    for (QScrollBar* bar : {VScroll, HScroll}) {
        bar->setRange(0, 0);
        bar->hide();
        bar->installEventFilter(this);
        connect(bar, &QScrollBar::valueChanged, this, &ScrollContainer::PlacePictureBox);
    }
    Corner->hide();
    InitProperties();
}

ScrollContainer::~ScrollContainer() = default;

void ScrollContainer::Notify(const char* propertyName)
{
    emit PropertyChanged(QString::fromLatin1(propertyName));
}

// QObject::property gives an invalid variant when there is no such property, so a member with
// index 0 still counts as one.
bool ScrollContainer::IsControlArrayMember(const QWidget* control)
{
    return control->property("Index").isValid();
}

// ---- The property bag

void ScrollContainer::InitProperties()
{
    m_BackColor = 0xFFFFFF;
    m_VerticalMode = AutomaticBottomOrRight;
    m_HorizontalMode = AutomaticBottomOrRight;
    m_Appearance = a3D;
    m_BackStyle = Opaque;
    m_BorderStyle = FixedSingle;
    m_hwnd = 0;
    ApplyLook();
}

// Fills the fields directly, so no PropertyChanged goes out. The fallbacks are the values
// InitProperties sets; bar modes read here reach the bars with the next LayoutScrollBars.
void ScrollContainer::ReadProperties(const PropertyBag& bag)
{
    m_Enabled = bag.read(QStringLiteral("Enabled"), true).toBool();
    m_InputBlocker->SetBlocking(!m_Enabled);
    m_BackStyle = static_cast<enumBackStyle>(bag.read(QStringLiteral("BackStyle"), 1).toInt());
    m_BorderStyle = static_cast<enumBorderStyle>(bag.read(QStringLiteral("BorderStyle"), 1).toInt());
    m_Appearance = static_cast<enumAppearance>(bag.read(QStringLiteral("Appearance"), 1).toInt());
    m_BackColor = bag.read(QStringLiteral("BackColor"), 0xFFFFFF).toUInt();
    m_VerticalMode = static_cast<enumScrollBar>(bag.read(QStringLiteral("ScrollBarVerticle"), 3).toInt());
    m_HorizontalMode = static_cast<enumScrollBar>(bag.read(QStringLiteral("ScrollBarHorizontal"), 3).toInt());
    m_hwnd = bag.read(QStringLiteral("hWnd"), 0).toInt();
    ApplyLook();
}

// Keys and defaults must match those in ReadProperties: if a value equal to its default is left
// out of the bag, only the same fallback there brings it back.
void ScrollContainer::WriteProperties(PropertyBag& bag) const
{
    bag.write(QStringLiteral("Enabled"), m_Enabled, true);
    bag.write(QStringLiteral("BackStyle"), int(m_BackStyle), 1);
    bag.write(QStringLiteral("BorderStyle"), int(m_BorderStyle), 1);
    bag.write(QStringLiteral("BackColor"), m_BackColor, 0xFFFFFF);
    bag.write(QStringLiteral("Appearance"), int(m_Appearance), 1);
    bag.write(QStringLiteral("ScrollBarVerticle"), int(m_VerticalMode), 3);
    bag.write(QStringLiteral("ScrollBarHorizontal"), int(m_HorizontalMode), 3);
    bag.write(QStringLiteral("hWnd"), m_hwnd, 0);
}

// ---- Properties

void ScrollContainer::SetEnabled(bool value)
{
    m_Enabled = value;
    m_InputBlocker->SetBlocking(!value);
    Notify("Enabled");
}

void ScrollContainer::SetAppearance(enumAppearance value)
{
    m_Appearance = value;
    ApplyLook();
    Notify("Appearance");
}

void ScrollContainer::SetBackColor(OleColor value)
{
    m_BackColor = value;
    ApplyLook();
    Notify("BackColor");
}

void ScrollContainer::SetBackStyle(enumBackStyle value)
{
    m_BackStyle = value;
    ApplyLook();
    Notify("BackStyle");
}

void ScrollContainer::SetBorderStyle(enumBorderStyle value)
{
    m_BorderStyle = value;
    ApplyLook();
    Notify("BorderStyle");
}

void ScrollContainer::SetScrollBarHorizontal(enumScrollBar value)
{
    m_HorizontalMode = value;
    // The layout comes before the notice, so a listener that asks ScrollBarHorizontalVisible gets
    // the new answer.
    LayoutScrollBars();
    Notify("ScrollBarHorizontal");
}

void ScrollContainer::SetScrollBarVerticle(enumScrollBar value)
{
    m_VerticalMode = value;
    LayoutScrollBars();
    Notify("ScrollBarVerticle");
}

void ScrollContainer::SetHwnd(int value)
{
    m_hwnd = value;
    Notify("hWnd");
}

void ScrollContainer::SetControledPictureBox(QWidget* pictureBox)
{
    // The old box is hidden when it is released or replaced. Names tell two boxes apart except in
    // a control array, whose members share one, so an array member always counts as a replacement;
    // if it is the same box, show() below brings it back.
    if (m_PictureBox
        && (!pictureBox || m_PictureBox->objectName() != pictureBox->objectName()
            || IsControlArrayMember(pictureBox)))
        m_PictureBox->hide();
    m_PictureBox = pictureBox;
    if (pictureBox) {
        // setParent hides a widget even when the parent stays the same, so it is called only for a
        // real change and show() has to come after it.
        if (pictureBox->parentWidget() != m_Viewport)
            pictureBox->setParent(m_Viewport);
        pictureBox->show();
        // Puts the box beneath the bars and the corner, which are its siblings in the viewport.
        pictureBox->lower();
    }
    // Resetting the values can already move the new box by the old m_Layout; the layout that
    // follows gives it its final place.
    VScroll->setValue(0);
    HScroll->setValue(0);
    LayoutScrollBars();
}

void ScrollContainer::About()
{
    frmAbout about({QString::fromLatin1(kxScrollContainerIdentity::LibraryName),
                    kxScrollContainerIdentity::VersionMajor, kxScrollContainerIdentity::VersionMinor,
                    kxScrollContainerIdentity::VersionRevision});
    about.exec();
}

void ScrollContainer::Refresh()
{
    // repaint paints before it returns, where update would only queue the painting.
    repaint();
}

// ---- Look and layout

// The border takes 1 pixel on the right and bottom, and 1 (flat) or 2 (3-D) on the left and top.
int ScrollContainer::BorderLeftTop() const
{
    return m_BorderStyle == FixedSingle ? (m_Appearance == a3D ? 2 : 1) : 0;
}

// Only this widget's palette is set; the viewport inherits the colour from it. Both fill
// themselves or neither does, as a transparent container would otherwise still show an opaque
// viewport.
void ScrollContainer::ApplyLook()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, OleColors::ToQColor(m_BackColor));
    setPalette(palette);
    const bool opaque = m_BackStyle == Opaque;
    setAutoFillBackground(opaque);
    m_Viewport->setAutoFillBackground(opaque);
    update();
}

void ScrollContainer::LayoutScrollBars()
{
    // The enum values serve as numbers: a 3-D border takes 1 * (1 + 2) = 3 pixels, a flat one 1 *
    // (0 + 2) = 2, none 0. That is BorderLeftTop plus the one pixel on the opposite side.
    const int border = m_BorderStyle * (m_Appearance + 2);
    ScrollLayout::Input in;
    in.HasPicture = !m_PictureBox.isNull();
    if (m_PictureBox) {
        in.PicW = m_PictureBox->width();
        in.PicH = m_PictureBox->height();
    }
    // A container smaller than its border would give a negative inner size, so it stops at 0.
    in.InnerW = std::max(width() - border, 0);
    in.InnerH = std::max(height() - border, 0);
    in.BarThickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    in.VerticalMode = m_VerticalMode;
    in.HorizontalMode = m_HorizontalMode;
    // Must be read before m_Layout is replaced: it carries the last layout's outcome into this
    // one.
    in.HorizontalShownBefore = m_Layout.Horizontal.Shown;
    // Stored before the bars are touched, because setRange below may change a value and so call
    // PlacePictureBox, which reads m_Layout.
    m_Layout = ScrollLayout::Layout(in);

    m_Viewport->setGeometry(BorderLeftTop(), BorderLeftTop(), in.InnerW, in.InnerH);
    const auto apply = [](QScrollBar* bar, const ScrollLayout::Bar& layout) {
        bar->setGeometry(layout.Geometry);
        bar->setVisible(layout.Shown);
        bar->setRange(0, layout.Max);
        bar->setPageStep(layout.LargeChange);
        bar->setSingleStep(layout.SmallChange);
    };
    apply(VScroll, m_Layout.Vertical);
    apply(HScroll, m_Layout.Horizontal);
    Corner->setGeometry(m_Layout.Corner);
    Corner->setVisible(m_Layout.CornerShown);
    // The widget raised last lies on top, so the order from below is corner, horizontal bar,
    // vertical bar.
    Corner->raise();
    HScroll->raise();
    VScroll->raise();
    // Needed even though the bars signal changes: when no value changed, nothing has yet moved the
    // box for a bar that appeared or went at the top or left.
    PlacePictureBox();
}

void ScrollContainer::PlacePictureBox()
{
    if (m_PictureBox)
        m_PictureBox->move(ScrollLayout::PicturePosition(m_Layout, VScroll->value(), HScroll->value()));
}

// ---- Events

void ScrollContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutScrollBars();
    emit Resize();
}

// Spontaneous events come from the window system, such as a restored window, and are passed over.
// Later shows by the program stop at m_Shown, so the box keeps its scrolled place.
void ScrollContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_Shown || event->spontaneous())
        return;
    m_Shown = true;
    LayoutScrollBars();
    // At first show the box starts at the top left, also beside a bar at the top or left.
    if (m_PictureBox)
        m_PictureBox->move(-HScroll->value(), -VScroll->value());
}

void ScrollContainer::paintEvent(QPaintEvent*)
{
    if (m_BorderStyle != FixedSingle)
        return;
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    if (m_Appearance == Flat) {
        painter.setPen(palette().color(QPalette::Shadow));
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, so the shrunken rectangle puts the right and bottom edges on the widget's last
        // pixels.
        painter.drawRect(outer);
        return;
    }
    // A sunken 3-D edge: two dark lines at the top and left, one light line at the right and bottom.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(1, 1, outer.right() - 1, 1);
    painter.drawLine(1, 1, 1, outer.bottom() - 1);
    // Drawn last, so the light colour wins at the two corners it shares with the dark lines.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(outer.topRight(), outer.bottomRight());
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
}

// Gathers turns until they make a whole notch: three turns of 50 give 150, which is one step with
// 30 left over. Division cuts towards zero, so -150 likewise gives -1 and leaves -30.
void ScrollContainer::Wheel(int angleDelta)
{
    m_WheelRemainder += angleDelta;
    const int steps = m_WheelRemainder / WheelNotch;
    m_WheelRemainder -= steps * WheelNotch;
    // The vertical bar has precedence; the horizontal one is turned only when it shows alone.
    // Without a bar the whole steps are already spent, so they do not pile up and jump once a bar
    // appears.
    QScrollBar* bar = m_Layout.Vertical.Shown ? VScroll : m_Layout.Horizontal.Shown ? HScroll : nullptr;
    if (!bar)
        return;
    const bool down = steps < 0;
    for (int i = 0; i < std::abs(steps); ++i)
        bar->setValue(ScrollLayout::WheelStep(bar->value(), bar->singleStep(), bar->maximum(), down));
}

void ScrollContainer::wheelEvent(QWheelEvent* event)
{
    Wheel(event->angleDelta().y());
    // Accepting the event keeps an outer scrolling widget from moving too, even at the end of the
    // range.
    event->accept();
}

bool ScrollContainer::eventFilter(QObject* watched, QEvent* event)
{
    // The bars scroll by the container's own step, not their built-in one.
    if (event->type() == QEvent::Wheel && (watched == VScroll || watched == HScroll)) {
        Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
