#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>

// A folder's place in the depth-first walk of one source folder: the listing indices from the source
// folder down. Earlier places compare less, and a folder comes before everything below it, so work
// done in this order is done in the order the walk needs it. Below MaxDepth levels a place keeps its
// ancestor's: deeper places compare equal.
class WalkPosition {
public:
    WalkPosition Below(uint32_t index) const
    {
        WalkPosition below = *this;
        if (below.m_depth < MaxDepth)
            below.m_indices[below.m_depth++] = index;
        return below;
    }

    friend std::strong_ordering operator<=>(const WalkPosition& a, const WalkPosition& b)
    {
        return std::lexicographical_compare_three_way(a.m_indices.begin(), a.m_indices.begin() + a.m_depth,
                                                      b.m_indices.begin(), b.m_indices.begin() + b.m_depth);
    }
    friend bool operator==(const WalkPosition& a, const WalkPosition& b) { return (a <=> b) == 0; }

private:
    static constexpr uint32_t MaxDepth = 15;
    std::array<uint32_t, MaxDepth> m_indices{};
    uint32_t m_depth = 0;
};
