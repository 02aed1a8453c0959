/*
 * Checks the helpers that the controls have in common: rounding and twip conversion, colour
 * translation, the property bag, mouse codes, the about dialog and the input blocker. The tests
 * share no state, as each builds its own objects. Those that create widgets need a running
 * QApplication, and clicks and keys reach the widgets as simulated Qt events.
 */
#include "controls/kxCommon/InputBlocker.h"
#include "controls/kxCommon/OleColor.h"
#include "controls/kxCommon/PropertyBag.h"
#include "controls/kxCommon/VbMouse.h"
#include "controls/kxCommon/frmAbout.h"
#include "controls/kxCommon/kxUnits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(kxUnits, RoundsHalvesToEven)
{
    // A half goes to the even neighbour: 6.5 gives 6 but 7.5 gives 8, and 0.5 gives 0.
    const std::pair<double, int> cases[] = {{6.5, 6}, {7.5, 8}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {0.5, 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(vbRound(value), expected) << value;
}

TEST(kxUnits, TwipsAt96Dpi)
{
    QWidget widget;
    // The pixel counts below hold at 96 dpi, where 1440 twips per inch make 15 per pixel: 700 / 15
    // = 46.67 gives 47.
    ASSERT_EQ(widget.logicalDpiX(), 96);
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(widget), 15.0);
    EXPECT_EQ(TwipsToPixelsX(700, widget), 47);
    EXPECT_EQ(TwipsToPixelsY(195, widget), 13);
}

TEST(OleColors, TranslatesPlainAndSystemColours)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Midlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    struct Case {
        OleColor in;
        OleColor out;
    };
    // Red sits in the lowest byte, so QColor(1, 2, 3) comes back as 0x030201. A top byte of 2 is
    // dropped, one of 0x80 makes the rest a palette lookup, and 0x01000003 is refused.
    const Case cases[] = {
        {0x00CF3603, 0x00CF3603},
        {0x02123456, 0x00123456},
        {OleColors::Light3D, 0x030201},
        {OleColors::GrayText, 0x060504},
        {OleColors::ButtonFace, 0x090807},
        {0x80000019, OleColors::Invalid}, // index 25 names no colour
        {0x80000040, OleColors::Invalid},
        {0x01000003, OleColors::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleColors::TranslateColor(c.in, palette), c.out) << std::hex << c.in;
    EXPECT_EQ(OleColors::ToQColor(0x0000FF, palette), QColor(255, 0, 0));
    // Invalid turns into black here, not into an invalid QColor.
    EXPECT_EQ(OleColors::ToQColor(OleColors::Invalid, palette), QColor(Qt::black));
    EXPECT_EQ(OleColors::FromQColor(QColor(220, 223, 228)), 0xE4DFDCu);
}

TEST(PropertyBag, LeavesOutDefaultsAndKeepsTheWriteOrder)
{
    PropertyBag bag;
    // The third argument is the default; a value equal to it is not stored.
    bag.write(QStringLiteral("Style"), 7, 0);
    bag.write(QStringLiteral("Enabled"), true, true);
    bag.write(QStringLiteral("Caption"), QStringLiteral("x"), QString());
    bag.write(QStringLiteral("Value"), 0u, 0); // numbers compare across types
    ASSERT_EQ(bag.entries().size(), 2u);
    EXPECT_EQ(bag.entries()[0].first, QStringLiteral("Style"));
    EXPECT_EQ(bag.entries()[1].first, QStringLiteral("Caption"));
    EXPECT_EQ(bag.read(QStringLiteral("Style"), 0).toInt(), 7);
    EXPECT_EQ(bag.read(QStringLiteral("Missing"), 21).toInt(), 21);
    // Writing the default later drops an earlier entry.
    bag.write(QStringLiteral("Style"), 0, 0);
    EXPECT_FALSE(bag.contains(QStringLiteral("Style")));
}

TEST(VbMouse, ButtonAndShiftCodes)
{
    EXPECT_EQ(VbButtons(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(VbButtons(Qt::RightButton), 2);
    // Control counts 2 and Alt 4, and the keypad flag adds nothing to Shift's 1.
    EXPECT_EQ(VbShift(Qt::ControlModifier | Qt::AltModifier), 6);
    EXPECT_EQ(VbShift(Qt::ShiftModifier | Qt::KeypadModifier), 1);
}

TEST(frmAbout, ShowsTitleAndFullVersion)
{
    EXPECT_EQ(frmAbout::VersionLine(1, 0, 8), QStringLiteral("Version 1.0.8"));
    EXPECT_EQ(frmAbout::VersionLine(1, 0, 0), QStringLiteral("Version 1.0.0"));
    frmAbout about({QStringLiteral("kxFrame"), 1, 0, 54}, [](const QUrl&) {});
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("kxFrame"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 1.0.54"));
    EXPECT_EQ(about.size(), QSize(343, 156));
}

TEST(frmAbout, EachPressOfWebOpensTheAddressOnce)
{
    QList<QUrl> opened;
    // The callback records the address in place of opening a browser, and opened is declared first
    // so that it outlives the dialog.
    frmAbout about({QStringLiteral("kxScrollContainer"), 1, 0, 0}, [&](const QUrl& url) { opened << url; });
    about.show();
    QTest::mouseClick(about.cmdWeb, Qt::LeftButton);
    QTest::mouseClick(about.cmdWeb, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(frmAbout::LibraryWebAddress()));
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(about.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(InputBlocker, SwallowsInputToTheSubtreeOnly)
{
    QWidget window;
    auto* guarded = new QWidget(&window);
    auto* inside = new QLineEdit(guarded);
    auto* outside = new QLineEdit(&window);
    window.show();
    InputBlocker blocker(guarded);
    blocker.SetBlocking(true);
    QTest::keyClicks(inside, QStringLiteral("ab"));
    QTest::keyClicks(outside, QStringLiteral("cd"));
    EXPECT_EQ(inside->text(), QString());
    EXPECT_EQ(outside->text(), QStringLiteral("cd"));
    // Blocked fields stay enabled, so they do not look greyed out.
    EXPECT_TRUE(inside->isEnabled());
    blocker.SetBlocking(false);
    // The same keys now arrive, which shows that the blocker held them back before.
    QTest::keyClicks(inside, QStringLiteral("ab"));
    EXPECT_EQ(inside->text(), QStringLiteral("ab"));
}
