/*
 * Checks the profile commands of the main window: new, load, rename and delete, with the name rule
 * behind them. The fixture opens a window and keeps its profiles page; a test queues the names to
 * be typed with answer() and then clicks the page's buttons. Results are read from the list, the
 * window title, the profile files in the temporary folder and Process().CurrentProfilePath. That
 * path names the profile in use, or the settings file when there is none.
 */
#include "persistence/ProfileFiles.h"
#include "setup/ProfilesPage.h"
#include "setup/SearchCriteriaPage.h"
#include "setup/SourceFolderPage.h"
#include "tests/setup/MainWindowFixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <deque>
#include <unistd.h>

namespace {

// Stands in for the name dialog. It gives the queued answers one by one and records each question,
// so a test can see how often and with which default text it was asked.
struct AnsweringPrompt : TextPrompt {
    explicit AnsweringPrompt(std::deque<QString> answers) : answers(std::move(answers)) {}
    std::optional<QString> AskText(const QString& prompt, const QString& defaultText) override
    {
        asked << prompt + u'|' + defaultText;
        // An empty queue means the user cancels. This also ends a command that asks more often
        // than the test expected, instead of letting it ask for ever.
        if (answers.empty())
            return std::nullopt;
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
    QStringList asked;
};

class MainWindowProfilesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = open();
        page = static_cast<ProfilesPage*>(window->picOptionen[PageProfiles]);
    }

    // The page takes ownership of the prompt. The returned reference is only good while the page
    // keeps it, so it must not be used after the next call of answer().
    AnsweringPrompt& answer(std::deque<QString> answers)
    {
        auto prompt = std::make_unique<AnsweringPrompt>(std::move(answers));
        AnsweringPrompt& held = *prompt;
        page->SetNamePrompt(std::move(prompt));
        return held;
    }

    QString profile(const char* name) const { return ProfileFiles::PathOf(folder.path(), QString::fromUtf8(name)); }

    QStringList entries() const
    {
        QStringList names;
        // The page shows the current profile in bold; here it gets a star, so Musik in bold reads
        // as Musik*.
        for (int i = 0; i < page->lstProfile->count(); ++i)
            names << page->lstProfile->item(i)->text() + (page->lstProfile->item(i)->font().bold() ? QStringLiteral("*") : QString());
        return names;
    }

    void select(const char* name)
    {
        const auto found = page->lstProfile->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        // Fails for a missing name as well as for one listed twice. It only leaves this helper, so
        // the test goes on with the old selection.
        ASSERT_EQ(found.size(), 1);
        page->lstProfile->setCurrentItem(found[0]);
    }

    QString folderPath(const char* name)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Returns the paths of all rows in the model's order, drive rows included.
    QStringList gridFolders() const
    {
        QStringList paths;
        for (const SourceFolderGridRow& row : window->sourceFolderPage()->model().entries())
            paths << row.Row.Path;
        return paths;
    }

    frmMain* window = nullptr;
    ProfilesPage* page = nullptr;
};

}  // namespace

// Besides the characters a file name may not have, the rule refuses an empty name, a dot at the
// start, two dots in a row and control characters. Single dots inside and blanks, even at the
// ends, are accepted.
TEST(ProfileFilesTest, NameRule)
{
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"Fotos", true},          {"Fotos 2026", true},  {" blanks ", true}, {"a.b", true},
        {"", false},              {"a/b", false},        {"a\\b", false},   {"a:b", false},
        {"a*b", false},           {"a?b", false},        {"a\"b", false},   {"a<b", false},
        {"a>b", false},           {"a|b", false},        {".hidden", false}, {"..", false},
        {"a..b", false},          {"tab\there", false},  {"line\nbreak", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFiles::NameOK(QString::fromUtf8(c.name)), c.ok) << c.name;
}

TEST_F(MainWindowProfilesTest, NewAsksAgainForABadOrTakenNameAndMakesTheProfileCurrent)
{
    // An empty file is enough for a profile to be listed. The list was filled when the window
    // opened, so it has to be read again.
    QFile(profile("Fotos")).open(QIODevice::WriteOnly);
    window->Init_ProfileList();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Fotos")});

    // The first name holds a forbidden character and the second is taken, since letter case does
    // not count. Each gives a message and a new question, so the third name is accepted after
    // three questions.
    AnsweringPrompt& prompt =
        answer({QStringLiteral("a/b"), QStringLiteral("FOTOS"), QStringLiteral("Musik")});
    page->cmdProfilNeu->click();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Der Dateiname darf keine der folgenden Zeichen enthalten: \\/:*?\"<>|"),
                                     QStringLiteral("Ein Profil mit dem Namen 'FOTOS' ist schon vorhanden!")}));
    EXPECT_EQ(prompt.asked.size(), 3);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Fotos"), QStringLiteral("Musik*")}));
    EXPECT_EQ(Process().CurrentProfilePath, profile("Musik"));
    EXPECT_EQ(window->windowTitle(), window->AppTitleText + QStringLiteral(" - Profil: Musik"));
    // The default is an empty text, so a longer one shows that the new file received the window's
    // settings and was not just created.
    EXPECT_TRUE(z_INI::ProfileGetItem(QStringLiteral("DupVerz"), QStringLiteral("Suchkriterien0"), QString(),
                                      profile("Musik"))
                    .size() > 0);
    // A refused name must not leave a file behind.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a/b.pro"))));

    // Cancel ends without a profile.
    answer({});
    page->cmdProfilNeu->click();
    EXPECT_EQ(page->lstProfile->count(), 2);
}

TEST_F(MainWindowProfilesTest, LoadTakesTheProfilesFoldersOnlyWhenTheOptionIsOff)
{
    SourceFolderPage* folders = window->sourceFolderPage();
    // A drive row, to show that neither removing all folders nor loading a profile takes it away.
    folders->model().append(SourceFolderGridRow{{QStringLiteral("/media/usb"), false, false, SourceFolderDrive},
                                                QStringLiteral("usb"), QString(), SourceFolderDrives::FolderPicture});
    const QString a = folderPath("a"), b = folderPath("b"), c = folderPath("c");
    folders->Ordner_Add(a, true, QString(), true);
    folders->Ordner_Add(b, true, QString(), true);
    answer({QStringLiteral("Zwei")});
    // Saves the grid as it is now, with a and b, into the profile. The changes below make the grid
    // differ from it.
    page->cmdProfilNeu->click();
    ASSERT_EQ(Process().CurrentProfilePath, profile("Zwei"));

    folders->mnOrdnerEntfernenAlle_Click();
    folders->Ordner_Add(c, false, QString(), false);
    // Set back by hand, so that the check after loading shows that the load made the profile
    // current again.
    Process().CurrentProfilePath = Process().SettingsFilePath;

    select("Zwei");
    page->chkProfileKeineQuellordner->setChecked(true);
    page->cmdProfilLaden->click();
    EXPECT_EQ(gridFolders(), (QStringList{QStringLiteral("/media/usb"), c})) << "option on: the grid stays";
    EXPECT_EQ(Process().CurrentProfilePath, profile("Zwei"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Zwei*")});

    // The load goes by the box as it stands at the click and afterwards sets it to the value
    // stored in the profile. That is why it is checked again at the end.
    page->chkProfileKeineQuellordner->setChecked(false);
    page->cmdProfilLaden->click();
    QStringList loaded = gridFolders();
    // Sorted because the order of the rows after a load is not part of this check.
    loaded.sort();
    EXPECT_EQ(loaded, (QStringList{QStringLiteral("/media/usb"), a, b})) << "option off: drive rows and its folders";
    EXPECT_TRUE(page->chkProfileKeineQuellordner->isChecked()) << "the profile's own value governs the next load";
}

TEST_F(MainWindowProfilesTest, DeletingOrRenamingTheCurrentProfileMovesTheCurrentProfile)
{
    answer({QStringLiteral("Alt")});
    page->cmdProfilNeu->click();
    answer({QStringLiteral("Zweit")});
    page->cmdProfilNeu->click();
    ASSERT_EQ(Process().CurrentProfilePath, profile("Zweit"));

    // Renaming to the own name in other letter case is accepted; the current profile follows.
    select("Zweit");
    // The first answer is the name of the other profile in different case and is refused. The
    // second differs only in case from the profile's own name, which does not count as taken.
    AnsweringPrompt& prompt = answer({QStringLiteral("alt"), QStringLiteral("ZWEIT")});
    page->cmdProfilUmbenennen->click();
    EXPECT_EQ(prompt.asked[0], QStringLiteral("Geben Sie bitte den neuen Namen ein:|Zweit"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Ein Profil mit dem Namen 'alt' ist schon vorhanden!")});
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Alt"), QStringLiteral("ZWEIT*")}));
    EXPECT_EQ(Process().CurrentProfilePath, profile("ZWEIT"));
    EXPECT_TRUE(QFile::exists(profile("ZWEIT")));
    EXPECT_EQ(window->windowTitle(), window->AppTitleText + QStringLiteral(" - Profil: ZWEIT"));

    // Renaming another profile leaves the current one alone.
    select("Alt");
    answer({QStringLiteral("Erst")});
    page->cmdProfilUmbenennen->click();
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Erst"), QStringLiteral("ZWEIT*")}));
    EXPECT_EQ(Process().CurrentProfilePath, profile("ZWEIT"));

    messages.clear();
    select("ZWEIT");
    page->cmdProfilLoeschen->click();
    // The question before deleting is recorded among the messages, and the fixture agrees to it.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Profil 'ZWEIT' löschen?")});
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Erst")});
    EXPECT_FALSE(QFile::exists(profile("ZWEIT")));
    // Without its profile the window falls back to the settings file, and the title loses the
    // profile's name.
    EXPECT_EQ(Process().CurrentProfilePath, Process().SettingsFilePath);
    EXPECT_EQ(window->windowTitle(), window->AppTitleText);
}

TEST_F(MainWindowProfilesTest, AFailedDeleteOrRenameIsToldAndTheListStays)
{
    // Root is not bound by permission bits, so the commands below would succeed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may change any folder";
    answer({QStringLiteral("Fest")});
    page->cmdProfilNeu->click();
    // Deleting and renaming change the folder, not the file, so taking away write permission on
    // the folder makes both fail.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    messages.clear();
    select("Fest");
    page->cmdProfilLoeschen->click();
    answer({QStringLiteral("Anders")});
    page->cmdProfilUmbenennen->click();
    // Restored before the first fatal check; otherwise a failure there would leave a folder that
    // cannot be cleared.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The question before deleting, the failed delete and the failed rename.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Das Profil 'Fest' konnte nicht gelöscht werden: ")));
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("Das Profil 'Fest' konnte nicht umbenannt werden: ")));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Fest*")});
    EXPECT_EQ(Process().CurrentProfilePath, profile("Fest"));
}

TEST_F(MainWindowProfilesTest, ADamagedProfileLoadsWhatItCanAnUnreadableOneNothing)
{
    {
        QFile file(profile("Kaputt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Criterion 0 has a text where a number belongs, while criterion 6 is valid. The other
        // criteria have no entry at all.
        file.write("[DupVerz]\r\nSuchkriterien0=viel\r\nSuchkriterien6=1\r\nShowOwner=1\r\n");
    }
    window->Init_ProfileList();
    select("Kaputt");
    page->cmdProfilLaden->click();
    // Eight values, of which only the one at index 6 comes from the file.
    EXPECT_EQ(window->criteriaValues(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 0}))
        << "the bad value takes its default, the rest loads";
    EXPECT_EQ(Process().CurrentProfilePath, profile("Kaputt"));

    // Placed here so that root still runs the checks above, which do not depend on permissions.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    // The first load made this profile current. Without the reset, the last check could not tell a
    // refused load from a successful one.
    Process().CurrentProfilePath = Process().SettingsFilePath;
    // An empty set of flags takes away every permission, so the file is still listed but cannot be
    // opened.
    QFile::setPermissions(profile("Kaputt"), QFileDevice::Permissions());
    const std::vector<int32_t> before = window->criteriaValues();
    page->cmdProfilLaden->click();
    EXPECT_EQ(messages.last(), QStringLiteral("Das Profil 'Kaputt' kann nicht gelesen werden und wird nicht geladen."));
    EXPECT_EQ(window->criteriaValues(), before);
    EXPECT_EQ(Process().CurrentProfilePath, Process().SettingsFilePath);
}
