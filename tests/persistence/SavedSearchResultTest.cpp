/*
 * Runs saving, opening, listing, renaming and deleting of search results against the fixture's
 * folder. A stored result is a pair, the rows in .zsr2 and the totals, criteria and folders in
 * .ini2, and the tests check that the two halves stay together. SaveSample writes such a pair from
 * one set of window values. The tests then open it into a second set and compare the two, or they
 * damage, stop or block a step and look at the files, grid and messages that are left. Dialog
 * answers are queued before the call that uses them.
 */
#include "persistence/SavedResultFiles.h"
#include "persistence/SavedResultList.h"
#include "persistence/SavedSearchResult.h"
#include "core/DiskName.h"
#include "tests/persistence/PersistenceFixture.h"

#include <unistd.h>

namespace {

class SavedSearchResultTest : public PersistenceFixture {
protected:
    // Saves a result of three groups of two files, the second file of group 1 checked, under name.
    void SaveSample(ResultWindowValues& source, const QString& name)
    {
        // Gives ten rows: one root, three groups and six files. The damage test relies on this 10
        // standing in the sidecar.
        source.Fill(3, 2);
        const RowId group = source.grid.child(source.grid.firstChild(NoRow), 1);
        source.rows.File_Select(source.grid.child(group, 1), true);
        source.rows.Report_Set_Group_Checkbox_Image(group);
        source.grid.setTag(QStringLiteral("Duplikate: 6 (50%) (1,20 KB)"));
        // The search has eight criteria, but the sidecar holds the first seven, here 0110000. The
        // last 1 is there to show that it is not carried over.
        source.parameters.Criteria = {0, 1, 1, 0, 0, 0, 0, 1};
        source.rows.GroupMode = 1;
        source.window.captions = {QStringLiteral("/home/anna"), QStringLiteral("/media/a\"b")};
        SavedSearchResult saving(source.rows, source.parameters, source.view, source.window);
        // Just the base name of the answer counts: the folder and .def are dropped, and the result
        // is stored in the result folder as abc.zsr2.
        dialogs->answers = {QStringLiteral("/anywhere/else/") + name + QStringLiteral(".def")};
        ASSERT_TRUE(saving.Report_Speichern(false));
        ASSERT_EQ(saving.ReportFileName, name + QStringLiteral(".zsr2"));
    }
};

}  // namespace

TEST_F(SavedSearchResultTest, ASavedResultOpensAgainAsItWas)
{
    ResultWindowValues source;
    SaveSample(source, QStringLiteral("abc"));
    EXPECT_EQ(FolderEntries(), (QStringList{QStringLiteral("abc.ini2"), QStringLiteral("abc.zsr2")}));
    EXPECT_EQ(dialogs->requests.at(0).Folder, Process().ResultFolder);
    EXPECT_EQ(source.window.titles, 1);
    EXPECT_EQ(source.view.busyEntered, source.view.busyLeft);

    ResultWindowValues target;
    // The source has 1 here, so a 0 that survives the open shows that this criterion is not taken
    // from the file.
    target.parameters.Criteria[CriterionHardlink] = 0;
    SavedSearchResult opening(target.rows, target.parameters, target.view, target.window);
    opening.ReportFileName = QStringLiteral("abc.zsr2");
    opening.Report_Laden();

    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(target.duplicateFiles, 6);
    EXPECT_EQ(target.duplicateBytes, source.duplicateBytes);
    EXPECT_EQ(target.rows.m_AnzDuplikateSelected, 1);
    EXPECT_EQ(target.rows.m_FilesizeSelected, source.rows.m_FilesizeSelected);
    EXPECT_EQ(target.rows.GroupMode, 1);
    EXPECT_EQ(target.parameters.GroupMode, 1);
    EXPECT_EQ(target.parameters.Criteria, (SearchCriteria{0, 1, 1, 0, 0, 0, 0, 0})) << "criterion 7 stays the set-up's";
    EXPECT_EQ(target.grid.tag(), source.grid.tag());
    EXPECT_EQ(target.window.menuEntries, (std::vector<std::pair<int32_t, QString>>{
                                             {0, QStringLiteral("/home/anna")}, {1, QStringLiteral("/media/a\"b")}}));
    EXPECT_EQ(target.window.columnTitles, 1);
    EXPECT_EQ(target.window.checkboxLooks, 1);
    // Stops the test on a difference, as the loop below would otherwise ask the target for rows it
    // does not have.
    ASSERT_EQ(target.grid.rowCount(), source.grid.rowCount());
    // Rows are compared by position, so their order is checked along with text, check state and
    // colour.
    for (int64_t n = 0; n < source.grid.rowCount(); ++n) {
        const RowId a = target.grid.rowAt(n);
        const RowId e = source.grid.rowAt(n);
        EXPECT_EQ(target.grid.text(a), source.grid.text(e));
        EXPECT_EQ(target.grid.check(a), source.grid.check(e));
        EXPECT_EQ(target.grid.backColor(a), source.grid.backColor(e));
    }
    EXPECT_EQ(target.grid.cellInt(target.grid.firstChild(NoRow), target.rows.Keys().anz), 6) << "the root's totals";
    EXPECT_EQ(target.view.busyEntered, target.view.busyLeft);
}

TEST_F(SavedSearchResultTest, ANameThatIsNoTextComesBackWithItsBytesAndShowsTheMark)
{
    ResultWindowValues source;
    source.Fill(1, 2);
    const RowId sourceFile = source.grid.child(source.grid.child(source.grid.firstChild(NoRow), 0), 1);
    // The byte E9 before a full stop and a lone FF are not valid UTF-8. DiskName turns them into
    // text that can be turned back, so the exact file can still be found after a save and an open.
    source.grid.setText(sourceFile, DiskName::toText("caf\xe9.txt"));
    source.grid.setCell(sourceFile, source.rows.Keys().path, DiskName::toText("/home/\xff"));
    source.parameters.Criteria = {0, 1, 1, 0, 0, 0, 0, 0};
    source.rows.GroupMode = 1;
    SavedSearchResult saving(source.rows, source.parameters, source.view, source.window);
    dialogs->answers = {QStringLiteral("odd")};
    ASSERT_TRUE(saving.Report_Speichern(false));

    ResultWindowValues target;
    // Ties the column to the path cell, which displayText reads through the column further down.
    target.grid.column(ResultRows::PathColumn).key = target.rows.Keys().path;
    SavedSearchResult opening(target.rows, target.parameters, target.view, target.window);
    opening.ReportFileName = saving.ReportFileName;
    opening.Report_Laden();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    const RowId file = target.grid.child(target.grid.child(target.grid.firstChild(NoRow), 0), 1);
    // The stored text gives the original bytes again, while the display puts U+FFFD in place of a
    // bad byte.
    EXPECT_EQ(DiskName::toBytes(target.rows.File_GetPathFromNode(file)), "/home/\xff/caf\xe9.txt");
    EXPECT_EQ(target.grid.displayText(file, ResultRows::TreeColumn), u"caf\ufffd.txt"_qs);
    EXPECT_EQ(target.grid.displayText(file, ResultRows::PathColumn), u"/home/\ufffd"_qs);
    const RowId plain = target.grid.child(target.grid.child(target.grid.firstChild(NoRow), 0), 0);
    // A valid name needs no substitute for display, so there is no separate text for it.
    EXPECT_FALSE(target.grid.shownText(plain, ResultRows::TreeColumn).has_value());
}

TEST_F(SavedSearchResultTest, NothingIsAskedOrWrittenWithoutAResult)
{
    ResultWindowValues source;
    source.Fill(0, 0);
    SavedSearchResult saving(source.rows, source.parameters, source.view, source.window);
    // Even the call that asks for a name has to return before the dialog when there are no files.
    saving.Report_Speichern(true);
    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(SavedSearchResultTest, ACancelledOrFailedSaveKeepsTheEarlierPair)
{
    ResultWindowValues source;
    SaveSample(source, QStringLiteral("abc"));
    const QByteArray rows = Bytes(QStringLiteral("abc.zsr2"));
    const QByteArray sidecar = Bytes(QStringLiteral("abc.ini2"));
    // The new sidecar would differ from the old one by this tag, so an overwritten file could not
    // pass for the earlier one.
    source.grid.setTag(QStringLiteral("changed"));

    SavedSearchResult saving(source.rows, source.parameters, source.view, source.window);
    saving.ReportFileName = QStringLiteral("abc.zsr2");
    // Returning true from the step cancels the save, here once the progress reaches 4, so the
    // writing is stopped midway.
    saving.SetStep([](int64_t done, int64_t) { return done >= 4; });
    EXPECT_FALSE(saving.Report_Speichern(false)) << "stopped";
    EXPECT_EQ(Bytes(QStringLiteral("abc.zsr2")), rows);
    EXPECT_EQ(Bytes(QStringLiteral("abc.ini2")), sidecar);

    // A cancelled save under a new name leaves no file, but the window keeps the name.
    dialogs->answers = {InFolder(QStringLiteral("neu.zsr2"))};
    // With true a name is asked for although one is set. The step is still in place and cancels
    // this save as well.
    EXPECT_FALSE(saving.Report_Speichern(true));
    EXPECT_EQ(saving.ReportFileName, QStringLiteral("neu.zsr2"));
    EXPECT_EQ(FolderEntries(), (QStringList{QStringLiteral("abc.ini2"), QStringLiteral("abc.zsr2")}));

    // The sidecar cannot take its place (a folder stands there): the earlier row file comes back.
    ASSERT_TRUE(QFile::remove(InFolder(QStringLiteral("abc.ini2"))));
    // The inner folder keeps abc.ini2 from being empty, so it could not be cleared away by a plain
    // folder removal either.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("abc.ini2/inside")));
    // With no step nothing cancels, and the save gets as far as putting the files in place. The
    // name is set again because the cancelled save left neu.zsr2 in it.
    saving.SetStep({});
    saving.ReportFileName = QStringLiteral("abc.zsr2");
    EXPECT_FALSE(saving.Report_Speichern(false)) << "failed";
    EXPECT_EQ(reports.size(), 1) << "the failure is reported";
    EXPECT_EQ(Bytes(QStringLiteral("abc.zsr2")), rows);
    // No temporary or backup file may remain. Here abc.ini2 is the folder made above, and
    // error.log comes from the reported failure.
    EXPECT_EQ(FolderEntries(),
              (QStringList{QStringLiteral("abc.ini2"), QStringLiteral("abc.zsr2"), QStringLiteral("error.log")}));
    // The failure was wanted, so the error count is put back to zero before the test ends.
    Process().ErrorCount = 0;
}

TEST_F(SavedSearchResultTest, ADamagedOrCancelledOpenLeavesAnEmptyGrid)
{
    ResultWindowValues source;
    SaveSample(source, QStringLiteral("abc"));
    const QByteArray rows = Bytes(QStringLiteral("abc.zsr2"));
    const QByteArray sidecar = Bytes(QStringLiteral("abc.ini2"));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(InFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    struct Case {
        const char* name;
        QByteArray rows;
        QByteArray sidecar;
        bool message;
    };
    // The changed counts are valid by themselves, for example 5 files with 1 checked, so the
    // sidecar still parses and it takes the comparison with the rows to catch them. In the same
    // way 11 is held against the ten rows of the file.
    const std::vector<Case> cases = {
        {"intact, cancelled", rows, sidecar, false},
        {"row file truncated", rows.left(rows.size() - 3), sidecar, true},
        {"row file damaged", QByteArray(rows).replace("ZSR2", "ZSR3"), sidecar, true},
        {"file count unlike the rows", rows, QByteArray(sidecar).replace("6\r\n1\r\n", "5\r\n1\r\n"), true},
        {"checked count unlike the rows", rows, QByteArray(sidecar).replace("6\r\n1\r\n", "6\r\n2\r\n"), true},
        {"row count unlike the file", rows, QByteArray(sidecar).replace("\r\n10\r\n", "\r\n11\r\n"), true},
        {"sidecar damaged", rows, QByteArray(sidecar).replace("\"0110000\"", "\"01\""), true},
        {"sidecar missing", rows, QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both halves are set up anew for each case, so no damage carries over from the one
        // before.
        write(QStringLiteral("abc.zsr2"), c.rows);
        if (c.sidecar.isEmpty())
            QFile::remove(InFolder(QStringLiteral("abc.ini2")));
        else
            write(QStringLiteral("abc.ini2"), c.sidecar);
        messages.clear();

        ResultWindowValues target;
        SavedSearchResult opening(target.rows, target.parameters, target.view, target.window);
        opening.ReportFileName = QStringLiteral("abc.zsr2");
        // The case without a message is the cancelled one: it stops at progress 3, and stopping on
        // request needs no explanation to the user.
        if (!c.message)
            opening.SetStep([](int64_t done, int64_t) { return done >= 3; });
        opening.Report_Laden();
        // What was read before the stop must be gone again, totals and tag as well as rows, or the
        // window would show part of a result as if it were whole.
        EXPECT_EQ(target.grid.rowCount(), 0);
        EXPECT_EQ(target.duplicateFiles, 0);
        EXPECT_EQ(target.duplicateBytes, 0);
        EXPECT_EQ(target.rows.m_AnzDuplikateSelected, 0);
        EXPECT_EQ(target.rows.m_FilesizeSelected, 0);
        EXPECT_TRUE(target.grid.tag().isEmpty());
        EXPECT_EQ(messages.size(), c.message ? 1 : 0);
        EXPECT_EQ(target.view.busyEntered, target.view.busyLeft);
        // Damage and cancelling leave no report, unlike the failed save in the test above.
        EXPECT_TRUE(reports.isEmpty());
    }
}

TEST_F(SavedSearchResultTest, TheListShowsOnlyWholePairs)
{
    // The files are empty, so the list goes by names and not by content. Two names lack one half,
    // anders fails on its upper-case extension, and the hidden pair counts.
    for (const char* name : {"ganz.zsr2", "ganz.ini2", "nurzeilen.zsr2", "nurseite.ini2", "anders.ZSR2", "anders.ini2",
                             ".versteckt.zsr2", ".versteckt.ini2", "andere.txt"})
        QFile(InFolder(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    // A folder does not count as a row file, even with a fitting name and a sidecar beside it.
    QDir(folder.path()).mkpath(QStringLiteral("ordner.zsr2"));
    QFile(InFolder(QStringLiteral("ordner.ini2"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(SavedResultList::Init_SearchResults(), (QStringList{QStringLiteral(".versteckt"), QStringLiteral("ganz")}));
    EXPECT_EQ(SavedResultList::FileNameOf(QStringLiteral("ganz")), QStringLiteral("ganz.zsr2"));
}

namespace {

// Plays back queued answers in place of an input box and keeps the questions with their default
// texts. An empty queue acts like a cancelled box, so one question too many ends the rename
// instead of repeating it.
struct ScriptedPrompt : TextPrompt {
    std::optional<QString> AskText(const QString& prompt, const QString& defaultText) override
    {
        asked.push_back({prompt, defaultText});
        if (answers.empty())
            return std::nullopt;
        // Copied first, as pop_front destroys the element that front refers to.
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
    std::vector<std::pair<QString, QString>> asked;
};

}  // namespace

TEST_F(SavedSearchResultTest, DeleteAndRenameKeepThePairTogether)
{
    for (const char* name : {"alt.zsr2", "alt.ini2", "belegt.zsr2", "belegt.ini2"})
        QFile(InFolder(QString::fromUtf8(name))).open(QIODevice::WriteOnly);

    ScriptedPrompt prompt;
    // The slash in a/b is forbidden and belegt exists, so both cost a message and a new question;
    // neu is accepted as the third answer.
    prompt.answers = {QStringLiteral("a/b"), QStringLiteral("belegt"), QStringLiteral("neu")};
    EXPECT_EQ(SavedResultList::cmdSucheUmbenennen_Click(QStringLiteral("alt"), prompt), QStringLiteral("neu"));
    EXPECT_EQ(prompt.asked.size(), 3u);
    EXPECT_EQ(prompt.asked.front().second, QStringLiteral("alt"));
    EXPECT_EQ(messages.size(), 2) << "invalid name, name taken";
    EXPECT_TRUE(messages.front().contains(QStringLiteral("\\/:*?\"<>|")));
    EXPECT_EQ(SavedResultList::Init_SearchResults(), (QStringList{QStringLiteral("belegt"), QStringLiteral("neu")}));

    // An empty answer changes nothing.
    prompt.answers = {QString()};
    EXPECT_FALSE(SavedResultList::cmdSucheUmbenennen_Click(QStringLiteral("neu"), prompt));

    // The sidecar cannot follow: the row file goes back to its name.
    QFile::remove(InFolder(QStringLiteral("neu.ini2")));
    // Cleared so that the count below covers this rename alone.
    messages.clear();
    prompt.answers = {QStringLiteral("weiter")};
    EXPECT_FALSE(SavedResultList::cmdSucheUmbenennen_Click(QStringLiteral("neu"), prompt));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(QFile::exists(InFolder(QStringLiteral("neu.zsr2"))));
    EXPECT_FALSE(QFile::exists(InFolder(QStringLiteral("weiter.zsr2"))));

    // Delete asks first; files removed by hand count as deleted.
    MsgBox::SetPresenter([](const MsgBox::Request&) { return int32_t{MsgBox::Cancel}; });
    EXPECT_FALSE(SavedResultList::cmdSucheLoeschen_Click(QStringLiteral("belegt")));
    EXPECT_TRUE(QFile::exists(InFolder(QStringLiteral("belegt.zsr2"))));
    MsgBox::SetPresenter([](const MsgBox::Request&) { return int32_t{MsgBox::Ok}; });
    EXPECT_TRUE(SavedResultList::cmdSucheLoeschen_Click(QStringLiteral("belegt")));
    // No file of this name was ever made. With nothing left to delete the goal is reached, so the
    // result is true.
    EXPECT_TRUE(SavedResultList::cmdSucheLoeschen_Click(QStringLiteral("schonweg")));
    // The sidecar of neu was removed above and its failed rename was undone, so its row file is
    // what remains.
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("neu.zsr2")});
}

TEST_F(SavedSearchResultTest, ADeleteThatFailsIsShownAndTheEntryStays)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete anything";
    for (const char* name : {"fest.zsr2", "fest.ini2"})
        QFile(InFolder(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    // Removing a file needs write permission on its folder, not on the file itself, so this blocks
    // both halves. Root would pass the check all the same.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(SavedResultList::cmdSucheLoeschen_Click(QStringLiteral("fest")));
    // Given back before the last check, so that the folder can be cleaned up afterwards.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(messages.size(), 2) << "the question and the failure";
}
