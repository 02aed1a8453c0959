/*
 * Drives the saved-results page through a real main window: empty files are put into the fixture's
 * folder, the page is taken from the window, and its list and buttons are worked as a user would
 * work them. The one test is a sequence, so each step relies on the files and rows left by the
 * step before. Names for renaming come from a scripted prompt, and shown messages are read from
 * the fixture's record.
 */
#include "persistence/SavedResultList.h"
#include "setup/SavedResultsPage.h"
#include "tests/setup/MainWindowFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <deque>

namespace {

// Answers are used up from the front, one per question; once they run out the prompt returns
// nullopt instead of a text.
struct AnsweringPrompt : TextPrompt {
    explicit AnsweringPrompt(std::deque<QString> answers) : answers(std::move(answers)) {}
    std::optional<QString> AskText(const QString&, const QString&) override
    {
        if (answers.empty())
            return std::nullopt;
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
};

class SavedResultsPageTest : public MainWindowFixture {
protected:
    void touch(const char* name) { QFile(folder.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly); }

    QStringList entries(const SavedResultsPage& page) const
    {
        QStringList names;
        for (int i = 0; i < page.lstSuchergebnisse->count(); ++i)
            names << page.lstSuchergebnisse->item(i)->text();
        return names;
    }
};

}  // namespace

TEST_F(SavedResultsPageTest, ListsTheWholePairsAndDeletesAndRenamesFromThePage)
{
    // ohneseite has no .ini2 beside its .zsr2, so it must stay out of the list.
    for (const char* name : {"alpha.zsr2", "alpha.ini2", "beta.zsr2", "beta.ini2", "ohneseite.zsr2"})
        touch(name);
    frmMain* window = open();
    auto* page = static_cast<SavedResultsPage*>(window->picOptionen[PageSearchResults]);
    EXPECT_EQ(entries(*page), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));

    // Nothing selected: the commands do nothing.
    page->cmdSucheLoeschen->click();
    EXPECT_TRUE(messages.isEmpty());

    page->lstSuchergebnisse->setCurrentRow(0);
    page->SetNamePrompt(std::make_unique<AnsweringPrompt>(std::deque<QString>{QStringLiteral("gamma")}));
    page->cmdSucheUmbenennen->click();
    EXPECT_EQ(entries(*page), (QStringList{QStringLiteral("gamma"), QStringLiteral("beta")}));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("gamma.ini2"))));

    // The rename left gamma in row 0 although it sorts after beta, so beta is still row 1 here;
    // the rereading at the end puts the names in order.
    page->lstSuchergebnisse->setCurrentRow(1);
    page->cmdSucheLoeschen->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Suchergebnis 'beta' löschen?")});
    EXPECT_EQ(entries(*page), QStringList{QStringLiteral("gamma")});
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("beta.zsr2"))));

    // The list is read again whenever the window asks.
    touch("delta.zsr2");
    touch("delta.ini2");
    window->Init_SearchResults();
    EXPECT_EQ(entries(*page), (QStringList{QStringLiteral("delta"), QStringLiteral("gamma")}));
}
