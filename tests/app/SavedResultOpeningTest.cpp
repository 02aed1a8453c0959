/*
 * Takes one search result through its whole round trip and checks that it comes back as it was.
 * The main window starts a search, the result window saves it and closes, and the list of saved
 * results opens it again in a new result window. Groups, folder commands, title and file name of
 * the two windows are then compared. The main window hides while a result window is open and
 * returns when that closes. Result windows are made by a globally installed factory, which the
 * fixture sets up and withdraws.
 */
#include "app/ResultWindowLaunch.h"
#include "kit/ui/CommandBar.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "persistence/SavedSearchResult.h"
#include "results/ui/ResultWindowCommands.h"
#include "results/ui/frmDuplikateSuchen.h"
#include "setup/SavedResultsPage.h"
#include "setup/SearchCriteriaPage.h"
#include "setup/SearchStart.h"
#include "setup/SourceFolderPage.h"
#include "tests/setup/MainWindowFixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// The main window with the program's own hand-over to the result window, over two folders of
// equal files.
class SavedResultOpeningTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(tree.isValid());
        // A search by size and content finds exactly two groups here: two texts of 11 bytes and
        // three .bin files of 10 bytes.
        for (const char* name : {"a/one.txt", "b/two.txt", "a/x.bin", "b/y.bin", "b/z.bin"}) {
            const QString path = tree.filePath(QString::fromLatin1(name));
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(name).endsWith(".txt") ? "hello there" : "abcdefghij");
        }
        InstallResultWindowFactory();
    }

    void TearDown() override
    {
        // Clears away result windows that a failed test left open, before the base class tears
        // down the rest. topLevelWidgets() returns a copy of the list, so deleting during the loop
        // is allowed.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<frmDuplikateSuchen*>(widget))
                delete widget;
        SearchStartHandover::SetResultWindowFactory({});
        MainWindowFixture::TearDown();
    }

    // The result window that is open, once its first activation has run.
    static frmDuplikateSuchen* resultWindow()
    {
        frmDuplikateSuchen* found = nullptr;
        // Keeps the event loop running while it waits. Being visible is not enough: the first
        // activation must have run and the window must no longer be busy, or the store could be
        // read half filled. After 30 seconds the result is null, so callers have to check it.
        const bool ready = QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* window = qobject_cast<frmDuplikateSuchen*>(widget); window && window->isVisible())
                        found = window;
                return found && found->m_Activated && !found->Busy();
            },
            30000);
        return ready ? found : nullptr;
    }

    static void close(frmDuplikateSuchen* window)
    {
        window->close();
        // Carries out posted deletions now instead of at some later turn of the event loop. The
        // caller must not use its pointer after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each group's file names, in grid order.
    static QStringList groups(TreeGridStore& store)
    {
        QStringList texts;
        // The store has three levels: a root row, the groups below it and the files below each
        // group. An empty store has no root and gives an empty list.
        const RowId root = store.firstChild(NoRow);
        for (RowId group = root == NoRow ? NoRow : store.firstChild(root); group != NoRow;
             group = store.nextSibling(group)) {
            QStringList files;
            for (RowId file = store.firstChild(group); file != NoRow; file = store.nextSibling(file))
                files << store.text(file).toText();
            texts << files.join(u',');
        }
        return texts;
    }

    // The source-folder entries of the window's menu 29: id and the folder they act on.
    static std::vector<std::pair<int, QString>> folderEntries(const frmDuplikateSuchen& window)
    {
        std::vector<std::pair<int, QString>> entries;
        // Without the control or its drop-down the list stays empty, which the size check in the
        // test catches.
        if (const CommandControl* holder = window.cbrMain->findControl(29); holder && holder->commandBar())
            for (const CommandControl* entry : holder->commandBar()->controls())
                entries.emplace_back(entry->id(), entry->parameter().toString());
        return entries;
    }

    QTemporaryDir tree;
};

}  // namespace

TEST_F(SavedResultOpeningTest, AResultSavedAfterASearchOpensFromTheMainWindowAsItWas)
{
    frmMain* main = open();
    // Clears whatever criteria the page came up with, so that size and content alone decide the
    // groups. The source folders are cleared below for the same reason.
    for (QCheckBox* box : main->searchCriteriaPage()->chkSuchKriterien)
        box->setChecked(false);
    main->searchCriteriaPage()->chkSuchKriterien[CriterionSize]->setChecked(true);
    main->searchCriteriaPage()->chkSuchKriterien[CriterionContent]->setChecked(true);
    main->sourceFolderPage()->uncheckAll();
    ASSERT_TRUE(main->sourceFolderPage()->Ordner_Add(tree.filePath("a"), true, QString(), true));
    ASSERT_TRUE(main->sourceFolderPage()->Ordner_Add(tree.filePath("b"), true, QString(), true));
    main->Start();

    frmDuplikateSuchen* searched = resultWindow();
    ASSERT_NE(searched, nullptr);
    // These are plain copies, because closing deletes the window and its store before the
    // comparison.
    const QStringList searchedGroups = groups(searched->store());
    ASSERT_EQ(searchedGroups.size(), 2);
    const std::vector<std::pair<int, QString>> searchedEntries = folderEntries(*searched);
    ASSERT_EQ(searchedEntries.size(), 2u);
    const QStringList searchedFolders = searched->SourceFolderList;
    SavedSearchResult& saving = searched->dispatcher->savedResult();
    // The name has to be set before saving. The list of saved results shows it without the
    // extension, as "Urlaub".
    saving.ReportFileName = QStringLiteral("Urlaub.zsr2");
    ASSERT_TRUE(saving.Report_Speichern(false));
    close(searched);
    ASSERT_TRUE(main->isVisible());

    auto* page = static_cast<SavedResultsPage*>(main->picOptionen[PageSearchResults]);
    const QList<QListWidgetItem*> listed = page->lstSuchergebnisse->findItems(QStringLiteral("Urlaub"), Qt::MatchExactly);
    ASSERT_EQ(listed.size(), 1) << "listed when the result window closed";
    page->lstSuchergebnisse->setCurrentItem(listed[0]);
    // Emptied here, so that the check below sees just the messages that opening causes.
    messages.clear();
    page->cmdSucheOeffnen->click();

    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->m_bLADEN);
    frmDuplikateSuchen* opened = resultWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // Compares the order of groups and files as well as their names.
    EXPECT_EQ(groups(opened->store()), searchedGroups);
    EXPECT_EQ(opened->windowTitle(), main->AppTitleText + QStringLiteral(" - Suchergebnis 'Urlaub'"));
    // The per-folder commands of the reopened result act on the folders a search gave them.
    EXPECT_EQ(folderEntries(*opened), searchedEntries);
    EXPECT_EQ(opened->SourceFolderList, searchedFolders);
    EXPECT_EQ(opened->dispatcher->savedResult().ReportFileName, QStringLiteral("Urlaub.zsr2"));

    close(opened);
    EXPECT_TRUE(main->isVisible());
}
