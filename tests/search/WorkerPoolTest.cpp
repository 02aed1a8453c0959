#include "search/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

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

// The place of a folder given by its listing indices from the source folder down.
WalkPosition PlaceOf(std::initializer_list<uint32_t> indices)
{
    WalkPosition position;
    for (const uint32_t index : indices)
        position = position.Below(index);
    return position;
}

TEST(WalkPosition, OrdersPlacesAsTheDepthFirstWalkReachesThem)
{
    struct Case {
        WalkPosition earlier;
        WalkPosition later;
    };
    const Case cases[] = {
        {PlaceOf({}), PlaceOf({0})},           // the source folder before its first subfolder
        {PlaceOf({3}), PlaceOf({3, 0})},       // a folder before what lies below it
        {PlaceOf({3, 9, 9}), PlaceOf({4})},    // all below a folder before its next sibling
        {PlaceOf({2, 70000}), PlaceOf({2, 70001})},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.earlier, c.later);
        EXPECT_GT(c.later, c.earlier);
    }
    // Deeper than a place keeps: equal to its ancestor at that depth, so equal places keep hand-in order.
    WalkPosition deep;
    for (int level = 0; level < 40; ++level)
        deep = deep.Below(1);
    EXPECT_EQ(deep.Below(0), deep.Below(5));
    EXPECT_LT(deep, PlaceOf({2}));
}

TEST(WorkerPool, RunsJobsInTheWalksOrderOfTheirPlaces)
{
    WorkerPool pool(1);
    std::mutex mutex;
    std::vector<int> order;
    const auto job = [&](int label) {
        return [&, label] {
            const std::lock_guard lock(mutex);
            order.push_back(label);
        };
    };
    pool.Hold();
    pool.Submit(job(6), PlaceOf({2}));
    pool.Submit(job(4), PlaceOf({1, 4}));
    pool.Submit(job(0));                   // no place: before every place
    pool.Submit(job(2), PlaceOf({0}));
    pool.Submit(job(5), PlaceOf({1, 4}));  // the same place: after the one handed in before it
    pool.Submit(job(3), PlaceOf({1}));
    pool.Submit(job(1));                   // no place either: after the one handed in before it
    // Parts of a task under way go ahead of all, the latest first.
    struct PartTask : PoolTask {
        std::function<void()> record;
        void Run() noexcept override { record(); }
    };
    for (const int label : {-1, -2}) {
        auto part = std::make_shared<PartTask>();
        part->record = job(label);
        pool.SubmitFirst(part);
    }
    pool.Release();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        {
            const std::lock_guard lock(mutex);
            if (order.size() == 9 || std::chrono::steady_clock::now() > deadline)
                break;
        }
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(order, (std::vector<int>{-2, -1, 0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
