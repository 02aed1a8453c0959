/*
 * Builds a fixed tree of six rows: a root, an expanded group with two files and a collapsed group
 * with one. The constructor works from the top down, because addGroup hangs its row under the root
 * member and addFile under the group it is given; special cells are set afterwards. RowsInOrder
 * lists a store by position, so two trees can be compared row by row. Tests also pick rows by
 * their position, which makes the order of the calls part of the fixture.
 */
#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <vector>

// A small result tree with everything a row can carry: a collapsed group, an archive member, bold
// and colours, texts with a quote, a line break and a lone surrogate, numbers, fractions and dates.
struct ResultTree {
    ResultTree()
    {
        root = grid.addRow(NoRow, QStringLiteral("Suchergebnis"));
        grid.setBold(root, true);
        grid.setForeColor(root, 0x9D425D);
        grid.setExpanded(root, true);
        grid.setCell(root, u"anz", 3);
        grid.setCell(root, u"size", int64_t{9'000'000'000});

        // The size is above 4,294,967,296, so a value cut to 32 bits would come back changed.
        open = addGroup(QStringLiteral("Foto"), 2, int64_t{4'500'000'000}, true);
        grid.setCheck(open, 2);
        grid.setCell(open, u"Sel", 1);
        addFile(open, QStringLiteral("Foto \"neu\".jpg"), QStringLiteral("/home/anna/Bil\nder"), true);
        const RowId member = addFile(open, QStringLiteral("Foto.jpg"), QStringLiteral("/home/anna/a.zip"), false);
        // Replaces the 0 that addFile has just stored.
        grid.setCell(member, u"archiv", 1);
        grid.setCell(member, u"pathA", QStringLiteral("Urlaub/2024"));
        grid.setCell(member, u"tmppath", QStringLiteral("/tmp/ZXtemp/1/Foto.jpg"));
        grid.setForeColor(member, 0xCF3603);

        closed = addGroup(QStringLiteral("Brief"), 1, 12, false);
        grid.setCell(closed, u"date", CellValue::fromDateMs(1'700'000'000'000));
        grid.setCell(closed, u"sizeG", 12.5);
        const RowId odd = addFile(closed, QStringLiteral("Brief") + QChar(0xDC80) + QStringLiteral(".txt"), QStringLiteral("/"), false);
        grid.setCell(odd, u"owner", QStringLiteral("anna"));
        grid.setCell(odd, u"hardlinks", 2);
    }

    RowId addGroup(const QString& text, int files, int64_t size, bool expanded)
    {
        const RowId group = grid.addRow(root, text);
        grid.setBold(group, true);
        grid.setBackColor(group, 0xF9F9EB);
        grid.setCell(group, u"anz", files);
        grid.setCell(group, u"size", size);
        grid.setExpanded(group, expanded);
        return group;
    }

    RowId addFile(RowId group, const QString& name, const QString& folder, bool checked)
    {
        const RowId file = grid.addRow(group, name);
        grid.setCell(file, u"path", folder);
        grid.setCell(file, u"archiv", 0);
        grid.setCell(file, u"date", CellValue::fromDateMs(1'600'000'000'000));
        grid.setCell(file, u"attr2", QStringLiteral("A"));
        // Check, colour and bold are set together, so a checked file differs from an unchecked one
        // in three separate properties that must survive a round trip.
        if (checked) {
            grid.setCheck(file, 1);
            grid.setBackColor(file, 0xC0FFC0);
            grid.setBold(file, true);
        }
        return file;
    }

    TreeGridStore grid;
    RowId root = NoRow;
    RowId open = NoRow;
    RowId closed = NoRow;
};

// Every row of the store in tree order.
inline std::vector<RowId> RowsInOrder(TreeGridStore& grid)
{
    std::vector<RowId> rows;
    // Has to come before rowAt, which finds rows by number. Rows inside a collapsed group are
    // numbered too, so the list covers the whole store.
    grid.setDefaultNumbering();
    for (int64_t n = 0; n < grid.rowCount(); ++n)
        rows.push_back(grid.rowAt(n));
    return rows;
}
