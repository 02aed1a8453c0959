/*
 * Exercises the main window's frame: its command bars, page switching, help keys, closing,
 * language restart and stored window state. Commands are run through their controls or through
 * simulated keys and clicks, and the effects are read from the window, from the settings file, or
 * from the fixture's lists of help topics, launched programs and error reports. Several tests open
 * a second window after deleting the first, because stored values are picked up when a window
 * opens.
 */
#include "tests/setup/MainWindowFixture.h"

#include "process/z_MainInit_Startup.h"
#include "platform/z_System.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, StartsOnTheSourceFoldersWithTitleBarsAndIcons)
{
    frmMain* window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorvex 1.0 (Portable Edition)"));
    EXPECT_EQ(window->appTitleText(), window->windowTitle());
    EXPECT_EQ(window->currentPage(), PageSourceFolders);
    EXPECT_EQ(window->scMain->ControledPictureBox(), window->picOptionen[PageSourceFolders]);
    EXPECT_EQ(checkedPageItems(*window), std::vector<int>{frmMain::CmdSourceFolders});

    // The page bar above the command bar, every item with its picture and caption under it.
    CommandBar* pageBar = window->cbrMenu->bar(QStringLiteral("title"));
    CommandBar* commandBar = window->cbrMenu->bar(QStringLiteral("Menubar"));
    ASSERT_TRUE(pageBar && commandBar);
    // Comparing the bottom of one bar with the top of the other shows that they stand in separate
    // rows, not side by side.
    EXPECT_LT(pageBar->toolBar()->geometry().bottom(), commandBar->toolBar()->geometry().top());
    for (CommandBar* bar : {pageBar, commandBar}) {
        EXPECT_EQ(bar->toolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(bar->toolBar()->iconSize(), QSize(32, 32));
        EXPECT_FALSE(bar->toolBar()->isMovable());
        for (CommandControl* item : bar->controls()) {
            EXPECT_FALSE(item->action()->icon().isNull()) << item->caption().toStdString();
            EXPECT_FALSE(item->caption().isEmpty());
            // A QToolBar hides items that do not fit and moves them to its extension menu, so this
            // also fails when the window opens too narrow for its items.
            EXPECT_TRUE(bar->toolBar()->widgetForAction(item->action())->isVisible())
                << item->caption().toStdString() << " is not in sight";
        }
    }
    CommandControl* language = window->cbrMenu->findControl(frmMain::CmdLanguage);
    ASSERT_EQ(language->commandBar()->count(), 5);
    for (CommandControl* entry : language->commandBar()->controls())
        EXPECT_FALSE(entry->action()->icon().isNull()) << entry->caption().toStdString();
    EXPECT_EQ(window->cbrMenu->findControl(frmMain::CmdDonate)->tooltipText(),
              QStringLiteral("Unterstützen Sie mit einer Spende die weitere Entwicklung von Zorvex"));
}

TEST_F(MainWindowTest, EveryPageItemShowsItsPageAndIsTheOnlyOneChecked)
{
    frmMain* window = open();
    // The ids are written as plain numbers, so a renumbered command constant fails here instead of
    // passing unnoticed.
    const struct {
        int commandId;
        OptionPage page;
    } table[] = {
        {17, PageSearchResults}, {5, PageSourceFolders}, {4, PageSearchCriteria},
        {18, PageSearchOptions}, {6, PageFileFilter},    {7, PageFolderFilter},
        {8, PagePreviewLists},   {9, PageOptions},       {19, PageProfiles},
    };
    for (const auto& row : table) {
        ASSERT_TRUE(window->cbrMenu->findControl(row.commandId)->execute());
        EXPECT_EQ(window->currentPage(), row.page) << row.commandId;
        EXPECT_EQ(window->scMain->ControledPictureBox(), window->picOptionen[row.page]) << row.commandId;
        EXPECT_TRUE(window->picOptionen[row.page]->isVisible()) << row.commandId;
        // The whole list is compared, so an item left checked from the previous row fails as well
        // as a missing check.
        EXPECT_EQ(checkedPageItems(*window), std::vector<int>{row.commandId});
    }
    // A click on the checked item keeps it checked.
    QToolBar* pageBar = window->cbrMenu->bar(QStringLiteral("title"))->toolBar();
    CommandControl* folders = window->cbrMenu->findControl(frmMain::CmdSourceFolders);
    folders->execute();
    // A mouse click toggles a checkable button by default, which would switch the current page's
    // item off; running the command alone would not show that.
    QTest::mouseClick(pageBar->widgetForAction(folders->action()), Qt::LeftButton);
    EXPECT_EQ(checkedPageItems(*window), std::vector<int>{frmMain::CmdSourceFolders});
    EXPECT_TRUE(folders->action()->isChecked());
}

TEST_F(MainWindowTest, HelpPerPageAndF1IsConsumed)
{
    frmMain* window = open();
    // The editor has the focus, so F1 goes to it first. This makes sure that help works while the
    // user is typing in a field.
    auto* editor = new QLineEdit(window->picOptionen[PageSourceFolders]);
    editor->show();
    editor->setFocus();
    int keysReachingTheEditor = 0;
    // Counts F1 presses arriving at the editor and returns false, so it changes nothing. Qt runs
    // the filter installed last before earlier ones on the same object, so a count of 0 means the
    // key was taken before it reached the editor at all.
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &keysReachingTheEditor;
    editor->installEventFilter(&counter);

    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(topics, QStringList{QStringLiteral("sourcefolder.htm")});
    EXPECT_EQ(keysReachingTheEditor, 0);

    // A null topic marks a page without help, where F1 must open nothing. PageSourceFolders is
    // left out because the editor check above has covered it.
    const std::pair<OptionPage, const char*> table[] = {
        {PageOptions, "options.htm"},        {PageSearchOptions, "searchoptions.htm"},
        {PageFileFilter, "filter_file.htm"}, {PageFolderFilter, "filter_folder.htm"},
        {PagePreviewLists, "filepreview.htm"}, {PageSearchResults, nullptr},
        {PageSearchCriteria, "search.htm"},  {PageProfiles, nullptr},
    };
    for (const auto& [page, topic] : table) {
        // Cleared for each page, otherwise a page without a topic would be compared with the topic
        // of the one before.
        topics.clear();
        window->setCurrentPage(page);
        window->ShowProperty();
        QTest::keyClick(window, Qt::Key_F1);
        EXPECT_EQ(topics, topic ? QStringList{QString::fromLatin1(topic)} : QStringList{}) << int(page);
    }

    topics.clear();
    window->cbrMenu->findControl(frmMain::CmdHelp)->execute();
    EXPECT_EQ(topics, QStringList{QStringLiteral("index.htm")});
    // The button part of "Sprache" does nothing.
    topics.clear();
    const uint8_t page = window->currentPage();
    window->cbrMenu->findControl(frmMain::CmdLanguage)->execute();
    EXPECT_TRUE(topics.isEmpty());
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_EQ(window->currentPage(), page);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, DonateItemFollowsCtrlAltRAndBAcrossWindows)
{
    frmMain* window = open();
    CommandControl* donate = window->cbrMenu->findControl(frmMain::CmdDonate);
    ASSERT_TRUE(donate->visible());
    // Ctrl+Alt+R hides the item and stores 1 at once; the setting is read while the window is
    // still open.
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(donate->visible());
    EXPECT_EQ(setting("Donate", "DontShowButton"), QStringLiteral("1"));
    delete window;

    frmMain* next = open();
    // The earlier pointer belonged to the deleted window, so the control has to be looked up again
    // in the new one.
    donate = next->cbrMenu->findControl(frmMain::CmdDonate);
    EXPECT_FALSE(donate->visible()) << "the hidden item came back in a new window";
    // Shift is held as well, so the B shortcut must accept an additional modifier.
    QTest::keyClick(next, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(donate->visible());
    EXPECT_EQ(setting("Donate", "DontShowButton"), QStringLiteral("0"));
}

// A window whose placement cannot be written, to see that the later shut-down steps still run.
class FailingPlacementWindow : public frmMain {
public:
    void FensterpositionSpeichern() override { throw std::runtime_error("disk full"); }
    bool EinstellungenSpeichern(const QString& file) override
    {
        // Writes a marker in place of the real settings; finding it in the file proves that this
        // step was reached after the placement step had thrown.
        z_INI::ProfileSetItem(QStringLiteral("Test"), QStringLiteral("Saved"), QStringLiteral("1"), file);
        return true;
    }
};

TEST_F(MainWindowTest, ShutDownStepsRunEvenWhenOneFails)
{
    // The temporary log has to exist before closing, or its absence afterwards would prove
    // nothing. It is closed first so that no open handle stands in the way of its removal.
    QFile temporaryLog(folder.filePath(Process().TmpLogName));
    ASSERT_TRUE(temporaryLog.open(QIODevice::WriteOnly));
    temporaryLog.close();

    auto* window = open<FailingPlacementWindow>();
    window->close();
    EXPECT_EQ(setting("Test", "Saved"), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(temporaryLog.fileName()));
    // The exception ends up as one report naming Form_QueryUnload and does not leave close(), so
    // the marker and the log removal can still be checked.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.front().contains(QStringLiteral("Form_QueryUnload"))) << reports.front().toStdString();
    EXPECT_TRUE(launches.isEmpty());
}

TEST_F(MainWindowTest, ClosingWritesThePlacement)
{
    frmMain* window = open();
    window->resize(900, 700);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(setting("Form", "MainWindowState"), QStringLiteral("0"));
    // Sizes are stored at 15 units per pixel: 900 pixels become 13500 and 700 become 10500.
    EXPECT_EQ(setting("Form", "MainW"), QString::number(900 * 15));
    EXPECT_EQ(setting("Form", "MainH"), QString::number(700 * 15));
}

TEST_F(MainWindowTest, EscStaysWithAnOpenListOrAnEditorInAList)
{
    frmMain* window = open();
    auto* combo = new QComboBox(window->picOptionen[PageSourceFolders]);
    combo->addItems({QStringLiteral("kleiner"), QStringLiteral("größer")});
    combo->show();
    combo->showPopup();
    // The popup opens and closes through the event loop, so events are processed before asking
    // which popup is active, and again after the key.
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window->isVisible()) << "Esc in an open list closed the window";

    auto* table = new QTableWidget(2, 2, window->picOptionen[PageSourceFolders]);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("a")));
    table->show();
    table->editItem(table->item(0, 0));
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    // The focus must have moved to the cell editor; if it were still on the table, Esc would test
    // the wrong case.
    ASSERT_TRUE(editor && editor != table);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Esc in an editor closed the window";
    // With the editor gone, Esc on the table itself closes the window, so only an edit in progress
    // holds the key back, not the table.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, LanguageSwitchStoresTheLanguageAndRestartsAfterTheLockIsGone)
{
    // Takes the lock a running program holds, so that its release before the launch can be
    // observed.
    z_MainInit::xCreateMutex(Process().AppTitle);
    // Starts as true, so the final check also fails if the launcher is never called.
    bool lockedAtLaunch = true;
    modMain::SetLauncher([&](const QString& program, const QStringList& arguments) {
        launches << (QStringList{program} + arguments).join(u' ');
        // The lock is probed inside the launcher, at the very moment the new program would start;
        // a lock still held then would meet the restarted program.
        lockedAtLaunch = !z_System::WaitForMutexRelease(Process().AppTitle, 0, 1, false);
        return true;
    });
    frmMain* window = open();
    window->cbrMenu->findControl(frmMain::CmdEnglish)->commandBar();
    ASSERT_TRUE(window->cbrMenu->findControl(frmMain::CmdEnglish)->execute());
    EXPECT_EQ(setting("Allgemein", "Lang"), QStringLiteral("9"));
    EXPECT_TRUE(window->m_bQuorileNeuStarten);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_TRUE(launches.front().endsWith(QStringLiteral(" -RESTART"))) << launches.front().toStdString();
    EXPECT_FALSE(lockedAtLaunch);
}

TEST_F(MainWindowTest, StoredWindowStateIsAppliedAtFirstActivation)
{
    // Only 2 changes the state. Text, an empty value and the out-of-range 7 fall back to a normal
    // window, and so does 1.
    const std::pair<const char*, Qt::WindowStates> table[] = {
        {"0", Qt::WindowNoState}, {"1", Qt::WindowNoState}, {"2", Qt::WindowMaximized},
        {"garbage", Qt::WindowNoState}, {"7", Qt::WindowNoState}, {"", Qt::WindowNoState},
    };
    for (const auto& [stored, expected] : table) {
        z_INI::ProfileSetItem(QStringLiteral("Form"), QStringLiteral("MainWindowState"), QString::fromLatin1(stored),
                              Process().SettingsFilePath);
        frmMain* window = open();
        // The mask keeps the minimized bit, so a window opened minimized would fail, while other
        // state flags are ignored.
        EXPECT_EQ(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), expected) << stored;
        EXPECT_EQ(window->currentPage(), PageSourceFolders);
        // Each value needs a new window, since the stored state is applied when a window is first
        // activated.
        delete window;
    }
    // Unusable values must fall back quietly, without an error report.
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

}  // namespace
