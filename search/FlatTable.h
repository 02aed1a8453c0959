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

private:
    struct Slot {
        Key Id{};
        Value Data{};
        bool Used = false;
    };

    // The key's slot, or the free slot it would take.
    size_t SlotOf(const Key& key) const
    {
        const auto home = static_cast<size_t>((static_cast<unsigned __int128>(FlatHash(key)) * m_slots.size()) >> 64);
        for (size_t at = home;; at = at + 1 == m_slots.size() ? 0 : at + 1) {
            if (!m_slots[at].Used || m_slots[at].Id == key)
                return at;
        }
    }

    void Grow(size_t slotCount)
    {
        std::vector<Slot> old(slotCount);
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.Used)
                m_slots[SlotOf(slot.Id)] = slot;
        }
    }

    std::vector<Slot> m_slots;  // at most 7/10 full
    size_t m_count = 0;
};
