#pragma once

#include "actions/SelectionWalk.h"

// The rules that check or uncheck files group by group: by position, by a value of each file, all,
// inverted, the highlighted files, and all but the current file in its group. They never touch a
// file on disk and never add or remove rows; checks change only through File_Select.
class GroupSelectionRules {
public:
    explicit GroupSelectionRules(ResultRows& rows, WalkYield yield = {});

    void SelectEachDuplicate(bool select);
    void SelectOnlyTheFirst();
    void SelectOnlyTheLast();
    void SelectAllButNotTheFirst();
    void SelectAllButNotTheLast();
    // On ties the earliest row in display order is the one kept unchecked.
    void SelectAllButNotTheNewestOldest(bool newest);
    void SelectAllButNotTheShortestLongestFilePath(bool shortest);
    void SelectAllButNotTheShortestLongestFileName(bool shortest);
    void SelectAllButNotTheSmallestBiggest(bool smallest);
    void SelectInvert();
    // Checks the highlighted file rows; no walk.
    void SelectMarkedFiles();
    // In the current file's group: that file unchecked, every other file checked; no walk.
    void File_SelectAllOtherFilesFromThisFolder();

private:
    enum class Position { First, Last };
    enum class Value { Date, PathLength, NameLength, Size };
    void selectByPosition(const char* procedure, int textId, Position position, bool keptChecked);
    void selectAllButBest(const char* procedure, Value value, bool lowestIsBest);

    ResultRows& m_rows;
    WalkYield m_yield;
};

// Checks (select true) or unchecks a file row unless it is in that state already.
void SetFileChecked(ResultRows& rows, RowId file, bool select);
