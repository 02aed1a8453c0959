#pragma once

#include <cstdint>
#include <vector>

// Prefix sums over non-negative weights with point updates, appends and "which position holds the
// n-th unit" in O(log n).
class Fenwick {
public:
    void assign(const std::vector<uint32_t>& weights)
    {
        m_tree.assign(weights.size() + 1, 0);
        for (size_t i = 1; i <= weights.size(); ++i) {
            m_tree[i] += weights[i - 1];
            const size_t up = i + (i & (~i + 1));
            if (up <= weights.size())
                m_tree[up] += m_tree[i];
        }
    }

    size_t size() const { return m_tree.empty() ? 0 : m_tree.size() - 1; }

    void append(uint32_t weight)
    {
        if (m_tree.empty())
            m_tree.push_back(0);
        const size_t index = m_tree.size();
        const size_t low = index & (~index + 1);
        m_tree.push_back(static_cast<uint32_t>(weight + prefix(index - 1) - prefix(index - low)));
    }

    void add(size_t position, int64_t delta)
    {
        for (size_t i = position + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] = static_cast<uint32_t>(static_cast<int64_t>(m_tree[i]) + delta);
    }

    // Sum of the weights before position.
    uint64_t prefix(size_t position) const
    {
        uint64_t sum = 0;
        for (size_t i = position; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

    // The position whose weight covers unit n (0-based): prefix(p) <= n < prefix(p + 1).
    size_t find(uint64_t n) const
    {
        size_t position = 0;
        size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (position + step < m_tree.size() && m_tree[position + step] <= n) {
                position += step;
                n -= m_tree[position];
            }
        }
        return position;
    }

private:
    std::vector<uint32_t> m_tree;  // 1-based
};
