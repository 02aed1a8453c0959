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

// The strip of the images on the background colour.
QImage ComposeIconStrip(const std::vector<QImage>& images, QColor background);
