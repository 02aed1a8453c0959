/*
 * Drives a real scroll container in a host window and checks what the user would see: which page
 * is visible, which bars appear, and where the page sits after scrolling. Each test builds a host
 * from a property bag, hands a page to the container, then moves a bar or sends wheel events.
 * Pages start as hidden children of the host window, so a visible page shows that the container
 * took it over. Bars are looked up by object name and compared with the page's position.
 */
#include "controls/kxScrollContainer/ScrollContainer.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The page is not shown here. Qt keeps a child hidden when it is added to a window already on
// screen, so the container has to show it. An index marks the page as one of several with the same
// name.
QWidget* Page(QWidget* parent, QSize size, std::optional<int> index = std::nullopt)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("picOptionen"));
    page->resize(size);
    if (index)
        page->setProperty("Index", *index);
    return page;
}

// A host window with a 303 × 203 container (a 3-D border leaves 300 × 200 inside).
struct ContainerHost {
    // The window owns the container and, through it, the pages, so its destructor frees them all.
    QWidget window;
    ScrollContainer* container;

    explicit ContainerHost(const PropertyBag& bag = {})
    {
        window.resize(500, 400);
        container = new ScrollContainer(&window);
        container->ReadProperties(bag);
        container->setGeometry(0, 0, 303, 203);
    }

    QScrollBar* Bar(const char* name) const { return container->findChild<QScrollBar*>(QString::fromLatin1(name)); }
};

// Sends the event directly, so its effect is complete on return. A delta of 120 is one notch,
// positive away from the user; the pixel delta stays empty.
void Wheel(QWidget* widget, int delta)
{
    QWheelEvent event(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(ScrollContainer, ExchangingThePictureBox)
{
    ContainerHost host;
    host.window.show();
    QWidget* plain = Page(&host.window, {200, 100});
    plain->setObjectName(QStringLiteral("picPlain"));
    host.container->SetControledPictureBox(plain);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_TRUE(host.container->isAncestorOf(plain));
    // Setting the current page again must not hide it, as exchanging it for another page would.
    host.container->SetControledPictureBox(plain);
    EXPECT_TRUE(plain->isVisible());

    QWidget* page0 = Page(&host.window, {600, 100}, 0);
    QWidget* page1 = Page(&host.window, {200, 900}, 1);
    host.container->SetControledPictureBox(page0);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(host.container->ScrollBarHorizontalVisible());
    // A bar value of 50 shifts the page 50 pixels left. The next page must not inherit that
    // offset, so the bar is back at 0 after the exchange.
    host.Bar("HScroll")->setValue(50);
    EXPECT_EQ(page0->x(), -50);
    host.container->SetControledPictureBox(page1);
    EXPECT_FALSE(page0->isVisible());
    EXPECT_TRUE(page1->isVisible());
    EXPECT_EQ(host.Bar("HScroll")->value(), 0);
    EXPECT_TRUE(host.container->ScrollBarVerticalVisible());
    EXPECT_FALSE(host.container->ScrollBarHorizontalVisible());

    host.container->SetControledPictureBox(nullptr);
    EXPECT_FALSE(page1->isVisible());
    EXPECT_FALSE(host.container->ScrollBarVerticalVisible());
}

TEST(ScrollContainer, WheelMovesOneSmallChangePerNotch)
{
    ContainerHost host;
    host.window.show();
    QWidget* page = Page(&host.window, {600, 400});
    host.container->SetControledPictureBox(page);
    QScrollBar* v = host.Bar("VScroll");
    QScrollBar* h = host.Bar("HScroll");
    ASSERT_TRUE(v->isVisible() && h->isVisible());
    // The step comes from the page height: 400 / 20 + 1 = 21.
    EXPECT_EQ(v->singleStep(), 21);

    Wheel(host.container, -120); // towards the user: down
    EXPECT_EQ(v->value(), 21);
    EXPECT_EQ(h->value(), 0); // only the vertical bar moves
    EXPECT_EQ(page->y(), -21);
    // Three times 40 makes the 120 of a full notch: the bar waits at 21 through the first two
    // events and goes to 42 with the third.
    Wheel(host.container, -40); // a touchpad's fractions gather into a notch
    Wheel(host.container, -40);
    EXPECT_EQ(v->value(), 21);
    Wheel(host.container, -40);
    EXPECT_EQ(v->value(), 42);
    Wheel(v, 120); // over the bar itself: the container's step, not the bar's own
    EXPECT_EQ(v->value(), 21);

    // At the end of the range a further notch down changes nothing.
    v->setValue(v->maximum());
    Wheel(host.container, -120);
    EXPECT_EQ(v->value(), v->maximum());
}

TEST(ScrollContainer, WheelScrollsTheHorizontalBarWhenItIsTheOnlyOne)
{
    // Mode 4 suppresses the vertical bar although the page is 400 high, which leaves the wheel to
    // the horizontal one. Its step is 600 / 20 + 1 = 31.
    ContainerHost host({{QStringLiteral("ScrollBarVerticle"), 4}});
    host.window.show();
    QWidget* page = Page(&host.window, {600, 400});
    host.container->SetControledPictureBox(page);
    Wheel(host.container, -120);
    EXPECT_EQ(host.Bar("HScroll")->value(), 31);
    EXPECT_EQ(host.Bar("VScroll")->value(), 0);
}

TEST(ScrollContainer, TopBarOffsetsThePictureButNotAtFirstShow)
{
    // Mode 0 puts the horizontal bar at the top. The page is set before the window is shown, and
    // at that point it still lies at the origin; the first scroll moves it below the bar.
    ContainerHost host({{QStringLiteral("ScrollBarHorizontal"), 0}});
    QWidget* page = Page(&host.window, {600, 100});
    host.container->SetControledPictureBox(page);
    host.window.show();
    EXPECT_TRUE(host.container->ScrollBarHorizontalVisible());
    EXPECT_EQ(page->pos(), QPoint(0, 0));
    host.Bar("HScroll")->setValue(10);
    EXPECT_EQ(page->pos(), QPoint(-10, host.Bar("HScroll")->height()));
}

TEST(ScrollContainer, ResizeAndMinimumSize)
{
    ContainerHost host;
    host.window.show();
    QSignalSpy resized(host.container, &ScrollContainer::Resize);
    // At 15 twips per pixel the minimum of 300 twips is 20 pixels. The correction from 10 to 20
    // must not raise a second Resize.
    host.container->resize(10, 10); // below 300 twips
    EXPECT_EQ(host.container->size(), QSize(20, 20));
    EXPECT_EQ(resized.count(), 1);
}

TEST(ScrollContainer, PropertyBagRoundTrip)
{
    ContainerHost host({{QStringLiteral("hWnd"), 4711},
                        {QStringLiteral("ScrollBarVerticle"), 4},
                        {QStringLiteral("BorderStyle"), 0},
                        {QStringLiteral("BackColor"), 0x80000005u}});
    EXPECT_EQ(host.container->hwnd(), 4711);
    EXPECT_EQ(host.container->ScrollBarVerticle(), ScrollContainer::Never);
    EXPECT_EQ(host.container->ScrollBarHorizontal(), ScrollContainer::AutomaticBottomOrRight);
    EXPECT_EQ(host.container->Appearance(), ScrollContainer::a3D);
    PropertyBag saved;
    host.container->WriteProperties(saved);
    ContainerHost copy(saved);
    for (const char* name : {"hwnd", "ScrollBarVerticle", "ScrollBarHorizontal", "BorderStyle", "BackColor",
                             "Appearance", "BackStyle", "Enabled"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(copy.container->property(name), host.container->property(name));
    }
    // Properties left at their defaults write no entry, so just the four given values are saved.
    // The order of the entries is part of the check.
    ASSERT_EQ(saved.entries().size(), 4u);
    EXPECT_EQ(saved.entries()[0].first, QStringLiteral("BorderStyle"));
    EXPECT_EQ(saved.entries()[3].first, QStringLiteral("hWnd"));
}

TEST(ScrollContainer, DisabledBlocksTheWheel)
{
    ContainerHost host;
    host.window.show();
    QWidget* page = Page(&host.window, {600, 400});
    host.container->SetControledPictureBox(page);
    // The container blocks input itself and leaves the page's own enabled state alone, so the page
    // is not greyed.
    host.container->SetEnabled(false);
    EXPECT_TRUE(page->isEnabled());
    Wheel(host.container, -120);
    EXPECT_EQ(host.Bar("VScroll")->value(), 0);
}
