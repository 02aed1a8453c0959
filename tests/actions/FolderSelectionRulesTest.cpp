/*
 * Exercises the rules that check or uncheck duplicates by folder or by file name. A test fills a
 * SelectionFixture with groups, queues the user's answers in ScriptedPrompts, runs a rule and
 * compares the digits of checks() with an expected vector. The recorded chooser requests show what
 * was asked, and the view's busy counter shows whether a walk was started at all. Answers are
 * taken in the order they were queued, so they must be in place before the rule that asks for them
 * runs.
 */
#include "SelectionFixture.h"

#include "actions/FolderSelectionRules.h"

#include <gtest/gtest.h>

namespace {

// One group per folder, a file in each, the archive member last:
// /data, /data/sub, /data/sub/deeper, /database, /Data, "/data ", /, member of /data/a.zip.
const std::vector<QString> Folders{"/data", "/data/sub", "/data/sub/deeper", "/database",
                                   "/Data", "/data ",    "/",                "/data/a.zip"};

// Gives each folder a group with a single unchecked file, so digit n of checks() tells about entry
// n of Folders alone. The ".zip" entry gets archiv 1 and thereby stands for an archive member
// whose path is the archive.
void FillFolderGroups(SelectionFixture& s)
{
    for (const QString& folder : Folders)
        s.addGroup({{"f.txt", folder, 1, std::nullopt, false, folder.endsWith(u".zip") ? 1 : 0}});
}

// One call of the path rule with the folder handed over directly. Since each folder is a group of
// its own, the expected digits are parted by blanks.
struct FolderCase {
    const char* folder;
    bool withSubfolders;
    const char* expected;  // one digit per entry of Folders
};

TEST(FolderSelectionRules, StopAtWholePathComponents)
{
    // "/data" with subfolders takes entries 1, 2, 3 and the archive member, but neither
    // "/database", which only shares the leading text, nor "/Data" or "/data ", as case and
    // trailing blanks count. "/dat" matches nothing for the same reason as "/database". Without
    // subfolders the archive member belongs to "/data/a.zip" and not to "/data". A trailing slash
    // on the argument makes no difference.
    const FolderCase cases[] = {
        {"/data", false, "1 0 0 0 0 0 0 0"},
        {"/data/", false, "1 0 0 0 0 0 0 0"},
        {"/data", true, "1 1 1 0 0 0 0 1"},
        {"/data/sub", false, "0 1 0 0 0 0 0 0"},
        {"/data/sub", true, "0 1 1 0 0 0 0 0"},
        {"/data/a.zip", false, "0 0 0 0 0 0 0 1"},
        {"/Data", true, "0 0 0 0 1 0 0 0"},
        {"/data ", false, "0 0 0 0 0 1 0 0"},
        {"/", false, "0 0 0 0 0 0 1 0"},
        {"/", true, "1 1 1 1 1 1 1 1"},
        {"/dat", true, "0 0 0 0 0 0 0 0"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.folder << (c.withSubfolders ? " and below" : ""));
        SelectionFixture s;
        FillFolderGroups(s);
        ScriptedPrompts prompts;
        FolderSelectionRules rules(s.f.rows, prompts);
        rules.SelectDupInSameFolderByPath(true, c.withSubfolders, QString::fromUtf8(c.folder));
        EXPECT_EQ(s.checks(), c.expected);
        // A folder given by the caller is used as it is, without asking.
        EXPECT_TRUE(prompts.requests.empty());
        s.checkInvariants();

        // Unchecking the same files gives the prior state back.
        rules.SelectDupInSameFolderByPath(false, c.withSubfolders, QString::fromUtf8(c.folder));
        EXPECT_EQ(s.checks(), "0 0 0 0 0 0 0 0");
        s.checkInvariants();
    }
}

TEST(FolderSelectionRules, TakeTheCurrentFilesFolder)
{
    SelectionFixture s;
    FillFolderGroups(s);
    TreeGridStore& grid = s.f.grid;
    // Group and file rows alternate here, because each group has one file: rows[2n] is a group row
    // and rows[2n+1] the file of Folders[n], counted from 0.
    const std::vector<RowId> rows = s.rowsInOrder();
    ScriptedPrompts prompts;
    FolderSelectionRules rules(s.f.rows, prompts);
    // Two entries hold "/data/sub", and the later one wins as root. "/dat" stands last on purpose:
    // it is a prefix of the text but not a parent folder, so a plain text comparison would pick
    // it.
    rules.SourceFolderList = {"/other", "/data", "/data/sub", "/dat"};

    // No current or highlighted row, then a group row: nothing, no chooser.
    rules.SelectDupInSameFolderByPath(true, true, QString());
    grid.setCurrentRow(rows[0]);
    rules.SelectDupInSameFolderByPath(true, true, QString());
    EXPECT_TRUE(prompts.requests.empty());
    EXPECT_EQ(s.f.view.busyEntered, 0);

    // The folder alone: no chooser.
    grid.setCurrentRow(rows[3]);  // the file in /data/sub
    rules.SelectDupInSameFolderByPath(true, false, QString());
    EXPECT_EQ(s.checks(), "0 1 0 0 0 0 0 0");
    EXPECT_TRUE(prompts.requests.empty());

    // Its folder structure: the chooser asks, preset on the folder, rooted at the last source folder
    // that holds it; cancel and blanks change nothing and enter no busy mode.
    prompts.answers = {QString(), QStringLiteral("  ")};
    // The walk above has already entered busy mode, so the count is compared with this value and
    // not with zero.
    const int busyBefore = s.f.view.busyEntered;
    // Unchecking is asked for while the file in "/data/sub" is checked. A walk started in spite of
    // the cancelled chooser could therefore show up as a lost digit.
    rules.SelectDupInSameFolderByPath(false, true, QString());
    rules.SelectDupInSameFolderByPath(false, true, QString());
    EXPECT_EQ(s.checks(), "0 1 0 0 0 0 0 0");
    EXPECT_EQ(s.f.view.busyEntered, busyBefore);
    ASSERT_EQ(prompts.requests.size(), 2u);
    // This refers into a vector that grows with the next chooser call, so it must not be read
    // after that.
    const FolderChooserRequest& asked = prompts.requests[0];
    EXPECT_EQ(asked.caption, QStringLiteral("Alle Dateien innerhalb der folgenden Ordnerstruktur abwählen?"));
    EXPECT_EQ(asked.preset, QStringLiteral("/data/sub"));
    EXPECT_FALSE(asked.presetIsRoot);
    EXPECT_EQ(asked.root, QStringLiteral("/data/sub"));
    EXPECT_FALSE(asked.textBox);
    EXPECT_FALSE(asked.localizedNames);

    // The answer replaces the folder.
    prompts.answers = {QStringLiteral("/data")};
    // The highlighted row counts only while there is no current row, so the current row is taken
    // away first.
    grid.setCurrentRow(NoRow);
    grid.setHighlighted(rows[1], true);  // the file in /data: the first highlighted row
    rules.SelectDupInSameFolderByPath(true, true, QString());
    EXPECT_EQ(prompts.requests.back().caption,
              QStringLiteral("Alle Dateien innerhalb der folgenden Ordnerstruktur auswählen?"));
    // For "/data" the entry "/data/sub" lies below and "/dat" is no parent, which leaves "/data"
    // itself as root.
    EXPECT_EQ(prompts.requests.back().root, QStringLiteral("/data"));
    EXPECT_EQ(s.checks(), "1 1 1 0 0 0 0 1");
    s.checkInvariants();
}

TEST(FolderSelectionRules, PickAFolderInsideASourceFolder)
{
    SelectionFixture s;
    ScriptedPrompts prompts;
    FolderSelectionRules rules(s.f.rows, prompts);
    // Only the root row: the chooser still asks, then nothing changes.
    prompts.answers = {QStringLiteral("/data")};
    // The grid has no groups yet. The question comes before the look at the rows, hence one
    // request but no busy mode.
    rules.SelectDupInSameFolderByPathSelection(true, QStringLiteral("/data"));
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(s.f.view.busyEntered, 0);

    FillFolderGroups(s);
    prompts.answers = {QStringLiteral("/data/sub")};
    rules.SelectDupInSameFolderByPathSelection(true, QStringLiteral("/data"));
    const FolderChooserRequest& asked = prompts.requests.back();
    EXPECT_EQ(asked.preset, QStringLiteral("/data"));
    EXPECT_TRUE(asked.presetIsRoot);
    EXPECT_TRUE(asked.caption.isEmpty());
    EXPECT_TRUE(asked.textBox);
    // The chosen "/data/sub" decides, not the preset "/data". Its subfolder is included without a
    // flag for it, so entries 2 and 3 are checked.
    EXPECT_EQ(s.checks(), "0 1 1 0 0 0 0 0");

    // The script is used up by now, and ScriptedPrompts then returns a null string, which stands
    // for cancel.
    rules.SelectDupInSameFolderByPathSelection(true, QStringLiteral("/data"));  // cancelled
    EXPECT_EQ(s.checks(), "0 1 1 0 0 0 0 0");
    s.checkInvariants();
}

// A typed pattern and its result on a single group, so the digits follow each other without
// blanks, one for each entry of names.
struct NameCase {
    const char* pattern;
    const char* expected;  // one digit per name
};

TEST(FolderSelectionRules, MatchNamesAgainstThePatternAsTyped)
{
    const std::vector<QString> names{"photo.jpg", "x.Jpg",   "A.TMP",   "img_0042.jpg", "img_42.jpg", " abc.txt",
                                     "abc.txt",   "report",  "Report1", "a[b.txt",      "file1.txt",  "fileb.txt"};
    // Case is ignored, so "*.JPG" finds four names. Each # needs one digit: "IMG_####.jpg" takes
    // img_0042.jpg but not img_42.jpg. The pattern must cover the whole name, so "report" leaves
    // out Report1, while "report?" needs exactly one more character and finds just that one. The
    // blank in " a*" is part of the pattern and is not trimmed away.
    const NameCase cases[] = {
        {"*.JPG", "110110000000"},
        {"*.tmp", "001000000000"},
        {"IMG_####.jpg", "000100000000"},
        {" a*", "000001000000"},
        {"abc.txt", "000000100000"},
        {"report", "000000010000"},
        {"report?", "000000001000"},
        {"a[b.txt", "000000000100"},        // an unclosed bracket stands for itself
        {"file[0-9].txt", "000000000010"},
        {"file[!0-9].txt", "000000000001"},
        {"*", "111111111111"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        SelectionFixture s;
        std::vector<FileSpec> files;
        for (const QString& name : names)
            files.push_back({name, "/n", 1});
        s.addGroup(files);
        ScriptedPrompts prompts;
        prompts.answers = {QString::fromUtf8(c.pattern)};
        FolderSelectionRules rules(s.f.rows, prompts);
        rules.SelectDupByName(true);
        EXPECT_EQ(s.checks(), c.expected);
        // ScriptedPrompts joins title and question with a bar, so both are compared in one go.
        EXPECT_EQ(prompts.patternTitles.at(0),
                  QStringLiteral("Bitte ein Textmuster eingeben:|Es können die Platzhalter *, ? und # verwendet werden."));
        s.checkInvariants();
    }
}

TEST(FolderSelectionRules, UncheckByNameOnlyTheMatchingCheckedFiles)
{
    SelectionFixture s;
    s.addGroup({{"a.log", "/n", 1, std::nullopt, true},
                {"b.log", "/n", 2},
                {"c.txt", "/n", 3, std::nullopt, true}});
    ScriptedPrompts prompts;
    FolderSelectionRules rules(s.f.rows, prompts);
    // The pattern fits a.log and b.log. The first loses its check, the second had none and stays
    // as it is, and c.txt keeps its check because the name does not fit.
    prompts.answers = {QStringLiteral("*.LOG")};
    rules.SelectDupByName(false);
    EXPECT_EQ(s.checks(), "001");
    s.checkInvariants();

    // Blanks or cancel: nothing, no busy mode.
    const int busyBefore = s.f.view.busyEntered;
    prompts.answers = {QStringLiteral("   "), QString()};
    rules.SelectDupByName(true);
    rules.SelectDupByName(true);
    EXPECT_EQ(s.checks(), "001");
    EXPECT_EQ(s.f.view.busyEntered, busyBefore);
}

TEST(FolderSelectionRules, CheckTheDuplicatesOfTheFilesInAFolder)
{
    // The groups differ in how many of their files lie in the folder. The rule changes the files
    // outside it, and only in a group that has at least one file inside.
    SelectionFixture s;
    s.addGroup({{"a", "/src", 1}, {"b", "/src/sub", 1}});                           // all inside
    s.addGroup({{"c", "/elsewhere", 1}, {"d", "/src", 1, std::nullopt, true}, {"e", "/srcx", 1}});  // one inside
    s.addGroup({{"f", "/x", 1}, {"g", "/y", 1}});                                   // none inside
    s.addGroup({{"h", "/x", 1, std::nullopt, true}, {"i", "/src/a.zip", 1, std::nullopt, false, 1}});
    ScriptedPrompts prompts;
    FolderSelectionRules rules(s.f.rows, prompts);

    prompts.answers = {QStringLiteral("/src")};
    rules.SelectDupFromFilesOfThisFolder(true, QStringLiteral("/src"));
    // In group 2 the file d in "/src" qualifies the group, so c and e are checked; "/srcx" counts
    // as outside. Group 1 has no file outside and group 3 none inside, so both stay. In group 4
    // the archive below "/src" counts as inside, and h was checked before.
    EXPECT_EQ(s.checks(), "00 111 00 10");
    s.checkInvariants();
    const FolderChooserRequest& asked = prompts.requests.back();
    EXPECT_EQ(asked.caption, QStringLiteral("Alle Duplikate von Dateien innerhalb des folgenden Quellordners auswählen?"));
    EXPECT_EQ(asked.preset, QStringLiteral("/src"));
    EXPECT_TRUE(asked.presetIsRoot);

    prompts.answers = {QStringLiteral("/src")};
    rules.SelectDupFromFilesOfThisFolder(false, QStringLiteral("/src"));
    // Unchecking again touches the outside files alone: c, e and h lose their checks, whereas d
    // keeps the one it had from the start.
    EXPECT_EQ(s.checks(), "00 010 00 00");
    EXPECT_EQ(prompts.requests.back().caption,
              QStringLiteral("Alle Duplikate von Dateien innerhalb des folgenden Quellordners abwählen?"));
    s.checkInvariants();

    const int busyBefore = s.f.view.busyEntered;
    prompts.answers = {QString(), QStringLiteral(" ")};
    rules.SelectDupFromFilesOfThisFolder(true, QStringLiteral("/src"));
    rules.SelectDupFromFilesOfThisFolder(true, QStringLiteral("/src"));
    EXPECT_EQ(s.checks(), "00 010 00 00");
    EXPECT_EQ(s.f.view.busyEntered, busyBefore);
}

TEST(FolderSelectionRules, StopTheBackwardWalkBetweenGroupsOnly)
{
    auto fill = [](SelectionFixture& s) {
        s.addGroup({{"a", "/src", 1}, {"b", "/x", 1}});
        s.addGroup({{"c", "/y", 1}, {"d", "/src", 1}, {"e", "/z", 1}});
        s.addGroup({{"f", "/src/s", 1}, {"g", "/w", 1}});
    };
    // From the end: g f [group 3] e d c [group 2] b a [group 1]; a group changes at its own row.
    const char* expected[] = {"00 000 00", "00 000 00", "00 000 00", "00 000 01", "00 000 01", "00 000 01",
                              "00 000 01", "00 101 01", "00 101 01", "00 101 01", "01 101 01"};
    for (size_t stopAt = 1; stopAt <= std::size(expected); ++stopAt) {
        SCOPED_TRACE(::testing::Message() << "stop at yield " << stopAt);
        SelectionFixture s;
        fill(s);
        ScriptedPrompts prompts;
        prompts.answers = {QStringLiteral("/src")};
        size_t yields = 0;
        // Returns true at a single yield only, so the walk has to end on that one answer.
        FolderSelectionRules rules(s.f.rows, prompts, [&](int64_t, int64_t) { return ++yields == stopAt; });
        rules.SelectDupFromFilesOfThisFolder(true, QStringLiteral("/src"));
        EXPECT_EQ(s.checks(), expected[stopAt - 1]);
        s.checkInvariants();
    }
}

}  // namespace
