/*
 * Narrows a selection change to the files that pass one test, either of the name against a typed
 * pattern or of the folder against a target folder. Each public method settles its input first, by
 * question or from the acting row, and gives up before the walk if there is none. It then hands a
 * visitor to SelectionWalk, which calls it for the rows. FilterVisitor can decide file by file and
 * runs in display order, while DuplicatesOfFolderVisitor has to know a whole group first and runs
 * backward. The folder tests go through folderMatches, with the target brought into form by
 * targetForm.
 */
#include "actions/FolderSelectionRules.h"

#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/z_FilesystemShell.h"
#include "search/modFilter.h"

#include <QStringView>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";

// Whether a file's folder (its "path" cell, without trailing "/" but for "/") lies in the target
// folder, or in or below it; the target ends in "/", so a match stops at a whole path component.
bool folderMatches(QStringView folder, QStringView target, bool orBelow)
{
    // Only a folder that is itself "/" is expected here, so it is compared with the unshortened
    // target. For the others, target "/a/b/" takes "/a/b" by the chopped comparison and, with
    // orBelow, "/a/b/c" by its start, but never "/a/bc".
    if (folder.endsWith(u'/'))
        return orBelow ? folder.startsWith(target) : folder == target;
    // The folder with its "/" appended, compared without building it.
    return folder == target.chopped(1) || (orBelow && folder.startsWith(target));
}

// The folder comes by value, so the change made in place stays in this copy and the caller's
// string is left alone.
QString targetForm(QString folder)
{
    return z_Filesystem::xAddBackslashInPlace(folder);
}

// Changes the files of the wanted state that pass the test.
template <class Test>
class FilterVisitor : public SelectionVisitor {
public:
    FilterVisitor(ResultRows& rows, bool select, Test test) : m_rows(rows), m_select(select), m_test(test) {}
    void File(RowId file) override
    {
        // Any check value other than 1 counts as unchecked. The state is compared before the test
        // runs, so files already in the wanted state cost no text comparison.
        if ((m_rows.Grid().check(file) == 1) != m_select && m_test(file))
            m_rows.File_Select(file, m_select);
    }

private:
    ResultRows& m_rows;
    bool m_select;
    Test m_test;
};

// Met from the last row up: marks a group that has a file inside the target, then, at its group
// row, changes its files outside.
class DuplicatesOfFolderVisitor : public SelectionVisitor {
public:
    // The target is kept by reference, so the caller's string must live until the walk has ended.
    DuplicatesOfFolderVisitor(ResultRows& rows, bool select, const QString& target)
        : m_rows(rows), m_select(select), m_target(target)
    {
    }
    void File(RowId file) override
    {
        // One match settles the group, so its remaining files are not tested here.
        if (!m_inside)
            m_inside = inside(file);
    }
    void Group(RowId group) override
    {
        if (m_inside) {
            TreeGridStore& grid = m_rows.Grid();
            // A second pass is needed because files met before the match were passed over
            // undecided. With target "/a/" and files in "/a" and then "/b", the walk meets "/b"
            // first and learns only from "/a" that the group counts; here "/b" is changed and "/a"
            // keeps its state.
            for (RowId file = grid.lastChild(group); file != NoRow; file = grid.previousSibling(file)) {
                if ((grid.check(file) == 1) != m_select && !inside(file))
                    m_rows.File_Select(file, m_select);
            }
        }
        // Cleared for the group above, whose files come next; otherwise one match would carry over
        // to every group that follows.
        m_inside = false;
    }

private:
    bool inside(RowId file)
    {
        return folderMatches(m_rows.Grid().cellTextView(file, m_rows.Keys().path, m_scratch), m_target, true);
    }

    ResultRows& m_rows;
    bool m_select;
    const QString& m_target;
    bool m_inside = false;
    QString m_scratch;
};

}  // namespace

FolderSelectionRules::FolderSelectionRules(ResultRows& rows, SelectionPrompts& prompts, WalkYield yield)
    : m_rows(rows), m_prompts(prompts), m_yield(std::move(yield))
{
}

// The loop runs on after a match, so a later source folder overrides an earlier one. For "/d/e/f",
// the list "/d", "/d/e" gives "/d/e", and the reverse order gives "/d". Without a match the result
// is empty.
QString FolderSelectionRules::chooserRoot(const QString& folder) const
{
    QString root;
    for (const QString& source : SourceFolderList) {
        if (folderMatches(folder, targetForm(source), true))
            root = source;
    }
    return root;
}

void FolderSelectionRules::SelectDupByName(bool select)
{
    ZxTrap("SelectDupByName", Module, [&] {
        // The root counts as a row, so fewer than 2 rows means there is no group, and the user is
        // not asked in vain.
        if (SelectionWalk::RowCount(m_rows.Grid()) < 2)
            return;
        const QString answer = m_prompts.AskPattern(TL(4102, QStringLiteral("Bitte ein Textmuster eingeben:")),
                                                    TL(4103, QStringLiteral("Es können die Platzhalter *, ? und # verwendet werden.")));
        if (answer.trimmed().isEmpty())
            return;
        // The pattern as typed: a leading blank is part of it.
        const modFilter::LikePattern pattern(answer);
        TreeGridStore& grid = m_rows.Grid();
        QString scratch;
        // The lambda captures the pattern, the grid and the scratch string by reference; all of
        // them outlive the walk, which finishes within this block.
        FilterVisitor visitor(m_rows, select,
                              [&](RowId file) { return pattern.Matches(grid.cellTextView(file, TextKey, scratch)); });
        // A stop does not undo anything: files changed before it keep their new state.
        SelectionWalk(m_rows, m_yield)
            .Run(TL(3746, QStringLiteral("Bitte warten, Dateien werden ausgewählt...")), SelectionWalk::YieldThenVisit,
                 visitor);
    }, select);
}

void FolderSelectionRules::SelectDupInSameFolderByPath(bool select, bool withSubfolders, const QString& folder)
{
    ZxTrap("SelectDupInSameFolderByPath", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        if (SelectionWalk::RowCount(grid) < 2)
            return;
        QString chosen = folder;
        if (chosen.isEmpty()) {
            // Without a given folder the acting row supplies one, which works only for a file row;
            // on a group row or with no row nothing happens.
            const RowId row = m_rows.ActingRow();
            if (row == NoRow || grid.level(row) != RowLevelFile)
                return;
            chosen = m_rows.File_GetPathOnlyFromNode(row);
            // The question belongs to the acting file's folder alone. A folder passed in by the
            // caller goes straight to the walk, so a caller that has already asked does not cause
            // a second question.
            if (withSubfolders) {
                FolderChooserRequest request;
                request.caption = select
                    ? TL(3744, QStringLiteral("Alle Dateien innerhalb der folgenden Ordnerstruktur auswählen?"))
                    : TL(3745, QStringLiteral("Alle Dateien innerhalb der folgenden Ordnerstruktur abwählen?"));
                request.preset = chosen;
                request.root = chooserRoot(chosen);
                request.textBox = false;
                request.localizedNames = false;
                chosen = m_prompts.ChooseFolder(request);
                if (chosen.trimmed().isEmpty())
                    return;
            }
        }
        const QString target = targetForm(chosen);
        const KeyId path = m_rows.Keys().path;
        QString scratch;
        // Without subfolders only an exact match of the folder counts, so "/a/b" is taken for
        // target "/a/b/" and "/a/b/c" is not.
        FilterVisitor visitor(m_rows, select, [&](RowId file) {
            return folderMatches(grid.cellTextView(file, path, scratch), target, withSubfolders);
        });
        SelectionWalk(m_rows, m_yield)
            .Run(TL(3746, QStringLiteral("Bitte warten, Dateien werden ausgewählt...")), SelectionWalk::YieldThenVisit,
                 visitor);
    }, select, withSubfolders, folder);
}

void FolderSelectionRules::SelectDupInSameFolderByPathSelection(bool select, const QString& sourceFolder)
{
    ZxTrap("SelectDupInSameFolderByPathSelection", Module, [&] {
        FolderChooserRequest request;
        request.preset = sourceFolder;
        request.presetIsRoot = true;
        const QString answer = m_prompts.ChooseFolder(request);
        // An empty answer must end here, because the called method would read it as a request for
        // the acting file's folder.
        if (!answer.isEmpty())
            SelectDupInSameFolderByPath(select, true, answer);
    }, select, sourceFolder);
}

void FolderSelectionRules::SelectDupFromFilesOfThisFolder(bool select, const QString& folder)
{
    ZxTrap("SelectDupFromFilesOfThisFolder", Module, [&] {
        if (SelectionWalk::RowCount(m_rows.Grid()) < 2)
            return;
        FolderChooserRequest request;
        request.caption =
            select ? TL(3908, QStringLiteral("Alle Duplikate von Dateien innerhalb des folgenden Quellordners auswählen?"))
                   : TL(3909, QStringLiteral("Alle Duplikate von Dateien innerhalb des folgenden Quellordners abwählen?"));
        request.preset = folder;
        request.presetIsRoot = true;
        const QString answer = m_prompts.ChooseFolder(request);
        if (answer.trimmed().isEmpty())
            return;
        // Declared before the visitor, which refers to it during the walk.
        const QString target = targetForm(answer);
        DuplicatesOfFolderVisitor visitor(m_rows, select, target);
        const QString busyText = select ? TL(3906, QStringLiteral("Bitte warten, Dateien werden ausgewählt..."))
                                        : TL(3907, QStringLiteral("Bitte warten, Dateien werden abgewählt..."));
        // The order must be Backward: the visitor collects its finding from the files and acts on
        // it at the group row, which therefore has to come after them.
        SelectionWalk(m_rows, m_yield).Run(busyText, SelectionWalk::Backward, visitor);
    }, select, folder);
}
