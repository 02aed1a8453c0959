/*
 * Runs the splitter as a live widget in a host window: loading and saving its properties, taking
 * controls into its two panes, moving the bar by call, resize or mouse, and painting. Controls
 * created inside the splitter become panes when the window is first shown, so most tests add them
 * before show(); others attach controls from the host window afterwards. Bar positions are pixels
 * from the left edge of a splitter 300 wide. With the bar 4 thick and centred it covers x 148 to
 * 151, the numbers that the mouse and paint tests rely on.
 */
#include "controls/kxSplitter/Splitter.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The optional index marks a member of a control array, whose members share one object name.
QWidget* Named(QWidget* parent, const char* name, std::optional<int> index = std::nullopt)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    if (index)
        widget->setProperty("Index", *index);
    return widget;
}

// A host window holding a 300 × 200 splitter loaded from a bag.
struct SplitterHost {
    // Owns the splitter and the controls of the test through Qt's parent links; nothing is deleted
    // by hand.
    QWidget window;
    Splitter* splitter;

    explicit SplitterHost(const PropertyBag& bag = {})
    {
        window.resize(400, 300);
        splitter = new Splitter(&window);
        splitter->setGeometry(0, 0, 300, 200);
        splitter->ReadProperties(bag);
    }
};

} // namespace

TEST(Splitter, BagDefaultsDifferFromANewInstance)
{
    // An empty bag gives the values assumed for entries that are absent, which are not those
    // InitProperties sets.
    SplitterHost loaded;
    EXPECT_EQ(loaded.splitter->GripperColor2(), 0x9D999Au);
    EXPECT_TRUE(loaded.splitter->ControlKeepProportion());
    EXPECT_TRUE(loaded.splitter->SplitterShowBar());

    Splitter fresh;
    fresh.InitProperties();
    EXPECT_EQ(fresh.GripperColor2(), 0xFFFFFFu);
    EXPECT_FALSE(fresh.ControlKeepProportion());
    EXPECT_FALSE(fresh.SplitterShowBar());
    PropertyBag bag;
    // Values that differ from the loading defaults have to be written. If GripperColor2 were left
    // out, the white of the new instance would come back as 0x9D999A.
    fresh.WriteProperties(bag);
    EXPECT_EQ(bag.read(QStringLiteral("GripperColor2"), QVariant()).toUInt(), 0xFFFFFFu);
    EXPECT_EQ(bag.read(QStringLiteral("ControlKeepProportion"), QVariant()), QVariant(false));
    // The visibility flags are always written.
    EXPECT_TRUE(bag.contains(QStringLiteral("Control1Visible")));
    EXPECT_TRUE(bag.contains(QStringLiteral("Control2Visible")));
    EXPECT_FALSE(bag.contains(QStringLiteral("SplitterSize")));

    SplitterHost copy(bag);
    PropertyBag again;
    copy.splitter->WriteProperties(again);
    // Saving a loaded copy must give the same entries in the same order. The size is asserted
    // first because the loop indexes both lists.
    ASSERT_EQ(again.entries().size(), bag.entries().size());
    for (size_t i = 0; i < bag.entries().size(); ++i)
        EXPECT_EQ(again.entries()[i], bag.entries()[i]);
}

TEST(Splitter, AtShowTwoContainedControlsBecomeThePanes)
{
    SplitterHost host;
    // Creation order decides: the first child becomes pane 1, the second pane 2.
    QWidget* left = Named(host.splitter, "tvwPL");
    QWidget* right = Named(host.splitter, "picVorschau");
    QSignalSpy resized(host.splitter, &Splitter::AfterResize);
    host.window.show();
    EXPECT_EQ(host.splitter->Control1(), left);
    EXPECT_EQ(host.splitter->Control2(), right);
    EXPECT_EQ(host.splitter->Control1Name(), QStringLiteral("tvwPL"));
    EXPECT_EQ(host.splitter->SplitterPosition(), 148); // centred: 150 − 2
    EXPECT_EQ(left->geometry(), QRect(0, 0, 148, 200));
    // Pane 2 starts behind the bar at 148 + 4 = 152 and gets the remaining 148 pixels.
    EXPECT_EQ(right->geometry(), QRect(152, 0, 148, 200));
}

TEST(Splitter, AtShowThreeContainedControlsAreNotAssigned)
{
    SplitterHost host;
    // Three children leave open which two are meant, so none is taken. They keep their own
    // geometry, and without panes neither showing nor resizing reports AfterResize.
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    QWidget* c = Named(host.splitter, "c");
    c->setGeometry(5, 6, 7, 8);
    QSignalSpy resized(host.splitter, &Splitter::AfterResize);
    host.window.show();
    EXPECT_EQ(host.splitter->Control1(), nullptr);
    EXPECT_EQ(host.splitter->Control2(), nullptr);
    EXPECT_EQ(c->geometry(), QRect(5, 6, 7, 8));
    host.splitter->resize(320, 200);
    EXPECT_EQ(resized.count(), 0);
}

TEST(Splitter, AttachSwapAndNameRules)
{
    SplitterHost host;
    host.window.show();
    QWidget* grid = Named(&host.window, "tvwPL");
    QWidget* preview = Named(&host.window, "picVorschau");
    QWidget* other = Named(&host.window, "txtVorschau");
    // Attaching makes the splitter the control's parent and shows it; Qt hides a widget when its
    // parent changes, so the splitter has to show it again.
    host.splitter->SetControl1(grid);
    host.splitter->SetControl2(preview);
    EXPECT_EQ(grid->parentWidget(), host.splitter);
    EXPECT_TRUE(grid->isVisible());

    // Pane 2's control attached to pane 1: pane 1's control hidden, pane 2 emptied.
    host.splitter->SetControl1(preview);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(host.splitter->Control1(), preview);
    EXPECT_EQ(host.splitter->Control2(), nullptr);
    EXPECT_EQ(host.splitter->Control2Name(), QString());
    EXPECT_TRUE(preview->isVisible());

    host.splitter->SetControl2(other);
    EXPECT_EQ(host.splitter->Control2Name(), QStringLiteral("txtVorschau"));
    // Setting true works as a command and not as a stored state: each call exchanges the panes,
    // names included, so the second call restores the first arrangement.
    host.splitter->SetSwapControls(true);
    EXPECT_EQ(host.splitter->Control1(), other);
    EXPECT_EQ(host.splitter->Control1Name(), QStringLiteral("txtVorschau"));
    EXPECT_EQ(host.splitter->Control2Name(), QStringLiteral("picVorschau"));
    host.splitter->SetSwapControls(true);
    EXPECT_EQ(host.splitter->Control1(), preview);
    EXPECT_EQ(host.splitter->Control2(), other);

    // The same plain control again stays shown.
    host.splitter->SetControl2(other);
    EXPECT_TRUE(other->isVisible());
    host.splitter->SetControl2(nullptr);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(other->parentWidget(), host.splitter); // still the host's, never deleted
}

TEST(Splitter, ControlArrayMembersMayShareAName)
{
    SplitterHost host;
    host.window.show();
    QWidget* page0 = Named(&host.window, "picPage", 0);
    QWidget* page1 = Named(&host.window, "picPage", 1);
    QWidget* page2 = Named(&host.window, "picPage", 2);
    // The three pages differ in their index alone. Comparing names would take page1 for the
    // control already in pane 1 and empty that pane.
    host.splitter->SetControl1(page0);
    host.splitter->SetControl2(page1);
    EXPECT_EQ(host.splitter->Control1(), page0);
    EXPECT_EQ(host.splitter->Control2(), page1);
    // Another member of the array in pane 2 hides the one before.
    host.splitter->SetControl2(page2);
    EXPECT_FALSE(page1->isVisible());
    EXPECT_TRUE(page0->isVisible());
    EXPECT_TRUE(page2->isVisible());
}

TEST(Splitter, TheLastVisiblePaneStaysVisible)
{
    SplitterHost host;
    QWidget* a = Named(host.splitter, "a");
    QWidget* b = Named(host.splitter, "b");
    host.window.show();
    // With pane 2 hidden, pane 1 gets the full 300 pixels, including the bar's 4.
    host.splitter->SetControl2Visible(false);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(a->geometry(), QRect(0, 0, 300, 200));
    // Hiding the remaining pane too is refused, and the flag stays true.
    host.splitter->SetControl1Visible(false);
    EXPECT_TRUE(host.splitter->Control1Visible());
    EXPECT_TRUE(a->isVisible());
}

TEST(Splitter, PositionProportionAndLimits)
{
    SplitterHost host({{QStringLiteral("ControlKeepProportion"), false}});
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    host.window.show();
    Splitter& s = *host.splitter;
    // Both panes have a minimum of 21 by default, so the bar stays between 21 and 300 - 4 - 21 =
    // 275.
    s.SetSplitterPosition(5);
    EXPECT_EQ(s.SplitterPosition(), 21);
    s.SetSplitterPosition(290);
    EXPECT_EQ(s.SplitterPosition(), 275);
    EXPECT_FLOAT_EQ(s.ControlProportion(), 275.0f / 300.0f * 100.0f);
    // The proportion is a percentage. 150 is out of range and is replaced by 50, not cut to 100.
    s.SetControlProportion(150);
    EXPECT_FLOAT_EQ(s.ControlProportion(), 50.0f);
    EXPECT_EQ(s.SplitterPosition(), 275); // without keep-proportion the bar stays

    // No pane is fixed here, so a bar without thickness is not accepted and becomes 1.
    s.SetSplitterSize(0);
    EXPECT_EQ(s.SplitterSize(), 1);
    s.SetSplitterSize(-5);
    EXPECT_EQ(s.SplitterSize(), 1);
}

TEST(Splitter, NoMaximumLeavesTheMinimumAlone)
{
    SplitterHost host;
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    host.window.show();
    Splitter& s = *host.splitter;
    // The new maximum takes effect at once and pulls the bar from its centred 148 back to 100.
    s.SetControl1MaxSize(100);
    EXPECT_EQ(s.SplitterPosition(), 100);
    // 0 removes the maximum. It must not be taken for a maximum below the minimum, which would
    // drag the minimum of 21 down with it.
    s.SetControl1MaxSize(0);
    EXPECT_EQ(s.Control1MinSize(), 21);
    EXPECT_FALSE(SplitterGeometry::AnyFixed({s.Control1MinSize(), s.Control1MaxSize(), 21, 0}));
    s.SetControl1MaxSize(10); // below the minimum: the minimum follows
    EXPECT_EQ(s.Control1MinSize(), 10);
    // The same rule for pane 2: 50 survives the maximum of 0, then follows the maximum of 40.
    s.SetControl2MinSize(50);
    s.SetControl2MaxSize(0);
    s.SetControl2MaxSize(40);
    EXPECT_EQ(s.Control2MinSize(), 40);
    s.SetSplitterSize(0); // pane 1 is fixed at 10
    EXPECT_EQ(s.SplitterSize(), 0);
    // A bar of size 0 is accepted beside a fixed pane and is no longer shown.
    EXPECT_FALSE(s.SplitterShowBar());
}

TEST(Splitter, KeepProportionOnResize)
{
    SplitterHost host;
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    host.window.show();
    host.splitter->SetSplitterPosition(100); // a third of 300
    // The empty bag turns keep-proportion on: 100 of 300 becomes 200 of 600.
    host.splitter->resize(600, 200);
    EXPECT_EQ(host.splitter->SplitterPosition(), 200);

    SplitterHost fixedPixels({{QStringLiteral("ControlKeepProportion"), false}});
    Named(fixedPixels.splitter, "a");
    Named(fixedPixels.splitter, "b");
    fixedPixels.window.show();
    // Without keep-proportion the bar keeps its pixels and pane 2 takes the whole gain: 600 - 100
    // - 4 = 496.
    fixedPixels.splitter->SetSplitterPosition(100);
    fixedPixels.splitter->resize(600, 200);
    EXPECT_EQ(fixedPixels.splitter->SplitterPosition(), 100);
    EXPECT_EQ(fixedPixels.splitter->Control2()->width(), 496);
}

namespace {

// Plays a whole drag in the widget's own coordinates, with one move at the halfway point so that
// the splitter sees movement before the target is reached.
void Drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

TEST(Splitter, DragMovesTheBarOnRelease)
{
    // Both drag modes must end in the same layout with a single AfterResize, although full drag
    // may move the panes on the way.
    for (const bool fullDrag : {false, true}) {
        SCOPED_TRACE(fullDrag);
        SplitterHost host({{QStringLiteral("ControlFullDrag"), fullDrag}});
        Named(host.splitter, "a");
        Named(host.splitter, "b");
        host.window.show();
        QSignalSpy resized(host.splitter, &Splitter::AfterResize);
        int asked = 0;
        // The question comes once per drag and carries the place of the press, 150 pixels, not the
        // target.
        QObject::connect(host.splitter, &Splitter::BeforeSplit, [&](float x, float, bool*) {
            ++asked;
            EXPECT_FLOAT_EQ(x, 150.0f * 15.0f); // twips
        });
        Drag(host.splitter, QPoint(150, 100), QPoint(200, 100));
        EXPECT_EQ(asked, 1);
        // The press at 150 is 2 pixels into the bar that starts at 148. That distance is kept, so
        // a release at 200 puts the bar at 198, which is 66 percent of 300.
        EXPECT_EQ(host.splitter->SplitterPosition(), 198);
        EXPECT_EQ(host.splitter->Control1()->width(), 198);
        EXPECT_EQ(resized.count(), 1);
        EXPECT_FLOAT_EQ(host.splitter->ControlProportion(), 66.0f);
        EXPECT_FALSE(host.splitter->findChild<QWidget*>(QStringLiteral("GhostBar"))->isVisible());
    }
}

TEST(Splitter, BeforeSplitCancelLeavesTheLayout)
{
    SplitterHost host;
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    host.window.show();
    QSignalSpy resized(host.splitter, &Splitter::AfterResize);
    // The handler answers through the pointer. It is called directly while the signal is emitted,
    // so the splitter can read the answer right afterwards.
    QObject::connect(host.splitter, &Splitter::BeforeSplit, [](float, float, bool* cancel) { *cancel = true; });
    Drag(host.splitter, QPoint(150, 100), QPoint(40, 100));
    EXPECT_EQ(host.splitter->SplitterPosition(), 148);
    EXPECT_EQ(host.splitter->Control1()->width(), 148);
    EXPECT_EQ(resized.count(), 0);
}

TEST(Splitter, AFixedPaneCannotBeDragged)
{
    // Equal minimum and maximum fix pane 1 at 80, so the bar covers 80 to 83 and the press at 81
    // does hit it. The drag is refused before BeforeSplit is raised.
    SplitterHost host({{QStringLiteral("Control1MinSize"), 80}, {QStringLiteral("Control1MaxSize"), 80}});
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    host.window.show();
    QSignalSpy asked(host.splitter, &Splitter::BeforeSplit);
    Drag(host.splitter, QPoint(81, 100), QPoint(150, 100));
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(host.splitter->SplitterPosition(), 80);
}

TEST(Splitter, DisabledBlocksInputWithoutGreying)
{
    SplitterHost host;
    // A line edit serves as pane 1 because the text it holds shows whether keys got through.
    auto* edit = new QLineEdit(host.splitter);
    edit->setObjectName(QStringLiteral("txt"));
    Named(host.splitter, "b");
    host.window.show();
    host.splitter->SetEnabled(false);
    // The edit's own enabled state stays true, so it is not drawn grey while the splitter holds
    // back its input.
    EXPECT_TRUE(edit->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QString());
    QSignalSpy asked(host.splitter, &Splitter::BeforeSplit);
    QTest::mousePress(host.splitter, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_EQ(asked.count(), 0);
    // The same keys arrive once the splitter is enabled, so the empty text above came from the
    // block.
    host.splitter->SetEnabled(true);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST(Splitter, PaintsTheBarAndTheHoverLook)
{
    // Colours carry red in the lowest byte: 0x0000FF is red and 0x00FF00 green.
    SplitterHost host({{QStringLiteral("SplitterColorAussen"), 0x0000FFu},
                       {QStringLiteral("SplitterColorInnen"), 0x00FF00u}});
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    host.window.show();
    // Empty panes paint nothing, so the bar is seen through the splitter's own picture.
    QImage image = host.splitter->grab(QRect(140, 0, 20, 200)).toImage();
    // The picture starts at x 140, hence the subtraction. The outer colour takes the bar's first
    // and last column, the inner colour the two between.
    EXPECT_EQ(image.pixelColor(148 - 140, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(149 - 140, 50), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(150 - 140, 50), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(151 - 140, 50), QColor(255, 0, 0));

    // No button is pressed: hovering over the bar is enough for the split cursor. The leave event
    // is sent by hand and must take that cursor away again.
    QTest::mouseMove(host.splitter, QPoint(150, 20));
    EXPECT_EQ(host.splitter->cursor().shape(), Qt::SplitHCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(host.splitter, &leave);
    EXPECT_NE(host.splitter->cursor().shape(), Qt::SplitHCursor);
}

TEST(Splitter, PaintsTheGripperDots)
{
    SplitterHost host({{QStringLiteral("SplitterShowGripper"), true},
                       {QStringLiteral("GripperColor1"), 0x0000FFu},
                       {QStringLiteral("GripperColor2"), 0x00FF00u}});
    Named(host.splitter, "a");
    Named(host.splitter, "b");
    host.window.show();
    const QImage image = host.splitter->grab().toImage();
    const QColor main(255, 0, 0);
    const QColor accent(0, 255, 0);
    // Nine dots 4 px apart from 18 px before the middle (y 82); columns at bar + 1 and + 2.
    for (int dot = 0; dot < 9; ++dot) {
        const int y = 82 + 4 * dot;
        SCOPED_TRACE(y);
        // Each dot is 2 × 2 pixels: three in the main colour and the lower right one in the accent
        // colour.
        EXPECT_EQ(image.pixelColor(149, y), main);
        EXPECT_EQ(image.pixelColor(149, y + 1), main);
        EXPECT_EQ(image.pixelColor(150, y), main);
        EXPECT_EQ(image.pixelColor(150, y + 1), accent);
    }
    // The ninth dot starts at 82 + 32 = 114; a tenth would start at 118, where the main colour
    // must be absent.
    EXPECT_NE(image.pixelColor(149, 82 + 36), main);
}
