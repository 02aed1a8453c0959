/*
 * Drives the file and folder filter pages as single widgets, and once inside the main window, and
 * compares their lists after the actions. A test sets answer or chosen first and then clicks; the
 * page gets that value in place of a dialog, while asked and messages record what it asked and
 * showed. Lists are compared as text, with + before a checked entry and - before an unchecked one.
 * The records last for a whole test, so the tests clear them or look at the last one.
 */
#include "tests/setup/FilterPromptsFixture.h"

#include "setup/FileFilterPage.h"
#include "setup/FolderFilterPage.h"
#include "setup/SourceFolderPage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The rules of the filter pages.
using FilterListPageTest = FilterPromptsFixture;

TEST_F(FilterListPageTest, AddingTrimsRefusesDuplicatesInAnyCaseAndChecksTheNewEntry)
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
        messages.clear();
        FileFilterPage page;
        Fill(page, c.listed);
        // addFilter writes the trimmed text back into its argument, so it needs a copy of the
        // row's text. The refused *.JPG is written back too, while the listed *.jpg stays
        // unchecked.
        QString text = c.text;
        page.addFilter(text);
        EXPECT_EQ(Entries(page), c.entries) << c.name;
        EXPECT_EQ(text, c.writtenBack) << c.name;
        EXPECT_EQ(messages, c.shown) << c.name;
    }
}

TEST_F(FilterListPageTest, TypedAndChosenEntries)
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
        // The answer has to be in place before the click, because the prompt returns it at once.
        // Neither a cancelled prompt nor a blank text changes the list.
        answer = c.typed;
        page.addButtons[1]->click();
        EXPECT_EQ(Entries(page), c.entries) << c.name;
    }
    EXPECT_EQ(asked.last(), "Ordnerfilter hinzufügen|Bitte geben Sie einen Filtertext ein:|");

    // Three files chosen, one of them listed already: one message, the other two added.
    FileFilterPage files;
    Fill(files, {"/data/b.txt"});
    // /data/B.TXT differs from the listed entry in case alone and is refused, which does not stop
    // c.txt after it from being added.
    chosen = {"/data/a.txt", "/data/B.TXT", "/data/c.txt"};
    messages.clear();
    files.addButtons[0]->click();
    EXPECT_EQ(asked.last(), "chooser|files|");
    EXPECT_EQ(Entries(files), (QStringList{"-/data/b.txt", "+/data/a.txt", "+/data/c.txt"}));
    EXPECT_EQ(messages, QStringList{"Der Filter '/data/B.TXT' ist schon vorhanden!"});
}

TEST_F(FilterListPageTest, EditingRemovingAndEmptying)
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
        page.list->setCurrentRow(c.highlighted);
        asked.clear();
        answer = c.typed;
        page.editButton->click();
        EXPECT_EQ(Entries(page), c.entries) << c.name;
        const QStringList proposed{"Filter bearbeiten||a", "Filter bearbeiten||b"};
        // Without a highlighted row no question is asked. The test for a negative row also keeps
        // proposed from being indexed with -1.
        EXPECT_EQ(asked, c.highlighted < 0 ? QStringList{} : QStringList{proposed[c.highlighted]}) << c.name;
    }

    FolderFilterPage page;
    Fill(page, {"a", "b", "c"});
    // removeButtons[1] empties the whole list but needs a highlighted row; removeButtons[0]
    // removes that row alone. Delete on row 1 takes out b and leaves no highlight, so the click
    // after it changes nothing.
    page.removeButtons[1]->click();
    EXPECT_EQ(page.list->count(), 3) << "no entry highlighted: nothing is emptied";
    page.list->setCurrentRow(1);
    QTest::keyClick(page.list, Qt::Key_Delete);
    EXPECT_EQ(Entries(page), (QStringList{"-a", "-c"}));
    page.removeButtons[0]->click();
    EXPECT_EQ(page.list->count(), 2) << "after a removal nothing is highlighted";
    page.list->setCurrentRow(0);
    page.removeButtons[1]->click();
    EXPECT_EQ(page.list->count(), 0);
}

TEST_F(FilterListPageTest, SubfolderOptionOnlyInIncludeMode)
{
    FolderFilterPage page;
    QCheckBox* subfolders = page.chkOptFilterOrdnerUnterordnerNichtFiltern;
    subfolders->setChecked(true);
    // modeButtons[1] leaves include mode, which unticks and disables the option. Going back
    // enables it again but does not restore the tick.
    page.modeButtons[1]->click();
    EXPECT_FALSE(subfolders->isChecked());
    EXPECT_FALSE(subfolders->isEnabled());
    page.modeButtons[0]->click();
    EXPECT_TRUE(subfolders->isEnabled());
    EXPECT_FALSE(subfolders->isChecked());

    // A load sets the mode first and the stored option after it.
    SetupSettings setup;
    // With the two steps swapped, leaving include mode would clear the stored tick. After a load
    // the option can therefore be ticked and disabled at once.
    setup.Search.FolderFilter.IncludeMode = false;
    setup.Search.FolderFilterKeepSubfolders = true;
    page.loadSetup(setup);
    EXPECT_FALSE(subfolders->isEnabled());
    EXPECT_TRUE(subfolders->isChecked());
}

// The folder grid's menu shows the folder filter page and starts the chooser at the highlighted row.
TEST_F(FilterListPageTest, TheFolderGridsMenuChoosesFolderFilters)
{
    frmMain* window = open();
    // The added folder is the highlighted row when the menu is called, so its path becomes the
    // chooser's start folder. The path chosen there ends up as a checked entry.
    window->sourceFolderPage()->Ordner_Add(folder.path(), false, QString(), true);
    chosen = {folder.filePath("a")};
    window->sourceFolderPage()->mnOrdnerFilterOrdner_Click();
    EXPECT_EQ(window->currentPage(), PageFolderFilter);
    EXPECT_EQ(asked, QStringList{"chooser|folders|" + folder.path()});
    EXPECT_EQ(Entries(*static_cast<FolderFilterPage*>(window->picOptionen[PageFolderFilter])),
              QStringList{"+" + folder.filePath("a")});
}

}  // namespace
