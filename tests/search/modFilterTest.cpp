/*
 * Checks the wildcard matching and the filter tables that pick files and folders for a search. An
 * entry's kind, chosen from its wildcards and slashes, decides whether it is compared with the
 * bare name or the whole path. Tables filled by hand go through Init_All_Filters first, which
 * expands variables and lowers the text where letter case is ignored, and are then asked with a
 * name and a path. The last tests build the tables from the search setup, where a bad size or a
 * "no" to the question leaves tables empty.
 */
#include "search/SearchFilters.h"
#include "search/modFilter.h"
#include "search/modFilterBinary.h"

#include <gtest/gtest.h>

namespace {

// One row serves both matchers. They differ only where letter case does, so a row that is true for
// `binary` is true for `text_` as well.
struct LikeCase {
    const char* text;
    const char* pattern;
    bool binary;  // exact characters
    bool text_;   // letter case ignored
};

TEST(Wildcard, MatchesTheTableOfPatterns)
{
    // "#" stands for one digit, "[12]" for one character of the set, "[!a-c]" for one outside it.
    // So "file[12].txt" does not match itself: the pattern wants a single 1 or 2 where the text
    // has a bracket. "a*a*a*a" needs four letters and fails on "aaa", while "*" is content with
    // none. For "*sip*" the matcher must go on after the first "s" of "mississippi" leads nowhere.
    const LikeCase cases[] = {
        {"file1.txt", "file?.txt", true, true},
        {"file.txt", "file?.txt", false, false},
        {"photo.jpg", "*.jpg", true, true},
        {"photo.JPG", "*.jpg", false, true},
        {".jpg", "*.jpg", true, true},
        {"a.jpg.bak", "*.jpg", false, false},
        {"abc", "*", true, true},
        {"", "*", true, true},
        {"", "?", false, false},
        {"report7.doc", "report#.doc", true, true},
        {"reportx.doc", "report#.doc", false, false},
        {"file1.txt", "file[12].txt", true, true},
        {"file2.txt", "file[12].txt", true, true},
        {"file3.txt", "file[12].txt", false, false},
        {"file[12].txt", "file[12].txt", false, false},
        {"filec.txt", "file[a-c].txt", true, true},
        {"fileC.txt", "file[a-c].txt", false, true},
        {"filed.txt", "file[a-c].txt", false, false},
        {"filed.txt", "file[!a-c].txt", true, true},
        {"fileb.txt", "file[!a-c].txt", false, false},
        {"a-b", "a[-x]b", true, true},
        {"a[b", "a[b", true, true},               // an unclosed bracket stands for itself
        {"mississippi", "*sip*", true, true},
        {"mississippi", "m*iss*ppi", true, true},
        {"mississippi", "m*x*", false, false},
        {"aaa", "a*a*a*a", false, false},
        {"Über.txt", "?ber.txt", true, true},      // "?" is one character, not one byte
        {"über.txt", "Über.txt", false, true},
        {"ärger", "[ä-ö]rger", true, true},
    };
    for (const LikeCase& c : cases) {
        EXPECT_EQ(modFilterBinary::LikeBinary(c.text, c.pattern), c.binary) << c.text << " ~ " << c.pattern;
        EXPECT_EQ(modFilter::LikeText(std::string_view(c.text), std::string_view(c.pattern)), c.text_)
            << c.text << " ~ " << c.pattern;
    }
    // The overload for QString, which the table above does not reach.
    EXPECT_TRUE(modFilter::LikeText(QStringLiteral("Foto.JPG"), QStringLiteral("f*.jpg")));
}

TEST(FilterKind, FollowsWildcardsAndSlashes)
{
    struct Case {
        const char* text;
        bool wildcardsAsText;
        FilterKind kind;
    } cases[] = {
        {"*.tmp", false, FilterWildcardName},
        {"/tmp/*.tmp", false, FilterWildcardPath},
        {"thumbs.db", false, FilterExactName},
        {"/usr/share", false, FilterExactPath},
        {"file[12].txt", false, FilterWildcardName},
        {"file[12].txt", true, FilterExactName},
        {"/data/*", true, FilterExactPath},
        {"back\\slash", false, FilterExactName},  // a backslash is a name character
        {"%HOME%", false, FilterExactName},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modFilter::FilterTyp_Festlegen(c.text, c.wildcardsAsText), c.kind) << c.text;
}

// Builds a folder table ready to be asked. The kind is set from the text as written, before
// Init_All_Filters prepares the entries.
FilterTable Table(std::initializer_list<const char*> texts, bool caseSensitive = false, bool wildcardsAsText = false)
{
    FilterSet set;
    for (const char* text : texts)
        set.FolderFilterTable.Entries.push_back({text, modFilter::FilterTyp_Festlegen(text, wildcardsAsText)});
    set.FolderFilterTable.CaseSensitive = caseSensitive ? 1 : 0;
    modFilter::Init_All_Filters(set);
    return set.FolderFilterTable;
}

TEST(FileFilter, MatchesNamesAndPathsByKindAndCase)
{
    FilterSet set;
    // The capitals in "*.JPG" must not matter here, nor those in the paths asked about; the second
    // set below makes them count.
    set.FileFilterTable.Entries = {{"*.JPG", FilterWildcardName}, {"/data/keep.txt", FilterExactPath}};
    modFilter::Init_All_Filters(set);
    EXPECT_TRUE(modFilter::Check_Filter_Dateien(set.FileFilterTable, "photo.jpg", "/x/photo.jpg"));
    EXPECT_TRUE(modFilter::Check_Filter_Dateien(set.FileFilterTable, "KEEP.TXT", "/DATA/KEEP.TXT"));
    // The right name in another folder: an exact path needs the whole path to agree.
    EXPECT_FALSE(modFilter::Check_Filter_Dateien(set.FileFilterTable, "keep.txt", "/other/keep.txt"));

    FilterSet exact;
    exact.FileFilterTable.CaseSensitive = 1;
    exact.FileFilterTable.Entries = {{"*.JPG", FilterWildcardName}};
    modFilter::Init_All_Filters(exact);
    EXPECT_FALSE(modFilter::Check_Filter_Dateien(exact.FileFilterTable, "photo.jpg", "/x/photo.jpg"));
    EXPECT_TRUE(modFilter::Check_Filter_Dateien(exact.FileFilterTable, "photo.JPG", "/x/photo.JPG"));

    // A table without entries matches nothing.
    EXPECT_FALSE(modFilter::Check_Filter_Dateien(FilterTable{}, "a", "/a"));
}

TEST(FileFilter, ExpandsVariablesBeforeLowering)
{
    // The value has capitals on purpose. Lowering first would leave them in the text, and would
    // also look for a variable in small letters, which is a different one on Linux.
    qputenv("ZX_FILTER_TEST", "/Home/User");
    FilterSet set;
    set.FileFilterTable.Entries = {{"%ZX_FILTER_TEST%/*.tmp", FilterWildcardPath}};
    modFilter::Init_All_Filters(set);
    EXPECT_EQ(set.FileFilterTable.Entries[0].Text, "/home/user/*.tmp");
    EXPECT_TRUE(modFilter::Check_Filter_Dateien(set.FileFilterTable, "a.tmp", "/home/user/a.tmp"));
    // The environment belongs to the process, so the variable would otherwise stay for later
    // tests.
    qunsetenv("ZX_FILTER_TEST");
}

// `plain` is the answer when only the folder itself counts, `keepSubfolders` the one when an entry
// also covers what lies below it.
struct FolderCase {
    const char* path;
    bool plain;
    bool keepSubfolders;
};

TEST(FolderFilter, ExactPathWithAndWithoutKeepingSubfolders)
{
    // Written with or without a trailing separator, the entry names the same folder.
    for (const char* entry : {"/data", "/data/"}) {
        const FilterTable table = Table({entry});
        // "/data2" begins with "/data" but is not below it: the match has to end at a separator,
        // or neighbours with longer names would be caught.
        const FolderCase cases[] = {
            {"/data", true, true},
            {"/data/", true, true},
            {"/DATA", true, true},
            {"/data/old", false, true},
            {"/data/old/deeper", false, true},
            {"/data2", false, false},
            {"/dat", false, false},
        };
        for (const FolderCase& c : cases) {
            const std::string_view path = c.path;
            // The part after the last slash, which is empty for "/data/". An exact path entry must
            // match all the same.
            const std::string name(path.substr(path.find_last_of('/') + 1));
            EXPECT_EQ(modFilter::Check_Filter_Ordner(table, false, name, path), c.plain) << entry << " " << c.path;
            EXPECT_EQ(modFilter::Check_Filter_Ordner(table, true, name, path), c.keepSubfolders)
                << entry << " " << c.path;
        }
    }
}

TEST(FolderFilter, CaseSensitiveTableNeedsTheSameCase)
{
    const FilterTable table = Table({"/Data"}, true);
    EXPECT_TRUE(modFilter::Check_Filter_Ordner(table, true, "old", "/Data/old"));
    // Case also counts in the leading part of a path: "/data/old" is not below "/Data".
    EXPECT_FALSE(modFilter::Check_Filter_Ordner(table, true, "old", "/data/old"));
}

TEST(FolderFilter, NameEntriesMatchAtAnyDepthButNotBelow)
{
    const FilterTable table = Table({"backup", "cache*"});
    EXPECT_TRUE(modFilter::Check_Filter_Ordner(table, true, "backup", "/a/b/backup"));
    EXPECT_TRUE(modFilter::Check_Filter_Ordner(table, true, "Backup", "/Backup"));
    // Unlike a path entry, a name entry covers nothing below the folder it matches, even with the
    // flag set.
    EXPECT_FALSE(modFilter::Check_Filter_Ordner(table, true, "old", "/a/backup/old"));
    EXPECT_TRUE(modFilter::Check_Filter_Ordner(table, false, "cache2", "/x/cache2"));
}

TEST(FolderFilter, RootEntryCoversEverythingBelowWhenKept)
{
    // The entry is itself just a separator, so "/home" lies below it without a further slash in
    // between. The root's own name is empty.
    const FilterTable table = Table({"/"});
    EXPECT_TRUE(modFilter::Check_Filter_Ordner(table, false, "", "/"));
    EXPECT_FALSE(modFilter::Check_Filter_Ordner(table, false, "home", "/home"));
    EXPECT_TRUE(modFilter::Check_Filter_Ordner(table, true, "home", "/home"));
}

TEST(FolderFilter, AddedFolderIsAnExactPath)
{
    FilterSet set;
    // Init_All_Filters is not called here, yet the lower-case path below matches: the added entry
    // is ready for use, its capitals and trailing slash dealt with.
    AddFolderFilter(set, QStringLiteral("/tmp/ZXtemp/run-Ab12/"));
    ASSERT_EQ(set.FolderFilterTable.Count(), 1);
    EXPECT_EQ(set.FolderFilterTable.Entries[0].Kind, FilterExactPath);
    EXPECT_TRUE(modFilter::Check_Filter_Ordner(set.FolderFilterTable, true, "x", "/tmp/zxtemp/run-ab12/x"));
    // Adding an entry does not switch the table's Use on.
    EXPECT_FALSE(set.FolderFilterTable.Use);
}

// One checked and one unchecked file entry, and a folder page that is filled but switched off, so
// a test can tell which of them are taken over.
SearchSetup FilterSetup()
{
    SearchSetup setup;
    setup.ConfirmFilters = true;
    setup.FileFilter.Use = true;
    setup.FileFilter.Entries = {{QStringLiteral("*.tmp"), true}, {QStringLiteral("skip.me"), false}};
    setup.FolderFilter.Use = false;
    setup.FolderFilter.Entries = {{QStringLiteral("/proc"), true}};
    return setup;
}

TEST(FilterOptions, TakesCheckedEntriesOfUsedPagesOnly)
{
    SearchSetup setup = FilterSetup();
    // Without confirmation the question is skipped and the filters are taken as they are.
    setup.ConfirmFilters = false;
    setup.FolderFilter.IncludeMode = true;
    setup.FolderFilter.CaseSensitive = true;
    const FilterSet set = Init_FilterOptionen(setup, [] { return true; });
    ASSERT_EQ(set.FileFilterTable.Count(), 1);
    EXPECT_EQ(set.FileFilterTable.Entries[0].Kind, FilterWildcardName);
    // The page is off, so its checked "/proc" is dropped, while its mode and case setting are
    // still carried over.
    EXPECT_EQ(set.FolderFilterTable.Count(), 0);
    EXPECT_EQ(set.FolderFilterTable.Mode, 1);
    EXPECT_EQ(set.FolderFilterTable.CaseSensitive, 1);
}

TEST(FilterOptions, QuestionIsAskedOnlyWhenAFilterActsAndNoClearsAll)
{
    // Entries or a size filter lead to the question; ignoring hard links alone does not.
    struct Case {
        bool fileEntries;
        bool sizeFilter;
        bool ignoreHardlinks;
        bool asked;
    } cases[] = {
        {true, false, false, true},
        {false, true, false, true},
        {false, false, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SearchSetup setup = FilterSetup();
        // Leaves the page in use but empty, which does not count as an acting filter.
        if (!c.fileEntries)
            setup.FileFilter.Entries.clear();
        setup.SizeFilterEnabled = c.sizeFilter;
        setup.IgnoreHardlinks = c.ignoreHardlinks;
        int asked = 0;
        // Always answers no. That clears the filters only in the rows where the question is asked;
        // in the others IgnoreHardlinks comes through as set.
        const FilterSet set = Init_FilterOptionen(setup, [&] {
            ++asked;
            return false;
        });
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(set.FileFilterTable.Count(), 0);
            EXPECT_FALSE(set.FileFilterTable.Use);
            EXPECT_EQ(set.SizeFilter.Enabled, 0);
            EXPECT_EQ(set.IgnoreHardlinks, 0);
        } else {
            EXPECT_EQ(set.IgnoreHardlinks, c.ignoreHardlinks ? 1 : 0);
        }
    }
}

TEST(FilterOptions, SizeLimitsInUnitsAndEmptyBoxes)
{
    SearchSetup setup;
    setup.SizeFilterEnabled = true;
    // Unit 1 multiplies by 1024, so "5" becomes 5120 bytes.
    setup.SizeFilterLimit1 = {QStringLiteral("5"), 1};
    setup.SizeFilterLimit2 = {QString(), 2};
    const FilterSet set = Init_FilterOptionen(setup, [] { return true; });
    EXPECT_EQ(set.SizeFilter.Limit1, 5 * 1024);
    EXPECT_EQ(set.SizeFilter.Limit2, 0);
    // An empty box counts as 0, and the setup passed in is changed to say so.
    EXPECT_EQ(setup.SizeFilterLimit2.Text, QStringLiteral("0"));
}

TEST(FilterOptions, ABadSizeBoxSkipsTheFolderTableAndTheQuestion)
{
    SearchSetup setup = FilterSetup();
    // The folder page is switched on and has a checked entry, so its empty table below can only
    // come from the bad size box.
    setup.FolderFilter.Use = true;
    setup.SizeFilterLimit1 = {QStringLiteral("abc"), 0};
    int asked = 0;
    const FilterSet set = Init_FilterOptionen(setup, [&] {
        ++asked;
        return true;
    });
    // Shows the order of work: the file table is filled before the size box is read, the folder
    // table and the question come after it and are not reached.
    EXPECT_EQ(set.FileFilterTable.Count(), 1);
    EXPECT_EQ(set.FolderFilterTable.Count(), 0);
    EXPECT_EQ(asked, 0);
}

}  // namespace
