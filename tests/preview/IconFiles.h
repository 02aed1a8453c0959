#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>
#include <cstdint>
#include <vector>

// Icon files made in a test: entries of any kind, the directory written to match (or not).
namespace IconFiles {

struct Entry {
    uint8_t Width = 0;
    uint8_t Height = 0;
    uint16_t Planes = 1;
    uint16_t BitCount = 32;
    QByteArray Data;
    uint8_t ColorCount = 0;
};

inline void put16(QByteArray& bytes, uint16_t value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

inline void put32(QByteArray& bytes, uint32_t value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

// The header (reserved 0, the type, the count) and the records, then every entry's data in order.
inline QByteArray File(const std::vector<Entry>& entries, uint16_t type = 1)
{
    QByteArray bytes;
    put16(bytes, 0);
    put16(bytes, type);
    put16(bytes, uint16_t(entries.size()));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        bytes.append(char(e.Width));
        bytes.append(char(e.Height));
        bytes.append(char(e.ColorCount));
        bytes.append('\0');
        put16(bytes, e.Planes);
        put16(bytes, e.BitCount);
        put32(bytes, uint32_t(e.Data.size()));
        put32(bytes, offset);
        offset += uint32_t(e.Data.size());
    }
    for (const Entry& e : entries)
        bytes.append(e.Data);
    return bytes;
}

inline QByteArray BitmapHeader(int w, int h, uint16_t bitCount)
{
    QByteArray header;
    put32(header, 40);
    put32(header, uint32_t(w));
    put32(header, uint32_t(2 * h));
    put16(header, 1);
    put16(header, bitCount);
    header.append(24, '\0');
    return header;
}

inline int MaskRowBytes(int w)
{
    return (w + 31) / 32 * 4;
}

// A 32-bit image in bitmap form, every pixel `argb`, with the mask bits of `masked` pixels set
// (pixel numbers row by row in stored order).
inline QByteArray Bitmap32(int w, int h, QRgb argb, const std::vector<int>& masked = {})
{
    QByteArray data = BitmapHeader(w, h, 32);
    for (int i = 0; i < w * h; ++i) {
        data.append(char(qBlue(argb)));
        data.append(char(qGreen(argb)));
        data.append(char(qRed(argb)));
        data.append(char(qAlpha(argb)));
    }
    QByteArray mask(h * MaskRowBytes(w), '\0');
    for (int p : masked) {
        char& byte = mask[(p / w) * MaskRowBytes(w) + (p % w) / 8];
        byte = char(byte | (0x80 >> (p % w % 8)));
    }
    return data + mask;
}

// An 8-bit image with a palette of one colour (index 0) and no masked pixel.
inline QByteArray Bitmap8(int w, int h, QRgb colour)
{
    QByteArray data = BitmapHeader(w, h, 8);
    for (int i = 0; i < 256; ++i) {
        data.append(char(i == 0 ? qBlue(colour) : 0));
        data.append(char(i == 0 ? qGreen(colour) : 0));
        data.append(char(i == 0 ? qRed(colour) : 0));
        data.append('\0');
    }
    data.append(QByteArray(h * ((w + 3) / 4 * 4), '\0'));
    data.append(QByteArray(h * MaskRowBytes(w), '\0'));
    return data;
}

inline QByteArray Png(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

}  // namespace IconFiles
