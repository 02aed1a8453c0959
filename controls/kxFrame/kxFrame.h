/*
 * Holds a captioned frame's design values in members and turns them into one off-screen picture.
 * DrawControl reads those members, gets its coordinates from kxFrameGeometry and rebuilds m_Image;
 * paintEvent only copies that image to the screen, so a changed member stays invisible until
 * DrawControl runs again. DrawControl also relies on results stored earlier: SetTextFormat has to
 * follow a change of m_Alignment, and ComputeDisabledColors has to run before a disabled frame is
 * drawn. The check box and the help button are separate widgets, whose enabled state DrawControl
 * sets from m_Enabled on each pass.
 */
#pragma once

#include "controls/kxCommon/OleColor.h"
#include "controls/kxCommon/PropertyBag.h"
#include "controls/kxFrame/kxFrameExport.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QLabel;

// A captioned frame grouping other controls: three styles, an optional check box in front of the
// caption (a click on the caption text toggles it), an optional help button in the top-right
// corner, and enabling or disabling the controls inside it together with its own Enabled.
// The frame never disables its own window: Enabled is a field of its own.
class KXFRAME_EXPORT kxFrame : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "kxFrameControl.kxFrame")
    Q_PROPERTY(bool UseParentFillcolor READ UseParentFillcolor WRITE SetUseParentFillcolor)
    Q_PROPERTY(bool UseParentBackcolor READ UseParentBackcolor WRITE SetUseParentBackcolor)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(uint FrameColor READ FrameColor WRITE SetFrameColor)
    Q_PROPERTY(uint FillColor READ FillColor WRITE SetFillColor)
    Q_CLASSINFO("FillColor", "Returns/Sets the Fill color for TextBox and Windows style")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool DisableAllControls READ DisableAllControls WRITE SetDisableAllControls)
    Q_PROPERTY(bool RoundedCorner READ RoundedCorner WRITE SetRoundedCorner)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowFrame READ ShowFrame WRITE SetShowFrame)
    Q_PROPERTY(bool ShowCheckbox READ ShowCheckbox WRITE SetShowCheckbox)
    Q_PROPERTY(int Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(kxStyleConst Style READ Style WRITE SetStyle)
    Q_PROPERTY(uint TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(uint TextBoxColor READ TextBoxColor WRITE SetTextBoxColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(int IconSize READ IconSize WRITE SetIconSize)
    Q_PROPERTY(IconAlignConst IconAlignment READ IconAlignment WRITE SetIconAlignment)
    Q_PROPERTY(kxThemeConst ThemeColor READ ThemeColor WRITE SetThemeColor)
    Q_PROPERTY(uint ColorFrom READ ColorFrom WRITE SetColorFrom)
    Q_CLASSINFO("ColorFrom", "Returns/Sets the Start color for gradient")
    Q_PROPERTY(uint ColorTo READ ColorTo WRITE SetColorTo)
    Q_CLASSINFO("ColorTo", "Returns/Sets the End color for gradient")
    Q_PROPERTY(bool ShowHelpButton READ ShowHelpButton WRITE SetShowHelpButton)
    Q_PROPERTY(QString ToolTipTextHelp READ ToolTipTextHelp WRITE SetToolTipTextHelp)
    Q_PROPERTY(bool HelpButtonAlwaysEnabled READ HelpButtonAlwaysEnabled WRITE SetHelpButtonAlwaysEnabled)
    Q_PROPERTY(kxBackStyleConst BackStyle READ BackStyle WRITE SetBackStyle)

public:
    // DrawControl and ApplyStylePreset switch on these values. A new style needs a case in both,
    // because their default branches draw no shape and set no colours.
    enum kxStyleConst : int { XPDefault = 0, OuterWedge = 6, Header = 7 };
    Q_ENUM(kxStyleConst)
    enum kxThemeConst : int { Blue = 0, Silver = 1, Olive = 2, Visual2005 = 3, Norton2004 = 4, Custom = 5 };
    Q_ENUM(kxThemeConst)
    enum kxBackStyleConst : int { g_Opaque = 0, g_Transparent = 1 };
    Q_ENUM(kxBackStyleConst)
    enum IconAlignConst : int { vbLeftAligment = 0, vbRightAligment = 1 };
    Q_ENUM(IconAlignConst)
    enum kxGradConst : int { VerticalGradient = 0, HorizontalGradient = 1, VCilinderGradient = 2, HCilinderGradient = 3 };
    Q_ENUM(kxGradConst)
    enum kxHeaderConst : int { TxtBoxColor = 0, Gradient = 1 };
    Q_ENUM(kxHeaderConst)
    enum kxShadowConst : int { NoShadow = 0, Shadow = 1 };
    Q_ENUM(kxShadowConst)

    // Creation: Tahoma 8, the initial values and the check box's place. A host then calls
    // InitProperties (a new frame) or ReadProperties (its design entries).
    explicit kxFrame(QWidget* parent = nullptr);

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    bool UseParentFillcolor() const { return m_UseParentFillcolor; }
    void SetUseParentFillcolor(bool value);
    bool UseParentBackcolor() const { return m_UseParentBackcolor; }
    void SetUseParentBackcolor(bool value);
    // The check box's state: 0 unchecked, 1 checked, 2 grey. Other values throw kxError.
    int Value() const;
    void SetValue(int value);
    OleColor FrameColor() const { return m_FrameColor; }
    void SetFrameColor(OleColor value);
    OleColor FillColor() const { return m_FillColor; }
    void SetFillColor(OleColor value);
    bool Enabled() const { return m_Enabled; }
    // Not the same as QWidget::setEnabled, which differs only in its first letter: DrawControl
    // chooses the normal or grey colours from m_Enabled, so the inherited call does not by itself
    // change how the frame is painted.
    void SetEnabled(bool value);
    bool DisableAllControls() const { return m_DisableAllControls; }
    void SetDisableAllControls(bool value);
    bool RoundedCorner() const { return m_RoundedCorner; }
    void SetRoundedCorner(bool value);
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);
    bool ShowFrame() const { return m_ShowFrame; }
    void SetShowFrame(bool value);
    bool ShowCheckbox() const { return m_ShowCheckbox; }
    void SetShowCheckbox(bool value);
    int Alignment() const { return m_Alignment; }
    // 0 aligns the caption left, 1 right, and any other number centres it, both in SetTextFormat
    // and in the geometry functions.
    void SetAlignment(int value);
    kxStyleConst Style() const { return m_Style; }
    void SetStyle(kxStyleConst value);
    OleColor TextColor() const { return m_TextColor; }
    void SetTextColor(OleColor value);
    OleColor TextBoxColor() const { return m_TextBoxColor; }
    void SetTextBoxColor(OleColor value);
    OleColor BackColor() const { return m_BackColor; }
    void SetBackColor(OleColor value);
    // The caption is measured and drawn with this stored font, not with the inherited
    // QWidget::font().
    QFont Font() const { return m_Font; }
    void SetFont(const QFont& value);
    QPixmap Picture() const { return m_Picture; }
    void SetPicture(const QPixmap& value);
    int IconSize() const { return m_IconSize; }
    void SetIconSize(int value);
    IconAlignConst IconAlignment() const { return m_IconAlignment; }
    void SetIconAlignment(IconAlignConst value);
    kxThemeConst ThemeColor() const { return m_ThemeColor; }
    void SetThemeColor(kxThemeConst value);
    OleColor ColorFrom() const { return m_ColorFrom; }
    void SetColorFrom(OleColor value);
    OleColor ColorTo() const { return m_ColorTo; }
    void SetColorTo(OleColor value);
    bool ShowHelpButton() const { return m_ShowHelpButton; }
    void SetShowHelpButton(bool value);
    QString ToolTipTextHelp() const { return m_ToolTipTextHelp; }
    void SetToolTipTextHelp(const QString& value);
    bool HelpButtonAlwaysEnabled() const { return m_HelpButtonAlwaysEnabled; }
    void SetHelpButtonAlwaysEnabled(bool value);
    kxBackStyleConst BackStyle() const { return m_BackStyle; }
    void SetBackStyle(kxBackStyleConst value);

    // The screen's horizontal resolution in dots per inch.
    Q_INVOKABLE int dpiX() const;
    // Shows the library's about box modally.
    Q_INVOKABLE void About();

signals:
    // A property the host's designer would save changed.
    void PropertyChanged(const QString& propertyName);
    // A mouse move over the frame's own surface: VB button and shift codes, pixels.
    void MouseMove(int button, int shift, float x, float y);
    // After every change of the check box's state.
    void Click();
    void HelpButtonClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    // m_Image has the size the control had when DrawControl last ran, so a new size needs another
    // pass before the picture fits the window again.
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Notify(const char* propertyName);
    void DrawControl();
    // Overwrites the text, frame, box and fill colours and resets the alignment to left, so values
    // that must survive a style change have to be set after it. It does not repaint.
    void ApplyStylePreset();
    void SetTextFormat();
    // Translates the disabled colours once and stores them; a later change of the system palette
    // reaches them only through another call.
    void ComputeDisabledColors();
    void ApplyEnabledToChildren(bool enabled);
    void ApplyFont(const QFont& font);
    // Swaps the button's picture only; whether the button reacts to clicks is set separately by
    // DrawControl.
    void ShowHelpPicture(bool enabled);
    static QPixmap HelpPicture(bool enabled);
    QList<QWidget*> ContainedControls() const;
    // ApplyStylePreset stores a translated copy of this colour in m_FillColor, while DrawControl
    // asks for it afresh on every pass when m_UseParentFillcolor is set.
    OleColor ContainerBackColor() const;
    QFont ContainerFont() const;
    // FitCaption uses this as its measure and calls it again for each character it removes, so it
    // should stay cheap and use the font the caption is drawn with.
    int CaptionTextWidth(const QString& text) const;

    // DrawControl uses both pointers without a null check, so both widgets must exist before its
    // first call.
    QCheckBox* chkFrameControl;
    QLabel* cmdHelp;
    // Index 0 is the enabled picture, index 1 the grey one.
    QPixmap imgHelp[2];

    // Colours keep red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue. They may also
    // hold system colour codes, which is why DrawControl converts them each time it paints and
    // never uses the number directly.
    OleColor m_FrameColor = 0;
    OleColor m_FillColor = 0;
    OleColor m_TextBoxColor = 0;
    OleColor m_TextColor = 0;
    OleColor m_BackColor = 0;
    OleColor m_ColorFrom = 0;
    OleColor m_ColorTo = 0;
    // The colour the surface is cleared to: BackColor or the container's.
    OleColor m_SurfaceBackColor = OleColors::ButtonFace;
    kxStyleConst m_Style = XPDefault;
    int m_Alignment = 0;
    IconAlignConst m_IconAlignment = vbLeftAligment;
    kxThemeConst m_ThemeColor = Blue;
    kxBackStyleConst m_BackStyle = g_Opaque;
    // In pixels. The caption gives up this much plus 4 for the picture: a size of 16 takes 20
    // pixels.
    int m_IconSize = 0;
    bool m_Enabled = true;
    // Only the XPDefault branch of DrawControl looks at this; the other two styles draw their
    // lines regardless.
    bool m_ShowFrame = true;
    bool m_ShowCheckbox = false;
    bool m_ShowHelpButton = false;
    bool m_HelpButtonAlwaysEnabled = false;
    // Has no effect on the Header style, which consists of straight lines only.
    bool m_RoundedCorner = false;
    bool m_DisableAllControls = false;
    bool m_UseParentBackcolor = false;
    // While set, DrawControl fills with the container's colour and leaves m_FillColor untouched,
    // so the frame's own colour is still there when this is cleared.
    bool m_UseParentFillcolor = false;
    QString m_Caption;
    QString m_ToolTipTextHelp;
    QFont m_Font;
    QPixmap m_Picture;
    int m_TextBoxHeight = 0;
    int m_HeaderStyle = 0;
    int m_GradientHeaderStyle = 0;
    bool m_RoundedCornerTxtBox = false;

    // Painting state.
    int m_TextFormat = 0;
    // Size of the last non-empty caption in pixels. An empty caption does not reset it, and
    // OuterWedge still sizes its tab from it.
    int m_CaptionWidth = 0;
    int m_CaptionHeight = 0;
    // Both start as black and hold usable colours only after ComputeDisabledColors.
    OleColor m_DisabledFrameColor = 0;
    OleColor m_DisabledBoxColor = 0;
    // Sized in device pixels but carrying the device pixel ratio, so all drawing code works in
    // logical coordinates.
    QImage m_Image;
};
