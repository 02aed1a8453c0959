/*
 * Drives command bars in a real main window through clicks, keys, menus and layout files, and
 * checks which command ids are reported. Running a control emits the executed signal, which the
 * fixture turns into a list of ids, so most tests compare that list after each action. Tests that
 * send mouse or key events first show and activate the window. A menu that opens blocks its
 * caller, so a timer set beforehand closes it.
 */
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandStatusBar.h"
#include "kit/ui/IconStore.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Type = CommandControlType;

// The window is declared before the bars because the constructor passes it to them. Nothing here
// deletes the bars, which are created with the window as their argument.
class CommandBarsTest : public testing::Test {
protected:
    CommandBarsTest() : window(std::make_unique<QMainWindow>()), bars(new CommandBars(window.get()))
    {
        // The object name becomes the element that holds this object's layout in a saved file, as
        // the layout test checks.
        bars->setObjectName(QStringLiteral("cbrMain"));
        window->setCentralWidget(new QWidget);
        window->resize(600, 400);
        // The id is noted at the moment of the signal, so the list keeps the order of execution
        // and shows a command that ran twice.
        QObject::connect(bars, &CommandBars::executed, [this](CommandControl* c) { executedIds.push_back(c->id()); });
    }

    // Returns void because the ASSERT macros need it. Focus and shortcuts depend on an active
    // window, so this comes before any simulated key.
    void showActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Gives null when the control's widget on the bar is no tool button or when the bar has no
    // widget for the action.
    QToolButton* buttonOf(CommandControl* control)
    {
        return qobject_cast<QToolButton*>(control->parentBar()->toolBar()->widgetForAction(control->action()));
    }

    std::unique_ptr<QMainWindow> window;
    CommandBars* bars;
    std::vector<int> executedIds;
};

TEST_F(CommandBarsTest, FindsByIdThroughBarsAndNestedDropDownsFirstCreatedWins)
{
    CommandBar* menu = bars->menuBar();
    CommandControl* popup = menu->addControl(Type::Popup, 0, QStringLiteral("File"));
    CommandControl* sub = popup->commandBar()->addControl(Type::Popup, 0, QStringLiteral("Sub"));
    // Created before its twin and two drop-downs deep, so creation order and not depth must decide
    // which one findControl returns.
    CommandControl* nested = sub->commandBar()->addControl(Type::Button, 7, QStringLiteral("Deep"));
    CommandBar* tools = bars->addToolBar(QStringLiteral("toolbar"));
    CommandControl* twin = tools->addControl(Type::Button, 7, QStringLiteral("Twin"));
    CommandBar* context = bars->addContextMenu(300, QStringLiteral("Datei"));
    context->addControl(Type::Button, 9, QStringLiteral("Only in the context menu"));

    EXPECT_EQ(bars->findControl(7), nested);
    EXPECT_EQ(bars->findControls(7), (std::vector<CommandControl*>{nested, twin}));
    EXPECT_EQ(bars->findControl(8), nullptr);
    // Id 9 exists, but only in a context menu, which the search over all bars leaves out.
    EXPECT_EQ(bars->findControl(9), nullptr) << "context menus are searched through their own bar";
    EXPECT_NE(context->findControl(9), nullptr);
    EXPECT_EQ(bars->contextMenus().front(), context);

    // Twins keep their own state.
    twin->setChecked(true);
    EXPECT_FALSE(nested->checked());
    // Deleting a control directly must also take it out of the search, so that the twin becomes
    // the first match and no dangling pointer is returned.
    delete nested;
    EXPECT_EQ(bars->findControl(7), twin);
    tools->removeAll();
    EXPECT_EQ(bars->findControl(7), nullptr);
}

TEST_F(CommandBarsTest, SplitButtonPartRunsItsOwnIdOnceAndTheArrowOnlyOpensTheMenu)
{
    CommandBar* tools = bars->addToolBar(QStringLiteral("toolbar"));
    CommandControl* split = tools->addControl(Type::SplitButton, 22, QStringLiteral("Language"));
    split->commandBar()->addControl(Type::Button, 23, QStringLiteral("German"));
    showActive();
    QToolButton* button = buttonOf(split);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);

    // Four pixels from the left edge lies in the button part, well away from the arrow.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    EXPECT_EQ(executedIds, std::vector<int>{22});

    QStyleOptionToolButton option;
    // initFrom copies only general widget state such as the rectangle and palette. The popup
    // feature and the sub-controls must be set by hand, or the style would not lay out an arrow.
    option.initFrom(button);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow =
        button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
    // The click on the arrow opens the menu and returns only when it has closed, so the timer has
    // to be started first.
    QTimer::singleShot(50, [menu = split->commandBar()->menu()] { menu->close(); });
    QTest::mouseClick(button, Qt::LeftButton, {}, arrow.center());
    // The list still holds the single 22 from the first click: opening the menu adds nothing.
    EXPECT_EQ(executedIds, std::vector<int>{22}) << "the arrow executed something";

    split->commandBar()->findControl(23)->action()->trigger();
    EXPECT_EQ(executedIds, (std::vector<int>{22, 23}));
}

TEST_F(CommandBarsTest, SplitButtonInAMenuRunsFromItsFirstEntry)
{
    CommandControl* popup = bars->menuBar()->addControl(Type::Popup, 0, QStringLiteral("Tools"));
    CommandControl* split = popup->commandBar()->addControl(Type::SplitButton, 10, QStringLiteral("Log"));
    split->commandBar()->addControl(Type::Button, 16, QStringLiteral("Delete log"));
    const QList<QAction*> entries = split->commandBar()->menu()->actions();
    // One control was added, yet the menu holds at least three entries, since it also offers the
    // split button's own command, first and under its caption.
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries.front()->text(), QStringLiteral("Log"));
    entries.front()->trigger();
    EXPECT_EQ(executedIds, std::vector<int>{10});
}

TEST_F(CommandBarsTest, DisabledHiddenAndCheckedControls)
{
    CommandBar* tools = bars->addToolBar(QStringLiteral("title"));
    CommandControl* page = tools->addControl(Type::Button, 5, QStringLiteral("Page"));
    CommandControl* other = tools->addControl(Type::Button, 6, QStringLiteral("Other"));
    other->setBeginGroup(true);
    showActive();

    page->setEnabled(false);
    // A disabled control refuses the direct call as well as the click, and execute reports that by
    // returning false.
    EXPECT_FALSE(page->execute());
    QTest::mouseClick(buttonOf(page), Qt::LeftButton);
    EXPECT_TRUE(executedIds.empty());
    page->setEnabled(true);

    // A click on a checked control keeps its check mark; the program decides it.
    page->setChecked(true);
    QTest::mouseClick(buttonOf(page), Qt::LeftButton);
    EXPECT_EQ(executedIds, std::vector<int>{5});
    EXPECT_TRUE(page->checked());
    // The click would normally toggle a checkable action, so both the control's state and the
    // action's check mark are compared.
    EXPECT_TRUE(page->action()->isChecked());
    page->setChecked(false);
    EXPECT_FALSE(page->action()->isChecked());

    // This is the control that begins a group, so its separator has to disappear together with it.
    bars->findControl(6)->setVisible(false);
    EXPECT_FALSE(other->action()->isVisible());
    // actions() returns a list by value; the copy is kept so that both iterators and the later
    // comparison belong to the same container.
    const QList<QAction*> actions = tools->toolBar()->actions();
    const auto separator = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator() && a->isVisible(); });
    EXPECT_EQ(separator, actions.end()) << "a hidden control leaves no separator";
}

TEST_F(CommandBarsTest, EditBoxRunsOnEnterAndLabelsNever)
{
    CommandBar* tools = bars->addToolBar(QStringLiteral("search"));
    CommandControl* label = tools->addControl(Type::Label, 0, QStringLiteral("Search:"));
    CommandControl* edit = tools->addControl(Type::Edit, 50, QString());
    edit->setText(QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(label->label()->text(), QStringLiteral("Search:"));
    EXPECT_FALSE(label->execute());
    showActive();
    // The Return key has to reach the line edit itself, so it needs the focus after the window
    // became active.
    edit->editBox()->setFocus();
    QTest::keyClick(edit->editBox(), Qt::Key_Return);
    EXPECT_EQ(executedIds, std::vector<int>{50});
}

TEST_F(CommandBarsTest, TwoIdsOnOneKeyFireOnceAndBusyModeStopsKeysAndControls)
{
    CommandBar* tools = bars->addToolBar(QStringLiteral("toolbar"));
    CommandControl* first = tools->addControl(Type::Button, 207, QStringLiteral("Menu item"));
    tools->addControl(Type::Button, 23, QStringLiteral("Toolbar button"));
    CommandControl* nested = tools->addControl(Type::Popup, 0, QStringLiteral("More"));
    // Sits inside a drop-down, so the F5 binding has to find a control that is not directly on a
    // bar.
    nested->commandBar()->addControl(Type::Button, 40, QStringLiteral("Nested"));
    const QKeySequence key(Qt::CTRL | Qt::Key_D);
    bars->addKeyBinding(key, 207);
    bars->addKeyBinding(key, 23);
    bars->addKeyBinding(QKeySequence(Qt::Key_F5), 40);
    // Ids on one key keep the order in which they were bound, and that order decides which is
    // tried first.
    EXPECT_EQ(bars->keyBinding(key), (QList<int>{207, 23}));
    showActive();

    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    // Both controls are enabled, yet only the first bound id runs.
    EXPECT_EQ(executedIds, std::vector<int>{207});
    first->setEnabled(false);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(executedIds, (std::vector<int>{207, 23})) << "the next id runs when the first is disabled";
    first->setEnabled(true);

    executedIds.clear();
    bars->setBusy(true);
    // Busy overrides the control's own setting without replacing it: enabled() turns false here
    // and true again when busy ends, with no call to setEnabled between.
    EXPECT_FALSE(first->enabled());
    EXPECT_FALSE(first->action()->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_F5);
    // Finding a control still works while busy; only running it is refused.
    EXPECT_FALSE(bars->findControl(40)->execute());
    EXPECT_TRUE(executedIds.empty());

    bars->setBusy(false);
    EXPECT_TRUE(first->enabled());
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(executedIds, std::vector<int>{40});

    bars->removeAllKeyBindings();
    QTest::keyClick(window.get(), Qt::Key_F5);
    // The list still holds the one 40 from the previous F5, so the last key press ran nothing.
    EXPECT_EQ(executedIds, std::vector<int>{40});
}

TEST_F(CommandBarsTest, ContextMenuCallReturnsAfterTheMenuClosed)
{
    CommandBar* context = bars->addContextMenu(200, QStringLiteral("Gruppen"));
    context->addControl(Type::Button, 201, QStringLiteral("Expand all"));
    showActive();
    bool closedByTimer = false;
    // Set before the call because showContextMenu does not return while the menu is open; the
    // timer fires from the event loop that runs in the meantime.
    QTimer::singleShot(50, [&] {
        closedByTimer = true;
        context->menu()->close();
    });
    EXPECT_TRUE(bars->showContextMenu(200, window->geometry().center()));
    // Would still be false if the call had returned before the menu closed.
    EXPECT_TRUE(closedByTimer);
    // An id without a context menu returns false at once; no timer is set here to end a wait.
    EXPECT_FALSE(bars->showContextMenu(999, QPoint()));

    // A chosen item has run by the time the call returns.
    QTimer::singleShot(50, [&] { context->findControl(201)->action()->trigger(); context->menu()->close(); });
    bars->showContextMenu(200, window->geometry().center());
    EXPECT_EQ(executedIds, std::vector<int>{201});
}

TEST_F(CommandBarsTest, IconsByNumberFollowTheStoreAndNoneIsNull)
{
    IconStore store;
    QPixmap red(32, 32);
    red.fill(Qt::red);
    store.add(26, QIcon(red));
    // Adding under the number for no icon is ignored, so a control with that number stays without
    // a picture even though a pixmap was offered.
    store.add(IconStore::NoIcon, QIcon(red));
    EXPECT_FALSE(store.contains(IconStore::NoIcon));

    CommandBar* tools = bars->addToolBar(QStringLiteral("toolbar"));
    CommandControl* search = tools->addControl(Type::Button, 1, QStringLiteral("Search"));
    // The number is set before a store exists. The control has to remember it, because setting the
    // store later must fill in the icon.
    search->setIconId(26);
    CommandControl* none = tools->addControl(Type::Button, 2, QStringLiteral("None"));
    none->setIconId(IconStore::NoIcon);
    EXPECT_TRUE(search->action()->icon().isNull()) << "no store yet";
    bars->setIconStore(&store);
    EXPECT_FALSE(search->action()->icon().isNull());
    EXPECT_TRUE(none->action()->icon().isNull());
    bars->setIconSize(32);
    EXPECT_EQ(tools->toolBar()->iconSize(), QSize(32, 32));
}

TEST_F(CommandBarsTest, StatusBarPanesById)
{
    CommandStatusBar* status = bars->statusBar();
    status->addPane(1, true);
    status->addProgressPane(2);
    status->addPane(3);
    status->setPaneText(3, QStringLiteral(" Gruppen: 4 "));
    // The blanks at both ends are kept, so callers can use them as padding.
    EXPECT_EQ(status->paneText(3), QStringLiteral(" Gruppen: 4 "));
    // Pane 2 shows progress and is no text pane, so the lookup by id gives null; it is reached
    // through progressPane.
    EXPECT_EQ(status->pane(2), nullptr);
    // Values are limited to the range, so 140 becomes 100.
    status->setProgressValue(140);
    EXPECT_EQ(status->progressPane()->value(), 100);
    status->setProgressVisible(true);
    // The window is not shown in this test, so isVisible would be false in any case; isHidden
    // tells whether the pane itself is switched off.
    EXPECT_FALSE(status->progressPane()->isHidden());
}

TEST_F(CommandBarsTest, ClientAreaChangesAreReported)
{
    auto* client = new QWidget;
    bars->setClientWidget(client);
    // Created before the window is shown, so that the changes from the first layout are caught as
    // well.
    QSignalSpy spy(bars, &CommandBars::clientAreaChanged);
    window->show();
    window->resize(700, 500);
    // Layout runs through posted events, which have to be delivered before the signal can be
    // counted.
    QApplication::processEvents();
    ASSERT_GE(spy.count(), 1);
    // Only the last report is compared, as earlier ones may carry sizes from before the resize.
    EXPECT_EQ(spy.last().at(0).toRect(), bars->clientRect());
    EXPECT_EQ(bars->clientRect(), client->geometry());
}

TEST_F(CommandBarsTest, LayoutRoundTripKeepsAHiddenBarAndIgnoresForeignFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Toolbar.xml"));
    bars->addToolBar(QStringLiteral("toolbar"))->addControl(Type::Button, 1, QStringLiteral("A"));
    CommandBar* second = bars->addToolBar(QStringLiteral("search"));
    second->addControl(Type::Button, 2, QStringLiteral("B"));
    window->show();
    // Hidden after the window is shown, so the saved state holds a bar that is explicitly off.
    second->setVisible(false);
    ASSERT_TRUE(bars->saveLayout(path, QStringLiteral("TB")));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray xml = written.readAll();
    EXPECT_TRUE(xml.contains("<TB>") && xml.contains("<cbrMain>")) << xml.constData();

    // A new window built the same way takes the layout.
    QMainWindow next;
    auto* nextBars = new CommandBars(&next);
    // Must match the name used when saving, since it selects the section to read; the bars below
    // also carry the same names in the same order.
    nextBars->setObjectName(QStringLiteral("cbrMain"));
    nextBars->addToolBar(QStringLiteral("toolbar"));
    CommandBar* nextSecond = nextBars->addToolBar(QStringLiteral("search"));
    next.show();
    EXPECT_TRUE(nextBars->loadLayout(path, QStringLiteral("TB")));
    EXPECT_FALSE(nextSecond->visible());

    // Foreign roots, damaged and missing files change nothing.
    nextSecond->setVisible(true);
    EXPECT_FALSE(nextBars->loadLayout(path, QStringLiteral("Other")));
    // Each entry fails one step later or elsewhere in the reading: XML that does not parse, text
    // that is no base64, decoded bytes that are no window state, and a file without this object's
    // section.
    const std::pair<const char*, QByteArray> bad[] = {
        {"garbage", QByteArray("not xml at all \x01\x02")},
        {"bad base64", QByteArray("<TB><cbrMain><State>***</State></cbrMain></TB>")},
        {"foreign state", QByteArray("<TB><cbrMain><State>") + QByteArray("hello").toBase64() + "</State></cbrMain></TB>"},
        {"no section", QByteArray("<TB><cbrOther/></TB>")},
    };
    for (const auto& [what, content] : bad) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        // Closing flushes the content to disk, so loadLayout reads this entry and not the one
        // before.
        out.close();
        EXPECT_FALSE(nextBars->loadLayout(path, QStringLiteral("TB"))) << what;
        EXPECT_TRUE(nextSecond->visible()) << what;
    }
    EXPECT_FALSE(nextBars->loadLayout(dir.filePath(QStringLiteral("missing.xml")), QStringLiteral("TB")));
}

}  // namespace
