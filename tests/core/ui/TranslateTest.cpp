/*
 * Tests text lookup, language choice and form translation against small language files written to
 * a temporary folder. Init_Sprache takes the language from the setting, the files present and the
 * command line and loads a table; TL and TLv look up a number there or use the German text passed
 * in; TranslateForm reads each control's tag and puts the looked-up texts into it. They share
 * Process() and the loaded table, so the fixture resets both before a test and unloads the table
 * after it. A record is a number, the German text and the translation, separated by commas.
 */
#include "core/ProcessState.h"
#include "core/modMain.h"
#include "core/ui/z_TranslateForm.h"
#include "core/z_Translate.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

using z_Translate::TL;

namespace {

// A stand-in for the titled frame control: the translation drives it by its type name and properties.
class kxFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QColor BackColor MEMBER BackColor)
    Q_PROPERTY(QColor FillColor MEMBER FillColor)
    Q_PROPERTY(int FrameColor MEMBER FrameColor)

public:
    using QWidget::QWidget;
    // The starting caption shows whether a translation has replaced it; the German colour test
    // expects it unchanged.
    QString Caption = QStringLiteral("Rahmen");
    QColor BackColor;
    QColor FillColor;
    // This colour is an int while the other two are QColor, so the form walk has to deliver a
    // colour in either type.
    int FrameColor = 0;
};

// Creates the folders on the way to the file first, since QFile does not make them, and replaces
// an existing file. A failed ASSERT leaves only this helper, and the calling test runs on.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class TranslateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Process() is shared by the tests, so a fresh object drops the language, error count and
        // paths of the one before. The paths are set after it because this assignment would wipe
        // them.
        Process() = ProcessState{};
        Process().DataFolder = m_dir.path();
        // Settings are stored below the temporary folder, so tests that change the language
        // setting do not touch a real configuration.
        Process().SettingsFilePath = m_dir.filePath(QStringLiteral("config.ini"));
        z_Translate::Exit_Sprache();
    }
    void TearDown() override { z_Translate::Exit_Sprache(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Loads a file directly, without Init_Sprache, so no setting or command line has a say and
    // LanguageId keeps the value the test gave it.
    void LoadTranslatorFile(const QByteArray& content)
    {
        WriteFile(Path(QStringLiteral("ZorvexTL.txt")), content);
        z_Translate::LoadTextFromFile(Path(QStringLiteral("ZorvexTL.txt")));
    }

    // The test framework builds a new fixture object for each test, so this is a new, empty folder
    // every time, deleted together with the object.
    QTemporaryDir m_dir;
};

// An inserted argument is not searched again: "%1 und %2" with the arguments "%2" and "y" gives
// "%2 und y". Replacing one placeholder after the other would give "y und y" and would also damage
// file names such as Urlaub%202024.jpg.
TEST_F(TranslateTest, TlFillsPlaceholdersInOnePass)
{
    // German makes TLv work on the text passed in, so the number 3748 below needs no record.
    Process().LanguageId = z_Translate::LangGerman;
    struct Case {
        const char* name;
        QString german;
        QList<QVariant> args;
        QString expected;
    };
    // The mark %! becomes a carriage return and line feed, but only in the text itself and not in
    // an argument. A placeholder without an argument stays as written, and the boolean true is
    // inserted as "True".
    const Case cases[] = {
        {"no placeholders", "Suche starten", {}, "Suche starten"},
        {"line break", "eins%!zwei", {}, "eins\r\nzwei"},
        {"two arguments", "%1 und %2", {"x", "y"}, "x und y"},
        {"argument holding a later placeholder", "%1 und %2", {"%2", "y"}, "%2 und y"},
        {"argument holding a line-break mark", "[%1]", {"a%!b"}, "[a%!b]"},
        {"repeated placeholder", "%1 / %1", {"7"}, "7 / 7"},
        {"placeholder without argument", "%1 (%3)", {"a"}, "a (%3)"},
        {"numbers in their text form", "%1 Dateien, %2", {42, true}, "42 Dateien, True"},
        {"percent sign at the end", "100%", {}, "100%"},
        {"file name with an escape",
         "Beim Zugriff auf die Datei '%1' ist ein Fehler aufgetreten: %2 (%3)",
         {"Urlaub%202024.jpg", "Zugriff verweigert", "Pos:7"},
         "Beim Zugriff auf die Datei 'Urlaub%202024.jpg' ist ein Fehler aufgetreten: Zugriff verweigert (Pos:7)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z_Translate::TLv(3748, c.german, c.args), c.expected) << c.name;
}

TEST_F(TranslateTest, TlTakesTranslationsOnlyForPositiveNumbersOutsideGerman)
{
    // Number 0 has a record here, so getting "Null" back shows that the number itself is refused
    // and not that a record is absent. In "(%2%)" the second percent sign is plain text, so 3 and
    // 50 give "Dupes: 3 (50%)".
    LoadTranslatorFile("0,\"Null\",\"Zero\"\n3767,\"Suche starten\",\"Start search\"\n3688,\"x\",\"Dupes: %1 (%2%)\"\n"
                       "3999,\"leer\",\"\"\n");
    EXPECT_EQ(TL(3767, "Suche starten"), "Start search");
    EXPECT_EQ(TL(3688, "Duplikate: %1 (%2%)", 3, 50), "Dupes: 3 (50%)");
    EXPECT_EQ(TL(0, "Null"), "Null");
    // The digits match an existing record, so this would fail if the sign were ignored.
    EXPECT_EQ(TL(-3767, "Suche starten"), "Suche starten");
    EXPECT_EQ(TL(3999, "leer"), "leer") << "an empty translation gives the German default";
    EXPECT_EQ(TL(4000, "fehlt"), "fehlt");
}

TEST_F(TranslateTest, GermanNeverAsksTheLanguageFile)
{
    WriteFile(Path(QStringLiteral("lang/eng.lng")), "3767,\"Suche starten\",\"Start search\"\n");
    Process().LanguageId = z_Translate::LangEnglish;
    modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QStringLiteral("9"));
    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), false);
    ASSERT_EQ(Process().LanguageId, z_Translate::LangEnglish);
    EXPECT_EQ(TL(3767, "Suche starten"), "Start search");
    // Only the language number changes; the English table is still loaded. The German answer
    // therefore shows that TL looks at LanguageId before the table, and the placeholder is filled
    // all the same.
    Process().LanguageId = z_Translate::LangGerman;
    EXPECT_EQ(TL(3767, "Suche starten %1", 1), "Suche starten 1");
}

TEST_F(TranslateTest, LanguageChoiceFollowsSettingAndFiles)
{
    // The expected number is worked out from the machine's own locale, so the last part of the
    // test holds on any system. Languages outside the list are expected to end up as 9, English.
    const int16_t systemId = [] {
        switch (QLocale::system().language()) {
        case QLocale::German: return 7;
        case QLocale::Italian: return 16;
        case QLocale::Dutch: return 19;
        case QLocale::Russian: return 25;
        case QLocale::Swedish: return 29;
        default: return 9;
        }
    }();
    // The fields after the files are what Init_Sprache must leave behind: the language number, the
    // help folder, the setting written back and the text found for 3767.
    struct Case {
        QString lang;
        QStringList files;
        int16_t languageId;
        QString help;  // "de" or "en"
        QString written;
        QString text;  // of number 3767
    };
    const QString german = QStringLiteral("Suche starten");
    // A known number whose file exists is taken, and 7 needs no file. Otherwise English follows if
    // eng.lng is there, and German if not: 16 with only eng.lng gives 9, and 9 with only ita.lng
    // gives 7. Blanks around the number do not matter, as " 19 " shows. In the fallback from 16 to
    // 9 the help path keeps its old value, while the unknown 12 does switch it to English.
    const Case cases[] = {
        {"9", {"eng.lng"}, 9, "en", "9", "EN"},
        {"12", {"eng.lng"}, 9, "en", "9", "EN"},
        {"7", {"eng.lng", "ita.lng"}, 7, "de", "7", german},
        {"16", {"eng.lng", "ita.lng"}, 16, "en", "16", "IT"},
        {"16", {"eng.lng"}, 9, "de", "9", german},
        {"9", {"ita.lng"}, 7, "de", "7", german},
        {" 19 ", {"dut.lng"}, 19, "en", "19", "NL"},
        {"25", {"rus.lng"}, 25, "en", "25", "RU"},
        {"29", {"swe.lng"}, 29, "en", "29", "SV"},
    };
    const QHash<QString, QString> marks{
        {"eng.lng", "EN"}, {"ita.lng", "IT"}, {"dut.lng", "NL"}, {"rus.lng", "RU"}, {"swe.lng", "SV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.toStdString() + " with " + c.files.join(u',').toStdString());
        // Files of the previous case have to go, or a language that should be missing would still
        // be found.
        QDir(Path(QStringLiteral("lang"))).removeRecursively();
        for (const QString& file : c.files)
            WriteFile(Path("lang/" + file), "3767,\"Suche starten\",\"" + marks[file].toUtf8() + "\"\n");
        // The path starts at the German folder, so "de" in the table means that the call left it
        // alone or chose German, and "en" that it was replaced.
        Process().HelpFilePath = Path(QStringLiteral("help/de"));
        modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), c.lang);

        z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), true);

        EXPECT_EQ(Process().LanguageId, c.languageId);
        EXPECT_EQ(Process().HelpFilePath, Path("help/" + c.help));
        EXPECT_EQ(modMain::GetSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QString()), c.written);
        EXPECT_EQ(TL(3767, german), c.text);
    }

    // All five files are needed here, because the system's language decides which one is looked
    // for.
    for (const QString& file : marks.keys())
        WriteFile(Path("lang/" + file), "3767,\"Suche starten\",\"" + marks[file].toUtf8() + "\"\n");
    modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QStringLiteral("0"));
    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), true);
    EXPECT_EQ(Process().LanguageId, systemId) << "0 takes the system's language";
    EXPECT_EQ(modMain::GetSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QString()),
              QString::number(systemId));
}

// The setting "Englisch" is not a number. One error is counted, the setting stays as the user left
// it, and no table is loaded, although eng.lng exists. The translator switch has no effect either,
// although it is on the command line.
TEST_F(TranslateTest, UnreadableLanguageSettingKeepsGermanAndReports)
{
    modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QStringLiteral("Englisch"));
    WriteFile(Path(QStringLiteral("lang/eng.lng")), "3767,\"Suche starten\",\"Start search\"\n");

    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), true, {"zorvex", "-TLMODUS"});

    EXPECT_EQ(Process().LanguageId, 0);
    EXPECT_EQ(Process().ErrorCount, 1);
    EXPECT_FALSE(z_Translate::TranslatorMode());
    EXPECT_EQ(modMain::GetSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QString()), "Englisch");
    EXPECT_EQ(TL(3767, "Suche starten"), "Suche starten");
}

TEST_F(TranslateTest, TranslatorModeFromTheCommandLine)
{
    WriteFile(Path(QStringLiteral("ZorvexTL.txt")), "3767,\"Suche starten\",\"Zoek starten\"\n");
    Process().LanguageId = z_Translate::LangGerman;

    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), false, {"zorvex", "-tlmodus"});
    EXPECT_FALSE(z_Translate::TranslatorMode()) << "the switch is case-sensitive";

    // The switch also counts inside a longer argument, so x-TLMODUSy turns the mode on. The text
    // then comes from the translator file even though the language was set to German at the start
    // of the test.
    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), false,
                              {"zorvex", "-s", "x-TLMODUSy"});
    EXPECT_TRUE(z_Translate::TranslatorMode());
    EXPECT_EQ(TL(3767, "Suche starten"), "Zoek starten");
}

TEST_F(TranslateTest, TranslatorFileRecords)
{
    // The byte order mark must not hide the # that makes the first line a comment, and a # inside
    // quotes makes a comment as well. The file mixes both kinds of line ending, and its last
    // record ends without a translation or a line break.
    LoadTranslatorFile("\xEF\xBB\xBF# Zorvex translator file\r\n"
                       "\"# number, German, translation\"\r\n"
                       "\r\n"
                       "3768,\"Dateimanager - löschen, kopieren\",\"File manager - delete, copy\"\r\n"
                       "  3767 , Suche starten , Start search  \r\n"
                       "3965,\"Suchergebnis\",\"first\"\n"
                       "3965,\"Suchergebnis\",\"Результат поиска\"\n"
                       "3475x,\"1 Tag\",\"1 day\"\n"
                       "4000,\"Alle Dateien\"");
    EXPECT_TRUE(z_Translate::TranslatorMode());
    // The default "x" occurs in no record, so it would show up at once if a lookup failed.
    EXPECT_EQ(TL(3768, "x"), "File manager - delete, copy") << "quoted commas";
    EXPECT_EQ(TL(3767, "x"), "Start search") << "unquoted fields lose their blanks";
    EXPECT_EQ(TL(3965, "x"), QString::fromUtf8("Результат поиска")) << "the last record wins";
    EXPECT_EQ(TL(3475, "x"), "1 day") << "the number at the start of the field";
    EXPECT_EQ(TL(4000, "Alle Dateien"), "Alle Dateien") << "the incomplete last record is dropped";
}

TEST_F(TranslateTest, MissingTranslatorFileShowsGerman)
{
    Process().LanguageId = z_Translate::LangEnglish;
    // The English file is there to be ignored: in translator mode a missing translator file leads
    // to the German texts and not to the regular language file.
    WriteFile(Path(QStringLiteral("lang/eng.lng")), "3767,\"Suche starten\",\"Start search\"\n");
    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), false, {"zorvex", "-TLMODUS"});

    EXPECT_TRUE(z_Translate::TranslatorMode());
    EXPECT_EQ(TL(3767, "Suche starten"), "Suche starten");
    QWidget form;
    auto* button = new QPushButton(QStringLiteral("Suche starten"), &form);
    // The part before the T is the number of the caption and the part after it that of the
    // tooltip; a minus sign means none.
    button->setProperty(z_Translate::TagProperty, QStringLiteral("3767T-"));
    z_Translate::TranslateForm(&form, -1, -1);
    EXPECT_EQ(button->text(), "Suche starten");
}

TEST_F(TranslateTest, QtStandardTextsFollowTheLanguage)
{
    // Without Qt's own German catalogue there is nothing to load, so the test is skipped instead
    // of failing.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
        GTEST_SKIP() << "no Qt catalogue installed";
    modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QStringLiteral("7"));
    z_Translate::Init_Sprache(QStringLiteral("help/en"), QStringLiteral("ZorvexTL.txt"), false);
    ASSERT_EQ(Process().LanguageId, z_Translate::LangGerman);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // Exit_Sprache has to take out the Qt translation too. Qt then gives back the source text,
    // "Cancel"; a catalogue left in place would carry German button texts into later tests.
    z_Translate::Exit_Sprache();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

class TranslateFormTest : public TranslateTest {
protected:
    // Sets the tag and returns the same pointer with its own type, so a control can be created,
    // tagged and kept in one statement. It needs nothing but setProperty, which is why menu
    // actions can be passed as well as widgets.
    template <class W>
    W* Add(W* widget, const char* tag)
    {
        widget->setProperty(z_Translate::TagProperty, QString::fromUtf8(tag));
        return widget;
    }

    // Parent of the controls the tests create; it deletes them with itself, so the tests free
    // nothing.
    QWidget m_form;
};

TEST_F(TranslateFormTest, TranslatesEachKindOfControlFromItsTag)
{
    LoadTranslatorFile("3953,\"a\",\"Caption\"\n3954,\"b\",\"Tooltip\"\n442,\"c\",\"&Print\"\n3604,\"d\",\"Folder\"\n"
                       "3523,\"e\",\"Options\"\n446,\"f\",\"Frame\"\n");
    m_form.setWindowTitle(QStringLiteral("Fenster"));
    m_form.setProperty(z_Translate::TagProperty, QStringLiteral("3953T-"));
    auto* label = Add(new QLabel(QStringLiteral("Beschriftung"), &m_form), "3953T3954");
    auto* button = Add(new QPushButton(QStringLiteral("&Drucken"), &m_form), "442T-");
    // With "-T3954" the tooltip is set and the caption has to stay.
    auto* check = Add(new QCheckBox(QStringLiteral("Haken"), &m_form), "-T3954");
    auto* option = Add(new QRadioButton(QStringLiteral("Option"), &m_form), "3953T3954");
    auto* group = Add(new QGroupBox(QStringLiteral("Optionen"), &m_form), "3523T-");
    auto* inGroup = Add(new QLabel(QStringLiteral("innen"), group), "3953T-");
    auto* edit = Add(new QLineEdit(QStringLiteral("Text"), &m_form), "3953T3954");
    auto* plain = Add(new QPlainTextEdit(QStringLiteral("Mehrzeilig"), &m_form), "3953T-");
    auto* frame = Add(new kxFrame(&m_form), "446T3954");
    // A tree view has no caption, so number 3953 has nowhere to go and the tooltip is the part
    // that counts.
    auto* tree = Add(new QTreeView(&m_form), "3953T3954");
    auto* untouched = Add(new QLabel(QStringLiteral("bleibt"), &m_form), "-T-");
    auto* untagged = new QLabel(QStringLiteral("ohne"), &m_form);
    // Neither number has a record. The caption must then stay as it is and the tooltip must stay
    // empty.
    auto* missing = Add(new QLabel(QStringLiteral("fehlt"), &m_form), "4999T4998");
    // Menu entries are actions and not widgets, so a walk over the child widgets alone would miss
    // them.
    auto* menu = new QMenu(&m_form);
    auto* item = Add(menu->addAction(QStringLiteral("Ordner")), "3604");
    auto* separator = Add(menu->addAction(QStringLiteral("-")), "-");
    auto* taggedItem = Add(menu->addAction(QStringLiteral("Menü")), "3604T-");

    z_Translate::TranslateForm(&m_form, -1, -1);

    EXPECT_EQ(m_form.windowTitle(), "Fenster") << "the form's own caption stays";
    EXPECT_EQ(label->text(), "Caption");
    EXPECT_EQ(label->toolTip(), "Tooltip");
    EXPECT_EQ(button->text(), "&Print");
    EXPECT_EQ(button->toolTip(), "");
    EXPECT_EQ(check->text(), "Haken");
    EXPECT_EQ(check->toolTip(), "Tooltip");
    EXPECT_EQ(option->text(), "Caption");
    EXPECT_EQ(group->title(), "Options");
    EXPECT_EQ(inGroup->text(), "Caption") << "controls inside frames too";
    EXPECT_EQ(edit->text(), "Caption");
    EXPECT_EQ(edit->toolTip(), "Tooltip");
    EXPECT_EQ(plain->toPlainText(), "Caption");
    EXPECT_EQ(frame->Caption, "Frame");
    EXPECT_EQ(frame->toolTip(), "Tooltip");
    EXPECT_EQ(tree->toolTip(), "Tooltip") << "other widgets take the tooltip";
    EXPECT_EQ(untouched->text(), "bleibt");
    EXPECT_EQ(untagged->text(), "ohne");
    EXPECT_EQ(missing->text(), "fehlt");
    EXPECT_EQ(missing->toolTip(), "");
    EXPECT_EQ(item->text(), "Folder");
    EXPECT_EQ(separator->text(), "-");
    EXPECT_EQ(taggedItem->text(), QString::fromUtf8("Menü")) << "a menu item carries a bare number";
}

TEST_F(TranslateFormTest, WrongTagsLeaveOnlyTheirControlAlone)
{
    LoadTranslatorFile("3953,\"a\",\"Caption\"\n3954,\"b\",\"Tooltip\"\n");
    // A tag needs a capital T and whole numbers. "39x53" is refused here, although a record in a
    // file may start with "3475x" and count as 3475. 99999999999 is larger than a 32-bit number
    // can hold, and the x after 3954 spoils the other half of that tag too.
    const char* wrongTags[] = {"3953", "T", "abcTdef", "39x53T-", "99999999999T3954x", "3953t3954"};
    std::vector<QLabel*> wrong;
    for (const char* tag : wrongTags)
        wrong.push_back(Add(new QLabel(QStringLiteral("bleibt"), &m_form), tag));
    // A plain widget has no caption, and the caption text must not end up in its tooltip instead.
    auto* slider = Add(new QWidget(&m_form), "3953T-");
    // This label is added after the wrong ones, so its translation shows that they do not stop the
    // walk.
    auto* last = Add(new QLabel(QStringLiteral("zuletzt"), &m_form), "3953T3954");
    // The two halves are judged separately: "x1" is refused and the caption stays, while 3954
    // still sets the tooltip.
    auto* partly = Add(new QLabel(QStringLiteral("teils"), &m_form), "x1T3954");

    z_Translate::TranslateForm(&m_form, -1, -1);

    for (size_t i = 0; i < wrong.size(); ++i) {
        EXPECT_EQ(wrong[i]->text(), "bleibt") << wrongTags[i];
        EXPECT_EQ(wrong[i]->toolTip(), "") << wrongTags[i];
    }
    EXPECT_EQ(slider->toolTip(), "");
    EXPECT_EQ(last->text(), "Caption");
    EXPECT_EQ(last->toolTip(), "Tooltip");
    EXPECT_EQ(partly->text(), "teils");
    EXPECT_EQ(partly->toolTip(), "Tooltip");
}

TEST_F(TranslateFormTest, BackgroundColourInGermanWithoutTranslating)
{
    // In German the texts need no change, but the walk must still take place because it also sets
    // the colours.
    Process().LanguageId = z_Translate::LangGerman;
    auto* label = Add(new QLabel(QStringLiteral("Beschriftung"), &m_form), "3953T3954");
    auto* edit = Add(new QLineEdit(QStringLiteral("Text"), &m_form), "3953T-");
    auto* frame = Add(new kxFrame(&m_form), "446T-");
    // Read before the call, so the check compares with the colour the control had on its own.
    const QColor editColour = edit->palette().color(QPalette::Window);

    // Colours are given with red in the lowest byte: 0x00336699 has red 0x99, green 0x66 and blue
    // 0x33. The first goes to the background of labels and to BackColor and FillColor of the
    // frame, the second to FrameColor.
    z_Translate::TranslateForm(&m_form, 0x00336699, 0x00112233);

    EXPECT_EQ(label->text(), "Beschriftung");
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(edit->palette().color(QPalette::Window), editColour) << "text boxes keep their colour";
    EXPECT_EQ(frame->BackColor, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(frame->FillColor, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(frame->FrameColor, 0x00112233) << "a colour property keeps the control's own type";
    EXPECT_EQ(frame->Caption, "Rahmen");

    // With the highest bit set the number names a system colour instead of holding red, green and
    // blue, and this one must give the palette's button colour. The cast is needed because the
    // literal does not fit a signed 32-bit number.
    z_Translate::TranslateForm(&m_form, static_cast<int32_t>(0x8000000F), -1);
    EXPECT_EQ(label->palette().color(QPalette::Window), QPalette().color(QPalette::Button))
        << "a system colour takes the palette's colour";
}

}  // namespace

#include "TranslateTest.moc"
