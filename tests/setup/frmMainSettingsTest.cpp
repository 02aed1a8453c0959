/*
 * Checks how the main window reads its settings file at start-up and writes it back when it
 * closes. Most tests put raw bytes at the settings path first, then open the window, because the
 * file is read while the window opens; the result is judged from the loaded set-up, from what the
 * pages are handed, or from the file after close(). Between them they cover a full round trip, a
 * start with no file, the order in which pages get their values, and a file that cannot be read.
 */
#include "tests/setup/MainWindowFixture.h"

#include <QFile>
#include <unistd.h>

namespace {

// A page that records when the window hands it the loaded set-up.
class RecordingPage : public OptionPageWidget {
public:
    // Both references point at locals of the test, so loadSetup may run only while that test body
    // is still active.
    RecordingPage(OptionPage page, QWidget* parent, std::vector<int>& order, SearchCriteria& criteria)
        : OptionPageWidget(page, parent), m_order(order), m_criteria(criteria)
    {
    }
    void loadSetup(const SetupSettings& setup) override
    {
        // Appending keeps repeats as well, so a page handed the set-up twice would show up as an
        // extra entry.
        m_order.push_back(page());
        m_criteria = setup.Search.Criteria;
    }

private:
    std::vector<int>& m_order;
    SearchCriteria& m_criteria;
};

class MainWindowSettingsTest : public MainWindowFixture {
protected:
    // ASSERT_TRUE leaves only this helper: after a failed open the calling test goes on, with the
    // failure recorded. The file is closed, and so flushed, when the local QFile goes out of
    // scope, before the window reads it.
    void writeSettings(const QByteArray& content)
    {
        QFile file(Process().SettingsFilePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
};

// Sections as the settings file writes them, with values away from the defaults (the two size
// comparisons opposite, as the window always holds them).
const QByteArray Stored = "[DupVerz]\r\nIgnoreMP3Tags=1\r\nIgnoreExif=0\r\nIgnoreChars=1\r\nIgnoreCharsText=\" _\"\r\n"
                          "CompareFileEndFirst=0\r\nIgnoreTime=1\r\nCompareBuffer0=4096\r\nCompareBuffer1=100000\r\n"
                          "CompareBuffer2=10000\r\nCompareBuffer3=100000\r\nSuchkriterien0=0\r\nSuchkriterien1=0\r\n"
                          "Suchkriterien2=1\r\nSuchkriterien3=1\r\nSuchkriterien4=0\r\nSuchkriterien5=0\r\n"
                          "Suchkriterien6=0\r\nSuchkriterien7=0\r\nLöschen=8\r\nProfileKeineQuellordner=1\r\n"
                          "Kontextmenu=0\r\nDateFormat=dd/mm/yyyy\r\nLogNoActions=0\r\nLogDel=1\r\nLogDelDays=10\r\n"
                          "ProgCompare=meld %1 %2\r\nProgCompareWord=doc,docx,rtf,txt\r\nFileManagerNoDialog=0\r\n"
                          "ExpandAllGroups=0\r\nShowOwner=1\r\nShowAttr=0\r\nShowHardlinks=0\r\n"
                          "FilterVerwendenBest=0\r\nNullByte=1\r\nPrio=0\r\nScanZIP=1\r\nScanRAR=0\r\n"
                          "TempFolder=/var/tmp/zx\r\nZipSizeFilter=0\r\nZipSizeFilterTyp=2\r\nZipSizeFilterSize=20\r\n"
                          "KeineDuplikateImGleichenQuellordnerSuchen=0\r\nNTFSordner=1\r\n"
                          "[Ordnerlist]\r\nV0=/daten/alt\r\nA0=0\r\nU0=0\r\nV1=/home/jürgen\r\nA1=1\r\nU1=1\r\n"
                          "[Dateifilter]\r\nVerwenden=1\r\n[DupFilter]\r\nFiltertyp=1\r\nF0=*.tmp\r\nC0=-1\r\n"
                          "[DateiFilterPlatzhalter]\r\nAktiv=0\r\n[DateiFilterGrossKlein]\r\nAktiv=1\r\n"
                          "[DateiFilterHardlink]\r\nAktiv=0\r\n[FilterGrösse]\r\nAktiv=1\r\nArt=1\r\nTyp=1\r\n"
                          "Grösse=500\r\nAktiv2=0\r\nArt2=0\r\nTyp2=0\r\nGrösse2=0\r\n[Ordnerfilter]\r\nVerwenden=0\r\n"
                          "[DupFilterOrdner]\r\nFiltertyp=0\r\nF0=/proc\r\nC0=0\r\n[OrdnerFilterPlatzhalter]\r\n"
                          "Aktiv=0\r\n[OrdnerFilterGrossKlein]\r\nAktiv=0\r\n[OrdnerFilterUnterordner]\r\nAktiv=1\r\n"
                          "[Dateiansicht]\r\nD0=txt\r\nC0=-1\r\n[PICendungen]\r\nD0=gif\r\nC0=0\r\n"
                          "[Start]\r\nFirst=0\r\nFirstPIC=0\r\nUpdate15=0\r\nFirstWMP=0\r\n";

}  // namespace

TEST_F(MainWindowSettingsTest, WhatStartUpReadsShutDownWritesBack)
{
    writeSettings(Stored);
    frmMain* window = open();
    EXPECT_EQ(window->setupSettings().Search.Criteria, (SearchCriteria{0, 0, 1, 1, 0, 0, 0, 0}));
    // Both V0 and V1 count, although A0=0 and A1=1: a folder row is kept whatever its A value.
    EXPECT_EQ(window->setupSettings().SourceFolders.size(), 2u);
    window->close();
    const QString text = Read("config.ini");
    // Only the beginning is compared, since closing also writes the window placement, which Stored
    // does not contain.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(Stored))) << text.toStdString();
    EXPECT_EQ(setting("Form", "MainWindowState"), "0") << "the placement is written as well";
    EXPECT_TRUE(messages.isEmpty() && reports.isEmpty());
}

TEST_F(MainWindowSettingsTest, AFirstStartWritesTheDefaults)
{
    // No settings are written beforehand, so the values read after closing are the window's own
    // defaults.
    frmMain* window = open();
    window->close();
    EXPECT_EQ(setting("DupVerz", "Suchkriterien0"), "1") << "a search always has a criterion";
    EXPECT_EQ(setting("Dateifilter", "Verwenden"), "1");
    EXPECT_EQ(setting("DupFilter", "Filtertyp"), "0");
    EXPECT_EQ(setting("Ordnerlist", "V0"), "<none>");
}

TEST_F(MainWindowSettingsTest, ThePagesTakeTheLoadedValuesInReadingOrder)
{
    // Only criterion 4 is given. The expected result has 1 at index 4 and 0 elsewhere, so the
    // criterion 0 that a first start switches on is not added when the file already names another
    // one.
    writeSettings("[DupVerz]\r\nSuchkriterien4=1\r\n");
    frmMain* window = open();
    std::vector<int> order;
    SearchCriteria criteria{};
    // open() has already loaded the real pages, so the recorders take their places in the array
    // and a second, explicit load is needed to reach them.
    for (int i = 0; i < OptionPageCount; ++i)
        window->picOptionen[i] = new RecordingPage(OptionPage(i), window, order, criteria);
    window->EinstellungenLaden(Process().SettingsFilePath, false, true);
    // PageSearchResults is absent from the expected order: it has a recorder too, but is not
    // handed the set-up.
    EXPECT_EQ(order, (std::vector<int>{PageSearchCriteria, PageOptions, PageSearchOptions, PageSourceFolders,
                                       PageFileFilter, PageFolderFilter, PagePreviewLists, PageProfiles}));
    EXPECT_EQ(criteria, (SearchCriteria{0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(MainWindowSettingsTest, AnUnreadableSettingsFileIsNeverOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads and writes every file";
    writeSettings(Stored);
    // With write permission only, reading fails but writing would succeed, so an unchanged file
    // shows that the window held back by itself.
    QFile::setPermissions(Process().SettingsFilePath, QFileDevice::WriteOwner);
    frmMain* window = open();
    window->close();
    // Read permission has to return before the test can compare the content.
    QFile::setPermissions(Process().SettingsFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Read("config.ini").toUtf8(), Stored);
    EXPECT_EQ(messages.size(), 1) << "told once, at start-up";
}
