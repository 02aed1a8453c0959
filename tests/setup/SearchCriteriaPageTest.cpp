/*
 * Tests the criteria page without a main window. SetUp joins it to an options page, because the
 * hard link criterion reaches over and switches off archive scanning there. The tests set the
 * boxes by code or by clicks and read back which options the page enables, clears or corrects. The
 * rules on the boxes run as a box changes, while the read sizes are corrected through
 * txtCompareBuffer_Validate and validateCompareBuffers. Within a test the state builds up from
 * step to step, so the order of the lines matters.
 */
#include "controls/kxFrame/kxFrame.h"
#include "setup/SearchCriteriaPage.h"
#include "setup/SearchOptionsPage.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

class SearchCriteriaPageTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        criteria.setSearchOptions(&options);
    }
    QCheckBox* box(int i) { return criteria.chkSuchKriterien[size_t(i)]; }
    // Checked and enabled of the eight boxes, as "1e" / "0d" per box.
    std::string states()
    {
        std::string text;
        // One pair per box in index order, each followed by a blank, so the expected strings end
        // in a blank too.
        for (int i = 0; i < SearchCriterionCount; ++i)
            text += std::string(box(i)->isChecked() ? "1" : "0") + (box(i)->isEnabled() ? "e " : "d ");
        return text;
    }

    // Declared before criteria, which works on it through a pointer, so it is destroyed after it.
    SearchOptionsPage options;
    SearchCriteriaPage criteria;
};

}  // namespace

TEST_F(SearchCriteriaPageTest, TheHardLinkCriterionCombinesOnlyWithNameAndExtension)
{
    options.chkScanZIP[0]->setChecked(true);
    box(CriterionName)->setChecked(true);
    box(CriterionSize)->setChecked(true);
    box(CriterionHardlink)->setChecked(true);
    // Name, extension and size come first, the hard link last. Checking the hard link has cleared
    // the size and disabled the boxes other than name, extension and itself.
    EXPECT_EQ(states(), "1e 0e 0d 0d 0d 0d 0d 1e ");
    EXPECT_FALSE(options.fraArchivdateien->Enabled());
    EXPECT_FALSE(options.chkScanZIP[0]->isChecked()) << "archive scanning goes off";

    box(CriterionExtension)->setChecked(true);
    EXPECT_TRUE(box(CriterionHardlink)->isChecked()) << "the extension keeps the hard link";

    // Code checks the size box (a profile, the command line): the hard link goes off.
    box(CriterionSize)->setChecked(true);
    EXPECT_FALSE(box(CriterionHardlink)->isChecked());
    EXPECT_TRUE(options.fraArchivdateien->Enabled());
    EXPECT_EQ(states(), "1e 1e 1d 0d 0d 0d 0d 0e ") << "the other boxes stay disabled until the hard link is clicked";

    // Checking the hard link again clears the size. Unchecking it then enables all eight boxes but
    // does not bring the size back.
    box(CriterionHardlink)->setChecked(true);
    box(CriterionHardlink)->setChecked(false);
    EXPECT_EQ(states(), "1e 1e 0e 0e 0e 0e 0e 0e ");
}

TEST_F(SearchCriteriaPageTest, DependentOptionsFollowTheirCriteria)
{
    struct Case {
        int box;
        bool on;
        bool timeEnabled;
        bool contentEnabled;
        bool ignoreCharsEnabled;
    };
    // The rows are one chain, not separate cases: when Modified goes off, the time option stays
    // enabled because Created is still on, and only the fourth row disables it.
    const Case cases[] = {
        {CriterionModified, true, true, false, false},
        {CriterionCreated, true, true, false, false},
        {CriterionModified, false, true, false, false},
        {CriterionCreated, false, false, false, false},
        {CriterionContent, true, false, true, false},
        {CriterionName, true, false, true, true},
        {CriterionContent, false, false, false, true},
    };
    criteria.chkIgnoreMP3Tags->setChecked(true);
    criteria.chkZeitstempelIgnorieren->setChecked(true);
    for (const Case& c : cases) {
        box(c.box)->setChecked(c.on);
        EXPECT_EQ(criteria.chkZeitstempelIgnorieren->isEnabled(), c.timeEnabled) << c.box << c.on;
        EXPECT_EQ(criteria.fraDateiinhalt->Enabled(), c.contentEnabled) << c.box << c.on;
        EXPECT_EQ(criteria.chkIgnoreMP3Tags->isEnabled(), c.contentEnabled) << c.box << c.on;
        EXPECT_EQ(criteria.txtCompareBuffer[3]->isEnabled(), c.contentEnabled) << c.box << c.on;
        EXPECT_EQ(criteria.txtCompareBuffer[0]->isEnabled(), c.contentEnabled) << c.box << c.on;
        EXPECT_EQ(criteria.chkIgnoreChars->isEnabled(), c.ignoreCharsEnabled) << c.box << c.on;
    }
    EXPECT_FALSE(criteria.chkZeitstempelIgnorieren->isChecked()) << "cleared when no date is a criterion";
    EXPECT_FALSE(criteria.chkIgnoreMP3Tags->isChecked()) << "cleared while content is off";

    criteria.chkIgnoreChars->setChecked(true);
    EXPECT_TRUE(criteria.txtIgnoreChars->isEnabled());
    box(CriterionSize)->setChecked(true);
    EXPECT_FALSE(criteria.chkIgnoreChars->isChecked()) << "any criterion click clears it, the name staying checked";
    EXPECT_FALSE(criteria.txtIgnoreChars->isEnabled());
}

TEST_F(SearchCriteriaPageTest, ReadSizesAreCheckedWhenTheFocusLeavesAndAtStart)
{
    struct Case {
        QStringList before;
        int left;
        QStringList after;
    };
    // Field 1 also caps fields 0 and 2: leaving it at 5000 pulls both values of 10000 down to
    // 5000, while field 3 keeps its 100000. An empty, zero or negative size gives way to a
    // standard value, 50000 in field 0 and 500000 in field 1. Apart from the cap only the field
    // that is left is corrected, so in the fourth row the 0 in field 2 stays.
    const Case cases[] = {
        {{"10000", "5000", "10000", "100000"}, 1, {"5000", "5000", "5000", "100000"}},
        {{"10000", "", "10000", "100000"}, 1, {"10000", "500000", "10000", "100000"}},
        {{"0", "100000", "10000", "100000"}, 0, {"50000", "100000", "10000", "100000"}},
        {{"10000", "100000", "0", "0"}, 3, {"10000", "100000", "0", "100000"}},
        {{"10000", "100000", "200000", "1"}, 2, {"10000", "100000", "100000", "1"}},
        {{"-5", "100000", "10000", "100000"}, 0, {"50000", "100000", "10000", "100000"}},
        {{"10000", "99999999999", "10000", "100000"}, 1, {"10000", "9999999", "10000", "100000"}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k)
            criteria.txtCompareBuffer[size_t(k)]->setText(c.before[k]);
        criteria.txtCompareBuffer_Validate(c.left);
        QStringList after;
        for (QLineEdit* buffer : criteria.txtCompareBuffer)
            after << buffer->text();
        EXPECT_EQ(after, c.after) << c.before.join(u' ').toStdString();
    }
    criteria.txtCompareBuffer[2]->setText(QStringLiteral("0"));
    criteria.validateCompareBuffers();
    EXPECT_EQ(criteria.txtCompareBuffer[2]->text(), QStringLiteral("50000")) << "no read size of 0 reaches the search";

    // The read size fields are enabled only while content is a criterion, and a disabled field
    // takes no keys.
    box(CriterionContent)->setChecked(true);
    criteria.txtCompareBuffer[0]->clear();
    // The letter and the minus are refused, which leaves 12345678, and the eighth digit no longer
    // fits.
    QTest::keyClicks(criteria.txtCompareBuffer[0], QStringLiteral("12a3-45678"));
    EXPECT_EQ(criteria.txtCompareBuffer[0]->text(), QStringLiteral("1234567")) << "digits only, seven at most";
}

TEST_F(SearchCriteriaPageTest, TheSetUpComesBackInTheSettingsOrder)
{
    SetupSettings stored;
    // In the settings 1 means checked and 2 grey. Qt numbers them the other way round,
    // PartiallyChecked 1 and Checked 2, so the values have to be translated and not cast.
    stored.Search.Criteria = {1, 0, 0, 2, 0, 0, 0, 0};
    stored.Search.IgnoreCharsEnabled = true;
    stored.Search.IgnoreCharsText = QStringLiteral(" _");
    stored.Search.IgnoreMp3Tags = true;
    stored.Search.CompareBuffer[0] = QStringLiteral("4096");
    criteria.loadSetup(stored);
    EXPECT_EQ(box(CriterionContent)->checkState(), Qt::PartiallyChecked) << "a grey value stays grey";

    EXPECT_TRUE(criteria.chkIgnoreChars->isChecked()) << "set after the criteria, whose rules clear it";
    EXPECT_TRUE(criteria.txtIgnoreChars->isEnabled());
    SetupSettings written;
    criteria.storeSetup(written);
    EXPECT_EQ(written.Search.Criteria, stored.Search.Criteria);
    EXPECT_EQ(written.Search.IgnoreCharsText, QStringLiteral(" _"));
    EXPECT_TRUE(written.Search.IgnoreMp3Tags);
    EXPECT_EQ(written.Search.CompareBuffer, stored.Search.CompareBuffer);

    // In Qt's own tristate cycle three clicks would lead from grey back to grey; ending on checked
    // shows that the box leaves grey out.
    for (int click = 0; click < 3; ++click)
        box(CriterionContent)->click();
    EXPECT_EQ(box(CriterionContent)->checkState(), Qt::Checked) << "clicks never make it grey again";
}
