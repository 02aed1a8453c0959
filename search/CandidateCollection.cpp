/*
 * Groups candidates by a text key and stores the texts compactly. Find looks a key up in an
 * open-addressing table and returns the index of its first head; after a miss, AddKey stores the
 * key and its head, and AddVariant chains further heads to it. Key texts live in a TextPool, which
 * the slots refer to by position and length. Find leaves its last probe behind for AddKey, so
 * whatever moves or fills slots must reset it. FolderTable separately gives each distinct folder
 * one number.
 */
#include "search/CandidateCollection.h"


#include <algorithm>
#include <cstring>
#include <xxhash.h>

ZxResult<TextPool::Ref> TextPool::Add(std::string_view text)
{
    constexpr uint64_t MaxLength = (uint64_t{1} << 24) - 1;
    constexpr uint64_t MaxChunks = uint64_t{1} << (40 - ChunkBits);
    if (text.empty())
        return Ref{};
    // The limits keep a length within 24 bits and a position within 40. A full set of chunks still
    // accepts texts that fit into the last one.
    if (text.size() > MaxLength || (text.size() > ChunkSize - m_used && m_chunks.size() == MaxChunks))
        return ZxFailure{6, QStringLiteral("Overflow")};
    if (text.size() > ChunkSize - m_used) {
        // A text longer than a chunk gets a chunk of its own size, full at once.
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(std::max<size_t>(text.size(), ChunkSize)));
        m_used = text.size() > ChunkSize ? ChunkSize : 0;
        // Marking the chunk as full makes the next text open a new one, since offsets past
        // ChunkSize would run into the chunk number.
        if (m_used == ChunkSize) {
            std::memcpy(m_chunks.back().get(), text.data(), text.size());
            return Ref{(m_chunks.size() - 1) << ChunkBits, text.size()};
        }
    }
    const Ref ref{((m_chunks.size() - 1) << ChunkBits) | m_used, text.size()};
    std::memcpy(m_chunks.back().get() + m_used, text.data(), text.size());
    m_used += text.size();
    return ref;
}

size_t FolderTable::Hash::operator()(std::string_view text) const
{
    return XXH3_64bits(text.data(), text.size());
}

uint32_t FolderTable::Intern(std::string_view folder)
{
    // Files of one folder tend to come in a row, so the last answer is tried before hashing.
    if (m_last != UINT32_MAX && m_folders[m_last] == folder)
        return m_last;
    const auto found = m_index.find(folder);
    if (found != m_index.end())
        return m_last = found->second;
    m_last = static_cast<uint32_t>(m_folders.size());
    m_folders.emplace_back(folder);
    m_devices.push_back(NoDevice);
    m_index.emplace(m_folders.back(), m_last);
    return m_last;
}

// The first device reported for a folder becomes its own: after 2049, another 2049 gives true and
// 2050 gives false.
bool FolderTable::OnFolderDevice(uint32_t index, uint64_t device)
{
    uint64_t& folderDevice = m_devices[index];
    if (folderDevice == NoDevice)
        folderDevice = device;
    return folderDevice == device;
}

uint32_t CandidateCollection::HashOf(std::string_view key)
{
    return static_cast<uint32_t>(XXH3_64bits(key.data(), key.size()) >> 32);
}

// Maps the hash onto the table by multiplication, so the table needs no power-of-two size.
size_t CandidateCollection::HomeOf(uint32_t hash) const
{
    // The hash is taken as a fraction of 2^32: with 16 slots, 0x80000000 lands on slot 8.
    return static_cast<size_t>((static_cast<uint64_t>(hash) * m_slots.size()) >> 32);
}

// Returns the key's slot or the free one where it belongs. It ends only because AddKey keeps free
// slots, and it must not be called on an empty table. Comparing hashes first spares most text
// reads.
size_t CandidateCollection::SlotOf(std::string_view key, uint32_t hash) const
{
    for (size_t at = HomeOf(hash);; at = at + 1 == m_slots.size() ? 0 : at + 1) {
        const Slot& slot = m_slots[at];
        if (slot.First == None || (slot.Hash == hash && m_texts.View(slot.Key) == key))
            return at;
    }
}

void CandidateCollection::Grow(size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (slot.First == None)
            continue;
        // The stored hash is enough to place a slot again; the keys are distinct, so no text is
        // compared.
        size_t at = HomeOf(slot.Hash);
        while (m_slots[at].First != None)
            at = at + 1 == m_slots.size() ? 0 : at + 1;
        m_slots[at] = slot;
    }
    m_lastSlot = SIZE_MAX;
}

void CandidateCollection::Reserve(size_t files)
{
    m_heads.reserve(files);
    // Room for the 70 % limit in AddKey: 700 files give 1016 slots, which take 711 keys without
    // growing.
    const size_t slotCount = files * 10 / 7 + 16;
    if (slotCount > m_slots.size())
        Grow(slotCount);
}

uint32_t CandidateCollection::Find(std::string_view key)
{
    if (m_slots.empty())
        return None;
    m_lastHash = HashOf(key);
    m_lastSlot = SlotOf(key, m_lastHash);
    return m_slots[m_lastSlot].First;
}

// The key must not be in the table yet, or its slot would be overwritten and its earlier heads
// lost from view.
void CandidateCollection::AddKey(std::string_view key, const Candidate& head)
{
    // Stored first: a key the pool refuses leaves the collection as it was.
    const TextPool::Ref stored = m_texts.Add(key).value();
    const uint32_t hash = HashOf(key);
    // The usual caller has just missed this key with Find: its probe already found the free slot.
    const bool probed = m_lastSlot < m_slots.size() && m_lastHash == hash && m_slots[m_lastSlot].First == None;
    size_t at = m_lastSlot;
    // With 16 slots the twelfth key makes the table grow to 32. Growing moves slots, so the
    // earlier probe no longer counts.
    if ((m_keyCount + 1) * 10 > m_slots.size() * 7) {
        Grow(std::max<size_t>(16, m_slots.size() * 2));
        at = SlotOf(key, hash);
    } else if (!probed) {
        at = SlotOf(key, hash);
    }
    m_lastSlot = SIZE_MAX;
    const auto index = static_cast<uint32_t>(m_heads.size());
    m_heads.push_back(head);
    Slot& slot = m_slots[at];
    slot.Hash = hash;
    slot.Key = stored;
    slot.First = index;
    ++m_keyCount;
}

uint32_t CandidateCollection::AddDetail(const CandidateDetail& detail)
{
    m_details.push_back(detail);
    return static_cast<uint32_t>(m_details.size() - 1);
}

// `last` must be the end of its chain; linking to an earlier head would cut off those behind it.
void CandidateCollection::AddVariant(uint32_t last, const Candidate& head)
{
    const auto index = static_cast<uint32_t>(m_heads.size());
    m_heads.push_back(head);
    m_heads[last].NextVariant = index;
}
