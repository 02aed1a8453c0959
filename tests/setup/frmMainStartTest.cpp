/*
 * Follows a search from the main window to the result window. The fixture builds a small folder
 * tree, replaces the result window with a factory that records each SearchStart, and opens the
 * main window; tests then set criteria and folders and call Start, Load_SearchResult or
 * RunCommandLine. What was handed on is read from starts, refusals from messages, and the page and
 * visibility show what state the main window was left in. The factory's return value decides
 * whether the handover counts as successful.
 */
#include "setup/SearchCriteriaPage.h"
#include "setup/SearchOptionsPage.h"
#include "setup/SearchStart.h"
#include "setup/SourceFolderPage.h"
#include "tests/setup/MainWindowFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

namespace {

// A main window whose result window is a recorder; folders a, a/sub, b and "link" (to a).
class MainWindowStartTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(tree.isValid());
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("a/sub")));
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("b")));
        ASSERT_TRUE(QFile::link(path("a"), path("link")));
        // The factory is held outside the fixture and captures this, so TearDown must replace it
        // with an empty one before the fixture goes away.
        SearchStartHandover::SetResultWindowFactory([this](QWidget* mainWindow, const SearchStart& start) {
            starts.push_back(start);
            // Sampled inside the call, because the main window must already be hidden when the
            // result window is created; a check after Start() could not tell the order.
            hiddenAtHandover = !mainWindow->isVisible();
            return resultWindowOpens;
        });
        window = open();
        // Messages from opening are dropped so that each test can count its own from index 0.
        messages.clear();
    }
    void TearDown() override
    {
        SearchStartHandover::SetResultWindowFactory({});
        MainWindowFixture::TearDown();
    }

    QString path(const QString& name) const { return tree.filePath(name); }
    SourceFolderPage& folders() { return *window->sourceFolderPage(); }
    void check(int criterion) { window->searchCriteriaPage()->chkSuchKriterien[size_t(criterion)]->setChecked(true); }

    QTemporaryDir tree;
    frmMain* window = nullptr;
    std::vector<SearchStart> starts;
    bool resultWindowOpens = true;
    bool hiddenAtHandover = false;
};

}  // namespace

TEST_F(MainWindowStartTest, ARefusedStartSaysWhatIsMissingAndChangesNothing)
{
    // A first start has criterion 0 switched on, so every box is cleared to reach the state
    // without any criterion.
    for (QCheckBox* box : window->searchCriteriaPage()->chkSuchKriterien)
        box->setChecked(false);
    window->searchCriteriaPage()->chkSuchKriterien[CriterionSize]->setCheckState(Qt::PartiallyChecked);
    window->Start();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Es ist kein Suchkriterium ausgewählt.")}) << "grey does not count";
    EXPECT_EQ(window->currentPage(), PageSearchCriteria);

    check(CriterionContent);
    // The page is moved away first, so that landing on PageSourceFolders proves the refusal made
    // the switch. The later overlap refusal must leave PageOptions in place.
    window->setCurrentPage(PageOptions);
    window->Start();
    // The messages pile up over the three refusals, so each is read by its position; value() gives
    // an empty string instead of failing hard when one is missing.
    EXPECT_EQ(messages.value(1), QStringLiteral("Es ist kein Quellordner ausgewählt."));
    EXPECT_EQ(window->currentPage(), PageSourceFolders);

    folders().Ordner_Add(path("a") + u'/', false, QString(), true);
    // link points to a, so link/sub is really a/sub and lies inside the first folder. The overlap
    // shows only after links are resolved, while the message still quotes both paths as entered,
    // including the trailing slash.
    folders().Ordner_Add(path("link/sub"), false, QString(), true);
    window->setCurrentPage(PageOptions);
    window->Start();
    EXPECT_EQ(messages.value(2),
              QStringLiteral("Der Suchvorgang kann nicht durchgeführt werden:\r\n\r\n'%1/' und '%2' überschneiden sich.")
                  .arg(path("a"), path("link/sub")));
    EXPECT_EQ(window->currentPage(), PageOptions);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowStartTest, AStartHandsTheSetUpOnOnce)
{
    check(CriterionSize);
    folders().Ordner_Add(path("link"), false, QString(), true);
    folders().Ordner_Add(path("b"), false, QString(), true);
    // This row is unchecked. It lies inside the folder that link resolves to, so the start would
    // be refused as overlapping if unchecked rows were compared too.
    folders().Ordner_Add(path("a/sub"), false, QString(), false);
    // Row 1 is b, which is why the b entry is expected without subfolders below. The rows come
    // back as b, then link, although link was added first.
    folders().model().setSubfolders(1, false);
    window->searchCriteriaPage()->txtCompareBuffer[2]->setText(QStringLiteral("0"));
    window->searchOptionsPage()->chkShowOwner->setChecked(true);
    // Set to true beforehand so that the false found after Start() proves it was reset; opening a
    // saved result sets it instead.
    window->m_bLADEN = true;

    window->Start();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(hiddenAtHandover);
    EXPECT_FALSE(window->m_bLADEN);
    const SearchStart& start = starts.front();
    EXPECT_EQ(start.Setup.Criteria[CriterionSize], 1);
    EXPECT_TRUE(start.Setup.ShowOwner);
    EXPECT_EQ(start.Setup.CompareBuffer[2], QStringLiteral("50000")) << "clamped at the start";
    // The clamped value is also written back into the text field, so the page shows what the
    // search uses.
    EXPECT_EQ(window->searchCriteriaPage()->txtCompareBuffer[2]->text(), QStringLiteral("50000"));
    ASSERT_EQ(start.Folders.size(), 2u) << "the checked rows only";
    EXPECT_EQ(start.Folders[0].Path, QDir(path("b")).canonicalPath());
    EXPECT_EQ(start.Folders[1].Path, QDir(path("a")).canonicalPath()) << "the link resolved";
    EXPECT_FALSE(start.Folders[0].Subfolders);
    EXPECT_TRUE(start.Folders[1].Subfolders);
    EXPECT_EQ(window->checkedSourceFolders(), (QStringList{path("b"), path("link")})) << "rows keep their paths";
}

TEST_F(MainWindowStartTest, AResultWindowThatCannotOpenGivesTheMainWindowBack)
{
    resultWindowOpens = false;
    // No criterion is ticked here: the default one of a first start is enough to get as far as the
    // handover.
    folders().Ordner_Add(path("a"), false, QString(), true);
    window->Start();
    // One recorded start shows that the factory was reached and refused, rather than the start
    // being stopped by an earlier check.
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Die Suche kann nicht gestartet werden"))) << messages[0].toStdString();
}

TEST_F(MainWindowStartTest, OpeningASavedResultHandsOnItsFileNameAndTheSetUpButNoFolders)
{
    check(CriterionSize);
    folders().Ordner_Add(path("a"), false, QString(), true);
    window->searchOptionsPage()->chkShowOwner->setChecked(true);

    // The folder part is dropped on the way: /anywhere/Urlaub.zsr2 arrives as Urlaub.zsr2. The
    // file does not exist, so the handover does not depend on it.
    window->Load_SearchResult(QStringLiteral("/anywhere/Urlaub.zsr2"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(hiddenAtHandover);
    EXPECT_TRUE(window->m_bLADEN);
    EXPECT_EQ(starts[0].SavedResultFile, QStringLiteral("Urlaub.zsr2"));
    EXPECT_TRUE(starts[0].Setup.ShowOwner) << "the cells a file row carries come from the set-up";
    EXPECT_TRUE(starts[0].Folders.empty()) << "nothing to search";

    resultWindowOpens = false;
    // The first call left the main window hidden, so its being visible now comes from the failed
    // second handover.
    window->Load_SearchResult(QStringLiteral("Urlaub.zsr2"));
    EXPECT_TRUE(window->isVisible()) << "no result window: the set-up comes back";
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(MainWindowStartTest, TheCommandLineChoosesCriteriaAndFoldersAndStarts)
{
    folders().Ordner_Add(path("b"), false, QString(), true);
    // Each digit after -s is a criterion counted from 1, so -s13 sets indexes 0 and 2. The second
    // path climbs out of a/sub to a folder that was never created.
    window->RunCommandLine({QStringLiteral("-s13"), path("a"), path("a/sub/../../missing"), path("link/sub")});
    // a and link/sub overlap: the search is refused with the overlap message.
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(window->criteriaValues(), (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0, 0}));
    QStringList checked;
    for (const SourceFolderGridRow& entry : folders().model().entries())
        if (entry.Row.Included)
            checked << entry.Row.Path;
    EXPECT_EQ(checked, (QStringList{path("a"), path("link/sub")})) << "the missing folder skipped, b unchecked";

    messages.clear();
    window->RunCommandLine({QStringLiteral("-s4"), path("a"), path("b")});
    ASSERT_EQ(starts.size(), 1u);
    // -s4 gives index 3 alone: the digits replace the criteria of the previous run instead of
    // adding to them.
    EXPECT_EQ(window->criteriaValues(), (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 0, 0}));
    ASSERT_EQ(starts[0].Folders.size(), 2u) << "every other row unchecked";
    EXPECT_TRUE(starts[0].Folders[0].Subfolders && starts[0].Folders[1].Subfolders);

    window->RunCommandLine({QStringLiteral("-RESTART")});
    window->RunCommandLine({});
    EXPECT_EQ(starts.size(), 1u) << "nothing to do";
}

TEST_F(MainWindowStartTest, TheCommandLineLoadsAProfileWithoutItsFolders)
{
    QFile profile(QDir(Process().ResultFolder).filePath(QStringLiteral("Fotos.pro")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("[DupVerz]\r\nSuchkriterien6=1\r\nShowOwner=1\r\n[Ordnerlist]\r\nV0=/profile/folder\r\nA0=1\r\nU0=1\r\n");
    // Closing flushes the profile to disk before the window reads it by name.
    profile.close();

    // The profile sets criterion index 6 and -s2 sets index 1. Index 1 alone remains, even though
    // -s stands before -p, so the order of the arguments does not matter here. The profile's own
    // folder is checked, yet only a is searched.
    window->RunCommandLine({QStringLiteral("-s2"), QStringLiteral("-p:Fotos"), path("a")});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(window->criteriaValues(), (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0, 0})) << "-s wins over the profile";
    EXPECT_TRUE(starts[0].Setup.ShowOwner);
    EXPECT_EQ(starts[0].Folders.size(), 1u);
    EXPECT_EQ(Process().CurrentProfilePath, profile.fileName());

    // Without -s the profile's criterion stands, which shows that index 6 was really loaded from
    // the file.
    window->RunCommandLine({QStringLiteral("-p:Fotos"), path("b")});
    EXPECT_EQ(window->criteriaValues(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 0}));

    // A name that leads out of the profile folder is refused with a message, but the folder
    // argument still starts a search. That makes the third start, after the two with Fotos.
    window->RunCommandLine({QStringLiteral("-p:../config"), path("b")});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Der Profilname '../config' ist ungültig. Das Profil wird nicht geladen."));
    EXPECT_EQ(starts.size(), 3u) << "the search starts with the set-up as it stands";

    window->RunCommandLine({QStringLiteral("-p:Missing"), path("b")});
    EXPECT_EQ(messages.size(), 1) << "a missing profile is ignored without a message";
    EXPECT_EQ(starts.size(), 4u);
}
