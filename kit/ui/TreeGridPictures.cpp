/*
 * Paints the grid's check boxes and expand buttons with QPainter; a call starts from a fresh
 * transparent pixmap and returns it by value, with nothing cached here.
 */
#include "kit/ui/TreeGridPictures.h"

#include <QPainter>

namespace TreeGridPictures {

namespace {

constexpr int Side = 16;

QPixmap blank()
{
    QPixmap picture(Side, Side);
    // A new QPixmap has undefined content, so the transparent fill is needed before painting.
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

QPixmap checkBox(int state)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect box(2, 2, 12, 12);
    painter.fillRect(box, state == 2 ? QColor(232, 232, 232) : Qt::white);
    painter.setPen(QColor(28, 81, 128));
    // With a one-pixel pen, drawRect() covers one pixel more than the rectangle's width and
    // height; shrinking by one keeps the outline on the 12 by 12 fill.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (state != 0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen tick(state == 2 ? QColor(150, 150, 150) : QColor(33, 33, 33), 2);
        tick.setCapStyle(Qt::RoundCap);
        painter.setPen(tick);
        const QPointF points[] = {{4.5, 8.0}, {7.0, 10.5}, {11.5, 5.0}};
        painter.drawPolyline(points, 3);
    }
    return picture;
}

QPixmap treeButton(bool expanded)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    const QRect box(3, 3, 9, 9);
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(145, 145, 145));
    painter.drawRect(box);
    painter.setPen(QColor(33, 33, 33));
    painter.drawLine(5, 7, 10, 7);
    if (!expanded)
        painter.drawLine(7, 5, 7, 10);
    return picture;
}

}  // namespace TreeGridPictures
