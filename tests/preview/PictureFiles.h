#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

// Small picture files made in a test's folder. The pictures of the tests stay below 2^15 pixels: Qt
// converts and scales larger ones on a thread pool, and under load LeakSanitizer has been seen to
// trip over those threads at exit.
namespace PictureFiles {

// A w × h picture, left half red and right half blue, saved in the format.
inline QString Save(const QString& path, int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image.save(path, format) ? path : QString();
}

inline QString Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// A 1 × 1 GIF (Qt writes no GIF).
inline QByteArray Gif1x1()
{
    return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
}

}  // namespace PictureFiles
