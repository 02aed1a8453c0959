#pragma once

#include "tests/results/ResultRowsFixture.h"

#include <QStringList>

// A file of the fixture's result: its folder (for a member the archive file), name, tick and "id".
struct FixtureFile {
    const char* path;
    const char* name;
    bool ticked = false;
    const char* id = "";
    bool member = false;
};

// The result rows with groups of described files, ticked files counted as the rows count them.
class ResultListFixture : public ResultRowsFixture {
public:
    ResultListFixture() : ResultRowsFixture(false) {}

    RowId add(const std::vector<FixtureFile>& files)
    {
        const ResultCellKeys& k = rows.Keys();
        const RowId group = addGroup(std::vector<int64_t>(files.size(), 100));
        RowId file = grid.firstChild(group);
        for (const FixtureFile& f : files) {
            grid.setText(file, QString::fromUtf8(f.name));
            grid.setCell(file, k.path, QString::fromUtf8(f.path));
            grid.setCell(file, k.archiv, f.member ? 1 : 0);
            if (*f.id)
                grid.setCell(file, k.id, QString::fromUtf8(f.id));
            if (f.ticked)
                rows.File_Select(file, true);
            file = grid.nextSibling(file);
        }
        rows.Report_Set_Group_Checkbox_Image(group);
        return group;
    }

    // Each group as "name name ...", in grid order.
    QStringList groups() const
    {
        QStringList out;
        for (RowId group = grid.firstChild(root); group != NoRow; group = grid.nextSibling(group)) {
            QStringList names;
            for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file))
                names << grid.text(file).toText();
            out << names.join(u' ');
        }
        return out;
    }
};
