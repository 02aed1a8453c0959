#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

namespace z_Grafik {

// Who asks for a fitted drawing; named in the text of a drawing that failed.
enum class ZoomCallSiteTag : uint8_t {
    WindowResized = 1,
    IconPreview = 2,
    PicturePreview = 3,
    SplitterMoved = 4,
    Thumbnail = 5,
};

// The size a picture is drawn at inside a box: its own size when it fits, else scaled down with its
// aspect ratio kept, each side rounded half to even and at least 1. Never larger than the picture.
QSize fitSize(QSize picture, QSize box);

// A fitted drawing: the picture scaled smoothly to its fitted size (drawn at the box's top-left by
// the caller), or an empty image and the error text shown in the box instead.
struct ZoomedPicture {
    QImage Drawn;
    QString ErrorText;
};

// Fits source into box. With shrink the box becomes as small as the drawing where the drawing is
// smaller. A drawing that cannot be made gives "ERROR: …(ZoomPicture1/StretchBlt/tag)", also logged.
ZoomedPicture ZoomPicture1(const QImage& source, QSize& box, bool shrink, ZoomCallSiteTag tag);

}  // namespace z_Grafik
