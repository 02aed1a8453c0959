#include "search/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(WorkerPool, RunsEveryJobOnItsThreadsAndFollowsTheHardware)
{
    EXPECT_GE(WorkerPool::HardwareSize(), 1);
    EXPECT_LE(WorkerPool::HardwareSize(), 16);
    std::atomic<int> done{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    {
        WorkerPool pool(4);
        EXPECT_EQ(pool.Size(), 4);
        for (int i = 0; i < 2000; ++i) {
            pool.Submit([&] {
                {
                    const std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                ++done;
            });
        }
        while (done < 2000)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(done, 2000);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
    EXPECT_LE(threads.size(), 4U);
    EXPECT_EQ(WorkerPool(0).Size(), 1);
}

TEST(WorkerPool, AHoldLetsNoJobStartUntilReleased)
{
    WorkerPool pool(3);
    std::atomic<int> started{0};
    pool.Hold();
    for (int i = 0; i < 10; ++i)
        pool.Submit([&] { ++started; });
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(started, 0);
    {
        // A second hold, as a pause inside a pause would take, is ended by its release.
        const WorkerPoolHold hold(pool);
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (started < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(started, 10);
}

// A task that counts where it ran.
class CountingTask : public PoolTask {
public:
    std::atomic<bool> onWorker{false};
    std::thread::id caller = std::this_thread::get_id();

protected:
    void Run() noexcept override { onWorker = std::this_thread::get_id() != caller; }
};

TEST(WorkerPool, ATaskIsDoneOnceByAWorkerOrByTheThreadThatAwaitsIt)
{
    WorkerPool pool(2);
    // Held, no worker begins it: the awaiting thread does it at once.
    pool.Hold();
    auto queued = std::make_shared<CountingTask>();
    pool.Submit(queued);
    EXPECT_TRUE(pool.Await(*queued, [] { return false; }));
    EXPECT_TRUE(queued->IsDone());
    EXPECT_FALSE(queued->onWorker);
    pool.Release();

    // Begun by a worker: awaited, not done twice.
    std::atomic<int> runs{0};
    struct SlowTask : PoolTask {
        std::atomic<int>* runs = nullptr;
        std::atomic<bool> begun{false};
        void Run() noexcept override
        {
            begun = true;
            std::this_thread::sleep_for(60ms);
            ++*runs;
        }
    };
    auto slow = std::make_shared<SlowTask>();
    slow->runs = &runs;
    pool.Submit(slow);
    while (!slow->begun)
        std::this_thread::sleep_for(1ms);
    int waits = 0;
    EXPECT_TRUE(pool.Await(*slow, [&] { return ++waits < 100; }));
    EXPECT_EQ(runs, 1);
    EXPECT_GT(waits, 0);  // the thread was called back while it waited

    // Given up: left to its worker.
    auto given = std::make_shared<SlowTask>();
    given->runs = &runs;
    pool.Submit(given);
    while (!given->begun)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(pool.Await(*given, [] { return false; }));
}

TEST(WorkerPool, EndingWaitsForRunningJobsAndDropsTheRest)
{
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    {
        WorkerPool pool(2);
        for (int i = 0; i < 50; ++i) {
            pool.Submit([&] {
                ++started;
                std::this_thread::sleep_for(20ms);
                ++finished;
            });
        }
        while (started == 0)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(started, finished);
    EXPECT_LT(finished, 50);
}

}  // namespace
