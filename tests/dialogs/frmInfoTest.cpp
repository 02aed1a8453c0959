/*
 * Checks the about box in two layers: the static text and link functions by plain calls, then the
 * window itself by showing it and clicking its labels and pictures. The window takes its language
 * and product address from Process(), so a test sets LanguageId before it constructs frmInfo.
 * Opened addresses end up in a UrlCatcher, which must exist before the first click.
 */
#include "dialogs/frmInfo.h"

#include "core/ProcessState.h"
#include "core/z_Translate.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Catches the addresses the about box opens instead of starting a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the handler by its name, so open() has to be a slot of a class with
    // Q_OBJECT.
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // URL handlers are registered for the whole application, so they are taken out before this
    // object goes away.
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> Opened;

public slots:
    void open(const QUrl& url) { Opened.append(url); }
};

// Gives each test a fixed product address and puts the process-wide state back afterwards.
class InfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_saved = Process();
        Process().ProductWebAddress = QStringLiteral("www.zorvex.org");
    }
    void TearDown() override { Process() = m_saved; }

private:
    ProcessState m_saved;
};

}  // namespace

// A third number of 0 is left out: 3, 4, 0 gives "3.4", while 3, 4, 24 gives "3.4.24".
TEST(InfoTexts, VersionText)
{
    EXPECT_EQ(InfoTexts::VersionText(3, 4, 24, false), "3.4.24");
    EXPECT_EQ(InfoTexts::VersionText(3, 4, 0, false), "3.4");
    EXPECT_EQ(InfoTexts::VersionText(3, 4, 0, true), "3.4 [BETA]");
}

TEST(InfoTexts, LinkTargetsPerLanguage)
{
    const QString product = "www.zorvex.org";
    EXPECT_EQ(frmInfo::LinkTarget(2, z_Translate::LangGerman, product), "http://www.zorvex.org");
    EXPECT_EQ(frmInfo::LinkTarget(6, z_Translate::LangRussian, product), "http://www.zorvex.org");
    EXPECT_EQ(frmInfo::LinkTarget(6, z_Translate::LangDutch, product), InfoTexts::TranslatorWebAddress());
    EXPECT_EQ(frmInfo::LinkTarget(11, z_Translate::LangGerman, product),
              InfoTexts::ForumWebAddress(z_Translate::LangGerman));
    EXPECT_NE(InfoTexts::ForumWebAddress(z_Translate::LangGerman), InfoTexts::ForumWebAddress(z_Translate::LangDutch));
    EXPECT_EQ(frmInfo::LinkTarget(-1, z_Translate::LangDutch, product),
              InfoTexts::DonationWebAddress(z_Translate::LangDutch));
    EXPECT_EQ(frmInfo::LinkTarget(8, z_Translate::LangGerman, product), "") << "a caption label opens nothing";
    EXPECT_EQ(InfoTexts::TranslatorCredit(z_Translate::LangRussian), InfoTexts::TranslatorCredit(z_Translate::LangGerman))
        << "languages without a translator of their own show the default name";
    EXPECT_NE(InfoTexts::TranslatorCredit(z_Translate::LangItalian), InfoTexts::TranslatorCredit(z_Translate::LangGerman));
}

TEST_F(InfoTest, GermanShowsTheGermanDonationPictureAndTheVersionLine)
{
    Process().LanguageId = z_Translate::LangGerman;
    frmInfo info;
    info.show();
    EXPECT_TRUE(info.Image2_1->isVisible());
    EXPECT_FALSE(info.Image2_0->isVisible());
    // Only the two ends of the line are checked, so the test does not depend on the current
    // version number.
    EXPECT_TRUE(info.Label1_1->text().startsWith("Version "));
    EXPECT_TRUE(info.Label1_1->text().endsWith(" (Portable Edition)"));
    EXPECT_EQ(info.Label1_2->text(), "www.zorvex.org");
    EXPECT_EQ(info.Label1_6->text(), InfoTexts::TranslatorCredit(z_Translate::LangGerman));
}

TEST_F(InfoTest, ClicksOpenTheirAddressesAndEscCloses)
{
    Process().LanguageId = z_Translate::LangDutch;
    UrlCatcher catcher;
    frmInfo info;
    info.show();
    EXPECT_TRUE(info.Image2_0->isVisible());
    QTest::mouseClick(info.Label1_2, Qt::LeftButton);
    QTest::mouseClick(info.Label1_6, Qt::LeftButton);
    QTest::mouseClick(info.Image2_0, Qt::LeftButton);
    QTest::mouseClick(info.Label1_8, Qt::LeftButton);
    // Four clicks give three addresses, as Label1_8 is a caption. ASSERT stops here on a wrong
    // count, before the list is indexed.
    ASSERT_EQ(catcher.Opened.size(), 3);
    EXPECT_EQ(catcher.Opened[0], QUrl("http://www.zorvex.org"));
    EXPECT_EQ(catcher.Opened[1], QUrl(InfoTexts::TranslatorWebAddress()));
    EXPECT_EQ(catcher.Opened[2], QUrl(InfoTexts::DonationWebAddress(z_Translate::LangDutch)));

    QTest::keyClick(static_cast<QWidget*>(info.cmdOK), Qt::Key_Escape);
    EXPECT_FALSE(info.isVisible());
}

#include "frmInfoTest.moc"
