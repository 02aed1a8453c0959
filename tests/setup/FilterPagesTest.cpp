/*
 * Exercises the filter pages, the size filter frame and the main window's ways to add filters,
 * down to the settings file. SetUp installs prompts that return answer or chosen at once and log
 * the question in asked, so a test sets the reply, clicks and then reads the list. State enters a
 * page through loadSetup and leaves it through storeSetup. Tests of the saved settings close the
 * main window first, because closing writes them, and then read the file or open a second window
 * on it.
 */
#include "tests/setup/MainWindowFixture.h"

#include "controls/kxFrame/kxFrame.h"
#include "setup/FileFilterPage.h"
#include "setup/FolderFilterPage.h"
#include "setup/SearchOptionsPage.h"
#include "setup/SetupPrompts.h"
#include "setup/SizeFilterFrame.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace {

// The rules of the filter pages and of the size filters, on real widgets; the prompts answer from
// the test.
class FilterPagesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Logs title, prompt and proposal joined by bars and returns without waiting for a user.
        // The member answer is read at the time of the call, so a test can change it between two
        // clicks.
        Prompts().Input = [this](QWidget*, const QString& title, const QString& prompt, const QString& proposal) {
            asked << title + u'|' + prompt + u'|' + proposal;
            return answer;
        };
        // withFiles is logged as files or folders but does not filter the reply: chosen comes back
        // as it stands. A question for folders from /srv is logged as chooser|folders|/srv.
        Prompts().ChooseFilterPaths = [this](QWidget*, bool withFiles, const QString& startFolder) {
            asked << QStringLiteral("chooser|%1|%2").arg(withFiles ? "files" : "folders", startFolder);
            return chosen;
        };
    }
    void TearDown() override
    {
        // Both prompts hold a pointer to this fixture, which is destroyed after the test, so they
        // have to go before another test could call them.
        ResetPrompts();
        MainWindowFixture::TearDown();
    }

    // Gives the list in row order, one text per entry, with + for a checked entry and - for one in
    // another state. An unchecked entry a reads -a.
    static QStringList Entries(const FilterListPage& page)
    {
        QStringList entries;
        for (int row = 0; row < page.list->count(); ++row)
            entries << (page.list->item(row)->checkState() == Qt::Checked ? u'+' : u'-') + page.list->item(row)->text();
        return entries;
    }
    // Puts the texts into both filter lists, so a page of either kind can be loaded with them.
    // They go in unchecked, which tells them apart from entries added later, as those arrive
    // checked.
    static void Fill(FilterListPage& page, const QStringList& texts)
    {
        SetupSettings setup;
        for (const QString& text : texts) {
            setup.Search.FileFilter.Entries.push_back({text, false});
            setup.Search.FolderFilter.Entries.push_back({text, false});
        }
        page.loadSetup(setup);
    }

    // An empty optional stands for a cancelled prompt, a blank string for one that was confirmed
    // without text.
    std::optional<QString> answer;
    QStringList chosen;
    // Grows over the whole test, across pages and table rows, so a test clears it or compares only
    // the last question.
    QStringList asked;
};

TEST_F(FilterPagesTest, AddingTrimsRefusesDuplicatesInAnyCaseAndChecksTheNewEntry)
{
    struct Case {
        const char* name;
        QStringList listed;
        QString text;
        QStringList entries;
        QString writtenBack;
        QStringList shown;
    };
    const Case cases[] = {
        {"trimmed", {}, "  *.tmp \t", {"+*.tmp"}, "*.tmp", {}},
        {"other case", {"*.jpg"}, "*.JPG", {"-*.jpg"}, "*.JPG", {"Der Filter '*.JPG' ist schon vorhanden!"}},
        {"blank", {"a"}, "   ", {"-a"}, "", {}},
        {"appended last", {"b", "a"}, "c", {"-b", "-a", "+c"}, "c", {}},
    };
    for (const Case& c : cases) {
        // The list of messages belongs to the fixture and outlives the row, so the refusal in one
        // row would otherwise count in the next.
        messages.clear();
        FileFilterPage page;
        Fill(page, c.listed);
        // Passed by reference and trimmed in place: "  *.tmp \t" comes back as *.tmp. A blank text
        // comes back empty and leaves neither an entry nor a message.
        QString text = c.text;
        page.addFilter(text);
        EXPECT_EQ(Entries(page), c.entries) << c.name;
        EXPECT_EQ(text, c.writtenBack) << c.name;
        EXPECT_EQ(messages, c.shown) << c.name;
    }
}

TEST_F(FilterPagesTest, TypedAndChosenEntries)
{
    struct Case {
        const char* name;
        std::optional<QString> typed;
        QStringList entries;
    };
    const Case typedCases[] = {
        {"cancelled", std::nullopt, {"-a"}},
        {"blank", QStringLiteral("  "), {"-a"}},
        {"text", QStringLiteral(" *.bak "), {"-a", "+*.bak"}},
    };
    for (const Case& c : typedCases) {
        FolderFilterPage page;
        Fill(page, {"a"});
        answer = c.typed;
        // addButtons[1] asks for a typed text, while addButtons[0], used further down, opens the
        // chooser.
        page.addButtons[1]->click();
        EXPECT_EQ(Entries(page), c.entries) << c.name;
    }
    EXPECT_EQ(asked.last(), "Ordnerfilter hinzufügen|Bitte geben Sie einen Filtertext ein:|");

    // Three files chosen, one of them listed already: one message, the other two added.
    FileFilterPage files;
    Fill(files, {"/data/b.txt"});
    // The test for duplicates ignores case, so B.TXT meets the listed b.txt. That entry stays
    // unchecked, and the paths before and after it are added in the order chosen.
    chosen = {"/data/a.txt", "/data/B.TXT", "/data/c.txt"};
    messages.clear();
    files.addButtons[0]->click();
    EXPECT_EQ(asked.last(), "chooser|files|");
    EXPECT_EQ(Entries(files), (QStringList{"-/data/b.txt", "+/data/a.txt", "+/data/c.txt"}));
    EXPECT_EQ(messages, QStringList{"Der Filter '/data/B.TXT' ist schon vorhanden!"});
}

TEST_F(FilterPagesTest, EditingRemovingAndEmptying)
{
    struct Case {
        const char* name;
        int highlighted;
        std::optional<QString> typed;
        QStringList entries;
    };
    // Editing keeps the entry's place and check mark and does not test for duplicates.
    const Case edits[] = {
        {"none highlighted", -1, QStringLiteral("x"), {"+a", "-b"}},
        {"into another entry", 1, QStringLiteral(" a "), {"+a", "-a"}},
        {"in place", 0, QStringLiteral("c"), {"+c", "-b"}},
        {"blank answer", 0, QStringLiteral(" "), {"+a", "-b"}},
        {"cancelled", 0, std::nullopt, {"+a", "-b"}},
    };
    for (const Case& c : edits) {
        FileFilterPage page;
        SetupSettings setup;
        setup.Search.FileFilter.Entries = {{"a", true}, {"b", false}};
        page.loadSetup(setup);
        // Row -1 means no highlight, and the edit button then asks nothing. In row 1 the typed " a
        // " is trimmed and gives a second a, still unchecked like the b it replaces.
        page.list->setCurrentRow(c.highlighted);
        asked.clear();
        answer = c.typed;
        page.editButton->click();
        EXPECT_EQ(Entries(page), c.entries) << c.name;
        // The prompt text is empty here, hence the two bars, and the entry's present text is the
        // proposal.
        const QStringList proposed{"Filter bearbeiten||a", "Filter bearbeiten||b"};
        EXPECT_EQ(asked, c.highlighted < 0 ? QStringList{} : QStringList{proposed[c.highlighted]}) << c.name;
    }

    FolderFilterPage page;
    Fill(page, {"a", "b", "c"});
    // Emptying needs a highlighted row, although it then removes every row and not just that one.
    page.removeButtons[1]->click();
    EXPECT_EQ(page.list->count(), 3) << "no entry highlighted: nothing is emptied";
    page.list->setCurrentRow(1);
    QTest::keyClick(page.list, Qt::Key_Delete);
    EXPECT_EQ(Entries(page), (QStringList{"-a", "-c"}));
    // Delete took out b and left no highlight, so this click has nothing to remove. If the
    // highlight moved on to a neighbour, repeated clicks would eat up the list.
    page.removeButtons[0]->click();
    EXPECT_EQ(page.list->count(), 2) << "after a removal nothing is highlighted";
    page.list->setCurrentRow(0);
    page.removeButtons[1]->click();
    EXPECT_EQ(page.list->count(), 0);
}

TEST_F(FilterPagesTest, SubfolderOptionOnlyInIncludeMode)
{
    FolderFilterPage page;
    QCheckBox* subfolders = page.chkOptFilterOrdnerUnterordnerNichtFiltern;
    subfolders->setChecked(true);
    // Leaving include mode by a click drops the tick for good: the way back below enables the
    // option but finds it unticked.
    page.modeButtons[1]->click();
    EXPECT_FALSE(subfolders->isChecked());
    EXPECT_FALSE(subfolders->isEnabled());
    page.modeButtons[0]->click();
    EXPECT_TRUE(subfolders->isEnabled());
    EXPECT_FALSE(subfolders->isChecked());

    // A load sets the mode first and the stored option after it.
    SetupSettings setup;
    // Ticked and disabled is a state that clicks do not reach but a load does. Had the option gone
    // in first, setting the mode would have cleared it.
    setup.Search.FolderFilter.IncludeMode = false;
    setup.Search.FolderFilterKeepSubfolders = true;
    page.loadSetup(setup);
    EXPECT_FALSE(subfolders->isEnabled());
    EXPECT_TRUE(subfolders->isChecked());
}

// The enabling of the size controls: filter 1's check box leads, filter 2's follows it.
TEST_F(FilterPagesTest, SizeFilterCascade)
{
    // The first three flags say what is done, the last four what must result. They can differ: in
    // the row "off by a click" filter 2 is ticked on the way and must end up unticked.
    struct Case {
        const char* name;
        bool filter1, filter2;
        bool byUser;
        bool filter1Controls, check2Enabled, check2, filter2Controls;
    };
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
            // Both boxes are ticked first, then the unwanted one is unticked. Unticking filter 1
            // has to take filter 2 with it; a click on filter 2 after that would do nothing,
            // because its box is disabled.
            frame.chkOptFilterGröße->click();
            frame.chkOptFilterGröße2->click();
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
        // The casts give the braces a single element type, which the loop needs, as the controls
        // are of different classes.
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

TEST_F(FilterPagesTest, ComparisonsStayOppositeAndUnitsLimitTheDigits)
{
    SizeFilterFrame frame;
    EXPECT_EQ(frame.cboFilterGröße[0]->currentText(), "kleiner");
    EXPECT_EQ(frame.cboFilterGröße[1]->currentText(), "größer");
    struct Change {
        int combo, index;
        int first, second;
    };
    // The rows build on each other. Setting box 1 to index 0 pushes box 0 to 1, and setting box 0
    // to 0 pushes box 1 back to 1. The last two rows choose what is already set and must change
    // nothing.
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
    // The order counts, since the box carries its limit from row to row. MB allows three digits,
    // so 12345 becomes 123; KB raises the limit to five again but cannot bring the lost digits
    // back.
    const Unit units[] = {
        {"MB cuts", "12345", 2, "123", 3},
        {"back to KB keeps", "123", 1, "123", 5},
        {"Bytes", "99", 0, "99", 5},
    };
    QLineEdit* number = frame.txtFilterGröße[0];
    for (const Unit& c : units) {
        // The text goes in under the limit of the unit before, so that it is the change of unit
        // that cuts it.
        number->setText(c.before);
        frame.cboFilterGrößeTyp[0]->setCurrentIndex(c.unit);
        EXPECT_EQ(number->text(), c.after) << c.name;
        EXPECT_EQ(number->maxLength(), c.maxLength) << c.name;
    }
}

TEST_F(FilterPagesTest, NumberBoxesTakeDigitsOnly)
{
    SizeFilterFrame frame;
    // The number box is disabled until filter 1 is ticked, and a disabled box takes no keys.
    frame.chkOptFilterGröße->click();
    QLineEdit* number = frame.txtFilterGröße[0];
    struct Case {
        const char* name;
        QString typed;
        QString pasted;
        QString shown;
    };
    // Typed keys are judged one by one, so 4a2 leaves 42 and a sixth digit is dropped. Pasted text
    // is taken or refused as a whole: 1x leaves the box empty, not at 1.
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
TEST_F(FilterPagesTest, AStoredSizeTheBoxWouldNotTakeKeepsTheValue)
{
    struct Case {
        const char* name;
        QString stored;
        int unit;
        QString shown;
    };
    // A new box shows 0, and that is what a refused value leaves behind. 2048 has four digits
    // where MB allows three, so it is refused and not cut to 204. An empty text is accepted.
    const Case cases[] = {
        {"number", "500", 1, "500"},
        {"letters", "12ab", 0, "0"},
        {"negative", "-5", 0, "0"},
        {"too long for MB", "2048", 2, "0"},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases) {
        SizeFilterFrame frame;
        SetupSettings setup;
        setup.Search.SizeFilterLimit1 = {c.stored, c.unit};
        frame.loadSetup(setup);
        EXPECT_EQ(frame.txtFilterGröße[0]->text(), c.shown) << c.name;
        // A second setup, not the loaded one, receives the values, so the text compared can only
        // come from the box.
        SetupSettings stored;
        frame.storeSetup(stored);
        EXPECT_EQ(stored.Search.SizeFilterLimit1.Text, c.shown) << c.name;
    }
}

// The result window adds filters while the main window is hidden; they show when it returns and
// are saved with the settings.
TEST_F(FilterPagesTest, FiltersAddedWhileTheWindowIsHidden)
{
    frmMain* window = open(false);
    ASSERT_FALSE(window->isVisible());
    // The hooks write to their argument, so the texts need variables; the blanks around *.iso are
    // gone after the call.
    QString file = QStringLiteral(" *.iso ");
    QString folder = QStringLiteral("/srv/backup");
    MainWindow::Hooks()->FilterHinzufügen(file);
    MainWindow::Hooks()->FilterHinzufügenOrdner(folder);
    MainWindow::Hooks()->FilterHinzufügenOrdner(folder);
    EXPECT_EQ(file, "*.iso");
    EXPECT_EQ(messages, QStringList{"Der Filter '/srv/backup' ist schon vorhanden!"});
    window->close();
    EXPECT_EQ(setting("DupFilter", "F0"), "*.iso");
    EXPECT_EQ(setting("DupFilter", "C0"), "-1");
    EXPECT_EQ(setting("DupFilterOrdner", "F0"), "/srv/backup");
    EXPECT_EQ(setting("DupFilterOrdner", "F1"), "<none>");
}

TEST_F(FilterPagesTest, FolderFiltersFromTheChooserStartWhereAsked)
{
    frmMain* window = open(false);
    chosen = {"/srv/a", "/srv/b"};
    // The argument reaches the chooser as its start folder, and both paths it returns are added
    // checked.
    window->FilterAuswählenOrdner(QStringLiteral("/srv"));
    EXPECT_EQ(asked, QStringList{"chooser|folders|/srv"});
    auto* page = static_cast<FolderFilterPage*>(window->picOptionen[PageFolderFilter]);
    EXPECT_EQ(Entries(*page), (QStringList{"+/srv/a", "+/srv/b"}));
    // The page's own button passes no start folder. The chooser returns the same two paths again,
    // but only the question is compared.
    page->addButtons[0]->click();
    EXPECT_EQ(asked.last(), "chooser|folders|");
}

// Every control of the filter pages and of the size filters goes through the settings file and
// comes back.
TEST_F(FilterPagesTest, TheSettingsFileKeepsEveryControl)
{
    // This window is changed by its controls and closed; a second one then has to show the same
    // state from the file alone.
    frmMain* window = open(false);
    auto* files = static_cast<FileFilterPage*>(window->picOptionen[PageFileFilter]);
    auto* folders = static_cast<FolderFilterPage*>(window->picOptionen[PageFolderFilter]);
    SizeFilterFrame* sizes = static_cast<SearchOptionsPage*>(window->picOptionen[PageSearchOptions])->sizeFilters;
    // addFilter needs a string it can write to, so the literals pass through this variable.
    QString text = QStringLiteral("*.tmp");
    files->addFilter(text);
    text = QStringLiteral("thumbs.db");
    files->addFilter(text);
    // One entry is left checked and one not, so a check mark restored to the wrong row would show.
    files->list->item(1)->setCheckState(Qt::Unchecked);
    files->useFrame->SetValue(0);
    files->modeButtons[1]->click();
    files->wildcardsAsText->click();
    files->caseSensitive->click();
    files->chkOptFilterHardlinksIgnorieren->click();
    text = QStringLiteral("/srv");
    folders->addFilter(text);
    folders->chkOptFilterOrdnerUnterordnerNichtFiltern->click();
    folders->caseSensitive->click();
    sizes->chkNullByte->click();
    // Filter 1 has to be ticked first, because filter 2's box does not take a click before that.
    sizes->chkOptFilterGröße->click();
    sizes->chkOptFilterGröße2->click();
    // This also turns filter 2's comparison to index 0, which is the value expected for
    // SizeFilterRelation2 at the end.
    sizes->cboFilterGröße[0]->setCurrentIndex(1);
    sizes->txtFilterGröße[0]->setText(QStringLiteral("7"));
    sizes->cboFilterGrößeTyp[0]->setCurrentIndex(2);
    sizes->txtFilterGröße[1]->setText(QStringLiteral("900"));
    sizes->cboFilterGrößeTyp[1]->setCurrentIndex(1);
    window->close();
    // Lets events still pending after the close run before the next window opens.
    QApplication::processEvents();

    frmMain* again = open(false);
    // Filled from the controls of the second window, page by page, so a value that was not
    // restored shows up as a wrong one here.
    SetupSettings loaded;
    for (OptionPageWidget* page : again->picOptionen)
        page->storeSetup(loaded);
    const SearchSetup& s = loaded.Search;
    EXPECT_FALSE(s.FileFilter.Use);
    // Ends the test on a wrong count, because the lines after it index the entries.
    ASSERT_EQ(s.FileFilter.Entries.size(), 2u);
    EXPECT_EQ(s.FileFilter.Entries[0].Text, "*.tmp");
    EXPECT_TRUE(s.FileFilter.Entries[0].Checked);
    EXPECT_FALSE(s.FileFilter.Entries[1].Checked);
    EXPECT_FALSE(s.FileFilter.IncludeMode);
    EXPECT_TRUE(s.FileFilter.WildcardsAsText && s.FileFilter.CaseSensitive && s.IgnoreHardlinks);
    // Use and IncludeMode were left alone on the folder page but switched off on the file page, so
    // they show that the two pages are stored apart. WildcardsAsText below checks the same the
    // other way round.
    EXPECT_TRUE(s.FolderFilter.Use && s.FolderFilter.IncludeMode && s.FolderFilter.CaseSensitive);
    EXPECT_FALSE(s.FolderFilter.WildcardsAsText);
    EXPECT_TRUE(s.FolderFilterKeepSubfolders);
    EXPECT_TRUE(s.SkipEmptyFiles && s.SizeFilterEnabled && s.SizeFilterEnabled2);
    EXPECT_EQ(s.SizeFilterRelation, 1);
    // The second relation lies in SetupSettings itself, while the first one belongs to its Search
    // part.
    EXPECT_EQ(loaded.SizeFilterRelation2, 0);
    EXPECT_EQ(s.SizeFilterLimit1.Text, "7");
    EXPECT_EQ(s.SizeFilterLimit1.UnitIndex, 2);
    EXPECT_EQ(s.SizeFilterLimit2.Text, "900");
    EXPECT_EQ(s.SizeFilterLimit2.UnitIndex, 1);
}

}  // namespace
