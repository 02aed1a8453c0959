#pragma once

#include "search/CandidateCollection.h"
#include "search/ContentComparer.h"
#include "search/ContentReader.h"
#include "search/FlatTable.h"
#include "search/SpareTasks.h"
#include "search/WorkerPool.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DeviceReadGate;
class RunControl;

// The content reads of the grouping, begun early on a worker pool: the walk tells which comparison or
// signature the grouping will most likely ask for next (ExpectComparison, ExpectSignature), workers do
// it with comparers of their own, and when the grouping asks for exactly that read it gets the
// worker's answer. A signature read ahead is followed at once by the comparison with the first file
// of the same key and signature known then (a head the grouping told of, or a file expected earlier),
// the one the grouping will most likely ask for next. Only a clean answer (equal, different, or a
// signature read) is handed on; anything else (a failure, which the window must see logged, a
// cancel) is read again here as the one-thread engine reads it, so the answers, their order and the
// log do not depend on the pool.
class ContentReadAhead : public ContentReader {
public:
    // The workers read a spinning disk one at a time through `gate`, which must outlive this.
    ContentReadAhead(ContentComparer& reader, int poolSize, RunControl& control, DeviceReadGate& gate);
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
    void ExpectComparisonFarAhead(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                                  int64_t FileSize2) override;
    void ExpectSignature(const std::string& path, int64_t expectedSize, uint64_t key) override;
    void KnowHeadSignature(const std::string& path, int64_t size, uint64_t key, uint64_t signature) override;

    // What the workers read, for benchmarks.
    ComparisonCounters WorkerCounters() const;

private:
    struct Comparison;
    struct ComparisonPart;
    struct Signature;
    // The reads expected of one file.
    struct Expected {
        std::shared_ptr<Comparison> comparison;
        std::shared_ptr<Signature> signature;
    };
    class WorkerComparer;

    // The first file known of a key and signature, by a hash of both; kept small, as there is one for
    // nearly every head. Heads told of come before every expected file.
    struct FirstOfClass {
        int64_t size = 0;
        TextPool::Ref name;
        uint32_t folder = 0;
        uint32_t order = 0;  // 0 for a head, else the expectation's place from 1
    };
    struct ClassMember {
        std::string path;
        int64_t size = 0;
        uint32_t order = 0;
    };

    static uint64_t ClassOf(uint64_t key, uint64_t signature) { return FlatHash(key) ^ signature; }
    static uint64_t PathHash(std::string_view path);
    // The reads expected of the file at `path`, made if none yet; nullptr when another path has its
    // hash. Valid until the next change of m_expected.
    Expected* expectedOf(const std::string& path);
    // Those of exactly `path` (whose PathHash is given), or nullptr.
    Expected* findExpected(const std::string& path, uint64_t pathHash);
    static const std::string* pathOf(const Expected& expected);
    void enterFirstOfClass(FirstOfClass& first, const ClassMember& file);
    bool isFirstOfClass(const FirstOfClass& first, std::string_view path) const;
    // Enters the file as the first of its class unless an earlier one is known; true, with that one's
    // path and size in `first`, when the file is to be compared with it.
    bool firstOfClass(uint64_t signatureClass, const ClassMember& file, ClassMember& first);
    void expectComparison(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                          int64_t FileSize2, bool farAhead);
    // The comparison of the pair in `room`, a done task no pool holds (its paths' room kept), or in a new
    // one. Any thread.
    std::shared_ptr<Comparison> comparisonOf(std::shared_ptr<Comparison> room, std::string_view path1,
                                             std::string_view path2, int64_t size1, int64_t size2);
    // True when the comparison is to be split between workers.
    bool splits(const Comparison& comparison);
    std::vector<ByteRange> partsOf(int64_t size) const;
    // On the window's thread: a signature answered before is reused, its path's room with it, and it
    // takes a comparison answered before as the room of its follow-up.
    std::shared_ptr<Signature> newSignature();
    std::unique_ptr<WorkerComparer> takeComparer();
    void giveBack(std::unique_ptr<WorkerComparer> comparer);
    // Between two short waits of the window's thread: lets events through; false on a cancel or a skip.
    bool windowMayWait();
    // Waits with the window live; false when a cancel or a skip came first.
    bool await(PoolTask& task);

    ContentComparer& m_reader;
    const CompareBufferSizes m_sizes;
    const int32_t m_endBlockSize;
    RunControl& m_control;
    DeviceReadGate& m_gate;
    // With one worker the window compares faster itself, beside that worker's signature reads, than
    // it waits for the worker to do both.
    const bool m_followUps;
    // By a hash of the file's path; two paths of one hash keep the first's only.
    FlatTable<uint64_t, Expected> m_expected;
    std::string m_heldPath;
    Expected m_held;  // taken out of m_expected for the file held
    // The held file's signature was read ahead, so its class has it or an earlier file as its first
    // already: the grouping's telling of it as a head is not worth a look-up.
    bool m_heldClassKnown = false;
    bool m_lastPairAhead = false;
    uint64_t m_lastPair[2] = {0, 0};
    bool m_lastPairKnown = false;
    uint32_t m_expectedSignatures = 0;
    SpareTasks<Signature> m_spareSignatures;
    SpareTasks<Comparison> m_spareComparisons;
    std::mutex m_classesMutex;
    FlatTable<uint64_t, FirstOfClass> m_firstOfClass;
    FolderTable m_classFolders;
    TextPool m_classNames;
    mutable std::mutex m_comparersMutex;
    std::vector<std::unique_ptr<WorkerComparer>> m_idleComparers;
    WorkerPool m_pool;  // last: its workers are joined before the comparers go
};
