#include "controls/kxFrame/kxFrame.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor HostBack(10, 200, 30);

// Paints one frame in a host with a distinctive back colour and reads pixels of its picture.
class FramePaint : public testing::Test {
protected:
    void SetUp() override
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, HostBack);
        window.setPalette(palette);
        frame = new kxFrame(&window);
        frame->setGeometry(0, 0, 200, 100);
    }

    QColor At(int x, int y) { return frame->grab().toImage().pixelColor(x, y); }

    QWidget window;
    kxFrame* frame = nullptr;
};

QColor Rgb(OleColor color)
{
    return OleColors::ToQColor(color);
}

} // namespace

TEST_F(FramePaint, XPDefaultFrameGapAndFill)
{
    frame->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Ab")},
                           {QStringLiteral("Alignment"), 0},
                           {QStringLiteral("FrameColor"), 0xC3C3C3u}});
    const QImage image = frame->grab().toImage();
    // The top line runs through the caption's middle, so below the frame's top edge.
    int mid = -1;
    for (int y = 0; y < 30 && mid < 0; ++y)
        if (image.pixelColor(150, y) == QColor(195, 195, 195))
            mid = y;
    ASSERT_GT(mid, 0);
    EXPECT_EQ(image.pixelColor(0, 50), QColor(195, 195, 195));    // left edge
    EXPECT_EQ(image.pixelColor(199 - 1, 50), QColor(195, 195, 195)); // right edge at ScaleWidth − 2
    EXPECT_EQ(image.pixelColor(100, 60), HostBack);                 // inside: the fill colour
    EXPECT_EQ(image.pixelColor(8, mid), HostBack);                  // the gap in the top line
    EXPECT_EQ(image.pixelColor(100, 2), HostBack);                  // above the line: the surface
}

TEST_F(FramePaint, DisabledFrameUsesTheDisabledColours)
{
    frame->ReadProperties({{QStringLiteral("Caption"), QString()}, {QStringLiteral("Enabled"), false}});
    EXPECT_EQ(At(0, 50), QColor(220, 223, 228));
    EXPECT_EQ(At(100, 0), QColor(220, 223, 228)); // no caption: the frame starts at the top
}

TEST_F(FramePaint, HeaderDrawsAnEtchedLine)
{
    frame->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Ab")}, {QStringLiteral("Style"), 7},
                           {QStringLiteral("Alignment"), 0}});
    const QImage image = frame->grab().toImage();
    const QColor dark = Rgb(OleColors::DarkShadow3D);
    int upper = -1;
    for (int y = 0; y < 30 && upper < 0; ++y)
        if (image.pixelColor(150, y) == dark)
            upper = y;
    ASSERT_GT(upper, 0);
    EXPECT_EQ(image.pixelColor(150, upper + 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(199, upper), dark);    // across the whole width
    EXPECT_EQ(image.pixelColor(8, upper), HostBack);  // broken behind the caption
    EXPECT_EQ(image.pixelColor(8, upper + 1), HostBack);
    EXPECT_EQ(image.pixelColor(0, 60), HostBack);     // no frame

    frame->SetEnabled(false);
    EXPECT_EQ(At(150, upper), Rgb(OleColors::GrayText));
    EXPECT_EQ(At(150, upper + 1), QColor(Qt::white));
}

TEST_F(FramePaint, OuterWedgeTabAndBody)
{
    frame->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("A")}, {QStringLiteral("Style"), 6},
                           {QStringLiteral("TextBoxColor"), 0xA60000u}, {QStringLiteral("FrameColor"), 0xA60000u},
                           {QStringLiteral("TextColor"), 0xFFFFFFu}});
    const QImage image = frame->grab().toImage();
    const QColor box(0, 0, 166);
    EXPECT_EQ(image.pixelColor(60, 3), box);      // inside the tab
    EXPECT_EQ(image.pixelColor(0, 60), box);      // the body's left edge in the frame colour
    EXPECT_EQ(image.pixelColor(100, 60), HostBack); // the body's inside
    EXPECT_EQ(image.pixelColor(180, 3), HostBack);  // beside the tab
}

TEST_F(FramePaint, UnknownStyleLeavesOnlyTheBackground)
{
    frame->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Ab")}, {QStringLiteral("Style"), 3}});
    const QImage image = frame->grab().toImage();
    for (const QPoint p : {QPoint(0, 50), QPoint(100, 60), QPoint(150, 7), QPoint(20, 7)})
        EXPECT_EQ(image.pixelColor(p), HostBack) << p.x() << "," << p.y();
}

TEST_F(FramePaint, UseParentFillcolorFollowsTheContainer)
{
    frame->ReadProperties({{QStringLiteral("UseParentFillcolor"), true}, {QStringLiteral("FillColor"), 0x0000FFu}});
    EXPECT_EQ(At(100, 60), HostBack);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(50, 60, 70));
    window.setPalette(palette);
    frame->SetCaption(QStringLiteral("x"));
    EXPECT_EQ(At(100, 60), QColor(50, 60, 70));
}
