/*
 * Checks how the main window's place is saved to an INI file and restored. The first test calls
 * the pure rule, RestoredPlacement, with made-up screens and stored values, so it does not depend
 * on the real display. The others go through a file in the fixture's folder:
 * FensterpositionSpeichern writes the window's state and rectangle, Init_Fensterposition applies
 * them to a window, and z_INI reads single entries back. The file holds twips while widgets use
 * pixels, so expected values are converted with TwipsPerPixel().
 */
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/z_INI.h"
#include "persistence/MainWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using MainWindowPlacement::RestoredPlacement;

namespace {

std::optional<int32_t> None()
{
    return std::nullopt;
}

}  // namespace

TEST(MainWindowPlacementRules, ClampsToTheScreenItLiesOn)
{
    const std::vector<QRect> oneScreen = {{0, 0, 28800, 16200}};
    // A second screen to the left of the primary one.
    const std::vector<QRect> twoScreens = {{0, 0, 28800, 16200}, {-19200, 0, 19200, 14400}};
    const QSize loading(6000, 4000);
    // The corner comes from centring the loading size, not the default size: (28800 - 6000) / 2 =
    // 11400 and (16200 - 4000) / 2 = 6100.
    const QRect centredDefault(11400, 6100, 9765, 10035);
    struct Case {
        const char* name;
        std::optional<int32_t> left, top, width, height;
        // A reference to one of the two lists above, which outlive the table.
        const std::vector<QRect>& screens;
        // The size is cut to the screen while the corner stays, so the case at 100, 100 still
        // reaches past the right edge. A left edge of 28800 already lies off the screen, whereas
        // 28000 is kept although most of the window hangs over.
        QRect expected;
    } const cases[] = {
        {"nothing stored", None(), None(), None(), None(), oneScreen, centredDefault},
        {"stored as it is", 1200, 900, 12000, 9000, oneScreen, {1200, 900, 12000, 9000}},
        {"left of the screen", -200, 900, 12000, 9000, oneScreen, {0, 900, 12000, 9000}},
        {"above the screen", 1200, -300, 12000, 9000, oneScreen, {1200, 0, 12000, 9000}},
        {"wider and taller than the screen", 100, 100, 40000, 20000, oneScreen, {100, 100, 28800, 16200}},
        {"beyond the right edge", 30000, 900, 12000, 9000, oneScreen, centredDefault},
        {"on the right edge itself", 28800, 900, 12000, 9000, oneScreen, centredDefault},
        {"mostly beyond the right edge", 28000, 900, 12000, 9000, oneScreen, {28000, 900, 12000, 9000}},
        {"zero width", 1200, 900, 0, 9000, oneScreen, centredDefault},
        {"negative height", 1200, 900, 12000, -5, oneScreen, centredDefault},
        {"on the screen to the left", -15000, 600, 9000, 9000, twoScreens, {-15000, 600, 9000, 9000}},
        {"too large for the screen to the left", -15000, 600, 30000, 30000, twoScreens, {-15000, 600, 19200, 14400}},
        {"from a screen that is gone", -15000, 600, 9000, 9000, oneScreen, centredDefault},
        {"half on a screen that is gone", -5000, 600, 9000, 9000, oneScreen, {0, 600, 9000, 9000}},
    };
    // A window partly left of the screen is pulled in and not reset: from -5000 with a width of
    // 9000 it still reaches 4000, so it moves to 0. From -15000 it ends at -6000, touches nothing
    // and gets the default.
    for (const Case& c : cases)
        EXPECT_EQ(RestoredPlacement(c.left, c.top, c.width, c.height, loading, c.screens), c.expected) << c.name;
}

class MainWindowPlacementTest : public CoreFixture {
protected:
    QString settings() const { return folder.filePath(QStringLiteral("config.ini")); }
};

TEST_F(MainWindowPlacementTest, TheWindowComesBackWhereItWas)
{
    const double tpp = MainWindowPlacement::TwipsPerPixel();
    QWidget first;
    first.move(40, 30);
    first.resize(500, 400);
    ASSERT_TRUE(MainWindowPlacement::FensterpositionSpeichern(first, settings()));
    EXPECT_EQ(z_INI::ProfileGetItem("Form", "MainWindowState", "", settings()), "0");
    // The width is stored in twips: 500 pixels times the factor, rounded to a whole number.
    EXPECT_EQ(z_INI::ProfileGetItem("Form", "MainW", "", settings()), QString::number(qRound(500 * tpp)));

    QWidget second;
    // Starts with another size, so a match below can come just from the file.
    second.resize(200, 100);
    MainWindowPlacement::Init_Fensterposition(second, settings());
    EXPECT_EQ(second.pos(), QPoint(40, 30));
    EXPECT_EQ(second.size(), QSize(500, 400));
}

TEST_F(MainWindowPlacementTest, AMaximisedWindowKeepsItsNormalRectangle)
{
    QWidget window;
    window.setGeometry(60, 50, 300, 200);
    window.show();
    // Read before maximising, as the rectangle that the saved values must still describe
    // afterwards.
    const QRect normal = window.normalGeometry();
    window.showMaximized();
    ASSERT_TRUE(MainWindowPlacement::FensterpositionSpeichern(window, settings()));
    // 2 stands for a maximised window, where the test above finds 0 for a normal one.
    EXPECT_EQ(z_INI::ProfileGetItem("Form", "MainWindowState", "", settings()), "2");
    const double tpp = MainWindowPlacement::TwipsPerPixel();
    EXPECT_EQ(z_INI::ProfileGetItem("Form", "MainW", "", settings()), QString::number(qRound(normal.width() * tpp)));
    EXPECT_EQ(z_INI::ProfileGetItem("Form", "MainH", "", settings()), QString::number(qRound(normal.height() * tpp)));
}

TEST_F(MainWindowPlacementTest, NoFileOrBadValuesGiveTheDefaultPlacement)
{
    const double tpp = MainWindowPlacement::TwipsPerPixel();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The default of 9765 by 10035 twips in pixels, limited to the screen. At 15 twips per pixel
    // that would be 651 by 669.
    const QSize expected(qRound(std::min(9765 / tpp, double(screen.width()))),
                         qRound(std::min(10035 / tpp, double(screen.height()))));
    // First an empty file, then one whose entries are words or a negative number; both must lead
    // to the same default size.
    for (const QByteArray& file : {QByteArray(), QByteArray("[Form]\r\nMainW=breit\r\nMainH=-1\r\nMainL=x\r\n")}) {
        QFile out(settings());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        // Closed before the window is set up, so that the buffered text is in the file when it is
        // read.
        out.close();
        QWidget window;
        MainWindowPlacement::Init_Fensterposition(window, settings());
        EXPECT_EQ(window.size(), expected) << file.constData();
        EXPECT_TRUE(screen.contains(window.pos())) << file.constData();
    }
    // Unusable entries are passed over quietly, without a report to the user.
    EXPECT_TRUE(reports.isEmpty());
}
