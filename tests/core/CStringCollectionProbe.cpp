#include "CStringCollectionProbe.h"

#include <set>

int32_t CStringCollectionProbe::Capacity(const CStringCollection& c)
{
    return c.m_nodes.empty() ? 0 : static_cast<int32_t>(c.m_nodes.size()) - 1;
}


std::string CStringCollectionProbe::Check(const CStringCollection& c)
{
    if (c.m_nodes.empty())
        return c.m_count == 0 && c.m_root == 0 ? std::string() : "counted entries without storage";
    const auto& nodes = c.m_nodes;
    const auto& sentinel = nodes[0];
    if (sentinel.Red || sentinel.Left != 0 || sentinel.Right != 0 || sentinel.Parent != 0)
        return "sentinel changed";
    if (c.m_order.size() < static_cast<size_t>(c.m_count) + 2)
        return "no order slot behind the last entry";

    std::set<int32_t> seen;
    int32_t keyed = 0;
    for (int32_t slot = 1; slot <= c.m_count; ++slot) {
        const int32_t node = c.m_order[slot];
        if (node < 1 || node >= static_cast<int32_t>(nodes.size()) || !seen.insert(node).second)
            return "order slot " + std::to_string(slot) + " names a bad or repeated node";
        if (nodes[node].Position != slot)
            return "node " + std::to_string(node) + " keeps a wrong position";
        if (!nodes[node].Key.isEmpty())
            ++keyed;
        else if (nodes[node].Left || nodes[node].Right || nodes[node].Parent || c.m_root == node)
            return "keyless entry linked into the tree";
    }

    if (nodes[c.m_root].Red)
        return "red root";
    if (c.m_root != 0 && nodes[c.m_root].Parent != 0)
        return "root has a parent";

    // Walks a subtree whose keys must lie strictly between low and high; gives its black height or
    // a failure. With duplicates the bounds are inclusive: rotations may move a key equal to a
    // node's into its left subtree.
    std::string failure;
    int32_t visited = 0;
    const auto walk = [&](auto&& self, int32_t node, const QString* low, const QString* high) -> int {
        if (node == 0)
            return 1;
        ++visited;
        if (visited > c.m_count) {
            failure = "tree has a cycle or more nodes than entries";
            return 0;
        }
        const auto& n = nodes[node];
        if (n.Position == 0 || n.Key.isEmpty()) {
            failure = "tree node " + std::to_string(node) + " is not a keyed entry";
            return 0;
        }
        if (n.LoweredKey != n.Key.toLower()) {
            failure = "stale lowered key";
            return 0;
        }
        const QString& key = c.CompareKey(n);
        const int slack = c.m_allowDuplicate ? 0 : 1;
        if ((low && key.compare(*low) < slack) || (high && key.compare(*high) > -slack)) {
            failure = "tree order broken at node " + std::to_string(node);
            return 0;
        }
        for (const int32_t child : {n.Left, n.Right}) {
            if (child == 0)
                continue;
            if (nodes[child].Parent != node) {
                failure = "wrong parent link at node " + std::to_string(child);
                return 0;
            }
            if (n.Red && nodes[child].Red) {
                failure = "red node with a red child";
                return 0;
            }
        }
        const int left = self(self, n.Left, low, &key);
        if (!failure.empty())
            return 0;
        const int right = self(self, n.Right, &key, high);
        if (!failure.empty())
            return 0;
        if (left != right) {
            failure = "black heights differ below node " + std::to_string(node);
            return 0;
        }
        return left + (n.Red ? 0 : 1);
    };
    walk(walk, c.m_root, nullptr, nullptr);
    if (!failure.empty())
        return failure;
    if (visited != keyed)
        return "tree holds " + std::to_string(visited) + " nodes for " + std::to_string(keyed) + " keyed entries";
    return {};
}
