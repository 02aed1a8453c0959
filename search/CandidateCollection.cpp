#include "search/CandidateCollection.h"

#include <xxhash.h>

TextPool::Ref TextPool::Add(std::string_view text)
{
    const Ref ref{m_text.size(), static_cast<uint32_t>(text.size())};
    m_text.append(text);
    return ref;
}

void TextPool::Clear()
{
    std::string().swap(m_text);
}

size_t FolderTable::Hash::operator()(std::string_view text) const
{
    return XXH3_64bits(text.data(), text.size());
}

uint32_t FolderTable::Intern(std::string_view folder)
{
    if (m_last != UINT32_MAX && m_folders[m_last] == folder)
        return m_last;
    const auto found = m_index.find(folder);
    if (found != m_index.end())
        return m_last = found->second;
    m_last = static_cast<uint32_t>(m_folders.size());
    m_folders.emplace_back(folder);
    m_index.emplace(m_folders.back(), m_last);
    return m_last;
}

void FolderTable::Clear()
{
    m_folders.clear();
    m_index.clear();
    m_last = UINT32_MAX;
}

size_t CandidateCollection::Hash::operator()(std::string_view key) const
{
    return XXH3_64bits(key.data(), key.size());
}

CandidateCollection::Chain* CandidateCollection::Find(std::string_view key)
{
    const auto found = m_chains.find(key);
    return found == m_chains.end() ? nullptr : &found->second;
}

void CandidateCollection::AddKey(std::string_view key, const Candidate& head)
{
    const auto index = static_cast<uint32_t>(m_heads.size());
    m_heads.push_back(head);
    m_chains.emplace(std::string(key), Chain{index, index, 1});
}

void CandidateCollection::AddVariant(Chain& chain, const Candidate& head)
{
    const auto index = static_cast<uint32_t>(m_heads.size());
    m_heads.push_back(head);
    m_heads[chain.Last].NextVariant = index;
    chain.Last = index;
    ++chain.Variants;
}

void CandidateCollection::Clear()
{
    decltype(m_chains)().swap(m_chains);
    std::vector<Candidate>().swap(m_heads);
    m_texts.Clear();
    m_folders.Clear();
}
