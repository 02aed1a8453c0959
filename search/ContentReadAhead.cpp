#include "search/ContentReadAhead.h"

#include "core/RunState.h"
#include "search/ComparisonView.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"

namespace {

// A worker's log: a line means the answer is not clean, so it is read again where the window sees it.
class CountingLog : public SearchLog {
public:
    int lines = 0;
    void Log(const QString&, bool, bool) override { ++lines; }
};

}  // namespace

// A comparer of a worker's own: its buffers, a log that only counts, no view, and no say over a skip,
// which belongs to the comparison the window is waiting for.
class ContentReadAhead::WorkerComparer {
public:
    WorkerComparer(const CompareBufferSizes& sizes, int32_t endBlockSize)
        : comparer(sizes, endBlockSize, control, log, view)
    {
        comparer.ReadAheadOfTheWindow();
    }
    HeadlessRunControl control;
    CountingLog log;
    NoComparisonView view;
    ContentComparer comparer;
};

struct ContentReadAhead::Comparison : PoolTask {
    ContentReadAhead* owner = nullptr;
    std::string path1;
    std::string path2;
    int64_t size1 = 0;
    int64_t size2 = 0;
    CompareResult result = CompareUnexpectedError;
    bool clean = false;
    bool pairKnown = false;
    uint64_t pair[2] = {0, 0};

    void Run() noexcept override
    {
        try {
            std::unique_ptr<WorkerComparer> worker = owner->takeComparer();
            worker->log.lines = 0;
            result = worker->comparer.CompareFiles_API(path1, path2, false, {}, false, size1, size2);
            clean = worker->log.lines == 0 && (result == CompareEqual || result == CompareDifferent);
            pairKnown = worker->comparer.SignaturesOfLastPair(pair[0], pair[1]);
            owner->giveBack(std::move(worker));
        } catch (...) {
            clean = false;
        }
    }
};

struct ContentReadAhead::Signature : PoolTask {
    ContentReadAhead* owner = nullptr;
    std::string path;
    int64_t size = 0;
    ByteRange range;
    bool read = false;
    uint64_t signature = 0;

    void Run() noexcept override
    {
        try {
            std::unique_ptr<WorkerComparer> worker = owner->takeComparer();
            read = worker->comparer.QuickSignature(path, size, range, signature);
            owner->giveBack(std::move(worker));
        } catch (...) {
            read = false;
        }
    }
};

ContentReadAhead::ContentReadAhead(ContentComparer& reader, int poolSize, RunControl& control)
    : m_reader(reader), m_sizes(reader.BufferSizes()), m_endBlockSize(reader.EndBlockSize()), m_control(control),
      m_pool(poolSize, true)
{
}

ContentReadAhead::~ContentReadAhead() = default;

std::unique_ptr<ContentReadAhead::WorkerComparer> ContentReadAhead::takeComparer()
{
    {
        const std::lock_guard lock(m_comparersMutex);
        if (!m_idleComparers.empty()) {
            std::unique_ptr<WorkerComparer> comparer = std::move(m_idleComparers.back());
            m_idleComparers.pop_back();
            return comparer;
        }
    }
    return std::make_unique<WorkerComparer>(m_sizes, m_endBlockSize);
}

void ContentReadAhead::giveBack(std::unique_ptr<WorkerComparer> comparer)
{
    const std::lock_guard lock(m_comparersMutex);
    m_idleComparers.push_back(std::move(comparer));
}

ComparisonCounters ContentReadAhead::WorkerCounters() const
{
    const std::lock_guard lock(m_comparersMutex);
    ComparisonCounters sum;
    for (const std::unique_ptr<WorkerComparer>& worker : m_idleComparers) {
        sum.Opens += worker->comparer.Counters().Opens;
        sum.BytesRead += worker->comparer.Counters().BytesRead;
    }
    return sum;
}

void ContentReadAhead::ExpectComparison(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                                        int64_t FileSize2)
{
    Expected& expected = m_expected[sDatei2];
    if (expected.comparison)
        return;
    auto task = std::make_shared<Comparison>();
    task->owner = this;
    task->path1 = sDatei1;
    task->path2 = sDatei2;
    task->size1 = FileSize1;
    task->size2 = FileSize2;
    expected.comparison = task;
    m_pool.Submit(std::move(task));
}

void ContentReadAhead::ExpectSignature(const std::string& path, int64_t expectedSize, const ByteRange& range)
{
    Expected& expected = m_expected[path];
    if (expected.signature)
        return;
    auto task = std::make_shared<Signature>();
    task->owner = this;
    task->path = path;
    task->size = expectedSize;
    task->range = range;
    expected.signature = task;
    m_pool.Submit(std::move(task));
}

bool ContentReadAhead::await(PoolTask& task)
{
    return m_pool.Await(task, [&] {
        if (RunState == RunCancel || RunState == RunSkip)
            return false;
        m_control.LetEventsThrough();
        return true;
    });
}

CompareResult ContentReadAhead::CompareFiles_API(const std::string& sDatei1, const std::string& sDatei2,
                                                 bool MP3Files, const Mp3Tags& tags2, bool JpegFiles,
                                                 int64_t FileSize1, int64_t FileSize2)
{
    std::shared_ptr<Comparison> task;
    if (!MP3Files && !JpegFiles) {
        const auto found = m_expected.find(sDatei2);
        if (found != m_expected.end() && found->second.comparison && found->second.comparison->path1 == sDatei1
            && found->second.comparison->size1 == FileSize1 && found->second.comparison->size2 == FileSize2)
            task = std::move(found->second.comparison);
    }
    if (task && await(*task) && task->clean && RunState != RunCancel && RunState != RunSkip) {
        m_lastPairAhead = true;
        m_lastPairKnown = task->pairKnown;
        m_lastPair[0] = task->pair[0];
        m_lastPair[1] = task->pair[1];
        return task->result;
    }
    // A skip or a cancel ends the comparison as the window's own reading would end it.
    m_lastPairAhead = false;
    return m_reader.CompareFiles_API(sDatei1, sDatei2, MP3Files, tags2, JpegFiles, FileSize1, FileSize2);
}

bool ContentReadAhead::QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range,
                                      uint64_t& signature)
{
    const auto found = m_expected.find(path);
    if (found != m_expected.end() && found->second.signature) {
        const std::shared_ptr<Signature> task = std::move(found->second.signature);
        if (task->size == expectedSize && task->range.Start == range.Start && task->range.Length == range.Length
            && await(*task) && task->read) {
            signature = task->signature;
            return true;
        }
    }
    return m_reader.QuickSignature(path, expectedSize, range, signature);
}

void ContentReadAhead::HoldFile(const std::string& path, int folder, const std::string& name)
{
    m_heldPath = path;
    m_reader.HoldFile(path, folder, name);
}

void ContentReadAhead::ReleaseFile()
{
    m_reader.ReleaseFile();
    m_expected.erase(m_heldPath);
    m_heldPath.clear();
}

bool ContentReadAhead::SignaturesOfLastPair(uint64_t& signature1, uint64_t& signature2)
{
    if (!m_lastPairAhead)
        return m_reader.SignaturesOfLastPair(signature1, signature2);
    signature1 = m_lastPair[0];
    signature2 = m_lastPair[1];
    return m_lastPairKnown;
}
