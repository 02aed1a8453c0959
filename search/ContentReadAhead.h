#pragma once

#include "search/ContentComparer.h"
#include "search/ContentReader.h"
#include "search/WorkerPool.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class RunControl;

// The content reads of the grouping, begun early on a worker pool: the walk tells which comparison or
// signature the grouping will most likely ask for next (ExpectComparison, ExpectSignature), workers do
// it with comparers of their own, and when the grouping asks for exactly that read it gets the
// worker's answer. Only a clean answer (equal, different, or a signature read) is handed on; anything
// else (a failure, which the window must see logged, a cancel) is read again here as the one-thread
// engine reads it, so the answers, their order and the log do not depend on the pool.
class ContentReadAhead : public ContentReader {
public:
    ContentReadAhead(ContentComparer& reader, int poolSize, RunControl& control);
    ~ContentReadAhead() override;

    CompareResult CompareFiles_API(const std::string& sDatei1, const std::string& sDatei2, bool MP3Files,
                                   const Mp3Tags& tags2, bool JpegFiles, int64_t FileSize1,
                                   int64_t FileSize2) override;
    Mp3Tags CheckForMP3IDTag(const std::string& path) override { return m_reader.CheckForMP3IDTag(path); }
    int64_t GetExifDatablockSize(const std::string& path) override { return m_reader.GetExifDatablockSize(path); }
    bool QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range,
                        uint64_t& signature) override;
    void HoldFile(const std::string& path, int folder, const std::string& name) override;
    void ReleaseFile() override;
    bool SignaturesOfLastPair(uint64_t& signature1, uint64_t& signature2) override;
    void ExpectComparison(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                          int64_t FileSize2) override;
    void ExpectSignature(const std::string& path, int64_t expectedSize, const ByteRange& range) override;

    // What the workers read, for benchmarks.
    ComparisonCounters WorkerCounters() const;

private:
    struct Comparison;
    struct Signature;
    // The reads expected of one file, by its path.
    struct Expected {
        std::shared_ptr<Comparison> comparison;
        std::shared_ptr<Signature> signature;
    };
    class WorkerComparer;

    std::unique_ptr<WorkerComparer> takeComparer();
    void giveBack(std::unique_ptr<WorkerComparer> comparer);
    // Waits with the window live; false when a cancel or a skip came first.
    bool await(PoolTask& task);

    ContentComparer& m_reader;
    const CompareBufferSizes m_sizes;
    const int32_t m_endBlockSize;
    RunControl& m_control;
    std::unordered_map<std::string, Expected> m_expected;
    std::string m_heldPath;
    bool m_lastPairAhead = false;
    uint64_t m_lastPair[2] = {0, 0};
    bool m_lastPairKnown = false;
    mutable std::mutex m_comparersMutex;
    std::vector<std::unique_ptr<WorkerComparer>> m_idleComparers;
    WorkerPool m_pool;  // last: its workers are joined before the comparers go
};
