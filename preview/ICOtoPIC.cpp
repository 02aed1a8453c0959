/*
 * Turns icon bytes into a checked directory, and then one directory entry at a time into a
 * picture. ReadIconFile loads a file and hands the bytes to ParseIconFile, which copies the
 * records out and keeps the bytes beside them. IconToPicture later cuts an entry's data from those
 * kept bytes, blends it with the background if it is a 32-bit bitmap, and wraps it as a one-image
 * icon for Qt's own decoder. Parsing checks only the directory, so each image's range is checked
 * when its picture is asked for.
 */
#include "preview/ICOtoPIC.h"

#include "platform/OsFile.h"

#include <QImageReader>
#include <QtEndian>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace ICOtoPIC {

namespace {

constexpr qsizetype HeaderBytes = 6;
constexpr qsizetype RecordBytes = 16;
constexpr int BitmapHeaderBytes = 40;
// The array also holds a terminating zero, so the comparison in IconToPicture passes the length 8
// explicitly.
constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

uint16_t word(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<uint16_t>(bytes.constData() + at);
}

uint32_t dword(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

// Reads 16 bytes without a bounds check; ParseIconFile has to prove that the whole directory fits
// before it calls this.
IconDirectoryEntry recordAt(const QByteArray& bytes, qsizetype at)
{
    IconDirectoryEntry entry;
    entry.Width = uint8_t(bytes[at]);
    entry.Height = uint8_t(bytes[at + 1]);
    entry.ColorCount = uint8_t(bytes[at + 2]);
    entry.Reserved = uint8_t(bytes[at + 3]);
    entry.Planes = word(bytes, at + 4);
    entry.BitCount = word(bytes, at + 6);
    entry.BytesInRes = dword(bytes, at + 8);
    entry.ImageOffset = dword(bytes, at + 12);
    return entry;
}

// An icon file of the one image, so the image reader decodes every depth and PNG images alike.
QByteArray singleImageIcon(const IconDirectoryEntry& entry, QByteArrayView data)
{
    // Starting from zeros leaves both reserved fields, bytes 0-1 and 9, correct without writing
    // them.
    QByteArray icon(HeaderBytes + RecordBytes, '\0');
    char* out = icon.data();
    qToLittleEndian<uint16_t>(1, out + 2);
    qToLittleEndian<uint16_t>(1, out + 4);
    out[6] = char(entry.Width);
    out[7] = char(entry.Height);
    out[8] = char(entry.ColorCount);
    qToLittleEndian<uint16_t>(entry.Planes, out + 10);
    qToLittleEndian<uint16_t>(entry.BitCount, out + 12);
    qToLittleEndian<uint32_t>(uint32_t(data.size()), out + 14);
    // The data follows the single record directly, so its offset is 6 + 16 = 22 whatever the
    // offset was in the source file.
    qToLittleEndian<uint32_t>(uint32_t(HeaderBytes + RecordBytes), out + 18);
    icon.append(data);
    return icon;
}

// Moves colour towards background by k/255: k = 0 keeps the colour, 255 gives the background. With
// 200 over 100 and k = 127 it gives 200 - 49.8, rounded to 150. The result lies between the two
// inputs, so it fits a byte.
uint8_t mix(uint8_t colour, uint8_t background, int k)
{
    return uint8_t(std::nearbyint(colour - (double(colour) - background) * k / 255.0));
}

}  // namespace

std::optional<IconDirectory> ParseIconFile(QByteArray content)
{
    if (content.size() < HeaderBytes)
        return std::nullopt;
    IconDirectory directory;
    directory.Reserved = word(content, 0);
    directory.Type = word(content, 2);
    // Read as signed, so a stored count of 32768 or more becomes negative and the test below
    // refuses it.
    directory.Count = int16_t(word(content, 4));
    if (directory.Type != 1 || directory.Count < 1 ||
        HeaderBytes + RecordBytes * int64_t{directory.Count} > content.size())
        return std::nullopt;
    directory.Entries.reserve(size_t(directory.Count));
    for (int i = 0; i < directory.Count; ++i)
        directory.Entries.push_back(recordAt(content, HeaderBytes + RecordBytes * i));
    // Moved only after the records have been read from it; the entries are plain values and do not
    // point into the bytes.
    directory.Content = std::move(content);
    return directory;
}

std::optional<IconDirectory> ReadIconFile(const QString& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the S_ISREG
    // test then turns it away. The test uses the open descriptor, so it concerns the very file
    // that is read.
    ZxResult<OsFile> opened = OsFile::Open(path, O_RDONLY | O_NONBLOCK);
    if (!opened)
        return std::nullopt;
    OsFile& file = opened.value();
    struct stat status {};
    // Qt gives the limit in megabytes; the shift makes bytes of it, for example 256 to 268435456.
    const int64_t limit = int64_t{QImageReader::allocationLimit()} << 20;
    if (fstat(file.Fd(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit)
        return std::nullopt;
    QByteArray content(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < content.size()) {
        ZxResult<size_t> read = file.Read(content.data() + filled, size_t(content.size() - filled));
        if (!read)
            return std::nullopt;
        // The file may have become shorter since fstat. What was read is kept, and the unfilled,
        // uninitialised tail is cut off before parsing.
        if (read.value() == 0)
            break;
        filled += qsizetype(read.value());
    }
    content.truncate(filled);
    return ParseIconFile(std::move(content));
}

int IconEntryBitDepth(const IconDirectoryEntry& entry)
{
    // The bit count is used only with exactly one plane. The fallback gives at most 8, so such an
    // entry never takes the blending path in IconToPicture.
    if (entry.Planes == 1)
        return entry.BitCount;
    switch (entry.ColorCount) {
    case 2:
        return 1;
    case 16:
        return 4;
    default:
        return 8;
    }
}

bool BlendIconImage(std::span<uint8_t> data, int width, int height, QRgb background)
{
    if (width <= 0 || height <= 0)
        return true;
    const size_t row = size_t(width) * 4;
    // One bit per pixel, rounded up to whole 32-bit units: width 33 gives (64 / 32) * 4 = 8 bytes,
    // while 32 gives 4.
    const size_t maskRow = size_t((width + 31) / 32) * 4;
    const size_t maskStart = BitmapHeaderBytes + size_t(height) * row;
    if (data.size() < maskStart + size_t(height) * maskRow)
        return false;
    const uint8_t red = uint8_t(qRed(background));
    const uint8_t green = uint8_t(qGreen(background));
    const uint8_t blue = uint8_t(qBlue(background));
    for (size_t i = 0; i < size_t(height); ++i) {
        for (size_t j = 0; j < size_t(width); ++j) {
            uint8_t* pixel = data.data() + BitmapHeaderBytes + i * row + j * 4;
            uint8_t& mask = data[maskStart + i * maskRow + j / 8];
            // The leftmost pixel is the highest bit: j = 10 is bit 0x20 of the row's second byte.
            const uint8_t bit = uint8_t(0x80u >> (j % 8));
            int alpha = pixel[3];
            if (mask & bit) {
                mask = uint8_t(mask & ~bit);
                alpha = 0;
            }
            const int k = 255 - alpha;
            pixel[2] = mix(pixel[2], red, k);
            pixel[1] = mix(pixel[1], green, k);
            pixel[0] = mix(pixel[0], blue, k);
        }
    }
    return true;
}

QImage IconToPicture(const IconDirectory& directory, int index, QColor background)
{
    if (index < 0 || size_t(index) >= directory.Entries.size())
        return {};
    const IconDirectoryEntry& entry = directory.Entries[size_t(index)];
    // Added in 64 bits, because two large 32-bit fields could wrap round and pass the test.
    if (int64_t{entry.ImageOffset} + entry.BytesInRes > directory.Content.size())
        return {};
    // Blending writes into this array, which detaches from the directory's content, so the same
    // entry can be drawn again with another background.
    QByteArray data = directory.Content.mid(entry.ImageOffset, entry.BytesInRes);
    const bool png = data.startsWith(QByteArrayView(PngSignature, 8));
    if (IconEntryBitDepth(entry) >= 32 && !png &&
        !BlendIconImage(std::span(reinterpret_cast<uint8_t*>(data.data()), size_t(data.size())), entry.Width,
                        entry.Height, background.rgb()))
        return {};
    return QImage::fromData(singleImageIcon(entry, data), "ICO");
}

}  // namespace ICOtoPIC
