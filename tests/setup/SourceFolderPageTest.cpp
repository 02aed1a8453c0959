/*
 * Runs a SourceFolderPage through its handlers and through key, mouse and drop events, then checks
 * the rows in its model. The fixture replaces the page's prompts with lambdas that answer from
 * answer and chosen and write down what was asked or opened, so no dialog waits for a user. Rows
 * arrive through Ordner_Add, addDrive, the choosers, the clipboard, a drop or loadSetup, and are
 * read back with paths() and row(). Tests set answer or chosen before they call the handler that
 * asks.
 */
#include "core/z_INI.h"
#include "setup/SetupPrompts.h"
#include "setup/SourceFolderPage.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

namespace {

// A page on its own, with answering prompts and a folder tree: a, a/sub, b; and a file f.txt.
class SourceFolderPageTest : public CoreFixture {
protected:
    // The prompts are replaced before the page is made, so nothing it asks can open a dialog. The
    // lambdas capture this and must not outlive the test object; TearDown resets them.
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(tree.isValid());
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("a/sub")));
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("b")));
        QFile file(path("f.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes down "title|proposal" and returns answer as it is, where nullopt means the user
        // cancelled.
        Prompts().Input = [this](QWidget*, const QString& title, const QString&, const QString& proposal) {
            asked << title + u'|' + proposal;
            return answer;
        };
        // This prompt returns a plain string, so a cancel becomes an empty one.
        Prompts().BrowseFolder = [this](QWidget*, const QString& title, const QString& start) {
            asked << title + u'|' + start;
            return answer.value_or(QString());
        };
        Prompts().ChooseFolders = [this](QWidget*) { return chosen; };
        Prompts().OpenFolder = [this](const QString& folder) { opened << folder; };
        page = new SourceFolderPage;
        page->resize(640, 420);
        page->Init_Listview_Ordner();
        page->show();
    }
    // Undoes SetUp in reverse: the page goes first, while the prompts and the base fixture it may
    // use are still there.
    void TearDown() override
    {
        delete page;
        ResetPrompts();
        CoreFixture::TearDown();
    }

    QString path(const QString& name) const { return tree.filePath(name); }
    // Puts a drive straight into the model, past the rules of Ordner_Add: not checked, subfolders
    // on. The row's path is the bare mount point; only the shown text carries the label.
    void addDrive(const QString& mountPoint)
    {
        page->model().append({{mountPoint, false, true, SourceFolderDrive}, mountPoint + QStringLiteral(" [Daten]"),
                              QString(), SourceFolderDrives::FixedDrive});
    }
    // Lists the paths in the model's order, so a comparison checks the sorting as well as the
    // content.
    QStringList paths() const
    {
        QStringList list;
        for (const SourceFolderGridRow& entry : page->model().entries())
            list << entry.Row.Path;
        return list;
    }
    const SourceFolderRow& row(int n) const { return page->model().entry(n).Row; }
    bool optionEnabled() const { return page->chkKeineDuplikateImGleichenQuellordnerSuchen->isEnabled(); }
    // visualRect gives viewport coordinates, so clicks at this point have to be sent to the
    // viewport and not to the view.
    QPoint cellCentre(int rowNumber, int column) const
    {
        return page->lvwOrdner->visualRect(page->model().index(rowNumber, column)).center();
    }

    QTemporaryDir tree;
    SourceFolderPage* page = nullptr;
    // Reply of the text and folder prompts; it stays in force until a test changes it, and nullopt
    // is a cancel.
    std::optional<QString> answer;
    QStringList chosen;
    // One "title|proposal" entry per prompt, in the order asked; an empty list proves that no
    // prompt came up.
    QStringList asked;
    QStringList opened;
};

}  // namespace

// Ordner_Add returns true only when it appends a row. For a folder already listed it returns
// false, takes over the check and can switch subfolders on but not off.
TEST_F(SourceFolderPageTest, OrdnerAddUpdatesTheSameFolderOrAppendsOne)
{
    struct Case {
        const char* name;
        QString path;
        bool subfolders;
        bool checked;
        bool added;
        int rowCount;
        bool included;
        bool rowSubfolders;
    };
    // The cases share one page, so row 0 carries over. It is added with subfolders on although
    // false was passed; the same folder with a separator then only clears the check; the blank
    // path changes nothing.
    const Case cases[] = {
        {"new row, subfolders whatever was asked", path("a"), false, true, true, 1, true, true},
        {"trailing separator is the same folder", path("a") + u'/', false, false, false, 1, false, true},
        {"blank path", QStringLiteral("   "), true, true, false, 1, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page->Ordner_Add(c.path, c.subfolders, QString(), c.checked), c.added) << c.name;
        EXPECT_EQ(page->model().count(), c.rowCount) << c.name;
        EXPECT_EQ(row(0).Included, c.included) << c.name;
        EXPECT_EQ(row(0).Subfolders, c.rowSubfolders) << c.name;
    }
    // Switching subfolders off by hand first tells "left alone" from "set to true": passing false
    // keeps it off, passing true turns it on.
    page->model().setSubfolders(0, false);
    EXPECT_FALSE(page->Ordner_Add(path("a"), false, QString(), true));
    EXPECT_FALSE(row(0).Subfolders) << "an update never switches subfolders off nor on without being asked";
    EXPECT_FALSE(page->Ordner_Add(path("a"), true, QString(), true));
    EXPECT_TRUE(row(0).Subfolders);
    EXPECT_EQ(row(0).Path, path("a")) << "a row keeps its path as given";
    EXPECT_EQ(page->firstHighlightedRow(), 0);
    EXPECT_TRUE(page->Ordner_Add(path("A"), false, QString(), true)) << "another case is another folder";
    EXPECT_EQ(page->model().count(), 2);
}

// The folders go in as b, then a, with the drive between them, so the expected order can only come
// from sorting.
TEST_F(SourceFolderPageTest, RowsSortDrivesFirstThenByPath)
{
    page->Ordner_Add(path("b"), false, QString(), true);
    addDrive(QStringLiteral("/mnt/z"));
    page->Ordner_Add(path("a"), false, QString(), true);
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("/mnt/z"), path("a"), path("b")}));
    EXPECT_EQ(page->model().entry(1).Text, path("a"));
}

// The argument of cmdErsetzen_Click chooses the prompt: false edits the path as text, true browses
// for a folder. A drive row is turned away before any prompt, and a path that is already listed
// brings a message and leaves the row unchanged.
TEST_F(SourceFolderPageTest, EditAndReplaceRefuseDrivesAndDuplicates)
{
    addDrive(QStringLiteral("/mnt/z"));
    page->Ordner_Add(path("a"), false, QString(), true);
    page->Ordner_Add(path("b"), false, QString(), true);

    page->highlightRow(0);
    answer = path("c");
    page->cmdErsetzen_Click(false);
    EXPECT_TRUE(asked.isEmpty()) << "a drive row is neither edited nor replaced";

    page->highlightRow(1);
    // With the separator added this is still the folder of row 1 itself, and it counts as present.
    // The message quotes the path as it was typed.
    answer = path("a") + u'/';
    page->cmdErsetzen_Click(false);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Der Ordner '%1/' ist schon vorhanden!").arg(path("a"))})
        << "the row finds itself";
    EXPECT_EQ(asked.value(0), QStringLiteral("Ordner bearbeiten|") + path("a"));

    // Browsing starts at the resolved folder, while the text prompt above proposed the path as the
    // row has it.
    answer = path("b");
    page->cmdErsetzen_Click(true);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(asked.value(1), QStringLiteral("Wählen Sie bitte einen Ordner aus:|") + QDir(path("a")).canonicalPath());

    // A cancel must leave row 1 as "a". The next call then renames that row to "c", which sorts it
    // behind "b" and makes it row 2. The folder need not exist for this.
    answer = std::nullopt;
    page->cmdErsetzen_Click(false);
    answer = path("c");
    page->cmdErsetzen_Click(false);
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("/mnt/z"), path("b"), path("c")}));
    EXPECT_TRUE(row(2).Included && row(2).Subfolders) << "check and subfolders stay";
}

// Removing the highlighted row and removing all rows both spare drives; only the existence check
// takes a drive out.
TEST_F(SourceFolderPageTest, RemovingRows)
{
    addDrive(QStringLiteral("/mnt/z"));
    // "missing" is never created on disk, which gives the existence check below a folder to
    // remove.
    for (const char* name : {"a", "b", "missing"})
        page->Ordner_Add(path(QString::fromUtf8(name)), false, QString(), true);

    page->highlightRow(0);
    page->cmdVerzEntfernen_Click();
    EXPECT_EQ(page->model().count(), 4) << "a drive row stays";

    // Row 1 is "a". Once it is gone "b" moves up to index 1, so the highlighted index stays the
    // same.
    page->highlightRow(1);
    QTest::keyClick(page->lvwOrdner, Qt::Key_Delete);
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("/mnt/z"), path("b"), path("missing")}));
    EXPECT_EQ(page->firstHighlightedRow(), 1) << "the highlight moves to the next row";

    page->cmdAlleOrdnerEntfernen_Click();
    EXPECT_EQ(paths(), (QStringList{path("b")})) << "Prüfen removes every row that does not exist, drives too";

    // The existence check has just removed the drive, so it is added again to show that removing
    // all folders takes "b" and leaves the drive.
    addDrive(QStringLiteral("/mnt/z"));
    page->mnOrdnerEntfernenAlle_Click();
    EXPECT_EQ(paths(), QStringList{QStringLiteral("/mnt/z")});
}

// The option needs at least two checked rows. When the count falls below two it is disabled and
// also unchecked, so it cannot stay on unseen.
TEST_F(SourceFolderPageTest, TheOptionForSeveralFoldersFollowsTheCheckedRows)
{
    page->Ordner_Add(path("a"), false, QString(), false);
    page->Ordner_Add(path("b"), false, QString(), true);
    EXPECT_FALSE(optionEnabled());

    // The check box of column 1 by mouse, as the view's own check handling turns it over.
    page->model().setData(page->model().index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(optionEnabled());
    // Switched on here so that the checks after the Space key can show it being cleared.
    page->chkKeineDuplikateImGleichenQuellordnerSuchen->setChecked(true);

    page->highlightRow(1);
    // If the view and the page both acted on the key, the row would be turned over twice and end
    // as it began.
    QTest::keyClick(page->lvwOrdner, Qt::Key_Space);
    EXPECT_FALSE(row(1).Included) << "Space turns the current row over once";
    EXPECT_FALSE(optionEnabled());
    EXPECT_FALSE(page->chkKeineDuplikateImGleichenQuellordnerSuchen->isChecked());

    // The folder is already listed, so this only checks its row again and brings the count back to
    // two.
    page->Ordner_Add(path("b"), false, QString(), true);
    EXPECT_TRUE(optionEnabled());
    page->mnOrdnerDeselectAll_Click();
    EXPECT_FALSE(optionEnabled());
    EXPECT_FALSE(row(0).Included || row(1).Included);
    EXPECT_TRUE(row(0).Subfolders && row(1).Subfolders) << "unchecking keeps the subfolder values";
}

TEST_F(SourceFolderPageTest, AClickOnColumnTwoTurnsSubfoldersOver)
{
    page->Ordner_Add(path("a"), false, QString(), true);
    // Model column 1 is the second column on screen. The first click switches subfolders off and
    // the second switches them on again, while the check in column 0 is not touched.
    QTest::mouseClick(page->lvwOrdner->viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
    EXPECT_FALSE(row(0).Subfolders);
    EXPECT_TRUE(row(0).Included);
    QTest::mouseClick(page->lvwOrdner->viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
    EXPECT_TRUE(row(0).Subfolders);
}

// Takes the ways in one after another. The list is emptied before the paste and before the drop,
// so that earlier rows cannot pass for new ones.
TEST_F(SourceFolderPageTest, FoldersArriveByChooserTextClipboardAndDrop)
{
    chosen = {path("a"), path("b")};
    page->cmdVerzHinzufügen_Click();
    EXPECT_EQ(paths(), (QStringList{path("a"), path("b")}));

    answer = QStringLiteral("%HOME%/typed");
    page->cmdTexteingabe_Click();
    EXPECT_TRUE(paths().contains(QStringLiteral("%HOME%/typed"))) << "a typed path is taken as it is";

    page->mnOrdnerEntfernenAlle_Click();
    // The lines mix both kinds of line end. The first path loses the blanks around it, and "Daten"
    // is skipped because it is not an absolute path.
    QApplication::clipboard()->setText(QStringLiteral(" %1 \r\nDaten\n%2\n").arg(path("a"), path("b")));
    page->lvwOrdner->setFocus();
    QTest::keyClick(page->lvwOrdner, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(paths(), (QStringList{path("a"), path("b")}));

    page->mnOrdnerEntfernenAlle_Click();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("f.txt")), QUrl::fromLocalFile(path("a/sub"))});
    // Drag and drop events go to the viewport of an item view, so the position is taken from its
    // rectangle.
    const QPoint at = page->lvwOrdner->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(page->lvwOrdner->viewport(), &enter);
    // The drag has to be accepted even though one of the two items is a file; the sorting out
    // happens at the drop.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(page->lvwOrdner->viewport(), &drop);
    EXPECT_EQ(paths(), QStringList{path("a/sub")}) << "a dropped file is refused, a folder added";
    EXPECT_TRUE(row(0).Included);
}

// A tooltip shows the special name given to Ordner_Add if there is one, otherwise the path with
// its tokens expanded.
TEST_F(SourceFolderPageTest, TooltipsShowSpecialNamesAndExpandedTokens)
{
    // Set before the tooltip is asked for and removed at the end, so that later tests in the same
    // process do not see it.
    qputenv("ZX_TIP", "/srv/musik");
    page->Ordner_Add(QStringLiteral("%ZX_TIP%/alt"), false, QString(), true);
    page->Ordner_Add(path("a"), false, QStringLiteral("Dokumente"), true);
    const auto tip = [this](int n) { return page->model().index(n, 0).data(Qt::ToolTipRole).toString(); };
    EXPECT_EQ(tip(0), QStringLiteral("/srv/musik/alt"));
    EXPECT_EQ(page->model().entry(0).Text, QStringLiteral("%ZX_TIP%/alt")) << "the row keeps the token";
    EXPECT_EQ(tip(1), QStringLiteral("Dokumente"));
    EXPECT_EQ(page->model().headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Unterordner durchsuchen"));
    qunsetenv("ZX_TIP");
}

// No row is highlighted by hand because Ordner_Add leaves its row highlighted. Opening passes on
// the resolved folder, the filter request the path as the row has it.
TEST_F(SourceFolderPageTest, OpenAndFolderFilterActOnTheFirstHighlightedRow)
{
    page->Ordner_Add(path("a"), false, QString(), true);
    page->cmdOeffnen_Click();
    EXPECT_EQ(opened, QStringList{QDir(path("a")).canonicalPath()});
    QStringList requested;
    QObject::connect(page, &SourceFolderPage::folderFilterRequested, [&](const QString& start) { requested << start; });
    page->mnOrdnerFilterOrdner_Click();
    EXPECT_EQ(requested, QStringList{path("a")});
}

// The settings are stored, changed and loaded into the same page. Rows that are already there must
// be updated and not doubled, and the new folder must be added.
TEST_F(SourceFolderPageTest, TheSetUpGoesOutAndComesBackThroughTheRows)
{
    addDrive(QStringLiteral("/mnt/z"));
    page->Ordner_Add(path("a"), false, QString(), true);
    page->Ordner_Add(path("b"), false, QString(), true);
    page->chkNTFSAbzweigungspunkte->setChecked(false);
    SetupSettings stored;
    page->storeSetup(stored);
    EXPECT_EQ(stored.SourceFolders.size(), 3u);
    EXPECT_FALSE(stored.Search.SkipJunctions);

    // Stored rows follow the order of the page, so index 0 is the drive. Its check has to come
    // back although addDrive left it off.
    stored.SourceFolders[0].Included = true;  // the drive row
    stored.SourceFolders.push_back({path("b/new"), true, false, SourceFolderFolder});
    stored.Search.SkipJunctions = true;
    // The option can only come back on because at least two of the loaded rows are checked.
    stored.Search.DifferentSourceFoldersOnly = 1;
    page->loadSetup(stored);
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("/mnt/z"), path("a"), path("b"), path("b/new")}));
    EXPECT_TRUE(row(0).Included);
    EXPECT_EQ(page->model().entry(0).Picture, SourceFolderDrives::FixedDrive) << "the drive row stays a drive row";
    EXPECT_EQ(page->model().entry(3).Picture, SourceFolderDrives::FolderPicture);
    EXPECT_TRUE(page->chkNTFSAbzweigungspunkte->isChecked());
    EXPECT_TRUE(optionEnabled());
    EXPECT_TRUE(page->chkKeineDuplikateImGleichenQuellordnerSuchen->isChecked());
}

// The first call adds the user folders as unchecked rows and writes "FirstBib" to the settings
// file. Calls after that add no rows and only fill the menu, whose items add a folder on request.
TEST_F(SourceFolderPageTest, SpecialFoldersFromTheUserFolders)
{
    // A home of the test's own, with an XDG user-dirs file: music and documents exist, pictures is
    // the home itself (switched off), videos is missing.
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Musik")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Dokumente")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Öffentlich")));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
               "XDG_PICTURES_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
               "XDG_PUBLICSHARE_DIR=\"$HOME/Öffentlich\"\n");
    // Closing writes the buffered text to disk before the folders are looked up.
    dirs.close();
    // Kept for the end of the test: the environment belongs to the whole process, and both
    // variables must point to the test's home before Ordner_SpecialFoldersAdden runs.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));

    page->Ordner_SpecialFoldersAdden();
    const QString documents = home.filePath(QStringLiteral("Dokumente"));
    const QString music = home.filePath(QStringLiteral("Musik"));
    const QString shared = home.filePath(QStringLiteral("Öffentlich"));
    EXPECT_EQ(paths(), (QStringList{documents, music, shared})) << "each path once; the home folder counts as switched off";
    EXPECT_FALSE(row(0).Included);
    EXPECT_EQ(page->model().entry(1).ItemData, QStringLiteral("Eigene Musik"));
    // This entry makes the next page behave as a later start; without it the rows would be added
    // again.
    EXPECT_EQ(z_INI::ProfileGetItem(QStringLiteral("Start"), QStringLiteral("FirstBib"), QString(),
                                    Process().SettingsFilePath),
              QStringLiteral("1"));
    QStringList captions;
    for (QAction* item : page->specialFolderMenu()->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{documents, music, shared})) << "the first run shows the paths alone";

    // A second page reads the same settings file and so finds the entry just written.
    SourceFolderPage later;
    later.Ordner_SpecialFoldersAdden();
    EXPECT_EQ(later.model().count(), 0) << "later starts add no rows";
    captions.clear();
    for (QAction* item : later.specialFolderMenu()->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Eigene Dateien = ") + documents,
                                     QStringLiteral("Eigene Musik = ") + music,
                                     QStringLiteral("Gemeinsame Dokumente = ") + shared}))
        << "the first name of a path stays; sorted by name";
    // Guards the next step: value(1) would give a null pointer if the menu were too short.
    ASSERT_EQ(later.specialFolderMenu()->actions().size(), 3);
    // Item 1 is the music folder. A folder picked from the menu arrives checked, unlike the rows
    // of the first run.
    later.specialFolderMenu()->actions().value(1)->trigger();
    EXPECT_EQ(later.model().count(), 1);
    EXPECT_TRUE(later.model().entry(0).Row.Included);

    qputenv("HOME", oldHome);
    // qgetenv returns an empty array for an unset variable too, so an empty value is restored by
    // unsetting it.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(SourceFolderPageTest, EveryRowHasItsPicture)
{
    using namespace SourceFolderDrives;
    // NoDrive is not in the list because such mounts get no row.
    for (DrivePicture picture : {FloppyDrive, FixedDrive, OpticalDrive, NetworkDrive, RemovableDrive, RamDisk,
                                 FolderPicture}) {
        // The number of the picture goes into the path, which keeps the paths distinct.
        page->model().append({{QStringLiteral("/x%1").arg(picture), false, true, SourceFolderDrive}, QStringLiteral("x"),
                              QString(), picture});
        const QIcon icon = page->model().index(page->model().count() - 1, 0).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_FALSE(icon.pixmap(16).isNull()) << picture;
    }
}
