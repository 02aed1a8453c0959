/*
 * Turns the id of an executed bar control into a call. cbrMain_Execute looks the id up with
 * routeOf, first in FixedRoutes and then in the hundred-wide FolderRoutes, and runs the lambda it
 * finds with a Call that bundles dispatcher, handlers and control. Commands that need window
 * state, a question or a save before closing go through the dispatcher's own methods; the others
 * mostly go straight to the handlers. The thumbnail-size box takes a second path, from the end of
 * editing to cbrMain_ControlNotify, and works only once connectNotifications has run on finished
 * bars.
 */
#include "commands/ResultCommandDispatcher.h"

#include "commands/ColorSelector.h"
#include "commands/ResultCommandHandlers.h"
#include "commands/ResultCommandIds.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr char Module[] = "frmDuplikateSuchen";
// The size units of the size cells, as the rows number them.
enum SizeUnit : int32_t { SizeBytes = 0, SizeKB = 1, SizeMB = 2, SizeGB = 3 };
constexpr char HelpTopic[] = "searchresult.htm";

// What a table lambda gets to work with. It lives on the stack of cbrMain_Execute for a single
// run, so a route must not keep a reference to it.
struct Call {
    ResultCommandDispatcher& dispatcher;
    ResultCommandHandlers& h;
    // Routes use it to flip the control's own check mark, to tell ids that share a row apart, or
    // to read a caption or folder.
    CommandControl& control;
    // The raw source-folder path a per-folder entry carries.
    QString folder() const { return control.parameter().toString(); }
};
using Run = void (*)(Call&);

// One command under its ids (a tool bar id and its menu twin run the same; 0 pads).
struct FixedRoute {
    // The first row that matches wins, so an id repeated in a later row would never be reached.
    std::array<int, 2> ids;
    // A plain function pointer: the lambdas cannot capture and must take everything from the Call.
    Run run;
};

// clang-format off
const FixedRoute FixedRoutes[] = {
    {{1, 0},     [](Call& c) { c.h.Dateivorschau(); }},
    {{2, 202},   [](Call& c) { c.h.AufundZuklappen(false); }},
    {{3, 201},   [](Call& c) { c.h.AufundZuklappen(true); }},
    {{4, 213},   [](Call& c) { c.h.Expand_Groups(true, false, 0); }},
    {{5, 214},   [](Call& c) { c.h.Expand_Groups(false, false, 0); }},
    {{6, 211},   [](Call& c) { c.h.Expand_Groups(true, true, 0); }},
    {{7, 212},   [](Call& c) { c.h.Expand_Groups(false, true, 0); }},
    {{223, 0},   [](Call& c) { c.dispatcher.askLeastFileCount(c.control); }},
    {{8, 215},   [](Call& c) { c.h.Delete_GroupsWithLessThan2Files(); }},
    {{9, 0},     [](Call& c) { c.h.Report_Resize_Columns(false); }},
    {{11, 205},  [](Call& c) { c.h.SelectEachDuplicate(true); }},
    {{12, 206},  [](Call& c) { c.h.SelectEachDuplicate(false); }},
    {{13, 203},  [](Call& c) { c.h.SelectAllButNotTheFirst(); }},
    {{14, 204},  [](Call& c) { c.h.SelectAllButNotTheLast(); }},
    {{17, 0},    [](Call& c) { c.h.Report_SaveToFile(); }},
    {{18, 100},  [](Call& c) { c.h.LogAnzeigen(); }},
    {{19, 0},    [](Call& c) { c.h.Report_SaveToFileCSV(); }},
    {{20, 120},  [](Call& c) { c.h.ShowHelpTopic(QString::fromLatin1(HelpTopic)); }},
    {{21, 101},  [](Call& c) { c.dispatcher.closeWindow(true, false); }},
    {{71, 0},    [](Call& c) { c.dispatcher.closeWindow(true, true); }},
    {{22, 102},  [](Call& c) { c.dispatcher.closeWindow(false, false); }},
    {{72, 0},    [](Call& c) { c.dispatcher.closeWindow(false, true); }},
    {{23, 207},  [](Call& c) { c.h.Delete_SelectedFiles(); }},
    {{24, 208},  [](Call& c) { c.h.SelectAllButNotTheNewestOldest(true); }},
    {{25, 209},  [](Call& c) { c.h.SelectAllButNotTheNewestOldest(false); }},
    {{26, 210},  [](Call& c) { c.h.SelectInvert(); }},
    {{28, 0},    [](Call& c) { c.h.Report_Speichern(false); }},
    {{44, 0},    [](Call& c) { c.h.Report_Speichern(true); }},
    {{31, 0},    [](Call& c) { c.h.Report_print(); }},
    {{32, 218},  [](Call& c) { c.h.SelectOnlyTheFirst(); }},
    {{33, 219},  [](Call& c) { c.h.SelectOnlyTheLast(); }},
    {{34, 0},    [](Call& c) { c.h.Report_ChangeFileSize(SizeBytes); }},
    {{35, 0},    [](Call& c) { c.h.Report_ChangeFileSize(SizeKB); }},
    {{36, 0},    [](Call& c) { c.h.Report_ChangeFileSize(SizeMB); }},
    {{37, 0},    [](Call& c) { c.h.Report_ChangeFileSize(SizeGB); }},
    {{38, 0},    [](Call& c) { c.h.Report_ChangeFontSize(false); }},
    {{39, 0},    [](Call& c) { c.h.Report_ChangeFontSize(true); }},
    {{ResultCommand::SizeDecimals, 0}, [](Call& c) { c.dispatcher.toggleSizeDecimals(); }},
    {{ResultCommand::SearchText, 0},   [](Call& c) { c.h.SucheStarten(true); }},
    {{ResultCommand::SearchStart, 0},  [](Call& c) { c.h.SucheStarten(false); }},
    {{53, 221},  [](Call& c) { c.h.SelectAllButNotTheSmallestBiggest(true); }},
    {{54, 222},  [](Call& c) { c.h.SelectAllButNotTheSmallestBiggest(false); }},
    {{62, 63},   [](Call& c) { c.dispatcher.toggleColumn(c.control.id()); }},
    {{64, 65},   [](Call& c) { c.dispatcher.toggleColumn(c.control.id()); }},
    {{66, 67},   [](Call& c) { c.dispatcher.toggleColumn(c.control.id()); }},
    {{68, 69},   [](Call& c) { c.dispatcher.toggleColumn(c.control.id()); }},
    {{70, 0},    [](Call& c) { c.h.Group_JumpNextOpen(true); }},
    {{73, 0},    [](Call& c) { c.h.Group_JumpNextOpen(false); }},
    {{74, 0},    [](Call& c) { c.h.Group_JumpNext(true); }},
    {{75, 0},    [](Call& c) { c.h.Group_JumpNext(false); }},
    {{ResultCommand::ConfirmDelete, ResultCommand::SafetyHint},
                 [](Call& c) { c.control.setChecked(!c.control.checked()); }},
    {{ResultCommand::ShowSelectedBold, 0}, [](Call& c) { c.dispatcher.toggleShowSelectedBold(c.control); }},
    {{ResultCommand::BigToolbarIcons, 0},
                 [](Call& c) { c.control.setChecked(!c.control.checked()); c.h.Toolbar_ChangeIconSize(); }},
    {{ResultCommand::AutoColResize, 0}, [](Call& c) { c.control.setChecked(!c.control.checked()); }},
    {{ResultCommand::SelectedColor, 0}, [](Call& c) { c.dispatcher.takeSelectedColor(c.control); }},
    {{118, 0},   [](Call& c) { c.h.ShowShortcutEditor(); c.h.LoadShortcuts(); }},
    {{216, 0},   [](Call& c) { c.h.RemoveGroup_Selected(); }},
    {{217, 0},   [](Call& c) { c.h.File_CheckExistAndRemove(); }},
    {{220, 0},   [](Call& c) { c.h.Report_RemoveSelectedFiles(); }},
    {{224, 0},   [](Call& c) { c.h.RemoveGroup_IfHardlinkOnly(); }},
    {{225, 0},   [](Call& c) { c.h.SelectAllButNotTheShortestLongestFileName(true); }},
    {{226, 0},   [](Call& c) { c.h.SelectAllButNotTheShortestLongestFileName(false); }},
    {{227, 0},   [](Call& c) { c.h.SelectAllButNotTheShortestLongestFilePath(true); }},
    {{228, 0},   [](Call& c) { c.h.SelectAllButNotTheShortestLongestFilePath(false); }},
    {{229, 0},   [](Call& c) { c.h.SelectDupByName(true); }},
    {{230, 0},   [](Call& c) { c.h.SelectDupByName(false); }},
    {{ResultCommand::GroupToggle, 0}, [](Call& c) { c.h.Group_ToggleCheckbox(); }},
    {{301, 0},   [](Call& c) { c.h.File_Show_Properties(); }},
    {{302, 0},   [](Call& c) { c.h.File_SelectAllOtherFilesFromThisFolder(); }},
    {{303, 0},   [](Call& c) { c.h.SelectDupInSameFolderByPath(true, false, QString()); }},
    {{304, 0},   [](Call& c) { c.h.SelectDupInSameFolderByPath(false, false, QString()); }},
    {{305, 0},   [](Call& c) { c.h.SelectDupInSameFolderByPath(true, true, QString()); }},
    {{306, 0},   [](Call& c) { c.h.SelectDupInSameFolderByPath(false, true, QString()); }},
    {{ResultCommand::FileDelete, 0},  [](Call& c) { c.h.File_Delete(false, false); }},
    {{ResultCommand::FileRecycle, 0}, [](Call& c) { c.h.File_Delete(true, false); }},
    {{323, 0},   [](Call& c) { c.h.File_Delete(true, true); }},
    {{308, 0},   [](Call& c) { c.h.File_DeleteOtherFiles(false); }},
    {{317, 0},   [](Call& c) { c.h.File_DeleteOtherFiles(true); }},
    {{309, 0},   [](Call& c) { c.h.File_AddFilerFilter(); }},
    {{310, 0},   [](Call& c) { c.h.File_AddFolderFilter(); }},
    {{311, 0},   [](Call& c) { c.h.File_AddPreviewText(); }},
    {{312, 0},   [](Call& c) { c.h.File_AddPreviewIE(); }},
    {{318, 0},   [](Call& c) { c.h.File_AddPreviewMP(); }},
    {{313, 0},   [](Call& c) { c.h.File_OpenFolderWithExplorer(); }},
    {{314, 0},   [](Call& c) { c.h.File_Open(); }},
    {{315, 0},   [](Call& c) { c.h.File_ShowExplorerContextMenu(); }},
    {{319, 0},   [](Call& c) { c.h.Dateien_Vergleichen(); }},
    {{320, 0},   [](Call& c) { c.h.RemoveMarkedFiles(); }},
    {{321, 0},   [](Call& c) { c.h.SelectMarkedFiles(); }},
    {{322, 0},   [](Call& c) { c.h.Report_SelectDeselectFile(); }},
};

// The per-source-folder entries: a hundred ids from First, one per folder. The folder comes from
// the entry's parameter (its raw path), never from id arithmetic, so the "..." items of every
// container name their own folder.
struct FolderRoute {
    // The lowest id of the range, itself included: with a width of 100, a First of 400 covers 400
    // to 499.
    int First;
    Run run;
};
// The ranges touch without overlapping, so First values must stay at least 100 apart. The 1100 and
// 1200 ranges make the same calls as 900 and 1000.
const FolderRoute FolderRoutes[] = {
    {400,  [](Call& c) { c.h.SelectDupInSameFolderByPath(true, true, c.folder()); }},
    {500,  [](Call& c) { c.h.SelectDupInSameFolderByPath(false, true, c.folder()); }},
    {600,  [](Call& c) { c.h.File_RemoveFromSameFolder(c.folder()); }},
    {700,  [](Call& c) { c.h.SelectDupFromFilesOfThisFolder(true, c.folder()); }},
    {800,  [](Call& c) { c.h.SelectDupFromFilesOfThisFolder(false, c.folder()); }},
    {900,  [](Call& c) { c.h.SelectDupInSameFolderByPathSelection(true, c.folder()); }},
    {1000, [](Call& c) { c.h.SelectDupInSameFolderByPathSelection(false, c.folder()); }},
    {1100, [](Call& c) { c.h.SelectDupInSameFolderByPathSelection(true, c.folder()); }},
    {1200, [](Call& c) { c.h.SelectDupInSameFolderByPathSelection(false, c.folder()); }},
};
// clang-format on
constexpr int FoldersPerRange = 100;

// Example: 13 and 203 meet in one fixed row and return the same lambda. 512 is in no fixed row,
// but 500 <= 512 < 600 picks the second folder route, which passes select false and withSubfolders
// true.
Run routeOf(int id)
{
    // The test for 0 is needed because 0 pads the single-id rows; without it a control with id 0
    // would run the first padded row, Dateivorschau.
    for (const FixedRoute& route : FixedRoutes)
        if (id != 0 && std::find(route.ids.begin(), route.ids.end(), id) != route.ids.end())
            return route.run;
    // The offset within the range is ignored: 700 and 799 run the same lambda, and only the
    // control's parameter tells their folders apart.
    for (const FolderRoute& route : FolderRoutes)
        if (id >= route.First && id < route.First + FoldersPerRange)
            return route.run;
    // Reached, for instance, by 150, which is a popup and not a command, and by 115, which is
    // handled when its editing ends.
    return nullptr;
}

// (the column switch, the grid column) for 62 to 69
constexpr std::array<std::pair<int, int>, 8> ColumnSwitches{
    {{62, 6}, {63, 7}, {64, 8}, {65, 9}, {66, 2}, {67, 3}, {68, 5}, {69, 10}}};

// The format while the decimals command is checked; the .00 keeps two places, which NoDecimals
// leaves out.
constexpr char TwoDecimals[] = "###,##0.00";
constexpr char NoDecimals[] = "###,###,##0";

}  // namespace

// The bars, the handlers and the size unit are kept as references, so they must outlive the
// dispatcher. Writing m_SizeUnit changes the caller's own variable, which toggleSizeDecimals
// relies on.
ResultCommandDispatcher::ResultCommandDispatcher(CommandBars& cbrMain, ResultCommandHandlers& handlers,
                                                 ResultCommandState state, int32_t& sizeUnit)
    : cbrMain(cbrMain), handlers(handlers), m_state(state), m_SizeUnit(sizeUnit)
{
}

void ResultCommandDispatcher::cbrMain_Execute(CommandControl* control)
{
    ZxTrap("cbrMain_Execute", Module, [&] {
        // Has to come before routeOf and the Call, which both dereference the control. The return
        // leaves only the lambda handed to ZxTrap.
        if (!control)
            return;
        if (const Run run = routeOf(control->id())) {
            Call call{*this, handlers, *control};
            run(call);
        }
    });
}

void ResultCommandDispatcher::cbrMain_ControlNotify(CommandControl* control)
{
    ZxTrap("cbrMain_ControlNotify", Module, [&] {
        if (!control || control->id() != ResultCommand::ThumbnailSize)
            return;
        // The three replacement texts lie within the bounds themselves, so correcting a corrected
        // box changes nothing more.
        const QString corrected = ThumbnailSizeText(control->text());
        if (corrected != control->text())
            control->setText(corrected);
    });
}

// Call it once, after the bars are built: a box added later stays unconnected, and a second call
// would connect each box twice. The edit is the context object, so the connection ends with it,
// but the lambda holds this and box as raw pointers, which must stay valid as long as the edit can
// signal.
void ResultCommandDispatcher::connectNotifications()
{
    for (CommandControl* box : cbrMain.findControls(ResultCommand::ThumbnailSize))
        if (QLineEdit* edit = box->editBox())
            QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, box] { cbrMain_ControlNotify(box); });
}

// Both bounds are allowed values: "50" and "500" come back unchanged, while "49" gives "50" and
// "501" gives "500".
QString ResultCommandDispatcher::ThumbnailSizeText(const QString& text)
{
    const std::optional<double> value = StoredValue::number(text);
    if (!value)
        return QStringLiteral("200");
    if (*value < 50)
        return QStringLiteral("50");
    if (*value > 500)
        return QStringLiteral("500");
    // The text is returned as typed, not reformatted, so the caller's comparison finds no
    // difference and leaves the box alone.
    return text;
}

// Works in two stages: first decide whether the answer is a number at all, then read, round and
// range-check it. Negative numbers within the 32-bit range pass.
std::optional<int32_t> ResultCommandDispatcher::LeastFileCount(const QString& answer)
{
    bool localeNumber = false;
    // Only the success flag matters here; the parsed value is dropped. An answer is accepted if
    // either the user's locale or StoredValue can read it.
    QLocale().toDouble(answer.trimmed(), &localeNumber);
    if (!localeNumber && !StoredValue::number(answer))
        return std::nullopt;
    // Half to even means that a value of 2.5 becomes 2 and 3.5 becomes 4.
    const double count = StoredValue::roundHalfEven(StoredValue::leadingNumber(answer, 0));
    // Checked before the cast, because converting a double outside the int32_t range is undefined.
    // 3000000000 therefore gives no count.
    if (count < INT32_MIN || count > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(count);
}

// The mapping is a table because the numbers follow no fixed offset: 62 gives column 6, but 66
// gives 2 and 69 gives 10.
int ResultCommandDispatcher::ColumnOfSwitch(int id)
{
    for (const auto& [command, column] : ColumnSwitches)
        if (command == id)
            return column;
    return 0;
}

// Flips the mark, stores the matching format and then has the size cells rewritten. The format
// must be stored before the rewrite is asked for.
void ResultCommandDispatcher::toggleSizeDecimals()
{
    CommandControl* control = cbrMain.findControl(ResultCommand::SizeDecimals);
    if (!control)
        return;
    control->setChecked(!control->checked());
    m_state.m_SizeNumberFormat = QString::fromLatin1(control->checked() ? TwoDecimals : NoDecimals);
    // When bytes are shown, only the stored format changes and no rewrite is requested.
    if (m_SizeUnit != SizeBytes) {
        // The size procedure skips the unit already shown: pass through bytes so every cell is rewritten.
        const int32_t unit = m_SizeUnit;
        // With MB shown, unit keeps 2, the shared variable drops to 0, and the call then asks for
        // 2, which now counts as a change.
        m_SizeUnit = SizeBytes;
        handlers.Report_ChangeFileSize(unit);
    }
}

// Expects an id from 62 to 69, since another one would pass column 0 to the handlers. For 66 it
// flips that control's mark and shows or hides column 2 to match.
void ResultCommandDispatcher::toggleColumn(int id)
{
    CommandControl* control = cbrMain.findControl(id);
    if (!control)
        return;
    control->setChecked(!control->checked());
    const int column = ColumnOfSwitch(id);
    handlers.SetColumnVisible(column, control->checked());
    // Fitting runs only after the column has been made visible, and only if the automatic width
    // command exists and is checked.
    const CommandControl* autoFit = cbrMain.findControl(ResultCommand::AutoColResize);
    if (control->checked() && autoFit && autoFit->checked())
        handlers.FitColumn(column);
}

void ResultCommandDispatcher::toggleShowSelectedBold(CommandControl& control)
{
    // Flipped first, so that the state below takes the new mark and not the old one.
    control.setChecked(!control.checked());
    m_state.m_ShowSelectedBold = control.checked();
}

void ResultCommandDispatcher::takeSelectedColor(const CommandControl& control)
{
    // No check mark is involved: the colour is read from the control that was executed.
    m_state.m_SelectedColor = ColorSelector::colour(control);
}

// Uses the command's caption as the question and suggests "2". Cancelling and an answer that gives
// no count both end without touching the groups.
void ResultCommandDispatcher::askLeastFileCount(const CommandControl& control)
{
    const std::optional<QString> answer = handlers.InputBox(control.caption(), QStringLiteral("2"));
    if (!answer)
        return;
    // Both test flags are false, so the count is the only condition passed. Commands 4 to 7 do the
    // reverse and pass 0 as the count.
    if (const std::optional<int32_t> count = LeastFileCount(*answer))
        handlers.Expand_Groups(false, false, *count);
}

// The four close commands differ only in these flags: 21 saves and closes, 71 also ends the
// program, and 22 and 72 do the same without saving.
void ResultCommandDispatcher::closeWindow(bool save, bool exitProgram)
{
    // The result lives only in the grid: a save that was cancelled or failed keeps the window open.
    if (save && !handlers.Report_Speichern(false))
        return;
    // Reached straight away when save is false, since the save is then not even tried.
    handlers.CloseWindow(exitProgram);
}
