#include "search/WorkerPool.h"

#include "search/BriefLock.h"

#include <algorithm>
#include <sched.h>
#include <chrono>

namespace {

thread_local bool onWorker = false;

class FunctionTask : public PoolTask {
public:
    explicit FunctionTask(std::function<void()> job) : m_job(std::move(job)) {}

private:
    void Run() noexcept override { m_job(); }
    std::function<void()> m_job;
};

}  // namespace

int WorkerPool::HardwareSize()
{
    const auto cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 16);
}

bool WorkerPool::OnWorker()
{
    return onWorker;
}

WorkerPool::WorkerPool(int size, bool privateDescriptors)
{
    const int count = std::max(size, 1);
    m_threads.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this, privateDescriptors] { Work(privateDescriptors); });
}

WorkerPool::~WorkerPool()
{
    {
        const auto lock = LockBriefly(m_mutex);
        m_stopping = true;
        m_jobs.clear();
        m_unplaced.clear();
        m_queued.store(0);
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

bool WorkerPool::Later(const QueuedJob& a, const QueuedJob& b)
{
    const std::strong_ordering order = a.position <=> b.position;
    return order != 0 ? order > 0 : a.sequence > b.sequence;
}

void WorkerPool::Submit(std::function<void()> job, const WalkPosition& position)
{
    push(std::make_shared<FunctionTask>(std::move(job)), position, false);
}

void WorkerPool::Submit(std::shared_ptr<PoolTask> task, const WalkPosition& position)
{
    push(std::move(task), position, false);
}

void WorkerPool::SubmitFirst(std::shared_ptr<PoolTask> task)
{
    push(std::move(task), {}, true);
}

void WorkerPool::push(std::shared_ptr<PoolTask> task, const WalkPosition& position, bool first)
{
    bool wake = false;
    {
        const auto lock = LockBriefly(m_mutex);
        if (!first && position == WalkPosition()) {
            m_unplaced.push_back(std::move(task));
        } else {
            m_jobs.push_back({position, first ? --m_submittedFirst : m_submitted++, std::move(task)});
            std::push_heap(m_jobs.begin(), m_jobs.end(), Later);
        }
        const size_t queued = m_queued.fetch_add(1, std::memory_order_release) + 1;
        wake = ShouldWake(queued);
    }
    if (wake)
        m_wake.notify_one();
}

// Under m_mutex. Jobs that workers still looking for work will find need no wake-up, and one
// wake-up at a time is enough: the worker it wakes wakes the next if jobs are still left, so the
// thread that hands out the jobs pays for one per burst at most, not one per job.
bool WorkerPool::ShouldWake(size_t queued)
{
    if (m_sleeping == 0 || m_wakePending || queued <= static_cast<size_t>(m_looking.load()))
        return false;
    m_wakePending = true;
    return true;
}

bool WorkerPool::TryRun(PoolTask& task)
{
    if (task.m_taken.exchange(true, std::memory_order_acq_rel))
        return false;
    task.Run();
    // Sequentially consistent with Await's mark: either the waiter sees the task done when it checks
    // under the lock, or this sees the mark and wakes it. Only the waiters of this task are woken, so a
    // waiting thread is not woken by every other task that ends meanwhile.
    task.m_done.store(true);
    if (task.m_awaited.load()) {
        { const std::lock_guard lock(m_doneMutex); }
        m_taskDone.notify_all();
    }
    return true;
}

bool WorkerPool::Await(PoolTask& task, const std::function<bool()>& meanwhile)
{
    using namespace std::chrono_literals;
    // Mostly done already: a read of its state spares the locked exchange of taking it.
    if (task.IsDone() || TryRun(task))
        return true;
    // Most tasks take microseconds: a short spin spares the sleep and the wake-up.
    const auto spinUntil = std::chrono::steady_clock::now() + 200us;
    while (!task.IsDone() && std::chrono::steady_clock::now() < spinUntil)
        std::this_thread::yield();
    for (;;) {
        if (task.IsDone())
            return true;
        {
            std::unique_lock lock(m_doneMutex);
            task.m_awaited.store(true);
            const bool done = m_taskDone.wait_for(lock, 20ms, [&] { return task.m_done.load(); });
            if (done)
                return true;
        }
        if (!meanwhile())
            return task.IsDone();
    }
}

std::shared_ptr<PoolTask> WorkerPool::takeNextJob()
{
    // Only the jobs that go first come before the unplaced ones: their sequence is below 0.
    if (!m_unplaced.empty() && (m_jobs.empty() || m_jobs.front().sequence >= 0)) {
        std::shared_ptr<PoolTask> task = std::move(m_unplaced.front());
        m_unplaced.pop_front();
        return task;
    }
    std::pop_heap(m_jobs.begin(), m_jobs.end(), Later);
    std::shared_ptr<PoolTask> task = std::move(m_jobs.back().task);
    m_jobs.pop_back();
    return task;
}

void WorkerPool::Hold()
{
    const auto lock = LockBriefly(m_mutex);
    m_held = true;
}

void WorkerPool::Release()
{
    {
        const auto lock = LockBriefly(m_mutex);
        m_held = false;
    }
    m_wake.notify_all();
}

void WorkerPool::Work(bool privateDescriptors)
{
    onWorker = true;
    // Without a table of its own the worker shares the process's; nothing else changes. The thread
    // sanitizer keeps one table per process and would take equal numbers in two tables for one
    // descriptor, so its builds share the table.
#ifndef __SANITIZE_THREAD__
    if (privateDescriptors)
        unshare(CLONE_FILES);
#else
    static_cast<void>(privateDescriptors);
#endif
    using namespace std::chrono_literals;
    const auto ready = [this] { return m_stopping || (!m_held && (!m_jobs.empty() || !m_unplaced.empty())); };
    for (;;) {
        // The UI thread hands out jobs one by one as it goes, a listing's worth at a time: a worker
        // that looks a little longer before it sleeps, about as long as the UI thread takes for a
        // listing, spares both sides a wake-up per job and per listing.
        const auto lookUntil = std::chrono::steady_clock::now() + 300us;
        m_looking.fetch_add(1);
        while (m_queued.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < lookUntil)
            std::this_thread::yield();
        m_looking.fetch_sub(1);
        std::shared_ptr<PoolTask> task;
        bool wakeNext = false;
        {
            auto lock = LockBriefly(m_mutex);
            if (!ready()) {
                ++m_sleeping;
                do {
                    m_wake.wait(lock);
                    m_wakePending = false;
                } while (!ready());
                --m_sleeping;
            }
            if (m_stopping)
                return;
            task = takeNextJob();
            wakeNext = ShouldWake(m_queued.fetch_sub(1, std::memory_order_relaxed) - 1);
        }
        if (wakeNext)
            m_wake.notify_one();
        TryRun(*task);
    }
}
