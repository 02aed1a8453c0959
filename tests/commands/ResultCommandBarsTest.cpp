/*
 * Builds the complete set of bars of a result window and checks its controls, default options,
 * folder entries and saved layout. Init_Commandbar reads the stored options, makes the menu bar,
 * six tool bars and four context menus, and passes colour, number format and bold flag out through
 * references. Folder entries are added afterwards, one call for each source folder. Options live
 * in the settings and the arrangement of the bars in a layout file, so the tests store or write
 * these before a window is opened. Each window works on a temporary program folder from the base
 * fixture.
 */
#include "commands/ColorSelector.h"
#include "commands/ResultBarTables.h"
#include "commands/ResultCommandBars.h"
#include "commands/ResultCommandIds.h"
#include "core/CStringCollection.h"
#include "core/modMain.h"
#include "kit/ui/CommandBars.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <set>

namespace {

// One result window's bars as the window sets them up, over a temporary program folder.
struct BarsWindow {
    BarsWindow()
    {
        // The same name appears as the element <cbrMain> in the saved layout file.
        bars->setObjectName(QStringLiteral("cbrMain"));
        window.setCentralWidget(new QWidget);
        window.resize(1400, 700);
        // Comes last, when the window has its central widget and size, because it builds the bars
        // into that window.
        commands.Init_Commandbar();
    }

    QMainWindow window;
    // Declared after the window it belongs to and before commands, which keeps a reference to it.
    CommandBars* bars = new CommandBars(&window);
    // This and the next two members are written by commands through references. They have to stand
    // before it in the struct and live as long as it does.
    OleColor selectedColor = 0;
    QString sizeNumberFormat = QStringLiteral("###,##0.00");
    bool showSelectedBold = false;
    ResultCommandBars commands{*bars, {selectedColor, sizeNumberFormat, showSelectedBold}};
};

class ResultCommandBarsTest : public CoreFixture {
protected:
    // Has to be called before Open(), because the options are read while the bars are being built.
    void SetOption(const QString& key, const QString& value)
    {
        modMain::StoreSettings(QStringLiteral("Optionen"), key, value);
    }

    std::unique_ptr<BarsWindow> Open()
    {
        // Lives on the heap and is handed over by pointer, since commands refers to its neighbours
        // in the struct and the object must not move.
        auto opened = std::make_unique<BarsWindow>();
        opened->window.show();
        // Lets the window's show and layout events run, so that checks of visibility and tool bar
        // areas see the real state.
        QApplication::processEvents();
        return opened;
    }

    static int VisibleControls(const CommandBar* bar)
    {
        int count = 0;
        // A bool adds 1 when true, so this counts the controls marked visible and leaves the
        // hidden ones out.
        for (const CommandControl* control : bar->controls())
            count += control->visible();
        return count;
    }

    // The ids come in bar order, so a comparison fixes the positions too.
    static std::vector<int> Ids(const CommandBar* bar)
    {
        std::vector<int> ids;
        for (const CommandControl* control : bar->controls())
            ids.push_back(control->id());
        return ids;
    }
};

TEST_F(ResultCommandBarsTest, FirstStartBuildsEveryBarWithItsDefaults)
{
    auto w = Open();
    CommandBars& bars = *w->bars;
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();

    QStringList names;
    for (const CommandBar* bar : bars.bars())
        names << bar->name();
    EXPECT_EQ(names, (QStringList{"Menubar", "toolbar", "tablebar", "groupbar", "removebar", "searchbar", "selectbar"}));
    // mid(1) leaves out the menu bar, which is first in the list and is no tool bar in the upper
    // area.
    for (const QString& name : names.mid(1))
        EXPECT_EQ(w->window.toolBarArea(bars.bar(name)->toolBar()), Qt::TopToolBarArea) << name.toStdString();

    // The seven popups; "?" alone has an id.
    const CommandBar* menuBar = bars.bar(QStringLiteral("Menubar"));
    EXPECT_EQ(Ids(menuBar), (std::vector<int>{0, 0, 0, 0, 0, 0, 121}));
    // control() counts from 1, so this is the first popup and control(4) the fourth.
    EXPECT_EQ(menuBar->control(1)->caption(), QStringLiteral("Suchergebnis"));
    EXPECT_EQ(menuBar->control(4)->commandBar()->count(), 21);

    // With 29, 30 and 43 hidden: 17 buttons on "selectbar", 4 on "removebar".
    EXPECT_EQ(VisibleControls(bars.bar(QStringLiteral("selectbar"))), 17);
    EXPECT_EQ(VisibleControls(bars.bar(QStringLiteral("removebar"))), 4);
    EXPECT_EQ(VisibleControls(bars.bar(QStringLiteral("toolbar"))), 7);
    EXPECT_EQ(VisibleControls(bars.bar(QStringLiteral("tablebar"))), 15);
    EXPECT_EQ(VisibleControls(bars.bar(QStringLiteral("groupbar"))), 10);

    // Options as on a first start: 113 and 114 checked, 112 not, large pictures, white, "200".
    EXPECT_TRUE(w->commands.commandChecked(ResultCommand::AutoColResize));
    EXPECT_TRUE(w->commands.commandChecked(ResultCommand::BigToolbarIcons));
    EXPECT_FALSE(w->commands.commandChecked(ResultCommand::ShowSelectedBold));
    EXPECT_FALSE(w->showSelectedBold);
    EXPECT_EQ(bars.iconSize(), 32);
    EXPECT_EQ(bars.bar(QStringLiteral("toolbar"))->toolBar()->iconSize(), QSize(32, 32));
    // BarsWindow starts with 0 here, so white proves that the loaded colour was written through
    // the reference.
    EXPECT_EQ(w->selectedColor, 0xFFFFFFu);
    EXPECT_EQ(ColorSelector::colour(*bars.findControl(ResultCommand::SelectedColor)), 0xFFFFFFu);
    EXPECT_EQ(bars.findControl(ResultCommand::ThumbnailSize)->text(), QStringLiteral("200"));
    EXPECT_TRUE(w->commands.commandChecked(ResultCommand::SizeDecimals));
    EXPECT_EQ(w->sizeNumberFormat, QStringLiteral("###,##0.00"));
    EXPECT_TRUE(w->commands.commandChecked(ResultCommand::ConfirmDelete));
    EXPECT_TRUE(w->commands.commandChecked(ResultCommand::SafetyHint));
}

TEST_F(ResultCommandBarsTest, ButtonsShowPicturesWithTheirCaptionAsTipAndMenusTheCaption)
{
    auto w = Open();
    CommandBars& bars = *w->bars;
    const CommandControl* save = bars.bar(QStringLiteral("toolbar"))->findControl(28);
    EXPECT_EQ(save->caption(), QString());
    EXPECT_EQ(save->tooltipText(), QStringLiteral("Suchergebnis speichern"));
    EXPECT_EQ(save->type(), CommandControlType::SplitButton);
    // Its drop-down entries are shown like menu items.
    const CommandControl* saveAs = save->commandBar()->findControl(44);
    EXPECT_EQ(saveAs->caption(), QStringLiteral("Speichern unter..."));
    EXPECT_EQ(saveAs->tooltipText(), QStringLiteral("Speichern unter..."));

    const CommandBar* search = bars.bar(QStringLiteral("searchbar"));
    EXPECT_EQ(search->control(1)->caption(), QStringLiteral("Suche:"));
    EXPECT_EQ(search->control(1)->tooltipText(), QString());
    EXPECT_EQ(search->control(2)->editBox()->width(), 200);
    EXPECT_EQ(search->control(3)->caption(), QString());
    EXPECT_EQ(search->control(3)->tooltipText(), QStringLiteral("Suche starten"));

    // The menu item 40 and the button 40 are two controls with one caption.
    const auto twins = bars.findControls(ResultCommand::SizeDecimals);
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_EQ(twins[0]->caption(), twins[1]->tooltipText());
    // The menu bar is built before the tool bars, so its item comes first among the twins. The
    // check mark of the option sits on that item alone; the button keeps its own state.
    EXPECT_EQ(twins[0]->parentBar()->kind(), CommandBar::Kind::Menu);
    EXPECT_TRUE(twins[0]->checked());
    EXPECT_FALSE(twins[1]->checked());

    // Every control made from the caption table has its caption, and every key is used.
    CStringCollection captions;
    ResultCommandBars::GetMenuText(captions);
    std::set<QString> used;
    const auto collect = [&](std::span<const ResultBarTables::Bar> tables) {
        for (const ResultBarTables::Bar& table : tables)
            for (const ResultBarTables::Item& item : table.Items)
                if (item.CaptionKey) {
                    EXPECT_FALSE(captions.Item(QString::fromLatin1(item.CaptionKey)).isEmpty()) << item.CaptionKey;
                    // Keys go in as lower case because the caption collection finds "K39" and
                    // "k39" alike. Otherwise two spellings of one key would count twice and upset
                    // the comparison of sizes below.
                    used.insert(QString::fromLatin1(item.CaptionKey).toLower());
                }
    };
    collect(ResultBarTables::MenuBarPopups());
    collect(ResultBarTables::ContextMenus());
    collect(ResultBarTables::Toolbars());
    // The loops above have found a caption for each used key, so equal sizes mean that no caption
    // in the table is left unused.
    EXPECT_EQ(int(used.size()), captions.Count());
}

TEST_F(ResultCommandBarsTest, ContextMenusInTheirOrderAndTheArchiveMemberFileMenu)
{
    auto w = Open();
    CommandBars& bars = *w->bars;
    std::vector<int> ids;
    QStringList names;
    for (const CommandBar* menu : bars.contextMenus()) {
        ids.push_back(menu->barId());
        names << menu->name();
    }
    EXPECT_EQ(ids, (std::vector<int>{200, 250, 300, 330}));
    EXPECT_EQ(names, (QStringList{"Gruppen", "Gruppe", "Datei", "Compare"}));
    EXPECT_EQ(bars.contextMenu(ContextGroup)->control(1)->id(), ResultCommand::GroupToggle);
    EXPECT_TRUE(bars.findControls(ResultCommand::GroupToggle).empty()) << "no control of the bars carries it";

    const CommandBar* fileMenu = bars.contextMenu(ContextFile);
    // Remembers the state of all context menu items, to be compared once the delete items have
    // been hidden and shown again.
    std::vector<bool> before;
    for (const CommandBar* menu : bars.contextMenus())
        for (const CommandControl* item : menu->controls())
            before.push_back(item->visible());

    w->commands.Kontextmenu_Datei_ChangeVisible(false);
    std::vector<bool> after;
    for (const CommandBar* menu : bars.contextMenus())
        for (const CommandControl* item : menu->controls()) {
            after.push_back(item->visible());
            // Looks at the menu as well as the id, so an item of another menu has to stay visible
            // even if it had one of these ids. In the file menu 307 and 316 are the two that
            // disappear.
            const bool deleteItem = menu == fileMenu && (item->id() == 307 || item->id() == 316);
            EXPECT_EQ(item->visible(), !deleteItem) << menu->name().toStdString() << " " << item->id();
        }
    w->commands.Kontextmenu_Datei_ChangeVisible(true);
    after.clear();
    for (const CommandBar* menu : bars.contextMenus())
        for (const CommandControl* item : menu->controls())
            after.push_back(item->visible());
    EXPECT_EQ(after, before);
}

TEST_F(ResultCommandBarsTest, SourceFolderContainersStayHiddenUntilTheFirstFolder)
{
    auto w = Open();
    CommandBars& bars = *w->bars;
    const int containers[] = {29, 30, 43, 150, 151, 152, 153, 160};
    for (int id : containers) {
        // Asserted before the next lines, which dereference the control.
        ASSERT_NE(bars.findControl(id), nullptr) << id;
        EXPECT_FALSE(bars.findControl(id)->visible()) << id;
        EXPECT_EQ(bars.findControl(id)->commandBar()->count(), 0) << id;
    }

    // One call enters the folder in all eight containers. The index, counted from 0, decides the
    // ids of the entries; the first call also makes the containers visible.
    w->commands.Start_CreateSourceFolderMenu(0, QStringLiteral("/home/anna/Bilder"));
    w->commands.Start_CreateSourceFolderMenu(1, QStringLiteral("/srv/R&D"));
    for (int id : containers) {
        EXPECT_TRUE(bars.findControl(id)->visible()) << id;
        EXPECT_EQ(bars.findControl(id)->commandBar()->count(), 2) << id;
    }
    // These are the 17 buttons of a first start and the two containers that have now appeared on
    // this bar.
    EXPECT_EQ(VisibleControls(bars.bar(QStringLiteral("selectbar"))), 19);

    // The ids by container and folder; the "&" of a path shows as itself, the raw path rides along.
    const std::pair<int, int> firstIds[] = {{29, 400}, {30, 500}, {150, 400}, {151, 500},
                                            {160, 600}, {43, 600}, {152, 700}, {153, 800}};
    // An entry's id is the base of its container plus the folder's index: the second folder, index
    // 1, gets 601 in container 43. Containers 29 and 150 share the base 400, 30 and 151 share 500,
    // and 43 and 160 share 600, so one command serves both places.
    for (const auto& [container, base] : firstIds) {
        const CommandBar* dropDown = bars.findControl(container)->commandBar();
        EXPECT_EQ(dropDown->control(1)->id(), base) << container;
        EXPECT_EQ(dropDown->control(2)->id(), base + 1) << container;
        EXPECT_EQ(dropDown->control(2)->caption(), QStringLiteral("/srv/R&&D"));
        EXPECT_EQ(dropDown->control(2)->parameter().toString(), QStringLiteral("/srv/R&D"));
        EXPECT_EQ(dropDown->control(2)->tooltipText(), QStringLiteral("/srv/R&D"));
    }
    // The "..." entries do not share their ids: for the second folder the four containers have
    // 901, 1001, 1101 and 1201, while the folder entries above them share 401 and 501.
    const std::pair<int, int> moreIds[] = {{29, 901}, {30, 1001}, {150, 1101}, {151, 1201}};
    for (const auto& [container, id] : moreIds) {
        const CommandControl* entry = bars.findControl(container)->commandBar()->control(2);
        ASSERT_NE(entry->commandBar(), nullptr) << container;
        const CommandControl* more = entry->commandBar()->findControl(id);
        ASSERT_NE(more, nullptr) << container;
        EXPECT_EQ(more->caption(), QStringLiteral("..."));
    }
    EXPECT_EQ(bars.findControl(600)->commandBar(), nullptr) << "a plain entry";
    EXPECT_EQ(w->commands.sourceFolderPaths(), (QStringList{"/home/anna/Bilder", "/srv/R&D"}));

    // Folders past the hundredth are listed, but run nothing: their ids belong to other commands.
    for (int index = 2; index <= 100; ++index)
        w->commands.Start_CreateSourceFolderMenu(index, QStringLiteral("/data/%1").arg(index));
    const CommandBar* selectFolders = bars.findControl(29)->commandBar();
    // Indexes 0 to 100 make 101 entries. control(100) is index 99 with the id 499, the last of its
    // block; index 100 would give 500, which already belongs to the first folder in container 30.
    ASSERT_EQ(selectFolders->count(), 101);
    EXPECT_TRUE(selectFolders->control(100)->enabled());
    EXPECT_FALSE(selectFolders->control(101)->enabled());
    EXPECT_EQ(selectFolders->control(101)->commandBar()->count(), 0) << "no \"...\" entry";
    EXPECT_FALSE(selectFolders->control(101)->execute());
    // The folder past the limit still counts in the list of paths; it is just its commands that do
    // nothing.
    EXPECT_EQ(w->commands.sourceFolderPaths().size(), 101);
    EXPECT_EQ(w->commands.sourceFolderPaths().back(), QStringLiteral("/data/100"));
}

TEST_F(ResultCommandBarsTest, StoredValuesThatDoNotConvertGiveTheirDefaults)
{
    struct Case {
        QString formatSizeDecimal;
        bool decimalsChecked;
        QString numberFormat;
    };
    // Check mark and number format are decided separately. "2" is not zero, so the mark is set,
    // but of these values just "1", "-1" and the unreadable "abc" give decimals, the last by way
    // of the default. "0.4" acts like "0": no mark and whole numbers.
    const Case cases[] = {
        {"1", true, "###,##0.00"},  {"-1", true, "###,##0.00"}, {"0", false, "###,###,##0"},
        {"2", true, "###,###,##0"}, {"abc", true, "###,##0.00"}, {"0.4", false, "###,###,##0"},
    };
    for (const Case& c : cases) {
        SetOption(QStringLiteral("FormatSizeDecimal"), c.formatSizeDecimal);
        // The words "hellblau" and "ja" do not convert, so the colour falls back to white and bold
        // to off. "True" further down does count as on, although it is not a number.
        SetOption(QStringLiteral("SelectedFilesBackgroundColor"), QStringLiteral("hellblau"));
        SetOption(QStringLiteral("ShowUserSelectedFilesBold"), QStringLiteral("ja"));
        SetOption(QStringLiteral("BigToolbarIcons"), QStringLiteral("True"));
        SetOption(QStringLiteral("AutoColResize"), QStringLiteral("0"));
        SetOption(QStringLiteral("ThumbnailSize"), QStringLiteral("groß"));
        auto w = Open();
        CommandBars& bars = *w->bars;
        // A value that fails to convert must not stop the building halfway, so the counts of a
        // first start are expected again.
        EXPECT_EQ(bars.bar(QStringLiteral("tablebar"))->count(), 15);
        EXPECT_EQ(bars.bars().size(), 7u) << "every tool bar built";
        EXPECT_EQ(bars.contextMenus().size(), 4u) << "every context menu built";
        EXPECT_EQ(w->commands.commandChecked(ResultCommand::SizeDecimals), c.decimalsChecked) << c.formatSizeDecimal.toStdString();
        EXPECT_EQ(w->sizeNumberFormat, c.numberFormat) << c.formatSizeDecimal.toStdString();
        EXPECT_EQ(w->selectedColor, 0xFFFFFFu);
        EXPECT_FALSE(w->commands.commandChecked(ResultCommand::ShowSelectedBold));
        EXPECT_TRUE(w->commands.commandChecked(ResultCommand::BigToolbarIcons));
        EXPECT_FALSE(w->commands.commandChecked(ResultCommand::AutoColResize));
        EXPECT_EQ(bars.iconSize(), 32);
        // The size is shown as the text that was stored, even where it is no number.
        EXPECT_EQ(bars.findControl(ResultCommand::ThumbnailSize)->text(), QStringLiteral("groß"));
        EXPECT_NE(bars.bar(QStringLiteral("Menubar"))->control(7), nullptr) << "the popup ? after the colours";
    }
    // Falling back to a default happens silently: a bad setting causes no report.
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

TEST_F(ResultCommandBarsTest, StoredOptionsSetTheirMarks)
{
    // The colour is stored as a decimal number; 12648447 is 0xC0FFFF.
    SetOption(QStringLiteral("SelectedFilesBackgroundColor"), QStringLiteral("12648447"));
    SetOption(QStringLiteral("ShowUserSelectedFilesBold"), QStringLiteral("-1"));
    SetOption(QStringLiteral("BigToolbarIcons"), QStringLiteral("0"));
    auto w = Open();
    EXPECT_EQ(w->selectedColor, 12648447u);
    EXPECT_TRUE(w->commands.commandChecked(ResultCommand::ShowSelectedBold));
    EXPECT_TRUE(w->showSelectedBold);
    EXPECT_EQ(w->bars->iconSize(), 16);
    EXPECT_EQ(w->bars->bar(QStringLiteral("groupbar"))->toolBar()->iconSize(), QSize(16, 16));

    // Toolbar_ChangeIconSize goes by the check mark, so the mark has to be set before the call:
    // off gave 16 pixels, on gives 32.
    w->commands.setCommandChecked(ResultCommand::BigToolbarIcons, true);
    w->commands.Toolbar_ChangeIconSize();
    EXPECT_EQ(w->bars->bar(QStringLiteral("groupbar"))->toolBar()->iconSize(), QSize(32, 32));
}

TEST_F(ResultCommandBarsTest, APickedColourExecutesTheSelector)
{
    auto w = Open();
    CommandControl* selector = w->bars->findControl(ResultCommand::SelectedColor);
    std::vector<OleColor> executed;
    QObject::connect(w->bars, &CommandBars::executed, [&](CommandControl* control) {
        if (control->id() == ResultCommand::SelectedColor)
            executed.push_back(ColorSelector::colour(*control));
    });
    // The colour grid is an action of its own, a child of the selector control. The popup shows it
    // in place of the selector's plain action, as the two checks below confirm.
    auto* action = selector->findChild<ColorSelector*>();
    ASSERT_NE(action, nullptr);
    QMenu* colourPopup = selector->parentBar()->menu();
    EXPECT_TRUE(colourPopup->actions().contains(action));
    EXPECT_FALSE(colourPopup->actions().contains(selector->action()));
    // Makes the widget that the menu would show, without opening the popup. It is given back with
    // releaseWidget at the end.
    QWidget* grid = action->requestWidget(colourPopup);
    QList<QToolButton*> swatches = grid->findChildren<QToolButton*>();
    ASSERT_EQ(swatches.size(), 40);
    swatches[2]->click();
    // One click leads to exactly one execution, and it carries the colour of the third swatch.
    EXPECT_EQ(executed, std::vector<OleColor>{0xC0F0FF});
    EXPECT_TRUE(swatches[2]->isChecked());
    EXPECT_FALSE(swatches[0]->isChecked());
    action->releaseWidget(grid);
}

TEST_F(ResultCommandBarsTest, TheLayoutOutlivesTheWindowButTheSettingsDecideTheMarks)
{
    {
        // The inner block destroys the first window, so the next one can learn of the hidden bar
        // from the layout file alone.
        auto w = Open();
        w->bars->bar(QStringLiteral("groupbar"))->toolBar()->hide();
        // The layout is saved with this mark off while the setting stored further down is on. The
        // next window shows it on, so the mark comes from the settings and not from the layout.
        w->commands.setCommandChecked(ResultCommand::BigToolbarIcons, false);
        ASSERT_TRUE(w->commands.ExchangeState(ResultCommandBars::Exchange::Save));
    }
    ASSERT_TRUE(QFile::exists(ResultCommandBars::LayoutFilePath()));
    EXPECT_TRUE(Read(QStringLiteral("Toolbar.xml")).contains(QStringLiteral("<TB>")));
    EXPECT_TRUE(Read(QStringLiteral("Toolbar.xml")).contains(QStringLiteral("<cbrMain>")));

    SetOption(QStringLiteral("BigToolbarIcons"), QStringLiteral("1"));
    // Nothing here asks for the layout to be loaded: Init_Commandbar takes it over while it builds
    // the bars.
    auto next = Open();
    EXPECT_TRUE(next->bars->bar(QStringLiteral("groupbar"))->toolBar()->isHidden());
    EXPECT_FALSE(next->bars->bar(QStringLiteral("tablebar"))->toolBar()->isHidden());
    EXPECT_TRUE(next->commands.commandChecked(ResultCommand::BigToolbarIcons));
    EXPECT_EQ(next->bars->iconSize(), 32);
}

TEST_F(ResultCommandBarsTest, AMissingOrForeignLayoutGivesTheBuiltBars)
{
    // In turn: no file at all, content that is no XML, the right elements around a state that
    // cannot be restored, and the wrong root element.
    const QByteArray files[] = {
        QByteArray(),
        "garbage \x01\x02 not xml",
        "<TB><cbrMain><State>AAAA</State></cbrMain></TB>",
        "<other><cbrMain><State>AAAA</State></cbrMain></other>",
    };
    for (const QByteArray& content : files) {
        // Removed in each pass, so that the empty entry stands for an absent file and not for one
        // left by another case.
        QFile::remove(ResultCommandBars::LayoutFilePath());
        if (!content.isEmpty()) {
            QFile file(ResultCommandBars::LayoutFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        auto w = Open();
        // Building the bars has already met this file once. Loading it again shows the result:
        // false, with the bars still visible as they were built.
        EXPECT_FALSE(w->commands.ExchangeState(ResultCommandBars::Exchange::Load)) << content.constData();
        for (const CommandBar* bar : w->bars->bars())
            EXPECT_TRUE(bar->widget()->isVisible()) << bar->name().toStdString() << " " << content.constData();
    }
    // A layout that is absent or cannot be used is passed over without a report.
    EXPECT_TRUE(reports.isEmpty());
}

}  // namespace
