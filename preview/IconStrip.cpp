/*
 * Stacks the images of an icon directory into one picture. The places come from the sizes in the
 * directory alone, before anything is decoded, so an image that fails to decode does not shift the
 * others.
 */
#include "preview/IconStrip.h"

#include "preview/ICOtoPIC.h"

#include <QPainter>
#include <algorithm>

IconStripLayout LayOutIconStrip(const std::vector<QSize>& images)
{
    IconStripLayout layout;
    int width = 0;
    int y = 5;
    for (const QSize& size : images) {
        layout.Positions.emplace_back(5, y);
        // Images of 16×16 and 32×32 stand at y = 5 and y = 31, and the canvas becomes 42×73.
        // Without images it is 10×5.
        y += size.height() + 10;
        width = std::max(width, size.width());
    }
    layout.Canvas = QSize(width + 10, y);
    return layout;
}

QImage ComposeIconStrip(const ICOtoPIC::IconDirectory& directory, QColor background)
{
    constexpr size_t MostImages = 256;
    std::vector<QSize> sizes;
    for (const ICOtoPIC::IconDirectoryEntry& entry : directory.Entries) {
        if (sizes.size() == MostImages)
            break;
        sizes.emplace_back(entry.pixelWidth(), entry.pixelHeight());
    }
    const IconStripLayout layout = LayOutIconStrip(sizes);
    QImage strip(layout.Canvas, QImage::Format_ARGB32_Premultiplied);
    strip.fill(background);
    QPainter painter(&strip);
    // Positions, sizes and directory entries share the same index, as the sizes were taken from
    // the first entries in order.
    for (size_t i = 0; i < sizes.size(); ++i)
        painter.drawImage(layout.Positions[i], ICOtoPIC::IconToPicture(directory, int(i), background));
    return strip;
}
