#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <vector>

// Where the images of an icon file stand in its strip: one below the other, 5 pixels from the left,
// the first 5 from the top and 10 between them; the strip is 10 wider than the widest image.
struct IconStripLayout {
    QSize Canvas;
    std::vector<QPoint> Positions;
};
IconStripLayout LayOutIconStrip(const std::vector<QSize>& images);

namespace ICOtoPIC {
struct IconDirectory;
}

// The strip of an icon file's images on the background colour, each in the place its directory entry
// gives it (an image that cannot be decoded leaves its place empty). At most the first 256 images:
// a hostile directory cannot make the strip endless.
QImage ComposeIconStrip(const ICOtoPIC::IconDirectory& directory, QColor background);
