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
    while (!m_handedOn.empty() && m_handedOn.front()->IsDone())
        m_handedOn.pop_front();
    pool.Submit(m_batch);
    m_handedOn.push_back(std::move(m_batch));
}

void LeftFolders::CloseAll(WorkerPool& pool)
{
    m_batch.reset();
    for (const std::shared_ptr<Batch>& batch : m_handedOn)
        pool.Await(*batch, [] { return true; });
    m_handedOn.clear();
}
