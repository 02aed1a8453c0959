/*
 * Checks that the values of the set-up survive the way into config.ini and back. EverythingChanged
 * supplies values away from their defaults, EinstellungenSpeichern writes them, loaded reads them
 * into a fresh set, and Described turns both sets into lines that can be compared. Other tests
 * write raw bytes first, to see how missing, odd or damaged values are read and whether keys of
 * other writers stay. The last tests hold the lock file or take away the read permission while a
 * save is tried.
 */
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/IniFile.h"
#include "core/z_INI.h"
#include "persistence/SettingsFile.h"

#include <QLockFile>
#include <thread>
#include <unistd.h>

namespace {

// Every value of the set-up as text, so that two set-ups compare field by field with a readable diff.
QStringList Described(const SetupSettings& s)
{
    // The result has the same number and order of lines whatever the lists contain. The damage
    // test depends on this, as it compares two results index by index.
    const SearchSetup& q = s.Search;
    const auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    const auto entries = [&](const std::vector<FilterListEntry>& list) {
        QStringList out;
        for (const FilterListEntry& e : list)
            out << e.Text + u'|' + flag(e.Checked);
        return out.join(u';');
    };
    // The four flags come first, so 1100 stands for a page that is used, in include mode, with the
    // other two options off.
    const auto page = [&](const FilterPageSetup& p) {
        return flag(p.Use) + flag(p.IncludeMode) + flag(p.CaseSensitive) + flag(p.WildcardsAsText) + u' ' +
               entries(p.Entries);
    };
    QString criteria;
    for (const uint8_t c : q.Criteria)
        criteria += QString::number(c);
    QStringList folders;
    // The kind is part of the text, so a drive row that came back as a folder row would show as a
    // difference.
    for (const SourceFolderRow& r : s.SourceFolders)
        folders << r.Path + u'|' + flag(r.Included) + flag(r.Subfolders) + QString::number(r.Kind);
    return {
        "criteria " + criteria,
        "date " + q.DateFormat,
        "different " + QString::number(q.DifferentSourceFoldersOnly),
        "archives " + flag(q.ScanZip) + flag(q.ScanRar) + u' ' + q.TempFolder,
        "extract " + flag(q.ExtractSizeLimitEnabled) + u' ' + q.ExtractSizeLimit.Text + u'/' +
            QString::number(q.ExtractSizeLimit.UnitIndex),
        "skip " + flag(q.SkipEmptyFiles) + flag(q.SkipJunctions),
        "ignore " + flag(q.IgnoreMp3Tags) + flag(q.IgnoreExif) + flag(q.IgnoreTime) + flag(q.IgnoreCharsEnabled) +
            u'[' + q.IgnoreCharsText + u']',
        "show " + flag(q.ShowOwner) + flag(q.ShowAttributes) + flag(q.ShowHardlinks),
        "buffers " + QStringList(q.CompareBuffer.begin(), q.CompareBuffer.end()).join(u','),
        "compare " + flag(q.CompareFileEndFirst) + flag(q.LowPriority),
        "file filter " + page(q.FileFilter),
        "folder filter " + page(q.FolderFilter) + u' ' + flag(q.FolderFilterKeepSubfolders),
        "hardlinks " + flag(q.IgnoreHardlinks),
        "size1 " + flag(q.SizeFilterEnabled) + u' ' + QString::number(q.SizeFilterRelation) + u' ' +
            q.SizeFilterLimit1.Text + u'/' + QString::number(q.SizeFilterLimit1.UnitIndex),
        "size2 " + flag(q.SizeFilterEnabled2) + u' ' + QString::number(s.SizeFilterRelation2) + u' ' +
            q.SizeFilterLimit2.Text + u'/' + QString::number(q.SizeFilterLimit2.UnitIndex),
        "confirm " + flag(q.ConfirmFilters),
        "profile " + flag(s.ProfileKeepsSourceFolders),
        "log " + flag(s.LogNoActions) + flag(s.PruneLog) + u' ' + s.PruneLogDays,
        "programs [" + s.CompareProgram + "] " + s.CompareInWord,
        "after " + flag(s.NoActionSummary) + flag(s.ExpandAllGroups),
        "folders " + folders.join(u';'),
        "preview " + entries(s.PreviewText) + u' ' + entries(s.PreviewBrowser) + u' ' + entries(s.PreviewMedia) + u' ' +
            entries(s.PreviewPictures),
    };
}

// A window's rows before loading: one drive row per mounted file system.
std::vector<SourceFolderRow> DriveRows()
{
    // Both rows start unchecked, so a checked drive row after a load got its state from the file.
    return {{"/", false, false, SourceFolderDrive}, {"/home", false, false, SourceFolderDrive}};
}

// Every control away from its default, with texts that a careless file format would break.
SetupSettings EverythingChanged()
{
    SetupSettings s;
    SearchSetup& q = s.Search;
    // The 2 is the grey state, which has to survive next to 0 and 1.
    q.Criteria = {0, 1, 1, 2, 0, 1, 0, 1};
    q.DateFormat = "yyyy-mm-dd";
    q.DifferentSourceFoldersOnly = 1;
    q.ScanZip = q.ScanRar = true;
    // A blank at the end is easily trimmed when a line is read back, so such a text needs quotes
    // in the file.
    q.TempFolder = "/var/tmp/zx temp ";
    q.ExtractSizeLimitEnabled = true;
    // Left empty because the save replaces an empty size by 0, in the file and in the struct.
    q.ExtractSizeLimit = {"", 1};
    q.SkipEmptyFiles = true;
    q.SkipJunctions = false;
    q.IgnoreMp3Tags = q.IgnoreExif = q.IgnoreTime = q.IgnoreCharsEnabled = true;
    q.IgnoreCharsText = " -_";
    q.ShowOwner = q.ShowAttributes = q.ShowHardlinks = true;
    // The empty third text has to come back empty; unlike a size limit it is not turned into 0.
    q.CompareBuffer = {"4096", "1048576", "", "65536"};
    q.CompareFileEndFirst = false;
    q.LowPriority = true;
    // Quotes that belong to the text could be taken for the quoting of the value, and a bare line
    // feed would end the line early.
    q.FileFilter = {false, {{"*.tmp", true}, {"\"quoted\"", false}, {"a\nb", true}}, false, true, true};
    q.FolderFilter = {false, {{"/proc", true}, {" cache ", true}}, false, true, true};
    q.FolderFilterKeepSubfolders = true;
    q.IgnoreHardlinks = true;
    q.SizeFilterEnabled = true;
    q.SizeFilterRelation = 1;
    q.SizeFilterLimit1 = {"500", 1};
    q.SizeFilterEnabled2 = true;
    q.SizeFilterLimit2 = {"", 2};
    q.ConfirmFilters = true;
    s.SizeFilterRelation2 = 0;
    s.ProfileKeepsSourceFolders = false;
    s.LogNoActions = true;
    s.PruneLog = false;
    s.PruneLogDays = "30";
    s.CompareProgram = "meld %1 %2";
    s.CompareInWord = "odt";
    s.NoActionSummary = s.ExpandAllGroups = true;
    s.SourceFolders = DriveRows();
    // A checked drive row tells stored states from those the window starts with.
    s.SourceFolders[1].Included = s.SourceFolders[1].Subfolders = true;
    s.SourceFolders.push_back({"/daten/alt ", true, false, SourceFolderFolder});
    // Written without escaping, the line feeds in this path would open a section [Allgemein] and
    // set Lang to 25 there.
    s.SourceFolders.push_back({"/tmp/a\n[Allgemein]\nLang=25", false, true, SourceFolderFolder});
    s.PreviewText = {{"txt", true}, {"LOG", false}};
    s.PreviewBrowser = {{"html", false}};
    // An empty list, for which no section may appear in the file.
    s.PreviewMedia = {};
    s.PreviewPictures = {{"gif", false}, {"png", true}};
    return s;
}

// Works on a config.ini in the fixture's folder. A test either writes raw bytes or saves a set-up,
// then calls loaded to see what a window would get from the file.
class SettingsFileTest : public CoreFixture {
protected:
    QString settings() const { return folder.filePath(QStringLiteral("config.ini")); }

    // The bytes go out as given, with no conversion of line ends or encoding, so a test decides
    // both. Earlier content is replaced.
    QString write(const QByteArray& content) const
    {
        QFile file(settings());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return settings();
    }

    // A window as it stands before loading: the drive rows, everything else at its start value.
    SetupSettings loaded(bool skipFolders = false, bool loadCriteria = true, SettingsFile::LoadResult* result = nullptr)
    {
        SetupSettings values;
        // Has to come before the load, which matches the stored folders against the rows that are
        // already there.
        values.SourceFolders = DriveRows();
        const SettingsFile::LoadResult r =
            SettingsFile::EinstellungenLaden(settings(), values, skipFolders, loadCriteria);
        if (result)
            *result = r;
        return values;
    }
};

}  // namespace

TEST_F(SettingsFileTest, EveryValueComesBackAndASecondSaveChangesNoByte)
{
    // These sections hold none of the set-up's values, so the save has something to preserve.
    write("[Form]\r\nMainL=120\r\n[Optionen]\r\nFontsize=11\r\n");
    SetupSettings saved = EverythingChanged();
    // The call also changes its argument, as empty size boxes become 0. The loaded values are
    // therefore compared with the struct as it stands after the save.
    ASSERT_TRUE(SettingsFile::EinstellungenSpeichern(settings(), saved));
    EXPECT_EQ(saved.Search.ExtractSizeLimit.Text, "0") << "an empty size box is set to 0 as it is saved";
    EXPECT_EQ(saved.Search.SizeFilterLimit2.Text, "0");
    const QString first = Read("config.ini");

    SetupSettings back = loaded();
    EXPECT_EQ(Described(back), Described(saved));
    // Saving what was just read must give the same text again. A value that was quoted or escaped
    // once more on the way would grow with each save.
    ASSERT_TRUE(SettingsFile::EinstellungenSpeichern(settings(), back));
    EXPECT_EQ(Read("config.ini"), first);
    EXPECT_TRUE(first.startsWith("[Form]\r\nMainL=120\r\n[Optionen]\r\nFontsize=11\r\n[DupVerz]\r\n"))
        << "the other sections stay where they were";
    // The default comes back because Lang does not exist, so the folder path with line feeds has
    // opened no section.
    EXPECT_EQ(z_INI::ProfileGetItem("Allgemein", "Lang", "none", settings()), "none") << "no value opens a key";
    EXPECT_TRUE(messages.isEmpty() && reports.isEmpty());
}

TEST_F(SettingsFileTest, WritesTheSectionsInTheirOrder)
{
    // There is no file yet, so the order of the sections comes from the save alone.
    SetupSettings values = EverythingChanged();
    ASSERT_TRUE(SettingsFile::EinstellungenSpeichern(settings(), values));
    const QString text = Read("config.ini");
    QStringList sections;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(u'['))
            sections << line;
    EXPECT_EQ(sections,
              QStringList({"[DupVerz]", "[Ordnerlist]", "[Dateifilter]", "[DupFilter]", "[DateiFilterPlatzhalter]",
                           "[DateiFilterGrossKlein]", "[DateiFilterHardlink]", "[FilterGrösse]", "[Ordnerfilter]",
                           "[DupFilterOrdner]", "[OrdnerFilterPlatzhalter]", "[OrdnerFilterGrossKlein]",
                           "[OrdnerFilterUnterordner]", "[Dateiansicht]", "[Browseransicht]", "[PICendungen]"}))
        << "an empty preview list leaves no section";
    EXPECT_TRUE(text.contains("Suchkriterien7=1\r\nLöschen=8\r\nProfileKeineQuellordner=0\r\nKontextmenu=0\r\n"));
    // The size 0 is the box that was empty in the values.
    EXPECT_TRUE(text.contains("ZipSizeFilterSize=0\r\nKeineDuplikateImGleichenQuellordnerSuchen=1\r\nNTFSordner=0\r\n"
                              "[Ordnerlist]\r\n"))
        << "the last two keys stand at the end of their section";
    // Check states of a filter list are written as -1 and 0. The text "quoted" gets a second pair
    // of quotes around its own, so that reading takes off the outer pair and leaves the text
    // whole.
    EXPECT_TRUE(text.contains("[DupFilter]\r\nFiltertyp=1\r\nF0=*.tmp\r\nC0=-1\r\nF1=\"\"quoted\"\"\r\nC1=0\r\n"));
    // Folder rows use 1 and 0 instead. This path has number 2 because the unchecked row "/" takes
    // a number too: "/" is 0 and /home is 1.
    EXPECT_TRUE(text.contains("V2=\"/daten/alt \"\r\nA2=1\r\nU2=0\r\n"));
}

TEST_F(SettingsFileTest, AnEmptyOrMissingFileGivesTheDefaults)
{
    // Nothing was written before, so this load meets a missing file.
    SetupSettings values = loaded();
    const SetupSettings fresh;
    SetupSettings expected;
    // With no criterion stored the first one is switched on, so that a search is not left without
    // one.
    expected.Search.Criteria = {1, 0, 0, 0, 0, 0, 0, 0};
    expected.Search.FileFilter.Use = expected.Search.FolderFilter.Use = true;
    expected.Search.FileFilter.IncludeMode = expected.Search.FolderFilter.IncludeMode = true;
    expected.SourceFolders = DriveRows();
    EXPECT_EQ(Described(values), Described(expected));
    EXPECT_EQ(values.Search.TempFolder, fresh.Search.TempFolder);
    EXPECT_FALSE(QFile::exists(settings())) << "loading creates no file";
    // An empty file has to read just like a missing one.
    write("");
    EXPECT_EQ(Described(loaded()), Described(expected));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SettingsFileTest, EdgeCasesOfTheStoredValues)
{
    // The stored values sit at the borders of what is accepted: a grey criterion, an empty buffer
    // size, units and relations of -1, check states in both notations or missing, and a gap in the
    // folder numbers.
    write(
        "[DupVerz]\r\nSuchkriterien3=2\r\nCompareBuffer0=\r\nZipSizeFilterTyp=-1\r\n"
        "[FilterGrösse]\r\nTyp=-1\r\nArt=-1\r\nTyp2=-1\r\n"
        "[DupFilter]\r\nFiltertyp=2\r\nF0=a\r\nC0=-1\r\nF1=b\r\nC1=True\r\nF2=c\r\nC2=0\r\nF3=d\r\nC3=False\r\nF4=e\r\n"
        "[DupFilterOrdner]\r\nFiltertyp=0\r\n[OrdnerFilterUnterordner]\r\nAktiv=1\r\n"
        "[Dateiansicht]\r\nD0=txt\r\nD1=log\r\nC1=0\r\n"
        "[Ordnerlist]\r\nV0=/home\r\nA0=1\r\nU0=1\r\nV1=/media/usb\r\nA1=1\r\nV3=/daten\r\nA3=1\r\n");
    const SetupSettings values = loaded();
    const SearchSetup& q = values.Search;
    EXPECT_EQ(q.Criteria[CriterionContent], 2) << "the grey state is kept";
    EXPECT_EQ(q.Criteria[CriterionName], 1) << "and does not count as a criterion";
    EXPECT_EQ(q.CompareBuffer[0], "") << "an empty value is no missing one";
    EXPECT_EQ(q.CompareBuffer[1], "100000");
    EXPECT_EQ(q.ExtractSizeLimit.UnitIndex, -1) << "the archive unit gets no correction";
    EXPECT_EQ(q.ExtractSizeLimit.Text, "20");
    // A stored unit of -1 becomes 0, the first unit, for both size filters, while the archive unit
    // and the relation keep their -1.
    EXPECT_EQ(q.SizeFilterLimit1.UnitIndex, 0);
    EXPECT_EQ(q.SizeFilterLimit2.UnitIndex, 0);
    EXPECT_EQ(q.SizeFilterRelation, -1) << "a relation without a selection stays so";
    EXPECT_FALSE(q.FileFilter.IncludeMode) << "\"2\" selects the exclusive option";
    EXPECT_TRUE(q.FolderFilter.IncludeMode);
    EXPECT_TRUE(q.FolderFilterKeepSubfolders);
    ASSERT_EQ(q.FileFilter.Entries.size(), 5u);
    // -1 and True read as checked, 0 and False as unchecked. Entry e has no check state and counts
    // as unchecked, the opposite of the rule for preview lists below.
    const bool filterChecks[] = {true, true, false, false, false};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(q.FileFilter.Entries[i].Checked, filterChecks[i]) << i;
    ASSERT_EQ(values.PreviewText.size(), 2u);
    EXPECT_TRUE(values.PreviewText[0].Checked) << "a missing preview check state is checked";
    EXPECT_FALSE(values.PreviewText[1].Checked);
    // /home finds its drive row and updates it. /media/usb has no row, so one is added at the end,
    // with subfolders off because U1 is missing.
    const std::vector<SourceFolderRow> rows = {{"/", false, false, SourceFolderDrive},
                                               {"/home", true, true, SourceFolderDrive},
                                               {"/media/usb", true, false, SourceFolderFolder}};
    EXPECT_EQ(values.SourceFolders, rows) << "entry 3 after the missing 2 is not read; a lost drive is a folder row";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SettingsFileTest, SkipFoldersAndCriteriaLeaveThemAlone)
{
    write("[DupVerz]\r\nSuchkriterien2=1\r\nPrio=1\r\n[Ordnerlist]\r\nV0=/daten\r\nA0=1\r\n");
    SetupSettings values;
    // Setting all to 0 shows more than that the stored criterion is ignored: the fallback to the
    // first criterion must not run either.
    values.Search.Criteria = {0, 0, 0, 0, 0, 0, 0, 0};
    values.SourceFolders = DriveRows();
    SettingsFile::EinstellungenLaden(settings(), values, true, false);
    EXPECT_EQ(values.Search.Criteria, (SearchCriteria{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(values.SourceFolders, DriveRows());
    // Values outside the two skipped groups are still read.
    EXPECT_TRUE(values.Search.LowPriority);
    // The same file is read into the same struct, now with nothing skipped. Criterion 2 is stored
    // as 1, so the fallback does not touch the first one, which stays 0.
    SettingsFile::EinstellungenLaden(settings(), values, false, true);
    EXPECT_EQ(values.Search.Criteria, (SearchCriteria{0, 0, 1, 0, 0, 0, 0, 0}));
    ASSERT_EQ(values.SourceFolders.size(), 3u);
    EXPECT_EQ(values.SourceFolders[2], (SourceFolderRow{"/daten", true, false, SourceFolderFolder}));
}

TEST_F(SettingsFileTest, DamageCostsOnlyTheDamagedKeys)
{
    // The text ends inside [FilterGrösse], so keys that a case appends, such as Typ=zwei, belong
    // to that section.
    const QByteArray good = "[DupVerz]\r\nPrio=1\r\nDateFormat=yy\r\n[Ordnerlist]\r\nV0=/daten/jürgen\r\nA0=1\r\n"
                            "[DupFilter]\r\nF0=*.bak\r\nC0=-1\r\n[FilterGrösse]\r\nAktiv=1\r\nGrösse=7\r\n";
    // In the first case zwei is no number and 5 is no valid choice. Both count as bad and read
    // like missing keys, so no line changes. Prio=ja switches low priority off and gives "compare
    // 10". In the last case ü and ö are the single bytes FC and F6, which are not UTF-8 here; the
    // section, the key and the path must still be read the same.
    struct Case {
        const char* name;
        QByteArray file;
        QStringList changed;  // lines of Described() that differ from the undamaged load
        int32_t badValues;
    } const cases[] = {
        {"bad number", good + "Typ=zwei\r\nArt=5\r\n", {}, 2},
        {"bad check box", QByteArray(good).replace("Prio=1", "Prio=ja"), {"compare 10"}, 1},
        {"bad Boolean", QByteArray(good).replace("C0=-1", "C0=vielleicht"), {"file filter 1100 *.bak|0"}, 1},
        {"missing section",
         QByteArray(good).replace("[DupFilter]\r\nF0=*.bak\r\nC0=-1\r\n", ""),
         {"file filter 1100 "},
         0},
        {"truncated", good + "[OrdnerFilterGrossKlein]\r\nAkt", {}, 0},
        {"Windows-1252", QByteArray(good).replace("jürgen", "j\xFCrgen").replace("Grösse", "Gr\xF6sse"), {}, 0},
    };
    write(good);
    // This load is the measure for the cases, which list just the lines that differ from it.
    const QStringList undamaged = Described(loaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file);
        SettingsFile::LoadResult result;
        SetupSettings values = loaded(false, true, &result);
        QStringList changed;
        const QStringList now = Described(values);
        for (qsizetype i = 0; i < now.size(); ++i)
            if (now[i] != undamaged[i])
                changed << now[i];
        EXPECT_EQ(changed, c.changed);
        EXPECT_TRUE(result.Readable);
        EXPECT_EQ(result.BadValues, c.badValues);

        // The save goes over the damaged file, so the load after it shows whether good values were
        // lost beside the bad ones.
        ASSERT_TRUE(SettingsFile::EinstellungenSpeichern(settings(), values));
        EXPECT_EQ(Described(loaded()), now) << "the next save keeps everything that was read";
    }
    // Two bad values in the first case and one in each of the next two make 4. The loads after the
    // saves add none, so a save puts valid values in place of the bad ones.
    EXPECT_EQ(Read("error.log").count("Ungültiger Wert"), 4);
    EXPECT_TRUE(Read("error.log").contains("Abschnitt [FilterGrösse]: Typ=zwei"));
}

TEST_F(SettingsFileTest, AnotherWritersKeysSurviveTheSave)
{
    write("[Allgemein]\r\nLang=7\r\n");
    // Plays another program that holds the lock file beside config.ini. The save has to wait for
    // this lock before it may write.
    QLockFile other(settings() + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    // The pause gives the save time to meet the lock. If it had read the file before it got the
    // lock, it would put Lang=7 back and lose [Shortcuts].
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        write("[Allgemein]\r\nLang=9\r\n[Shortcuts]\r\nK0=F5\r\n");
        other.unlock();
    });
    SetupSettings values = EverythingChanged();
    const bool saved = SettingsFile::EinstellungenSpeichern(settings(), values);
    // Joined before the checks, so that the writer has finished with the file. A thread that is
    // still joinable when it is destroyed ends the program.
    writer.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(z_INI::ProfileGetItem("Shortcuts", "K0", "", settings()), "F5");
    EXPECT_EQ(z_INI::ProfileGetItem("Allgemein", "Lang", "", settings()), "9");
    // The save's own value is there too, so both writers' keys stand in the file together.
    EXPECT_EQ(z_INI::ProfileGetItem("DupVerz", "Prio", "", settings()), "1");
}

TEST_F(SettingsFileTest, AWriterThatKeepsTheLockIsReported)
{
    write("[DupVerz]\r\nPrio=0\r\n");
    QLockFile other(settings() + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    SetupSettings values = EverythingChanged();
    // The lock is not released during this call, so the save has to give up within the limit of 50
    // and leave the file as it was.
    EXPECT_FALSE(SettingsFile::EinstellungenSpeichern(settings(), values, 50));
    EXPECT_EQ(Read("config.ini"), "[DupVerz]\r\nPrio=0\r\n");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Ein anderes Programm schreibt gerade")) << messages[0].toStdString();
    other.unlock();
    SetupSettings reread = loaded();
    EXPECT_FALSE(reread.Search.LowPriority) << "a locked file still reads";
}

TEST_F(SettingsFileTest, AnUnreadableFileIsNeverOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads and writes every file";
    write("[DupVerz]\r\nPrio=1\r\n");
    // With write permission alone a save could replace the file, but it could not see which keys
    // of other writers it would lose.
    QFile::setPermissions(settings(), QFileDevice::WriteOwner);
    SettingsFile::LoadResult result;
    SetupSettings values = loaded(false, true, &result);
    EXPECT_FALSE(result.Readable);
    // The file holds 1, so a value that is still off shows that nothing was taken from it.
    EXPECT_FALSE(values.Search.LowPriority);
    EXPECT_FALSE(SettingsFile::EinstellungenSpeichern(settings(), values));
    // Needed again so that Read can show the content, which the refused save must have left
    // unchanged.
    QFile::setPermissions(settings(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Read("config.ini"), "[DupVerz]\r\nPrio=1\r\n");
    // The failed load and the refused save give two messages together.
    EXPECT_EQ(messages.size(), 2);
}
