/*
 * Drives the result window's command dispatcher by control id and checks which handler procedures
 * it calls, with which arguments and in what order. A test looks up a real control, hands it to
 * the dispatcher, and compares the strings that the fake handlers recorded. The bars, the
 * dispatcher and the tests share the colour, number format, bold flag and size unit held in the
 * window struct, so commands that change state are checked there or on the control's check mark.
 * Command bars have to be initialised before a lookup, folder entries have to be added before
 * their ids are run, and prompt answers have to be queued before the command that asks.
 */
#include "commands/ColorSelector.h"
#include "commands/ResultCommandBars.h"
#include "commands/ResultCommandDispatcher.h"
#include "commands/ResultCommandHandlers.h"
#include "commands/ResultCommandIds.h"
#include "kit/ui/CommandBar.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QMainWindow>
#include <QStringList>
#include <deque>

namespace {

// Records every procedure the dispatcher calls as "Name(arguments)".
class FakeHandlers : public ResultCommandHandlers {
public:
    // Calls in the order they were made. The list grows until it is cleared, which
    // DispatchWindow::run does before it executes a command.
    QStringList calls;
    // Replies for InputBox, consumed from the front, one per prompt. An entry of nullopt plays a
    // cancelled prompt, which is distinct from an empty string the user confirmed.
    std::deque<std::optional<QString>> answers;
    // What Report_Speichern reports back. It and InputBox are the only handlers with a return
    // value, so these two are where a test can steer what the dispatcher does next.
    bool saveSucceeds = true;

    // Arguments are joined by commas without spaces, so log("File_Delete", {"T", "F"}) records
    // "File_Delete(T,F)" and a call without arguments ends in "()". Both placeholders are filled
    // in one pass, so a percent sequence inside an argument stays as it is.
    void log(const char* name, const QStringList& args = {}) { calls << QStringLiteral("%1(%2)").arg(QLatin1String(name), args.join(u',')); }
    // One letter keeps the expected strings in the test tables short; they are compared literally,
    // so changing it means changing the tables too.
    static QString b(bool value) { return value ? QStringLiteral("T") : QStringLiteral("F"); }

    void Dateivorschau() override { log("Dateivorschau"); }
    void AufundZuklappen(bool expand) override { log("AufundZuklappen", {b(expand)}); }
    void Expand_Groups(bool c, bool u, int32_t n) override { log("Expand_Groups", {b(c), b(u), QString::number(n)}); }
    void Delete_GroupsWithLessThan2Files() override { log("Delete_GroupsWithLessThan2Files"); }
    void Report_Resize_Columns(bool automatic) override { log("Report_Resize_Columns", {b(automatic)}); }
    void Report_ChangeFileSize(int32_t unit) override { log("Report_ChangeFileSize", {QString::number(unit)}); }
    void Report_ChangeFontSize(bool larger) override { log("Report_ChangeFontSize", {b(larger)}); }
    void SucheStarten(bool fromBox) override { log("SucheStarten", {b(fromBox)}); }
    void Group_JumpNextOpen(bool previous) override { log("Group_JumpNextOpen", {b(previous)}); }
    void Group_JumpNext(bool previous) override { log("Group_JumpNext", {b(previous)}); }
    void RemoveGroup_Selected() override { log("RemoveGroup_Selected"); }
    void File_CheckExistAndRemove() override { log("File_CheckExistAndRemove"); }
    void Report_RemoveSelectedFiles() override { log("Report_RemoveSelectedFiles"); }
    void RemoveGroup_IfHardlinkOnly() override { log("RemoveGroup_IfHardlinkOnly"); }
    void RemoveMarkedFiles() override { log("RemoveMarkedFiles"); }
    void File_RemoveFromSameFolder(const QString& folder) override { log("File_RemoveFromSameFolder", {folder}); }
    void Group_ToggleCheckbox() override { log("Group_ToggleCheckbox"); }
    void Report_SelectDeselectFile() override { log("Report_SelectDeselectFile"); }
    void File_ShowExplorerContextMenu() override { log("File_ShowExplorerContextMenu"); }
    void SetColumnVisible(int column, bool visible) override { log("SetColumnVisible", {QString::number(column), b(visible)}); }
    void FitColumn(int column) override { log("FitColumn", {QString::number(column)}); }
    void SelectEachDuplicate(bool select) override { log("SelectEachDuplicate", {b(select)}); }
    void SelectOnlyTheFirst() override { log("SelectOnlyTheFirst"); }
    void SelectOnlyTheLast() override { log("SelectOnlyTheLast"); }
    void SelectAllButNotTheFirst() override { log("SelectAllButNotTheFirst"); }
    void SelectAllButNotTheLast() override { log("SelectAllButNotTheLast"); }
    void SelectAllButNotTheNewestOldest(bool v) override { log("SelectAllButNotTheNewestOldest", {b(v)}); }
    void SelectAllButNotTheShortestLongestFilePath(bool v) override { log("SelectAllButNotTheShortestLongestFilePath", {b(v)}); }
    void SelectAllButNotTheShortestLongestFileName(bool v) override { log("SelectAllButNotTheShortestLongestFileName", {b(v)}); }
    void SelectAllButNotTheSmallestBiggest(bool v) override { log("SelectAllButNotTheSmallestBiggest", {b(v)}); }
    void SelectInvert() override { log("SelectInvert"); }
    void SelectMarkedFiles() override { log("SelectMarkedFiles"); }
    void File_SelectAllOtherFilesFromThisFolder() override { log("File_SelectAllOtherFilesFromThisFolder"); }
    void SelectDupByName(bool select) override { log("SelectDupByName", {b(select)}); }
    // The folder comes last, so an empty one leaves a trailing comma: a call with true, false and
    // no folder is recorded as "SelectDupInSameFolderByPath(T,F,)".
    void SelectDupInSameFolderByPath(bool s, bool sub, const QString& f) override { log("SelectDupInSameFolderByPath", {b(s), b(sub), f}); }
    void SelectDupInSameFolderByPathSelection(bool s, const QString& f) override { log("SelectDupInSameFolderByPathSelection", {b(s), f}); }
    void SelectDupFromFilesOfThisFolder(bool s, const QString& f) override { log("SelectDupFromFilesOfThisFolder", {b(s), f}); }
    void Delete_SelectedFiles() override { log("Delete_SelectedFiles"); }
    void File_Delete(bool recycle, bool second) override { log("File_Delete", {b(recycle), b(second)}); }
    void File_DeleteOtherFiles(bool recycle) override { log("File_DeleteOtherFiles", {b(recycle)}); }
    void File_Show_Properties() override { log("File_Show_Properties"); }
    void File_AddFilerFilter() override { log("File_AddFilerFilter"); }
    void File_AddFolderFilter() override { log("File_AddFolderFilter"); }
    void File_OpenFolderWithExplorer() override { log("File_OpenFolderWithExplorer"); }
    void File_Open() override { log("File_Open"); }
    void Dateien_Vergleichen() override { log("Dateien_Vergleichen"); }
    void LogAnzeigen() override { log("LogAnzeigen"); }
    void File_AddPreviewText() override { log("File_AddPreviewText"); }
    void File_AddPreviewIE() override { log("File_AddPreviewIE"); }
    void File_AddPreviewMP() override { log("File_AddPreviewMP"); }
    // The call is recorded whether or not the save succeeds, so a failed save still shows up in
    // the list.
    bool Report_Speichern(bool saveAs) override { log("Report_Speichern", {b(saveAs)}); return saveSucceeds; }
    void Report_SaveToFile() override { log("Report_SaveToFile"); }
    void Report_SaveToFileCSV() override { log("Report_SaveToFileCSV"); }
    void Report_print() override { log("Report_print"); }
    void ShowHelpTopic(const QString& topic) override { log("ShowHelpTopic", {topic}); }
    void CloseWindow(bool exitProgram) override { log("CloseWindow", {b(exitProgram)}); }
    void Toolbar_ChangeIconSize() override { log("Toolbar_ChangeIconSize"); }
    void ShowShortcutEditor() override { log("ShowShortcutEditor"); }
    void LoadShortcuts() override { log("LoadShortcuts"); }
    // Takes the next queued answer and removes it. The queue must not be empty here, because
    // front() on an empty deque is undefined; a test that runs a prompting command fills answers
    // first.
    std::optional<QString> InputBox(const QString& prompt, const QString& defaultAnswer) override
    {
        // Logged before the answer is taken, so the prompt text and the default can be checked
        // even when the answer is a cancel.
        log("InputBox", {prompt, defaultAnswer});
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The result window's real bars with the dispatcher over fake handlers.
struct DispatchWindow {
    // The body runs after the member initialisers, so the dispatcher already exists when the bars
    // get their content.
    DispatchWindow()
    {
        bars->setObjectName(QStringLiteral("cbrMain"));
        window.setCentralWidget(new QWidget);
        // Sets up the controls that control() searches for. Source folder entries are not part of
        // this step; tests that need them call addFolders afterwards.
        commands.Init_Commandbar();
    }

    // The first control with the id in the bars, else in a context menu.
    CommandControl* control(int id) const
    {
        // The bars take precedence, so if an id is present both here and in a context menu, the
        // menu's control is not the one returned. An id found in neither place gives nullptr.
        if (CommandControl* found = bars->findControl(id))
            return found;
        for (CommandBar* menu : bars->contextMenus())
            if (CommandControl* found = menu->findControl(id))
                return found;
        return nullptr;
    }
    QStringList run(int id)
    {
        // Cleared first so that the returned list holds the calls of this command alone, although
        // tests run many commands on one window.
        handlers.calls.clear();
        CommandControl* executed = control(id);
        EXPECT_NE(executed, nullptr) << id;
        dispatcher.cbrMain_Execute(executed);
        return handlers.calls;
    }
    // Indexes count from 0, and entry i later answers to a base id plus i. The path contains an
    // ampersand, which menu captions treat as a mnemonic marker, so the tests can tell whether the
    // folder reaches the handler unaltered.
    void addFolders(int count)
    {
        for (int i = 0; i < count; ++i)
            commands.Start_CreateSourceFolderMenu(i, QStringLiteral("/data/f&%1").arg(i));
    }

    // Members are initialised in declaration order and destroyed in reverse. The window must
    // precede the bars built on it, and the bars, state variables and handlers must precede the
    // dispatcher that is given them.
    QMainWindow window;
    CommandBars* bars = new CommandBars(&window);
    OleColor selectedColor = 0;
    QString sizeNumberFormat = QStringLiteral("###,###,##0");
    bool showSelectedBold = false;
    int32_t sizeUnit = 0;  // bytes
    ResultCommandBars commands{*bars, {selectedColor, sizeNumberFormat, showSelectedBold}};
    FakeHandlers handlers;
    // Receives the same variables as commands above. The tests write sizeUnit directly and read
    // the others after a run, which works because the dispatcher acts on these very members and
    // not on copies.
    ResultCommandDispatcher dispatcher{*bars, handlers, {selectedColor, sizeNumberFormat, showSelectedBold}, sizeUnit};
};

using ResultCommandDispatcherTest = CoreFixture;

TEST_F(ResultCommandDispatcherTest, FixedIdsRunTheirProcedures)
{
    DispatchWindow w;
    // Several commands have two ids with one expected result, such as 2 and 202. Multiple calls
    // are joined by a comma and a space, as for 118, and an empty string means that no handler was
    // called.
    const std::vector<std::pair<int, QString>> cases{
        {1, "Dateivorschau()"}, {2, "AufundZuklappen(F)"}, {202, "AufundZuklappen(F)"}, {3, "AufundZuklappen(T)"},
        {201, "AufundZuklappen(T)"}, {4, "Expand_Groups(T,F,0)"}, {213, "Expand_Groups(T,F,0)"},
        {5, "Expand_Groups(F,F,0)"}, {214, "Expand_Groups(F,F,0)"}, {6, "Expand_Groups(T,T,0)"},
        {211, "Expand_Groups(T,T,0)"}, {7, "Expand_Groups(F,T,0)"}, {212, "Expand_Groups(F,T,0)"},
        {8, "Delete_GroupsWithLessThan2Files()"}, {215, "Delete_GroupsWithLessThan2Files()"},
        {9, "Report_Resize_Columns(F)"}, {11, "SelectEachDuplicate(T)"}, {205, "SelectEachDuplicate(T)"},
        {12, "SelectEachDuplicate(F)"}, {206, "SelectEachDuplicate(F)"}, {13, "SelectAllButNotTheFirst()"},
        {203, "SelectAllButNotTheFirst()"}, {14, "SelectAllButNotTheLast()"}, {204, "SelectAllButNotTheLast()"},
        {17, "Report_SaveToFile()"}, {18, "LogAnzeigen()"}, {100, "LogAnzeigen()"}, {19, "Report_SaveToFileCSV()"},
        {20, "ShowHelpTopic(searchresult.htm)"}, {120, "ShowHelpTopic(searchresult.htm)"},
        {22, "CloseWindow(F)"}, {102, "CloseWindow(F)"}, {72, "CloseWindow(T)"},
        {23, "Delete_SelectedFiles()"}, {207, "Delete_SelectedFiles()"},
        {24, "SelectAllButNotTheNewestOldest(T)"}, {208, "SelectAllButNotTheNewestOldest(T)"},
        {25, "SelectAllButNotTheNewestOldest(F)"}, {209, "SelectAllButNotTheNewestOldest(F)"},
        {26, "SelectInvert()"}, {210, "SelectInvert()"}, {28, "Report_Speichern(F)"}, {44, "Report_Speichern(T)"},
        {31, "Report_print()"}, {32, "SelectOnlyTheFirst()"}, {218, "SelectOnlyTheFirst()"},
        {33, "SelectOnlyTheLast()"}, {219, "SelectOnlyTheLast()"}, {34, "Report_ChangeFileSize(0)"},
        {35, "Report_ChangeFileSize(1)"}, {36, "Report_ChangeFileSize(2)"}, {37, "Report_ChangeFileSize(3)"},
        {38, "Report_ChangeFontSize(F)"}, {39, "Report_ChangeFontSize(T)"}, {50, "SucheStarten(T)"},
        {51, "SucheStarten(F)"}, {53, "SelectAllButNotTheSmallestBiggest(T)"},
        {221, "SelectAllButNotTheSmallestBiggest(T)"}, {54, "SelectAllButNotTheSmallestBiggest(F)"},
        {222, "SelectAllButNotTheSmallestBiggest(F)"}, {70, "Group_JumpNextOpen(T)"}, {73, "Group_JumpNextOpen(F)"},
        {74, "Group_JumpNext(T)"}, {75, "Group_JumpNext(F)"}, {118, "ShowShortcutEditor(), LoadShortcuts()"},
        {216, "RemoveGroup_Selected()"}, {217, "File_CheckExistAndRemove()"}, {220, "Report_RemoveSelectedFiles()"},
        {224, "RemoveGroup_IfHardlinkOnly()"}, {225, "SelectAllButNotTheShortestLongestFileName(T)"},
        {226, "SelectAllButNotTheShortestLongestFileName(F)"}, {227, "SelectAllButNotTheShortestLongestFilePath(T)"},
        {228, "SelectAllButNotTheShortestLongestFilePath(F)"}, {229, "SelectDupByName(T)"}, {230, "SelectDupByName(F)"},
        {ResultCommand::GroupToggle, "Group_ToggleCheckbox()"}, {301, "File_Show_Properties()"},
        {302, "File_SelectAllOtherFilesFromThisFolder()"}, {303, "SelectDupInSameFolderByPath(T,F,)"},
        {304, "SelectDupInSameFolderByPath(F,F,)"}, {305, "SelectDupInSameFolderByPath(T,T,)"},
        {306, "SelectDupInSameFolderByPath(F,T,)"}, {307, "File_Delete(F,F)"}, {316, "File_Delete(T,F)"},
        {323, "File_Delete(T,T)"}, {308, "File_DeleteOtherFiles(F)"}, {317, "File_DeleteOtherFiles(T)"},
        {309, "File_AddFilerFilter()"}, {310, "File_AddFolderFilter()"}, {311, "File_AddPreviewText()"},
        {312, "File_AddPreviewIE()"}, {318, "File_AddPreviewMP()"}, {313, "File_OpenFolderWithExplorer()"},
        {314, "File_Open()"}, {315, "File_ShowExplorerContextMenu()"}, {319, "Dateien_Vergleichen()"},
        {320, "RemoveMarkedFiles()"}, {321, "SelectMarkedFiles()"}, {322, "Report_SelectDeselectFile()"},
        // Popups, the split buttons' own part, the box and the help popup run nothing.
        {29, ""}, {30, ""}, {43, ""}, {115, ""}, {121, ""}, {150, ""}, {160, ""},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(w.run(id).join(QStringLiteral(", ")), expected) << id;
}

TEST_F(ResultCommandDispatcherTest, SourceFolderEntriesNameTheirOwnFolder)
{
    // Pairs a folder count with the indexes to probe. The larger run goes up to index 59, so 400 +
    // 59 = 459 still lies below the next base, 500.
    const std::vector<std::pair<int, std::vector<int>>> runs{{3, {0, 1, 2}}, {60, {0, 2, 52, 53, 59}}};
    for (const auto& [folders, indexes] : runs) {
        // A new window for each folder count, so the second run adds its 60 entries to menus that
        // do not already hold the 3 from the first.
        DispatchWindow w;
        w.addFolders(folders);
        for (const int i : indexes) {
            const QString path = QStringLiteral("/data/f&%1").arg(i);
            // Bases are 100 apart and the index is added to them: with index 2, id 602 must give
            // "File_RemoveFromSameFolder(/data/f&2)". Bases 900 and 1100 expect the same call, as
            // do 1000 and 1200.
            const std::vector<std::pair<int, QString>> cases{
                {400, "SelectDupInSameFolderByPath(T,T,%1)"}, {500, "SelectDupInSameFolderByPath(F,T,%1)"},
                {600, "File_RemoveFromSameFolder(%1)"}, {700, "SelectDupFromFilesOfThisFolder(T,%1)"},
                {800, "SelectDupFromFilesOfThisFolder(F,%1)"}, {900, "SelectDupInSameFolderByPathSelection(T,%1)"},
                {1000, "SelectDupInSameFolderByPathSelection(F,%1)"},
                {1100, "SelectDupInSameFolderByPathSelection(T,%1)"},
                {1200, "SelectDupInSameFolderByPathSelection(F,%1)"},
            };
            for (const auto& [base, expected] : cases)
                EXPECT_EQ(w.run(base + i), QStringList{expected.arg(path)}) << folders << " " << base + i;
        }
    }
}

TEST_F(ResultCommandDispatcherTest, LeastFileCountAsksAndExpandsByTheRoundedAnswer)
{
    DispatchWindow w;
    // The prompt shown to the user is the control's own caption, so it is read from the control
    // instead of being repeated here.
    const QString prompt = w.control(223)->caption();
    // Halves round to the even neighbour: 2.5 gives 2, while 2.6 gives 3. Zero and negative
    // numbers are passed on unchanged. Text that is not a number, an empty answer and a cancel all
    // end after the prompt without expanding.
    const std::vector<std::pair<std::optional<QString>, QString>> cases{
        {QStringLiteral("3"), "Expand_Groups(F,F,3)"}, {QStringLiteral("abc"), ""}, {QStringLiteral(""), ""},
        {std::nullopt, ""}, {QStringLiteral("2.6"), "Expand_Groups(F,F,3)"},
        {QStringLiteral("2.5"), "Expand_Groups(F,F,2)"}, {QStringLiteral("0"), "Expand_Groups(F,F,0)"},
        {QStringLiteral("-1"), "Expand_Groups(F,F,-1)"},
    };
    for (const auto& [answer, expected] : cases) {
        // Assigning replaces the whole queue, so exactly one answer is ready for the one prompt
        // this command makes.
        w.handlers.answers = {answer};
        QStringList calls = w.run(223);
        // Stops the test here if nothing was recorded, since takeFirst needs a non-empty list.
        ASSERT_FALSE(calls.isEmpty());
        // Removes the prompt, whose default answer is 2, so that what remains is just the reaction
        // to the answer.
        EXPECT_EQ(calls.takeFirst(), QStringLiteral("InputBox(%1,2)").arg(prompt));
        EXPECT_EQ(calls.join(QStringLiteral(", ")), expected) << answer.value_or(QStringLiteral("<cancel>")).toStdString();
    }
}

TEST_F(ResultCommandDispatcherTest, ThumbnailBoxIsKeptWithinItsBounds)
{
    // Text that is no number falls back to 200. Numbers are limited to 50 through 500, so 49
    // becomes 50 and 500.5 becomes 500, while a value inside the range keeps its fraction, as
    // 120.7 does.
    const std::vector<std::pair<QString, QString>> cases{
        {"abc", "200"}, {"", "200"}, {"49", "50"}, {"50", "50"}, {"500", "500"}, {"500.5", "500"}, {"120.7", "120.7"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ResultCommandDispatcher::ThumbnailSizeText(text), expected) << text.toStdString();

    DispatchWindow w;
    // Needed before the signal below is emitted; it hooks the dispatcher up to the edit box, a
    // path that cbrMain_Execute does not cover.
    w.dispatcher.connectNotifications();
    CommandControl* box = w.bars->findControl(ResultCommand::ThumbnailSize);
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("12"));
    // Emitted by hand in place of a user finishing the input. The corrected text must then be
    // written back into the box, here 12 raised to 50.
    emit box->editBox()->editingFinished();
    EXPECT_EQ(box->text(), QStringLiteral("50"));
}

TEST_F(ResultCommandDispatcherTest, DecimalsRewriteTheSizesOnlyWhenTheUnitIsNotBytes)
{
    DispatchWindow w;
    // The starting mark is read rather than assumed, and the expected formats are derived from it.
    // If it starts unchecked, the first run gives "###,##0.00" and the second returns to
    // "###,###,##0".
    const bool before = w.control(40)->checked();
    // The unit is still 0, bytes, so the format changes but no handler is asked to rewrite the
    // sizes.
    EXPECT_EQ(w.run(40), QStringList{});
    EXPECT_EQ(w.control(40)->checked(), !before);
    EXPECT_EQ(w.sizeNumberFormat, before ? QStringLiteral("###,###,##0") : QStringLiteral("###,##0.00"));

    w.sizeUnit = 2;  // MB
    // The handler receives the previous unit, 2, even though the shared variable reads 0
    // afterwards.
    EXPECT_EQ(w.run(40), QStringList{QStringLiteral("Report_ChangeFileSize(2)")});
    EXPECT_EQ(w.sizeUnit, 0);  // the fake does not set it back
    EXPECT_EQ(w.sizeNumberFormat, before ? QStringLiteral("###,##0.00") : QStringLiteral("###,###,##0"));
}

TEST_F(ResultCommandDispatcherTest, ColumnSwitchesShowAndFitOnlyWhenAutoFitIsChecked)
{
    DispatchWindow w;
    // Control id and column number. The mapping has no fixed offset: 62 to 65 lead to columns 6 to
    // 9, but 66 leads to 2 and 69 to 10.
    const std::vector<std::pair<int, int>> columns{{62, 6}, {63, 7}, {64, 8}, {65, 9}, {66, 2}, {67, 3}, {68, 5}, {69, 10}};
    for (const auto& [id, column] : columns) {
        for (const bool autoFit : {false, true}) {
            w.bars->findControl(114)->setChecked(autoFit);
            // Starts from a hidden column so that the first run shows it. The second run relies on
            // the mark the first one left and hides it again.
            w.control(id)->setChecked(false);
            const QString shown = QStringLiteral("SetColumnVisible(%1,T)").arg(column);
            const QStringList expected =
                autoFit ? QStringList{shown, QStringLiteral("FitColumn(%1)").arg(column)} : QStringList{shown};
            EXPECT_EQ(w.run(id), expected) << id;
            // Hiding never fits, even with auto fit on: id 66 first gives SetColumnVisible(2,T)
            // and FitColumn(2), then SetColumnVisible(2,F) alone.
            EXPECT_EQ(w.run(id), QStringList{QStringLiteral("SetColumnVisible(%1,F)").arg(column)}) << id;
        }
    }
}

TEST_F(ResultCommandDispatcherTest, OptionTogglesFlipTheirMarkAndSetTheirState)
{
    DispatchWindow w;
    // These three only flip their own mark; the handlers are not involved.
    for (const int id : {110, 111, 114}) {
        const bool before = w.control(id)->checked();
        EXPECT_EQ(w.run(id), QStringList{});
        EXPECT_EQ(w.control(id)->checked(), !before) << id;
    }
    // Forced off first, so that one run must turn the shared bold flag on whatever the initial
    // mark was.
    w.control(112)->setChecked(false);
    w.run(112);
    EXPECT_TRUE(w.showSelectedBold);
    const bool big = w.control(113)->checked();
    EXPECT_EQ(w.run(113), QStringList{QStringLiteral("Toolbar_ChangeIconSize()")});
    EXPECT_EQ(w.control(113)->checked(), !big);

    // The colour is placed on the control first, and running the command copies it into the shared
    // variable. That variable starts at 0, so a command without effect would be noticed.
    ColorSelector::setColour(*w.control(117), 0x00336699);
    w.run(117);
    EXPECT_EQ(w.selectedColor, OleColor(0x00336699));
}

TEST_F(ResultCommandDispatcherTest, SaveAndCloseClosesOnlyAfterASave)
{
    DispatchWindow w;
    // One command with the outcome of its save. The expected list is compared whole, so its order
    // matters: the save has to come before the close.
    struct Case {
        int id;
        bool saved;
        QStringList expected;
    };
    // Ids 21 and 101 close the window with F and 71 with T, the flag for exiting the program.
    // After a failed save the list ends with the save call, so the window stays open.
    const std::vector<Case> cases{
        {21, true, {"Report_Speichern(F)", "CloseWindow(F)"}}, {101, true, {"Report_Speichern(F)", "CloseWindow(F)"}},
        {71, true, {"Report_Speichern(F)", "CloseWindow(T)"}}, {21, false, {"Report_Speichern(F)"}},
        {101, false, {"Report_Speichern(F)"}}, {71, false, {"Report_Speichern(F)"}},
    };
    for (const auto& [id, saved, expected] : cases) {
        // Set for each case because the window and its handlers are shared by the whole table.
        w.handlers.saveSucceeds = saved;
        EXPECT_EQ(w.run(id), expected) << id << " " << saved;
    }
}

}  // namespace
