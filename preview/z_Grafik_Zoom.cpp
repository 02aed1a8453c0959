/*
 * Works out how large a picture is drawn in a box and makes the scaled copy. ZoomPicture1 takes
 * the size from fitSize, shrinks the caller's box to it when asked, and only then scales, so the
 * box may have changed even when the copy fails. A null source returns before that, with an empty
 * result and the box untouched.
 */
#include "preview/z_Grafik_Zoom.h"

#include "core/Trap.h"
#include "core/modMain.h"

#include <algorithm>
#include <cmath>

namespace z_Grafik {

namespace {

// Rounds half to even, as every rounding of the fitting does (the default rounding mode).
int roundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

QSize fitSize(QSize picture, QSize box)
{
    const int sw = picture.width();
    const int sh = picture.height();
    const int dw = box.width();
    const int dh = box.height();
    if (sw <= dw && sh <= dh)
        return {std::max(sw, 1), std::max(sh, 1)};
    const double fx = double(dw) / sw;
    const double fy = double(dh) / sh;
    // The height's factor holds unless it makes the picture too wide: for 400x200 in 100x100, 400
    // * 0.5 = 200 exceeds 100, so 0.25 applies and gives 100x50.
    const double factor = sw * fy > dw ? fx : fy;
    return {std::max(roundEven(sw * factor), 1), std::max(roundEven(sh * factor), 1)};
}

ZoomedPicture ZoomPicture1(const QImage& source, QSize& box, bool shrink, ZoomCallSiteTag tag)
{
    QSize drawnSize;
    return ZxTrap("ZoomPicture1", "z_Grafik", [&] {
        ZoomedPicture result;
        if (source.isNull())
            return result;
        drawnSize = fitSize(source.size(), box);
        if (shrink)
            box = box.boundedTo(drawnSize);
        result.Drawn = drawnSize == source.size()
                           ? source
                           : source.scaled(drawnSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (result.Drawn.isNull()) {
            // The only way a scaled copy fails is its memory.
            result.ErrorText = QStringLiteral("ERROR: 7 - Out of memory (ZoomPicture1/StretchBlt/%1)").arg(int(tag));
            modMain::LogProtokoll(result.ErrorText);
        }
        return result;
    }, int(tag), source.width(), source.height(), box.width(), box.height(), drawnSize.width(), drawnSize.height());
}

}  // namespace z_Grafik
