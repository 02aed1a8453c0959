#pragma once

#include "search/WalkPosition.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A job whose answer one thread needs: a worker does it, or the needing thread itself when no worker
// has begun it yet, so waiting never costs a hand-over while the workers are busy elsewhere.
class PoolTask {
public:
    virtual ~PoolTask() = default;
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }

protected:
    // Must not throw.
    virtual void Run() noexcept = 0;
    // Makes a task that is done, and that no pool holds any more, ready to be handed in again.
    void Rearm()
    {
        m_taken.store(false);
        m_done.store(false);
        m_awaited.store(false);
    }

private:
    friend class WorkerPool;
    std::atomic<bool> m_taken{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_awaited{false};  // a thread sleeps until it is done
};

// Threads for the system-call-bound stages of a search (listing, statx, reading). Jobs run in the
// walk's order of the places they were handed in for, those of one place in hand-in order, each on
// whichever worker is free; they touch nothing the UI thread reads until their owner takes the
// answer. While held, no job starts and the workers sleep.
class WorkerPool {
public:
    // The size a search uses: the processor's cores, capped at 16.
    static int HardwareSize();
    // True on a worker of any pool; false on the threads that hand out the work.
    static bool OnWorker();

    // With privateDescriptors each worker gets a descriptor table of its own (a copy, at its start):
    // workers that open and close files by path then do not contend for one table. Their jobs can
    // use no descriptor that others open later.
    explicit WorkerPool(int size, bool privateDescriptors = false);
    // Waits for the jobs that have started; jobs not yet started are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Size() const { return static_cast<int>(m_threads.size()); }
    void Submit(std::function<void()> job, const WalkPosition& position = {});
    void Submit(std::shared_ptr<PoolTask> task, const WalkPosition& position = {});
    // Ahead of every job handed in so far: a part of a task under way, which a thread waits for.
    void SubmitFirst(std::shared_ptr<PoolTask> task);
    // Waits until the task is done, doing it here when no worker has begun it; between short waits
    // `meanwhile` runs (events, pause) and may answer false to give up, leaving the task to its worker.
    bool Await(PoolTask& task, const std::function<bool()>& meanwhile);
    // A pause of the run: jobs that run finish, no further one starts until Release.
    void Hold();
    void Release();

private:
    void push(std::shared_ptr<PoolTask> task, const WalkPosition& position, bool first);
    void Work(bool privateDescriptors);
    // True when this call took the task and did it.
    bool TryRun(PoolTask& task);
    bool ShouldWake(size_t queued);
    // Under m_mutex, with a job queued.
    std::shared_ptr<PoolTask> takeNextJob();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    struct QueuedJob {
        WalkPosition position;
        int64_t sequence = 0;  // below 0 for those handed in to go first, the latest first
        std::shared_ptr<PoolTask> task;
    };
    // Orders the heap of jobs so that its front is the earliest.
    static bool Later(const QueuedJob& a, const QueuedJob& b);

    // Jobs at a place and those handed in to go first, a heap by Later; those handed in at no place
    // (the earliest), in hand-in order, after those that go first and before every placed one. Most
    // read-ahead jobs have no place, and a queue hands them in and out without sifting.
    std::vector<QueuedJob> m_jobs;
    std::deque<std::shared_ptr<PoolTask>> m_unplaced;
    int64_t m_submitted = 0;
    int64_t m_submittedFirst = 0;
    std::atomic<size_t> m_queued{0};  // the jobs queued, for workers that look before they sleep
    int m_sleeping = 0;               // workers waiting for m_wake
    bool m_wakePending = false;       // a worker was woken and has not woken up yet
    std::atomic<int> m_looking{0};    // workers looking for a job before they sleep
    bool m_held = false;
    bool m_stopping = false;
    std::mutex m_doneMutex;
    std::condition_variable m_taskDone;
    std::vector<std::thread> m_threads;
};

// Holds the pool for its lifetime (a pause of the run), also when the pause throws.
class WorkerPoolHold {
public:
    explicit WorkerPoolHold(WorkerPool& pool) : m_pool(pool) { m_pool.Hold(); }
    ~WorkerPoolHold() { m_pool.Release(); }
    WorkerPoolHold(const WorkerPoolHold&) = delete;
    WorkerPoolHold& operator=(const WorkerPoolHold&) = delete;

private:
    WorkerPool& m_pool;
};
