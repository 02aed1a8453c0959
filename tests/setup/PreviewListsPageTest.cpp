/*
 * Tests the four preview lists of the set-up: in which list an extension is checked, how entries
 * are added, deleted and reset, and what a start of the program fills in. page() opens the window
 * on first use and keeps it, defaults() puts the lists back to the standard, and states() shows
 * one extension across the four lists as four marks. The first-run tests write the settings file
 * before they call page(), as the window takes its lists from it, and setting m_window to null
 * makes the next page() a new start.
 */
#include "tests/setup/FilterPromptsFixture.h"

#include "core/MainWindowHooks.h"
#include "preview/PreviewExtensions.h"
#include "setup/FileFilterPage.h"
#include "setup/FolderFilterPage.h"
#include "setup/PreviewListsPage.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// The preview lists of page 5, on a shown main window whose set-up prompts answer from the test.
class PreviewListsPageTest : public FilterPromptsFixture {
protected:
    PreviewListsPage& page()
    {
        if (!m_window) {
            m_window = open();
            m_window->setCurrentPage(PagePreviewLists);
            m_window->ShowProperty();
            QApplication::processEvents();
        }
        return *m_window->previewListsPage();
    }
    PreviewListsPage& defaults()
    {
        page().cmdDateivorschauStandard_Click();
        return page();
    }
    static QListWidgetItem* find(QListWidget* list, const QString& text)
    {
        // MatchFixedString compares the whole text without regard to letter case, so txt finds an
        // entry TXT, but jpg does not find jpeg.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchFixedString);
        return found.isEmpty() ? nullptr : found.first();
    }
    // "+" checked, "-" unchecked, "0" missing: the entry in the text, browser, media and picture list.
    QString states(const QString& text)
    {
        QString marks;
        // The order here fixes the place of each mark: 0+0- for gif means missing, checked in the
        // browser list, missing, and unchecked in the picture list.
        for (QListWidget* list : {page().lstTextansicht, page().lstBrowseransicht, page().lstWMP, page().lstPics}) {
            const QListWidgetItem* item = find(list, text);
            marks += !item ? u'0' : item->checkState() == Qt::Checked ? u'+' : u'-';
        }
        return marks;
    }
    // A click on the entry's check box, as the user makes it.
    static void clickCheckBox(QListWidget* list, QListWidgetItem* item)
    {
        // The rectangle below is relative to the viewport, so the item has to be scrolled into
        // view first or the click would miss it.
        list->scrollToItem(item);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(item);
        // Without this feature the style lays out the item without a check box, and there is no
        // box centre to click.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        QApplication::processEvents();
    }
    static QStringList entries(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << (list->item(row)->checkState() == Qt::Checked ? u'+' : u'-') + list->item(row)->text();
        return texts;
    }
    // The first entries, as many as unchecked says, get a minus and the rest a plus: with 2,
    // entries 0 and 1 are expected unchecked and entry 2 onwards checked.
    static QStringList defaultEntries(PreviewKind kind, int unchecked)
    {
        QStringList texts;
        const QStringList defaults = PreviewDefaultExtensions(kind);
        for (int i = 0; i < defaults.size(); ++i)
            texts << (i >= unchecked ? u'+' : u'-') + defaults[i];
        return texts;
    }
    frmMain* m_window = nullptr;
};

TEST_F(PreviewListsPageTest, AUsersCheckUnchecksTheExtensionElsewhereAProgramsDoesNot)
{
    struct Case {
        const char* what;
        bool byUser;
        bool check;
        const char* after;  // gif in the text, browser, media and picture list
    };
    const Case cases[] = {
        {"the user checks gif in the picture list", true, true, "0-0+"},
        {"the program checks it", false, true, "0+0+"},
        {"the user unchecks it again", true, false, "0+0-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewListsPage& lists = defaults();
        QListWidgetItem* gif = find(lists.lstPics, QStringLiteral("gif"));
        // The third case needs gif checked before the click, as the defaults leave it unchecked in
        // the picture list. Set by code, it leaves the browser list's check alone.
        if (!c.check)
            gif->setCheckState(Qt::Checked);  // the browser list holds gif checked as well
        // gif is row 0 of the browser list. Starting from row 5, a current row of 0 afterwards
        // shows that the page moved to the entry it unchecked.
        lists.lstBrowseransicht->setCurrentRow(5);
        if (c.byUser)
            clickCheckBox(lists.lstPics, gif);
        else
            gif->setCheckState(Qt::Checked);
        EXPECT_EQ(states(QStringLiteral("gif")), QString::fromLatin1(c.after));
        EXPECT_FALSE(lists.PreviewListUserAction);
        // The list that gave way shows the entry it unchecked.
        const bool gaveWay = c.byUser && c.check;
        EXPECT_EQ(lists.lstBrowseransicht->currentRow() == 0, gaveWay);
    }
}

TEST_F(PreviewListsPageTest, AddingAnExtensionChecksItInTheTargetOnly)
{
    struct Case {
        const char* what;
        PreviewKind target;
        QString extension;
        bool add;
        bool appended;
        const char* name;   // the entry looked at afterwards
        const char* after;  // its states in the text, browser, media and picture list
    };
    const Case cases[] = {
        {"TXT in capitals where txt is listed", PreviewText, QStringLiteral("TXT"), true, false, "txt", "+000"},
        {"jpg, blanks around it, to the browser list", PreviewBrowser, QStringLiteral(" jpg "), true, true, "jpg",
         "0+0-"},
        {"png to the picture list, where it is unchecked", PreviewPicture, QStringLiteral("png"), true, false, "png",
         "0-0+"},
        {"a new one without adding", PreviewMedia, QStringLiteral("flac"), false, false, "flac", "0000"},
        {"a new one", PreviewMedia, QStringLiteral("Flac"), true, true, "flac", "00+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewListsPage& lists = defaults();
        lists.lstPics->setCurrentRow(3);
        const int before = lists.list(c.target)->count();
        // A copy, because the call trims the string it is given in place.
        QString extension = c.extension;
        // The result says whether an entry was appended, not whether the extension is checked: TXT
        // gives false because txt is listed already, and txt is still checked afterwards.
        EXPECT_EQ(lists.TextendungHinzufügen(extension, lists.list(c.target), c.add), c.appended);
        EXPECT_EQ(extension, c.extension.trimmed());
        EXPECT_EQ(lists.list(c.target)->count(), before + (c.appended ? 1 : 0));
        // A check in the target takes the check away elsewhere: jpg, checked among the pictures by
        // default, ends as 0+0- once the browser list has it.
        EXPECT_EQ(states(QString::fromLatin1(c.name)), QString::fromLatin1(c.after));
        if (c.appended) {
            EXPECT_EQ(lists.list(c.target)->item(before)->text(), c.extension.trimmed()) << "kept as entered";
        }
        EXPECT_EQ(lists.lstPics->currentRow(), 3) << "adding neither scrolls nor highlights";
    }
}

TEST_F(PreviewListsPageTest, TheAddButtonsAskAndTakeTheTrimmedAnswer)
{
    PreviewListsPage& lists = defaults();
    struct Case {
        QPushButton* button;
        QListWidget* list;
        std::optional<QString> answer;
        QStringList added;
    };
    const Case cases[] = {
        {lists.cmdTXTendungHinzufügen, lists.lstTextansicht, std::nullopt, {}},
        {lists.cmdBrowserendungHinzufügen, lists.lstBrowseransicht, QStringLiteral("   "), {}},
        {lists.cmdWMPendungenHinzufuegen, lists.lstWMP, QStringLiteral(" .ogg "), {"+.ogg"}},
        {lists.cmdTXTendungHinzufügen, lists.lstTextansicht, QStringLiteral("md"), {"+md"}},
    };
    for (const Case& c : cases) {
        const QStringList before = entries(c.list);
        // No answer and an answer of blanks both add nothing. The answer .ogg loses its blanks but
        // keeps its dot.
        answer = c.answer;
        asked.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(entries(c.list), before + c.added);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], QStringLiteral("Dateiendung hinzufügen|Hinweis: Dateiendung ohne Punkt eingeben.|"));
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(PreviewListsPageTest, DeleteRemovesOnlyAHighlightedEntry)
{
    PreviewListsPage& lists = defaults();
    lists.lstWMP->setCurrentRow(-1);
    // In Qt the current row and the selection are separate things, so both are cleared before the
    // first click, which must delete nothing.
    lists.lstWMP->clearSelection();
    QTest::mouseClick(lists.cmdWMPendungenLoeschen, Qt::LeftButton);
    EXPECT_EQ(lists.lstWMP->count(), 23);
    lists.lstWMP->setCurrentRow(0);
    QTest::mouseClick(lists.cmdWMPendungenLoeschen, Qt::LeftButton);
    EXPECT_EQ(lists.lstWMP->count(), 22);
    EXPECT_EQ(find(lists.lstWMP, QStringLiteral("mp3")), nullptr) << "checked, and gone without a question";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PreviewListsPageTest, StandardResetsTheFourListsAndNothingElse)
{
    PreviewListsPage& lists = page();
    FileFilterPage& files = *static_cast<FileFilterPage*>(m_window->picOptionen[PageFileFilter]);
    files.appendEntry(QStringLiteral("*.tmp"), true);
    for (QListWidget* list : {lists.lstTextansicht, lists.lstBrowseransicht, lists.lstWMP, lists.lstPics}) {
        // Each list starts with one entry of its own, so a reset that only appended the defaults
        // would show.
        list->clear();
        list->addItem(QStringLiteral("own"));
    }
    const QString startBefore = Read(QStringLiteral("config.ini"));
    QTest::mouseClick(lists.cmdDateivorschauStandard, Qt::LeftButton);
    EXPECT_EQ(entries(lists.lstTextansicht), defaultEntries(PreviewText, 0));
    EXPECT_EQ(entries(lists.lstBrowseransicht), defaultEntries(PreviewBrowser, 0));
    EXPECT_EQ(entries(lists.lstWMP), defaultEntries(PreviewMedia, 0));
    EXPECT_EQ(entries(lists.lstPics), defaultEntries(PreviewPicture, 2));
    EXPECT_EQ(Entries(files), QStringList{"+*.tmp"});
    EXPECT_EQ(Read(QStringLiteral("config.ini")), startBefore);
}

TEST_F(PreviewListsPageTest, TheResultWindowReadsAndAddsThroughTheHiddenWindow)
{
    PreviewListsPage& lists = defaults();
    // Hidden, not closed: the hooks still have to reach the lists of this window.
    m_window->hide();
    MainWindowHooks* hooks = MainWindow::Hooks();
    ASSERT_NE(hooks, nullptr);
    // Only checked extensions are reported, and the first two picture defaults start unchecked,
    // hence mid(2).
    EXPECT_EQ(hooks->checkedPreviewExtensions(PreviewPicture), PreviewDefaultExtensions(PreviewPicture).mid(2));
    QString extension = QStringLiteral("gif");
    EXPECT_FALSE(hooks->TextendungHinzufügen(extension, PreviewPicture, true));
    hooks->DateiEndungenPruefen(extension, PreviewPicture);
    // Together the two calls move the check of gif from the browser list to the picture list, from
    // 0+0- to 0-0+.
    EXPECT_EQ(states(QStringLiteral("gif")), "0-0+");
    EXPECT_FALSE(hooks->checkedPreviewExtensions(PreviewBrowser).contains(QStringLiteral("gif")));
    EXPECT_EQ(lists.lstBrowseransicht->currentRow(), 0);
}

// First starts: the flags of section "Start" in a settings file written by the test.
class PreviewFirstRunTest : public PreviewListsPageTest {
protected:
    // Has to run before page() opens the window. Truncate also drops the start flags that the
    // fixture's SetUp wrote, so the window meets exactly this content.
    void settings(const QByteArray& content)
    {
        QFile file(Process().SettingsFilePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QString flags()
    {
        QStringList values;
        for (const char* key : {"First", "FirstPIC", "Update15", "FirstWMP"})
            values << setting("Start", key);
        return values.join(u',');
    }
};

TEST_F(PreviewFirstRunTest, AFirstStartFillsTheListsAndTheFiltersOnce)
{
    // An empty file holds none of the four flags, which counts as a first start.
    settings("");
    PreviewListsPage& lists = page();
    EXPECT_EQ(entries(lists.lstTextansicht), defaultEntries(PreviewText, 0));
    EXPECT_EQ(entries(lists.lstBrowseransicht), defaultEntries(PreviewBrowser, 0));
    EXPECT_EQ(entries(lists.lstWMP), defaultEntries(PreviewMedia, 0));
    EXPECT_EQ(entries(lists.lstPics), defaultEntries(PreviewPicture, 2));
    FolderFilterPage& folders = *static_cast<FolderFilterPage*>(m_window->picOptionen[PageFolderFilter]);
    EXPECT_EQ(Entries(folders), (QStringList{"+/proc", "+/sys", "+/dev", "+/run", "+%HOME%/.local/share/Trash",
                                             "+.Trash", "+.Trash-*"}));
    EXPECT_TRUE(folders.modeButtons[1]->isChecked()) << "exclusive";
    EXPECT_EQ(Entries(*static_cast<FileFilterPage*>(m_window->picOptionen[PageFileFilter])),
              (QStringList{"-*.bmp", "-*.gif", "-*.jpg", "-*.jpeg", "-*.mp3", "-*.png"}));
    EXPECT_EQ(flags(), "0,0,0,0");

    // The second start keeps every list, the picture list's own checks included.
    find(lists.lstPics, QStringLiteral("gif"))->setCheckState(Qt::Checked);
    // A check set by code in one list does not touch the other, so both sides of the move are set
    // one by one.
    find(lists.lstBrowseransicht, QStringLiteral("gif"))->setCheckState(Qt::Unchecked);
    m_window->close();
    // Closing has stored the lists. Forgetting the window makes page() open another one, while the
    // fixture's own list of windows still takes care of the first.
    m_window = nullptr;
    PreviewListsPage& again = page();
    EXPECT_EQ(states(QStringLiteral("gif")), "0-0+");
    EXPECT_EQ(again.lstTextansicht->count(), 22);
    EXPECT_EQ(Entries(*static_cast<FileFilterPage*>(m_window->picOptionen[PageFileFilter])).size(), 6)
        << "the filters are added once";
}

TEST_F(PreviewFirstRunTest, AFirstSessionThatNeverClosesLeavesTheDefaultsOnDisk)
{
    settings("");
    page();
    // The settings file as a crash or a kill right after the start would leave it.
    QFile file(Process().SettingsFilePath);
    // Read while the window is still open, since closing it writes the settings again.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray atStart = file.readAll();
    file.close();
    m_window->close();
    m_window = nullptr;
    // Putting the early content back undoes what closing wrote, so the second start sees only what
    // was on disk right after the first.
    settings(atStart);

    PreviewListsPage& again = page();
    EXPECT_EQ(entries(again.lstTextansicht), defaultEntries(PreviewText, 0));
    EXPECT_EQ(entries(again.lstPics), defaultEntries(PreviewPicture, 2));
    EXPECT_EQ(Entries(*static_cast<FolderFilterPage*>(m_window->picOptionen[PageFolderFilter])).size(), 7);
    EXPECT_EQ(flags(), "0,0,0,0");
}

TEST_F(PreviewFirstRunTest, ARefilledListGivesWayToTheListsThatWereKept)
{
    // A file from a program that refilled the picture list at every start: the user had moved gif to
    // the picture list; the browser list is refilled as well.
    settings("[Start]\r\nFirst=0\r\nFirstPIC=4\r\nUpdate15=1\r\nFirstWMP=0\r\n"
             "[Dateiansicht]\r\nD0=txt\r\nC0=-1\r\n[WMPendungen]\r\nD0=png\r\nC0=-1\r\n");
    PreviewListsPage& lists = page();
    EXPECT_EQ(entries(lists.lstPics), defaultEntries(PreviewPicture, 2));
    // The refilled browser list brings png checked, and the media list from the file holds it
    // checked too. The browser list gives way, so its mark turns to a minus.
    EXPECT_EQ(states(QStringLiteral("png")), "0-+-") << "the kept media list wins over the refilled browser list";
    // The file has no entries for the browser and picture lists, so both get the defaults: gif is
    // checked in the first and unchecked in the second.
    EXPECT_EQ(states(QStringLiteral("gif")), "0+0-");
    // D0 is the text of the one entry and C0=-1 its check mark; a list found in the file is kept,
    // not filled up.
    EXPECT_EQ(entries(lists.lstTextansicht), QStringList{"+txt"});
    EXPECT_EQ(flags(), "0,0,0,0");
}

}  // namespace
