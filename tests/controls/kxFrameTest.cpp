/*
 * Drives kxFrame the way a host program would, through property bags, setters, Qt properties and
 * simulated mouse events, and checks its state, its signals and the controls inside it. FrameHost
 * puts one frame into a coloured window and then loads a bag; the window's colour and the frame's
 * object name must be set before that, because an empty bag takes defaults from both. Tests that
 * use the mouse show the window first and count signals with QSignalSpy.
 */
#include "controls/kxCommon/kxError.h"
#include "controls/kxFrame/kxFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An unusual colour, so that a back colour taken from the window can be told from a built-in one.
const QColor HostBack(10, 200, 30);

// A host window with a distinctive back colour and one frame in it.
struct FrameHost {
    // The window is the frame's Qt parent and deletes it; the pointer below owns nothing.
    QWidget window;
    kxFrame* frame;

    explicit FrameHost(const PropertyBag& bag = {})
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, HostBack);
        window.setPalette(palette);
        window.resize(400, 300);
        frame = new kxFrame(&window);
        // A bag without a Caption entry makes this name the caption.
        frame->setObjectName(QStringLiteral("fraTest"));
        frame->setGeometry(10, 10, 200, 100);
        frame->ReadProperties(bag);
    }
};

} // namespace

// These are the values that a missing bag entry stands for. They differ from the presets of a new
// frame: Alignment is 2 here, while InitProperties sets 0. Changing one of them changes how bags
// that leave the entry out are loaded.
TEST(kxFrame, EmptyBagGivesTheDocumentedState)
{
    FrameHost host;
    kxFrame& f = *host.frame;
    EXPECT_EQ(f.Alignment(), 2);
    EXPECT_EQ(f.Style(), kxFrame::XPDefault);
    EXPECT_EQ(f.FrameColor(), 0u);
    EXPECT_EQ(f.TextColor(), 0u);
    EXPECT_EQ(f.TextBoxColor(), 0xFFFFFFu);
    EXPECT_EQ(f.BackColor(), OleColors::FromQColor(HostBack));
    EXPECT_EQ(f.FillColor(), OleColors::FromQColor(HostBack));
    EXPECT_EQ(f.Caption(), QStringLiteral("fraTest"));
    EXPECT_TRUE(f.ShowFrame());
    EXPECT_FALSE(f.ShowCheckbox());
    EXPECT_FALSE(f.ShowHelpButton());
    EXPECT_TRUE(f.HelpButtonAlwaysEnabled());
    EXPECT_FALSE(f.DisableAllControls());
    EXPECT_EQ(f.Value(), 0);
}

// WriteProperties leaves out a value that equals its read default. A new frame's Alignment of 0 is
// not that default, so it has to be written; left out, it would come back as 2.
TEST(kxFrame, NewInstanceWritesItsPresetsExplicitly)
{
    QWidget window;
    kxFrame frame(&window);
    frame.InitProperties();
    PropertyBag bag;
    frame.WriteProperties(bag);
    EXPECT_EQ(bag.read(QStringLiteral("HeaderStyle"), QVariant()).toInt(), 1);
    EXPECT_EQ(bag.read(QStringLiteral("DisableAllControls"), QVariant()).toBool(), true);
    // Presence is checked first because a missing entry, read with an empty QVariant, would also
    // convert to 0.
    ASSERT_TRUE(bag.contains(QStringLiteral("Alignment")));
    EXPECT_EQ(bag.read(QStringLiteral("Alignment"), QVariant()).toInt(), 0);
    EXPECT_EQ(bag.read(QStringLiteral("TextColor"), QVariant()).toUInt(), 0xCF3603u);
    // Style and ShowFrame still hold their read defaults, so they are left out.
    EXPECT_FALSE(bag.contains(QStringLiteral("Style")));
    EXPECT_FALSE(bag.contains(QStringLiteral("ShowFrame")));
}

TEST(kxFrame, PropertyBagRoundTripKeepsTheState)
{
    FrameHost host({{QStringLiteral("Style"), 7},
                    {QStringLiteral("Caption"), QStringLiteral("Optionen")},
                    {QStringLiteral("ShowCheckbox"), true},
                    {QStringLiteral("Value"), 1},
                    {QStringLiteral("Alignment"), 1},
                    {QStringLiteral("FrameColor"), 0x80000015u},
                    {QStringLiteral("DisableAllControls"), true},
                    {QStringLiteral("ShowHelpButton"), true},
                    {QStringLiteral("HelpButtonAlwaysEnabled"), false},
                    {QStringLiteral("ToolTipTextHelp"), QStringLiteral("Hilfe")},
                    {QStringLiteral("Font"), QFont(QStringLiteral("Serif"), 11)}});
    PropertyBag saved;
    host.frame->WriteProperties(saved);
    // The second host has the same back colour, so BackColor and FillColor, which the first bag
    // did not name, can be compared too.
    FrameHost copy(saved);
    for (const char* name : {"Style", "Caption", "ShowCheckbox", "Value", "Alignment", "FrameColor",
                             "DisableAllControls", "ShowHelpButton", "HelpButtonAlwaysEnabled",
                             "ToolTipTextHelp", "Font", "BackColor", "FillColor"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(copy.frame->property(name), host.frame->property(name));
    }
    // Colours from the bag are kept as found, system colours untranslated.
    EXPECT_EQ(copy.frame->FrameColor(), 0x80000015u);
    // Saving the loaded copy again must give the same names in the same order. The sizes are
    // compared first because the loop indexes both lists by the length of one.
    PropertyBag again;
    copy.frame->WriteProperties(again);
    ASSERT_EQ(again.entries().size(), saved.entries().size());
    for (size_t i = 0; i < saved.entries().size(); ++i)
        EXPECT_EQ(again.entries()[i].first, saved.entries()[i].first);
}

TEST(kxFrame, StyleAndShowFrameRules)
{
    FrameHost host;
    kxFrame& f = *host.frame;
    // Starting from 1 makes the reset to 0 by OuterWedge visible. That style also presets white
    // text and the frame colour 0xA60000, which is red 0, green 0, blue 166.
    f.SetAlignment(1);
    f.SetStyle(kxFrame::OuterWedge);
    EXPECT_EQ(f.Alignment(), 0);
    EXPECT_EQ(f.TextColor(), 0xFFFFFFu);
    EXPECT_EQ(f.FrameColor(), 0xA60000u);
    // OuterWedge and Header keep their frame, and the request to hide it is dropped without an
    // error; XPDefault accepts it.
    f.SetShowFrame(false);
    EXPECT_TRUE(f.ShowFrame());
    f.SetStyle(kxFrame::Header);
    f.SetShowFrame(false);
    EXPECT_TRUE(f.ShowFrame());
    f.SetStyle(kxFrame::XPDefault);
    f.SetShowFrame(false);
    EXPECT_FALSE(f.ShowFrame());
    // Other styles leave the preset fields alone.
    f.SetTextColor(0x123456);
    f.SetAlignment(2);
    // Going through the property name lets the test pass the plain number 3.
    f.setProperty("Style", 3);
    EXPECT_EQ(f.TextColor(), 0x123456u);
    EXPECT_EQ(f.Alignment(), 2);
}

TEST(kxFrame, ColoursSetThroughPropertiesAreTranslated)
{
    FrameHost host;
    // The setter stores the translated colour, whereas a bag keeps the system colour code as it
    // stands. The two ways in therefore give different stored values for the same input.
    host.frame->SetFrameColor(OleColors::Light3D);
    EXPECT_EQ(host.frame->FrameColor(), OleColors::TranslateColor(OleColors::Light3D));
    // An unknown code is stored as Invalid and raises no error.
    host.frame->SetTextColor(0x7F000001); // names no colour
    EXPECT_EQ(host.frame->TextColor(), OleColors::Invalid);
}

TEST(kxFrame, MinimumSizeIs700By400Twips)
{
    FrameHost host;
    ASSERT_EQ(host.frame->logicalDpiX(), 96);
    // At 15 twips per pixel the minimum is 700 / 15 = 46.67 and 400 / 15 = 26.67, rounded to 47 by
    // 27. Both requested sides are smaller, so both are raised.
    host.frame->resize(33, 20); // 500 × 300 twips
    EXPECT_EQ(host.frame->size(), QSize(47, 27));
}

TEST(kxFrame, ValueOutsideTheCheckStatesIsRefused)
{
    FrameHost host({{QStringLiteral("ShowCheckbox"), true}});
    host.frame->SetValue(1);
    try {
        host.frame->SetValue(3);
        FAIL() << "no error";
    } catch (const kxError& error) {
        EXPECT_EQ(error.Number, 380);
    }
    // The refused value must leave the earlier state in place.
    EXPECT_EQ(host.frame->Value(), 1);
}

TEST(kxFrame, ClickFollowsEveryStateChange)
{
    FrameHost host({{QStringLiteral("ShowCheckbox"), true}});
    QSignalSpy clicks(host.frame, &kxFrame::Click);
    // Click also follows a change made in code, not just one made with the mouse. Setting the
    // value that is already there stays silent.
    host.frame->SetValue(1);
    EXPECT_EQ(clicks.count(), 1);
    host.frame->SetValue(1);
    EXPECT_EQ(clicks.count(), 1);
    host.frame->SetValue(2);
    EXPECT_EQ(clicks.count(), 2);

    FrameHost loaded({{QStringLiteral("ShowCheckbox"), true}, {QStringLiteral("Value"), 1}});
    EXPECT_EQ(loaded.frame->Value(), 1);
}

TEST(kxFrame, CaptionClickTogglesTheBox)
{
    FrameHost host({{QStringLiteral("ShowCheckbox"), true}, {QStringLiteral("Caption"), QStringLiteral("Dateifilter")}});
    host.window.show();
    kxFrame& f = *host.frame;
    const QWidget* box = f.findChild<QWidget*>(QStringLiteral("chkFrameControl"));
    ASSERT_TRUE(box);
    // QRect::right() is the last column inside the rectangle, so adding 1 gives the first column
    // beside the box, where the caption area begins.
    const int right = box->geometry().right() + 1;
    const int y = box->y() + 2;
    QSignalSpy clicks(&f, &kxFrame::Click);

    struct Case {
        QPoint at;
        Qt::KeyboardModifiers modifiers;
        int value;
    };
    // The rows run on one frame and build on each other: the first click checks the box, the
    // second clears it, and the clicks with a modifier key must leave it at 0.
    const Case cases[] = {
        {{right + 5, y}, Qt::NoModifier, 1},
        {{right + 5, y}, Qt::NoModifier, 0},
        {{right + 5, y}, Qt::ShiftModifier, 0},
        {{right + 5, y}, Qt::ControlModifier, 0},
        {{right + 5, y}, Qt::AltModifier, 0},
        {{right + 5, box->geometry().bottom() + 3}, Qt::NoModifier, 0}, // below the box
        {{right + 2000, y}, Qt::NoModifier, 0},                          // beyond the caption
    };
    int expectedClicks = 0;
    int previous = 0;
    for (const Case& c : cases) {
        if (c.at.x() >= f.width())
            continue;
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " mods " << int(c.modifiers));
        QTest::mouseClick(&f, Qt::LeftButton, c.modifiers, c.at);
        EXPECT_EQ(f.Value(), c.value);
        // The comparison adds 1 when this row changes the value and 0 otherwise, so the first two
        // rows bring the count to 2 and it stays there.
        expectedClicks += c.value != previous;
        previous = c.value;
        EXPECT_EQ(clicks.count(), expectedClicks);
    }
    // A grey box becomes unchecked.
    f.SetValue(2);
    // The right button toggles as well as the left.
    QTest::mouseClick(&f, Qt::RightButton, Qt::NoModifier, QPoint(right + 5, y));
    EXPECT_EQ(f.Value(), 0);
    // A disabled frame ignores caption clicks.
    f.SetEnabled(false);
    // The value is 0 at this point, so a click that was not ignored would show as 1.
    QTest::mouseClick(&f, Qt::LeftButton, Qt::NoModifier, QPoint(right + 5, y));
    EXPECT_EQ(f.Value(), 0);
}

TEST(kxFrame, HelpButtonClickOnlyWhileEnabled)
{
    FrameHost host({{QStringLiteral("ShowHelpButton"), true}, {QStringLiteral("HelpButtonAlwaysEnabled"), false}});
    host.window.show();
    auto* help = host.frame->findChild<QWidget*>(QStringLiteral("cmdHelp"));
    // A child of a hidden window reports itself as not visible, so this depends on the show()
    // above.
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(help->pos(), QPoint(173, 0)); // 200 − 16 − 10⅔, rounded
    QSignalSpy spy(host.frame, &kxFrame::HelpButtonClick);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    host.frame->SetEnabled(false);
    EXPECT_FALSE(help->isEnabled());
    // Qt delivers no click to a disabled widget, so the count must stay at 1.
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

namespace {

// One row: the frame's settings, the value passed to SetEnabled, then the two expected results.
struct EnabledCase {
    bool showCheckbox;
    int value;
    bool disableAll;
    bool helpAlwaysEnabled;
    bool newEnabled;
    bool childrenFollow; // the contained controls take the new value
    bool helpEnabled;
};

} // namespace

TEST(kxFrame, EnabledSpreadsToContainedControls)
{
    // The contents follow when DisableAllControls is set, except when the frame is being enabled
    // while its checkbox is shown and unchecked. Disabling spreads even with an unchecked box, as
    // the sixth row shows. The help button is enabled if the frame is, or if
    // HelpButtonAlwaysEnabled is set.
    const EnabledCase cases[] = {
        {false, 0, true, true, false, true, true},
        {false, 0, true, false, false, true, false},
        {false, 0, true, true, true, true, true},
        {true, 0, true, false, true, false, true},  // unchecked box: contents stay as left
        {true, 1, true, false, true, true, true},
        {true, 0, true, false, false, true, false},
        {false, 0, false, false, false, false, false}, // only box and help button
        {false, 0, false, true, false, false, true},
    };
    for (const EnabledCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.showCheckbox << " value " << c.value << " all "
                                        << c.disableAll << " help " << c.helpAlwaysEnabled << " new "
                                        << c.newEnabled);
        // The frame starts in the opposite state, so that SetEnabled makes a real change.
        FrameHost host({{QStringLiteral("ShowCheckbox"), c.showCheckbox},
                        {QStringLiteral("Value"), c.value},
                        {QStringLiteral("DisableAllControls"), c.disableAll},
                        {QStringLiteral("HelpButtonAlwaysEnabled"), c.helpAlwaysEnabled},
                        {QStringLiteral("Enabled"), !c.newEnabled}});
        auto* edit = new QLineEdit(host.frame);
        // The edit is added after the bag was read, so it is put into the starting state by hand.
        edit->setEnabled(!c.newEnabled);
        auto* nested = new kxFrame(host.frame);
        // The inner frame passes the change on through its own DisableAllControls, which lets the
        // test follow it two levels down.
        nested->ReadProperties({{QStringLiteral("DisableAllControls"), true}, {QStringLiteral("Enabled"), !c.newEnabled}});
        auto* nestedEdit = new QLineEdit(nested);
        nestedEdit->setEnabled(!c.newEnabled);

        // The spy is attached after the setup, so it counts the signals of SetEnabled alone.
        QSignalSpy changes(host.frame, &kxFrame::PropertyChanged);
        host.frame->SetEnabled(c.newEnabled);
        EXPECT_EQ(host.frame->Enabled(), c.newEnabled);
        // Disabling the widget itself would make Qt disable its children too, including a help
        // button that has to stay usable.
        EXPECT_TRUE(host.frame->isEnabled()); // its own window stays enabled
        // Contents that do not follow keep the starting state, the opposite of the new value.
        const bool childState = c.childrenFollow ? c.newEnabled : !c.newEnabled;
        EXPECT_EQ(edit->isEnabled(), childState);
        EXPECT_EQ(nested->Enabled(), childState);
        EXPECT_EQ(nestedEdit->isEnabled(), childState);
        EXPECT_EQ(host.frame->findChild<QWidget*>(QStringLiteral("chkFrameControl"))->isEnabled(), c.newEnabled);
        EXPECT_EQ(host.frame->findChild<QWidget*>(QStringLiteral("cmdHelp"))->isEnabled(), c.helpEnabled);
        EXPECT_EQ(changes.count(), 1);

        // The same value again does nothing.
        edit->setEnabled(!edit->isEnabled());
        changes.clear();
        host.frame->SetEnabled(c.newEnabled);
        EXPECT_EQ(changes.count(), 0);
        // The edit was flipped by hand before the repeated call. Had the call gone through the
        // contents again, rows whose contents follow would show childState here.
        EXPECT_NE(edit->isEnabled(), childState);
    }
}

TEST(kxFrame, MouseMoveReportsOnlyTheFramesOwnSurface)
{
    FrameHost host;
    auto* label = new QLabel(QStringLiteral("inside"), host.frame);
    label->setGeometry(50, 40, 80, 20);
    host.window.show();
    QSignalSpy moves(host.frame, &kxFrame::MouseMove);
    // The label covers x 50 to 129 and y 40 to 59, so this point lies on the frame itself.
    QTest::mouseMove(host.frame, QPoint(20, 70));
    ASSERT_EQ(moves.count(), 1);
    // Arguments 2 and 3 of the signal carry the position, here in pixels.
    EXPECT_EQ(moves[0][2].toFloat(), 20.0f);
    EXPECT_EQ(moves[0][3].toFloat(), 70.0f);
    // This move goes to the label, which lies on top, so the frame reports nothing.
    QTest::mouseMove(label, QPoint(10, 10));
    EXPECT_EQ(moves.count(), 1);
}

TEST(kxFrame, PropertiesAreReachableByName)
{
    FrameHost host;
    EXPECT_STREQ(host.frame->metaObject()->className(), "kxFrame");
    // setProperty returns true for a declared property; an undeclared name would create a dynamic
    // one and return false.
    EXPECT_TRUE(host.frame->setProperty("Caption", QStringLiteral("Quelle")));
    EXPECT_EQ(host.frame->Caption(), QStringLiteral("Quelle"));
    EXPECT_TRUE(host.frame->setProperty("Style", 6));
    EXPECT_EQ(host.frame->Style(), kxFrame::OuterWedge);
    EXPECT_TRUE(host.frame->setProperty("BackColor", 0xFF00u));
    EXPECT_EQ(host.frame->property("BackColor").toUInt(), 0xFF00u);
}
