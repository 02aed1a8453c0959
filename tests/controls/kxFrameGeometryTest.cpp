/*
 * Checks the frame's geometry as plain arithmetic, with no widget or painter involved. The Caption
 * helper fills a Metrics value, XPDefault, Header and OuterWedge turn it into lines and
 * rectangles, and the results are compared with numbers worked out by hand. The remaining tests
 * cover the steps around that: making room for an icon or checkbox, shortening a caption and
 * finding the pixels that a line covers.
 */
#include "controls/kxFrame/kxFrameGeometry.h"

#include <gtest/gtest.h>

using namespace kxFrameGeometry;

namespace {

Metrics Caption(int scaleWidth, int captionWidth, int captionHeight, int alignment, int checkAllowance = 0)
{
    Metrics m;
    m.ScaleWidth = scaleWidth;
    m.ScaleHeight = 100;
    m.CaptionWidth = captionWidth;
    m.CaptionHeight = captionHeight;
    // The middle is derived from the height, so the two agree in the tests that use this helper.
    m.CaptionMid = CaptionMid(captionHeight);
    m.CheckAllowance = checkAllowance;
    m.Alignment = alignment;
    m.HasCaption = true;
    return m;
}

} // namespace

TEST(kxFrameGeometry, CaptionMidRoundsHalvesToEven)
{
    EXPECT_EQ(CaptionMid(13), 6);
    EXPECT_EQ(CaptionMid(15), 8);
    EXPECT_EQ(CaptionMid(14), 7);
}

TEST(kxFrameGeometry, CheckAllowanceFollowsDpi)
{
    // The room is 16 pixels at 96 dpi and grows with the resolution: 16 × 120 / 96 = 20.
    EXPECT_EQ(CheckAllowance(96, true), 16);
    EXPECT_EQ(CheckAllowance(120, true), 20);
    EXPECT_EQ(CheckAllowance(144, true), 24);
    EXPECT_EQ(CheckAllowance(96, false), 0);
}

TEST(kxFrameGeometry, HelpButtonSitsOneAndAHalfWidthsFromTheRight)
{
    EXPECT_EQ(HelpButtonLeft(200, 16), 173); // 200 − 16 − 10⅔
}

TEST(kxFrameGeometry, XPDefaultGapAndCaptionBox)
{
    struct Case {
        int alignment;
        int checkAllowance;
        GdiLine gap;
        GdiRect box;
    };
    // The gap is 4 pixels wider than the 50-pixel caption and the box sits 2 pixels inside it: 7
    // to 61 around 9 to 59. Check room of 16 widens the gap to 77 and starts the box at 25.
    const Case cases[] = {
        {0, 0, {7, 6, 61, 6}, {9, 0, 59, 13}},
        {0, 16, {7, 6, 77, 6}, {25, 0, 75, 13}},                 // after the check room
        {1, 0, {138, 6, 192, 6}, {140, 0, 190, 13}},  // x = 200 − 50 − 7 − 4 − 1
        {2, 0, {74, 6, 128, 6}, {76, 0, 126, 13}},               // round(149 / 2) = 74
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " check " << c.checkAllowance);
        const Metrics m = Caption(200, 50, 13, c.alignment, c.checkAllowance);
        const XPDefaultShape shape = XPDefault(m);
        ASSERT_TRUE(shape.Gap.has_value());
        EXPECT_EQ(*shape.Gap, c.gap);
        GdiRect box = shape.Caption;
        if (c.checkAllowance > 0)
            box = MakeRoomForCheckbox(box, c.checkAllowance, c.alignment);
        EXPECT_EQ(box, c.box);
        // The top edge is the caption's middle, 13 / 2 rounded to the even 6.
        EXPECT_EQ(shape.Frame, (GdiRect{0, 6, 199, 99}));
    }
}

TEST(kxFrameGeometry, XPDefaultWithoutCaptionStartsAtTheTop)
{
    Metrics m;
    m.ScaleWidth = 120;
    m.ScaleHeight = 80;
    const XPDefaultShape shape = XPDefault(m);
    EXPECT_EQ(shape.Frame, (GdiRect{0, 0, 119, 79}));
    EXPECT_FALSE(shape.Gap.has_value());
    EXPECT_EQ(shape.Caption, GdiRect{});
}

TEST(kxFrameGeometry, HeaderRightAlignedErasesToTheRightEdge)
{
    const HeaderShape shape = Header(Caption(200, 50, 13, 1));
    EXPECT_EQ(shape.Upper, (GdiLine{0, 6, 200, 6}));
    EXPECT_EQ(shape.Lower, (GdiLine{0, 7, 200, 7}));
    ASSERT_TRUE(shape.GapUpper && shape.GapLower);
    EXPECT_EQ(shape.GapUpper->X1, 146);
    // The erased stretch may run past the edge, so the test sets just a lower bound.
    EXPECT_GE(shape.GapUpper->X2, 200);
    EXPECT_EQ(*shape.GapLower, (GdiLine{146, 7, shape.GapUpper->X2, 7}));
}

TEST(kxFrameGeometry, OuterWedgeTabWidth)
{
    struct Case {
        int scaleWidth;
        int captionWidth;
        int captionHeight;
        int tabWidth;
    };
    // The last frame is too narrow for the minimum of 100, so its own width sets the limit; the 9
    // is half the tab height of 18.
    const Case cases[] = {
        {300, 40, 13, 100}, // at least 100
        {300, 120, 13, 130}, // caption + 10
        {90, 40, 13, 72},   // h 18: round(90 − 1 − 9 − 7 − 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleWidth);
        const OuterWedgeShape shape = OuterWedge(Caption(c.scaleWidth, c.captionWidth, c.captionHeight, 0));
        EXPECT_EQ(shape.TabWidth, c.tabWidth);
        EXPECT_EQ(shape.TabHeight, c.captionHeight + 5);
        EXPECT_EQ(shape.Caption, (GdiRect{6, 0, c.tabWidth, c.captionHeight + 7}));
    }
    const OuterWedgeShape shape = OuterWedge(Caption(90, 40, 13, 0));
    EXPECT_EQ(shape.Slant, (GdiLine{72, 0, 81, 18}));
    EXPECT_EQ(shape.Head, (GdiRect{0, 0, 65, 23})); // round(64.8), round(23.4)
}

TEST(kxFrameGeometry, IconAndCheckRoom)
{
    const GdiRect r{10, 0, 110, 13};
    // An icon takes its 16 pixels plus 4 more, and a last argument of 2 takes them from both sides
    // so that the caption stays centred. A checkbox takes 16 alone.
    EXPECT_EQ(MakeRoomForIcon(r, 16, 0, 0), (GdiRect{30, 0, 110, 13}));
    EXPECT_EQ(MakeRoomForIcon(r, 16, 0, 2), (GdiRect{30, 0, 90, 13}));
    EXPECT_EQ(MakeRoomForIcon(r, 16, 1, 1), (GdiRect{10, 0, 90, 13}));
    EXPECT_EQ(MakeRoomForIcon(r, 16, 1, 2), (GdiRect{30, 0, 90, 13}));
    EXPECT_EQ(MakeRoomForIcon(r, 16, 5, 0), r);
    EXPECT_EQ(MakeRoomForCheckbox(r, 16, 1), (GdiRect{26, 0, 110, 13}));
    EXPECT_EQ(MakeRoomForCheckbox(r, 16, 2), (GdiRect{26, 0, 94, 13}));
}

TEST(kxFrameGeometry, FitCaptionCutsFromTheEnd)
{
    const auto fiveEach = [](const QString& s) { return int(s.size()) * 5; };
    EXPECT_EQ(FitCaption(QStringLiteral("Hello World"), 55, fiveEach), QStringLiteral("Hello World"));
    // Ten characters make 50; keeping one more before the dots would need 55, over the limit of
    // 54.
    EXPECT_EQ(FitCaption(QStringLiteral("Hello World"), 54, fiveEach), QStringLiteral("Hello W..."));
    EXPECT_EQ(FitCaption(QStringLiteral("Hello World"), 20, fiveEach), QStringLiteral("H..."));
    EXPECT_EQ(FitCaption(QStringLiteral("Hello World"), 19, fiveEach), QString());
    EXPECT_EQ(FitCaption(QString(), 0, fiveEach), QString());
}

TEST(kxFrameGeometry, DrawnPixelsLeaveOutTheEndPoint)
{
    // A GDI line stops short of its end point, so a line of zero length covers nothing.
    EXPECT_EQ(DrawnPixels({7, 6, 61, 6}), (GdiLine{7, 6, 60, 6}));
    EXPECT_EQ(DrawnPixels({4, 0, 4, 10}), (GdiLine{4, 0, 4, 9}));
    EXPECT_EQ(DrawnPixels({72, 0, 81, 18}), (GdiLine{72, 0, 80, 17}));
    EXPECT_FALSE(DrawnPixels({3, 3, 3, 3}).has_value());
}
