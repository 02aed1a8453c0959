/*
 * Runs whole searches over temporary folder trees and checks the groups found, the statistics, the
 * log and the order of the window calls. The fixture connects a SearchRun to a sink, a window and
 * a log that record what they are given. Hooks on the window let a test cancel the run or add
 * files at a chosen stage. Removed groups stay in the sink and are marked in the window, which
 * leaves them out when it lists the result. The run state is global, so the fixture resets it
 * before and after a test.
 */
#include "ArchiveTestSupport.h"
#include "RecordingResultSink.h"
#include "SearchTestSupport.h"
#include "WalkTestSupport.h"

#include "core/RunState.h"
#include "search/ComparisonView.h"
#include "search/ContentComparer.h"
#include "search/SearchParameters.h"
#include "search/SearchRun.h"
#include "search/modFilter.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The result window as the run drives it: every call in order, group removal on the recorded rows.
class RecordingWindow : public SearchRunWindow {
public:
    RecordingWindow(RecordingResultSink& sink, SearchStatistics& statistics) : m_sink(sink), m_statistics(statistics) {}

    QStringList calls;
    QStringList status;
    std::set<ResultSink::GroupId> removed;
    QString summary;
    // The hooks run inside the window call that triggers them, so a change they make to RunState
    // or to the folder tree is in place before the run continues. An empty hook is skipped.
    std::function<void(std::string_view)> onFolder;
    std::function<void()> onStatus;
    std::function<void()> onRootNode;

    void ShowCurrentFolder(std::string_view folder) override
    {
        if (onFolder)
            onFolder(folder);
    }
    void ShowArchives(int64_t) override {}
    void ShowPanel(const SearchPanelTexts&) override {}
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
    void SetSkipButtonEnabled(bool) override {}
    void Report_Create_Root_Node() override
    {
        calls << "Root";
        if (onRootNode)
            onRootNode();
    }
    void Start_CreateSourceFolderMenu(int32_t index, const QString&) override
    {
        calls << QStringLiteral("Menu%1").arg(index);
    }
    // Takes the group's current count and size off the statistics, so the totals cover the
    // remaining groups. The row itself stays, because erasing it would shift the ids of the groups
    // behind it.
    void Report_RemoveGroup(ResultSink::GroupId group) override
    {
        removed.insert(group);
        const RecordingResultSink::Group& row = m_sink.groups.at(group);
        m_statistics.DuplicateFiles -= row.count;
        m_statistics.DuplicateBytes -= row.size;
    }
    void ApplySavedSizeUnit() override { calls << "SizeUnit"; }
    void ShowSortMessage(const QString&) override {}
    void SortLevel(int level) override { calls << QStringLiteral("Sort%1").arg(level); }
    void ExpandRoot() override {}
    void ShowDupCount() override {}
    void Report_Resize_Columns() override {}
    void SetResultSummary(const QString& text) override { summary = text; }
    void InformationBox(const QString& text) override { calls << "Box:" + text; }

    // The groups left, each as the set of its file names.
    std::set<std::set<QString>> Groups() const
    {
        // Sets make the comparison independent of the order in which groups and files were found.
        std::set<std::set<QString>> result;
        for (size_t g = 0; g < m_sink.groups.size(); ++g) {
            if (removed.contains(static_cast<ResultSink::GroupId>(g)))
                continue;
            std::set<QString> names;
            // A file is named by the last part of its path and its own name, such as
            // sub/three.txt, which keeps the random temporary path out of the expected values.
            for (const FileRowData& file : m_sink.groups[g].files)
                names.insert(file.Path.section(u'/', -1) + u'/' + file.Text);
            result.insert(names);
        }
        return result;
    }

private:
    RecordingResultSink& m_sink;
    SearchStatistics& m_statistics;
};

class SearchRunTest : public ::testing::Test {
protected:
    SearchRunTest()
    {
        // Size and content are the default criteria; a test that changes them must derive the
        // group mode and cell flags again.
        parameters.Criteria[CriterionSize] = 1;
        parameters.Criteria[CriterionContent] = 1;
        parameters.GroupMode = DeriveGroupMode(parameters.Criteria);
        parameters.CellFlags = DeriveResultCellFlags(parameters.Criteria, parameters.GroupMode, false, false, false);
        parameters.CompareBufferSizes = {10000, 100000, 10000};
        parameters.SkipJunctions = true;
        RunState = RunRunning;
    }
    ~SearchRunTest() override { RunState = RunRunning; }

    // Builds a fresh run over the fixture's objects and starts it, so parameters must be set
    // before the call. In the tests below the result is true where the run ends without a group,
    // after a cancel or with nothing found, and false where groups remain.
    bool Start(const QStringList& folders)
    {
        std::vector<SourceFolderChoice> rows;
        for (const QString& folder : folders)
            rows.push_back({tree.PathOf(folder), true, true});
        run.emplace(parameters, filters, statistics, control, window, sink, comparer, log);
        return run->Start(rows, false);
    }
    bool Logged(const QString& line) const { return log.lines.contains(line); }

    Tree tree;
    SearchParameters parameters;
    FilterSet filters;
    SearchStatistics statistics;
    HeadlessRunControl control;
    RecordingResultSink sink;
    RecordingWindow window{sink, statistics};
    RecordingLog log;
    NoComparisonView comparisonView;
    ContentComparer comparer{parameters.CompareBufferSizes, 0, control, log, comparisonView};
    // Declared last because the run works with the members above: it is destroyed first, while
    // they still exist.
    std::optional<SearchRun> run;
};

using Groups = std::set<std::set<QString>>;

TEST_F(SearchRunTest, FindsGroupsThenSortsAndSumsUp)
{
    tree.File("a/one.txt", "same content");
    tree.File("a/two.txt", "same content");
    tree.File("a/other.txt", "same-content");  // one size, other bytes
    tree.File("a/sub/three.txt", "same content");
    tree.File("a/x.bin", "12");
    tree.File("a/y.bin", "12");
    tree.File("a/empty1", "");
    tree.File("a/empty2", "");
    // Empty files form no group but still count as files, so both file counts below are 8 and not
    // 6.
    parameters.SkipEmptyFiles = true;

    EXPECT_FALSE(Start({"a"}));
    EXPECT_EQ(window.Groups(), (Groups{{"a/one.txt", "a/two.txt", "sub/three.txt"}, {"a/x.bin", "a/y.bin"}}));
    EXPECT_EQ(statistics.FilesTotal, 8);
    EXPECT_EQ(statistics.FilesChecked, 8);
    // Three text files and two bin files make 5 duplicates; 5 of 8 is 62.5 percent, which the
    // summary shows as 62%.
    EXPECT_EQ(statistics.DuplicateFiles, 5);
    // The controls come back after both sort levels are done, and the title is restored last.
    const QStringList expectedOrder{"SetAppTitle", "DisableControls", "Root",           "Menu0",
                                    "SizeUnit",    "Sort1",           "Sort2",          "EnableControls",
                                    "NormalPriority", "RestoreTitle"};
    EXPECT_EQ(window.calls, expectedOrder);
    EXPECT_TRUE(window.summary.startsWith(u"Duplikate: 5 (62%)")) << window.summary.toStdString();
    EXPECT_TRUE(Logged(QString(90, u'-')));
    EXPECT_TRUE(Logged(u"START: Größe + Inhalt"_qs));
    EXPECT_TRUE(Logged(u"Dateianzahl: 8"_qs));
    EXPECT_TRUE(Logged(u"Gruppen: 2"_qs));
    EXPECT_TRUE(Logged(u"Durchsuchte Archive: 0"_qs));
    // The line with the checked files is left out when the total has not changed since the count.
    EXPECT_FALSE(log.lines.filter(u"Überprüfte Dateien"_qs).size());
}

TEST_F(SearchRunTest, DifferentSourceFoldersOnlyDropsSingleFolderGroups)
{
    tree.File("first/a.txt", "across");
    tree.File("second/a.txt", "across");
    // All four files are 6 bytes long, so content alone separates the two pairs. The pair b and c
    // lies within one source folder and is removed again, which lowers the duplicates from 4 to 2.
    tree.File("second/b.txt", "inside");
    tree.File("second/c.txt", "inside");
    parameters.DifferentSourceFoldersOnly = 1;

    EXPECT_FALSE(Start({"first", "second"}));
    EXPECT_EQ(window.Groups(), (Groups{{"first/a.txt", "second/a.txt"}}));
    EXPECT_EQ(statistics.DuplicateFiles, 2);
    EXPECT_TRUE(Logged(u"Gruppen: 2"_qs));  // the removed group still counts
    const QString perFolder = QStringLiteral("1 Duplikate mit 6 Bytes in Quellordner '%1' gefunden");
    EXPECT_TRUE(Logged(perFolder.arg(tree.PathOf("first"))))
        << log.lines.join(u'\n').toStdString();
}

TEST_F(SearchRunTest, AVanishedSecondFolderSwitchesDifferentSourceFoldersOff)
{
    tree.File("only/b.txt", "inside");
    tree.File("only/c.txt", "inside");
    parameters.DifferentSourceFoldersOnly = 1;

    EXPECT_FALSE(Start({"only", "gone"}));
    // With one folder left no group could span two, and the option would remove every result. The
    // run therefore clears it in the caller's parameters, and the pair within one folder is kept.
    EXPECT_EQ(parameters.DifferentSourceFoldersOnly, 0);
    EXPECT_EQ(window.Groups(), (Groups{{"only/b.txt", "only/c.txt"}}));
    EXPECT_TRUE(log.HasErrorContaining(QStringLiteral("Der Quellordner '%1' konnte nicht gefunden werden!")
                                           .arg(tree.PathOf("gone"))));
    EXPECT_EQ(run->SourceFolderList().size(), 1u);
}

TEST_F(SearchRunTest, CancelWhileCountingClosesWithAnEmptyResult)
{
    tree.File("a/one.txt", "same");
    tree.File("a/two.txt", "same");
    window.onStatus = [] { RunState = RunCancel; };  // the first count refresh

    EXPECT_TRUE(Start({"a"}));
    EXPECT_TRUE(sink.groups.empty());
    // The cancel takes effect before the result tree is begun, so no root node is created. The
    // controls stay disabled because the window is about to close.
    EXPECT_FALSE(window.calls.contains("Root"));
    EXPECT_FALSE(window.calls.contains("EnableControls"));
    EXPECT_EQ(window.calls.last(), "RestoreTitle");
}

TEST_F(SearchRunTest, CancelInTheFirstOfThreeFoldersStillEntersTheOthers)
{
    for (const QString folder : {"f1", "f2", "f3"}) {
        tree.File(folder + "/a.txt", "same");
        tree.File(folder + "/b.txt", "same");
    }
    // Limits the cancel to the walk after the root node was created, so that the count before it
    // runs undisturbed.
    bool walking = false;
    window.onRootNode = [&] { walking = true; };
    window.onFolder = [&](std::string_view) {
        if (walking)
            RunState = RunCancel;
    };

    EXPECT_TRUE(Start({"f1", "f2", "f3"}));  // nothing found before the cancel
    EXPECT_EQ(statistics.FilesChecked, 1);  // the file at which the cancel is read
    EXPECT_EQ(statistics.FoldersChecked, 1);
    // The cancelled run still goes through the remaining folders and logs their start and their
    // result, but checks no more files in them.
    for (const QString folder : {"f1", "f2", "f3"}) {
        EXPECT_TRUE(Logged(QStringLiteral("Durchsuche: %1").arg(tree.PathOf(folder))));
        const QString perFolder = QStringLiteral("0 Duplikate mit 0 Bytes in Quellordner '%1' gefunden");
        EXPECT_TRUE(Logged(perFolder.arg(tree.PathOf(folder))));
    }
    // The menu index starts at 0, so this is the entry of the third folder.
    EXPECT_TRUE(window.calls.contains("Menu2"));
}

TEST_F(SearchRunTest, NothingFoundSaysSoAndCloses)
{
    // Sizes of 1 and 2 bytes leave no candidates. The two folders in the message are a and a/sub.
    tree.File("a/one.txt", "1");
    tree.File("a/sub/two.txt", "22");

    EXPECT_TRUE(Start({"a"}));
    const QString expected =
        QStringLiteral("Es wurden 2 Ordner und 2 Dateien durchsucht und keine Duplikate gefunden.");
    EXPECT_EQ(window.summary, expected);
    EXPECT_TRUE(window.calls.contains("Box:" + expected));
    EXPECT_TRUE(Logged(expected));
}

TEST_F(SearchRunTest, FilesThatAppearAfterTheCountDivideByNoZeroTotal)
{
    tree.Folder("a");
    // The root node is created after the count and before the walk, so these files are found
    // although the total is still 0. The percentage then has to come out as 0 instead of dividing
    // by that total.
    window.onRootNode = [&] {
        tree.File("a/late1.txt", "late");
        tree.File("a/late2.txt", "late");
    };

    EXPECT_FALSE(Start({"a"}));
    EXPECT_EQ(statistics.FilesTotal, 0);
    EXPECT_TRUE(window.summary.startsWith(u"Duplikate: 2 (0%)")) << window.summary.toStdString();
}

TEST_F(SearchRunTest, ArchiveMembersThatRaiseTheTotalAreLogged)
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
    // Both files hold the same two bytes and form a group, so the run has a result. The zip file
    // is the one archive: the total rises from the 2 files counted to 4, and the log gives both
    // numbers.
    tree.File("a/one.zip", "PK");
    tree.File("a/two.txt", "PK");
    parameters.ScanZip = true;
    std::vector<SourceFolderChoice> rows{{tree.PathOf("a"), true, true}};
    run.emplace(parameters, filters, statistics, control, window, sink, comparer, log);
    // The lister has to be set between building the run and starting it, which is why the Start
    // helper is not used here.
    run->Walk().SetArchiveLister(&lister);

    EXPECT_FALSE(run->Start(rows, false));
    EXPECT_EQ(statistics.Archives, 1);
    EXPECT_TRUE(Logged(u"Dateianzahl: 2"_qs));
    EXPECT_TRUE(Logged(u"Überprüfte Dateien: 4"_qs));
    EXPECT_TRUE(Logged(u"Durchsuchte Archive: 1"_qs));
}

TEST_F(SearchRunTest, ZipMembersJoinGroupsOfPlainFiles)
{
    tree.File("a/plain.txt", "member bytes");
    ASSERT_TRUE(WriteZip(tree.PathOf("a/pack.zip").toStdString(), {{"inner/copy.txt", "member bytes"}}));
    // Copies extracted into this folder must not be picked up as plain files, or the group
    // expected below would gain a further name.
    tree.Folder("a/scratch");  // the archive folder lies inside the walked folder
    ArchiveScratchFolder scratch;
    parameters.ScanZip = true;
    parameters.ArchiveTempFolder = scratch.Prepare(tree.PathOf("a/scratch"));
    ASSERT_TRUE(parameters.ArchiveTempFolder.startsWith(tree.PathOf("a/scratch")));
    run.emplace(parameters, filters, statistics, control, window, sink, comparer, log);
    NoArchiveExtractionView extraction;
    // The members need the walk and the file receiver of the run, so the run is built first. They
    // must be connected in both directions before Start: the walk hands archives to them, and they
    // hand extracted files back to the run.
    ArchiveMembers members(parameters, run->Walk(), statistics, control, extraction, log);
    members.SetFileReceiver(run->FileReceiver());
    run->Walk().SetArchiveLister(&members);

    EXPECT_FALSE(run->Start({{tree.PathOf("a"), true, true}}, false));
    // A member appears under the name of its archive; the folder inner within the zip is not part
    // of its path.
    EXPECT_EQ(window.Groups(), (Groups{{"a/plain.txt", "pack.zip/copy.txt"}}));
    EXPECT_EQ(statistics.Archives, 1);
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(u'\n').toStdString();
}

TEST_F(SearchRunTest, DurationTextHasTwoDigitHours)
{
    // 5 * 60 + 7 = 307 seconds give 00:05:07. Hours run on past 24 rather than turning into days.
    EXPECT_EQ(SearchRun::DurationText(5 * 60 + 7), QStringLiteral("00:05:07"));
    EXPECT_EQ(SearchRun::DurationText(36 * 3600), QStringLiteral("36:00:00"));
}

}  // namespace
