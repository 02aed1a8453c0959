#include "search/ContentReadAhead.h"

#include "core/RunState.h"
#include "search/BriefLock.h"
#include "search/ComparisonView.h"
#include "search/DeviceReadGate.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"

#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <xxhash.h>

namespace {

// A pair at least this long is compared in parts by several workers at once, unless it lies on a
// spinning disk, whose head would then seek between the parts.
constexpr int64_t SplitComparisonSize = int64_t{2} << 20;
constexpr int64_t SmallestComparisonPart = int64_t{1} << 20;
// Parts run on after a difference was found before them: kept short, they read little in vain.
constexpr int64_t LargestComparisonPart = int64_t{8} << 20;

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
    WorkerComparer(const CompareBufferSizes& sizes, int32_t endBlockSize, DeviceReadGate& gate)
        : comparer(sizes, endBlockSize, control, log, view)
    {
        comparer.ReadAheadOfTheWindow();
        comparer.ReadDisksThrough(gate);
    }
    HeadlessRunControl control;
    CountingLog log;
    NoComparisonView view;
    ContentComparer comparer;
};

// One part of a comparison split between workers. A part that has not begun when the comparison is
// decided is not read.
struct ContentReadAhead::ComparisonPart : PoolTask {
    ContentReadAhead* owner = nullptr;
    std::string path1;
    std::string path2;
    int64_t size = 0;
    ByteRange range;
    std::shared_ptr<std::atomic<bool>> decided;
    CompareResult result = CompareUnexpectedError;
    bool clean = false;

    void Run() noexcept override
    {
        try {
            if (decided->load())
                return;
            std::unique_ptr<WorkerComparer> worker = owner->takeComparer();
            worker->log.lines = 0;
            result = worker->comparer.ComparePart(path1, path2, size, range);
            clean = worker->log.lines == 0 && (result == CompareEqual || result == CompareDifferent);
            owner->giveBack(std::move(worker));
        } catch (...) {
            clean = false;
        }
    }
};

struct ContentReadAhead::Comparison : PoolTask {
    ContentReadAhead* owner = nullptr;
    std::string path1;
    std::string path2;
    int64_t size1 = 0;
    int64_t size2 = 0;
    bool submitted = false;  // to the pool, else run ahead as a signature's follow-up
    bool farAhead = false;   // behind every nearer job, and whole on one worker, so it never holds them up
    CompareResult result = CompareUnexpectedError;
    bool clean = false;
    bool pairKnown = false;
    uint64_t pair[2] = {0, 0};

    // Ready for another pair, its paths' room kept.
    void Reuse()
    {
        Rearm();
        submitted = false;
        farAhead = false;
        result = CompareUnexpectedError;
        clean = false;
        pairKnown = false;
    }

    // Must not throw.
    void RunWith(WorkerComparer& worker) noexcept
    {
        try {
            if (owner->splits(*this)) {
                RunInParts();
                return;
            }
            worker.log.lines = 0;
            result = worker.comparer.CompareFiles_API(path1, path2, false, {}, false, size1, size2);
            clean = worker.log.lines == 0 && (result == CompareEqual || result == CompareDifferent);
            pairKnown = worker.comparer.SignaturesOfLastPair(pair[0], pair[1]);
        } catch (...) {
            clean = false;
        }
    }

    // The parts in the order the whole comparison reads the bytes; the first part that is not equal
    // decides, as the whole comparison stops at its first difference or failure.
    void RunInParts()
    {
        const auto decided = std::make_shared<std::atomic<bool>>(false);
        std::vector<std::shared_ptr<ComparisonPart>> parts;
        for (const ByteRange& range : owner->partsOf(size1)) {
            auto part = std::make_shared<ComparisonPart>();
            part->owner = owner;
            part->path1 = path1;
            part->path2 = path2;
            part->size = size1;
            part->range = range;
            part->decided = decided;
            parts.push_back(part);
            owner->m_pool.SubmitFirst(std::move(part));
        }
        result = CompareEqual;
        clean = true;
        pairKnown = false;
        for (const std::shared_ptr<ComparisonPart>& part : parts) {
            // The window's thread, when it took this comparison itself, stays live and heeds a skip.
            const bool done = owner->m_pool.Await(*part, [this] {
                return WorkerPool::OnWorker() ? RunState != RunCancel : owner->windowMayWait();
            });
            if (!done || !part->clean) {
                clean = false;
                break;
            }
            if (part->result != CompareEqual) {
                result = part->result;
                break;
            }
        }
        decided->store(true);
    }

    void Run() noexcept override
    {
        try {
            std::unique_ptr<WorkerComparer> worker = owner->takeComparer();
            RunWith(*worker);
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
    uint64_t key = 0;
    uint32_t order = 0;
    bool read = false;
    uint64_t signature = 0;
    std::shared_ptr<Comparison> followUp;  // with the first file of its key and signature
    std::shared_ptr<Comparison> followUpRoom;  // a comparison answered before, for the follow-up

    // Ready for another file, its path's room kept.
    void Reuse()
    {
        Rearm();
        read = false;
        signature = 0;
        followUp.reset();
    }

    void Run() noexcept override
    {
        try {
            std::unique_ptr<WorkerComparer> worker = owner->takeComparer();
            {
                // The follow-up compares the file just read: one open, and a short file's bytes read once.
                const HeldFile held(worker->comparer, path);
                read = worker->comparer.QuickSignature(path, size, {0, size}, signature);
                ClassMember first;
                if (read && owner->m_followUps
                    && owner->firstOfClass(ClassOf(key, signature), {path, size, order}, first)) {
                    followUp = owner->comparisonOf(std::move(followUpRoom), first.path, path, first.size, size);
                    followUp->RunWith(*worker);
                }
            }
            owner->giveBack(std::move(worker));
        } catch (...) {
            read = false;
            followUp.reset();
        }
    }
};

ContentReadAhead::ContentReadAhead(ContentComparer& reader, int poolSize, RunControl& control, DeviceReadGate& gate)
    : m_reader(reader), m_sizes(reader.BufferSizes()), m_endBlockSize(reader.EndBlockSize()), m_control(control),
      m_gate(gate), m_followUps(poolSize > 1), m_pool(poolSize, true)
{
}

std::shared_ptr<ContentReadAhead::Comparison> ContentReadAhead::comparisonOf(std::shared_ptr<Comparison> room,
                                                                             std::string_view path1,
                                                                             std::string_view path2, int64_t size1,
                                                                             int64_t size2)
{
    if (room) {
        room->Reuse();
    } else {
        room = std::make_shared<Comparison>();
        room->owner = this;
    }
    room->path1.assign(path1);
    room->path2.assign(path2);
    room->size1 = size1;
    room->size2 = size2;
    return room;
}

bool ContentReadAhead::splits(const Comparison& comparison)
{
    // A pair that fits the first block leaves both signatures, which only the whole comparison gives.
    if (m_pool.Size() < 2 || comparison.farAhead || comparison.size1 != comparison.size2
        || comparison.size1 < SplitComparisonSize || comparison.size1 <= m_sizes.Initial)
        return false;
    struct stat st1;
    struct stat st2;
    return stat(comparison.path1.c_str(), &st1) == 0 && stat(comparison.path2.c_str(), &st2) == 0
        && !m_gate.Spins(st1.st_dev) && !m_gate.Spins(st2.st_dev);
}

// As the whole comparison reads the pair: the block at the end first, then the rest from the start,
// in parts of SmallestComparisonPart to LargestComparisonPart, a few for each worker.
std::vector<ByteRange> ContentReadAhead::partsOf(int64_t size) const
{
    std::vector<ByteRange> parts;
    int64_t rest = size;
    if (m_endBlockSize > 0 && size > m_endBlockSize) {
        rest -= m_endBlockSize;
        parts.push_back({rest, m_endBlockSize});
    }
    const int64_t count = std::max(std::clamp<int64_t>(rest / SmallestComparisonPart, 1, int64_t{4} * m_pool.Size()),
                                   (rest + LargestComparisonPart - 1) / LargestComparisonPart);
    const int64_t length = (rest + count - 1) / count;
    for (int64_t start = 0; start < rest; start += length)
        parts.push_back({start, std::min(length, rest - start)});
    return parts;
}

ContentReadAhead::~ContentReadAhead() = default;

std::unique_ptr<ContentReadAhead::WorkerComparer> ContentReadAhead::takeComparer()
{
    {
        const auto lock = LockBriefly(m_comparersMutex);
        if (!m_idleComparers.empty()) {
            std::unique_ptr<WorkerComparer> comparer = std::move(m_idleComparers.back());
            m_idleComparers.pop_back();
            return comparer;
        }
    }
    return std::make_unique<WorkerComparer>(m_sizes, m_endBlockSize, m_gate);
}

void ContentReadAhead::giveBack(std::unique_ptr<WorkerComparer> comparer)
{
    const auto lock = LockBriefly(m_comparersMutex);
    m_idleComparers.push_back(std::move(comparer));
}

ComparisonCounters ContentReadAhead::WorkerCounters() const
{
    const auto lock = LockBriefly(m_comparersMutex);
    ComparisonCounters sum;
    for (const std::unique_ptr<WorkerComparer>& worker : m_idleComparers) {
        sum.Opens += worker->comparer.Counters().Opens;
        sum.BytesRead += worker->comparer.Counters().BytesRead;
    }
    return sum;
}

uint64_t ContentReadAhead::PathHash(std::string_view path)
{
    return XXH3_64bits(path.data(), path.size());
}

ContentReadAhead::Expected* ContentReadAhead::expectedOf(const std::string& path)
{
    Expected* expected = m_expected.Insert(PathHash(path)).first;
    const std::string* known = pathOf(*expected);
    return !known || *known == path ? expected : nullptr;
}

ContentReadAhead::Expected* ContentReadAhead::findExpected(const std::string& path, uint64_t pathHash)
{
    Expected* expected = m_expected.Find(pathHash);
    const std::string* known = expected ? pathOf(*expected) : nullptr;
    return known && *known == path ? expected : nullptr;
}

const std::string* ContentReadAhead::pathOf(const Expected& expected)
{
    if (expected.signature)
        return &expected.signature->path;
    return expected.comparison ? &expected.comparison->path2 : nullptr;
}

void ContentReadAhead::ExpectComparison(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                                        int64_t FileSize2)
{
    expectComparison(sDatei1, sDatei2, FileSize1, FileSize2, false);
}

void ContentReadAhead::ExpectComparisonFarAhead(const std::string& sDatei1, const std::string& sDatei2,
                                                int64_t FileSize1, int64_t FileSize2)
{
    expectComparison(sDatei1, sDatei2, FileSize1, FileSize2, true);
}

void ContentReadAhead::expectComparison(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                                        int64_t FileSize2, bool farAhead)
{
    // Behind the place of every job handed in for the walk's next files.
    static const WalkPosition FarAhead = WalkPosition().Below(UINT32_MAX);
    Expected* expected = expectedOf(sDatei2);
    if (!expected)
        return;
    if (expected->comparison) {
        // Now near: handed in again where the walk's next files are; whichever turn comes first does it.
        const std::shared_ptr<Comparison>& known = expected->comparison;
        if (!farAhead && known->farAhead && known->path1 == sDatei1)
            m_pool.Submit(known);
        return;
    }
    std::shared_ptr<Comparison> task = comparisonOf(m_spareComparisons.Take(), sDatei1, sDatei2, FileSize1, FileSize2);
    task->submitted = true;
    task->farAhead = farAhead;
    expected->comparison = task;
    m_pool.Submit(std::move(task), farAhead ? FarAhead : WalkPosition());
}

void ContentReadAhead::ExpectSignature(const std::string& path, int64_t expectedSize, uint64_t key)
{
    Expected* expected = expectedOf(path);
    if (!expected || expected->signature)
        return;
    std::shared_ptr<Signature> task = newSignature();
    task->path = path;
    task->size = expectedSize;
    task->key = key;
    task->order = ++m_expectedSignatures;
    expected->signature = task;
    m_pool.Submit(std::move(task));
}

std::shared_ptr<ContentReadAhead::Signature> ContentReadAhead::newSignature()
{
    std::shared_ptr<Signature> task = m_spareSignatures.Take();
    if (task) {
        task->Reuse();
    } else {
        task = std::make_shared<Signature>();
        task->owner = this;
    }
    if (m_followUps && !task->followUpRoom)
        task->followUpRoom = m_spareComparisons.Take();
    return task;
}

void ContentReadAhead::KnowHeadSignature(const std::string& path, int64_t size, uint64_t key, uint64_t signature)
{
    if (!m_followUps || (m_heldClassKnown && path == m_heldPath))
        return;
    const auto lock = LockBriefly(m_classesMutex);
    const auto [first, fresh] = m_firstOfClass.Insert(ClassOf(key, signature));
    // Of two heads with one signature the earlier one is compared first. A head is mostly a file
    // whose own expected signature made it the first of its class already.
    if (!fresh && first->order != 0 && isFirstOfClass(*first, path))
        first->order = 0;
    else if (fresh || first->order != 0)
        enterFirstOfClass(*first, {path, size, 0});
}

bool ContentReadAhead::isFirstOfClass(const FirstOfClass& first, std::string_view path) const
{
    if (first.order == UINT32_MAX)
        return false;
    const std::string_view folder = m_classFolders.View(first.folder);
    const std::string_view name = m_classNames.View(first.name);
    return path.size() == folder.size() + 1 + name.size() && path.starts_with(folder) && path[folder.size()] == '/'
        && path.ends_with(name);
}

bool ContentReadAhead::firstOfClass(uint64_t signatureClass, const ClassMember& file, ClassMember& first)
{
    const auto lock = LockBriefly(m_classesMutex);
    const auto [known, fresh] = m_firstOfClass.Insert(signatureClass);
    if (fresh || known->order > file.order) {
        enterFirstOfClass(*known, file);
        return false;
    }
    first.path.assign(m_classFolders.View(known->folder));
    first.path.push_back('/');
    first.path.append(m_classNames.View(known->name));
    first.size = known->size;
    return true;
}

void ContentReadAhead::enterFirstOfClass(FirstOfClass& first, const ClassMember& file)
{
    const std::string_view path(file.path);
    const size_t slash = path.rfind('/');
    // One that cannot be kept is marked as the last of all: any later file takes its place.
    first.order = UINT32_MAX;
    if (slash == std::string_view::npos)
        return;
    const ZxResult<TextPool::Ref> name = m_classNames.Add(path.substr(slash + 1));
    if (!name)
        return;
    first.size = file.size;
    first.name = name.value();
    first.folder = m_classFolders.Intern(path.substr(0, slash));
    first.order = file.order;
}

bool ContentReadAhead::windowMayWait()
{
    if (RunState == RunCancel || RunState == RunSkip)
        return false;
    m_control.LetEventsThrough();
    return true;
}

bool ContentReadAhead::await(PoolTask& task)
{
    return m_pool.Await(task, [this] { return windowMayWait(); });
}

CompareResult ContentReadAhead::CompareFiles_API(const std::string& sDatei1, const std::string& sDatei2,
                                                 bool MP3Files, const Mp3Tags& tags2, bool JpegFiles,
                                                 int64_t FileSize1, int64_t FileSize2)
{
    std::shared_ptr<Comparison> task;
    if (!MP3Files && !JpegFiles && m_held.comparison && sDatei2 == m_heldPath && m_held.comparison->path1 == sDatei1
        && m_held.comparison->size1 == FileSize1 && m_held.comparison->size2 == FileSize2)
        task = std::move(m_held.comparison);
    if (task && (!task->submitted || await(*task)) && task->clean && RunState != RunCancel && RunState != RunSkip) {
        m_lastPairAhead = true;
        m_lastPairKnown = task->pairKnown;
        m_lastPair[0] = task->pair[0];
        m_lastPair[1] = task->pair[1];
        const CompareResult result = task->result;
        m_spareComparisons.Give(std::move(task));
        return result;
    }
    // A skip or a cancel ends the comparison as the window's own reading would end it.
    m_lastPairAhead = false;
    return m_reader.CompareFiles_API(sDatei1, sDatei2, MP3Files, tags2, JpegFiles, FileSize1, FileSize2);
}

bool ContentReadAhead::QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range,
                                      uint64_t& signature)
{
    std::shared_ptr<Signature> task;
    if (path == m_heldPath) {
        task = std::move(m_held.signature);
    } else if (const uint64_t hash = PathHash(path); Expected* head = findExpected(path, hash)) {
        // A head's, expected before its key was indexed.
        if (head->signature) {
            task = std::move(head->signature);
            m_expected.Erase(hash);
        }
    }
    if (task) {
        if (task->size == expectedSize && range.Start == 0 && range.Length == expectedSize && await(*task)
            && task->read) {
            signature = task->signature;
            if (path == m_heldPath) {
                // The worker entered the file as the first of its class, or found an earlier one.
                m_heldClassKnown = m_followUps;
                if (task->followUp && !m_held.comparison)
                    m_held.comparison = std::move(task->followUp);
            }
            m_spareSignatures.Give(std::move(task));
            return true;
        }
    }
    return m_reader.QuickSignature(path, expectedSize, range, signature);
}

void ContentReadAhead::HoldFile(const std::string& path, int folder, const std::string& name)
{
    m_heldPath = path;
    const uint64_t hash = PathHash(path);
    if (Expected* expected = findExpected(path, hash)) {
        m_held = std::move(*expected);
        m_expected.Erase(hash);
    }
    m_reader.HoldFile(path, folder, name);
}

void ContentReadAhead::ReleaseFile()
{
    m_reader.ReleaseFile();
    m_held = {};
    m_heldPath.clear();
    m_heldClassKnown = false;
}

bool ContentReadAhead::SignaturesOfLastPair(uint64_t& signature1, uint64_t& signature2)
{
    if (!m_lastPairAhead)
        return m_reader.SignaturesOfLastPair(signature1, signature2);
    signature1 = m_lastPair[0];
    signature2 = m_lastPair[1];
    return m_lastPairKnown;
}
