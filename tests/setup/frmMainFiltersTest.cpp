/*
 * Checks the filter pages and the size filters by what a search finds with them, and by what the
 * settings file gives back. In the search test each case drives the controls of a new window;
 * search() then collects the pages into a SetupSettings, turns it into parameters and a FilterSet
 * and walks the temporary tree. Results are compared as sets of sets of relative paths, so neither
 * the order of groups nor that of files matters. The remaining tests work on a hidden window
 * through its hooks, its folder chooser and its close and reopen.
 */
#include "tests/search/RecordingResultSink.h"
#include "tests/search/SearchTestSupport.h"
#include "tests/search/WalkTestSupport.h"
#include "tests/setup/FilterPromptsFixture.h"

#include "controls/kxFrame/kxFrame.h"
#include "search/ArchiveScratchFolder.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/SearchFilters.h"
#include "search/SearchParameters.h"
#include "search/SearchProgressView.h"
#include "search/SearchRun.h"
#include "setup/FileFilterPage.h"
#include "setup/FolderFilterPage.h"
#include "setup/OptionsPage.h"
#include "setup/SearchOptionsPage.h"
#include "setup/SetupPrompts.h"
#include "setup/SizeFilterFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <set>

namespace {

using Groups = std::set<std::set<QString>>;

// The filter pages of the main window and its public ways to add filters. The search tests drive the
// pages of a shown window as a user does and run the headless search on a temporary tree with what
// they hold; it groups by size only, so every file of a size that passes the filters joins that
// size's group.
class frmMainFiltersTest : public FilterPromptsFixture {
public:
    void SetUp() override
    {
        FilterPromptsFixture::SetUp();
        // The tree holds at least two files of each size used, because a single file forms no
        // group: four of 3 bytes, two of 5, two each of 10, 11 and 12, and two empty ones.
        for (const char* name : {"a/one.txt", "a/four.txt", "b/two.txt", "a/sub/three.txt"})
            tree.File(QString::fromLatin1(name), "abc");
        tree.File("a/p.jpg", "12345");
        // Differs from a/p.jpg in the case of its extension, which lets the cases tell a
        // case-sensitive filter from one that ignores case.
        tree.File("b/Q.JPG", "12345");
        for (const int size : {10, 11, 12})
            for (const char* copy : {"a", "b"})
                tree.File(QStringLiteral("s/k%1%2").arg(size).arg(copy), QByteArray(size, 'k'));
        tree.File("s/e1", "");
        tree.File("s/e2", "");
    }
    // The answer has to be in place before the click, because the click is handled at once and the
    // page asks for the text during it.
    void typeFilter(FilterListPage& page, const QString& text)
    {
        answer = text;
        QTest::mouseClick(page.addButtons[1], Qt::LeftButton);
    }
    // Selecting everything first makes the typed digits replace the old number instead of being
    // added to it. Real key strokes are used so that the box handles them as it does a user's
    // input.
    void typeNumber(QLineEdit* box, const QString& digits)
    {
        box->selectAll();
        QTest::keyClicks(box, digits);
    }

    // The set-up as the pages hold it, through the run's filters into a search of the tree.
    Groups search()
    {
        // The window's settings are only the base. Each page then writes the present state of its
        // controls over them, so nothing has to be saved to the file before a search.
        SetupSettings setup = window->setupSettings();
        for (const OptionPageWidget* page : window->picOptionen)
            page->storeSetup(setup);
        // All criteria are cleared before size is switched on, so a criterion that is on by
        // default cannot split the groups the cases expect.
        setup.Search.Criteria = {};
        setup.Search.Criteria[CriterionSize] = 1;
        ArchiveScratchFolder scratch;
        SearchParameters parameters = Init_Variablen(setup.Search, scratch);
        // The callback answers yes whenever it is asked, so no question can stop the filters from
        // being built.
        const FilterSet filters = Init_FilterOptionen(setup.Search, [] { return true; });
        SearchStatistics statistics;
        HeadlessRunControl control;
        RecordingLog log;
        NoComparisonView comparisonView;
        ContentComparer comparer(parameters.CompareBufferSizes, parameters.EndBlockSize, control, log, comparisonView);
        NoSearchProgressView view;
        RecordingResultSink sink;
        // The run is declared last and so is destroyed first; the objects handed to it outlive it.
        SearchRun run(parameters, filters, statistics, control, view, sink, comparer, log);
        run.begin({{tree.Root(), true, true}});
        // Counting comes before the walk. A failed count is noted but does not end the search, as
        // this function returns a value and cannot use a fatal assertion.
        EXPECT_TRUE(run.countFiles(QString()));
        run.walkFiles();
        EXPECT_EQ(log.errors, QStringList{});
        Groups groups;
        const QDir root(tree.Root());
        for (const RecordingResultSink::Group& group : sink.groups) {
            std::set<QString> files;
            // Joins folder and file name, cleans up doubled slashes and cuts off the root, so that
            // a file in folder a below the root reads a/one.txt as in the expected sets.
            for (const FileRowData& file : group.files)
                files.insert(root.relativeFilePath(QDir::cleanPath(file.Path + u'/' + file.Text)));
            groups.insert(files);
        }
        return groups;
    }

    // The cast is unchecked: it relies on this slot of picOptionen holding a page of this type,
    // and on window having been set first.
    FileFilterPage& files() const { return *static_cast<FileFilterPage*>(window->picOptionen[PageFileFilter]); }
    FolderFilterPage& folders() const
    {
        return *static_cast<FolderFilterPage*>(window->picOptionen[PageFolderFilter]);
    }
    SizeFilterFrame& sizes() const
    {
        return *static_cast<SearchOptionsPage*>(window->picOptionen[PageSearchOptions])->sizeFilters;
    }

    // Belongs to the fixture, so each test gets a tree of its own, filled in SetUp.
    Tree tree;
    // The search test sets this for each case; files(), folders(), sizes() and search() must not
    // be used before. The other tests keep their window in a local variable of the same name,
    // which hides this one.
    frmMain* window = nullptr;
};

// One set for each file size in the tree, in the order 3, 5, 10, 11, 12 and 0 bytes.
const std::set<QString> Text{"a/one.txt", "a/four.txt", "b/two.txt", "a/sub/three.txt"};
const std::set<QString> Jpeg{"a/p.jpg", "b/Q.JPG"};
const std::set<QString> Size10{"s/k10a", "s/k10b"};
const std::set<QString> Size11{"s/k11a", "s/k11b"};
const std::set<QString> Size12{"s/k12a", "s/k12b"};
const std::set<QString> Empty{"s/e1", "s/e2"};

TEST_F(frmMainFiltersTest, WhatThePagesHoldDecidesWhatTheSearchFinds)
{
    struct Case {
        const char* name;
        // Acts on the fixture through a reference to the base class. That is why the helpers above
        // are public: a test body is a member of a derived class and could not reach protected
        // members this way.
        std::function<void(frmMainFiltersTest&)> drive;
        Groups expected;
    };
    const QString root = tree.Root();
    const Case cases[] = {
        {"no filters", [](frmMainFiltersTest&) {}, {Text, Jpeg, Size10, Size11, Size12, Empty}},
        {"exclude *.JPG, letter case ignored",
         [](frmMainFiltersTest& t) {
             t.files().modeButtons[1]->click();
             // The blanks around the pattern have to be dropped and letter case ignored, or
             // a/p.jpg and b/Q.JPG would not both be left out.
             t.typeFilter(t.files(), " *.JPG ");
         },
         {Text, Size10, Size11, Size12, Empty}},
        {"exclude *.JPG, case-sensitive",
         [](frmMainFiltersTest& t) {
             t.files().modeButtons[1]->click();
             t.files().caseSensitive->click();
             // Only b/Q.JPG matches now, but a/p.jpg is then the one file of 5 bytes and forms no
             // group. The expected groups are therefore the same as when case is ignored.
             t.typeFilter(t.files(), "*.JPG");
         },
         {Text, Size10, Size11, Size12, Empty}},
        {"include *.txt",
         [](frmMainFiltersTest& t) {
             t.files().modeButtons[0]->click();
             t.typeFilter(t.files(), "*.txt");
         },
         {Text}},
        {"include k1[01]?, a wildcard list",
         [](frmMainFiltersTest& t) { t.typeFilter(t.files(), "k1[01]?"); },
         {Size10, Size11}},
        {"include an unchecked entry",
         [](frmMainFiltersTest& t) {
             t.typeFilter(t.files(), "*.txt");
             // With its only entry unchecked, an include list lets everything pass rather than
             // nothing.
             t.files().list->item(0)->setCheckState(Qt::Unchecked);
         },
         {Text, Jpeg, Size10, Size11, Size12, Empty}},
        {"the file filter switched off",
         [](frmMainFiltersTest& t) {
             t.typeFilter(t.files(), "*.txt");
             // Switches off the filter as a whole; the entry stays in the list and stays checked,
             // yet has no effect.
             t.files().useFrame->SetValue(0);
         },
         {Text, Jpeg, Size10, Size11, Size12, Empty}},
        {"exclude the folder name sub",
         [](frmMainFiltersTest& t) {
             t.folders().modeButtons[1]->click();
             // A bare name without a path. It takes a/sub/three.txt out of the 3-byte group, whose
             // other three files still match each other.
             t.typeFilter(t.folders(), "sub");
         },
         {{"a/one.txt", "a/four.txt", "b/two.txt"}, Jpeg, Size10, Size11, Size12, Empty}},
        {"include folder a without its subfolders",
         [root](frmMainFiltersTest& t) {
             // The folder chooser of the fixture returns this list. No mode button is clicked, so
             // the page's initial include mode applies. a/p.jpg passes too, but without b/Q.JPG it
             // has no partner of its size.
             t.chosen = {root + "/a"};
             QTest::mouseClick(t.folders().addButtons[0], Qt::LeftButton);
         },
         {{"a/one.txt", "a/four.txt"}}},
        {"include folder a with its subfolders",
         [root](frmMainFiltersTest& t) {
             t.chosen = {root + "/a"};
             QTest::mouseClick(t.folders().addButtons[0], Qt::LeftButton);
             // One click turns the option over, and a/sub/three.txt joins the two files that lie
             // directly in folder a.
             t.folders().chkOptFilterOrdnerUnterordnerNichtFiltern->click();
         },
         {{"a/one.txt", "a/four.txt", "a/sub/three.txt"}}},
        {"empty files left out", [](frmMainFiltersTest& t) { t.sizes().chkNullByte->click(); },
         {Text, Jpeg, Size10, Size11, Size12}},
        {"smaller than 11 bytes left out",
         [](frmMainFiltersTest& t) {
             t.sizes().chkOptFilterGröße->click();
             // The relation box is left as it starts. The limit itself passes: 10 is dropped, 11
             // and 12 stay, and the sizes 0, 3 and 5 go as well.
             t.typeNumber(t.sizes().txtFilterGröße[0], "11");
         },
         {Size11, Size12}},
        {"larger than 11 bytes left out",
         [](frmMainFiltersTest& t) {
             t.sizes().chkOptFilterGröße->click();
             // The second relation turns the test round: 12 is dropped, 11 stays because the limit
             // itself passes, and everything smaller stays, the empty files included.
             t.sizes().cboFilterGröße[0]->setCurrentIndex(1);
             t.typeNumber(t.sizes().txtFilterGröße[0], "11");
         },
         {Text, Jpeg, Size10, Size11, Empty}},
        {"only 11 to 11 bytes kept",
         [](frmMainFiltersTest& t) {
             t.sizes().chkOptFilterGröße->click();
             t.typeNumber(t.sizes().txtFilterGröße[0], "11");
             t.sizes().chkOptFilterGröße2->click();
             // Both limits belong to the range that is kept, so 11 to 11 still holds the files of
             // exactly 11 bytes.
             t.typeNumber(t.sizes().txtFilterGröße[1], "11");
         },
         {Size11}},
        {"between 10 and 12 bytes left out",
         [](frmMainFiltersTest& t) {
             t.sizes().chkOptFilterGröße->click();
             t.sizes().chkOptFilterGröße2->click();
             // Here the range is left out instead of kept, without its limits: 11 goes, while 10
             // and 12 stay along with everything outside.
             t.sizes().cboFilterGröße[1]->setCurrentIndex(0);
             t.typeNumber(t.sizes().txtFilterGröße[0], "10");
             t.typeNumber(t.sizes().txtFilterGröße[1], "12");
         },
         {Text, Jpeg, Size10, Size12, Empty}},
        {"smaller than 1 KB left out",
         [](frmMainFiltersTest& t) {
             t.sizes().chkOptFilterGröße->click();
             // Changes the unit of the first limit from bytes to KB. The largest file has 12
             // bytes, so nothing passes and no group is expected.
             t.sizes().cboFilterGrößeTyp[0]->setCurrentIndex(1);
             t.typeNumber(t.sizes().txtFilterGröße[0], "1");
         },
         {}},
    };
    for (const Case& c : cases) {
        // Every case gets a new window that starts from a settings file without the filters of the
        // case before.
        window = open();
        c.drive(*this);
        EXPECT_EQ(search(), c.expected) << c.name;
        window->close();
        QApplication::processEvents();
        // Closing the window saves its filters, so the file has to go or they would still be there
        // in the next case. The first-run mark is then set again for the next window.
        QFile::remove(Process().SettingsFilePath);
        markFirstRunDone();
    }
}

// The result window adds filters while the main window is hidden; they show when it returns and
// are saved with the settings.
TEST_F(frmMainFiltersTest, FiltersAddedWhileTheWindowIsHidden)
{
    frmMain* window = open(false);
    ASSERT_FALSE(window->isVisible());
    QString file = QStringLiteral(" *.iso ");
    QString folder = QStringLiteral("/srv/backup");
    // Takes the text by reference and hands it back without the blanks, which the check of file
    // below relies on.
    MainWindow::Hooks()->FilterHinzufügen(file);
    MainWindow::Hooks()->FilterHinzufügenOrdner(folder);
    // The same folder a second time is refused with a message, and the list keeps one entry.
    MainWindow::Hooks()->FilterHinzufügenOrdner(folder);
    EXPECT_EQ(file, "*.iso");
    EXPECT_EQ(messages, QStringList{"Der Filter '/srv/backup' ist schon vorhanden!"});
    window->close();
    EXPECT_EQ(setting("DupFilter", "F0"), "*.iso");
    EXPECT_EQ(setting("DupFilter", "C0"), "-1");
    EXPECT_EQ(setting("DupFilterOrdner", "F0"), "/srv/backup");
    // The refused second folder must not have been stored as a second entry.
    EXPECT_EQ(setting("DupFilterOrdner", "F1"), "<none>");
}

// The result window reads the options it acts on from the hidden main window as the user left them.
TEST_F(frmMainFiltersTest, TheResultWindowReadsTheFileActionOptionsAsSet)
{
    frmMain* window = open(false);
    OptionsPage* page = window->optionsPage();
    const MainWindowHooks* hooks = MainWindow::Hooks();
    // The hooks are the main window itself, seen through its interface, so a change in a page can
    // be read there without saving.
    ASSERT_EQ(hooks, window);
    // All four combinations are tried. In the first two the options differ, so hooks that mixed
    // them up would be noticed.
    for (const auto& [logNoActions, noDialog] : {std::pair{true, false}, {false, true}, {true, true}, {false, false}}) {
        page->chkLogNoActions->setChecked(logNoActions);
        page->chkDateiManagerKeinDialog->setChecked(noDialog);
        EXPECT_EQ(hooks->logNoActions(), logNoActions);
        EXPECT_EQ(hooks->fileManagerNoDialog(), noDialog);
    }
    page->txtPrgVergleich->setText(QStringLiteral("meld %1 %2"));
    EXPECT_EQ(hooks->compareProgram(), QStringLiteral("meld %1 %2"));
}

TEST_F(frmMainFiltersTest, FolderFiltersFromTheChooserStartWhereAsked)
{
    frmMain* window = open(false);
    chosen = {"/srv/a", "/srv/b"};
    // The argument is the folder the chooser opens in, not a filter; the filters come from what is
    // chosen there.
    window->FilterAuswählenOrdner(QStringLiteral("/srv"));
    EXPECT_EQ(asked, QStringList{"chooser|folders|/srv"});
    auto* page = static_cast<FolderFilterPage*>(window->picOptionen[PageFolderFilter]);
    EXPECT_EQ(Entries(*page), (QStringList{"+/srv/a", "+/srv/b"}));
    // The add button passes no start folder, unlike the call above. The chooser returns the same
    // two folders again, so only the request is checked here.
    page->addButtons[0]->click();
    EXPECT_EQ(asked.last(), "chooser|folders|");
}

// Every control of the filter pages and of the size filters goes through the settings file and
// comes back.
TEST_F(frmMainFiltersTest, TheSettingsFileKeepsEveryControl)
{
    frmMain* window = open(false);
    auto* files = static_cast<FileFilterPage*>(window->picOptionen[PageFileFilter]);
    auto* folders = static_cast<FolderFilterPage*>(window->picOptionen[PageFolderFilter]);
    SizeFilterFrame* sizes = static_cast<SearchOptionsPage*>(window->picOptionen[PageSearchOptions])->sizeFilters;
    QString text = QStringLiteral("*.tmp");
    files->addFilter(text);
    text = QStringLiteral("thumbs.db");
    files->addFilter(text);
    // Relies on the list keeping the order in which filters were added: item 1 is thumbs.db.
    files->list->item(1)->setCheckState(Qt::Unchecked);
    files->useFrame->SetValue(0);
    files->modeButtons[1]->click();
    files->wildcardsAsText->click();
    files->caseSensitive->click();
    files->chkOptFilterHardlinksIgnorieren->click();
    text = QStringLiteral("/srv");
    folders->addFilter(text);
    folders->chkOptFilterOrdnerUnterordnerNichtFiltern->click();
    folders->caseSensitive->click();
    sizes->chkNullByte->click();
    sizes->chkOptFilterGröße->click();
    sizes->chkOptFilterGröße2->click();
    // The two limits get different numbers and units, 7 with unit 2 and 900 with unit 1, so that
    // values swapped between them would show up after loading.
    sizes->cboFilterGröße[0]->setCurrentIndex(1);
    sizes->txtFilterGröße[0]->setText(QStringLiteral("7"));
    sizes->cboFilterGrößeTyp[0]->setCurrentIndex(2);
    sizes->txtFilterGröße[1]->setText(QStringLiteral("900"));
    sizes->cboFilterGrößeTyp[1]->setCurrentIndex(1);
    // Closing is what writes the controls to the settings file; the window opened next reads them
    // from there.
    window->close();
    QApplication::processEvents();

    frmMain* again = open(false);
    // Starts from default values and not from the window's own settings, so what is checked below
    // was put there by the pages.
    SetupSettings loaded;
    for (OptionPageWidget* page : again->picOptionen)
        page->storeSetup(loaded);
    const SearchSetup& s = loaded.Search;
    EXPECT_FALSE(s.FileFilter.Use);
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(s.FileFilter.Entries.size(), 2u);
    EXPECT_EQ(s.FileFilter.Entries[0].Text, "*.tmp");
    EXPECT_TRUE(s.FileFilter.Entries[0].Checked);
    EXPECT_FALSE(s.FileFilter.Entries[1].Checked);
    EXPECT_FALSE(s.FileFilter.IncludeMode);
    EXPECT_TRUE(s.FileFilter.WildcardsAsText && s.FileFilter.CaseSensitive && s.IgnoreHardlinks);
    // Use and IncludeMode were not touched above, so this also checks that they come back as they
    // started.
    EXPECT_TRUE(s.FolderFilter.Use && s.FolderFilter.IncludeMode && s.FolderFilter.CaseSensitive);
    EXPECT_FALSE(s.FolderFilter.WildcardsAsText);
    EXPECT_TRUE(s.FolderFilterKeepSubfolders);
    EXPECT_TRUE(s.SkipEmptyFiles && s.SizeFilterEnabled && s.SizeFilterEnabled2);
    EXPECT_EQ(s.SizeFilterRelation, 1);
    // The relation of the second limit is kept beside Search, not in it.
    EXPECT_EQ(loaded.SizeFilterRelation2, 0);
    EXPECT_EQ(s.SizeFilterLimit1.Text, "7");
    EXPECT_EQ(s.SizeFilterLimit1.UnitIndex, 2);
    EXPECT_EQ(s.SizeFilterLimit2.Text, "900");
    EXPECT_EQ(s.SizeFilterLimit2.UnitIndex, 1);
}

}  // namespace
