/*
 * Stores texts in large character blocks and hands out small ids for them. Interning hashes the
 * text, probes the slot table for an equal one and, if there is none, copies the characters into
 * the last block, adds an entry and fills the free slot the probe ended on. Reading goes the other
 * way, from id to entry to block and offset. Blocks are not moved or freed before clear(), so
 * entries can keep packed places.
 */
#include "kit/StringPool.h"

#include <QLatin1StringView>
#include <cstring>
#include <stdexcept>

namespace {

uint64_t mix(uint64_t a, uint64_t b)
{
    // The upper half of the 128-bit product is folded into the lower, so high input bits also
    // reach the low bits that choose a slot.
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// Four UTF-16 units at a time: the multiply chain, not the characters, bounds interning.
uint32_t hashText(QStringView text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.utf16());
    size_t size = static_cast<size_t>(text.size()) * sizeof(char16_t);
    // The byte count is part of the seed, so a short text and the same text followed by a null
    // character start from different states although their padded words are equal.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
    for (; size >= 8; size -= 8, bytes += 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        hash = mix(hash ^ word, 0xA0761D6478BD642Full);
    }
    if (size > 0) {
        // The last eight bytes, overlapping the ones already mixed, spare a copy of a ragged length.
        uint64_t word = 0;
        // With five units, ten bytes, one round leaves two bytes and this load takes units 1 to 4.
        // Below four units there are no eight bytes to reach back over, so the rest is copied into
        // a zeroed word.
        if (text.size() >= 4)
            std::memcpy(&word, bytes + size - 8, 8);
        else
            std::memcpy(&word, bytes, size);
        hash = mix(hash ^ word, 0xE7037ED1A0B428DBull);
    }
    return static_cast<uint32_t>(mix(hash, 0x8EBC6AF09C88C6E3ull));
}

bool fitsLatin1(QStringView text)
{
    // Without an early exit, so that the loop runs on vector registers.
    const char16_t* units = text.utf16();
    // A unit above 0xFF sets a bit above the low eight, and OR never clears it again.
    char16_t all = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        all |= units[i];
    return all <= 0xFF;
}

}  // namespace

StringPool::StringPool()
{
    clear();
}

void StringPool::clear()
{
    m_blocks.clear();
    m_blockSizes.clear();
    m_used = 0;
    m_entries.clear();
    // The table size must stay a power of two, because hash & (size - 1) picks the slot.
    m_slots.assign(64, 0);
    // The empty text must be the first entry, since emptyId() returns 0. Its place is block 0,
    // offset 0, so the first block has to exist even though no byte of it is used.
    m_entries.push_back(Entry{0, 0});
    // Nothing reads a block's bytes before a text is written there.
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(BlockBytes));
    m_blockSizes.push_back(BlockBytes);
    const uint32_t hash = hashText(QStringView());
    m_slots[hash & (m_slots.size() - 1)] = (uint64_t{hash} << 32) | 1;
}

bool StringPool::equals(const Entry& entry, QStringView text) const
{
    if (entry.length() != static_cast<uint32_t>(text.size()))
        return false;
    // Whether an entry is wide follows from its characters alone, so equal texts are stored in the
    // same form and a wide entry can be compared as raw bytes.
    if (entry.wide())
        return std::memcmp(data(entry), text.utf16(), text.size() * sizeof(char16_t)) == 0;
    return QLatin1StringView(data(entry), text.size()) == text;
}

char* StringPool::reserve(size_t bytes, size_t alignment, uint32_t& place)
{
    // Rounds up to the alignment, a power of two: 5 used bytes and alignment 2 give offset 6.
    size_t offset = (m_used + alignment - 1) & ~(alignment - 1);
    if (offset + bytes > m_blockSizes.back()) {
        const size_t size = std::max(BlockBytes, bytes);
        // The block number has the 12 bits left beside the 20-bit offset, which allows 4096
        // blocks.
        if (m_blocks.size() >= (size_t{1} << (32 - OffsetBits)))
            throw std::length_error("StringPool: text storage is full");
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_blockSizes.push_back(size);
        offset = 0;
    }
    m_used = offset + bytes;
    // A block larger than the standard size holds one text only, at offset 0.
    place = static_cast<uint32_t>(((m_blocks.size() - 1) << OffsetBits) | offset);
    return m_blocks.back().get() + offset;
}

StringPool::Id StringPool::intern(QStringView text)
{
    const size_t mask = m_slots.size() - 1;
    const uint32_t hash = hashText(text);
    size_t slot = hash & mask;
    while (m_slots[slot] != 0) {
        const uint64_t entry = m_slots[slot];
        // The low word is id + 1 and not zero here, so subtracting 1 never borrows from the hash
        // above it.
        const auto id = static_cast<Id>(entry - 1);
        if ((entry >> 32) == hash && equals(m_entries[id], text))
            return id;
        slot = (slot + 1) & mask;
    }
    if (text.size() >= 0x7FFFFFFF || m_entries.size() >= 0xFFFFFFFEu)
        throw std::length_error("StringPool: text too long or too many texts");

    // The characters are stored before the entry and slot are written, so running out of blocks
    // throws without leaving an id that points at nothing.
    const bool wide = !fitsLatin1(text);
    Entry entry{0, static_cast<uint32_t>(text.size()) | (wide ? 0x80000000u : 0u)};
    if (wide) {
        char* target = reserve(text.size() * sizeof(char16_t), alignof(char16_t), entry.place);
        std::memcpy(target, text.utf16(), text.size() * sizeof(char16_t));
    } else {
        char* target = reserve(text.size(), 1, entry.place);
        const char16_t* source = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i)
            target[i] = static_cast<char>(source[i]);
    }
    const Id id = static_cast<Id>(m_entries.size());
    m_entries.push_back(entry);
    m_slots[slot] = (uint64_t{hash} << 32) | (uint64_t{id} + 1);
    // Growing above three quarters full keeps free slots in the table, without which the probe for
    // a new text would never end. The 49th entry doubles the first 64 slots. This comes after the
    // slot is filled, because its index fits the old table.
    if (m_entries.size() * 4 > m_slots.size() * 3)
        grow();
    return id;
}

void StringPool::grow()
{
    std::vector<uint64_t> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (const uint64_t entry : m_slots) {
        if (entry == 0)
            continue;
        // The stored texts are all different, so finding a free slot is enough and no characters
        // are compared.
        size_t slot = (entry >> 32) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = entry;
    }
    m_slots.swap(table);
}

const StringPool::Entry& StringPool::entry(Id id) const
{
    if (id >= m_entries.size())
        throw std::out_of_range("StringPool: no such text");
    return m_entries[id];
}

QString StringPool::text(Id id) const
{
    const Entry& entry = this->entry(id);
    if (entry.wide())
        return QString(reinterpret_cast<const QChar*>(data(entry)), entry.length());
    return QString::fromLatin1(data(entry), entry.length());
}

QStringView StringPool::view(Id id, QString& scratch) const
{
    const Entry& entry = this->entry(id);
    // A wide text's view points into the pool and ends with clear(). A Latin-1 text's view points
    // into scratch, so it also ends when scratch is changed or destroyed.
    if (entry.wide())
        return QStringView(reinterpret_cast<const char16_t*>(data(entry)), entry.length());
    // Qt widens Latin-1 with vector instructions, into scratch's own room when it has enough.
    scratch = QLatin1StringView(data(entry), entry.length());
    return QStringView(scratch);
}

size_t StringPool::bytesReserved() const
{
    size_t bytes = m_entries.bytesReserved() + m_slots.capacity() * sizeof(uint64_t);
    for (const size_t size : m_blockSizes)
        bytes += size;
    return bytes;
}
