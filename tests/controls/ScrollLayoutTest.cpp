/*
 * Checks the scroll arithmetic on plain numbers, without widgets: picture size, inner size and bar
 * modes go in; bar visibility, geometry, range and steps come out. One layout result then gives
 * the picture's position, and a separate function moves a bar value by one wheel step. Sizes are
 * pixels in a 300 × 200 viewport with bars 16 thick.
 */
#include "controls/kxScrollContainer/ScrollLayout.h"

#include <gtest/gtest.h>

using namespace ScrollLayout;

namespace {

Input Viewport(int picW, int picH, int vMode = AutomaticBottomOrRight, int hMode = AutomaticBottomOrRight)
{
    Input in;
    in.HasPicture = true;
    in.PicW = picW;
    in.PicH = picH;
    in.InnerW = 300;
    in.InnerH = 200;
    in.BarThickness = 16;
    in.VerticalMode = vMode;
    in.HorizontalMode = hMode;
    return in;
}

} // namespace

TEST(ScrollLayout, WithoutPictureBoxNothingScrolls)
{
    // At 500 × 500 the picture would need both bars, so the missing picture alone keeps them
    // hidden.
    Input in = Viewport(500, 500);
    in.HasPicture = false;
    const Result r = Layout(in);
    EXPECT_FALSE(r.Vertical.Shown);
    EXPECT_FALSE(r.Horizontal.Shown);
    EXPECT_FALSE(r.CornerShown);
    for (const Bar* bar : {&r.Vertical, &r.Horizontal}) {
        EXPECT_EQ(bar->Max, 0);
        EXPECT_EQ(bar->LargeChange, 1);
        EXPECT_EQ(bar->SmallChange, 1);
    }
}

TEST(ScrollLayout, BarsByModeAndSize)
{
    // Geometry and maximum are expected for hidden bars too, since the layout fills them in
    // regardless of visibility.
    struct Case {
        const char* name;
        Input in;
        bool vShown, hShown;
        QRect v, h;
        int vMax, hMax;
    };
    // The maximum is picture minus visible extent plus 1: one pixel too high gives 201 - 200 + 1 =
    // 2. A shown bar takes 16 from the other direction, so 195 high under a horizontal bar gives
    // 195 - 184 + 1 = 12.
    const Case cases[] = {
        {"fits exactly", Viewport(300, 200), false, false, {284, 0, 16, 200}, {0, 184, 300, 16}, 0, 0},
        {"one pixel higher", Viewport(280, 201), true, false, {284, 0, 16, 200}, {0, 184, 284, 16}, 2, 0},
        {"wider, a little less high", Viewport(400, 195), false, true, {284, 0, 16, 184}, {0, 184, 300, 16}, 12, 101},
        {"always, nothing to scroll", Viewport(10, 10, AlwaysBottomOrRight, AlwaysTopOrLeft), true, true,
         {284, 16, 16, 184}, {0, 0, 284, 16}, 0, 0},
        {"left and top", Viewport(600, 600, AutomaticTopOrLeft, AutomaticTopOrLeft), true, true,
         {0, 16, 16, 184}, {16, 0, 284, 16}, 417, 317},
        {"never", Viewport(600, 600, Never, Never), false, false, {0, 0, 16, 200}, {0, 0, 300, 16}, 401, 301},
        {"beyond 16 bits", Viewport(40000, 100), false, true, {284, 0, 16, 184}, {0, 184, 300, 16}, 0, 39701},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Layout(c.in);
        EXPECT_EQ(r.Vertical.Shown, c.vShown);
        EXPECT_EQ(r.Horizontal.Shown, c.hShown);
        EXPECT_EQ(r.Vertical.Geometry, c.v);
        EXPECT_EQ(r.Horizontal.Geometry, c.h);
        EXPECT_EQ(r.Vertical.Max, c.vMax);
        EXPECT_EQ(r.Horizontal.Max, c.hMax);
        EXPECT_EQ(r.CornerShown, c.vShown && c.hShown);
    }
}

TEST(ScrollLayout, TwoAutomaticBarsNeedTwoLayouts)
{
    // The vertical bar is decided from the horizontal bar's earlier state. At first 195 fits into
    // 200; once the horizontal bar is known to be shown, just 184 remain and the vertical bar
    // appears as well.
    Input in = Viewport(400, 195);
    const Result first = Layout(in);
    EXPECT_TRUE(first.Horizontal.Shown);
    EXPECT_FALSE(first.Vertical.Shown);
    in.HorizontalShownBefore = first.Horizontal.Shown;
    const Result second = Layout(in);
    EXPECT_TRUE(second.Vertical.Shown);
    EXPECT_TRUE(second.CornerShown);
    EXPECT_EQ(second.Corner, QRect(284, 184, 16, 16));
    EXPECT_EQ(second.Horizontal.Max, 400 - 300 + 16 + 1);
}

TEST(ScrollLayout, ChangesFollowThePictureNotTheViewport)
{
    // The large change is three quarters of the picture plus 1, the small one a twentieth plus 1:
    // a width of 1000 gives 751 and 51. Halves round to the even number.
    const Result r = Layout(Viewport(1000, 130));
    EXPECT_EQ(r.Horizontal.LargeChange, 751);
    EXPECT_EQ(r.Horizontal.SmallChange, 51);
    EXPECT_EQ(r.Vertical.LargeChange, 98); // 98.5 to even
    EXPECT_EQ(r.Vertical.SmallChange, 8);  // 7.5 to even
}

TEST(ScrollLayout, PictureSitsBesideTopAndLeftBars)
{
    const Result topLeft = Layout(Viewport(600, 600, AutomaticTopOrLeft, AutomaticTopOrLeft));
    // The vertical value comes first, the horizontal second, while the point is x, y. A bar at the
    // left or top adds its thickness to the offset; bars at the right or bottom add nothing.
    EXPECT_EQ(PicturePosition(topLeft, 10, 20), QPoint(16 - 20, 16 - 10));
    const Result bottomRight = Layout(Viewport(600, 600));
    EXPECT_EQ(PicturePosition(bottomRight, 10, 20), QPoint(-20, -10));
}

TEST(ScrollLayout, WheelStepsStopAtTheRange)
{
    EXPECT_EQ(WheelStep(10, 5, 100, true), 15);
    // 98 + 5 would be 103 and is cut to the maximum of 100; below, 3 - 5 is cut to 0.
    EXPECT_EQ(WheelStep(98, 5, 100, true), 100);
    EXPECT_EQ(WheelStep(100, 5, 100, true), 100);
    EXPECT_EQ(WheelStep(10, 5, 100, false), 5);
    EXPECT_EQ(WheelStep(3, 5, 100, false), 0);
}
