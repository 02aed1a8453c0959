/*
 * Builds the real command bars in a bare main window, opens the shortcut editor on them and checks
 * its rows, its key handling and what its OK writes. The editor takes stored keys from the
 * settings and captions from the bars, so both the settings and the language have to be in place
 * before it or the bars are made. Key presses are passed straight to the editor's handler, which
 * works on the current row and returns whether it took the key.
 */
#include "commands/ResultCommandBars.h"
#include "core/IniFile.h"
#include "core/ProcessState.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBars.h"
#include "results/ui/frmShortcuts.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestLanguage.h"
#include "tests/support/TextFit.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {

class frmShortcutsTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        SetUpBars();
    }

    // The captions are made in the language of the moment.
    void SetUpBars()
    {
        bars->setObjectName(QStringLiteral("cbrMain"));
        // The main window takes ownership of the central widget, so nothing here deletes it.
        window.setCentralWidget(new QWidget);
        commands.Init_Commandbar();
    }

    std::unique_ptr<frmShortcuts> Open() { return std::make_unique<frmShortcuts>(*bars); }

    // Compares the whole list of ids, so "207,23," finds a row that stands for both commands and
    // "207," alone would not. Gives null when no row has exactly that list.
    static QTreeWidgetItem* RowOf(frmShortcuts& editor, const QString& ids)
    {
        for (int i = 0; i < editor.tvwPV->topLevelItemCount(); ++i)
            if (frmShortcuts::RowIds(*editor.tvwPV->topLevelItem(i)) == ids)
                return editor.tvwPV->topLevelItem(i);
        return nullptr;
    }

    QMainWindow window;
    // The members are initialised in this order: the bars need the window's address, and the
    // commands below need the bars and the three values.
    CommandBars* bars = new CommandBars(&window);
    OleColor colour = 0;
    QString format;
    bool bold = false;
    ResultCommandBars commands{*bars, {colour, format, bold}};
};

TEST_F(frmShortcutsTest, OneRowPerCaptionWithTheStoredKey)
{
    modMain::StoreSettings(QStringLiteral("Shortcuts"), QStringLiteral("ID0"), QStringLiteral("207,23,"));
    modMain::StoreSettings(QStringLiteral("Shortcuts"), QStringLiteral("Key0"), QStringLiteral("Ctrl+D"));
    // This entry has no check of its own; it lies next to the valid one while the others are
    // checked.
    modMain::StoreSettings(QStringLiteral("Shortcuts"), QStringLiteral("ID1"), QStringLiteral("999,"));
    modMain::StoreSettings(QStringLiteral("Shortcuts"), QStringLiteral("Key1"), QStringLiteral("F9"));
    auto editor = Open();
    QTreeWidgetItem* fileManager = RowOf(*editor, QStringLiteral("207,23,"));
    ASSERT_NE(fileManager, nullptr);
    EXPECT_TRUE(fileManager->text(1).startsWith(QStringLiteral("Dateimanager"))) << fileManager->text(1).toStdString();
    EXPECT_EQ(fileManager->text(0), QStringLiteral("Ctrl+D"));
    EXPECT_NE(RowOf(*editor, QStringLiteral("202,")), nullptr) << "the tool bar's 2 is found in 202,";
    QSet<QString> captions;
    for (int i = 0; i < editor->tvwPV->topLevelItemCount(); ++i) {
        // Case is folded, so captions that differ only in upper and lower case count as the same
        // and would fail as a second row.
        const QString caption = editor->tvwPV->topLevelItem(i)->text(1).toCaseFolded();
        EXPECT_FALSE(captions.contains(caption)) << caption.toStdString();
        captions.insert(caption);
    }
}

// The editor in German (7) and English (9); the picture goes to $ZORVEX_SCREENSHOT_DIR when it is set.
class frmShortcutsLookTest : public frmShortcutsTest, public testing::WithParamInterface<int16_t> {
protected:
    void SetUp() override
    {
        // Calls the base of the base on purpose: frmShortcutsTest::SetUp would make the bars, and
        // with them the captions, before the language is chosen.
        CoreFixture::SetUp();
        ASSERT_TRUE(UseLanguage(GetParam()));
        SetUpBars();
    }
    void TearDown() override
    {
        z_Translate::Exit_Sprache();
        frmShortcutsTest::TearDown();
    }
};

TEST_P(frmShortcutsLookTest, ShowsEveryTextWhole)
{
    auto editor = Open();
    editor->show();
    QApplication::processEvents();
    EXPECT_EQ(ClippedTexts(editor.get()), QStringList{});
    if (const QString folder = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(editor->grab().save(QStringLiteral("%1/frmShortcuts-%2.png").arg(folder).arg(GetParam())));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, frmShortcutsLookTest,
                         testing::Values(z_Translate::LangGerman, z_Translate::LangEnglish));

TEST_F(frmShortcutsTest, KeysAreGivenClearedAndRefusedTwice)
{
    auto editor = Open();
    QTreeWidgetItem* first = editor->tvwPV->topLevelItem(0);
    QTreeWidgetItem* second = editor->tvwPV->topLevelItem(1);
    editor->tvwPV->setCurrentItem(first);
    EXPECT_TRUE(editor->tvwPV_KeyDown(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(first->text(0), QStringLiteral("Ctrl+Shift+F5"));
    // The key already belongs to this very row, so it is accepted again without the warning that
    // another row gets.
    EXPECT_TRUE(editor->tvwPV_KeyDown(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier)) << "same row";
    EXPECT_EQ(first->text(0), QStringLiteral("Ctrl+Shift+F5"));

    editor->tvwPV->setCurrentItem(second);
    bool warned = false;
    // Queued before the key press, because the warning box blocks that call; the timer fires
    // inside the box's loop and closes it. Without a box the flag stays false and the test fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            warned = true;
            box->close();
        }
    });
    editor->tvwPV_KeyDown(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(warned);
    // The refused key leaves the second row empty, and the first row keeps it.
    EXPECT_EQ(second->text(0), QString());

    // False means the key was not taken: F1 and Up without modifiers cannot become shortcuts here.
    EXPECT_FALSE(editor->tvwPV_KeyDown(Qt::Key_F1, {}));
    EXPECT_FALSE(editor->tvwPV_KeyDown(Qt::Key_Up, {}));
    EXPECT_TRUE(editor->tvwPV_KeyDown(Qt::Key_Delete, {}));
    EXPECT_EQ(second->text(0), QStringLiteral("Del")) << "Del is a key of a row without one";
    // Delete has three meanings: alone it becomes the key of an empty row, with Shift it clears
    // the current row, with Ctrl it clears all rows.
    EXPECT_TRUE(editor->tvwPV_KeyDown(Qt::Key_Delete, Qt::ShiftModifier));
    EXPECT_EQ(second->text(0), QString()) << "and clears a row's key";
    EXPECT_EQ(first->text(0), QStringLiteral("Ctrl+Shift+F5"));
    // Written directly into the cell, so that two rows hold a key when Ctrl+Delete has to clear
    // both.
    second->setText(0, QStringLiteral("Q"));
    EXPECT_TRUE(editor->tvwPV_KeyDown(Qt::Key_Delete, Qt::ControlModifier));
    EXPECT_EQ(first->text(0), QString());
    EXPECT_EQ(second->text(0), QString());
}

TEST_F(frmShortcutsTest, OkWritesTheRowsWithKeysFromZeroInTheirOrder)
{
    // An old entry with a high number, to show that saving does not just overwrite the first
    // numbers and leave the rest.
    modMain::StoreSettings(QStringLiteral("Shortcuts"), QStringLiteral("ID5"), QStringLiteral("1,"));
    auto editor = Open();
    // Row 3 is filled before row 1, yet row 1 has to come out as Key0 and row 3 as Key1: the
    // numbers follow the rows, not the order of entry, and rows without a key use none up.
    editor->tvwPV->topLevelItem(3)->setText(0, QStringLiteral("F3"));
    editor->tvwPV->topLevelItem(1)->setText(0, QStringLiteral("F2"));
    editor->cmdMain_Click(0);
    // Loaded afresh from the file, so the checks see what was really written.
    const std::optional<IniFile> saved = IniFile::Load(Process().SettingsFilePath);
    const QString section = QStringLiteral("Shortcuts");
    EXPECT_EQ(saved->Value(section, QStringLiteral("Key0")), QStringLiteral("F2"));
    EXPECT_EQ(saved->Value(section, QStringLiteral("ID0")), frmShortcuts::RowIds(*editor->tvwPV->topLevelItem(1)));
    EXPECT_EQ(saved->Value(section, QStringLiteral("Key1")), QStringLiteral("F3"));
    EXPECT_FALSE(saved->Value(section, QStringLiteral("ID2")));
    EXPECT_FALSE(saved->Value(section, QStringLiteral("ID5"))) << "the section is rewritten";
    EXPECT_TRUE(saved->Value(QStringLiteral("Form"), QStringLiteral("WidthSC")));
}

}  // namespace
