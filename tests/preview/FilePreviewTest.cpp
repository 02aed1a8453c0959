/*
 * Drives FilePreview against fakes for its views, media player, host window and extension lists,
 * and checks what it asks of them. A typical test sets the row the host reports, calls the preview
 * and reads back the recorded calls. The views and the player write to one shared list, so their
 * relative order can be checked too. The fixture registers the extension lists before it
 * initialises the preview, since the extension strings are built from them at that point. The last
 * rendered path decides whether a repeated call does any work, so several tests check when it
 * becomes empty.
 */
#include "preview/FilePreview.h"

#include "core/MainWindowHooks.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <map>

namespace {

const char* Name(PreviewView view)
{
    switch (view) {
    case PreviewView::Text:
        return "text";
    case PreviewView::Browser:
        return "browser";
    case PreviewView::Picture:
        return "picture";
    case PreviewView::Media:
        return "media";
    }
    // Reached only for a value outside the enumerators above; without it such a value would run
    // off the end of the function.
    return "?";
}

// Views that record what the renderer asks of them; the pane's control is the last view shown.
class FakeViews : public PreviewPaneViews,
                  public PreviewTextView,
                  public PreviewBrowserView,
                  public PreviewPictureView {
public:
    void showView(PreviewView view) override
    {
        // The other views are left as they are, so a test can tell whether the renderer itself hid
        // the view shown before.
        control = view;
        visible[view] = true;
        calls << QStringLiteral("show %1").arg(Name(view));
    }
    void hideView(PreviewView view) override { visible[view] = false; }
    // A view that was neither shown nor hidden yet has no entry, and at() would throw for it;
    // count() makes the answer false instead.
    bool viewVisible(PreviewView view) const override { return visible.count(view) && visible.at(view); }
    // Not logged in calls: a message put in the pane, such as the one for an unknown format,
    // leaves only "show text" in shown().
    void setText(const QString& value) override { text = value; }
    void resetText() override { calls << QStringLiteral("reset text"); }
    QString loadText(const QString& path, bool richText) override
    {
        // The load is logged even when it is set to fail, and it does not change the text member,
        // which holds only what setText received.
        calls << QStringLiteral("%1 %2").arg(richText ? "rich" : "plain", path);
        return textError;
    }
    void navigate(const QString& path) override { calls << QStringLiteral("navigate %1").arg(path); }
    void clearPicture() override { calls << QStringLiteral("clear picture"); }
    QString loadPicture(const QString& path) override
    {
        calls << QStringLiteral("picture %1").arg(path);
        return pictureError;
    }
    void showIconStrip(const QString& path) override { calls << QStringLiteral("icons %1").arg(path); }

    // The calls that show or load something (the resets and the stop every render starts with left out).
    QStringList shown() const
    {
        QStringList list;
        // Whole entries are compared, so "navigate " with an empty path is dropped while "navigate
        // /d/a.gif" stays.
        for (const QString& call : calls)
            if (call != u"reset text" && call != u"clear picture" && call != u"navigate " && call != u"stop")
                list << call;
        return list;
    }

    PreviewView control = PreviewView::Text;
    std::map<PreviewView, bool> visible;
    QStringList calls;
    QString text;
    QString textError;
    QString pictureError;
};

class FakePlayer : public PreviewMediaView {
public:
    // The list belongs to the FakeViews object, which has to outlive the player.
    explicit FakePlayer(QStringList& calls) : m_calls(calls) {}
    void play(const QString& path) override { m_calls << QStringLiteral("play %1").arg(path); }
    void stop() override { m_calls << QStringLiteral("stop"); }

private:
    QStringList& m_calls;
};

class FakeHost : public PreviewHost {
public:
    Row previewRow(bool extract) override
    {
        // One entry for each request, so a test sees both how often the row was asked for and with
        // which flag.
        extracted << extract;
        return row;
    }
    void Report_ShowTumbnails() override { ++thumbnails; }
    void ForgetThumbnailGroup() override { ++forgotten; }
    void focusGrid() override { ++focused; }
    bool paneVisible() const override { return pane; }
    void setPaneVisible(bool visible) override { pane = visible; }
    void invertPreviewCommand() override { checked = !checked; }
    // A balance, not a state: it is 0 again only when each switch-on was matched by a switch-off,
    // and a surplus switch-off would make it negative.
    void setWaitCursor(bool on) override { waitCursor += on ? 1 : -1; }

    Row row;
    QList<bool> extracted;
    int thumbnails = 0;
    int forgotten = 0;
    int focused = 0;
    bool pane = false;
    bool checked = false;
    int waitCursor = 0;
};

// The main window's lists as the result window reads and changes them.
class FakeLists : public MainWindowHooks {
public:
    std::vector<int32_t> criteriaValues() const override { return {}; }
    QStringList checkedSourceFolders() const override { return {}; }
    QString appTitleText() const override { return {}; }
    void FilterHinzufügen(QString&) override {}
    void FilterHinzufügenOrdner(QString&) override {}
    // Throws for a kind without an entry, so the map below needs one for each kind that is asked
    // for.
    QStringList checkedPreviewExtensions(PreviewKind list) const override { return lists.at(list); }
    bool TextendungHinzufügen(QString& extension, PreviewKind target, bool add) override
    {
        calls << QStringLiteral("add %1 %2 %3").arg(extension).arg(target).arg(add);
        // Appended whatever add says, so the next checkedPreviewExtensions call already returns
        // the new extension.
        lists[target] << extension;
        return true;
    }
    void DateiEndungenPruefen(const QString& extension, PreviewKind list) override
    {
        calls << QStringLiteral("check %1 %2").arg(extension).arg(list);
    }

    // "RTF" and the doubled "ico"/"ICO" are deliberate input: the extension strings are expected
    // in lower case, with the duplicate kept.
    std::map<PreviewKind, QStringList> lists{{PreviewText, {"txt", "RTF"}},
                                             {PreviewBrowser, {"gif", "html", "pdf"}},
                                             {PreviewPicture, {"jpg", "ico", "ICO", "png"}},
                                             {PreviewMedia, {"mp3"}}};
    QStringList calls;
};

class FilePreviewTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The preview member was constructed before this point, when the lists were not yet
        // registered. Init_Vorschau, called through withPlayer, reads them, so registration has to
        // come first.
        MainWindow::Register(&lists);
        withPlayer();
    }
    void TearDown() override
    {
        // One test unregisters the lists itself, so this can be the second call for the same
        // object.
        MainWindow::Unregister(&lists);
        CoreFixture::TearDown();
    }
    void withPlayer()
    {
        // The player is a member of the fixture, so the preview must not delete the pointer it
        // gets here.
        preview.Init_Vorschau([this](QString&) { return &player; });
        views.calls.clear();
    }
    void file(const QString& path)
    {
        host.row = {PreviewHost::Row::File, path};
        // Only the calls are cleared. The visible views, the last view shown and the preview's
        // last path carry over from the render before.
        views.calls.clear();
    }
    QString log() const { return Read(Process().TmpLogName); }

    FakeViews views;
    // Members are initialised in order of declaration: views must stand before player, which binds
    // to views.calls, and preview comes last because it takes host and views.
    FakePlayer player{views.calls};
    FakeHost host;
    FakeLists lists;
    FilePreview preview{host, {views, views, views, views}};
};

TEST_F(FilePreviewTest, EachKindGoesToItsView)
{
    struct Case {
        const char* path;
        QStringList shown;
        PreviewView control;
    };
    const Case cases[] = {
        {"/d/a.txt", {"plain /d/a.txt", "show text"}, PreviewView::Text},
        {"/d/a.rtf", {"rich /d/a.rtf", "show text"}, PreviewView::Text},
        {"/d/a.gif", {"navigate /d/a.gif", "show browser"}, PreviewView::Browser},  // the browser list is first
        {"/d/a.pdf", {"navigate /d/a.pdf", "show browser"}, PreviewView::Browser},
        {"/d/a.JPG", {"picture /d/a.JPG", "show picture"}, PreviewView::Picture},
        {"/d/a.ico", {"icons /d/a.ico", "show picture"}, PreviewView::Picture},
        {"/d/a.ICO", {"picture /d/a.ICO", "show picture"}, PreviewView::Picture},  // no strip: only ".ico"
        {"/d/a.mp3", {"play /d/a.mp3", "show media"}, PreviewView::Media},
        {"/d/README", {"show text"}, PreviewView::Text},
        {"/d/a.xyz", {"show text"}, PreviewView::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // All cases run on one fixture, so the visibility check below also catches a view left
        // over from the preceding case.
        file(QString::fromUtf8(c.path));
        preview.Vorschau_Anzeigen(false);
        EXPECT_EQ(views.shown(), c.shown);
        EXPECT_EQ(views.control, c.control);
        EXPECT_EQ(host.waitCursor, 0) << "the cursor is back";
        for (const PreviewView other : {PreviewView::Text, PreviewView::Browser, PreviewView::Picture, PreviewView::Media})
            if (other != c.control) {
                EXPECT_FALSE(views.viewVisible(other)) << Name(other);
            }
    }
    EXPECT_EQ(host.focused, 2) << "the grid keeps the keyboard after each browser render";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FilePreviewTest, AFileInNoListShowsUnknownFormatAndIsTriedAgain)
{
    file(QStringLiteral("/d/a.xyz"));
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(views.text, "\r\n - Unbekanntes Format - ");
    // The empty path is what makes the second call below render again instead of being skipped as
    // the same file.
    EXPECT_EQ(preview.LastPreviewPath, QString());
    views.calls.clear();
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(views.shown(), QStringList{"show text"});
}

TEST_F(FilePreviewTest, TheSameFileIsRenderedOnceUnlessForced)
{
    file(QStringLiteral("/d/a.txt"));
    preview.Vorschau_Anzeigen(false);
    views.calls.clear();
    preview.Vorschau_Anzeigen(false);
    // Checks the full list, not shown(): a skipped render must not even reset the views or stop
    // the player.
    EXPECT_EQ(views.calls, QStringList{});
    preview.Vorschau_Anzeigen(true);
    EXPECT_EQ(views.shown(), (QStringList{"plain /d/a.txt", "show text"}));
    // Three requests for three calls: the row is fetched before the path is compared, so the
    // skipped call appears here too.
    EXPECT_EQ(host.extracted, (QList<bool>{true, true, true})) << "an archive member is copied out to be shown";
}

TEST_F(FilePreviewTest, AnErrorIsShownAndClearsTheLastPath)
{
    struct Case {
        const char* path;
        // Points to the error member of the view that loads this file, so one loop body covers
        // both the picture and the text loader.
        QString FakeViews::*error;
    };
    for (const Case& c : {Case{"/d/broken.jpg", &FakeViews::pictureError}, Case{"/d/locked.txt", &FakeViews::textError}}) {
        SCOPED_TRACE(c.path);
        views.*c.error = QStringLiteral("#13 - Permission denied");
        file(QString::fromUtf8(c.path));
        preview.Vorschau_Anzeigen(false);
        EXPECT_EQ(views.text, QStringLiteral("Die Datei '%1' kann nicht angezeigt werden!\r\n\r\nERROR: #13 - Permission denied")
                                  .arg(QString::fromUtf8(c.path)));
        EXPECT_EQ(views.control, PreviewView::Text);
        EXPECT_EQ(preview.LastPreviewPath, QString());
        preview.Vorschau_Anzeigen(false);
        // Two entries per attempt, the load and "show text"; the list is not cleared between the
        // attempts, which gives 4.
        EXPECT_EQ(views.shown().size(), 4) << "selecting the row again retries";
        views.*c.error = QString();
    }
    EXPECT_TRUE(reports.isEmpty()) << "render errors stay in the pane";
}

TEST_F(FilePreviewTest, GroupRowsShowThumbnailsAndNoRowClearsEverything)
{
    file(QStringLiteral("/d/a.txt"));
    preview.Vorschau_Anzeigen(false);
    host.row = {PreviewHost::Row::Group, QString()};
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(host.thumbnails, 1);
    EXPECT_EQ(host.forgotten, 1) << "only a rendered file forgets the group";
    // Back at a file row, it is rendered afresh and the thumbnails are forgotten.
    host.row = {PreviewHost::Row::File, QStringLiteral("/d/b.txt")};
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(host.forgotten, 2);
    host.row = {};
    // The fake's resetText only logs, so this old value disappears only if the preview passes an
    // empty string to setText.
    views.text = QStringLiteral("old");
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(views.text, QString());
    EXPECT_EQ(preview.LastPreviewPath, QString());
    EXPECT_EQ(views.control, PreviewView::Text);
}

TEST_F(FilePreviewTest, ClearingNavigatesOnlyAVisibleBrowserAndStopsThePlayer)
{
    file(QStringLiteral("/d/a.mp3"));
    preview.Vorschau_Anzeigen(false);
    views.calls.clear();
    preview.BildLöschen();
    // The full list is compared because the resets are the subject here, and shown() would drop
    // them.
    EXPECT_EQ(views.calls, (QStringList{"stop", "clear picture", "show text"})) << "the hidden browser is left alone";
    file(QStringLiteral("/d/a.html"));
    preview.Vorschau_Anzeigen(false);
    views.calls.clear();
    preview.BildLöschen();
    // The browser is still visible when the clearing starts, so it is sent to an empty path first
    // and hidden afterwards.
    EXPECT_EQ(views.calls, (QStringList{"navigate ", "stop", "clear picture", "show text"}));
    EXPECT_FALSE(views.viewVisible(PreviewView::Browser));
}

TEST_F(FilePreviewTest, ThePaneToggleRendersOrClears)
{
    file(QStringLiteral("/d/a.txt"));
    preview.Dateivorschau();
    EXPECT_TRUE(host.pane);
    EXPECT_TRUE(host.checked);
    EXPECT_EQ(views.shown(), (QStringList{"plain /d/a.txt", "show text"}));
    preview.Dateivorschau();
    EXPECT_FALSE(host.pane);
    EXPECT_FALSE(host.checked);
    EXPECT_EQ(preview.LastPreviewPath, QString());
}

TEST_F(FilePreviewTest, ExtensionStringsComeFromTheCheckedEntries)
{
    EXPECT_EQ(preview.PreviewExtensionString.Text, "/txt/rtf/");
    // Entries are lower-cased and enclosed in slashes, and "ico" appears twice because both "ico"
    // and "ICO" are listed.
    EXPECT_EQ(preview.PreviewExtensionString.Picture, "/jpg/ico/ico/png/");
    MainWindow::Unregister(&lists);
    preview.Init_Vorschau_Endungen();
    // With no lists registered, rebuilding succeeds and leaves the single slash of an empty list.
    EXPECT_EQ(preview.PreviewExtensionString.Text, "/");
    EXPECT_EQ(preview.PreviewExtensionString.Media, "/");
}

TEST_F(FilePreviewTest, AddingTheExtensionRendersTheFileAgainWithTheNewLists)
{
    file(QStringLiteral("/d/Notes.MD"));
    host.pane = true;
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(views.text, "\r\n - Unbekanntes Format - ");
    views.calls.clear();
    preview.File_AddPreviewText();
    // "MD" arrives in lower case. The first 1 is the value of PreviewText and the second is the
    // add flag; the check follows the addition.
    EXPECT_EQ(lists.calls, (QStringList{"add md 1 1", "check md 1"}));
    EXPECT_EQ(preview.PreviewExtensionString.Text, "/txt/rtf/md/");
    EXPECT_EQ(views.shown(), (QStringList{"plain /d/Notes.MD", "show text"}));
    // The first entry, from the render above, is skipped. Finding the extension asks without
    // extraction (false), then the new render asks with it (true).
    EXPECT_EQ(host.extracted.mid(1), (QList<bool>{false, true})) << "the extension is the row's own";

    lists.calls.clear();
    // The group row carries a path with a listed extension, so it is the row's kind that stops it,
    // not a missing extension.
    for (const PreviewHost::Row& row : {PreviewHost::Row{PreviewHost::Row::File, QStringLiteral("/d/README")},
                                        PreviewHost::Row{PreviewHost::Row::Group, QStringLiteral("/d/a.txt")},
                                        PreviewHost::Row{}}) {
        host.row = row;
        preview.File_AddPreviewMP();
    }
    EXPECT_EQ(lists.calls, QStringList{}) << "no extension, no file row, no row: nothing";
}

TEST_F(FilePreviewTest, WithoutAPlayerTwoInfoLinesAndMediaFilesLeaveThePaneEmpty)
{
    // This second initialisation replaces the player from SetUp: the mp3 below must no longer log
    // a "play".
    preview.Init_Vorschau([](QString& error) {
        error = QStringLiteral("no multimedia backend");
        return nullptr;
    });
    EXPECT_EQ(preview.MediaPlayerKind, 0);
    EXPECT_EQ(log().count(QStringLiteral("INFO: 0 - no multimedia backend")), 2) << log().toStdString();
    file(QStringLiteral("/d/a.mp3"));
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(views.shown(), QStringList{});
    EXPECT_FALSE(views.viewVisible(PreviewView::Text));
    file(QStringLiteral("/d/b.txt"));
    preview.Vorschau_Anzeigen(false);
    EXPECT_EQ(views.control, PreviewView::Text) << "the other views still work";
    EXPECT_TRUE(reports.isEmpty());
}

}  // namespace
