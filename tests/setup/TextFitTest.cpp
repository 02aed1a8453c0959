/*
 * Opens the main window on each option page, the about box and a captioned check-box frame in two
 * languages, and expects ClippedTexts to find nothing. SetUp picks the language from the test
 * parameter and puts the drive rows and a stored folder in place before a test builds its window.
 * Every test lets pending events run between showing and measuring, so that the layout has
 * settled. The optional pictures carry the language number in their names.
 */
#include "tests/setup/MainWindowFixture.h"
#include "tests/support/TestLanguage.h"
#include "tests/support/TextFit.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/z_Translate.h"
#include "dialogs/frmInfo.h"
#include "setup/PreviewListsPage.h"

#include <QFile>

namespace {

// The windows of this issue in German and in English: no text cut off. With ZORVEX_SCREENSHOT_DIR
// set, each window is also saved there as a picture to look at.
class TextFitTest : public MainWindowFixture, public testing::WithParamInterface<int16_t> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        const int16_t language = GetParam();
        ASSERT_TRUE(UseLanguage(language));
        // The source-folder grid with a row of each drive picture and a folder row.
        SourceFolderDrives::SetDriveSource([] {
            using namespace SourceFolderDrives;
            return std::vector<DriveRow>{{QStringLiteral("/"), QStringLiteral("/ [System]"), FixedDrive},
                                         {QStringLiteral("/media/stick"), QStringLiteral("/media/stick [USB]"), RemovableDrive},
                                         {QStringLiteral("/mnt/dvd"), QStringLiteral("/mnt/dvd"), OpticalDrive},
                                         {QStringLiteral("/srv/nas"), QStringLiteral("/srv/nas"), NetworkDrive},
                                         {QStringLiteral("/mnt/floppy"), QStringLiteral("/mnt/floppy"), FloppyDrive},
                                         {QStringLiteral("/mnt/ram"), QStringLiteral("/mnt/ram"), RamDisk}};
        });
        // Stored before the test calls open(), so the window finds the folder in the settings file
        // when it starts.
        z_INI::ProfileSetItem(QStringLiteral("Ordnerlist"), QStringLiteral("V0"), QStringLiteral("/home/daten/fotos"),
                              Process().SettingsFilePath);
        z_INI::ProfileSetItem(QStringLiteral("Ordnerlist"), QStringLiteral("A0"), QStringLiteral("1"),
                              Process().SettingsFilePath);
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the language goes before the base fixture takes
        // down the rest.
        z_Translate::Exit_Sprache();
        MainWindowFixture::TearDown();
    }

    void save(QWidget* window, const QString& name)
    {
        // An unset variable reads as an empty string and nothing is saved. Otherwise the name
        // frmInfo in language 7 becomes frmInfo-7.png in that folder.
        const QString folderPath = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
        if (!folderPath.isEmpty())
            window->grab().save(QStringLiteral("%1/%2-%3.png").arg(folderPath, name).arg(GetParam()));
    }
};

TEST_P(TextFitTest, MainWindowOnEveryPage)
{
    frmMain* window = open();
    window->previewListsPage()->cmdDateivorschauStandard_Click();
    for (const OptionPageInfo& page : OptionPages()) {
        window->setCurrentPage(page.Page);
        window->ShowProperty();
        QApplication::processEvents();
        EXPECT_EQ(ClippedTexts(window), QStringList{}) << "page " << int(page.Page);
        save(window, QStringLiteral("frmMain-page%1").arg(page.Page));
    }
    // This menu is not popped up here, so it has to be given the size of its contents by hand
    // before it is grabbed.
    window->cbrMenu->findControl(frmMain::CmdLanguage)->commandBar()->menu()->adjustSize();
    save(window->cbrMenu->findControl(frmMain::CmdLanguage)->commandBar()->menu(), QStringLiteral("frmMain-languages"));
}

TEST_P(TextFitTest, AboutBox)
{
    Process().ProductWebAddress = QStringLiteral("www.zorvex.org");
    frmInfo about;
    about.show();
    QApplication::processEvents();
    EXPECT_EQ(ClippedTexts(&about), QStringList{});
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    save(&about, QStringLiteral("frmInfo"));
}

TEST_P(TextFitTest, FrameWithACaptionCheckBox)
{
    QWidget host;
    // The host leaves room around the frame: at 8,8 with 240 by 70 it ends at 248 and 78, inside
    // 260 by 90.
    host.resize(260, 90);
    auto* frame = new kxFrame(&host);
    frame->setObjectName(QStringLiteral("chkDateifilterVerwenden"));
    frame->InitProperties();
    frame->SetShowCheckbox(true);
    frame->SetCaption(z_Translate::TL(3646, QStringLiteral("Dateifilter")));
    frame->SetValue(1);
    frame->setGeometry(8, 8, 240, 70);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(ClippedTexts(&host), QStringList{});
    save(&host, QStringLiteral("kxFrame-checkbox"));
}

// Each test runs once with 7 and once with 9. The number is also part of the picture names, so the
// second run does not overwrite the first.
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, testing::Values(int16_t{7}, int16_t{9}));

}  // namespace
