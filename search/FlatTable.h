#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Mixes a number's bits over the whole word (the finaliser of SplitMix64).
inline uint64_t FlatHash(uint64_t value)
{
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ULL;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// A hash map from a small key to a small value, open addressing with linear probing: a look-up
// usually touches one slot, where a node-based map touches a bucket and one or two nodes, which
// counts once the grouping's indexes hold hundreds of thousands of heads. Key needs == and a free
// function `uint64_t FlatHash(const Key&)` that mixes all its bits.
template <class Key, class Value>
class FlatTable {
public:
    // The value of `key`, or nullptr. Valid until the next Insert.
    Value* Find(const Key& key)
    {
        if (m_slots.empty())
            return nullptr;
        Slot& slot = m_slots[SlotOf(key)];
        return slot.Used ? &slot.Data : nullptr;
    }

    // The value of `key`, value-initialised when the key is new (then true). Valid until the next Insert.
    std::pair<Value*, bool> Insert(const Key& key)
    {
        if ((m_count + 1) * 10 > m_slots.size() * 7)
            Grow(m_slots.empty() ? 16 : m_slots.size() * 2);
        Slot& slot = m_slots[SlotOf(key)];
        if (slot.Used)
            return {&slot.Data, false};
        slot = {key, Value{}, true};
        ++m_count;
        return {&slot.Data, true};
    }

    // Removes `key`; false when it was not there. The later slots of its probe run that may take the
    // freed slot move back into it, so no look-up stops short at a gap.
    bool Erase(const Key& key)
    {
        if (m_slots.empty())
            return false;
        size_t hole = SlotOf(key);
        if (!m_slots[hole].Used)
            return false;
        const size_t count = m_slots.size();
        for (size_t at = NextOf(hole); m_slots[at].Used; at = NextOf(at)) {
            const size_t home = HomeOf(m_slots[at].Id);
            if ((at + count - home) % count >= (at + count - hole) % count) {
                m_slots[hole] = std::move(m_slots[at]);
                hole = at;
            }
        }
        m_slots[hole] = Slot{};
        --m_count;
        return true;
    }

private:
    struct Slot {
        Key Id{};
        Value Data{};
        bool Used = false;
    };

    size_t HomeOf(const Key& key) const
    {
        return static_cast<size_t>((static_cast<unsigned __int128>(FlatHash(key)) * m_slots.size()) >> 64);
    }
    size_t NextOf(size_t at) const { return at + 1 == m_slots.size() ? 0 : at + 1; }

    // The key's slot, or the free slot it would take.
    size_t SlotOf(const Key& key) const
    {
        for (size_t at = HomeOf(key);; at = NextOf(at)) {
            if (!m_slots[at].Used || m_slots[at].Id == key)
                return at;
        }
    }

    void Grow(size_t slotCount)
    {
        std::vector<Slot> old(slotCount);
        old.swap(m_slots);
        for (Slot& slot : old) {
            if (slot.Used)
                m_slots[SlotOf(slot.Id)] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;  // at most 7/10 full
    size_t m_count = 0;
};
