/*
 * Ties the host's settings for two panes to dragging, painting and layout. A left press records
 * the cursor and the bar's position, each move works out m_Position anew from those two, and the
 * release places the panes, updates the share and raises AfterResize. The arithmetic is left to
 * SplitterGeometry, which gets the extent, the bar's thickness and m_Limits as arguments. Painting
 * the bar reads the panes' actual geometry, so they have to be placed before it is drawn.
 */
#pragma once

#include "controls/kxCommon/OleColor.h"
#include "controls/kxCommon/PropertyBag.h"
#include "controls/kxSplitter/SplitterGeometry.h"
#include "controls/kxSplitter/kxSplitterExport.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class InputBlocker;
class QPainter;

// A container of two panes and a bar between them that the user drags with the left button.
// The panes stay the host's: the splitter reparents, moves, sizes, shows and hides them and never
// deletes them. Positions, the bar's thickness and the pane limits are pixels.
class KXSPLITTER_EXPORT Splitter : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "kxSplitter.Splitter")
    Q_PROPERTY(quintptr hWnd READ hWnd)
    Q_PROPERTY(bool ControlFullDrag READ ControlFullDrag WRITE SetControlFullDrag)
    Q_PROPERTY(OrientationConstants SplitterOrientation READ SplitterOrientation WRITE SetSplitterOrientation)
    Q_PROPERTY(float ControlProportion READ ControlProportion WRITE SetControlProportion)
    Q_PROPERTY(int SplitterPosition READ SplitterPosition WRITE SetSplitterPosition)
    Q_PROPERTY(uint SplitterColorAussen READ SplitterColorAussen WRITE SetSplitterColorAussen)
    Q_PROPERTY(uint SplitterColorInnen READ SplitterColorInnen WRITE SetSplitterColorInnen)
    Q_PROPERTY(uint GripperColor1 READ GripperColor1 WRITE SetGripperColor1)
    Q_PROPERTY(uint GripperColor2 READ GripperColor2 WRITE SetGripperColor2)
    Q_PROPERTY(bool ControlKeepProportion READ ControlKeepProportion WRITE SetControlKeepProportion)
    Q_PROPERTY(int SplitterSize READ SplitterSize WRITE SetSplitterSize)
    Q_PROPERTY(int Control1MaxSize READ Control1MaxSize WRITE SetControl1MaxSize)
    Q_PROPERTY(int Control2MaxSize READ Control2MaxSize WRITE SetControl2MaxSize)
    Q_PROPERTY(int Control1MinSize READ Control1MinSize WRITE SetControl1MinSize)
    Q_PROPERTY(int Control2MinSize READ Control2MinSize WRITE SetControl2MinSize)
    Q_PROPERTY(bool Control1Visible READ Control1Visible WRITE SetControl1Visible)
    Q_PROPERTY(bool Control2Visible READ Control2Visible WRITE SetControl2Visible)
    Q_PROPERTY(bool SplitterShowBar READ SplitterShowBar WRITE SetSplitterShowBar)
    Q_PROPERTY(bool SplitterShowGripper READ SplitterShowGripper WRITE SetSplitterShowGripper)
    Q_PROPERTY(QString Control1Name READ Control1Name)
    Q_PROPERTY(QString Control2Name READ Control2Name)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool SwapControls READ SwapControls WRITE SetSwapControls)
    Q_PROPERTY(QWidget* Control1 READ Control1 WRITE SetControl1)
    Q_PROPERTY(QWidget* Control2 READ Control2 WRITE SetControl2)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE SetScaleMode)

public:
    // The values come from SplitterGeometry, so an orientation can be handed to its LayoutPanes as
    // a plain int and still compare equal to Horizontal there.
    enum OrientationConstants : int { Horizontal = SplitterGeometry::Horizontal, Vertical = SplitterGeometry::Vertical };
    Q_ENUM(OrientationConstants)

    explicit Splitter(QWidget* parent = nullptr);
    ~Splitter() override;

    void InitProperties();
    // Stores the entries only; the layout follows at show. A stored Enabled does not block input.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The control's own window id, 0 while it has no native window (none is forced).
    quintptr hWnd() const;
    // When true, the panes are laid out on each drag move; when false, only m_Ghost moves and the
    // panes follow at the release.
    bool ControlFullDrag() const { return m_ControlFullDrag; }
    void SetControlFullDrag(bool value);
    OrientationConstants SplitterOrientation() const { return m_Orientation; }
    void SetSplitterOrientation(OrientationConstants value);
    // Pane 1's share in percent; out-of-range assignments become 50.
    float ControlProportion() const;
    void SetControlProportion(float percent);
    // Changes during a drag even while only the ghost moves, so until the release it can differ
    // from where the panes actually stand.
    int SplitterPosition() const { return m_Position; }
    void SetSplitterPosition(int value);
    // Colour of the bar's first and last line; the lines between them take SplitterColorInnen.
    OleColor SplitterColorAussen() const { return m_ColorAussen; }
    void SetSplitterColorAussen(OleColor value);
    OleColor SplitterColorInnen() const { return m_ColorInnen; }
    void SetSplitterColorInnen(OleColor value);
    OleColor GripperColor1() const { return m_GripperColor1; }
    void SetGripperColor1(OleColor value);
    // Colours one of a gripper dot's four pixels, which changes corner while the hover look is on;
    // the other three take GripperColor1.
    OleColor GripperColor2() const { return m_GripperColor2; }
    void SetGripperColor2(OleColor value);
    bool ControlKeepProportion() const { return m_KeepProportion; }
    void SetControlKeepProportion(bool value);
    int SplitterSize() const { return m_SplitterSize; }
    void SetSplitterSize(int value);
    // 0 means no maximum. A maximum above 0 that equals the pane's minimum fixes the pane, and
    // mousePressEvent then starts no drag.
    int Control1MaxSize() const { return m_Limits.Max1; }
    void SetControl1MaxSize(int value);
    int Control2MaxSize() const { return m_Limits.Max2; }
    void SetControl2MaxSize(int value);
    int Control1MinSize() const { return m_Limits.Min1; }
    void SetControl1MinSize(int value);
    int Control2MinSize() const { return m_Limits.Min2; }
    void SetControl2MinSize(int value);
    bool Control1Visible() const { return m_Visible1; }
    void SetControl1Visible(bool value);
    bool Control2Visible() const { return m_Visible2; }
    void SetControl2Visible(bool value);
    bool SplitterShowBar() const { return m_ShowBar; }
    void SetSplitterShowBar(bool value);
    bool SplitterShowGripper() const { return m_ShowGripper; }
    void SetSplitterShowGripper(bool value);
    QString Control1Name() const { return m_Control1Name; }
    QString Control2Name() const { return m_Control2Name; }
    bool Enabled() const { return m_Enabled; }
    // False blocks input to the splitter and its panes without greying them out.
    void SetEnabled(bool value);
    bool SwapControls() const { return m_SwapControls; }
    // Every assignment exchanges the panes' controls while both panes have one.
    void SetSwapControls(bool value);
    QWidget* Control1() const { return m_Control1; }
    void SetControl1(QWidget* control);
    QWidget* Control2() const { return m_Control2; }
    void SetControl2(QWidget* control);
    int ScaleMode() const { return m_ScaleMode; }
    void SetScaleMode(int value);

    // Re-layout: with both panes set, the position follows the proportion (when kept), is
    // clamped, the panes are placed and AfterResize is raised.
    Q_INVOKABLE void UserControl_Resize();

signals:
    void PropertyChanged(const QString& propertyName);
    // The left button went down on the bar; x and y in twips of the control. Setting *cancel
    // stops the drag.
    void BeforeSplit(float x, float y, bool* cancel);
    void AfterResize();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Notify(const char* propertyName);
    void Attach(int pane, QWidget* control);
    static bool IsControlArrayMember(const QWidget* control);
    // The QPointers turn null when the host destroys a pane, so this can become false at any time,
    // even in the middle of a drag. Code that reads a pane's geometry has to ask here first.
    bool HasBothControls() const { return m_Control1 && m_Control2; }
    int Extent() const;
    void ClampPosition();
    void UpdateProportion();
    // Takes m_Position as it stands during a drag, where DragPosition has already clamped it.
    void LayoutPanes();
    void SetMaxSize(int pane, int value);
    void SetMinSize(int pane, int value);
    void SetVisible(int pane, bool value);
    void SetBarColor(OleColor& field, OleColor value, const char* propertyName);
    QRect BarRect(int position) const;
    // Returns the clamped position without storing it; the move and release handlers assign it to
    // m_Position.
    int DragPosition(const QPoint& globalCursor) const;
    void StartHover();
    void EndHover();
    // Reads both panes' geometry without a null test, as PaintGripper does with pane 1, so
    // paintEvent calls them only after HasBothControls.
    void PaintBar(QPainter& painter) const;
    void PaintGripper(QPainter& painter) const;
    QList<QWidget*> ContainedControls() const;

    QPointer<QWidget> m_Control1;
    QPointer<QWidget> m_Control2;
    QString m_Control1Name;
    QString m_Control2Name;
    bool m_Visible1 = true;
    bool m_Visible2 = true;
    SplitterGeometry::Limits m_Limits;
    // A fraction, as SplitterGeometry::Proportion computes it, while the ControlProportion
    // property speaks in percent: 0.5 here is 50 there.
    float m_Proportion = 0.5f;
    bool m_KeepProportion = false;
    OrientationConstants m_Orientation = Vertical;
    bool m_ControlFullDrag = false;
    bool m_Enabled = true;
    bool m_ShowBar = false;
    bool m_ShowGripper = false;
    // With 4, PaintBar draws one outer line, two inner lines and one outer line.
    int m_SplitterSize = 4;
    int m_Position = 0;
    OleColor m_ColorAussen = 0x9D999A;
    OleColor m_ColorInnen = 0xFFFFFF;
    OleColor m_GripperColor1 = 0x9D999A;
    OleColor m_GripperColor2 = 0xFFFFFF;
    int m_ScaleMode = 1;
    bool m_SwapControls = false;

    // Fills the whole control before the bar is painted; StartHover replaces it with Light3D until
    // EndHover.
    OleColor m_BackColor = OleColors::ButtonFace;
    // The colour from before the hover, meaningful only while m_Hover is true. EndHover copies it
    // back, so a background set during a hover has to go here as well to outlast it.
    OleColor m_SavedBackColor = OleColors::ButtonFace;
    bool m_Hover = false;
    bool m_Dragging = false;
    // In global coordinates, so the distance dragged does not depend on where the control itself
    // lies.
    QPoint m_DragStartCursor;
    // Each move is measured from here and not from the last clamped position. After the cursor has
    // run past a limit, the bar therefore stays put until the cursor comes back to the matching
    // place.
    int m_DragStartPosition = 0;
    // Marks the bar's future place when ControlFullDrag is off. It has no initializer here, so the
    // constructor must set it before a drag can begin.
    QWidget* m_Ghost;
    InputBlocker* m_InputBlocker;
};
