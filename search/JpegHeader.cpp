/*
 * Walks a JPEG's segments from its start marker to find where the compressed image data begins,
 * reading only four bytes of each segment; a malformed, unlisted or unreadable one ends the walk
 * with the offset still 0.
 */
#include "search/JpegHeader.h"

#include "search/RegularFile.h"

namespace {

constexpr unsigned char Marker = 0xFF;
constexpr unsigned char StartOfImage = 0xD8;
constexpr unsigned char StartOfScan = 0xDA;

bool SkippableSegment(unsigned char kind)
{
    return kind == 0xC0 || kind == 0xC4 || kind == 0xDB || (kind >= 0xE0 && kind <= 0xE9);
}

}  // namespace

JpegScan ScanJpegHeader(const RegularFile& file)
{
    JpegScan scan;
    int64_t pos = 0;
    unsigned char two[2];
    const auto readTwo = [&](int32_t step) {
        if (!file.ReadExactly(reinterpret_cast<char*>(two), 2, pos, scan.Error)) {
            scan.FailedStep = step;
            return false;
        }
        pos += 2;
        scan.BytesRead += 2;
        return true;
    };
    if (!readTwo(2) || two[0] != Marker || two[1] != StartOfImage)
        return scan;
    for (;;) {
        if (!readTwo(3) || two[0] != Marker)
            return scan;
        const unsigned char kind = two[1];
        if (kind != StartOfScan && !SkippableSegment(kind))
            return scan;
        if (!readTwo(kind == StartOfScan ? 4 : 5))
            return scan;
        const int64_t length = two[0] * 256 + two[1];
        // A segment length covers its own two bytes; anything shorter is corrupt and would not move on.
        if (length < 2)
            return scan;
        if (kind == StartOfScan) {
            // The position already stands past the two length bytes that the length counts, so
            // they are taken off: a length of 12 stored at offset 100 gives 102 + 12 - 2 = 112.
            scan.ImageDataOffset = pos + length - 2;
            return scan;
        }
        pos += length - 2;
    }
}
