/*
 * Checks picture fitting at three levels: the size calculation, the scaling of an image with its
 * optional change to the caller's box, and a view that repeats the fit whenever it is resized. The
 * same rule runs through all of them: a picture shrinks to fit but is never enlarged.
 */
#include "tests/core/CoreFixture.h"

#include "preview/PictureView.h"
#include "preview/z_Grafik_Zoom.h"

#include <QFile>

using namespace z_Grafik;

namespace {

// The smaller of the two side ratios decides, capped at 1: 1600x1200 in 200x200 gives min(0.125,
// 0.167), so 200x150. No side falls below 1, even for an empty picture or box.
TEST(FitSize, NeverEnlargesAndKeepsTheAspectRatio)
{
    const struct {
        QSize picture, box, drawn;
    } cases[] = {
        {{100, 50}, {200, 200}, {100, 50}},
        {{200, 200}, {200, 200}, {200, 200}},
        {{400, 100}, {200, 200}, {200, 50}},
        {{100, 400}, {200, 200}, {50, 200}},
        {{10000, 1}, {200, 200}, {200, 1}},
        {{1600, 1200}, {200, 200}, {200, 150}},
        {{50, 40}, {200, 200}, {50, 40}},
        // Halves round to even: 3 × 0.5 = 1.5 gives 2, 5 × 0.5 = 2.5 gives 2, 7 × 0.5 = 3.5 gives 4.
        {{3, 2}, {10, 1}, {2, 1}},
        {{5, 2}, {10, 1}, {2, 1}},
        {{7, 2}, {10, 1}, {4, 1}},
        {{0, 0}, {200, 200}, {1, 1}},
        {{300, 300}, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitSize(c.picture, c.box), c.drawn) << c.picture.width() << "x" << c.picture.height() << " in "
                                                       << c.box.width() << "x" << c.box.height();
}

TEST(ZoomPicture1, ShrinksTheBoxOnlyWhenAsked)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QSize box(200, 200);
    ZoomedPicture zoomed = ZoomPicture1(picture, box, false, ZoomCallSiteTag::PicturePreview);
    EXPECT_EQ(zoomed.Drawn.size(), QSize(100, 50));
    EXPECT_EQ(box, QSize(200, 200));
    zoomed = ZoomPicture1(picture, box, true, ZoomCallSiteTag::Thumbnail);
    EXPECT_EQ(box, QSize(100, 50));
    EXPECT_TRUE(zoomed.ErrorText.isEmpty());

    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    // The width ratio 0.5 wins over 1.2 for the height, so the box keeps its 200 and drops from
    // 120 to 50.
    box = QSize(200, 120);
    zoomed = ZoomPicture1(wide, box, true, ZoomCallSiteTag::Thumbnail);
    EXPECT_EQ(zoomed.Drawn.size(), QSize(200, 50));
    EXPECT_EQ(box, QSize(200, 50));
    EXPECT_EQ(zoomed.Drawn.pixelColor(100, 25), QColor(Qt::red));
}

class PictureViewTest : public CoreFixture {};

TEST_F(PictureViewTest, RefitsTheKeptPictureOnEveryResize)
{
    QImage picture(160, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    PictureView view;
    view.resize(80, 80);
    view.show();
    view.setPicture(picture);
    EXPECT_EQ(view.drawn().size(), QSize(80, 40));
    view.resize(40, 150);
    EXPECT_EQ(view.drawn().size(), QSize(40, 20));
    // Growing after shrinking shows that the fit starts from the kept picture; refitting the 40x20
    // drawing could not bring back 160x80.
    view.resize(180, 100);
    EXPECT_EQ(view.drawn().size(), QSize(160, 80)) << "never enlarged";
    EXPECT_EQ(view.picture().size(), QSize(160, 80)) << "the picture itself is kept";

    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::darkCyan)) << "drawn at the top-left";
    // x 170 lies inside the 180-wide view but to the right of the 160-wide picture.
    EXPECT_NE(shown.pixelColor(170, 10), QColor(Qt::darkCyan));

    view.clear();
    EXPECT_TRUE(view.drawn().isNull());
    EXPECT_TRUE(view.picture().isNull());
}

}  // namespace
