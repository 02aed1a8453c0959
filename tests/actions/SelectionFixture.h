/*
 * Supplies the selection tests with a result grid, a way to read its checks, and scripted answers
 * for the questions a rule may ask. Tests describe files as FileSpec, add them in groups, run a
 * rule on f.rows and compare checks() with digits. checkInvariants recounts the whole grid and
 * compares it with the counters kept along the way. It also expects the busy state to be over, so
 * it belongs after a rule and not inside a yield callback.
 */
#pragma once

#include "actions/SelectionPrompts.h"
#include "tests/results/ResultRowsFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QDateTime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// One file row of a fixture group.
struct FileSpec {
    // Name and folder are required. The rest is given by position, so a prior check needs size and
    // date in front of it, with std::nullopt for no date: {"b.log", "/n", 2, std::nullopt, true}.
    FileSpec(QString name, QString folder, int64_t size = 1, std::optional<QDateTime> date = std::nullopt,
             bool checked = false, int archiv = 0)
        : name(std::move(name)), folder(std::move(folder)), size(size), date(std::move(date)), checked(checked),
          archiv(archiv)
    {
    }
    QString name;
    QString folder;  // "path": the folder, or the archive's path for a member
    int64_t size;
    std::optional<QDateTime> date;
    bool checked;
    // The tests set 1 for an archive member and 0 for a plain file.
    int archiv;
};

inline QDateTime Day(int year, int month, int day)
{
    // Noon in UTC, so the order of two days does not depend on the local time zone.
    return QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC);
}

// A result grid of given files with their prior checks made the way the window makes them.
class SelectionFixture {
public:
    // The colour for checked files must differ from ResultRows::White, or checkInvariants could
    // not tell the two looks apart.
    explicit SelectionFixture(bool fileRowSize = true) : f(fileRowSize) { f.rows.m_SelectedColor = 0xC0FFC0; }

    RowId addGroup(const std::vector<FileSpec>& files)
    {
        std::vector<int64_t> sizes;
        for (const FileSpec& spec : files)
            sizes.push_back(spec.size);
        // Creates one file row for each size in the given order, which lets the loop below walk
        // specs and rows side by side.
        const RowId group = f.addGroup(sizes);
        const ResultCellKeys& k = f.rows.Keys();
        RowId file = f.grid.firstChild(group);
        for (const FileSpec& spec : files) {
            f.grid.setText(file, spec.name);
            f.grid.setCell(file, k.path, spec.folder);
            f.grid.setCell(file, k.archiv, spec.archiv);
            // Without a date the cell is not written at all, which is the case the date rules have
            // to cope with.
            if (spec.date)
                f.grid.setCell(file, k.date, *spec.date);
            if (spec.checked)
                f.rows.File_Select(file, true);
            file = f.grid.nextSibling(file);
        }
        // Done after the last file, because the group's check value depends on all of them.
        f.rows.Report_Set_Group_Checkbox_Image(group);
        return group;
    }

    // Each group's file checks as digits, groups apart by blanks: "101 0 011".
    std::string checks() const
    {
        std::string text;
        for (RowId group = f.grid.firstChild(f.root); group != NoRow; group = f.grid.nextSibling(group)) {
            if (!text.empty())
                text += ' ';
            // Any check value other than 1 is printed as 0.
            for (RowId file = f.grid.firstChild(group); file != NoRow; file = f.grid.nextSibling(file))
                text += f.grid.check(file) == 1 ? '1' : '0';
        }
        return text;
    }

    // The group and file rows in display order.
    std::vector<RowId> rowsInOrder() const
    {
        // The root row is not part of the list, so index 0 is the first group row.
        std::vector<RowId> rows;
        for (RowId group = f.grid.firstChild(f.root); group != NoRow; group = f.grid.nextSibling(group)) {
            rows.push_back(group);
            for (RowId file = f.grid.firstChild(group); file != NoRow; file = f.grid.nextSibling(file))
                rows.push_back(file);
        }
        return rows;
    }

    // The counters, every group's "Sel" and check value and every file's looks against a recount.
    void checkInvariants() const
    {
        const ResultRows& rows = f.rows;
        const ResultCellKeys& k = rows.Keys();
        int64_t files = 0, bytes = 0, checked = 0, checkedBytes = 0;
        for (RowId group = f.grid.firstChild(f.root); group != NoRow; group = f.grid.nextSibling(group)) {
            int64_t groupChecked = 0;
            const int64_t count = f.grid.childCount(group);
            for (RowId file = f.grid.firstChild(group); file != NoRow; file = f.grid.nextSibling(file)) {
                // Asks the rows for the size instead of reading a cell, so the recount also covers
                // fixtures built with fileRowSize false.
                const int64_t size = rows.File_GetSize(file);
                ++files;
                bytes += size;
                const bool isChecked = f.grid.check(file) == 1;
                // A row that never got a back colour counts as white.
                EXPECT_EQ(f.grid.backColor(file).value_or(ResultRows::White),
                          isChecked ? rows.m_SelectedColor : ResultRows::White);
                if (isChecked) {
                    ++groupChecked;
                    checkedBytes += size;
                }
            }
            checked += groupChecked;
            EXPECT_EQ(f.grid.cellInt(group, k.Sel), groupChecked);
            // Zero is tested first, so a group without files counts as none checked and not as all
            // checked.
            const int expected = groupChecked == 0 ? GroupNoneChecked
                                 : groupChecked == count ? GroupAllChecked
                                                         : GroupSomeChecked;
            EXPECT_EQ(f.grid.check(group), expected) << "group " << group;
        }
        EXPECT_EQ(f.duplicateFiles, files);
        EXPECT_EQ(f.duplicateBytes, bytes);
        EXPECT_EQ(rows.m_AnzDuplikateSelected, checked);
        EXPECT_EQ(rows.m_FilesizeSelected, checkedBytes);
        // What a rule has to leave behind even when stopped: redraw switched on again, busy mode
        // left as often as entered, and no busy text in pane 1.
        EXPECT_TRUE(f.grid.redraw());
        EXPECT_EQ(f.view.busyEntered, f.view.busyLeft);
        EXPECT_EQ(f.view.panes.count(1) ? f.view.panes.at(1) : QString(), QString());
    }

    ResultRowsFixture f;
};

// Answers the rules' questions from a script and keeps what was asked.
struct ScriptedPrompts : SelectionPrompts {
    QString AskPattern(const QString& title, const QString& prompt) override
    {
        patternTitles.push_back(title + u'|' + prompt);
        return next();
    }
    QString ChooseFolder(const FolderChooserRequest& request) override
    {
        requests.push_back(request);
        return next();
    }
    QString next()
    {
        // A script that has run out answers like a user who cancels.
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // One queue serves both kinds of question, in the order they are asked.
    std::deque<QString> answers;
    std::vector<QString> patternTitles;
    std::vector<FolderChooserRequest> requests;
};
