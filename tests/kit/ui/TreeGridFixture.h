/*
 * Fills a TreeGridStore with a three-level tree for the model and view tests: one expanded root,
 * collapsed groups below it and files below those. The constructor sets up columns and check
 * pictures first, then adds the groups through addGroup(), which tests can also call later to grow
 * the tree.
 */
#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <vector>

// A small tree like a search result: a root row with groups of files, the root expanded.
struct TreeGridFixture {
    explicit TreeGridFixture(int groups = 4, int filesPerGroup = 3)
    {
        // Column 0 counts here but is not shown, so 4 gives the three columns titled below.
        store.setColumnCount(4);
        store.column(1).title = QStringLiteral("Name");
        store.column(2).key = store.key(u"path");
        store.column(2).title = QStringLiteral("Path");
        store.column(3).key = store.key(u"anz");
        store.column(3).title = QStringLiteral("Count");
        store.levelStyle(1).checkPictures = {9, 7, 38};
        store.levelStyle(2).checkPictures = {9, 7, 38};
        root = store.addRow(NoRow, QStringLiteral("Result"));
        store.setExpanded(root, true);
        for (int g = 0; g < groups; ++g)
            addGroup(filesPerGroup);
    }

    // The name takes the number of groups added so far, so the first is "group 0". The "anz" cell
    // holds the count given here and is not updated by this fixture when files come or go.
    RowId addGroup(int files)
    {
        const RowId group = store.addRow(root, QStringLiteral("group %1").arg(groupRows.size()));
        store.setCell(group, u"anz", files);
        groupRows.push_back(group);
        for (int f = 0; f < files; ++f) {
            const RowId file = store.addRow(group, QStringLiteral("file %1.txt").arg(f));
            store.setCell(file, u"path", QStringLiteral("/data/folder %1").arg(f));
        }
        return group;
    }

    TreeGridStore store;
    RowId root = NoRow;
    // Keeps the ids of groups in the order they were added, including those a test has since
    // removed from the store.
    std::vector<RowId> groupRows;
};
