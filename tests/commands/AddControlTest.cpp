/*
 * Checks how a single menu or tool bar control is made from its caption, tip text, key and
 * picture, and the caption table that feeds the builders. Controls are added to bars of one
 * CommandBars object, which finds them again by id and holds the key bindings for the window.
 * Errors that the code reports are collected in a list by the base fixture, so a test can also
 * prove that nothing was reported.
 */
#include "commands/CaptionTable.h"
#include "commands/ResultCommandBars.h"
#include "commands/modMain_AddControl.h"
#include "core/CStringCollection.h"
#include "core/TextRecords.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/IconStore.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QMainWindow>
#include <QShortcut>
#include <map>

namespace {

class AddControlTest : public CoreFixture {
protected:
    // Fills in the arguments that these tests do not vary. The default id 7 may be shared by
    // several controls, so a test that looks a control up passes its own.
    CommandControl* Add(CommandBar* bar, const QString& caption, const QString& text, bool captionAsTip,
                        const QString& key = QString(), int icon = IconStore::NoIcon, int id = 7)
    {
        return modMain::AddControl(bar, CommandControlType::Button, id, caption, icon, false, text, 0,
                                   QStringLiteral("Controls"), captionAsTip, 0, key, true, true, false);
    }

    // Stands before bars, which takes its address: members are built in this order and destroyed
    // in reverse.
    QMainWindow window;
    CommandBars bars{&window};
};

TEST_F(AddControlTest, CaptionTableIsCaseBlindAndAMissingKeyReadsEmpty)
{
    CStringCollection captions;
    ResultCommandBars::GetMenuText(captions);
    EXPECT_EQ(captions.Count(), 91);
    EXPECT_EQ(captions.Item("K89"), QStringLiteral("Datei auswählen/abwählen"));
    // The table writes "K39"; the builders ask for "k39".
    EXPECT_EQ(captions.Item("k39"), QStringLiteral("Speichern unter..."));
    // A missing key gives an empty text and no report, so a mistyped key would show as nothing but
    // a blank caption.
    EXPECT_EQ(captions.Item("k2"), QString());
    EXPECT_TRUE(reports.isEmpty());

    // Filling it a second time adds nothing and is reported once.
    ResultCommandBars::GetMenuText(captions);
    EXPECT_EQ(captions.Count(), 91);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("GetMenuText")));
}

TEST_F(AddControlTest, EveryCaptionHasItsEnglishRecord)
{
    // Holds the German text that the English language file carries under each id. Comparing it
    // with the caption table catches a caption whose wording was changed in one of the two places.
    std::map<int32_t, QString> german;
    ASSERT_TRUE(ReadTextRecords(QStringLiteral(ZORVEX_SOURCE_ROOT "/lang/eng.lng"),
                                [&](int32_t textId, const QString& text, const QString&) { german[textId] = text; }));
    for (const CaptionEntry& entry : CaptionTable()) {
        // Checked before the lookup below, because operator[] would insert an empty text for an id
        // that is missing.
        ASSERT_TRUE(german.count(entry.TextId)) << entry.Key;
        EXPECT_EQ(german[entry.TextId], QString::fromUtf8(entry.German)) << entry.Key;
    }
}

TEST_F(AddControlTest, TooltipRule)
{
    struct Case {
        QString caption, text;
        bool captionAsTip;
        QString tip;
    };
    // A given text wins over the caption. With an empty text the caption serves as tip if
    // captionAsTip is set; otherwise the tip stays empty.
    const Case cases[] = {
        {"Speichern", "", true, "Speichern"},      // the caption serves as tip
        {"Suche:", "", false, ""},                 // the search label: no tip
        {"", "Suche starten", true, "Suche starten"},  // a tool bar button
        {"Speichern", "Eigener Tipp", true, "Eigener Tipp"},
        {"Speichern", "Eigener Tipp", false, "Eigener Tipp"},
    };
    CommandBar* bar = bars.addToolBar(QStringLiteral("toolbar"));
    for (const Case& c : cases) {
        CommandControl* control = Add(bar, c.caption, c.text, c.captionAsTip);
        EXPECT_EQ(control->tooltipText(), c.tip) << c.caption.toStdString() << "/" << c.text.toStdString();
        EXPECT_EQ(control->descriptionText(), c.tip) << c.caption.toStdString() << "/" << c.text.toStdString();
        EXPECT_EQ(control->caption(), c.caption);
        EXPECT_EQ(control->category(), QStringLiteral("Controls"));
    }
}

TEST_F(AddControlTest, KeyCodes)
{
    // F1 gives 112 and F12 gives 123, but just with a capital F and within that range. Other keys
    // give the code of their first character in upper case: "f12" and "F13" both give 70 for F,
    // "a" gives 65. An empty key gives 0.
    const std::pair<QString, int> cases[] = {
        {"F1", 112}, {"F12", 123}, {"f12", 70}, {"Ctrl", 67}, {"a", 65}, {"5", 53}, {"F13", 70}, {"", 0},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(modMain::AddControlKeyCode(key), code) << key.toStdString();
}

TEST_F(AddControlTest, AKeyBindsTheIdInTheWholeWindow)
{
    CommandBar* menu = bars.menuBar();
    CommandControl* popup = modMain::AddControl(menu, CommandControlType::Popup, 0, QStringLiteral("Datei"),
                                                IconStore::NoIcon, false, QString(), 0, QStringLiteral("Controls"),
                                                true, 0, QString(), true, true, false);
    // The key is given to an item inside a popup, yet its binding is found on the whole set of
    // bars.
    Add(popup->commandBar(), QStringLiteral("Hilfe"), QString(), true, QStringLiteral("F1"), IconStore::NoIcon, 120);
    EXPECT_EQ(bars.keyBinding(QKeySequence(Qt::Key_F1)), QList<int>{120});
    // Code 83 stands for the letter S, and the two modifier flags are combined by or.
    EXPECT_EQ(modMain::KeySequenceOf(modMain::ModifierControl | modMain::ModifierShift, 83),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

TEST_F(AddControlTest, PicturesAndTwinControls)
{
    IconStore icons;
    icons.add(34, QIcon(QPixmap(16, 16)));
    bars.setIconStore(&icons);
    CommandBar* toolbar = bars.addToolBar(QStringLiteral("toolbar"));
    CommandBar* menu = bars.addToolBar(QStringLiteral("tablebar"));
    CommandControl* none = Add(toolbar, QString(), QStringLiteral("a"), true, QString(), IconStore::NoIcon);
    // An icon of -1 reads back as NoIcon as well.
    CommandControl* kept = Add(toolbar, QString(), QStringLiteral("b"), true, QString(), -1);
    EXPECT_EQ(none->iconId(), IconStore::NoIcon);
    EXPECT_TRUE(none->action()->icon().isNull());
    EXPECT_EQ(kept->iconId(), IconStore::NoIcon);

    // One id on two controls: each keeps its own check mark; the first made is found first.
    CommandControl* button = Add(toolbar, QString(), QStringLiteral("Speichern"), true, QString(), 34, 40);
    CommandControl* item = Add(menu, QStringLiteral("Speichern"), QString(), true, QString(), 34, 40);
    button->setChecked(true);
    EXPECT_TRUE(button->checked());
    EXPECT_FALSE(item->checked());
    // The tool bar button was added before the menu item, so it is the one found. Code that marks
    // a command by id therefore reaches one twin and leaves the other as it is.
    EXPECT_EQ(bars.findControl(40), button);
    EXPECT_FALSE(button->action()->icon().isNull());
}

}  // namespace
