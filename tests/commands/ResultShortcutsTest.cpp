/*
 * Follows a shortcut from key press to command: key and modifiers become a text, texts are stored
 * with id lists as numbered pairs in the settings file, and loaded pairs become key bindings on
 * the command bars. The fixture's tests write the section through Store and read the same file
 * back. The last test goes from stored entries to a key click in an active window.
 */
#include "commands/ResultCommandBars.h"
#include "commands/ResultShortcuts.h"
#include "commands/ShortcutKeys.h"
#include "core/IniFile.h"
#include "core/ProcessState.h"
#include "core/modMain.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

namespace {

using ShortcutKeys::KeySequence;
using ShortcutKeys::ShortcutKeyText;

TEST(ShortcutKeysTest, KeyPressesGiveTheirTextsAndTextsTheirKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;  // "" refused
    };
    // Modifiers come out in the order Ctrl, Alt, Shift however they were combined. The keypad
    // modifier changes the key's name: Key_3 gives "3", but "NUM 3" on the keypad.
    const Case cases[] = {
        {Qt::Key_Q, {}, "Q"},
        {Qt::Key_D, Qt::ControlModifier, "Ctrl+D"},
        {Qt::Key_F5, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, "Ctrl+Alt+Shift+F5"},
        {Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier, "Ctrl+Shift+F5"},
        {Qt::Key_3, {}, "3"},
        {Qt::Key_3, Qt::KeypadModifier | Qt::ShiftModifier, "Shift+NUM 3"},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "Num *"},
        {Qt::Key_Comma, Qt::KeypadModifier, "Separator"},
        {Qt::Key_Delete, Qt::AltModifier, "Alt+Del"},
        {Qt::Key_Printer, {}, "Print"},
        {Qt::Key_F16, {}, "F16"},
        {Qt::Key_ScrollLock, {}, "Scrl Lock"},
        {Qt::Key_F1, {}, ""},
        {Qt::Key_Left, {}, ""},
        {Qt::Key_Tab, {}, ""},
        {Qt::Key_Escape, {}, ""},
        {Qt::Key_Control, Qt::ControlModifier, ""},
        {Qt::Key_Print, {}, ""},
        {Qt::Key_Asterisk, {}, ""},
    };
    for (const Case& c : cases) {
        const QString text = ShortcutKeyText(c.key, c.modifiers);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.text;
        // A refused press has no text to turn back into a key, so the return trip is checked for
        // accepted presses alone.
        if (text.isEmpty())
            continue;
        const QKeySequence sequence = KeySequence(text);
        ASSERT_EQ(sequence.count(), 1) << c.text;
        EXPECT_EQ(sequence[0].key(), c.key) << c.text;
        EXPECT_EQ(sequence[0].keyboardModifiers(), c.modifiers) << c.text;
    }
    // Texts must match exactly: F02 has a padding zero, Alt+Ctrl stands in the wrong order, and
    // Num 3 differs from the accepted NUM 3 just in case.
    for (const char* refused : {"F1", "F17", "F02", "Shift+", "Alt+Ctrl+D", "Num 3", "q", "Strg+D", ""})
        EXPECT_TRUE(KeySequence(QString::fromLatin1(refused)).isEmpty()) << refused;
}

class ResultShortcutsTest : public CoreFixture {
protected:
    void Store(const QList<std::pair<QString, QString>>& values)
    {
        for (const auto& [key, value] : values)
            modMain::StoreSettings(QStringLiteral("Shortcuts"), key, value);
    }
    std::vector<ShortcutPair> Pairs()
    {
        return ResultShortcuts::ReadPairs(*IniFile::Load(Process().SettingsFilePath));
    }
};

TEST_F(ResultShortcutsTest, PairsStopAtTheFirstGapAndSkipWhatIsNoId)
{
    EXPECT_TRUE(Pairs().empty()) << "no section";
    // Number 1 is missing, so reading ends after pair 0 and the F5 pair at number 2 is not
    // returned.
    Store({{"ID0", "207,23,"}, {"Key0", "Ctrl+D"}, {"ID2", "11,"}, {"Key2", "F5"}});
    const std::vector<ShortcutPair> pairs = Pairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].Ids, QStringLiteral("207,23,"));
    EXPECT_EQ(ResultShortcuts::IdsOf(QStringLiteral("207,x,23,,")), (std::vector<int>{207, 23}));

    // The pair with an empty key is dropped and the next one moves up to number 1. The ID2 stored
    // above must go as well, or a later read would take it for a third pair.
    ASSERT_TRUE(ResultShortcuts::SavePairs({{"202,", "F9"}, {"11,", ""}, {"207,23,", "Ctrl+D"}}));
    const std::optional<IniFile> saved = IniFile::Load(Process().SettingsFilePath);
    EXPECT_EQ(saved->Value(QStringLiteral("Shortcuts"), QStringLiteral("ID1")), QStringLiteral("207,23,"));
    EXPECT_EQ(saved->Value(QStringLiteral("Shortcuts"), QStringLiteral("Key1")), QStringLiteral("Ctrl+D"));
    EXPECT_FALSE(saved->Value(QStringLiteral("Shortcuts"), QStringLiteral("ID2"))) << "numbered without gaps";
}

TEST_F(ResultShortcutsTest, OneKeyForTwoIdsRunsTheCommandOnce)
{
    // "bad" is no number, so the second pair binds F5 to 11 alone.
    Store({{"ID0", "207,23,"}, {"Key0", "Ctrl+D"}, {"ID1", "bad,11,"}, {"Key1", "F5"}});
    QMainWindow window;
    auto* bars = new CommandBars(&window);
    bars->setObjectName(QStringLiteral("cbrMain"));
    window.setCentralWidget(new QWidget);
    OleColor colour = 0;
    QString format;
    bool bold = false;
    ResultCommandBars commands(*bars, {colour, format, bold});
    commands.Init_Commandbar();
    ResultShortcuts::LoadShortcuts(*bars);
    EXPECT_EQ(bars->keyBinding(QKeySequence(QStringLiteral("Ctrl+D"))), (QList<int>{207, 23}));
    EXPECT_EQ(bars->keyBinding(QKeySequence(Qt::Key_F5)), QList<int>{11});

    QList<int> executed;
    QObject::connect(bars, &CommandBars::executed, [&](CommandControl* control) { executed << control->id(); });
    window.show();
    window.activateWindow();
    // Qt matches shortcuts in the active window, so a click sent before activation could trigger
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    // Ctrl+D is bound to two ids, yet one command runs; which of the two is left open.
    ASSERT_EQ(executed.size(), 1);
    EXPECT_TRUE(executed[0] == 207 || executed[0] == 23);
}

}  // namespace
