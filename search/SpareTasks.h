#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Done tasks kept for reuse by the one thread that hands them in, so that a new one mostly costs no
// allocation. A task that a pool or a worker still holds is let go instead.
template <class Task>
class SpareTasks {
public:
    // A spare task, or nullptr.
    std::shared_ptr<Task> Take()
    {
        if (m_spares.empty())
            return nullptr;
        std::shared_ptr<Task> task = std::move(m_spares.back());
        m_spares.pop_back();
        return task;
    }

    // `task` must be done.
    void Give(std::shared_ptr<Task> task)
    {
        if (task.use_count() == 1 && m_spares.size() < Kept)
            m_spares.push_back(std::move(task));
    }

private:
    static constexpr size_t Kept = 256;
    std::vector<std::shared_ptr<Task>> m_spares;
};
