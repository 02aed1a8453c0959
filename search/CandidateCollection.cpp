#include "search/CandidateCollection.h"

#include "core/ZxError.h"

#include <algorithm>
#include <xxhash.h>

TextPool::Ref TextPool::Add(std::string_view text)
{
    constexpr uint64_t MaxOffset = (uint64_t{1} << 40) - 1;
    constexpr uint64_t MaxLength = (uint64_t{1} << 24) - 1;
    if (m_text.size() > MaxOffset || text.size() > MaxLength)
        throw ZxError(6, QStringLiteral("TextPool"), QStringLiteral("Overflow"));
    const Ref ref{m_text.size(), text.size()};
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

uint64_t CandidateCollection::HashOf(std::string_view key)
{
    return XXH3_64bits(key.data(), key.size());
}

size_t CandidateCollection::SlotOf(std::string_view key, uint64_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.Entry.First == None || (slot.Hash == hash && m_texts.View(slot.Key) == key))
            return at;
    }
}

void CandidateCollection::Grow(size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.Entry.First == None)
            continue;
        size_t at = slot.Hash & mask;
        while (m_slots[at].Entry.First != None)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void CandidateCollection::Reserve(size_t files)
{
    m_heads.reserve(files);
    size_t slotCount = 16;
    while (slotCount * 7 / 10 < files)
        slotCount *= 2;
    if (slotCount > m_slots.size())
        Grow(slotCount);
}

CandidateCollection::Chain* CandidateCollection::Find(std::string_view key)
{
    if (m_slots.empty())
        return nullptr;
    m_lastHash = HashOf(key);
    m_lastSlot = SlotOf(key, m_lastHash);
    Slot& slot = m_slots[m_lastSlot];
    return slot.Entry.First == None ? nullptr : &slot.Entry;
}

void CandidateCollection::AddKey(std::string_view key, const Candidate& head)
{
    const uint64_t hash = HashOf(key);
    // The usual caller has just missed this key with Find: its probe already found the free slot.
    const bool probed = m_lastSlot < m_slots.size() && m_lastHash == hash && m_slots[m_lastSlot].Entry.First == None;
    size_t at = m_lastSlot;
    if ((m_keyCount + 1) * 10 > m_slots.size() * 7) {
        Grow(std::max<size_t>(16, m_slots.size() * 2));
        at = SlotOf(key, hash);
    } else if (!probed) {
        at = SlotOf(key, hash);
    }
    m_lastSlot = SIZE_MAX;
    Slot& slot = m_slots[at];
    const auto index = static_cast<uint32_t>(m_heads.size());
    m_heads.push_back(head);
    slot.Hash = hash;
    slot.Key = m_texts.Add(key);
    slot.Entry = Chain{index, index, 1};
    ++m_keyCount;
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
    std::vector<Slot>().swap(m_slots);
    m_keyCount = 0;
    m_lastSlot = SIZE_MAX;
    std::vector<Candidate>().swap(m_heads);
    m_texts.Clear();
    m_folders.Clear();
}
