/*
 * Looks into a CStringCollection's private arrays and reports the first broken rule as text, or an
 * empty string if it finds none. Check first compares the storage sizes and the sentinel, then
 * goes through the order slots and counts the keyed entries, and finally walks the red-black tree.
 * Comparing that count with the number of nodes walked shows whether the tree holds the keyed
 * entries completely. The collection is read and not changed.
 */
#include "CStringCollectionProbe.h"

#include <QHash>
#include <set>

int32_t CStringCollectionProbe::Capacity(const CStringCollection& c)
{
    // Node 0 is the sentinel, so the usable room is one less than the array's size.
    return c.m_links.empty() ? 0 : static_cast<int32_t>(c.m_links.size()) - 1;
}

std::string CStringCollectionProbe::Check(const CStringCollection& c)
{
    if (c.m_links.empty())
        return c.m_count == 0 && c.m_root == 0 ? std::string() : "counted entries without storage";
    const auto& links = c.m_links;
    const auto& entries = c.m_entries;
    if (entries.size() != links.size())
        return "node arrays differ in size";
    const auto& sentinel = links[0];
    // Links with the value 0 mean no node, so node 0 must stay black and without links.
    if (sentinel.Red || sentinel.Left != 0 || sentinel.Right != 0 || sentinel.Parent != 0)
        return "sentinel changed";
    // Positions start at 1 and one slot behind the last is required: 3 entries need at least 5
    // slots.
    if (c.m_order.size() < static_cast<size_t>(c.m_count) + 2)
        return "no order slot behind the last entry";

    std::set<int32_t> seen;
    int32_t keyed = 0;
    for (int32_t slot = 1; slot <= c.m_count; ++slot) {
        const int32_t node = c.m_order[slot];
        // The range is tested before the number is used as an index; a failed insert means the
        // node was met before.
        if (node < 1 || node >= static_cast<int32_t>(links.size()) || !seen.insert(node).second)
            return "order slot " + std::to_string(slot) + " names a bad or repeated node";
        if (entries[node].Position != slot)
            return "node " + std::to_string(node) + " keeps a wrong position";
        if (!entries[node].Key.isEmpty())
            ++keyed;
        else if (links[node].Left || links[node].Right || links[node].Parent || c.m_root == node)
            return "keyless entry linked into the tree";
    }

    if (links[c.m_root].Red)
        return "red root";
    if (c.m_root != 0 && links[c.m_root].Parent != 0)
        return "root has a parent";

    // Walks a subtree whose keys must sort strictly between the nodes low and high (0: no bound);
    // gives its black height or a failure. With duplicates the bounds are inclusive: rotations may
    // move a key equal to a node's into its left subtree.
    std::string failure;
    int32_t visited = 0;
    // Unique keys must differ from their bounds by at least 1 in Order's result, while duplicates
    // may give 0.
    const int slack = c.m_allowDuplicate ? 0 : 1;
    const auto walk = [&](auto&& self, int32_t node, int32_t low, int32_t high) -> int {
        if (node == 0)
            return 1;
        ++visited;
        // This limit ends the recursion when links form a loop.
        if (visited > c.m_count) {
            failure = "tree has a cycle or more nodes than entries";
            return 0;
        }
        const auto& link = links[node];
        const auto& entry = entries[node];
        if (entry.Position == 0 || entry.Key.isEmpty()) {
            failure = "tree node " + std::to_string(node) + " is not a keyed entry";
            return 0;
        }
        // Order works from the stored hash and lowered key, so these must match the key first.
        if (entry.LoweredKey != entry.Key.toLower() || link.Hash != qHash(entry.LoweredKey)) {
            failure = "stale lowered key or hash";
            return 0;
        }
        const CStringCollection::Probe probe{link.Hash, c.CompareKey(entry)};
        if ((low && c.Order(probe, low) < slack) || (high && c.Order(probe, high) > -slack)) {
            failure = "tree order broken at node " + std::to_string(node);
            return 0;
        }
        for (const int32_t child : {link.Left, link.Right}) {
            if (child == 0)
                continue;
            if (links[child].Parent != node) {
                failure = "wrong parent link at node " + std::to_string(child);
                return 0;
            }
            if (link.Red && links[child].Red) {
                failure = "red node with a red child";
                return 0;
            }
        }
        // This node becomes the upper bound on its left and the lower bound on its right.
        const int left = self(self, link.Left, low, node);
        if (!failure.empty())
            return 0;
        const int right = self(self, link.Right, node, high);
        if (!failure.empty())
            return 0;
        if (left != right) {
            failure = "black heights differ below node " + std::to_string(node);
            return 0;
        }
        // An empty link counts 1, so a single black node gives 2; 0 is left to mark failure.
        return left + (link.Red ? 0 : 1);
    };
    walk(walk, c.m_root, 0, 0);
    if (!failure.empty())
        return failure;
    if (visited != keyed)
        return "tree holds " + std::to_string(visited) + " nodes for " + std::to_string(keyed) + " keyed entries";
    return {};
}
