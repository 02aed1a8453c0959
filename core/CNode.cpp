/*
 * Chains free numbers through m_next, with m_head as the top of a stack. Init has to run first, as
 * it sizes the array; slot 0 stays unused so that 0 can mean none.
 */
#include "core/CNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t GrownCapacity(int32_t top, double factor)
{
    const double grown = std::nearbyint(static_cast<double>(top) * factor);
    const double limit = std::numeric_limits<int32_t>::max();
    // With factor 1.2, 10 grows to 12, but 1 rounds back to 1 and so becomes 2.
    return grown > top ? static_cast<int32_t>(std::min(grown, limit)) : top + 1;
}

void CNode::Init(int32_t InitialAllocVal, float GrowthFactorVal)
{
    m_growthFactor = GrowthFactorVal;
    m_next.assign(static_cast<size_t>(InitialAllocVal) + 1, 0);
    for (int32_t i = 1; i < InitialAllocVal; ++i)
        m_next[i] = i + 1;
    m_head = InitialAllocVal > 0 ? 1 : 0;
}

int32_t CNode::Alloc()
{
    if (m_head == 0) {
        const auto oldTop = static_cast<int32_t>(m_next.size()) - 1;
        const int32_t newTop = GrownCapacity(oldTop, m_growthFactor);
        m_next.resize(static_cast<size_t>(newTop) + 1);
        for (int32_t i = oldTop + 1; i < newTop; ++i)
            m_next[i] = i + 1;
        m_next[newTop] = 0;
        m_head = oldTop + 1;
    }
    const int32_t node = m_head;
    m_head = m_next[node];
    return node;
}

void CNode::Free(int32_t node)
{
    // Each number may be freed only once per Alloc, or the chain would loop.
    m_next[node] = m_head;
    m_head = node;
}
