#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Icon files (".ico"): the directory of their images and a picture of each image. Everything read
// from the file is outside input: every offset and size is checked against the file before use.
namespace ICOtoPIC {

// One 16-byte directory record, little-endian in the file.
struct IconDirectoryEntry {
    uint8_t Width = 0;   // 0 means 256
    uint8_t Height = 0;  // 0 means 256
    uint8_t ColorCount = 0;
    uint8_t Reserved = 0;
    uint16_t Planes = 0;
    uint16_t BitCount = 0;
    uint32_t BytesInRes = 0;
    uint32_t ImageOffset = 0;

    int pixelWidth() const { return Width == 0 ? 256 : Width; }
    int pixelHeight() const { return Height == 0 ? 256 : Height; }
};

// An icon file read whole: its content, the 6-byte header and the directory in file order.
struct IconDirectory {
    QByteArray Content;
    uint16_t Reserved = 0;
    uint16_t Type = 0;
    int16_t Count = 0;
    std::vector<IconDirectoryEntry> Entries;
};

// The directory of an icon file's bytes: type 1, at least one image, the whole directory inside the
// bytes; anything else (a cursor file, a short file) is none.
std::optional<IconDirectory> ParseIconFile(QByteArray content);
// The same for a file on disk; a file that cannot be read, is no regular file or is larger than the
// picture reader's allocation limit is none.
std::optional<IconDirectory> ReadIconFile(const QString& path);

// The colour depth of an image: its bit count when it has one plane, else told by its colour count.
int IconEntryBitDepth(const IconDirectoryEntry& entry);

// Blends a 32-bit image in bitmap form (a 40-byte header, height rows of width × 4 bytes blue, green,
// red, alpha, then the mask of one bit per pixel, rows padded to 4 bytes) against the background:
// a masked pixel becomes the background with its mask bit cleared, any other pixel is mixed with the
// background by its alpha; the alpha bytes keep their values. width or height 0 (256-pixel images)
// visit nothing. False, with the data untouched, when the data is too short for width and height.
bool BlendIconImage(std::span<uint8_t> data, int width, int height, QRgb background);

// The picture of image `index`, or a null image when the index is outside the directory or the
// image's data lies outside the file or cannot be decoded. 32-bit bitmap images are first blended
// against the background; PNG-compressed images are decoded as they are.
QImage IconToPicture(const IconDirectory& directory, int index, QColor background);

}  // namespace ICOtoPIC
