#include "preview/PicturePreview.h"

#include "preview/IconStrip.h"

#include <QImageReader>
#include <QPainter>

QImage LoadPreviewPicture(const QString& path, QString& error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    error = picture.isNull() ? reader.errorString() : QString();
    return picture;
}

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picVorschau"));
    setAutoFillBackground(true);
}

void PicturePreview::clearPicture()
{
    m_picture = QImage();
    update();
}

QString PicturePreview::loadPicture(const QString& path)
{
    QString error;
    m_picture = m_loader(path, error);
    update();
    return m_picture.isNull() && error.isEmpty() ? QStringLiteral("?") : error;
}

void PicturePreview::showIconStrip(const QString& path)
{
    QImageReader reader(path, "ico");
    std::vector<QImage> images;
    // A hostile directory cannot make the strip endless.
    for (int i = 0; i < 256 && reader.canRead(); ++i) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        images.push_back(image);
        if (!reader.jumpToNextImage())
            break;
    }
    m_picture = images.empty() ? QImage() : ComposeIconStrip(images, palette().color(QPalette::Window));
    update();
}

void PicturePreview::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QSize drawn = m_picture.size();
    if (drawn.width() > width() || drawn.height() > height())
        drawn.scale(size(), Qt::KeepAspectRatio);
    drawn = drawn.expandedTo(QSize(1, 1));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), drawn), m_picture);
}
