#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>

// Splits a plain container between two of its controls with a draggable bar, without a control of
// its own: the class watches the container's mouse and resize events. Sizes are pixels.
class cSplitter : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t OrientationHorizontal = 1;  // bar across, controls above each other
    static constexpr int32_t OrientationVertical = 2;    // bar upright, controls side by side

    explicit cSplitter(QObject* parent = nullptr);
    ~cSplitter() override;

    bool FullDrag() const { return m_fullDrag; }
    void SetFullDrag(bool value);
    int32_t Orientation() const { return m_orientation; }
    void SetOrientation(int32_t value);
    // Pane 1's share in percent.
    float Proportion() const;
    void SetProportion(float value);
    int32_t Position() const { return m_position; }
    void SetPosition(int32_t value);
    uint32_t SplitterColorAussen() const { return m_colorOuter; }
    void SetSplitterColorAussen(uint32_t color) { m_colorOuter = color; }
    int32_t SplitterColorInnen() const { return m_colorInner; }
    void SetSplitterColorInnen(int32_t color) { m_colorInner = color; }
    bool KeepProportion() const { return m_keepProportion; }
    void SetKeepProportion(bool value) { m_keepProportion = value; }
    QWidget* Container() const { return m_container; }
    void SetContainer(QWidget* container);
    int32_t SplitterSize() const { return m_splitterSize; }
    void SetSplitterSize(int32_t value);
    int32_t MinimumSize(int32_t ePanel) const;
    void SetMinimumSize(int32_t ePanel, int32_t value);
    int32_t MaximumSize(int32_t ePanel) const;
    void SetMaximumSize(int32_t ePanel, int32_t value);
    bool Control1Visible() const { return m_visible1; }
    void SetControl1Visible(bool value);
    bool Control2Visible() const { return m_visible2; }
    void SetControl2Visible(bool value);
    bool DrawSplitterbar() const { return m_drawBar; }
    void SetDrawSplitterbar(bool value) { m_drawBar = value; }
    QWidget* Control1() const { return m_control1; }
    void SetControl1(QWidget* control);
    QWidget* Control2() const { return m_control2; }
    void SetControl2(QWidget* control);

    void Bind(QWidget* oLeftTop, QWidget* oRightBottom);
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Resize();

    // The position kept inside the pane limits of an extent; a limit of 0 or less is no limit.
    static int32_t ClampedPosition(int32_t position, int32_t extent, int32_t splitterSize, int32_t min1,
                                   int32_t max1, int32_t min2, int32_t max2);

signals:
    void BeforeSplit(int X, int Y, bool& bCancel);
    void AfterResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pbConfigured() const;
    void pValidatePosition();
    void pSetProportion();
    void pLayoutControls();
    void PaintSplitterbar();
    void pDrawSplitter();
    void CreateBrush();
    void DestroyBrush();
    int32_t extent() const;
    int32_t draggedPosition(QPoint cursor) const;
    void setPaneControl(QPointer<QWidget>& pane, QWidget* control);
    void loadCursor();

    bool m_fullDrag = true;
    int32_t m_orientation = OrientationHorizontal;
    int32_t m_position = 128;
    int32_t m_splitterSize = 4;
    float m_proportion = 0.5f;
    bool m_keepProportion = false;
    int32_t m_minimum[2] = {8, 8};
    int32_t m_maximum[2] = {-1, -1};
    bool m_visible1 = true;
    bool m_visible2 = true;
    bool m_drawBar = false;
    uint32_t m_colorOuter = 0xC8C8C8;
    int32_t m_colorInner = -1;

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_control1;
    QPointer<QWidget> m_control2;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_ghost;  // the dragged ghost bar; exists while FullDrag is off
    Qt::CursorShape m_cursor = Qt::SplitVCursor;

    bool m_dragging = false;
    QPoint m_dragStartCursor;  // in the container's coordinates
    int32_t m_dragStartPosition = 0;
};
