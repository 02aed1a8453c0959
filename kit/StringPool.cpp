#include "kit/StringPool.h"

#include <QLatin1StringView>
#include <cstring>
#include <stdexcept>

namespace {

// Over UTF-16 units or Latin-1 bytes alike: a text hashes the same in either form.
template <class Unit>
uint64_t hashUnits(const Unit* units, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<uint16_t>(units[i])) * 1099511628211ull;
    // Finalising mix, so that texts differing only near their end spread over the table.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 33);
}

uint64_t hashText(QStringView text)
{
    return hashUnits(text.utf16(), static_cast<size_t>(text.size()));
}

bool fitsLatin1(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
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
    m_tags.clear();
    m_slots.assign(64, 0);
    m_entries.push_back(Entry{0, 0});
    m_blocks.push_back(std::make_unique<char[]>(BlockBytes));
    m_blockSizes.push_back(BlockBytes);
    const uint64_t hash = hashText(QStringView());
    m_tags.push_back(static_cast<uint8_t>(hash >> 56));
    m_slots[hash & (m_slots.size() - 1)] = 1;
}

bool StringPool::equals(const Entry& entry, QStringView text) const
{
    if (entry.length() != static_cast<uint32_t>(text.size()))
        return false;
    if (entry.wide())
        return std::memcmp(data(entry), text.utf16(), text.size() * sizeof(char16_t)) == 0;
    return QLatin1StringView(data(entry), text.size()) == text;
}

char* StringPool::reserve(size_t bytes, size_t alignment, uint32_t& place)
{
    size_t offset = (m_used + alignment - 1) & ~(alignment - 1);
    if (offset + bytes > m_blockSizes.back()) {
        const size_t size = std::max(BlockBytes, bytes);
        if (m_blocks.size() >= (size_t{1} << (32 - OffsetBits)))
            throw std::length_error("StringPool: text storage is full");
        m_blocks.push_back(std::make_unique<char[]>(size));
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
    const uint64_t hash = hashText(text);
    const auto tag = static_cast<uint8_t>(hash >> 56);
    size_t slot = hash & mask;
    while (m_slots[slot] != 0) {
        const Id id = m_slots[slot] - 1;
        if (m_tags[id] == tag && equals(m_entries[id], text))
            return id;
        slot = (slot + 1) & mask;
    }
    if (text.size() >= 0x7FFFFFFF || m_entries.size() >= 0xFFFFFFFEu)
        throw std::length_error("StringPool: text too long or too many texts");

    const bool wide = !fitsLatin1(text);
    Entry entry{0, static_cast<uint32_t>(text.size()) | (wide ? 0x80000000u : 0u)};
    if (wide) {
        char* target = reserve(text.size() * sizeof(char16_t), alignof(char16_t), entry.place);
        std::memcpy(target, text.utf16(), text.size() * sizeof(char16_t));
    } else {
        char* target = reserve(text.size(), 1, entry.place);
        for (qsizetype i = 0; i < text.size(); ++i)
            target[i] = static_cast<char>(text[i].unicode());
    }
    const Id id = static_cast<Id>(m_entries.size());
    m_entries.push_back(entry);
    m_tags.push_back(tag);
    m_slots[slot] = id + 1;
    if (m_entries.size() * 4 > m_slots.size() * 3)
        grow();
    return id;
}

void StringPool::grow()
{
    std::vector<Id> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (Id id = 0; id < m_entries.size(); ++id) {
        const Entry& e = m_entries[id];
        // Latin-1 texts are hashed as they lie, without widening them first.
        const uint64_t hash = e.wide() ? hashUnits(reinterpret_cast<const char16_t*>(data(e)), e.length())
                                       : hashUnits(reinterpret_cast<const uint8_t*>(data(e)), e.length());
        size_t slot = hash & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = id + 1;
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
    if (entry.wide())
        return QStringView(reinterpret_cast<const char16_t*>(data(entry)), entry.length());
    scratch.resize(entry.length());
    const char* source = data(entry);
    QChar* target = scratch.data();
    for (uint32_t i = 0; i < entry.length(); ++i)
        target[i] = QChar(static_cast<uchar>(source[i]));
    return QStringView(scratch);
}

size_t StringPool::bytesReserved() const
{
    size_t bytes = m_entries.bytesReserved() + m_tags.bytesReserved() + m_slots.capacity() * sizeof(Id);
    for (const size_t size : m_blockSizes)
        bytes += size;
    return bytes;
}
