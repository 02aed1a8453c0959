#pragma once

#include <cstdint>

class RegularFile;

// Where a JPEG file's compressed image data begins, found by walking its segments from the start
// marker to the start of scan. Only frames, Huffman and quantisation tables and the application
// segments 0 to 9 may come before it; any other segment gives 0 (the file is compared whole).
struct JpegScan {
    int64_t ImageDataOffset = 0;
    int64_t BytesRead = 0;
    int32_t FailedStep = 0;  // the position tag of a failed read (2 to 5), 0 when none failed
    int Error = 0;           // its errno
};

JpegScan ScanJpegHeader(const RegularFile& file);
