#pragma once

#include "search/ContentReader.h"
#include "search/RegularFile.h"
#include "search/SearchParameters.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ComparisonView;
class DeviceReadGate;
class RunControl;
class SearchLog;

// The audio of an MP3 file: without its ID3v1 tag and its leading ID3v2 tag. A tag length that leaves
// nothing of the file is ignored.
ByteRange Mp3ComparedRange(int64_t size, const Mp3Tags& tags);
// The image data of a JPEG file whose compared size (size less its metadata) is known.
ByteRange JpegComparedRange(int64_t size, int64_t comparedSize);

// What reading content cost; for benchmarks and for tests that must see no file opened.
struct ComparisonCounters {
    int64_t Opens = 0;
    int64_t BytesRead = 0;
};

// Byte-by-byte comparison of two regular files through POSIX reads, in blocks that grow from a small
// first block to the largest, optionally after a block at the end of both files. The block buffers
// live as long as the comparer, so a comparison allocates nothing once they have grown.
class ContentComparer : public ContentReader {
public:
    ContentComparer(const CompareBufferSizes& sizes, int32_t endBlockSize, RunControl& control, SearchLog& log,
                    ComparisonView& view);

    CompareResult CompareFiles_API(const std::string& sDatei1, const std::string& sDatei2, bool MP3Files,
                                   const Mp3Tags& tags2, bool JpegFiles, int64_t FileSize1,
                                   int64_t FileSize2) override;
    Mp3Tags CheckForMP3IDTag(const std::string& path) override;
    int64_t GetExifDatablockSize(const std::string& path) override;
    bool QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range,
                        uint64_t& signature) override;
    void HoldFile(const std::string& path, int folder, const std::string& name) override;
    void ReleaseFile() override;
    bool SignaturesOfLastPair(uint64_t& signature1, uint64_t& signature2) override;

    // One part of a byte-wise comparison that workers split between them: the bytes of `part` in both
    // files, read as the whole comparison reads its blocks. CompareStopped, unlogged, when a file does
    // not open or is no longer `size` bytes long: the whole comparison tells why.
    CompareResult ComparePart(const std::string& path1, const std::string& path2, int64_t size,
                              const ByteRange& part);

    const ComparisonCounters& Counters() const { return m_counters; }
    // A comparer that reads ahead of the window, on a worker: a skip is not its to take (it reads on),
    // and a failure is logged as an empty line, not worded.
    void ReadAheadOfTheWindow() { m_readingAhead = true; }
    // Reads that the page cache cannot answer at once wait for their disk's turn at `gate`.
    void ReadDisksThrough(DeviceReadGate& gate) { m_diskGate = &gate; }
    const CompareBufferSizes& BufferSizes() const { return m_sizes; }
    int32_t EndBlockSize() const { return m_endBlockSize; }

private:
    // The open of `path`: the held file's, or a new one in `own`.
    const RegularFile& Open(const std::string& path, std::optional<RegularFile>& own);
    CompareResult Compare(const std::string& path1, const std::string& path2, bool mp3Files, const Mp3Tags& tags2,
                          bool jpegFiles, int64_t fileSize1, int64_t fileSize2);
    Mp3Tags ReadMp3Tags(const RegularFile& file, const std::string& path);
    bool Read(const RegularFile& file, char* buffer, int64_t length, int64_t offset, int& error);
    CompareResult CompareFileAtEnd(const RegularFile& file1, const RegularFile& file2, int64_t end1, int64_t end2,
                                   const std::string& path1, const std::string& path2);
    CompareResult CompareBlocks(const RegularFile& file1, const RegularFile& file2, int64_t start1, int64_t start2,
                                int64_t total, const std::string& path1, const std::string& path2);
    void LogFailure(const std::function<QString()>& text);
    void LogAccessError(const std::string& path, int error, const QString& position);
    void LogReadError(int32_t textId, const std::string& path, int error);

    CompareBufferSizes m_sizes;
    int32_t m_endBlockSize;
    RunControl& m_control;
    SearchLog& m_log;
    ComparisonView& m_view;
    std::vector<char> m_buffer1;
    std::vector<char> m_buffer2;
    ComparisonCounters m_counters;
    bool m_readingAhead = false;
    DeviceReadGate* m_diskGate = nullptr;
    bool m_holding = false;
    std::string m_heldPath;
    int m_heldFolder = -1;
    std::string m_heldName;
    std::optional<RegularFile> m_held;  // opened by the first read that needs it
    // The held file's bytes from its start when its signature read took it whole (a small file), so
    // comparing it next reads nothing twice.
    std::vector<char> m_heldBytes;
    int64_t m_heldBytesLength = 0;
    // Bytes of both files in the buffers when the last comparison read both whole in its first block.
    int64_t m_lastPairLength = 0;
};

// The read sizes made safe: a size below 1 takes its default (a growth below 0), and none exceeds
// 64 MiB, so a hand-edited setting can neither stall a comparison nor exhaust memory.
CompareBufferSizes ClampedBufferSizes(const CompareBufferSizes& sizes);
int32_t ClampedEndBlockSize(int32_t endBlockSize);
