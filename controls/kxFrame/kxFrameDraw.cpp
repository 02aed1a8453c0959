// Layout and painting of kxFrame: every visible change repaints the whole control into its
// persistent image, which paintEvent shows.
#include "controls/kxFrame/kxFrame.h"

#include "controls/kxCommon/kxUnits.h"
#include "controls/kxFrame/kxFrameGeometry.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace kxFrameGeometry;

namespace {

// Blue is the high byte and red the low one: E4 is 228, DF is 223, DC is 220.
constexpr OleColor DisabledFrameRgb = 0xE4DFDC; // RGB(220, 223, 228)

QColor Paint(OleColor color)
{
    return OleColors::ToQColor(color);
}

void DrawLine(QPainter& painter, const GdiLine& line, const QColor& color)
{
    // The geometry leaves out a line's end point, whereas QPainter draws both ends, so the end is
    // pulled back first. A line of no length yields nothing and is skipped.
    const std::optional<GdiLine> pixels = DrawnPixels(line);
    if (!pixels)
        return;
    // Width 0 makes a cosmetic pen, one device pixel wide at any display scale.
    painter.setPen(QPen(color, 0));
    painter.drawLine(pixels->X1, pixels->Y1, pixels->X2, pixels->Y2);
}

// A rectangle with rounded corners in the design's convention: the outline covers Left to
// Right − 1 and Top to Bottom − 1; cornerSize is the rounding ellipse's width and height.
void DrawRoundRect(QPainter& painter, const GdiRect& r, int cornerSize, const QColor& pen,
                   const std::optional<QColor>& fill)
{
    painter.setPen(QPen(pen, 0));
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    // QPainter's outline reaches one pixel beyond the width it is given, hence the − 1: Left 0 and
    // Right 10 give width 9 and cover pixels 0 to 9.
    const QRect rect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
    if (cornerSize > 0)
        painter.drawRoundedRect(rect, cornerSize / 2.0, cornerSize / 2.0);
    else
        painter.drawRect(rect);
}

QRect ToQRect(const GdiRect& r)
{
    // Right and Bottom are exclusive here, so no − 1 is needed: Left 2 and Right 62 give a width
    // of 60.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

} // namespace

QPixmap kxFrame::HelpPicture(bool enabled)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? QColor(28, 94, 202) : QColor(160, 160, 160));
    // The half-pixel inset keeps the antialiased rim inside the 16 × 16 picture instead of
    // clipping it.
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return picture;
}

void kxFrame::ShowHelpPicture(bool enabled)
{
    cmdHelp->setPixmap(imgHelp[enabled ? 0 : 1]);
}

void kxFrame::ApplyStylePreset()
{
    // Translated now, so m_FillColor becomes a fixed colour that no longer follows the container
    // or the system palette.
    const OleColor fill = OleColors::TranslateColor(ContainerBackColor());
    switch (m_Style) {
    case XPDefault:
    case Header:
        m_TextColor = 0xCF3603;
        m_FrameColor = 0xC3C3C3;
        m_TextBoxColor = 0xFFFFFF;
        break;
    case OuterWedge:
        m_TextColor = 0xFFFFFF;
        m_FrameColor = 0xA60000;
        m_TextBoxColor = 0xA60000;
        break;
    default:
        // An unlisted style keeps its colours and alignment, but the text flags are still brought
        // up to date.
        SetTextFormat();
        return;
    }
    m_TextBoxHeight = 22;
    m_Alignment = 0;
    m_FillColor = fill;
    // Must come after the alignment was reset above, since the flags are derived from it.
    SetTextFormat();
}

void kxFrame::SetTextFormat()
{
    const int horizontal = m_Alignment == 0 ? Qt::AlignLeft : m_Alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter;
    // Without Qt::TextShowMnemonic an ampersand in the caption is drawn as it stands.
    m_TextFormat = Qt::TextSingleLine | Qt::AlignVCenter | horizontal;
}

void kxFrame::ComputeDisabledColors()
{
    m_DisabledFrameColor = OleColors::TranslateColor(DisabledFrameRgb);
    m_DisabledBoxColor = OleColors::TranslateColor(OleColors::Light3D);
}

void kxFrame::DrawControl()
{
    Metrics metrics;
    metrics.ScaleWidth = width();
    metrics.ScaleHeight = height();
    // The caption starts right of the check box, however wide the style draws it.
    metrics.CheckAllowance =
        m_ShowCheckbox ? std::max(CheckAllowance(dpiX(), true), chkFrameControl->geometry().right() + 2 - CaptionIndent)
                       : 0;
    metrics.Alignment = m_Alignment;
    metrics.HasCaption = !m_Caption.isEmpty();

    // Repeated on every pass because the position depends on the current width.
    cmdHelp->move(HelpButtonLeft(width(), cmdHelp->width()), 0);

    const QFontMetricsF fontMetrics(m_Font, this);
    if (metrics.HasCaption) {
        m_CaptionWidth = vbRound(fontMetrics.horizontalAdvance(m_Caption));
        m_CaptionHeight = vbRound(fontMetrics.height());
        metrics.CaptionMid = CaptionMid(m_CaptionHeight);
    } else if (m_ShowCheckbox) {
        // Even without a caption the check box needs a line of text height, so the frame's top
        // edge still runs through its middle.
        metrics.CaptionMid = CaptionMid(vbRound(fontMetrics.height()));
    }
    metrics.CaptionWidth = m_CaptionWidth;
    metrics.CaptionHeight = m_CaptionHeight;

    // The frame's own window stays enabled, so the check box does not inherit a disabled state and
    // has to be told.
    chkFrameControl->setEnabled(m_Enabled);
    if (m_HelpButtonAlwaysEnabled) {
        cmdHelp->setEnabled(true);
        ShowHelpPicture(true);
    } else {
        cmdHelp->setEnabled(m_Enabled);
        ShowHelpPicture(m_Enabled);
    }

    // Stored colours may still be system colours (loaded as found): translate them now.
    const QColor frameColor = Paint(m_Enabled ? m_FrameColor : m_DisabledFrameColor);
    const QColor boxColor = Paint(m_Enabled ? m_TextBoxColor : m_DisabledBoxColor);
    const QColor fillColor = Paint(m_UseParentFillcolor ? ContainerBackColor() : m_FillColor);
    const int corner = m_RoundedCorner ? FrameCornerSize : 0;

    const qreal pixelRatio = devicePixelRatioF();
    // A control of zero size would give a null image that QPainter cannot open, so at least 1 × 1
    // is used. At a ratio of 1.5, a 200 × 100 control gets 300 × 150 pixels.
    m_Image = QImage(size().expandedTo(QSize(1, 1)) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    m_Image.setDevicePixelRatio(pixelRatio);
    m_Image.fill(Paint(m_SurfaceBackColor));
    QPainter painter(&m_Image);

    GdiRect caption;
    switch (m_Style) {
    case XPDefault: {
        // The namespace is spelled out because inside the class the bare name means the enumerator
        // of kxStyleConst.
        const XPDefaultShape shape = kxFrameGeometry::XPDefault(metrics);
        if (m_ShowFrame)
            DrawRoundRect(painter, shape.Frame, corner, frameColor, fillColor);
        // Painted over the frame's top edge in the fill colour, which opens the break the caption
        // sits in; before the frame it would be covered again.
        if (shape.Gap)
            DrawLine(painter, *shape.Gap, fillColor);
        caption = shape.Caption;
        break;
    }
    case Header: {
        const HeaderShape shape = kxFrameGeometry::Header(metrics);
        // A dark line directly above a white one gives the etched look.
        DrawLine(painter, shape.Upper, Paint(m_Enabled ? OleColors::DarkShadow3D : OleColors::GrayText));
        DrawLine(painter, shape.Lower, Paint(OleColors::White));
        // Header sets both gaps together, so testing the upper one is enough to read the lower.
        if (shape.GapUpper) {
            DrawLine(painter, *shape.GapUpper, fillColor);
            DrawLine(painter, *shape.GapLower, fillColor);
        }
        caption = shape.Caption;
        break;
    }
    case OuterWedge: {
        const OuterWedgeShape shape = kxFrameGeometry::OuterWedge(metrics);
        painter.setPen(Qt::NoPen);
        painter.setBrush(boxColor);
        // The pieces overlap and later ones hide parts of earlier ones, so their order matters.
        // The tab is filled without a border; its visible edges come from TopEdge and Slant.
        painter.drawPolygon(shape.Tab, Qt::OddEvenFill);
        DrawRoundRect(painter, shape.Head, corner, frameColor, boxColor);
        // Covers the head's right border and rounded corners, so that head and tab merge into one
        // area.
        DrawRoundRect(painter, shape.Joint, 0, boxColor, boxColor);
        DrawRoundRect(painter, shape.Outline, corner, fillColor, std::nullopt);
        DrawLine(painter, shape.TopEdge, frameColor);
        DrawLine(painter, shape.Slant, frameColor);
        // Hides the lower end of the head, which reaches below the tab.
        DrawRoundRect(painter, shape.Body, corner, frameColor, fillColor);
        // Squares the body's top-left corner where the tab stands on it. The inner rectangle then
        // wipes out this one's right and bottom edges and leaves only the left and top ones.
        DrawRoundRect(painter, shape.CornerOuter, 0, frameColor, fillColor);
        DrawRoundRect(painter, shape.CornerInner, 0, fillColor, fillColor);
        caption = shape.Caption;
        break;
    }
    default:
        break;
    }

    if (!m_Picture.isNull() && m_Style != XPDefault)
        caption = MakeRoomForIcon(caption, m_IconSize, m_IconAlignment, m_Alignment);
    // Applied after the icon, to the box the icon has already narrowed; both steps add up.
    if (m_ShowCheckbox)
        caption = MakeRoomForCheckbox(caption, metrics.CheckAllowance, m_Alignment);

    if (metrics.HasCaption) {
        // Uses the final box, so the text is shortened only after icon and check box have taken
        // their room.
        const QString text = FitCaption(m_Caption, caption.Right - caption.Left,
                                        [this](const QString& s) { return CaptionTextWidth(s); });
        painter.setPen(m_Enabled ? Paint(m_TextColor) : Paint(OleColors::GrayText));
        painter.setFont(m_Font);
        painter.drawText(ToQRect(caption), m_TextFormat, text);
    }
    // Painting on the image has to be finished before paintEvent reads it.
    painter.end();
    update();
}

void kxFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The image carries its pixel ratio, so it lands at logical size without scaling here.
    painter.drawImage(0, 0, m_Image);
}
