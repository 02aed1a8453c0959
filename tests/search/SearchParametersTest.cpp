/*
 * Checks how the search settings turn into run parameters, how the scratch folder for archives is
 * made and removed, and how the buttons and the event loop act on the run state. The parameter
 * tests fill a SearchSetup, pass it through Init_Variablen and compare the derived fields. The
 * later tests drive the global RunState through clicks and timers. Since that state outlives a
 * test, they set it before use and leave it at RunRunning.
 */
#include "core/RunState.h"
#include "search/ArchiveScratchFolder.h"
#include "search/RunControl.h"
#include "search/SearchParameters.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

SearchCriteria Criteria(std::initializer_list<SearchCriterion> on)
{
    // Value initialisation sets all criteria to 0, so those not listed count as off.
    SearchCriteria c{};
    for (SearchCriterion criterion : on)
        c[criterion] = 1;
    return c;
}

TEST(GroupMode, FirstMatchingRuleWins)
{
    // Going down the rows, the winning criterion drops out and a weaker one takes over. Name with
    // extension groups by the full name, name without extension by the base name, and content
    // alone falls back to size, since files of different sizes cannot have equal content.
    struct Case {
        std::initializer_list<SearchCriterion> on;
        int32_t mode;
    } cases[] = {
        {{CriterionName, CriterionExtension, CriterionSize}, GroupByName},
        {{CriterionName, CriterionSize}, GroupByBaseName},
        {{CriterionExtension, CriterionContent}, GroupByExtension},
        {{CriterionContent}, GroupBySize},
        {{CriterionSize, CriterionModified}, GroupBySize},
        {{CriterionModified, CriterionCreated}, GroupByModified},
        {{CriterionCreated, CriterionAttributes}, GroupByCreated},
        {{CriterionAttributes, CriterionHardlink}, GroupByAttributes},
        {{CriterionHardlink}, GroupByHardlink},
        {{}, GroupByNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeriveGroupMode(Criteria(c.on)), c.mode);
}

TEST(ResultCellFlags, FollowTheCriteriaAndOptions)
{
    // Rows two and three differ in ignoreMp3 alone: with content as the criterion, setting it
    // turns the file row's size flag from false to true. Row four does the same for ignoreTime,
    // where the file row keeps its date although the modified time is a criterion.
    struct Case {
        std::initializer_list<SearchCriterion> on;
        bool ignoreTime, ignoreMp3;
        ResultCellFlags flags;  // FileRowDate, DateE, Attr, Size, GroupRowDate, DateE, Attr2, SizeG
    } cases[] = {
        {{CriterionName, CriterionSize}, false, false, {true, true, true, true, false, false, false, true}},
        {{CriterionContent}, false, false, {true, true, true, false, false, false, false, true}},
        {{CriterionContent}, false, true, {true, true, true, true, false, false, false, true}},
        {{CriterionModified, CriterionCreated}, true, false, {true, true, true, true, false, true, false, false}},
        {{CriterionModified}, false, false, {false, true, true, true, false, false, false, false}},
        {{CriterionCreated}, false, false, {true, false, true, true, false, false, false, false}},
        {{CriterionSize, CriterionAttributes}, false, false, {true, true, false, false, false, false, true, true}},
        {{CriterionAttributes}, false, false, {true, true, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const SearchCriteria criteria = Criteria(c.on);
        // The group mode comes from the same criteria, so a change in DeriveGroupMode can also
        // break this table.
        EXPECT_EQ(DeriveResultCellFlags(criteria, DeriveGroupMode(criteria), c.ignoreTime, c.ignoreMp3, false), c.flags);
    }
}

TEST(InitVariablen, CopiesAndDerivesTheSetUp)
{
    SearchSetup setup;
    setup.Criteria = Criteria({CriterionHardlink});
    // A format of blanks counts as missing and is replaced by the default checked below.
    setup.DateFormat = QStringLiteral("   ");
    setup.IgnoreCharsEnabled = true;
    // The repeated a is dropped, while upper and lower case stay distinct and the order of first
    // appearance is kept: a, A, _.
    setup.IgnoreCharsText = QStringLiteral("aAa_");
    ArchiveScratchFolder scratch;
    const SearchParameters p = Init_Variablen(setup, scratch);
    EXPECT_EQ(p.GroupMode, GroupByHardlink);
    EXPECT_TRUE(p.ShowHardlinks);
    EXPECT_EQ(p.DateFormat, QStringLiteral("dd\\mm\\yyyy"));
    ASSERT_TRUE(p.IgnoreChars.Enabled);
    EXPECT_EQ(p.IgnoreChars.Chars, (std::vector<QChar>{u'a', u'A', u'_'}));
    EXPECT_EQ(p.EndBlockSize, 100000);
    EXPECT_EQ(p.CompareBufferSizes.Initial, 10000);
    EXPECT_EQ(p.CompareBufferSizes.Largest, 100000);
    EXPECT_EQ(p.CompareBufferSizes.Growth, 10000);
    // With no archive type switched on, no scratch folder is created.
    EXPECT_TRUE(p.ArchiveTempFolder.isEmpty());
    EXPECT_TRUE(scratch.Path().isEmpty());

    // An end block size of 0 stands for not comparing the file end first. An empty character list
    // switches the ignoring off even though IgnoreCharsEnabled is still true.
    setup.CompareFileEndFirst = false;
    setup.IgnoreCharsText.clear();
    const SearchParameters q = Init_Variablen(setup, scratch);
    EXPECT_EQ(q.EndBlockSize, 0);
    EXPECT_FALSE(q.IgnoreChars.Enabled);
}

TEST(InitVariablen, ExtractLimitUnitsAndEmptyBox)
{
    QTemporaryDir parent;
    // The unit is a power of 1024: 3 with unit 1 gives 3 * 1024 = 3072, and 20 with unit 2 gives
    // 20 * 1024 * 1024 = 20971520. An empty text yields the same value as 20 with unit 2.
    struct Case {
        QString text;
        int32_t unit;
        int64_t bytes;
    } cases[] = {
        {QStringLiteral("20"), 2, 20971520},
        {QStringLiteral("999"), 2, 1047527424},
        {QStringLiteral("3"), 1, 3072},
        {QStringLiteral("77"), 0, 77},
        {QString(), 2, 20971520},
    };
    for (const Case& c : cases) {
        SearchSetup setup;
        setup.ScanZip = true;
        setup.TempFolder = parent.path();
        setup.ExtractSizeLimit = {c.text, c.unit};
        ArchiveScratchFolder scratch;
        EXPECT_EQ(Init_Variablen(setup, scratch).ExtractSizeLimit.Bytes, c.bytes) << c.text.toStdString();
        // Init_Variablen writes the default text back into the setup, which is why the setup
        // cannot be const here.
        EXPECT_FALSE(setup.ExtractSizeLimit.Text.isEmpty());
    }
}

TEST(InitVariablen, AFailingStepLeavesTheLaterFieldsFresh)
{
    SearchSetup setup;
    setup.Criteria = Criteria({CriterionSize});
    setup.SkipEmptyFiles = true;
    // This text is no number, so the step that reads the buffer sizes fails. Fields set before it
    // keep their values, while the buffer sizes and the cell flags, which come later, stay at
    // their defaults.
    setup.CompareBuffer[0] = QStringLiteral("lots");
    ArchiveScratchFolder scratch;
    const SearchParameters p = Init_Variablen(setup, scratch);
    EXPECT_EQ(p.GroupMode, GroupBySize);
    EXPECT_TRUE(p.SkipEmptyFiles);
    EXPECT_EQ(p.CompareBufferSizes.Initial, 0);
    EXPECT_EQ(p.CellFlags, ResultCellFlags{});
}

TEST(ArchiveScratch, CreatesAndDeletesOnlyItsOwnFolder)
{
    QTemporaryDir configured;
    // This file lies directly in the configured folder and must survive the cleanup of the run
    // folder beside it.
    const QString keeper = configured.filePath(QStringLiteral("user-file.txt"));
    QFile file(keeper);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();

    SearchSetup setup;
    setup.ScanRar = true;
    // The blanks around the path must be trimmed, or the startsWith check below would fail.
    setup.TempFolder = QStringLiteral("  ") + configured.path() + QStringLiteral("  ");
    QString runFolder;
    {
        ArchiveScratchFolder scratch;
        runFolder = Init_Variablen(setup, scratch).ArchiveTempFolder;
        ASSERT_TRUE(runFolder.startsWith(configured.path() + u'/'));
        ASSERT_TRUE(runFolder.endsWith(u'/'));
        EXPECT_NE(QDir(runFolder).canonicalPath(), QDir(configured.path()).canonicalPath());
        // Nested content makes sure that the cleanup at the end of the scope deletes recursively;
        // removing a folder that is not empty would otherwise fail.
        ASSERT_TRUE(QDir().mkpath(runFolder + QStringLiteral("archive/inner")));
        // A second window's folder sits beside the first, and neither touches the other.
        ArchiveScratchFolder second;
        EXPECT_NE(second.Prepare(configured.path()), runFolder);
    }
    EXPECT_FALSE(QDir(runFolder).exists());
    EXPECT_TRUE(QFile::exists(keeper));
}

TEST(ArchiveScratch, FallsBackWhenTheConfiguredFolderCannotBeMade)
{
    QTemporaryDir parent;
    // A folder cannot be created below a plain file, so Prepare has to fall back to the default
    // base and leave the file as it is.
    const QString blocker = parent.filePath(QStringLiteral("a-file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ArchiveScratchFolder scratch;
    EXPECT_TRUE(scratch.Prepare(blocker + QStringLiteral("/below")).startsWith(ArchiveScratchFolder::DefaultBase() + u'/'));
    EXPECT_TRUE(QFileInfo(blocker).isFile());
}

// Answers the cancel question with a preset value and counts how often it was asked.
class ScriptedAnswer : public HeadlessRunControl {
public:
    bool answer = false;
    int asked = 0;
    bool ConfirmCancel() override
    {
        ++asked;
        return answer;
    }
};

TEST(RunStateButtons, PauseTogglesCancelAsksSkipSets)
{
    using namespace SearchPanelButtons;
    ScriptedAnswer control;
    RunState = RunRunning;
    cmdStop_Click(ButtonPause, control);
    EXPECT_EQ(RunState, RunPause);
    cmdStop_Click(ButtonPause, control);
    EXPECT_EQ(RunState, RunRunning);

    cmdStop_Click(ButtonSkip, control);
    EXPECT_EQ(RunState, RunSkip);
    cmdStop_Click(ButtonPause, control);  // the pause replaces the pending skip
    EXPECT_EQ(RunState, RunPause);

    RunState = RunRunning;
    cmdStop_Click(ButtonCancel, control);
    EXPECT_EQ(control.asked, 1);
    EXPECT_EQ(RunState, RunRunning);
    // The refused cancel above left the run going; with a yes the same click ends it.
    control.answer = true;
    cmdStop_Click(ButtonCancel, control);
    EXPECT_EQ(RunState, RunCancel);

    RunState = RunRunning;
    // Escape cancels without asking, so the count of questions stays at 2.
    EscapeReleased();
    EXPECT_EQ(RunState, RunCancel);
    EXPECT_EQ(control.asked, 2);

    // The click turns even a cancelled run into a paused one.
    cmdDeleteCancel_Click();
    EXPECT_EQ(RunState, RunPause);
    RunState = RunRunning;
}

}  // namespace

namespace {

// The window's control without its question.
class WindowRunControl : public EventLoopRunControl {
public:
    bool ConfirmCancel() override { return true; }
};

TEST(EventLoopRunControl, PauseWaitsForEventsUntilResumed)
{
    WindowRunControl control;
    RunState = RunPause;
    HeadlessRunControl buttons;
    // Pause blocks this thread, so the click that resumes the run can only arrive through the
    // events it processes while waiting. The timer fires after 20 ms and toggles RunPause back to
    // RunRunning.
    QTimer::singleShot(20, [&] { SearchPanelButtons::cmdStop_Click(SearchPanelButtons::ButtonPause, buttons); });
    control.Pause();
    EXPECT_EQ(RunState, RunRunning);
}

TEST(EventLoopRunControl, LetsEventsThroughOncePerTimeSlice)
{
    WindowRunControl control;
    // Clears events left over from earlier tests before the counting starts.
    QCoreApplication::processEvents();
    int delivered = 0;
    QTimer::singleShot(0, [&] { ++delivered; });
    control.RefreshNow();
    EXPECT_EQ(delivered, 1);
    QTimer::singleShot(0, [&] { ++delivered; });
    control.LetEventsThrough();  // the slice began at the refresh just now
    EXPECT_EQ(delivered, 1);
    // Sleeping past the slice makes the next call process events again, which delivers the timer
    // held back above.
    QThread::msleep(EventLoopRunControl::TimeSliceMs + 5);
    control.LetEventsThrough();
    EXPECT_EQ(delivered, 2);
}

}  // namespace
