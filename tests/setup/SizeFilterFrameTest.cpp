/*
 * Checks the rules that link the size filter widgets, on a SizeFilterFrame or SearchOptionsPage
 * that the tests build for themselves. Input goes in through clicks, keys, index changes or
 * loadSetup, and the result is read from the widgets or from what storeSetup writes. Index 0 of
 * the widget arrays belongs to filter 1 and index 1 to filter 2. The rules lean on each other: the
 * unit sets how many digits a box holds, and a stored value that breaks this limit is refused on
 * loading.
 */
#include "tests/setup/MainWindowFixture.h"

#include "setup/SearchOptionsPage.h"
#include "setup/SizeFilterFrame.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The rules of the size filters on real widgets.
using SizeFilterFrameTest = MainWindowFixture;

// The enabling of the size controls: filter 1's check box leads, filter 2's follows it.
TEST_F(SizeFilterFrameTest, SizeFilterCascade)
{
    // The first two flags say which boxes the case wants checked, byUser picks clicks or loadSetup
    // as the way there, and the last four are the expected result.
    struct Case {
        const char* name;
        bool filter1, filter2;
        bool byUser;
        bool filter1Controls, check2Enabled, check2, filter2Controls;
    };
    // "off by a click" wants filter 2 on and still expects it unchecked: switching filter 1 off
    // must both disable and clear the second box.
    const Case cases[] = {
        {"both on by clicks", true, true, true, true, true, true, true},
        {"both on by a load", true, true, false, true, true, true, true},
        {"only filter 1", true, false, true, true, true, false, false},
        {"off by a click", false, true, true, false, false, false, false},
        {"off by a load", false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SizeFilterFrame frame;
        if (c.byUser) {
            // Filter 1 is clicked first because click() does nothing on a disabled button. Both
            // boxes are now on, whatever the case wants in the end.
            frame.chkOptFilterGröße->click();
            frame.chkOptFilterGröße2->click();
            // One click at most takes a box back. With filter 1 off the second box is left alone,
            // so that the frame itself has to clear it.
            if (!c.filter1)
                frame.chkOptFilterGröße->click();
            else if (!c.filter2)
                frame.chkOptFilterGröße2->click();
        } else {
            SetupSettings setup;
            setup.Search.SizeFilterEnabled = c.filter1;
            setup.Search.SizeFilterEnabled2 = c.filter2;
            frame.loadSetup(setup);
        }
        // The casts give the braced list one element type; combo boxes and line edits would not
        // deduce to a common one.
        for (QWidget* control : {static_cast<QWidget*>(frame.cboFilterGröße[0]),
                                 static_cast<QWidget*>(frame.txtFilterGröße[0]),
                                 static_cast<QWidget*>(frame.cboFilterGrößeTyp[0])})
            EXPECT_EQ(control->isEnabled(), c.filter1Controls) << c.name << " " << control->objectName().toStdString();
        EXPECT_EQ(frame.chkOptFilterGröße2->isEnabled(), c.check2Enabled) << c.name;
        EXPECT_EQ(frame.chkOptFilterGröße2->isChecked(), c.check2) << c.name;
        for (QWidget* control : {static_cast<QWidget*>(frame.cboFilterGröße[1]),
                                 static_cast<QWidget*>(frame.txtFilterGröße[1]),
                                 static_cast<QWidget*>(frame.cboFilterGrößeTyp[1])})
            EXPECT_EQ(control->isEnabled(), c.filter2Controls) << c.name << " " << control->objectName().toStdString();
    }
}

TEST_F(SizeFilterFrameTest, ComparisonsStayOppositeAndUnitsLimitTheDigits)
{
    SizeFilterFrame frame;
    EXPECT_EQ(frame.cboFilterGröße[0]->currentText(), "kleiner");
    EXPECT_EQ(frame.cboFilterGröße[1]->currentText(), "größer");
    struct Change {
        int combo, index;
        int first, second;
    };
    // Setting the second combo to 0 pushes the first to 1, and setting the first to 0 pushes the
    // second back to 1. The last two changes choose an index that is already current and must
    // leave both as they are.
    const Change changes[] = {{1, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 0, 1}};
    for (const Change& c : changes) {
        frame.cboFilterGröße[size_t(c.combo)]->setCurrentIndex(c.index);
        EXPECT_EQ(frame.cboFilterGröße[0]->currentIndex(), c.first);
        EXPECT_EQ(frame.cboFilterGröße[1]->currentIndex(), c.second);
    }

    struct Unit {
        const char* name;
        QString before;
        int unit;
        QString after;
        int maxLength;
    };
    // The rows run on one box, so each starts with the unit the row before left. MB allows three
    // digits and cuts "12345" to "123"; KB allows five again but does not bring the lost digits
    // back.
    const Unit units[] = {
        {"MB cuts", "12345", 2, "123", 3},
        {"back to KB keeps", "123", 1, "123", 5},
        {"Bytes", "99", 0, "99", 5},
    };
    QLineEdit* number = frame.txtFilterGröße[0];
    for (const Unit& c : units) {
        number->setText(c.before);
        frame.cboFilterGrößeTyp[0]->setCurrentIndex(c.unit);
        EXPECT_EQ(number->text(), c.after) << c.name;
        EXPECT_EQ(number->maxLength(), c.maxLength) << c.name;
    }
}

TEST_F(SizeFilterFrameTest, NumberBoxesTakeDigitsOnly)
{
    SizeFilterFrame frame;
    // A disabled line edit takes no keys, so the filter has to be on first.
    frame.chkOptFilterGröße->click();
    QLineEdit* number = frame.txtFilterGröße[0];
    struct Case {
        const char* name;
        QString typed;
        QString pasted;
        QString shown;
    };
    // Typing drops wrong characters one by one, so "4a2" becomes "42" and the sixth digit of
    // "123456" is lost. A paste is taken or refused as a whole: "1x" leaves the box empty instead
    // of leaving "1".
    const Case cases[] = {
        {"digits", "42", "", "42"},
        {"letter", "4a2", "", "42"},
        {"minus", "-7", "", "7"},
        {"six digits", "123456", "", "12345"},
        {"pasted text", "", "1x", ""},
        {"pasted digits", "", "31", "31"},
    };
    for (const Case& c : cases) {
        number->clear();
        number->setFocus();
        QTest::keyClicks(number, c.typed);
        if (!c.pasted.isEmpty()) {
            QApplication::clipboard()->setText(c.pasted);
            number->paste();
        }
        EXPECT_EQ(number->text(), c.shown) << c.name;
    }
}

// Values from a settings file that the boxes would not take as typed are refused; the box keeps its
// value, so what is saved next can be read again.
TEST_F(SizeFilterFrameTest, AStoredSizeTheBoxWouldNotTakeKeepsTheValue)
{
    struct Case {
        const char* name;
        QString stored;
        int unit;
        QString shown;
    };
    // "0" is the text a new frame starts with, so it shows that the stored value was refused.
    // "2048" has one digit too many for MB, while an empty text is accepted and shown.
    const Case cases[] = {
        {"number", "500", 1, "500"},
        {"letters", "12ab", 0, "0"},
        {"negative", "-5", 0, "0"},
        {"too long for MB", "2048", 2, "0"},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases) {
        // A new frame for each case keeps a value accepted earlier from passing as the kept one.
        SizeFilterFrame frame;
        SetupSettings setup;
        setup.Search.SizeFilterLimit1 = {c.stored, c.unit};
        frame.loadSetup(setup);
        EXPECT_EQ(frame.txtFilterGröße[0]->text(), c.shown) << c.name;
        // Storing into separate settings makes sure the text comes from the box and not from the
        // refused value in setup.
        SetupSettings stored;
        frame.storeSetup(stored);
        EXPECT_EQ(stored.Search.SizeFilterLimit1.Text, c.shown) << c.name;
    }
}
// The archive limit's boxes follow the same rule, starting at "20" "MB".
TEST_F(SizeFilterFrameTest, TheArchiveLimitFollowsTheUnitRule)
{
    SearchOptionsPage page;
    QLineEdit* number = page.txtFilterGröße2;
    EXPECT_EQ(number->text(), "20");
    EXPECT_EQ(number->maxLength(), 3);
    // Unit 1 makes room for five digits; going back to unit 2 then has something to cut.
    page.cboFilterGrößeTyp2->setCurrentIndex(1);
    number->setText(QStringLiteral("12345"));
    page.cboFilterGrößeTyp2->setCurrentIndex(2);
    EXPECT_EQ(number->text(), "123");

    SetupSettings setup;
    // The refused "4000" is not shortened to "400"; the box still holds "123" from the unit change
    // above.
    setup.Search.ExtractSizeLimit = {QStringLiteral("4000"), 2};
    page.loadSetup(setup);
    EXPECT_EQ(number->text(), "123") << "four digits do not fit a size in MB";
    setup.Search.ExtractSizeLimit = {QStringLiteral("999"), 2};
    page.loadSetup(setup);
    EXPECT_EQ(number->text(), "999");
}

}  // namespace
