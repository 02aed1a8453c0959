/*
 * A container widget that draws a captioned frame around its child controls, with an optional
 * check box and help button. Its settings are set at once by InitProperties for a new frame or
 * ReadProperties for a stored one, and singly by the setters, which store the value and redraw
 * through DrawControl where the picture depends on it. WriteProperties is the counterpart of
 * ReadProperties. The check box itself holds the Value state, and each change of it runs Click.
 * Enabling or disabling the frame can be passed on to its contents.
 */
#include "controls/kxFrame/kxFrame.h"

#include "controls/kxCommon/VbMouse.h"
#include "controls/kxCommon/frmAbout.h"
#include "controls/kxCommon/kxError.h"
#include "controls/kxCommon/kxUnits.h"
#include "controls/kxFrame/kxFrameIdentity.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The design's minimum size and the check box's size, in twips.
constexpr int MinimumWidthTwips = 700;
constexpr int MinimumHeightTwips = 400;
constexpr int CheckboxSizeTwips = 195;
// In pixels, unlike the sizes above: it is used without conversion and does not grow with the
// resolution.
constexpr int HelpButtonSize = 16;

} // namespace

kxFrame::kxFrame(QWidget* parent)
    : QWidget(parent), chkFrameControl(new QCheckBox(this)), cmdHelp(new QLabel(this)),
      m_Font(QStringLiteral("Tahoma"), 8)
{
    // At 96 dpi this is 47 by 27 pixels, from 700 / 15 = 46.67 and 400 / 15 = 26.67.
    setMinimumSize(TwipsToPixelsX(MinimumWidthTwips, *this), TwipsToPixelsY(MinimumHeightTwips, *this));
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would stay
    // silent for a plain hover.
    setMouseTracking(true);

    m_IconSize = 16;
    m_ColorFrom = 0x9E9EFF;
    m_ColorTo = 0xF0F0FF;
    m_ThemeColor = Blue;
    m_Enabled = true;
    m_TextBoxHeight = 22;
    m_Alignment = 0;
    m_IconAlignment = vbLeftAligment;
    m_ShowFrame = true;
    SetTextFormat();
    ComputeDisabledColors();

    chkFrameControl->setObjectName(QStringLiteral("chkFrameControl"));
    // The design's box size is the least: the style's indicator may need more, and a box smaller
    // than that is drawn cut off.
    const QSize designBox(TwipsToPixelsX(CheckboxSizeTwips, *this), TwipsToPixelsY(CheckboxSizeTwips, *this));
    // At 96 dpi the design box is 13 pixels each way. mouseReleaseEvent computes its hit area from
    // this geometry, so moving the box moves the area too.
    chkFrameControl->setGeometry(QRect(QPoint(9, 1), chkFrameControl->sizeHint().expandedTo(designBox)));
    chkFrameControl->hide();
    // stateChanged also fires for changes made in code, so Click runs after a SetValue that alters
    // the state and not only after a user's click.
    connect(chkFrameControl, &QCheckBox::stateChanged, this, &kxFrame::Click);

    imgHelp[0] = HelpPicture(true);
    imgHelp[1] = HelpPicture(false);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->resize(HelpButtonSize, HelpButtonSize);
    cmdHelp->setCursor(Qt::PointingHandCursor);
    cmdHelp->setPixmap(imgHelp[0]);
    cmdHelp->hide();
    // A QLabel has no clicked signal; eventFilter turns mouse releases on it into HelpButtonClick.
    cmdHelp->installEventFilter(this);
}

// The names passed in are the keys that ReadProperties and WriteProperties use for the same
// settings, so a renamed key has to change in all three places.
void kxFrame::Notify(const char* propertyName)
{
    emit PropertyChanged(QString::fromLatin1(propertyName));
}

// Reads the parent's palette at the time of the call and gives plain RGB. A frame without a parent
// takes the application's window colour.
OleColor kxFrame::ContainerBackColor() const
{
    const QWidget* container = parentWidget();
    const QColor color = container ? container->palette().color(container->backgroundRole())
                                   : QApplication::palette().color(QPalette::Window);
    return OleColors::FromQColor(color);
}

QFont kxFrame::ContainerFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

QList<QWidget*> kxFrame::ContainedControls() const
{
    // Only direct children are listed; deeper ones belong to their own container. The frame's
    // check box and help button are taken out, or they would be handled as contents.
    QList<QWidget*> contained = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    contained.removeAll(chkFrameControl);
    contained.removeAll(cmdHelp);
    return contained;
}

int kxFrame::CaptionTextWidth(const QString& text) const
{
    // Measures with m_Font, the caption's own font, and not with the widget's font(). Halves round
    // to the even neighbour, so 40.5 gives 40.
    return vbRound(QFontMetricsF(m_Font, this).horizontalAdvance(text));
}

// ---- Creation and the property bag

void kxFrame::InitProperties()
{
    const OleColor containerBack = OleColors::TranslateColor(ContainerBackColor());
    // The object name must be set before this call to serve as the first caption.
    m_Caption = objectName();
    m_BackColor = containerBack;
    m_FillColor = containerBack;
    m_SurfaceBackColor = m_BackColor;
    m_BackStyle = g_Opaque;

    m_RoundedCorner = true;
    m_RoundedCornerTxtBox = false;
    m_Style = XPDefault;
    m_ThemeColor = Blue;

    m_TextColor = OleColors::TranslateColor(OleColors::Black);
    m_FrameColor = OleColors::TranslateColor(OleColors::Black);
    m_TextBoxColor = OleColors::TranslateColor(OleColors::White);
    m_TextBoxHeight = 22;
    m_HeaderStyle = 1;
    m_GradientHeaderStyle = 0;
    // A new frame starts with true, but a missing entry reads as false in ReadProperties.
    // WriteProperties therefore stores the true; the header style of 1 above is kept in the same
    // way.
    m_DisableAllControls = true;

    chkFrameControl->setCheckState(Qt::Unchecked);
    chkFrameControl->hide();
    cmdHelp->setEnabled(false);

    m_HelpButtonAlwaysEnabled = true;
    m_ShowFrame = true;
    m_ShowCheckbox = false;
    m_ShowHelpButton = false;

    ApplyStylePreset();
    SetTextFormat();
    m_ToolTipTextHelp.clear();
    cmdHelp->setToolTip(m_ToolTipTextHelp);
    DrawControl();
}

// Fills the members directly instead of through the setters, so the entries cause one redraw at
// the end rather than one each. Colours keep their stored form here: 0x8000000F stays a system
// colour in m_BackColor and is written back as such, whereas the setters turn it into plain RGB.
void kxFrame::ReadProperties(const PropertyBag& bag)
{
    const OleColor containerBack = ContainerBackColor();
    m_FrameColor = bag.read(QStringLiteral("FrameColor"), 0).toUInt();
    m_BackColor = bag.read(QStringLiteral("BackColor"), containerBack).toUInt();
    m_BackStyle = static_cast<kxBackStyleConst>(bag.read(QStringLiteral("BackStyle"), 0).toInt());
    m_FillColor = bag.read(QStringLiteral("FillColor"), containerBack).toUInt();
    m_TextBoxColor = bag.read(QStringLiteral("TextBoxColor"), OleColors::White).toUInt();
    m_Style = static_cast<kxStyleConst>(bag.read(QStringLiteral("Style"), 0).toInt());
    m_RoundedCorner = bag.read(QStringLiteral("RoundedCorner"), true).toBool();
    m_Enabled = bag.read(QStringLiteral("Enabled"), true).toBool();
    m_RoundedCornerTxtBox = bag.read(QStringLiteral("RoundedCornerTxtBox"), false).toBool();
    m_Caption = bag.read(QStringLiteral("Caption"), objectName()).toString();
    m_TextBoxHeight = bag.read(QStringLiteral("TextBoxHeight"), 22).toInt();
    m_TextColor = bag.read(QStringLiteral("TextColor"), 0).toUInt();
    m_Alignment = bag.read(QStringLiteral("Alignment"), 2).toInt();
    m_IconAlignment = static_cast<IconAlignConst>(bag.read(QStringLiteral("IconAlignment"), 0).toInt());
    m_Font = bag.read(QStringLiteral("Font"), ContainerFont()).value<QFont>();
    m_Picture = bag.read(QStringLiteral("Picture"), QPixmap()).value<QPixmap>();
    m_IconSize = bag.read(QStringLiteral("IconSize"), 16).toInt();
    m_ThemeColor = static_cast<kxThemeConst>(bag.read(QStringLiteral("ThemeColor"), 0).toInt());
    m_ColorFrom = bag.read(QStringLiteral("ColorFrom"), 0x9E9EFF).toUInt();
    m_ColorTo = bag.read(QStringLiteral("ColorTo"), 0xF0F0FF).toUInt();
    m_HeaderStyle = bag.read(QStringLiteral("HeaderStyle"), 0).toInt();
    m_GradientHeaderStyle = bag.read(QStringLiteral("GradientHeaderStyle"), 0).toInt();
    m_ShowFrame = bag.read(QStringLiteral("ShowFrame"), true).toBool();
    m_ShowCheckbox = bag.read(QStringLiteral("ShowCheckbox"), false).toBool();
    chkFrameControl->setVisible(m_ShowCheckbox);
    // Goes through the setter, so a stored value outside 0 to 2 throws kxError and the entries
    // below are not read. A state other than the current one also runs Click at this point.
    SetValue(bag.read(QStringLiteral("Value"), 0).toInt());
    m_ShowHelpButton = bag.read(QStringLiteral("ShowHelpButton"), false).toBool();
    m_HelpButtonAlwaysEnabled = bag.read(QStringLiteral("HelpButtonAlwaysEnabled"), true).toBool();
    cmdHelp->setVisible(m_ShowHelpButton);
    m_ToolTipTextHelp = bag.read(QStringLiteral("ToolTipTextHelp"), QString()).toString();
    cmdHelp->setToolTip(m_ToolTipTextHelp);
    m_UseParentBackcolor = bag.read(QStringLiteral("UseParentBackcolor"), false).toBool();
    m_UseParentFillcolor = bag.read(QStringLiteral("UseParentFillcolor"), false).toBool();
    m_DisableAllControls = bag.read(QStringLiteral("DisableAllControls"), false).toBool();

    // m_SurfaceBackColor holds the resolved colour, either the container's or the translated own
    // one, while m_BackColor keeps what was stored.
    m_SurfaceBackColor = m_UseParentBackcolor ? ContainerBackColor() : OleColors::TranslateColor(m_BackColor);
    SetTextFormat();
    ApplyFont(m_Font);
    ComputeDisabledColors();
    DrawControl();
}

// Each default must equal the one ReadProperties uses for the same name, because the bag leaves
// out values equal to their default. An Alignment of 2 is not stored and comes back as 2 only
// because both sides agree.
void kxFrame::WriteProperties(PropertyBag& bag) const
{
    const OleColor containerBack = ContainerBackColor();
    bag.write(QStringLiteral("FrameColor"), m_FrameColor, 0);
    // A colour equal to the container's is left out, so on the next load the frame takes whatever
    // colour its container has then. The font below follows the same rule.
    bag.write(QStringLiteral("BackColor"), m_BackColor, containerBack);
    bag.write(QStringLiteral("BackStyle"), int(m_BackStyle), 0);
    bag.write(QStringLiteral("FillColor"), m_FillColor, containerBack);
    bag.write(QStringLiteral("TextBoxColor"), m_TextBoxColor, OleColors::White);
    bag.write(QStringLiteral("Style"), int(m_Style), 0);
    bag.write(QStringLiteral("RoundedCorner"), m_RoundedCorner, true);
    bag.write(QStringLiteral("Enabled"), m_Enabled, true);
    bag.write(QStringLiteral("RoundedCornerTxtBox"), m_RoundedCornerTxtBox, false);
    bag.write(QStringLiteral("Caption"), m_Caption, objectName());
    bag.write(QStringLiteral("ToolTipTextHelp"), m_ToolTipTextHelp, QString());
    bag.write(QStringLiteral("TextBoxHeight"), m_TextBoxHeight, 22);
    bag.write(QStringLiteral("TextColor"), m_TextColor, 0);
    bag.write(QStringLiteral("Alignment"), m_Alignment, 2);
    bag.write(QStringLiteral("IconAlignment"), int(m_IconAlignment), 0);
    bag.write(QStringLiteral("Font"), m_Font, ContainerFont());
    // A picture has no equality; an empty one is the default.
    bag.write(QStringLiteral("Picture"), m_Picture.isNull() ? QVariant() : QVariant(m_Picture), QVariant());
    bag.write(QStringLiteral("IconSize"), m_IconSize, 16);
    bag.write(QStringLiteral("ThemeColor"), int(m_ThemeColor), 0);
    bag.write(QStringLiteral("ColorFrom"), m_ColorFrom, 0x9E9EFF);
    bag.write(QStringLiteral("ColorTo"), m_ColorTo, 0xF0F0FF);
    bag.write(QStringLiteral("HeaderStyle"), m_HeaderStyle, 0);
    bag.write(QStringLiteral("GradientHeaderStyle"), m_GradientHeaderStyle, 0);
    bag.write(QStringLiteral("Value"), Value(), 0);
    bag.write(QStringLiteral("ShowCheckbox"), m_ShowCheckbox, false);
    bag.write(QStringLiteral("ShowHelpButton"), m_ShowHelpButton, false);
    bag.write(QStringLiteral("HelpButtonAlwaysEnabled"), m_HelpButtonAlwaysEnabled, true);
    bag.write(QStringLiteral("ShowFrame"), m_ShowFrame, true);
    bag.write(QStringLiteral("DisableAllControls"), m_DisableAllControls, false);
    bag.write(QStringLiteral("UseParentBackcolor"), m_UseParentBackcolor, false);
    bag.write(QStringLiteral("UseParentFillcolor"), m_UseParentFillcolor, false);
}

// ---- Properties

void kxFrame::SetUseParentFillcolor(bool value)
{
    if (value == m_UseParentFillcolor)
        return;
    m_UseParentFillcolor = value;
    Notify("UseParentFillcolor");
    DrawControl();
}

void kxFrame::SetUseParentBackcolor(bool value)
{
    if (value == m_UseParentBackcolor)
        return;
    m_UseParentBackcolor = value;
    // m_BackColor is not touched, so switching the flag off goes back to that value.
    m_SurfaceBackColor = value ? ContainerBackColor() : m_BackColor;
    Notify("UseParentBackcolor");
    DrawControl();
}

// Check states are 0 unchecked, 1 checked, 2 grey; Qt numbers the last two the other way round.
int kxFrame::Value() const
{
    switch (chkFrameControl->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void kxFrame::SetValue(int value)
{
    static constexpr Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    // The check comes before the array access and before any change, so a refused value leaves the
    // box as it was.
    if (value < 0 || value > 2)
        throw kxError(kxError::InvalidPropertyValue, QStringLiteral("kxFrame"),
                      QStringLiteral("Invalid property value"));
    // Making the box grey switches Qt's tristate mode on, so the reset below has to come after
    // this call. If the state changes, Click runs inside this call, before the notification.
    chkFrameControl->setCheckState(states[value]);
    // A grey box stays two-state for the user: a click on it unchecks it.
    chkFrameControl->setTristate(false);
    Notify("Value");
}

void kxFrame::SetFrameColor(OleColor value)
{
    // The translation happens once, here: a system colour becomes the RGB value of the current
    // palette and does not follow later palette changes.
    m_FrameColor = OleColors::TranslateColor(value);
    Notify("FrameColor");
    DrawControl();
}

void kxFrame::SetFillColor(OleColor value)
{
    m_FillColor = OleColors::TranslateColor(value);
    Notify("FillColor");
    DrawControl();
}

void kxFrame::SetEnabled(bool value)
{
    if (value == m_Enabled)
        return;
    m_Enabled = value;
    Notify("Enabled");
    DrawControl();
    // With the check box shown and unchecked, enabling the frame brings back only the box and the
    // help button. With Value 1 or 2, or without the box, the contents are enabled too; disabling
    // always takes the other branch.
    if (m_ShowCheckbox && value && Value() == 0) {
        // An unchecked frame keeps its contents as the host left them.
        chkFrameControl->setEnabled(true);
        cmdHelp->setEnabled(true);
        ShowHelpPicture(true);
    } else {
        ApplyEnabledToChildren(value);
    }
}

void kxFrame::ApplyEnabledToChildren(bool enabled)
{
    // The check box always follows the frame. The help button follows only when it is not set to
    // stay enabled.
    chkFrameControl->setEnabled(enabled);
    if (!m_HelpButtonAlwaysEnabled)
        cmdHelp->setEnabled(enabled);
    // The flag governs both directions: when it is off, the contents are neither disabled nor
    // enabled again.
    if (!m_DisableAllControls)
        return;
    // The lookup is case-sensitive, so it finds only a property spelled "Enabled" and not the
    // "enabled" that every QWidget has.
    for (QWidget* control : ContainedControls()) {
        // Nested frames take the value through their own Enabled, so they pass it on.
        if (control->metaObject()->indexOfProperty("Enabled") >= 0)
            control->setProperty("Enabled", enabled);
        else
            control->setEnabled(enabled);
    }
}

void kxFrame::SetDisableAllControls(bool value)
{
    // Only the flag changes here. The contents keep their state until the enabled state is next
    // applied to them.
    m_DisableAllControls = value;
    Notify("DisableAllControls");
}

void kxFrame::SetRoundedCorner(bool value)
{
    m_RoundedCorner = value;
    Notify("RoundedCorner");
    DrawControl();
}

void kxFrame::SetCaption(const QString& value)
{
    m_Caption = value;
    DrawControl();
}

void kxFrame::SetShowFrame(bool value)
{
    // Only the XPDefault style can go without a frame; under any other style a false is stored as
    // true.
    m_ShowFrame = m_Style == XPDefault ? value : true;
    Notify("ShowFrame");
    DrawControl();
}

void kxFrame::SetShowCheckbox(bool value)
{
    m_ShowCheckbox = value;
    chkFrameControl->setVisible(value);
    Notify("ShowCheckbox");
    DrawControl();
}

void kxFrame::SetAlignment(int value)
{
    m_Alignment = value;
    // Must come after the new alignment is stored and before the redraw, which would otherwise use
    // the old text format.
    SetTextFormat();
    Notify("Alignment");
    DrawControl();
}

void kxFrame::SetStyle(kxStyleConst value)
{
    m_Style = value;
    Notify("Style");
    // ReadProperties does not run the preset when it sets m_Style, so a stored design keeps its
    // own values, while a style set here brings its preset with it.
    ApplyStylePreset();
    DrawControl();
}

void kxFrame::SetTextColor(OleColor value)
{
    m_TextColor = OleColors::TranslateColor(value);
    Notify("TextColor");
    DrawControl();
}

void kxFrame::SetTextBoxColor(OleColor value)
{
    m_TextBoxColor = OleColors::TranslateColor(value);
    Notify("TextBoxColor");
    DrawControl();
}

void kxFrame::SetBackColor(OleColor value)
{
    m_BackColor = OleColors::TranslateColor(value);
    // While the parent's colour is in use, the new colour is only remembered. The surface stays as
    // it is, so the redraw is skipped as well.
    if (!m_UseParentBackcolor)
        m_SurfaceBackColor = m_BackColor;
    Notify("BackColor");
    if (!m_UseParentBackcolor)
        DrawControl();
}

// Takes over only family, bold, italic and point size. Other traits of the given font, such as
// underline, are ignored, and m_Font keeps its own.
void kxFrame::ApplyFont(const QFont& font)
{
    QFont own = m_Font;
    own.setBold(font.bold());
    own.setItalic(font.italic());
    own.setFamily(font.family());
    own.setPointSizeF(font.pointSizeF());
    m_Font = own;
}

void kxFrame::SetFont(const QFont& value)
{
    ApplyFont(value);
    Notify("Font");
    DrawControl();
}

void kxFrame::SetPicture(const QPixmap& value)
{
    m_Picture = value;
    Notify("Picture");
    DrawControl();
}

void kxFrame::SetIconSize(int value)
{
    m_IconSize = value;
    Notify("IconSize");
    DrawControl();
}

void kxFrame::SetIconAlignment(IconAlignConst value)
{
    m_IconAlignment = value;
    Notify("IconAlignment");
    DrawControl();
}

void kxFrame::SetThemeColor(kxThemeConst value)
{
    if (value == m_ThemeColor)
        return;
    m_ThemeColor = value;
    DrawControl();
    Notify("ThemeColor");
}

void kxFrame::SetColorFrom(OleColor value)
{
    m_ColorFrom = OleColors::TranslateColor(value);
    Notify("ColorFrom");
    DrawControl();
}

void kxFrame::SetColorTo(OleColor value)
{
    m_ColorTo = OleColors::TranslateColor(value);
    Notify("ColorTo");
    DrawControl();
}

void kxFrame::SetShowHelpButton(bool value)
{
    m_ShowHelpButton = value;
    cmdHelp->setVisible(value);
    // No redraw is needed, as the help button is a child widget that paints itself.
    Notify("ShowHelpButton");
}

void kxFrame::SetToolTipTextHelp(const QString& value)
{
    m_ToolTipTextHelp = value;
    cmdHelp->setToolTip(value);
}

void kxFrame::SetHelpButtonAlwaysEnabled(bool value)
{
    m_HelpButtonAlwaysEnabled = value;
    // Switching the option on enables a disabled button at once. Switching it off leaves the
    // button alone until ApplyEnabledToChildren next runs.
    if (value && !cmdHelp->isEnabled())
        cmdHelp->setEnabled(true);
    Notify("HelpButtonAlwaysEnabled");
}

void kxFrame::SetBackStyle(kxBackStyleConst value)
{
    m_BackStyle = value;
    DrawControl();
    Notify("BackStyle");
}

int kxFrame::dpiX() const
{
    return logicalDpiX();
}

void kxFrame::About()
{
    frmAbout about({QString::fromLatin1(kxFrameIdentity::LibraryName), kxFrameIdentity::VersionMajor,
                    kxFrameIdentity::VersionMinor, kxFrameIdentity::VersionRevision});
    // exec returns only when the box is closed, so the local object lives long enough.
    about.exec();
}

// ---- Events

void kxFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    DrawControl();
}

void kxFrame::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over contained controls reach the frame only by propagation; they are not its own.
    if (childAt(event->position().toPoint()))
        return;
    // The first argument gives the buttons held during the move: 0 for none, 5 for left and middle
    // together. The position is in pixels from the frame's top left corner.
    emit MouseMove(VbButtons(event->buttons()), VbShift(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void kxFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // A release over a child belongs to that child, and one with Shift, Ctrl or Alt held does not
    // toggle the box.
    if (childAt(event->position().toPoint()) || VbShift(event->modifiers()) != 0)
        return;
    if (!m_ShowCheckbox || !m_Enabled || m_Caption.isEmpty())
        return;
    // The hit area is the caption's full width right of the check box, level with the box; it
    // does not follow the alignment.
    const double left = chkFrameControl->x() + chkFrameControl->width();
    // With a box of 13 by 13 at (9, 1) and a caption 60 pixels wide, the area runs from x 22 to 82
    // and down to y 14.
    const double bottom = chkFrameControl->y() + chkFrameControl->height();
    const double x = event->position().x();
    const double y = event->position().y();
    // Grey counts as set, so 2 goes to 0, just as a click on the box itself does. SetValue then
    // leads on to Click.
    if (y <= bottom && x >= left && x <= left + CaptionTextWidth(m_Caption))
        SetValue(Value() == 0 ? 1 : 0);
}

bool kxFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The filter also sees releases while the button is disabled, so its state is tested here.
    if (watched == cmdHelp && event->type() == QEvent::MouseButtonRelease && cmdHelp->isEnabled()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that is dragged off the button and released outside does not count as a click.
        if (mouse->button() == Qt::LeftButton && cmdHelp->rect().contains(mouse->position().toPoint()))
            emit HelpButtonClick();
    }
    // The event is passed on in every case, so the label still gets the release after the signal.
    return QWidget::eventFilter(watched, event);
}
