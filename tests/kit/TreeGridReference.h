/*
 * Models a tree of rows in the simplest way, as a yardstick for the faster store. Nodes sit in a
 * map by id, and each holds its children's ids in order, with the top rows in a list of their own.
 * Nothing is cached: orders, depths and highlighted rows are worked out by walking the tree at
 * each call.
 */
#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <algorithm>
#include <map>
#include <vector>

// The plain model the store is checked against: nested vectors, every answer by walking them.
class TreeGridReference {
public:
    struct Node {
        RowId parent = NoRow;
        std::vector<RowId> children;
        QString text;
        int64_t value = 0;
        bool expanded = false;
        bool highlighted = false;
    };

    // Ids count up from 0 and are never reused, even after a removal. The parent must be NoRow or
    // a living row, since operator[] would create a blank node for an unknown id.
    RowId add(RowId parent, const QString& text, int64_t value)
    {
        const RowId id = m_next++;
        m_nodes[id] = Node{parent, {}, text, value};
        (parent == NoRow ? m_top : m_nodes[parent].children).push_back(id);
        return id;
    }

    // Unlinks the row from its siblings before the subtree is erased, because the parent is read
    // from the node. The id must belong to a living row.
    void remove(RowId id)
    {
        auto& siblings = childrenOf(m_nodes[id].parent);
        siblings.erase(std::find(siblings.begin(), siblings.end(), id));
        drop(id);
    }

    void sortByValue(RowId parent, bool descending)
    {
        auto& list = childrenOf(parent);
        // Stable, so equal values keep their order: 3, 1, 3 sorted descending puts the earlier 3
        // first.
        std::stable_sort(list.begin(), list.end(), [&](RowId a, RowId b) {
            return descending ? m_nodes[a].value > m_nodes[b].value : m_nodes[a].value < m_nodes[b].value;
        });
    }

    // Keeps no current row; it only models the side effect that all ancestors open. The row's own
    // expanded flag stays as it was.
    void setCurrent(RowId id)
    {
        for (RowId up = m_nodes[id].parent; up != NoRow; up = m_nodes[up].parent)
            m_nodes[up].expanded = true;
    }

    std::vector<RowId> treeOrder(bool visibleOnly) const
    {
        std::vector<RowId> order;
        walk(m_top, visibleOnly, order);
        return order;
    }

    // Includes highlighted rows hidden below a collapsed parent.
    std::vector<RowId> highlightedRows() const
    {
        std::vector<RowId> rows;
        for (const RowId id : treeOrder(false))
            if (m_nodes.at(id).highlighted)
                rows.push_back(id);
        return rows;
    }

    std::vector<RowId>& childrenOf(RowId parent) { return parent == NoRow ? m_top : m_nodes[parent].children; }
    Node& node(RowId id) { return m_nodes.at(id); }
    bool alive(RowId id) const { return m_nodes.count(id) != 0; }
    // In ascending id order, which is the order of creation and not that of the tree.
    std::vector<RowId> liveIds() const
    {
        std::vector<RowId> ids;
        for (const auto& [id, node] : m_nodes)
            ids.push_back(id);
        return ids;
    }
    int depth(RowId id) const
    {
        int level = 0;
        for (RowId up = m_nodes.at(id).parent; up != NoRow; up = m_nodes.at(up).parent)
            ++level;
        return level;
    }

private:
    void drop(RowId id)
    {
        // Children go first, as erasing the node would destroy the list being walked.
        for (const RowId child : m_nodes[id].children)
            drop(child);
        m_nodes.erase(id);
    }

    void walk(const std::vector<RowId>& list, bool visibleOnly, std::vector<RowId>& order) const
    {
        for (const RowId id : list) {
            // A row is added before its expanded flag is looked at, so a collapsed row is still
            // listed and only its descendants are left out.
            order.push_back(id);
            const Node& node = m_nodes.at(id);
            if (!visibleOnly || node.expanded)
                walk(node.children, visibleOnly, order);
        }
    }

    std::map<RowId, Node> m_nodes;
    std::vector<RowId> m_top;
    RowId m_next = 0;
};
