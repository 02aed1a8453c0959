#pragma once

#include <cstdint>
#include <vector>

// The capacity after one growth step: round(top × factor), halves to the even neighbour, and at
// least one more than before so that a factor too close to 1 cannot stall the growth.
int32_t GrownCapacity(int32_t top, double factor);

// The free list of node numbers of a CStringCollection. A freed number is handed out again first;
// when none is free the list grows by its growth factor and chains the new numbers in ascending order.
class CNode {
public:
    void Init(int32_t InitialAllocVal, float GrowthFactorVal);
    int32_t Alloc();
    void Free(int32_t node);

private:
    std::vector<int32_t> m_next;  // 1-based: the free number after this one, 0 at the end of the chain
    int32_t m_head = 0;
    float m_growthFactor = 1.5f;
};
