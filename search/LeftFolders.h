#pragma once

#include "search/FolderScan.h"
#include "search/WorkerPool.h"

#include <cstddef>
#include <memory>
#include <vector>

// The folders the walk has left, closed and freed by a worker a batch at a time: closing a folder and
// freeing its listing cost the window's thread microseconds per folder. One batch at most waits for a
// worker: when the workers fall behind (a loaded machine), the leaving thread closes the batch itself,
// so the descriptors held open stay bounded however deep the walk goes. When a pass ends, every folder
// it left is closed before the pass returns.
class LeftFolders {
public:
    // `scan` may be null: a folder closed on the way down keeps its listing.
    void Leave(UniqueFd folder, std::shared_ptr<FolderScan> scan, WorkerPool& pool);
    void CloseAll(WorkerPool& pool);

private:
    struct Batch : PoolTask {
        std::vector<UniqueFd> folders;
        std::vector<std::shared_ptr<FolderScan>> scans;
        void Run() noexcept override
        {
            folders.clear();
            scans.clear();
        }
    };
    static constexpr size_t FoldersPerBatch = 8;
    std::shared_ptr<Batch> m_batch;
    std::shared_ptr<Batch> m_handedOn;  // to the pool
};
