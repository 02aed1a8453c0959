/*
 * Declares a widget whose properties can be kept in a PropertyBag and whose private methods turn
 * them into geometry. A setter writes its field, renews the look or the layout where the property
 * affects it, then announces the property by name. LayoutScrollBars replaces m_Layout, and
 * PlacePictureBox, Wheel and the two visibility getters read it, so they agree on which bars show.
 */
#pragma once

#include "controls/kxCommon/OleColor.h"
#include "controls/kxCommon/PropertyBag.h"
#include "controls/kxScrollContainer/ScrollLayout.h"
#include "controls/kxScrollContainer/kxScrollContainerExport.h"

#include <QPointer>
#include <QWidget>

class InputBlocker;
class QScrollBar;

// Shows one picture box of the host in a viewport with two scroll bars and a corner box; the bars
// and the mouse wheel move the box. The container never sizes the box: the box's own size sets
// the scrolling range. The box stays the host's; the container reparents, moves, shows and hides it.
class KXSCROLLCONTAINER_EXPORT ScrollContainer : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "kxScrollContainer.ScrollContainer")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QWidget* ControledPictureBox READ ControledPictureBox WRITE SetControledPictureBox)
    Q_PROPERTY(enumAppearance Appearance READ Appearance WRITE SetAppearance)
    Q_CLASSINFO("Appearance", "Returns/sets whether or not an object is painted at run time with 3-D effects.")
    Q_PROPERTY(uint BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(enumBackStyle BackStyle READ BackStyle WRITE SetBackStyle)
    Q_CLASSINFO("BackStyle", "Returns/sets whether the background is transparent or opaque.")
    Q_PROPERTY(enumBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_CLASSINFO("BorderStyle", "Returns/sets the border style.")
    Q_PROPERTY(enumScrollBar ScrollBarHorizontal READ ScrollBarHorizontal WRITE SetScrollBarHorizontal)
    Q_PROPERTY(bool ScrollBarHorizontalVisible READ ScrollBarHorizontalVisible)
    Q_PROPERTY(enumScrollBar ScrollBarVerticle READ ScrollBarVerticle WRITE SetScrollBarVerticle)
    Q_PROPERTY(bool ScrollBarVerticalVisible READ ScrollBarVerticalVisible)
    Q_PROPERTY(int hwnd READ hwnd WRITE SetHwnd)
    Q_CLASSINFO("hwnd", "Gibt eine Zugriffsnummer (von Microsoft Windows) auf ein Objektfenster zurück.")
    Q_CLASSINFO("Refresh", "Forces a complete repaint of a object.")
    Q_CLASSINFO("Resize", "Tritt auf, wenn ein Formular zum ersten Mal angezeigt wird oder wenn sich die Größe eines Objekts ändert.")

public:
    // The values are those of ScrollLayout, so a mode goes into its Input as a plain int without
    // translation. They are also the stored numbers and must not be renumbered.
    enum enumScrollBar : int {
        AlwaysTopOrLeft = ScrollLayout::AlwaysTopOrLeft,
        AlwaysBottomOrRight = ScrollLayout::AlwaysBottomOrRight,
        AutomaticTopOrLeft = ScrollLayout::AutomaticTopOrLeft,
        AutomaticBottomOrRight = ScrollLayout::AutomaticBottomOrRight,
        Never = ScrollLayout::Never
    };
    Q_ENUM(enumScrollBar)
    enum enumBorderStyle : int { FixedSingle = 1, None = 0 };
    Q_ENUM(enumBorderStyle)
    enum enumAppearance : int { Flat = 0, a3D = 1 };
    Q_ENUM(enumAppearance)
    enum enumBackStyle : int { Transparent = 0, Opaque = 1 };
    Q_ENUM(enumBackStyle)

    explicit ScrollContainer(QWidget* parent = nullptr);
    ~ScrollContainer() override;

    void InitProperties();
    // Neither InitProperties nor this emits PropertyChanged.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    bool Enabled() const { return m_Enabled; }
    // False blocks input to the container and its picture box without greying them out.
    void SetEnabled(bool value);
    // Null when no box is set and also after the host has deleted it.
    QWidget* ControledPictureBox() const { return m_PictureBox; }
    // Null releases the box: it is hidden but stays a child of the viewport. As a child, a current
    // or released box is destroyed with the container unless the host gives it another parent
    // first.
    void SetControledPictureBox(QWidget* pictureBox);
    enumAppearance Appearance() const { return m_Appearance; }
    void SetAppearance(enumAppearance value);
    OleColor BackColor() const { return m_BackColor; }
    void SetBackColor(OleColor value);
    enumBackStyle BackStyle() const { return m_BackStyle; }
    void SetBackStyle(enumBackStyle value);
    enumBorderStyle BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(enumBorderStyle value);
    enumScrollBar ScrollBarHorizontal() const { return m_HorizontalMode; }
    void SetScrollBarHorizontal(enumScrollBar value);
    // The last layout's decision rather than the widget's state, so it can be true while the
    // container itself is hidden.
    bool ScrollBarHorizontalVisible() const { return m_Layout.Horizontal.Shown; }
    enumScrollBar ScrollBarVerticle() const { return m_VerticalMode; }
    void SetScrollBarVerticle(enumScrollBar value);
    bool ScrollBarVerticalVisible() const { return m_Layout.Vertical.Shown; }
    // A number the host may keep with the control; nothing here uses it.
    int hwnd() const { return m_hwnd; }
    void SetHwnd(int value);

    Q_INVOKABLE void About();
    Q_INVOKABLE void Refresh();

signals:
    // The setters that emit this do so after the field has changed, and also when the new value
    // equals the old one. A new picture box is not announced.
    void PropertyChanged(const QString& propertyName);
    // After each layout a size change caused.
    void Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Notify(const char* propertyName);
    // Array members share an object name, so comparing names cannot tell them apart.
    static bool IsControlArrayMember(const QWidget* control);
    int BorderLeftTop() const;
    void ApplyLook();
    void LayoutScrollBars();
    void PlacePictureBox();
    // Takes the delta in eighths of a degree, positive for a turn away from the user, and scrolls
    // by whole notches of 120.
    void Wheel(int angleDelta);

    // Has to be declared before the bars and the corner: members are initialised in declaration
    // order, and those take the viewport as their parent.
    QWidget* m_Viewport;
    QScrollBar* VScroll;
    QScrollBar* HScroll;
    QWidget* Corner;
    InputBlocker* m_InputBlocker;
    // Does not own the box; the pointer clears itself when the box is destroyed, and the methods
    // test it before use.
    QPointer<QWidget> m_PictureBox;
    // Before the first layout no bar counts as shown. Each layout also reads the horizontal bar's
    // state from here as input for the next.
    ScrollLayout::Result m_Layout;

    enumScrollBar m_VerticalMode = AutomaticBottomOrRight;
    enumScrollBar m_HorizontalMode = AutomaticBottomOrRight;
    OleColor m_BackColor = 0xFFFFFF;
    // The values 0 and 1 enter the border arithmetic of LayoutScrollBars, as do those of
    // m_BorderStyle.
    enumAppearance m_Appearance = a3D;
    enumBackStyle m_BackStyle = Opaque;
    enumBorderStyle m_BorderStyle = FixedSingle;
    bool m_Enabled = true;
    int m_hwnd = 0;
    // The part of a notch not yet scrolled, between -119 and 119 once Wheel has run.
    int m_WheelRemainder = 0;
    // Set at the first show and not cleared again.
    bool m_Shown = false;
};
