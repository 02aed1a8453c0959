/*
 * Carries out one file action over all checked files. Delete_SelectedFiles has prepareRun ask the
 * questions and make the window busy, walks the groups from the last to the first, and has
 * finishRun log and show the result. Within a group, handleFile decides whether a file may be
 * touched and runAction performs the action, with a link in the file's place where wanted. Run
 * carries the choices, counters and stop flag through these steps, GroupContext what is known of
 * the current group. A stop only sets run.stopped, which the loops test, so the current group is
 * still settled and the run still finished.
 */
#include "actions/FileActions.h"

#include "core/Clock.h"
#include "core/MsgBox.h"
#include "core/RunState.h"
#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "core/DiskName.h"
#include "platform/z_Filesystem.h"
#include "platform/z_FilesystemShell.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <set>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";

}  // namespace

// Lives in Delete_SelectedFiles for the length of one run. The progress callback and m_proceed
// refer to it, so neither may be called after it is gone.
struct FileActions::Run {
    explicit Run(std::function<void(int)> show) : pacer(std::move(show)) {}

    // The answer to the question about fully checked groups. Only No has an effect later:
    // handleFile then skips such groups, while None and Yes let them be handled.
    enum class GroupAnswer { None, Yes, No };

    FileActionOptions options;
    FileActionSwitches switches;
    GroupAnswer groupAnswer = GroupAnswer::None;
    // Counts the files reached, including those then skipped or failed; processed counts only
    // successful actions. Ten files reached, of which two have changed and the rest succeed, give
    // handled 10 and processed 8.
    int64_t handled = 0;
    int64_t processed = 0;
    // Fixed at the start as the base of the percentage, because the live count can fall as rows
    // are removed.
    int64_t selectedAtStart = 0;
    QElapsedTimer clock;
    ProgressPacer pacer;
    // RunState rose above 0, or the user chose to stop after a failure.
    bool stopped = false;
    // True from the end of prepareRun until leaveBusyMode, which by this flag restores the window
    // just once.
    bool busy = false;
    bool redrawWas = true;
    QString currentPath;
    // A set, so a folder emptied of many files is tried once, and sorted, which finishRun needs
    // for its order.
    std::set<QString> emptyFolderCandidates;

    bool linkWanted() const
    {
        // A link needs the file's place to be vacated. A copy leaves the file there, and for a
        // rename no link is made.
        return options.Link != LinkNothing
               && (options.Aktion == ActionDelete || options.Aktion == ActionMove || options.Aktion == ActionRecycle);
    }
    // Actions after which the file's data is gone from its place for good or into the trash.
    bool destroys() const
    {
        // A move is not included, since the data lives on in the target folder. A rename counts
        // only when it also empties the file.
        return options.Aktion == ActionDelete || options.Aktion == ActionRecycle
               || (options.Aktion == ActionRename && options.SetFileSizeToZero);
    }
};

// What the walk knows of the group it is in.
struct FileActions::GroupContext {
    RowId group = NoRow;
    bool allChecked = false;  // counted from the rows when the group is entered
    // Groups without a checked file are not settled, so their rows, counts and checkbox stay
    // untouched.
    bool hadChecked = false;
    // Needed beside the vector, because an empty one can also mean that the kept files were looked
    // for and none was left.
    bool keptLoaded = false;
    std::vector<std::unique_ptr<FileEntry>> kept;
    // Set with the first request, so the question about a missing link target comes at most once
    // in a group.
    bool linkAsked = false;
    // Points into kept and is null when there is no file to link to. The list must not be rebuilt
    // while this is in use.
    const FileEntry* linkTarget = nullptr;
    bool noKeptLogged = false;

    // Lends the entries without giving them away; the pointers are valid as long as this context
    // is.
    std::vector<const FileEntry*> keptPointers() const
    {
        std::vector<const FileEntry*> pointers;
        for (const auto& file : kept)
            pointers.push_back(file.get());
        return pointers;
    }
};

bool FileActions::Delete_CheckIfGroupHaveAllFilesSelected() const
{
    const TreeGridStore& grid = m_rows.Grid();
    // The groups hang below one root row, not at the top level.
    const RowId root = grid.firstChild(NoRow);
    if (root == NoRow)
        return false;
    for (RowId group = grid.firstChild(root); group != NoRow; group = grid.nextSibling(group)) {
        // A group without file rows does not count as fully checked. The inner loop ends at the
        // first row whose check is not exactly 1.
        bool all = grid.firstChild(group) != NoRow;
        for (RowId file = grid.firstChild(group); all && file != NoRow; file = grid.nextSibling(file))
            all = grid.check(file) == 1;
        if (all)
            return true;
    }
    return false;
}

void FileActions::Delete_SelectedFiles()
{
    // Declared outside the trapped block, because its fields are also handed to ZxTrap after the
    // block.
    Run run([this, &run](int) { showProgress(run); });
    ZxTrap("Delete_SelectedFiles", Module, [&] {
        // A reported error still leaves the window usable.
        const auto closing = qScopeGuard([&] { leaveBusyMode(run); });
        if (!prepareRun(run))
            return;
        // Lets a long copy be stopped between its pieces. Answering false ends the copy, and the
        // flag set here ends the walk as well. The function refers to the local run, so
        // leaveBusyMode clears it before run goes out of scope.
        m_proceed = [this, &run](int64_t) {
            if (!run.stopped && step(run))
                run.stopped = true;
            return !run.stopped;
        };
        TreeGridStore& grid = m_rows.Grid();
        const RowId root = grid.firstChild(NoRow);
        // From the last group up, so that removing a row never moves one still to come.
        for (RowId group = grid.lastChild(root); group != NoRow && !run.stopped;) {
            // Taken first, because settling the group may remove its row.
            const RowId previous = grid.previousSibling(group);
            walkGroup(run, group);
            group = previous;
        }
        finishRun(run);
    }, run.handled, run.processed, run.currentPath, m_TargetFolder, static_cast<int32_t>(run.options.Aktion),
       static_cast<int32_t>(run.options.Link), run.options.ActionName, run.options.DateienEntfernen);
}

// Puts all questions before anything changes. Each false answer comes before busy mode is entered,
// so leaveBusyMode then has no window state to restore.
bool FileActions::prepareRun(Run& run)
{
    TreeGridStore& grid = m_rows.Grid();
    grid.setDefaultNumbering();
    if (grid.rowCount() < 2 || m_rows.m_AnzDuplikateSelected == 0) {
        MsgBox::Show(TL(3713, QStringLiteral("Es sind keine Dateien ausgewählt!")), MsgBox::Information);
        return false;
    }
    std::optional<FileActionOptions> options = m_view.ShowFileActionDialog();
    if (!options)
        return false;
    run.options = *options;
    // A snapshot: switches changed during the run do not affect it.
    run.switches = m_view.Switches();
    const FileActionOptions& o = run.options;
    m_TargetFolder = o.Ordner;
    // The pattern is expanded once, so all files of the run land in the same subfolder even when
    // the time in its name moves on meanwhile.
    if (o.CreateSubfolder)
        m_TargetFolder = z_Filesystem::xAddBackslash(o.Ordner) + m_view.ExpandSubfolderPattern(o.CreateSubfolderText);

    // A copy leaves the originals in place, so it needs neither the warning nor the check for
    // fully checked groups.
    if (o.Aktion != ActionCopy) {
        const QString title = TL(3714, QStringLiteral("WICHTIGER HINWEIS"));
        if (run.switches.HinweiseAnzeigen) {
            const QString prompt =
                TL(3715, QStringLiteral("Das Löschen/Verschieben/Umbenennen von bestimmten Dateien kann dazu führen, dass "
                                        "Windows sich nicht mehr starten lässt und Programme nicht mehr korrekt "
                                        "funktionieren.%!%!"))
                + TL(3716, QStringLiteral("Soll die Aktion '%1' durchgeführt werden?"), o.ActionName);
            if (MsgBox::Show(prompt, MsgBox::YesNo | MsgBox::Information, title) != MsgBox::Yes)
                return false;
        }
        // A wanted link forces the check even when the user switched it off, because a link needs
        // an unchecked file to point to.
        if ((o.CheckGroupsAllFilesSelected || run.linkWanted()) && Delete_CheckIfGroupHaveAllFilesSelected()) {
            const QString head = TL(3717, QStringLiteral("Bei mindestens einer Gruppe sind alle Dateien ausgewählt!%!%!"));
            // With links there is no way to continue. The answer only decides whether the groups
            // concerned are expanded; the run ends either way.
            if (run.linkWanted()) {
                const QString prompt =
                    head
                    + TL(3718, QStringLiteral("Der Vorgang wird abgebrochen, da in diesem Fall keine "
                                              "Verknüpfungen/Hardlinks erstellt werden können!%!%!"))
                    + TL(3719, QStringLiteral("Sollen die Gruppen aufgeklappt werden, bei welchen alle Dateien "
                                              "ausgewählt sind?"));
                if (MsgBox::Show(prompt, MsgBox::YesNo | MsgBox::Information, title) == MsgBox::Yes)
                    m_view.Expand_Groups(true, false, 0);
                return false;
            }
            const QString prompt =
                head + TL(4075, QStringLiteral("Welche Aktion soll durchgeführt werden?!%!%!"))
                + TL(4076, QStringLiteral("Ja - Vorgang fortsetzen und alle Dateien bearbeiten%!%!"))
                + TL(4077, QStringLiteral("Nein - Vorgang fortsetzen und Dateien aus diesen Gruppen überspringen%!%!"))
                + TL(4078, QStringLiteral("Abbrechen - Vorgang abbrechen und die jeweiligen Gruppen aufklappen"));
            // Yes handles every file, No skips the fully checked groups, and anything else ends
            // the run and expands those groups.
            const int32_t answer = MsgBox::Show(prompt, MsgBox::YesNoCancel | MsgBox::Information, title);
            if (answer == MsgBox::Yes) {
                run.groupAnswer = Run::GroupAnswer::Yes;
            } else if (answer == MsgBox::No) {
                run.groupAnswer = Run::GroupAnswer::No;
            } else {
                m_view.Expand_Groups(true, false, 0);
                return false;
            }
        }
    }

    modMain::LogProtokoll(QString(90, u'-'));
    modMain::LogProtokoll(TL(3721, QStringLiteral("Aktion '%1' gestartet."), o.ActionName));
    m_view.EnterBusyMode();
    m_view.ShowDeletePanel(true);
    // Removed rows stay as tombstones until the grid draws again: one reset at the end.
    run.redrawWas = grid.redraw();
    grid.setRedraw(false);
    // Set once the panel is shown and redrawing is off; from here on leaveBusyMode has something
    // to undo.
    run.busy = true;
    run.selectedAtStart = m_rows.m_AnzDuplikateSelected;
    run.clock.start();
    run.pacer.Restart();
    showProgress(run);
    return true;
}

// Runs twice on the normal way out, from finishRun and from the scope guard; the second call finds
// busy false and returns. After an early exit or a trapped error the guard's call is the one that
// counts.
void FileActions::leaveBusyMode(Run& run)
{
    // Cleared before the busy test, so it is dropped on every way out.
    m_proceed = {};
    if (!run.busy)
        return;
    run.busy = false;
    m_rows.ShowDupCount();
    m_rows.Grid().setRedraw(run.redrawWas);
    m_view.ShowDeletePanel(false);
    m_view.LeaveBusyMode();
    // A stop request belongs to the run that has just ended and must not carry over to the next
    // operation.
    RunState = RunRunning;
}

// True means the run is to stop. The total has the same extra one as in showProgress.
bool FileActions::step(Run& run)
{
    return run.pacer.Step(run.handled, run.selectedAtStart + 1);
}

void FileActions::showProgress(const Run& run)
{
    // The extra one keeps the divisor above zero and the value below 100 while the run works on
    // its last files: 9 handled of 9 give 900 / 10 = 90.
    const int64_t percent = run.handled * 100 / (run.selectedAtStart + 1);
    // The clock is asked only once it has started; before that the elapsed time shows as zero.
    // Milliseconds are cut to whole seconds.
    m_view.ShowDeleteProgress({run.options.ActionName, run.handled,
                               clockText((run.clock.isValid() ? run.clock.elapsed() : 0) / 1000), static_cast<int>(percent),
                               run.currentPath.isEmpty() ? QStringLiteral("-") : run.currentPath});
}

void FileActions::walkGroup(Run& run, RowId group)
{
    TreeGridStore& grid = m_rows.Grid();
    GroupContext context;
    context.group = group;
    // Counted in a pass of its own before any file is handled. Later the rows handled so far may
    // be gone, and the group would no longer show what the user had checked.
    context.allChecked = grid.firstChild(group) != NoRow;
    for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file)) {
        const bool checked = grid.check(file) == 1;
        context.allChecked = context.allChecked && checked;
        context.hadChecked = context.hadChecked || checked;
    }
    for (RowId file = grid.lastChild(group); file != NoRow;) {
        // Read before handleFile, which may remove the row.
        const RowId previous = grid.previousSibling(file);
        // Asked before each file, so a stop leaves the next file untouched.
        if (step(run)) {
            run.stopped = true;
            break;
        }
        handleFile(run, context, file);
        // The stop can also come from inside handleFile: from a question to the user or from a
        // copy broken off through m_proceed.
        if (run.stopped)
            break;
        file = previous;
    }
    // The group is settled also when the walk stops inside it, so no empty group row is left.
    if (context.hadChecked)
        settleGroup(run, group);
}

void FileActions::settleGroup(Run& run, RowId group)
{
    TreeGridStore& grid = m_rows.Grid();
    const uint32_t files = grid.childCount(group);
    // One remaining file is no longer a group of duplicates, so with GruppenEntfernen its group
    // goes too. Of three files with two rows removed, the group disappears with that option and
    // otherwise stays with a count of 1.
    if (files == 0 || (files == 1 && run.options.GruppenEntfernen)) {
        m_rows.Report_RemoveGroup(group, false);
        return;
    }
    grid.setCell(group, m_rows.Keys().anz, static_cast<int64_t>(files));
    m_rows.Report_Set_Group_Checkbox_Image(group);
}

// Expects context.kept to be loaded, which handleFile does before any action that wants a link. An
// empty answer means there is no target.
QString FileActions::linkTargetFor(Run& run, GroupContext& context)
{
    if (!context.linkAsked) {
        context.linkAsked = true;
        // The kept file: the first unchecked plain file of the group that still exists unchanged.
        if (!context.kept.empty()) {
            context.linkTarget = context.kept.front().get();
        } else {
            const QString prompt =
                TL(3722, QStringLiteral("Es können keine Verknüpfungen/Hardlinks für die Dateien in der Gruppe '%1' "
                                        "erstellt werden, da alle Dateien in dieser Gruppe ausgewählt sind! %!%! Soll "
                                        "der Vorgang abgebrochen werden?"),
                   m_rows.Grid().text(context.group).toText());
            // No lets the action go ahead without links. As linkAsked is set, the following files
            // of the group get the empty answer without being asked about again.
            if (MsgBox::Show(prompt, MsgBox::YesNo | MsgBox::Exclamation) == MsgBox::Yes)
                run.stopped = true;
        }
    }
    return context.linkTarget ? context.linkTarget->Path : QString();
}

// The tests run from the row to the disk to the group, and the action comes only after all of
// them. Every early return leaves the file as it is.
void FileActions::handleFile(Run& run, GroupContext& context, RowId row)
{
    TreeGridStore& grid = m_rows.Grid();
    if (grid.check(row) != 1 || grid.cellInt(row, m_rows.Keys().archiv) != 0)
        return;
    const QString path = m_rows.File_GetPathFromNode(row);
    FileEntry file;
    const int32_t found = m_ops.Inspect(path, file);
    // The row of a vanished file goes whatever DateienEntfernen says, and the file is not counted
    // as handled.
    if (found == ENOENT) {
        m_rows.File_RemoveFromReport(row);
        return;
    }
    // Counted before the skip tests, so progress also advances over files that are left alone.
    run.handled += 1;
    run.currentPath = path;
    m_view.ShowDeleteFile(path, run.handled);
    // Uses the state noted when the group was entered, so it holds for all of its files alike.
    if (run.groupAnswer == Run::GroupAnswer::No && context.allChecked)
        return;

    // Only a successful Inspect gives an entry to compare. Any other error passes this test and is
    // reported further down, where the user can stop the run.
    if (found == 0 && !MatchesRecord(row, file)) {
        // Not the file the search found: left alone, and the row stays.
        modMain::LogProtokoll(TL(4937, QStringLiteral("Die Datei '%1' wurde übersprungen: %2"), path,
                                 FileOps::ErrorText(FileChanged)),
                              true, true);
        return;
    }
    // Loaded at the first file that needs it and then used for the whole group, so the unchecked
    // files are not inspected again for each checked one. Copies and plain moves or renames go
    // without.
    if (!context.keptLoaded && (run.destroys() || run.linkWanted())) {
        context.kept = keptFiles(context.group);
        context.keptLoaded = true;
    }
    // In a fully checked group an empty list is expected, since the user chose every file.
    // Elsewhere it means that destroying this file could remove the last copy.
    if (run.destroys() && context.kept.empty() && !context.allChecked) {
        // The unchecked files the user meant to keep are gone: nothing of this group is destroyed.
        if (!context.noKeptLogged)
            modMain::LogProtokoll(TL(4939, QStringLiteral("Die Dateien der Gruppe '%1' wurden nicht bearbeitet, da keine "
                                                          "der nicht ausgewählten Dateien mehr vorhanden ist."),
                                     grid.text(context.group).toText()),
                                  true, true);
        context.noKeptLogged = true;
        return;
    }

    QString error;
    if (found != 0) {
        error = TL(4937, QStringLiteral("Die Datei '%1' wurde übersprungen: %2"), path, FileOps::ErrorText(found));
    } else {
        // Different path texts can lead to one and the same file, and destroying it would destroy
        // the kept file with it. Where no kept files were loaded the loop does nothing.
        for (const auto& kept : context.kept) {
            if (run.destroys() && file.SameEntry(*kept)) {
                error = TL(4940, QStringLiteral("'%1' ist dieselbe Datei wie die behaltene Datei '%2' (über einen "
                                                "anderen Pfad)."),
                           path, kept->Path);
                break;
            }
        }
        if (error.isEmpty()) {
            bool processed = false;
            error = runAction(run, context, file, processed);
            if (processed)
                run.processed += 1;
        }
    }
    if (!error.isEmpty())
        reportFailure(run, error);
    if (run.options.DateienEntfernen)
        m_rows.File_RemoveFromReport(row);
}

void FileActions::reportFailure(Run& run, const QString& text)
{
    modMain::LogProtokoll(text, true, true);
    // Once a stop is decided there is no further question; the failure has been logged already.
    if (run.options.IfErrorDontAskToAbort || run.stopped)
        return;
    if (MsgBox::Show(TL(3728, QStringLiteral("%1%!%!Soll der Vorgang abgebrochen werden?"), text),
                     MsgBox::YesNo | MsgBox::Information) == MsgBox::Yes)
        run.stopped = true;
}

// An empty answer means success or a stop by the user; processed tells them apart, as it becomes
// true only after the action was carried out.
QString FileActions::runAction(Run& run, GroupContext& context, FileEntry& file, bool& processed)
{
    const FileActionOptions& o = run.options;
    // Governs the success lines for copies, moves, renames and hard links. Failures, deletions and
    // symbolic links are logged regardless.
    const bool logSuccess = !run.switches.LogNoActions;
    const QString folder = z_Filesystem::xGetPath(file.Path);

    if (o.Aktion == ActionCopy) {
        QString error;
        QString target;
        // The failure names the file and the folder as well as the reason.
        if (!BackupDaten(file, error, target, false, o.Ordnerstruktur))
            return TL(3724, QStringLiteral("Die Datei '%1' konnte nicht in den Ordner '%2' kopiert werden: %3"),
                      file.Path, m_TargetFolder, error);
        if (logSuccess)
            modMain::LogProtokoll(TL(3725, QStringLiteral("KOPIERT: '%1' nach '%2'"), file.Path, m_TargetFolder));
        processed = true;
        return {};
    }
    if (o.Aktion == ActionRename) {
        const QString error = renameFile(run, context, file);
        processed = error.isEmpty();
        return error;
    }

    // Delete, trash and move, each possibly with a link in the file's place.
    QString actionError;
    // Packed as a function because ReplaceByLink has to call it in the middle of its own steps.
    // The answer says only whether it worked; the text is left in actionError.
    auto act = [&]() -> int32_t {
        if (o.Aktion != ActionMove) {
            actionError = Delete_File(file, o.Aktion == ActionDelete ? -1 : 1);
            // The number just has to differ from 0, as the real reason is already in actionError.
            return actionError.isEmpty() ? 0 : EIO;
        }
        QString reason;
        QString target;
        QString timesWarning;
        if (!BackupDaten(file, reason, target, true, o.Ordnerstruktur, &timesWarning)) {
            actionError = TL(3726, QStringLiteral("Die Datei '%1' konnte nicht in den Ordner '%2' verschoben werden: %3"),
                             file.Path, m_TargetFolder, reason);
            return EIO;
        }
        // A move that could not keep the file times is logged even when success lines are switched
        // off.
        if (!timesWarning.isEmpty())
            modMain::LogProtokoll(TL(4938, QStringLiteral("VERSCHOBEN: '%1' nach '%2' (die Dateizeiten konnten nicht "
                                                          "übernommen werden: %3)"),
                                     file.Path, m_TargetFolder, timesWarning));
        else if (logSuccess)
            modMain::LogProtokoll(TL(3727, QStringLiteral("VERSCHOBEN: '%1' nach '%2'"), file.Path, m_TargetFolder));
        return 0;
    };

    // This call may ask the user and set run.stopped, so the flag is tested before the action
    // starts.
    const QString linkTarget = run.linkWanted() ? linkTargetFor(run, context) : QString();
    if (run.stopped)
        return {};
    if (linkTarget.isEmpty()) {
        if (act() != 0)
            return actionError;
        processed = true;
        // Noted only after success and only without a link, because a link in the file's place
        // would keep the folder from being empty.
        if (o.DelEmptyFolders)
            run.emptyFolderCandidates.insert(folder);
        return {};
    }

    return CreateFileLink(run, file, *context.linkTarget, act, actionError, processed);
}

// actionError must be a reference: it is still empty at the call and gets its text when
// ReplaceByLink runs act.
QString FileActions::CreateFileLink(const Run& run, const FileEntry& file, const FileEntry& target,
                                    const std::function<int32_t()>& act, const QString& actionError, bool& processed)
{
    const bool hardLink = run.options.Link == LinkHardlink;
    const FileOps::LinkOutcome outcome = m_ops.ReplaceByLink(file, target, hardLink, act);
    // An error without LinkFailed comes from the action itself, whose text is ready. With
    // LinkFailed the number is the link's own reason, and the text is built below.
    if (!outcome.LinkFailed && outcome.Error != 0)
        return actionError;
    if (outcome.LinkFailed) {
        const QString reason = FileOps::ErrorText(outcome.Error);
        return hardLink ? TL(3729, QStringLiteral("Beim Erstellen des Hardlinks '%1' auf die Datei '%2' ist ein Fehler "
                                                  "aufgetreten: %3"),
                             file.Path, target.Path, reason)
                        : TL(3824, QStringLiteral("Die Verknüpfung '%1' auf die Datei '%2' konnte nicht erstellt werden!"),
                             file.Path, target.Path)
                              + u' ' + reason;
    }
    if (!hardLink)
        modMain::LogProtokoll(TL(3823, QStringLiteral("VERKNÜPFUNG: '%1' auf '%2' erstellt."), file.Path, target.Path));
    else if (!run.switches.LogNoActions)
        modMain::LogProtokoll(TL(3730, QStringLiteral("HARDLINK: '%1' auf '%2' erstellt."), file.Path, target.Path));
    processed = true;
    return {};
}

QString FileActions::renameFile(Run& run, GroupContext& context, FileEntry& file)
{
    // Noted before the rename, so the messages can name the former path.
    const QString oldPath = file.Path;
    // The pattern makes up the whole new name: "%1" alone turns "a.jpg" into "a".
    const QString newName =
        ExpandRenamePattern(run.options.Rename, DiskName::toText(file.Name.toStdString()), Clock::Now());
    // A failed rename returns here, so a file that kept its name is never emptied.
    if (const int32_t error = m_ops.RenameTo(file, DiskName::toByteArray(newName)))
        return TL(3940, QStringLiteral("Die Datei '%1' konnte nicht in '%2' umbenannt werden: %3"), oldPath, newName,
                  FileOps::ErrorText(error));
    if (!run.switches.LogNoActions)
        modMain::LogProtokoll(TL(3939, QStringLiteral("UMBENANNT: '%1' in '%2'"), oldPath, newName));
    // Runs on the entry after the rename. A failure is logged by SetFileToZeroLength and does not
    // undo the rename or turn it into a failure.
    if (run.options.SetFileSizeToZero && SetFileToZeroLength(file, context.keptPointers()))
        modMain::LogProtokoll(TL(4104, QStringLiteral("Dateigröße auf 0 gesetzt: %1"), newName));
    return {};
}

// Also runs after a stop, so the log and the user still learn how many files were handled.
void FileActions::finishRun(Run& run)
{
    const FileActionOptions& o = run.options;
    QString summary = run.stopped ? TL(3732, QStringLiteral("Aktion '%2' wurde abgebrochen.%!Es wurden insgesamt %1 "
                                                            "Datei(en) bearbeitet."),
                                       run.processed, o.ActionName)
                                  : TL(3731, QStringLiteral("Aktion '%2' beendet.%!Es wurden insgesamt %1 Datei(en) "
                                                            "bearbeitet."),
                                       run.processed, o.ActionName);
    modMain::LogProtokoll(summary);

    // After a stop the emptied folders are left standing.
    if (o.DelEmptyFolders && !run.stopped) {
        int32_t removed = 0;
        // Deepest first: a folder sorts after the folders that contain it.
        for (auto folder = run.emptyFolderCandidates.rbegin(); folder != run.emptyFolderCandidates.rend(); ++folder) {
            // Tested at this point because removing a subfolder can have emptied its parent:
            // "/a/b" goes before "/a". Only folders that lost a file in this run are tried, not
            // the parents above them.
            if (!z_Filesystem::xDirEmpty_W(*folder))
                continue;
            // A folder that cannot be removed is logged and left out of the count; the others are
            // still tried.
            if (const int32_t error = m_ops.RemoveFolder(*folder)) {
                modMain::LogProtokoll(TL(4064, QStringLiteral("Der leere Ordner '%1' konnte nicht gelöscht werden: %2"),
                                         *folder, FileOps::ErrorText(error)),
                                      true);
                continue;
            }
            modMain::LogProtokoll(TL(3705, QStringLiteral("GELÖSCHT: %1"), z_Filesystem::xAddBackslash(*folder)));
            removed += 1;
        }
        // Added after the summary was logged, so this total appears only in the message box; the
        // log has a line for each folder.
        if (removed > 0)
            summary += QStringLiteral("\r\n") + TL(3132, QStringLiteral("Es wurden %1 Ordner gelöscht."), removed);
    }

    // Called before the message box, so the window is already redrawn and usable when the summary
    // appears.
    leaveBusyMode(run);
    if (!run.switches.FileManagerNoDialog)
        MsgBox::Show(summary, MsgBox::Information);
}
