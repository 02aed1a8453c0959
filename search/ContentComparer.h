#pragma once

#include "search/SearchParameters.h"
#include "search/SearchTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class ComparisonView;
class RunControl;
class SearchLog;

// A part of a file that takes part in a comparison: from Start, Length bytes.
struct ByteRange {
    int64_t Start = 0;
    int64_t Length = 0;
};

struct Mp3Tags {
    int32_t ID3v1 = 0;  // 1 = the last 128 bytes begin with "TAG"
    int32_t ID3v2 = 0;  // length of a leading ID3v2 tag, header included; 0 = none
};

// The audio of an MP3 file: without its ID3v1 tag and its leading ID3v2 tag. A tag length that leaves
// nothing of the file is ignored.
ByteRange Mp3ComparedRange(int64_t size, const Mp3Tags& tags);
// The image data of a JPEG file whose compared size (size less its metadata) is known.
ByteRange JpegComparedRange(int64_t size, int64_t comparedSize);

// What the comparisons of a run cost; for benchmarks and for tests that must see no file opened.
struct ComparisonCounters {
    int64_t Opens = 0;
    int64_t BytesRead = 0;
};

// Byte-by-byte comparison of two regular files through POSIX reads, in blocks that grow from a small
// first block to the largest, optionally after a block at the end of both files. Only regular files
// are opened (no FIFO can block the thread); links are not followed. The two block buffers live as
// long as the comparer, so a comparison allocates nothing.
class ContentComparer {
public:
    ContentComparer(const CompareBufferSizes& sizes, int32_t endBlockSize, RunControl& control, SearchLog& log,
                    ComparisonView& view);

    CompareResult CompareFiles_API(const std::string& sDatei1, const std::string& sDatei2, bool MP3Files,
                                   const Mp3Tags& tags2, bool JpegFiles, int64_t FileSize1, int64_t FileSize2);

    // The MP3 tags of a file; read failures are logged with their position tags and count as no tag.
    Mp3Tags CheckForMP3IDTag(const std::string& path);

    // A hash of the first and the last few kilobytes of `range` and of its length, when the file still
    // has `expectedSize` bytes and can be read; used only to tell files apart that certainly differ.
    bool QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range, uint64_t& signature);

    const ComparisonCounters& Counters() const { return m_counters; }
    const CompareBufferSizes& BufferSizes() const { return m_sizes; }
    int32_t EndBlockSize() const { return m_endBlockSize; }

private:
    class OpenFile;
    CompareResult Compare(const std::string& path1, const std::string& path2, bool mp3Files, const Mp3Tags& tags2,
                          bool jpegFiles, int64_t fileSize1, int64_t fileSize2);
    Mp3Tags ReadMp3Tags(const OpenFile& file, const std::string& path);
    bool ReadExactly(const OpenFile& file, char* buffer, int64_t length, int64_t offset, int& error);
    CompareResult CompareFileAtEnd(const OpenFile& file1, const OpenFile& file2, int64_t end1, int64_t end2,
                                   const std::string& path1, const std::string& path2);
    CompareResult CompareBlocks(const OpenFile& file1, const OpenFile& file2, int64_t start1, int64_t start2,
                                int64_t total, const std::string& path1, const std::string& path2);
    void LogAccessError(const std::string& path, int error, const char* position);

    CompareBufferSizes m_sizes;
    int32_t m_endBlockSize;
    RunControl& m_control;
    SearchLog& m_log;
    ComparisonView& m_view;
    std::vector<char> m_buffer1;
    std::vector<char> m_buffer2;
    ComparisonCounters m_counters;
};

// The read sizes made safe: a size below 1 takes its default, no size exceeds 64 MiB, and a growth of
// 0 is allowed only while the blocks still move on.
CompareBufferSizes ClampedBufferSizes(const CompareBufferSizes& sizes);
int32_t ClampedEndBlockSize(int32_t endBlockSize);
