#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads for the system-call-bound stages of a search (listing, statx, reading). Jobs run in the
// order they were handed in, each on whichever worker is free; they touch nothing the UI thread
// reads until their owner takes the answer. While held, no job starts and the workers sleep.
class WorkerPool {
public:
    // The size a search uses: the processor's cores, capped at 16.
    static int HardwareSize();

    explicit WorkerPool(int size);
    // Waits for the jobs that have started; jobs not yet started are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Size() const { return static_cast<int>(m_threads.size()); }
    void Submit(std::function<void()> job);
    // A pause of the run: jobs that run finish, no further one starts until Release.
    void Hold();
    void Release();

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_held = false;
    bool m_stopping = false;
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
