/*
 * Drives a DeviceReadGate from the workers of a real pool, over a made-up sysfs tree, and checks
 * which threads may be inside its holds at once. Exclusion is shown by Overlap, whose peak must
 * stay at one. Concurrency is shown by MeetInside, where each holder waits for another to arrive.
 * Each test hands its jobs to RunTogether, which gives every job its own worker, or submits to the
 * pool itself. The listing tests also depend on the order of earlier listings and on the reads the
 * kernel counts for each thread.
 */
#include "search/DeviceReadGate.h"

#include "search/WorkerPool.h"
#include "tests/support/FakeSysfs.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// These numbers pair with the "major:minor" texts the fixture puts into the tree: makedev(8, 16)
// is "8:16". NoBlockDevice has no entry there, so the gate must cope with a device it cannot look
// up.
const uint64_t SpinningDisk = makedev(8, 0);
const uint64_t ItsPartition = makedev(8, 1);
const uint64_t OtherSpinningDisk = makedev(8, 16);
const uint64_t SolidStateDisk = makedev(259, 0);
const uint64_t NoBlockDevice = makedev(0, 42);

// A gate over two spinning disks (one with a partition) and a solid-state disk, and a pool whose
// workers hold it. A job that does not end in time leaves the pool and the gate behind, so a failing
// test reports instead of hanging on the join.
class DeviceReadGateTest : public ::testing::Test {
protected:
    DeviceReadGateTest()
    {
        sysfs.AddDisk("sda", "8:0", "1\n");
        sysfs.AddPartition("sda", "sda1", "8:1");
        sysfs.AddDisk("sdb", "8:16", "1\n");
        sysfs.AddDisk("nvme0n1", "259:0", "0\n");
        // The tree is filled before BlockDevices gets its root, so the result does not depend on
        // when the entries are read.
        gate = std::make_unique<DeviceReadGate>(BlockDevices(sysfs.Root()));
    }
    ~DeviceReadGateTest() override
    {
        // Both are let go together: a worker that is still blocked uses the gate, and destroying
        // the pool would join that worker.
        if (stuck) {
            static_cast<void>(pool.release());
            static_cast<void>(gate.release());
        }
    }

    // Runs each job on a worker of its own at once and waits for all of them, at most 20 s.
    bool RunTogether(const std::vector<std::function<void()>>& jobs)
    {
        // One worker per job is needed because jobs wait for each other; with fewer, a job could
        // wait for one still in the queue.
        pool = std::make_unique<WorkerPool>(static_cast<int>(jobs.size()));
        std::vector<std::future<void>> done;
        for (const auto& job : jobs) {
            // A packaged_task can only be moved, so the shared pointer makes the lambda copyable.
            // An exception leaving a job is kept in its future and still counts as an end.
            auto task = std::make_shared<std::packaged_task<void()>>(job);
            done.push_back(task->get_future());
            pool->Submit([task] { (*task)(); });
        }
        // One deadline serves all futures, so the wait is 20 s in total and not 20 s for each job.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        stuck = !std::all_of(done.begin(), done.end(),
                             [&](std::future<void>& f) { return f.wait_until(deadline) == std::future_status::ready; });
        return !stuck;
    }

    // Members are destroyed from last to first: the pool goes before the gate its workers use, and
    // the tree goes after both.
    FakeSysfs sysfs;
    std::unique_ptr<DeviceReadGate> gate;
    std::unique_ptr<WorkerPool> pool;
    bool stuck = false;
};

// Counts the holders inside a hold and the most there ever were at once.
struct Overlap {
    std::atomic<int> inside{0};
    std::atomic<int> most{0};

    void Visit(std::chrono::microseconds stay)
    {
        const int now = ++inside;
        int seen = most.load();
        // A failed exchange loads the current peak into seen. With now 2 and seen 1, a thread that
        // stores 3 first makes seen 3, and the loop ends without lowering the peak.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(stay);
        --inside;
    }
};

// Waits inside a hold until `count` holders are inside together; false after 5 s alone.
bool MeetInside(std::atomic<int>& inside, int count)
{
    // The count is never lowered. If a gate lets two readers in only one after the other, the
    // first gives up after 5 s and the second finds the count at 2, so just one of them reports
    // true.
    ++inside;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (inside.load() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

bool KernelCountsThreadReads()
{
    return access("/proc/thread-self/io", F_OK) == 0;
}

// A file whose first block a thread reads from the disk past the page cache, as a cold listing
// reads its folder; it is not usable where the temporary folder lies in memory.
class UncachedFile {
public:
    UncachedFile()
    {
        const std::string path = m_folder.filePath("block").toStdString();
        // The stream is a temporary that closes at the end of this statement, so the block is
        // written out before the file is opened again.
        std::ofstream(path) << std::string(BlockSize, 'x');
        m_fd = open(path.c_str(), O_RDONLY | O_DIRECT);
    }
    ~UncachedFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    UncachedFile(const UncachedFile&) = delete;
    UncachedFile& operator=(const UncachedFile&) = delete;

    bool Usable() const { return m_fd >= 0; }

    // True when the read came from the disk, as the thread's count of blocks read tells.
    bool ReadFromDisk() const
    {
        void* buffer = nullptr;
        // O_DIRECT wants buffer, length and file offset aligned, hence the aligned allocation and
        // a whole block read from offset 0.
        if (posix_memalign(&buffer, BlockSize, BlockSize) != 0)
            return false;
        const long before = BlocksRead();
        const bool read = pread(m_fd, buffer, BlockSize, 0) == BlockSize;
        std::free(buffer);
        return read && BlocksRead() > before;
    }

private:
    static constexpr long BlockSize = 4096;
    // The count is that of the calling thread and only grows, so just the difference between two
    // calls on one thread tells something.
    static long BlocksRead()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_inblock;
    }

    QTemporaryDir m_folder;
    int m_fd = -1;
};

}  // namespace

TEST_F(DeviceReadGateTest, ASpinningDiskHasOneReaderAtATimeAlsoThroughItsPartitions)
{
    Overlap overlap;
    std::vector<std::function<void()>> jobs;
    for (int worker = 0; worker < 4; ++worker) {
        jobs.push_back([&, worker] {
            for (int i = 0; i < 50; ++i) {
                // Partition and disk, alone or in a pair with either, in both orders.
                const uint64_t device = (worker + i) % 2 ? SpinningDisk : ItsPartition;
                // Even workers name one device twice, which must not make a hold wait for itself;
                // odd workers add the solid-state disk. Worker 0 starts with the partition and
                // worker 1 with the disk.
                const DeviceReadGate::Hold hold(*gate, device, worker % 2 ? SolidStateDisk : device);
                overlap.Visit(50us);
            }
        });
    }
    ASSERT_TRUE(RunTogether(jobs));
    EXPECT_EQ(overlap.most, 1);
}

TEST_F(DeviceReadGateTest, OtherDevicesAndSeparateSpinningDisksAreReadAtOnce)
{
    for (const auto& [device1, device2] : {std::pair{SolidStateDisk, SolidStateDisk},
                                           std::pair{NoBlockDevice, NoBlockDevice},
                                           std::pair{SpinningDisk, OtherSpinningDisk}}) {
        std::atomic<int> inside{0};
        std::atomic<int> met{0};
        auto reader = [&](uint64_t device) {
            // The device is captured by value because the parameter is gone by the time a worker
            // runs the job; the counters outlive the run.
            return [&, device] {
                const DeviceReadGate::Hold hold(*gate, device);
                met += MeetInside(inside, 2);
            };
        };
        ASSERT_TRUE(RunTogether({reader(device1), reader(device2)}));
        EXPECT_EQ(met, 2) << major(device1) << ':' << minor(device1);
    }
}

TEST_F(DeviceReadGateTest, HoldsOfTwoDisksInOppositeOrdersDoNotDeadlock)
{
    Overlap overlap;
    auto pairs = [&](uint64_t first, uint64_t second) {
        return [&, first, second] {
            for (int i = 0; i < 500; ++i) {
                const DeviceReadGate::Hold hold(*gate, first, second);
                overlap.Visit(1us);
            }
        };
    };
    // Every pair needs both spinning disks, so the peak is one. Were disks taken in the order
    // given, one job could hold the first and wait for the second while another does the reverse,
    // and RunTogether would return false.
    ASSERT_TRUE(RunTogether({pairs(SpinningDisk, OtherSpinningDisk), pairs(OtherSpinningDisk, ItsPartition),
                             pairs(ItsPartition, OtherSpinningDisk)}));
    EXPECT_EQ(overlap.most, 1);
}

TEST_F(DeviceReadGateTest, AThreadThatIsNoWorkerNeverWaits)
{
    std::atomic<int> inside{0};
    std::promise<void> leave;
    std::shared_future<void> left = leave.get_future().share();
    pool = std::make_unique<WorkerPool>(1);
    pool->Submit([&, left] {
        const DeviceReadGate::Hold hold(*gate, SpinningDisk);
        ++inside;
        left.wait();
    });
    // The second thread may start only once the worker is inside its hold, or there would be
    // nothing to wait for.
    while (inside.load() == 0)
        std::this_thread::sleep_for(100us);
    auto aside = std::async(std::launch::async, [&] { const DeviceReadGate::Hold hold(*gate, ItsPartition); });
    const bool waited = aside.wait_for(5s) != std::future_status::ready;
    // The worker must be released before the scope ends, since the future of std::async and the
    // pool both wait for their threads on destruction. The verdict is taken before that.
    leave.set_value();
    EXPECT_FALSE(waited);
}

TEST_F(DeviceReadGateTest, AWaiterGetsTheDiskWhenTheHolderEndsByAnError)
{
    std::atomic<int> inside{0};
    std::atomic<bool> got{false};
    ASSERT_TRUE(RunTogether({[&] {
                                 try {
                                     const DeviceReadGate::Hold hold(*gate, SpinningDisk);
                                     MeetInside(inside, 2);
                                     throw std::runtime_error("read failed");
                                 } catch (const std::runtime_error&) {
                                 }
                             },
                             [&] {
                                 // The other job counts itself only inside its hold, so the disk
                                 // is already taken when this meeting succeeds.
                                 MeetInside(inside, 2);
                                 const DeviceReadGate::Hold hold(*gate, SpinningDisk);
                                 got = true;
                             }}));
    EXPECT_TRUE(got);
}

TEST_F(DeviceReadGateTest, ListingsTakeTurnsUntilTheCachesAnswerEnoughOfThemInARow)
{
    if (!KernelCountsThreadReads())
        GTEST_SKIP() << "the kernel counts no thread's reads";
    // No listing here reads the disk; one of a disk and its partition counts once.
    ASSERT_TRUE(RunTogether({[&] {
        // This stops one listing short of the limit. If a disk and its partition counted twice,
        // the limit would be passed here and the next two listings could overlap.
        for (int i = 0; i < DeviceReadGate::ListingsFromCaches - 1; ++i)
            const DeviceReadGate::ListingHold hold(*gate, SpinningDisk, ItsPartition);
    }}));
    Overlap overlap;
    const auto lastToTakeTurns = [&] {
        const DeviceReadGate::ListingHold hold(*gate, ItsPartition, SpinningDisk);
        overlap.Visit(2ms);
    };
    ASSERT_TRUE(RunTogether({lastToTakeTurns, lastToTakeTurns}));
    EXPECT_EQ(overlap.most, 1);

    std::atomic<int> inside{0};
    std::atomic<int> met{0};
    const auto lister = [&] {
        const DeviceReadGate::ListingHold hold(*gate, ItsPartition, ItsPartition);
        met += MeetInside(inside, 2);
    };
    ASSERT_TRUE(RunTogether({lister, lister}));
    EXPECT_EQ(met, 2);
}

TEST_F(DeviceReadGateTest, AListingThatReadsTheDiskMakesTheNextListingsTakeTurns)
{
    const UncachedFile file;
    if (!KernelCountsThreadReads() || !file.Usable())
        GTEST_SKIP() << "no thread's reads from a disk to count here";
    bool readDisk = false;
    // One job keeps the listings and the read on one worker, since reads are counted per thread.
    // The loop first reaches the state without turns, which the read then has to end.
    ASSERT_TRUE(RunTogether({[&] {
        for (int i = 0; i < DeviceReadGate::ListingsFromCaches; ++i)
            const DeviceReadGate::ListingHold hold(*gate, SpinningDisk, SpinningDisk);
        const DeviceReadGate::ListingHold hold(*gate, SpinningDisk, SpinningDisk);
        readDisk = file.ReadFromDisk();
    }}));
    if (!readDisk)
        GTEST_SKIP() << "the temporary folder's reads come from no disk";

    Overlap overlap;
    const auto listings = [&] {
        // Six listings in all must stay few: after ListingsFromCaches in a row without a disk
        // read, turns would end again.
        for (int i = 0; i < 3; ++i) {
            const DeviceReadGate::ListingHold hold(*gate, ItsPartition, ItsPartition);
            overlap.Visit(200us);
        }
    };
    ASSERT_TRUE(RunTogether({listings, listings}));
    EXPECT_EQ(overlap.most, 1);
}
