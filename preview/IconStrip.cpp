#include "preview/IconStrip.h"

#include <QPainter>
#include <algorithm>

IconStripLayout LayOutIconStrip(const std::vector<QSize>& images)
{
    IconStripLayout layout;
    int width = 0;
    int y = 5;
    for (const QSize& size : images) {
        layout.Positions.emplace_back(5, y);
        y += size.height() + 10;
        width = std::max(width, size.width());
    }
    layout.Canvas = QSize(width + 10, y);
    return layout;
}

QImage ComposeIconStrip(const std::vector<QImage>& images, QColor background)
{
    std::vector<QSize> sizes;
    for (const QImage& image : images)
        sizes.push_back(image.size());
    const IconStripLayout layout = LayOutIconStrip(sizes);
    QImage strip(layout.Canvas, QImage::Format_ARGB32_Premultiplied);
    strip.fill(background);
    QPainter painter(&strip);
    for (size_t i = 0; i < images.size(); ++i)
        painter.drawImage(layout.Positions[i], images[i]);
    return strip;
}
