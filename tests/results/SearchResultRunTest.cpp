/*
 * Runs whole searches over small folder trees on disk and checks the groups, the order of window
 * calls, the log and the message boxes. A test lays out files, adjusts the shared parameters and
 * calls Start, which builds the search and the result run from the fixture's parts. Files found
 * pass through the sink into the rows and the grid, where GroupsFound and Order read them back.
 * Callbacks in the recording window let a test cancel or add files at a chosen moment. The run
 * state is global, so the fixture sets it to running before and after each test.
 */
#include "tests/search/ArchiveTestSupport.h"
#include "tests/search/SearchTestSupport.h"
#include "tests/search/WalkTestSupport.h"

#include "core/MsgBox.h"
#include "core/RunState.h"
#include "core/DiskName.h"
#include "results/ResultRows.h"
#include "results/SearchResultRun.h"
#include "results/SearchResultSink.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/SearchParameters.h"
#include "search/SearchRun.h"
#include "search/modFilter.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The result window's widgets as the run drives them, and what the rows show through it: every call
// in order.
class RecordingWindow : public SearchWindowHooks, public ResultViewHooks {
public:
    QStringList calls;
    QStringList status;
    std::vector<SearchPanelTexts> panels;
    // Optional actions of a test, run from inside the matching hook. They are checked before use,
    // since calling an empty std::function throws.
    std::function<void(std::string_view)> onFolder;
    std::function<void()> onStatus;
    std::function<void()> onWalkStart;

    void ShowCurrentFolder(std::string_view folder) override
    {
        // Passed on without an entry in calls, so the expected call lists do not depend on how
        // many folders are shown.
        if (onFolder)
            onFolder(folder);
    }
    void ShowArchives(int64_t) override {}
    void ShowPanel(const SearchPanelTexts& texts) override { panels.push_back(texts); }
    void ShowStatus(const QString& text) override
    {
        status << text;
        if (onStatus)
            onStatus();
    }
    void SetAppTitle() override { calls << "SetAppTitle"; }
    void RestoreTitle() override { calls << "RestoreTitle"; }
    void DisableControls() override { calls << "DisableControls"; }
    void EnableControls() override { calls << "EnableControls"; }
    QString GetSearchDescription() override { return QStringLiteral("Größe + Inhalt"); }
    void SetLowPriority(bool low) override { calls << (low ? "LowPriority" : "NormalPriority"); }
    // Enabled as the walk starts, just after the root row was made.
    void SetSkipButtonEnabled(bool enabled) override
    {
        // The callback runs inside the run's own call, so files it creates or a cancel it sets are
        // in place before the walk goes on.
        calls << (enabled ? "SkipOn" : "SkipOff");
        if (enabled && onWalkStart)
            onWalkStart();
    }
    void Start_CreateSourceFolderMenu(int32_t index, const QString&) override
    {
        calls << QStringLiteral("Menu%1").arg(index);
    }
    void ShowSortMessage(const QString& text) override { calls << "Sort:" + text; }
    void Report_Resize_Columns() override { calls << "FitColumns"; }

    void SetPaneText(int, const QString&) override {}
    void ShowProgress(int) override {}
    void EnterBusyMode() override {}
    void LeaveBusyMode() override {}
    void CheckSizeUnitCommand(int32_t unit) override { calls << QStringLiteral("SizeUnit%1").arg(unit); }
    void FitColumn(int) override {}
};

// The message boxes the run shows.
class RecordingBoxes {
public:
    RecordingBoxes()
    {
        // Answers at once, so a run does not wait for a user. The lambda keeps a pointer to this
        // object, which is why the destructor has to take the presenter away again.
        MsgBox::SetPresenter([this](const MsgBox::Request& request) {
            prompts << request.Prompt;
            styles.push_back(request.Style);
            return MsgBox::Ok;
        });
    }
    ~RecordingBoxes() { MsgBox::SetPresenter({}); }
    QStringList prompts;
    std::vector<int32_t> styles;
};

class SearchResultRunTest : public ::testing::Test {
protected:
    SearchResultRunTest()
    {
        // The order counts: the group mode is derived from the criteria, and the cell flags from
        // both.
        parameters.Criteria[CriterionSize] = 1;
        parameters.Criteria[CriterionContent] = 1;
        parameters.GroupMode = DeriveGroupMode(parameters.Criteria);
        parameters.CellFlags = DeriveResultCellFlags(parameters.Criteria, parameters.GroupMode, false, false, false);
        parameters.CompareBufferSizes = {10000, 100000, 10000};
        parameters.SkipJunctions = true;
        // The rows hold their own copies of these two values, set before setLevelSorts because the
        // group sort depends on GroupMode. A test that changes the parameters later does not
        // change them here.
        rows.GroupMode = parameters.GroupMode;
        rows.FileRowSize = parameters.CellFlags.FileRowSize;
        rows.setLevelSorts();
        RunState = RunRunning;
    }
    // A test may end with a cancel pending; it must not carry over into the next one.
    ~SearchResultRunTest() override { RunState = RunRunning; }

    // Kept apart from Start so that a test can attach an archive lister to the walk first. Such a
    // test then calls run->Start itself, because Start below would build a new search and lose the
    // lister. The search comes first, as the run refers to it.
    void Prepare()
    {
        search.emplace(parameters, filters, statistics, control, window, sink, comparer, log);
        run.emplace(*search, rows, window, control, parameters, statistics);
    }
    // Takes folder names relative to the tree. The result is true when the window should close, as
    // after a search that found nothing, and false when there are groups to show.
    bool Start(const QStringList& folders)
    {
        std::vector<SourceFolderChoice> choices;
        for (const QString& folder : folders)
            choices.push_back({tree.PathOf(folder), true, true});
        Prepare();
        return run->Start(choices, false);
    }
    bool Logged(const QString& line) const { return log.lines.contains(line); }
    // The grid's name and path columns, as the window sets them up.
    void ShowNamesAndPaths()
    {
        // Needed by tests that read displayText, which goes through a column's key. The other
        // tests read the cells directly.
        grid.setColumnCount(ResultRows::ArchivePathColumn + 1);
        grid.column(ResultRows::TreeColumn).key = TextKey;
        grid.column(ResultRows::PathColumn).key = rows.Keys().path;
        grid.column(ResultRows::ArchivePathColumn).key = rows.Keys().pathA;
    }
    RowId Root() const { return grid.firstChild(NoRow); }

    // The groups in the grid, each as the set of its files' folder names and file names.
    std::set<std::set<QString>> GroupsFound() const
    {
        // Sets make the comparison independent of the grid's order. Without a root row, as after a
        // cancel during the count, the result is empty.
        std::set<std::set<QString>> result;
        if (Root() == NoRow)
            return result;
        for (RowId group = grid.firstChild(Root()); group != NoRow; group = grid.nextSibling(group)) {
            std::set<QString> names;
            // The last part of the path names the folder: three.txt in a/sub becomes
            // sub/three.txt. For an archive member the path ends in the archive, which gives
            // pack.zip/copy.txt.
            for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file))
                names.insert(grid.cell(file, rows.Keys().path).toText().section(u'/', -1) + u'/'
                             + grid.text(file).toText());
            result.insert(names);
        }
        return result;
    }
    // The row texts of the groups in grid order, each with its files' names in order.
    QStringList Order() const
    {
        QStringList result;
        for (RowId group = grid.firstChild(Root()); group != NoRow; group = grid.nextSibling(group)) {
            QStringList files;
            for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file))
                files << grid.text(file).toText();
            result << grid.text(group).toText() + u':' + files.join(u',');
        }
        return result;
    }

    Tree tree;
    SearchParameters parameters;
    FilterSet filters;
    SearchStatistics statistics;
    HeadlessRunControl control;
    RecordingWindow window;
    RecordingBoxes boxes;
    TreeGridStore grid;
    // Works on the two counters inside statistics, so the search and the rows share one set of
    // numbers.
    ResultRows rows{grid, window, statistics.DuplicateFiles, statistics.DuplicateBytes};
    SearchResultSink sink{rows};
    RecordingLog log;
    NoComparisonView comparisonView;
    ContentComparer comparer{parameters.CompareBufferSizes, 0, control, log, comparisonView};
    // Empty until Prepare. Declared last, so they are destroyed first, the run before the search
    // it refers to.
    std::optional<SearchRun> search;
    std::optional<SearchResultRun> run;
};

using Groups = std::set<std::set<QString>>;

TEST_F(SearchResultRunTest, FindsGroupsThenSortsAndSumsUp)
{
    // Of the eight files, four have 12 bytes, but one of these differs in content; two have 2
    // bytes and two are empty. That leaves groups of three and two.
    tree.File("a/one.txt", "same content");
    tree.File("a/two.txt", "same content");
    tree.File("a/other.txt", "same-content");  // one size, other bytes
    tree.File("a/sub/three.txt", "same content");
    tree.File("a/x.bin", "12");
    tree.File("a/y.bin", "12");
    tree.File("a/empty1", "");
    tree.File("a/empty2", "");
    parameters.SkipEmptyFiles = true;

    EXPECT_FALSE(Start({"a"}));
    EXPECT_EQ(GroupsFound(), (Groups{{"a/one.txt", "a/two.txt", "sub/three.txt"}, {"a/x.bin", "a/y.bin"}}));
    // Groups by size, largest first; files by name.
    EXPECT_EQ(Order(), (QStringList{"12:one.txt,three.txt,two.txt", "2:x.bin,y.bin"}));
    // Skipped empty files and files without a duplicate count here too. Five duplicates out of
    // eight are 62.5 percent, shown as 62% in the tag.
    EXPECT_EQ(statistics.FilesTotal, 8);
    EXPECT_EQ(statistics.FilesChecked, 8);
    EXPECT_EQ(statistics.DuplicateFiles, 5);
    // The whole list is compared, so an extra, missing or moved call is noticed. The skip button
    // is on during the walk only, and the controls come back after both sorts are done.
    const QStringList expectedOrder{"SetAppTitle",
                                    "DisableControls",
                                    "SkipOn",
                                    "SkipOff",
                                    "Menu0",
                                    "SizeUnit0",
                                    "Sort:Bitte warten, die Gruppen werden sortiert...",
                                    "Sort:Bitte warten, der Inhalt der Gruppen wird sortiert...",
                                    "EnableControls",
                                    "FitColumns",
                                    "NormalPriority",
                                    "RestoreTitle"};
    EXPECT_EQ(window.calls, expectedOrder);
    EXPECT_TRUE(grid.expanded(Root()));
    EXPECT_EQ(grid.cellInt(Root(), rows.Keys().anz), 5);  // ShowDupCount
    EXPECT_TRUE(grid.tag().startsWith(u"Duplikate: 5 (62%)")) << grid.tag().toStdString();
    // The last digit of the seconds is left open, so a run of up to nine seconds matches.
    EXPECT_TRUE(window.status.last().startsWith(grid.tag() + u"     Zeitaufwand: 00:00:0"_qs))
        << window.status.last().toStdString();
    EXPECT_TRUE(boxes.prompts.isEmpty());
    EXPECT_TRUE(Logged(QString(90, u'-')));
    EXPECT_TRUE(Logged(u"START: Größe + Inhalt"_qs));
    EXPECT_TRUE(Logged(u"Dateianzahl: 8"_qs));
    EXPECT_TRUE(Logged(u"Gruppen: 2"_qs));
    EXPECT_TRUE(Logged(u"Durchsuchte Archive: 0"_qs));
    // This line belongs to runs in which archive members raise the total after the count; here it
    // stays at 8.
    EXPECT_FALSE(log.lines.filter(u"Überprüfte Dateien"_qs).size());
}

TEST_F(SearchResultRunTest, LogsItsLinesInTheRunsOrder)
{
    tree.File("a/one.txt", "same");
    tree.File("a/two.txt", "same");

    EXPECT_FALSE(Start({"a"}));
    // Built after the run, because the tag is written by it. Two files of 4 bytes make the 8 bytes
    // in the folder's line.
    QStringList expected{QString(90, u'-'),
                         u"START: Größe + Inhalt"_qs,
                         u"Die Anzahl der Dateien wird ermittelt..."_qs,
                         u"Dateianzahl: 2"_qs,
                         "Durchsuche: " + tree.PathOf("a"),
                         "2 Duplikate mit 8 Bytes in Quellordner '" + tree.PathOf("a") + "' gefunden",
                         u"Gruppen: 1"_qs,
                         u"Durchsuchte Archive: 0"_qs,
                         grid.tag()};
    // One line more than expected: the time spent, which varies and is compared by its beginning
    // only. The assertion also makes sure that last() has a line to return.
    ASSERT_EQ(log.lines.size(), expected.size() + 1) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(log.lines.mid(0, expected.size()), expected);
    EXPECT_TRUE(log.lines.last().startsWith(u"Zeitaufwand: 00:00:0"_qs));
}

TEST_F(SearchResultRunTest, ThePanelStartsAtNothingChecked)
{
    tree.File("a/one.txt", "1");
    statistics.FilesTotal = 7;  // the count's total is not known yet

    Start({"a"});
    ASSERT_FALSE(window.panels.empty());
    const SearchPanelTexts& first = window.panels.front();
    EXPECT_EQ(first.Percent, 0);
    EXPECT_EQ(first.Prozent, u"0 %"_qs);
    EXPECT_EQ(first.Dauer, u"0:00:00"_qs);
    // The 7 set above shows that this first panel was filled before the count replaced the total.
    EXPECT_EQ(first.Gesamt, u"0\\7"_qs);
    EXPECT_EQ(first.Dups, u"0"_qs);
    EXPECT_EQ(first.Gruppen, u"0"_qs);
}

TEST_F(SearchResultRunTest, DifferentSourceFoldersOnlyDropsSingleFolderGroups)
{
    // The two files with "across" lie in different source folders and stay. Those with "inside"
    // share one folder, so their group is dropped and the duplicates fall from four to two.
    tree.File("first/a.txt", "across");
    tree.File("second/a.txt", "across");
    tree.File("second/b.txt", "inside");
    tree.File("second/c.txt", "inside");
    parameters.DifferentSourceFoldersOnly = 1;

    EXPECT_FALSE(Start({"first", "second"}));
    EXPECT_EQ(GroupsFound(), (Groups{{"first/a.txt", "second/a.txt"}}));
    EXPECT_EQ(statistics.DuplicateFiles, 2);
    EXPECT_TRUE(Logged(u"Gruppen: 2"_qs));  // the removed group still counts
    // The first folder reports its own a.txt alone, and "across" has 6 bytes.
    const QString perFolder = QStringLiteral("1 Duplikate mit 6 Bytes in Quellordner '%1' gefunden");
    EXPECT_TRUE(Logged(perFolder.arg(tree.PathOf("first"))))
        << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(window.calls.contains("Menu1"));
}

TEST_F(SearchResultRunTest, AVanishedSecondFolderSwitchesDifferentSourceFoldersOff)
{
    tree.File("only/b.txt", "inside");
    tree.File("only/c.txt", "inside");
    parameters.DifferentSourceFoldersOnly = 1;

    EXPECT_FALSE(Start({"only", "gone"}));
    // With one folder left no group could span two, and the option would drop every group. The run
    // switches it off in the parameters it shares with the fixture, so the group in the remaining
    // folder survives.
    EXPECT_EQ(parameters.DifferentSourceFoldersOnly, 0);
    EXPECT_EQ(GroupsFound(), (Groups{{"only/b.txt", "only/c.txt"}}));
    const QString message =
        QStringLiteral("Der Quellordner '%1' konnte nicht gefunden werden!").arg(tree.PathOf("gone"));
    EXPECT_TRUE(log.HasErrorContaining(message));
    EXPECT_TRUE(window.status.contains(message));
    EXPECT_EQ(search->SourceFolderList().size(), 1u);
}

TEST_F(SearchResultRunTest, CancelWhileCountingClosesWithAnEmptyResult)
{
    tree.File("a/one.txt", "same");
    tree.File("a/two.txt", "same");
    window.onStatus = [] { RunState = RunCancel; };  // the first count refresh

    EXPECT_TRUE(Start({"a"}));
    // The cancel comes before the walk, so no root row is made and the skip button stays off. The
    // controls are not enabled again either, as the window is about to close; restoring the title
    // is still the last call.
    EXPECT_EQ(Root(), NoRow);
    EXPECT_FALSE(window.calls.contains("SkipOn"));
    EXPECT_FALSE(window.calls.contains("EnableControls"));
    EXPECT_EQ(window.calls.last(), "RestoreTitle");
    EXPECT_TRUE(boxes.prompts.isEmpty());
}

TEST_F(SearchResultRunTest, CancelInTheFirstOfThreeFoldersStillEntersTheOthers)
{
    for (const QString folder : {"f1", "f2", "f3"}) {
        tree.File(folder + "/a.txt", "same");
        tree.File(folder + "/b.txt", "same");
    }
    // Folders are shown during the count as well. A cancel there would end the run too early, so
    // the callback waits for the flag that the start of the walk sets.
    bool walking = false;
    window.onWalkStart = [&] { walking = true; };
    window.onFolder = [&](std::string_view) {
        if (walking)
            RunState = RunCancel;
    };

    EXPECT_TRUE(Start({"f1", "f2", "f3"}));  // nothing found before the cancel
    EXPECT_EQ(statistics.FilesChecked, 1);  // the file at which the cancel is read
    EXPECT_EQ(statistics.FoldersChecked, 1);
    // The cancel stops the checking of files, not the loop over the source folders: each still
    // logs its start and its result of 0, and Menu2 shows that the third was reached.
    for (const QString folder : {"f1", "f2", "f3"}) {
        EXPECT_TRUE(Logged(QStringLiteral("Durchsuche: %1").arg(tree.PathOf(folder))));
        const QString perFolder = QStringLiteral("0 Duplikate mit 0 Bytes in Quellordner '%1' gefunden");
        EXPECT_TRUE(Logged(perFolder.arg(tree.PathOf(folder))));
    }
    EXPECT_TRUE(window.calls.contains("Menu2"));
}

TEST_F(SearchResultRunTest, NothingFoundSaysSoAndCloses)
{
    // One byte against two, so the size alone already tells the files apart.
    tree.File("a/one.txt", "1");
    tree.File("a/sub/two.txt", "22");

    EXPECT_TRUE(Start({"a"}));
    // The two folders are a itself and a/sub. The same sentence goes to the grid's tag, the
    // message box and the log.
    const QString expected =
        QStringLiteral("Es wurden 2 Ordner und 2 Dateien durchsucht und keine Duplikate gefunden.");
    EXPECT_EQ(grid.tag(), expected);
    EXPECT_EQ(boxes.prompts, QStringList{expected});
    EXPECT_EQ(boxes.styles, std::vector<int32_t>{MsgBox::Information});
    EXPECT_TRUE(Logged(expected));
}

TEST_F(SearchResultRunTest, WithoutACriterionNothingIsSearchedAndNothingGrouped)
{
    tree.File("a/one.txt", "1");
    tree.File("a/two.txt", "22");
    // Assigned to the existing object, so references to it stay valid, and done before Start so
    // that the run meets a set without criteria.
    parameters = SearchParameters{};  // what a failed derivation of the options leaves

    Start({"a"});
    EXPECT_TRUE(GroupsFound().empty());
    EXPECT_EQ(statistics.FilesChecked, 0);
    EXPECT_EQ(log.errors, QStringList{u"Es ist kein Suchkriterium ausgewählt."_qs});
}

TEST_F(SearchResultRunTest, ASourceFolderOnASystemFileSystemIsRefusedWithAMessage)
{
    // The source folder is a link inside the tree that leads to /proc. The refusal therefore has
    // to look at the file system behind the link, not at the path as given.
    tree.Link("/proc/self", "me");
    Start({"me"});
    EXPECT_TRUE(GroupsFound().empty());
    EXPECT_EQ(statistics.FilesChecked, 0);
    // Asserted, since front() below needs an entry.
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors.front().contains(u"Dateisystem des Systems"_qs)) << log.errors.front().toStdString();
}

TEST_F(SearchResultRunTest, FilesWhoseNamesAreNoTextAreGroupedAndKeepTheirBytes)
{
    tree.File("a/plain.txt", "same content");
    // The bytes 0xfc and 0xe9 are not valid UTF-8 at these places. The names are therefore kept as
    // bytes and the files made with fopen instead of the tree's helper, which the plain file uses.
    const std::vector<std::string> odd{"M\xfcller.txt", "caf\xe9.txt"};
    for (const std::string& name : odd) {
        const std::string path = QFile::encodeName(tree.PathOf("a")).toStdString() + "/" + name;
        FILE* file = fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs("same content", file);
        fclose(file);
    }
    ShowNamesAndPaths();
    Start({"a"});
    ASSERT_EQ(GroupsFound().size(), 1u);
    std::set<std::string> names;
    const RowId group = grid.firstChild(Root());
    QStringList shown;
    for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file)) {
        // The text in the grid must turn back into the exact bytes on disk, or the file could not
        // be opened by that name later.
        names.insert(DiskName::toBytes(grid.text(file).toText()));
        shown << grid.displayText(file, ResultRows::TreeColumn);
    }
    EXPECT_EQ(names, (std::set<std::string>{"plain.txt", odd[0], odd[1]}));
    // The grid shows the replacement mark for each byte that is no text.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"M\ufffdller.txt"_qs, u"caf\ufffd.txt"_qs, u"plain.txt"_qs}));
    EXPECT_TRUE(log.errors.isEmpty());
    // Made without the tree's helper, so the test deletes them itself, by their raw names.
    for (const std::string& name : odd)
        unlink((QFile::encodeName(tree.PathOf("a")).toStdString() + "/" + name).c_str());
}

TEST_F(SearchResultRunTest, ASourceFolderWhoseNameIsNoTextIsSearched)
{
    const std::string folder = DiskName::toBytes(tree.Root()) + "/caf\xe9";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const char* name : {"/one.txt", "/two.txt"}) {
        FILE* file = fopen((folder + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs("same content", file);
        fclose(file);
    }
    ShowNamesAndPaths();
    // toText carries the odd byte inside a QString, so the folder can pass through Start like any
    // other name.
    Start({DiskName::toText("caf\xe9")});
    EXPECT_EQ(GroupsFound(), (Groups{{DiskName::toText("caf\xe9/one.txt"), DiskName::toText("caf\xe9/two.txt")}}));
    const RowId file = grid.firstChild(grid.firstChild(Root()));
    // The cell keeps the byte, as GroupsFound shows; the replacement mark appears in the displayed
    // text only.
    EXPECT_EQ(grid.displayText(file, ResultRows::PathColumn), tree.Root() + u"/caf\ufffd"_qs);
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'\n').toStdString();
    // The files go first, because rmdir removes only an empty folder.
    for (const char* name : {"/one.txt", "/two.txt"})
        unlink((folder + name).c_str());
    rmdir(folder.c_str());
}

TEST_F(SearchResultRunTest, FilesThatAppearAfterTheCountDivideByNoZeroTotal)
{
    tree.Folder("a");
    // Runs after the count has finished with an empty folder and before the walk reads it, so two
    // duplicates are found against a total of 0.
    window.onWalkStart = [&] {
        tree.File("a/late1.txt", "late");
        tree.File("a/late2.txt", "late");
    };

    EXPECT_FALSE(Start({"a"}));
    EXPECT_EQ(statistics.FilesTotal, 0);
    // The share of a zero total is given as 0% instead of being divided.
    EXPECT_TRUE(grid.tag().startsWith(u"Duplikate: 2 (0%)")) << grid.tag().toStdString();
}

TEST_F(SearchResultRunTest, ArchiveMembersThatRaiseTheTotalAreLogged)
{
    // Lists two members per archive, as the archive listers add them to the total.
    class CountingLister : public ArchiveLister {
    public:
        explicit CountingLister(SearchStatistics& statistics) : m_statistics(statistics) {}
        void GetFiles_ScanZIP(std::string_view, std::string_view) override { m_statistics.FilesTotal += 2; }
        void GetFiles_ScanRARwide(std::string_view) override { m_statistics.FilesTotal += 2; }

    private:
        SearchStatistics& m_statistics;
    } lister(statistics);
    // Both files hold the same two bytes and form a group, so the run has a result to show. The
    // count finds 2 files and the lister adds 2 for the archive, which gives the 4 logged below.
    tree.File("a/one.zip", "PK");
    tree.File("a/two.txt", "PK");
    parameters.ScanZip = true;
    Prepare();
    // Attached between Prepare and the run's start. The walk holds a pointer, so the lister has to
    // live until the run is over.
    search->walk().SetArchiveLister(&lister);

    EXPECT_FALSE(run->Start({{tree.PathOf("a"), true, true}}, false));
    EXPECT_EQ(statistics.Archives, 1);
    EXPECT_TRUE(Logged(u"Dateianzahl: 2"_qs));
    EXPECT_TRUE(Logged(u"Überprüfte Dateien: 4"_qs));
    EXPECT_TRUE(Logged(u"Durchsuchte Archive: 1"_qs));
}

TEST_F(SearchResultRunTest, ZipMembersJoinGroupsOfPlainFiles)
{
    tree.File("a/plain.txt", "member bytes");
    // The member lies under inner/ in the archive, but the group shows pack.zip/copy.txt, since
    // the path cell names the archive and the row text the bare file name.
    ASSERT_TRUE(WriteZip(tree.PathOf("a/pack.zip").toStdString(), {{"inner/copy.txt", "member bytes"}}));
    tree.Folder("a/scratch");  // the archive folder lies inside the walked folder
    ArchiveScratchFolder scratch;
    parameters.ScanZip = true;
    parameters.ArchiveTempFolder = scratch.Prepare(tree.PathOf("a/scratch"));
    ASSERT_TRUE(parameters.ArchiveTempFolder.startsWith(tree.PathOf("a/scratch")));
    Prepare();
    NoArchiveExtractionView extraction;
    ArchiveMembers members(parameters, scratch, search->walk(), statistics, control, extraction, log);
    // Wired in both directions: the walk hands archives to members, and members hands the
    // extracted files back to the search. Both ends come from the search, so Prepare must have run
    // before.
    members.SetFileReceiver(search->memberReceiver());
    search->walk().SetArchiveLister(&members);

    EXPECT_FALSE(run->Start({{tree.PathOf("a"), true, true}}, false));
    // One group with exactly two files: the copy unpacked below the walked folder must not turn up
    // as a third.
    EXPECT_EQ(GroupsFound(), (Groups{{"a/plain.txt", "pack.zip/copy.txt"}}));
    EXPECT_EQ(statistics.Archives, 1);
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'\n').toStdString();
}

}  // namespace
