/*
 * Drives the filter pages of a real main window with clicks and keys, then runs a headless search
 * with the settings those pages store and compares the groups it finds. SetUp builds a tree whose
 * files share sizes in a known way. A row of the case table changes the pages, search() turns them
 * into parameters, filters and a SearchRun, and the sink's groups come back as sets of relative
 * paths. The prompts answer from typed and chosen, so a case fills these before it presses an add
 * button.
 */
#include "tests/search/RecordingResultSink.h"
#include "tests/search/SearchTestSupport.h"
#include "tests/search/WalkTestSupport.h"
#include "tests/setup/MainWindowFixture.h"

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

// The filter pages of a shown main window, driven as a user does, and the headless search on a
// temporary tree that runs with what they hold. The search groups by size only, so every file of a
// size that passes the filters joins that size's group.
class FilterSearchTest : public MainWindowFixture {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Prompts().Input = [this](QWidget*, const QString&, const QString&, const QString&) { return typed; };
        Prompts().ChooseFilterPaths = [this](QWidget*, bool, const QString&) { return chosen; };
        // Four files of three bytes spread over a, b and a/sub, so a folder filter that drops one
        // of them shrinks the group instead of removing it.
        for (const char* name : {"a/one.txt", "a/four.txt", "b/two.txt", "a/sub/three.txt"})
            tree.File(QString::fromLatin1(name), "abc");
        tree.File("a/p.jpg", "12345");
        tree.File("b/Q.JPG", "12345");
        // Two files for each size, k10a and k10b up to k12a and k12b, so a bound of 11 has a
        // neighbour on both sides.
        for (const int size : {10, 11, 12})
            for (const char* copy : {"a", "b"})
                tree.File(QStringLiteral("s/k%1%2").arg(size).arg(copy), QByteArray(size, 'k'));
        tree.File("s/e1", "");
        tree.File("s/e2", "");
    }
    void TearDown() override
    {
        ResetPrompts();
        MainWindowFixture::TearDown();
    }

    void typeFilter(FilterListPage& page, const QString& text)
    {
        typed = text;
        // The second add button asks through the Input prompt, so typed has to be set before the
        // click.
        QTest::mouseClick(page.addButtons[1], Qt::LeftButton);
    }
    void typeNumber(QLineEdit* box, const QString& digits)
    {
        // With the old digits selected the first key replaces them; otherwise the new digits would
        // join what the box showed.
        box->selectAll();
        QTest::keyClicks(box, digits);
    }

    // The set-up as the pages hold it, through the run's filters into a search of the tree.
    Groups search()
    {
        SetupSettings setup = window->setupSettings();
        // Each page writes its widgets over the window's settings, so the clicks of a case reach
        // the search while the window is still open.
        for (const OptionPageWidget* page : window->picOptionen)
            page->storeSetup(setup);
        // This has to follow the loop, in which the pages store criteria of their own; a second
        // criterion beside the size could split the expected groups.
        setup.Search.Criteria = {};
        setup.Search.Criteria[CriterionSize] = 1;
        ArchiveScratchFolder scratch;
        SearchParameters parameters = Init_Variablen(setup.Search, scratch);
        const FilterSet filters = Init_FilterOptionen(setup.Search, [] { return true; });
        SearchStatistics statistics;
        HeadlessRunControl control;
        RecordingLog log;
        NoComparisonView comparisonView;
        ContentComparer comparer(parameters.CompareBufferSizes, parameters.EndBlockSize, control, log, comparisonView);
        NoSearchProgressView view;
        RecordingResultSink sink;
        SearchRun run(parameters, filters, statistics, control, view, sink, comparer, log);
        run.begin({{tree.Root(), true, true}});
        EXPECT_TRUE(run.countFiles(QString()));
        run.walkFiles();
        EXPECT_EQ(log.errors, QStringList{});
        // As sets of sets, neither the order of the groups nor that of the files in them matters.
        Groups groups;
        const QDir root(tree.Root());
        for (const RecordingResultSink::Group& group : sink.groups) {
            std::set<QString> files;
            // Path and name are joined, cleaned and made relative to the tree, so a file reads
            // a/one.txt as in the constants below.
            for (const FileRowData& file : group.files)
                files.insert(root.relativeFilePath(QDir::cleanPath(file.Path + u'/' + file.Text)));
            groups.insert(files);
        }
        return groups;
    }

    FileFilterPage& files() const { return *static_cast<FileFilterPage*>(window->picOptionen[PageFileFilter]); }
    FolderFilterPage& folders() const
    {
        return *static_cast<FolderFilterPage*>(window->picOptionen[PageFolderFilter]);
    }
    SizeFilterFrame& sizes() const
    {
        return *static_cast<SearchOptionsPage*>(window->picOptionen[PageSearchOptions])->sizeFilters;
    }

    Tree tree;
    frmMain* window = nullptr;
    std::optional<QString> typed;
    QStringList chosen;
};

const std::set<QString> Text{"a/one.txt", "a/four.txt", "b/two.txt", "a/sub/three.txt"};
const std::set<QString> Jpeg{"a/p.jpg", "b/Q.JPG"};
const std::set<QString> Size10{"s/k10a", "s/k10b"};
const std::set<QString> Size11{"s/k11a", "s/k11b"};
const std::set<QString> Size12{"s/k12a", "s/k12b"};
const std::set<QString> Empty{"s/e1", "s/e2"};

TEST_F(FilterSearchTest, WhatThePagesHoldDecidesWhatTheSearchFinds)
{
    struct Case {
        const char* name;
        std::function<void(FilterSearchTest&)> drive;
        Groups expected;
    };
    const QString root = tree.Root();
    const Case cases[] = {
        {"no filters", [](FilterSearchTest&) {}, {Text, Jpeg, Size10, Size11, Size12, Empty}},
        {"exclude *.JPG, letter case ignored",
         [](FilterSearchTest& t) {
             // Button 1 sets the excluding mode. The pattern has to match in spite of the blanks
             // around it, and it takes p.jpg as well as Q.JPG.
             t.files().modeButtons[1]->click();
             t.typeFilter(t.files(), " *.JPG ");
         },
         {Text, Size10, Size11, Size12, Empty}},
        {"exclude *.JPG, case-sensitive",
         [](FilterSearchTest& t) {
             // Now only Q.JPG is excluded. That leaves p.jpg as the single file of five bytes, and
             // one file alone makes no group, so the expected result equals that of the case
             // above.
             t.files().modeButtons[1]->click();
             t.files().caseSensitive->click();
             t.typeFilter(t.files(), "*.JPG");
         },
         {Text, Size10, Size11, Size12, Empty}},
        {"include *.txt",
         [](FilterSearchTest& t) {
             t.files().modeButtons[0]->click();
             t.typeFilter(t.files(), "*.txt");
         },
         {Text}},
        {"include k1[01]?, a wildcard list",
         [](FilterSearchTest& t) { t.typeFilter(t.files(), "k1[01]?"); },
         {Size10, Size11}},
        {"include an unchecked entry",
         [](FilterSearchTest& t) {
             t.typeFilter(t.files(), "*.txt");
             t.files().list->item(0)->setCheckState(Qt::Unchecked);
         },
         {Text, Jpeg, Size10, Size11, Size12, Empty}},
        {"the file filter switched off",
         [](FilterSearchTest& t) {
             t.typeFilter(t.files(), "*.txt");
             t.files().useFrame->SetValue(0);
         },
         {Text, Jpeg, Size10, Size11, Size12, Empty}},
        {"exclude the folder name sub",
         [](FilterSearchTest& t) {
             // Only a/sub/three.txt drops out; the other three text files still make a group.
             t.folders().modeButtons[1]->click();
             t.typeFilter(t.folders(), "sub");
         },
         {{"a/one.txt", "a/four.txt", "b/two.txt"}, Jpeg, Size10, Size11, Size12, Empty}},
        {"include folder a without its subfolders",
         [root](FilterSearchTest& t) {
             // p.jpg lies in a too, but its partner Q.JPG is in b, so only the two text files
             // directly in a are expected as a group.
             t.chosen = {root + "/a"};
             QTest::mouseClick(t.folders().addButtons[0], Qt::LeftButton);
         },
         {{"a/one.txt", "a/four.txt"}}},
        {"include folder a with its subfolders",
         [root](FilterSearchTest& t) {
             t.chosen = {root + "/a"};
             QTest::mouseClick(t.folders().addButtons[0], Qt::LeftButton);
             t.folders().chkOptFilterOrdnerUnterordnerNichtFiltern->click();
         },
         {{"a/one.txt", "a/four.txt", "a/sub/three.txt"}}},
        {"empty files left out", [](FilterSearchTest& t) { t.sizes().chkNullByte->click(); },
         {Text, Jpeg, Size10, Size11, Size12}},
        {"smaller than 11 bytes left out",
         [](FilterSearchTest& t) {
             // The bound spares its own value: the sizes 0, 3, 5 and 10 go, 11 and 12 stay.
             t.sizes().chkOptFilterGröße->click();
             t.typeNumber(t.sizes().txtFilterGröße[0], "11");
         },
         {Size11, Size12}},
        {"larger than 11 bytes left out",
         [](FilterSearchTest& t) {
             t.sizes().chkOptFilterGröße->click();
             // Index 1 turns the row into an upper bound, so only the 12-byte pair goes.
             t.sizes().cboFilterGröße[0]->setCurrentIndex(1);
             t.typeNumber(t.sizes().txtFilterGröße[0], "11");
         },
         {Text, Jpeg, Size10, Size11, Empty}},
        {"only 11 to 11 bytes kept",
         [](FilterSearchTest& t) {
             t.sizes().chkOptFilterGröße->click();
             t.typeNumber(t.sizes().txtFilterGröße[0], "11");
             // The two rows work together: the first takes the sizes up to 10, the second takes
             // 12, and as both spare their own bound the 11-byte pair is left.
             t.sizes().chkOptFilterGröße2->click();
             t.typeNumber(t.sizes().txtFilterGröße[1], "11");
         },
         {Size11}},
        {"between 10 and 12 bytes left out",
         [](FilterSearchTest& t) {
             t.sizes().chkOptFilterGröße->click();
             t.sizes().chkOptFilterGröße2->click();
             // With index 0 in the second row the two bounds cut out the range between them. 10
             // and 12 themselves stay, so only size 11 goes.
             t.sizes().cboFilterGröße[1]->setCurrentIndex(0);
             t.typeNumber(t.sizes().txtFilterGröße[0], "10");
             t.typeNumber(t.sizes().txtFilterGröße[1], "12");
         },
         {Text, Jpeg, Size10, Size12, Empty}},
        {"smaller than 1 KB left out",
         [](FilterSearchTest& t) {
             t.sizes().chkOptFilterGröße->click();
             // Index 1 of the unit box makes the 1 a kilobyte. The largest file has 12 bytes, so
             // no group is left and the expected set is empty.
             t.sizes().cboFilterGrößeTyp[0]->setCurrentIndex(1);
             t.typeNumber(t.sizes().txtFilterGröße[0], "1");
         },
         {}},
    };
    for (const Case& c : cases) {
        window = open();
        c.drive(*this);
        EXPECT_EQ(search(), c.expected) << c.name;
        window->close();
        QApplication::processEvents();
        QFile::remove(Process().SettingsFilePath);
    }
}

}  // namespace
