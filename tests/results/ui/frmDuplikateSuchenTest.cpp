/*
 * Opens real result windows over small temporary folders and checks what a search, a file-action
 * run and a close leave behind. The search runs inside the event loop, so a test normally regains
 * control once it is over. To act during a run or in a modal dialog, tests set up zero-interval
 * timers before the blocking call; these fire whenever that call handles events. Deletion of a
 * closed window is sent by hand, after which the guarded pointer is null and the recorded callback
 * value tells how the window handed back.
 */
#include "results/ui/frmDuplikateSuchen.h"

#include "actions/frmAktionen.h"
#include "core/RunState.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "results/ResultNavigation.h"
#include "tests/support/TextFit.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandStatusBar.h"
#include "kit/ui/TreeGridView.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/FileActionPanel.h"
#include "results/ui/ResultWindowCommands.h"
#include "results/ui/SearchProgressPanel.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/TestLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A result window over a small tree: two groups of equal files and one single file.
class ResultWindowTest : public CoreFixture {
protected:
    // The equal texts have 11 bytes, the equal binaries 10 and the single file 15, so no two
    // groups share a size and the expected groups have 2 and 3 members. Tests that add or remove
    // files derive their numbers from these six.
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(tree.isValid());
        Write("a/one.txt", "hello there");
        Write("b/two.txt", "hello there");
        Write("a/x.bin", "abcdefghij");
        Write("b/y.bin", "abcdefghij");
        Write("c/z.bin", "abcdefghij");
        Write("c/single.txt", "nothing like it");
    }

    // With one copy the name is used as it stands; with more, the index is appended, so "many/f"
    // with 400 copies gives many/f0 to many/f399, all with the same content and thus one further
    // group. Missing parent folders are made on the way.
    void Write(const QString& name, const QByteArray& content, int copies = 1)
    {
        for (int i = 0; i < copies; ++i) {
            const QString path = tree.filePath(copies == 1 ? name : name + QString::number(i));
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }

    // Size and content are both switched on, and their captions are what the window title is later
    // built from. The callback stores its argument in the fixture, so the fixture has to outlive
    // the window.
    ResultWindowStart Start()
    {
        ResultWindowStart start;
        start.Setup.Criteria[CriterionSize] = 1;
        start.Setup.Criteria[CriterionContent] = 1;
        start.Folders.push_back({tree.path(), true, true});
        start.CriteriaCaptions[CriterionSize] = QStringLiteral("Dateigröße");
        start.CriteriaCaptions[CriterionContent] = QStringLiteral("Dateiinhalt");
        start.AppTitleText = QStringLiteral("Zorvex");
        start.Closed = [this](bool exitProgram) { closed = exitProgram; };
        return start;
    }

    // Opens the window; its first activation runs the search to its end.
    void Open(ResultWindowStart start)
    {
        // Nothing here deletes the window: it is expected to go by itself after its close, and the
        // QPointer turns null when it does.
        window = new frmDuplikateSuchen(std::move(start));
        window->show();
        // The activation arrives through the event loop, so this call returns only after the
        // search. A search without a result may already have closed the window by then, which is
        // why tests check the pointer first.
        QCoreApplication::processEvents();
    }

    void Close()
    {
        window->close();
        // A deferred delete is not carried out by the close itself. Sending it here destroys the
        // window before the test looks at the pointer or opens the next window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Groups are the children of the first top-level row, and their files are the children of each
    // group. An empty store gives an empty list. The sizes are sorted, so a test does not depend
    // on the order in which the window lists its groups.
    std::vector<int> GroupSizes()
    {
        TreeGridStore& store = window->store();
        std::vector<int> sizes;
        const RowId root = store.firstChild(NoRow);
        for (RowId group = root == NoRow ? NoRow : store.firstChild(root); group != NoRow;
             group = store.nextSibling(group))
            sizes.push_back(static_cast<int>(store.childCount(group)));
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }

    QTemporaryDir tree;
    // Guarded because the window can vanish during a test; a plain pointer would dangle after the
    // deferred delete.
    QPointer<frmDuplikateSuchen> window;
    // Empty until the callback has run, so "never handed back" differs from "handed back with
    // false".
    std::optional<bool> closed;
};

TEST_F(ResultWindowTest, RunsItsSearchAtTheFirstActivationShowsTheGroupsAndHandsBackWhenClosed)
{
    Open(Start());
    ASSERT_TRUE(window);
    EXPECT_EQ(GroupSizes(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(window->Busy());
    EXPECT_TRUE(window->splMain->isEnabled());
    EXPECT_FALSE(window->picInfo->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorvex - Suchergebnis 'Dateigröße + Dateiinhalt'"));
    // The 5 counts all members of the groups, 2 + 3, not just the surplus copies. The blank after
    // it keeps a number such as 51 from matching.
    EXPECT_TRUE(window->cbrMain->statusBar()->paneText(1).startsWith(QStringLiteral("Duplikate: 5 ")))
        << window->cbrMain->statusBar()->paneText(1).toStdString();
    EXPECT_EQ(window->SourceFolderList, QStringList{tree.path()});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The find takes the search bar's text and shows the row it found as the only highlighted one.
    CommandControl* findBox = window->cbrMain->findControl(50);
    ASSERT_NE(findBox, nullptr);
    findBox->setText(QStringLiteral("two"));
    // The find reads its text from control 50, so the text has to be set before this call.
    window->SucheStarten(false);
    TreeGridStore& store = window->store();
    ASSERT_NE(store.currentRow(), NoRow);
    EXPECT_EQ(store.text(store.currentRow()).toText(), QStringLiteral("two.txt"));
    EXPECT_EQ(store.highlightedCount(), 1u);
    EXPECT_TRUE(window->cbrMain->statusBar()->paneText(1).contains(QStringLiteral("two.txt")))
        << window->cbrMain->statusBar()->paneText(1).toStdString();

    // Activating again runs nothing.
    window->Form_Activate();
    // A second search that added its rows to the store would show up here as more groups or larger
    // ones.
    EXPECT_EQ(GroupSizes(), (std::vector<int>{2, 3}));

    Close();
    EXPECT_EQ(closed, std::optional<bool>(false));
    EXPECT_FALSE(window);
    // Read after the close, as the window's width has to be in the settings by then.
    EXPECT_NE(Read("config.ini").indexOf(QStringLiteral("DupWidth=")), -1);
}

TEST_F(ResultWindowTest, ClosesByItselfWhenNothingIsFoundAndStillHandsBack)
{
    // One file of each content stays: one.txt, x.bin and single.txt, with 11, 10 and 15 bytes, so
    // no group can form.
    QFile::remove(tree.filePath("b/two.txt"));
    QFile::remove(tree.filePath("b/y.bin"));
    QFile::remove(tree.filePath("c/z.bin"));
    Open(Start());
    // The window closes during Open, so Close is not called; only its pending deletion still has
    // to be carried out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, std::optional<bool>(false));
    EXPECT_FALSE(window);
    EXPECT_EQ(messages.size(), 1);
}

// Drives a panel (the search's unless told) while its run goes: answers given per step once the
// window is busy and shows it.
struct PanelScript {
    using Panel = std::function<QWidget*(frmDuplikateSuchen&)>;
    // The window pointer is held by reference: the script idles while it is null, starts once the
    // test assigns it and stops when the test clears it. The pointer variable therefore has to be
    // declared before the script. The value returned by the step is ignored.
    explicit PanelScript(frmDuplikateSuchen*& window, std::function<bool(frmDuplikateSuchen&)> step,
                         Panel panel = [](frmDuplikateSuchen& w) -> QWidget* { return w.picInfo; })
    {
        // An interval of 0 makes the timer fire each time the running search or action lets events
        // through, so a step is one such pass and not a fixed time.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&window, step, panel] {
            // The order matters: a null pointer must be ruled out before the window is asked, and
            // the panel is looked up only while the window is busy.
            if (window && window->Busy() && panel(*window)->isVisible())
                step(*window);
        });
        timer.start();
    }
    QTimer timer;
};

QWidget* FileActionPanelOf(frmDuplikateSuchen& window)
{
    return window.picDelete;
}

// Answers the file-action dialog as a user does: copy into the target folder (with the folder
// structure, no dated subfolder), OK.
struct CopyDialogScript {
    // Has to exist before the action is started, because the dialog blocks the caller; the timer
    // then fires inside the dialog's own event loop.
    explicit CopyDialogScript(const QString& target)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [target] {
            auto* dialog = qobject_cast<frmAktionen*>(QApplication::activeModalWidget());
            // No modal widget and a modal widget of another class both give null here, so the
            // script just waits for the next tick.
            if (dialog == nullptr)
                return;
            dialog->optAktion[ActionCopy]->click();
            dialog->txtOrdner->setText(target);
            dialog->chkCreateSubfolder->setChecked(false);
            // Clicked last, since the choices above have to be in place when the dialog is
            // accepted.
            dialog->OKButton->click();
        });
        timer.start();
    }
    QTimer timer;
};

// Counts files at any depth, as the copies keep their folder structure; folders themselves are not
// counted. A folder without files gives 0.
int FilesBelow(const QString& folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}

TEST_F(ResultWindowTest, CancelOrCloseWhileTheWalkRunsAskFirstAndOnYesStopTheSearch)
{
    // With the six files of the fixture this makes 406. The number and size of the files give the
    // run enough work for the timer to get in between.
    Write("many/f", QByteArray(64 * 1024, 'x'), 400);
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close request" : "cancel button");
        QStringList questions;
        int answers = 0;
        MsgBox::SetPresenter([&](const MsgBox::Request& request) {
            // Other boxes, such as plain notices, get Ok and are not recorded, so the list holds
            // just the yes/no questions.
            if (request.Style != (MsgBox::YesNo | MsgBox::Question))
                return int32_t{MsgBox::Ok};
            questions << request.Prompt;
            // No first, then Yes.
            return int32_t{answers++ == 0 ? MsgBox::No : MsgBox::Yes};
        });
        frmDuplikateSuchen* raw = nullptr;
        int clicks = 0;
        PanelScript script(raw, [&](frmDuplikateSuchen& w) {
            // Two attempts are made, one for each prepared answer. Later ticks do nothing, so a
            // tick that comes before the run has ended raises no third question.
            if (clicks++ < 2) {
                if (byClose)
                    w.close();
                else
                    w.picInfo->cmdStop[0]->click();
            }
            return true;
        });
        // The script's pointer is set before the window is shown, so the script is ready when the
        // search begins.
        window = raw = new frmDuplikateSuchen(Start());
        window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(questions, (QStringList{QStringLiteral("Soll die Suche abgebrochen werden?"),
                                          QStringLiteral("Soll die Suche abgebrochen werden?")}));
        raw = nullptr;
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->Busy());
        // Fewer than all 406 files checked shows that the Yes stopped the walk and did not merely
        // come after its end.
        EXPECT_LT(window->statistics().FilesChecked, 406);
        // Cancelled while counting the window closes by itself, else the user closes it.
        if (window->isVisible())
            Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window);
    }
}

TEST_F(ResultWindowTest, PauseHoldsTheWalkUntilPressedAgainAndSkipIsOnlyOfferedWhileContentIsCompared)
{
    Write("many/f", QByteArray(64 * 1024, 'x'), 400);
    frmDuplikateSuchen* raw = nullptr;
    int step = 0;
    QString pausedCaption;
    int64_t checkedWhilePaused = -1;
    bool skipEnabled = false;
    PanelScript script(raw, [&](frmDuplikateSuchen& w) {
        // Gathered over all ticks, and before the early return below, because the button is
        // enabled for just a part of the run.
        skipEnabled = skipEnabled || w.picInfo->cmdStop[2]->isEnabled();
        // A pause while counting ends the run; this one holds the walk.
        if (w.statistics().FilesChecked == 0)
            return true;
        // Steps count ticks since the first checked file: pause at 0, note caption and count at 3,
        // compare and resume at 6. The ticks in between give a walk that ignored the pause time to
        // move on.
        if (step == 0) {
            w.picInfo->cmdStop[1]->click();
        } else if (step == 3) {
            pausedCaption = w.picInfo->cmdStop[1]->text();
            checkedWhilePaused = w.statistics().FilesChecked;
        } else if (step == 6) {
            EXPECT_EQ(w.statistics().FilesChecked, checkedWhilePaused);
            w.picInfo->cmdStop[1]->click();
        }
        ++step;
        return true;
    });
    window = raw = new frmDuplikateSuchen(Start());
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_EQ(pausedCaption, QStringLiteral("Fortsetzen"));
    EXPECT_EQ(window->picInfo->cmdStop[1]->text(), QStringLiteral("Anhalten"));
    EXPECT_TRUE(skipEnabled);
    EXPECT_FALSE(window->picInfo->cmdStop[2]->isEnabled());
    // All 6 + 400 files are checked in the end, so the pause lost none and the walk was not cut
    // short.
    EXPECT_EQ(window->statistics().FilesChecked, 406);
    raw = nullptr;
    Close();
}

TEST_F(ResultWindowTest, EscCancelsOnItsReleaseOnlyWhenThePressWasSeen)
{
    Open(Start());
    ASSERT_TRUE(window);
    QWidget* grid = window->resultGrid()->tvwPL;
    // sendEvent delivers at once, so RunState can be checked right after each call without running
    // the event loop.
    const auto send = [&](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(grid, &event);
    };
    RunState = RunRunning;
    // A release alone, for instance when the press went to a dialog that has closed since, must
    // not cancel anything.
    send(QEvent::KeyRelease);
    EXPECT_EQ(RunState, RunRunning);
    send(QEvent::KeyPress);
    EXPECT_EQ(RunState, RunRunning);
    send(QEvent::KeyRelease);
    EXPECT_EQ(RunState, RunCancel);
    RunState = RunRunning;
    // The press before was used up by the cancel, so a further release without a new press leaves
    // the state as it is.
    send(QEvent::KeyRelease);
    EXPECT_EQ(RunState, RunRunning);
    Close();
}

TEST_F(ResultWindowTest, BusyModeIsAFlagThatDisablesTheCommandsAndTheGridAndLeavesRunStateAtItsEnd)
{
    Open(Start());
    ASSERT_TRUE(window);
    CommandBar* bar = window->cbrMain->addToolBar(QStringLiteral("Test"));
    CommandControl* control = bar->addControl(CommandControlType::Button, 8, QStringLiteral("x"));
    // Starts from a cancelled state to show that entering busy mode sets RunState back to running.
    RunState = RunCancel;
    window->EnterBusyMode();
    // Entered twice but left once below: a counter would still report busy after that, a flag does
    // not.
    window->EnterBusyMode();
    EXPECT_EQ(RunState, RunRunning);
    EXPECT_TRUE(window->Busy());
    EXPECT_FALSE(control->action()->isEnabled());
    EXPECT_FALSE(window->splMain->isEnabled());
    // Stands for a run that was cancelled. Leaving must keep this value, so that the code after
    // the run can still tell how it ended.
    RunState = RunCancel;
    window->LeaveBusyMode();
    EXPECT_FALSE(window->Busy());
    EXPECT_EQ(RunState, RunCancel);
    EXPECT_TRUE(control->action()->isEnabled());
    EXPECT_TRUE(window->splMain->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // RunState is global, so it is put back before the window closes and later tests start.
    RunState = RunRunning;
    Close();
}

// The file-action run shows its own panel over the grid; its cancel button and Esc stop the run at
// the next file, the run keeps what it did and says it was cancelled.
TEST_F(ResultWindowTest, TheFileActionRunShowsItsPanelAndStopsOnCancelOrEsc)
{
    Write("many/f", QByteArray(64 * 1024, 'x'), 200);
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "cancel button");
        // The last message is checked further down, so those of the round before have to go.
        messages.clear();
        Open(Start());
        ASSERT_TRUE(window);
        window->dispatcher->SelectAllButNotTheFirst();
        const int64_t selected = window->rows().m_AnzDuplikateSelected;
        // Each group leaves out its first file: 1 of 2, 2 of 3 and 199 of 200 make 202. The files
        // are copied, not moved, so the second round finds the same numbers.
        ASSERT_EQ(selected, 202);
        QTemporaryDir target;
        CopyDialogScript dialog(target.path());
        frmDuplikateSuchen* raw = window;
        QString action;
        bool busyLooks = false;
        bool stopped = false;
        PanelScript script(
            raw,
            [&](frmDuplikateSuchen& w) {
                // Taken once, at the first tick that sees the panel, as these looks hold only
                // while the action runs.
                if (action.isEmpty()) {
                    action = w.picDelete->Label10->text();
                    busyLooks = !w.picInfo->isVisible() && !w.splMain->isEnabled()
                                && w.picDelete->cmdDeleteCancel->isEnabled();
                }
                // Only once a file is copied: a loaded machine can show the panel before the first one.
                if (stopped || FilesBelow(target.path()) == 0)
                    return true;
                // Set before the click, so that later ticks of the same run do not cancel again.
                stopped = true;
                if (!byEsc) {
                    w.picDelete->cmdDeleteCancel->click();
                    return true;
                }
                // Both events are needed: the cancel comes with the release and only if the press
                // was seen before.
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(w.picDelete, &key);
                }
                return true;
            },
            FileActionPanelOf);
        window->dispatcher->Delete_SelectedFiles();
        raw = nullptr;

        EXPECT_EQ(action, QStringLiteral("Dateien in einen Ordner kopieren"));
        EXPECT_TRUE(busyLooks);
        const int copied = FilesBelow(target.path());
        EXPECT_GT(copied, 0);
        // More than 0 and fewer than 202 copies show a stop in the middle, with the finished
        // copies kept.
        EXPECT_LT(copied, selected);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Aktion 'Dateien in einen Ordner kopieren' wurde abgebrochen.")))
            << messages.last().toStdString();
        EXPECT_FALSE(window->picDelete->isVisible());
        EXPECT_FALSE(window->Busy());
        EXPECT_TRUE(window->splMain->isEnabled());
        // The cancel must not outlast the run, or the next one would start out cancelled.
        EXPECT_EQ(RunState, RunRunning);
        Close();
    }
}

// The main window's two options reach the run: no success lines in the log, no summary box.
TEST_F(ResultWindowTest, TheMainWindowsFileActionOptionsDecideTheLogLinesAndTheSummary)
{
    struct Case {
        bool noActionLog;
        bool noActionSummary;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "no log lines " << c.noActionLog << ", no summary " << c.noActionSummary);
        FakeMainWindow main;
        // The options are set on the fake main window and not handed to the result window, so the
        // run has to fetch them itself.
        main.noActionLog = c.noActionLog;
        main.noActionSummary = c.noActionSummary;
        // The log is removed for each case, so the lines counted below come from this case alone.
        QFile::remove(folder.filePath(Process().TmpLogName));
        messages.clear();
        Open(Start());
        ASSERT_TRUE(window);
        window->dispatcher->SelectAllButNotTheFirst();
        QTemporaryDir target;
        CopyDialogScript dialog(target.path());
        window->dispatcher->Delete_SelectedFiles();

        // One file of the pair and two of the three are copied, whatever the options say.
        EXPECT_EQ(FilesBelow(target.path()), 3);
        const QString log = Read(Process().TmpLogName);
        EXPECT_EQ(log.count(QStringLiteral("KOPIERT: ")), c.noActionLog ? 0 : 3) << log.toStdString();
        // The start and the end are logged whatever the option says.
        EXPECT_TRUE(log.contains(QStringLiteral("Aktion 'Dateien in einen Ordner kopieren' gestartet.")));
        EXPECT_TRUE(log.contains(QStringLiteral("Aktion 'Dateien in einen Ordner kopieren' beendet.")));
        // Filtered by its closing word, so other messages shown during the case do not change the
        // count.
        EXPECT_EQ(messages.filter(QStringLiteral("beendet.")).size(), c.noActionSummary ? 0 : 1);
        Close();
    }
}

// Whatever closing step fails, its report is shown and the main window comes back, or the program
// ends when the window was closed to quit.
TEST_F(ResultWindowTest, AFailingClosingStepStillHandsBackToTheMainWindow)
{
    // Emptying the grid is one of the steps: the store's listener makes it fail.
    struct FailingListener : TreeGridListener {
        void storeResetting() override { throw std::runtime_error("the grid cannot be emptied"); }
    };
    for (const bool exitProgram : {false, true}) {
        SCOPED_TRACE(exitProgram ? "close and quit" : "close");
        reports.clear();
        // Without the reset, a value left by the round before could pass for this round's
        // hand-back.
        closed.reset();
        // Without criteria and folders the window stays open here, so the close can be tested
        // apart from a search.
        ResultWindowStart start;
        start.Closed = [this](bool exit) { closed = exit; };
        Open(std::move(start));
        ASSERT_TRUE(window);
        window->m_ExitAfterClose = exitProgram;
        FailingListener listener;
        // Set after opening, so that only a reset during the close can throw. The listener is a
        // local and has to live until Close has destroyed the window.
        window->store().setListener(&listener);
        Close();
        EXPECT_EQ(closed, std::optional<bool>(exitProgram));
        EXPECT_FALSE(window);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains(QStringLiteral("Form_QueryUnload"))) << reports[0].toStdString();
    }
}

}  // namespace

namespace {

// The window while its search runs and once it shows the groups, in German (7) and English (9);
// the pictures go to $ZORVEX_SCREENSHOT_DIR when it is set.
class ResultWindowLookTest : public ResultWindowTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        // The language is chosen before a test creates its window, so the window's texts are made
        // in it.
        ASSERT_TRUE(UseLanguage(GetParam()));
    }
    void TearDown() override
    {
        z_Translate::Exit_Sprache();
        ResultWindowTest::TearDown();
    }
    // Does nothing without the variable. Otherwise the test parameter goes into the file name, for
    // example frmDuplikateSuchen-search-7.png, so the languages do not overwrite each other.
    void Save(QWidget& widget, const char* name)
    {
        const QString folderPath = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
        if (folderPath.isEmpty())
            return;
        EXPECT_TRUE(widget.grab().save(QDir(folderPath).filePath(QStringLiteral("%1-%2.png").arg(name).arg(GetParam()))));
    }
};

}  // namespace

TEST_P(ResultWindowLookTest, ThePanelAndTheGroupsShowWithoutClippedTexts)
{
    Write("many/f", QByteArray(64 * 1024, 'x'), 300);
    frmDuplikateSuchen* raw = nullptr;
    QStringList clippedInPanel;
    bool saved = false;
    PanelScript script(raw, [&](frmDuplikateSuchen& w) {
        // Waits for more than 50 of the 306 files, so the panel is measured with progress texts in
        // it. The texts are checked during the run because the panel is hidden afterwards.
        if (!saved && w.statistics().FilesChecked > 50) {
            saved = true;
            clippedInPanel = ClippedTexts(w.picInfo);
            Save(w, "frmDuplikateSuchen-search");
        }
        return true;
    });
    window = raw = new frmDuplikateSuchen(Start());
    window->resize(1000, 640);
    window->show();
    QCoreApplication::processEvents();
    raw = nullptr;
    ASSERT_TRUE(window);
    // If the step never ran, the list of clipped texts would be empty as well and the next check
    // would pass for nothing.
    EXPECT_TRUE(saved);
    EXPECT_EQ(clippedInPanel, QStringList{});
    ResultNavigation(window->rows()).AufundZuklappen(true);
    EXPECT_EQ(ClippedTexts(window), QStringList{});
    Save(*window, "frmDuplikateSuchen-result");
    Close();
}

TEST_P(ResultWindowLookTest, TheFileActionPanelShowsWithoutClippedTexts)
{
    Write("many/f", QByteArray(64 * 1024, 'x'), 200);
    window = new frmDuplikateSuchen(Start());
    window->resize(1000, 640);
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    window->dispatcher->SelectAllButNotTheFirst();
    QTemporaryDir target;
    CopyDialogScript dialog(target.path());
    frmDuplikateSuchen* raw = window;
    QStringList clippedInPanel;
    QString shownPath;
    bool saved = false;
    PanelScript script(
        raw,
        [&](frmDuplikateSuchen& w) {
            // Once the first refresh has filled the panel.
            if (saved || w.picDelete->Label3->text() == QStringLiteral("-"))
                return true;
            saved = true;
            clippedInPanel = ClippedTexts(w.picDelete);
            shownPath = w.picDelete->Label3->text();
            Save(w, "frmDuplikateSuchen-fileaction");
            // The picture and the texts are all this test needs, so the rest of the 202 copies is
            // cancelled.
            w.picDelete->cmdDeleteCancel->click();
            return true;
        },
        FileActionPanelOf);
    window->dispatcher->Delete_SelectedFiles();
    raw = nullptr;
    EXPECT_TRUE(saved);
    // The path on the panel is that of the source file, not of its copy in the target folder.
    EXPECT_TRUE(shownPath.startsWith(tree.path())) << shownPath.toStdString();
    EXPECT_EQ(clippedInPanel, QStringList{});
    Close();
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultWindowLookTest, testing::Values(z_Translate::LangGerman, z_Translate::LangEnglish));
