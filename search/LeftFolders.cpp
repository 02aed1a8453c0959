/*
 * Gathers left folders into batches of eight for the worker pool, and sees the previous batch
 * finished before handing over another.
 */
#include "search/LeftFolders.h"

void LeftFolders::Leave(UniqueFd folder, std::shared_ptr<FolderScan> scan, WorkerPool& pool)
{
    if (!m_batch)
        m_batch = std::make_shared<Batch>();
    m_batch->folders.push_back(std::move(folder));
    if (scan)
        m_batch->scans.push_back(std::move(scan));
    if (m_batch->folders.size() < FoldersPerBatch)
        return;
    if (m_handedOn)
        pool.Await(*m_handedOn, [] { return true; });
    pool.Submit(m_batch);
    m_handedOn = std::move(m_batch);
}

void LeftFolders::CloseAll(WorkerPool& pool)
{
    // This batch was never submitted, so its folders close here, on the calling thread.
    m_batch.reset();
    if (m_handedOn)
        pool.Await(*m_handedOn, [] { return true; });
    m_handedOn.reset();
}
