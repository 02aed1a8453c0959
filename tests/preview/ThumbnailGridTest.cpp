#include "tests/core/CoreFixture.h"
#include "tests/platform/ui/FakeDesktop.h"
#include "tests/preview/PictureFiles.h"
#include "tests/results/ResultRowsFixture.h"
#include "tests/support/QStringPrinter.h"

#include "preview/ThumbnailGrid.h"
#include "preview/ThumbnailHost.h"
#include "preview/ThumbnailModel.h"
#include "results/ResultRows.h"

#include <QHeaderView>
#include <QTableView>
#include <functional>

namespace {

// Clearing also forgets the view, so a non-null pointer means that a view was shown after the last
// clearing. The counter tells how often the grid started afresh.
struct RecordingPane : ThumbnailHost {
    void BildLöschen() override
    {
        ++cleared;
        shown = nullptr;
    }
    void ShowPreviewControl(QWidget* view) override { shown = view; }
    QString ThumbnailSizeText() const override { return edgeText; }
    QString StatusText() const override { return u"Bereit"_qs; }

    int cleared = 0;
    QWidget* shown = nullptr;
    QString edgeText = u"200"_qs;
};

// Stops the run (as Esc does) when the status text of the nth file is shown.
struct StoppingView : RecordingView {
    // Only texts of pane 1 that begin with "Erstelle" count as files, so putting the old status
    // back does not. The counter is raised before it is compared and is at least 1 by then, so the
    // default stopAt of 0 never stops a run.
    void SetPaneText(int pane, const QString& text) override
    {
        RecordingView::SetPaneText(pane, text);
        if (pane == 1 && text.startsWith(u"Erstelle"_qs) && ++files == stopAt)
            RunState = RunCancel;
    }
    int files = 0;
    int stopAt = 0;
};

class ThumbnailGridTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Process().TextEscCancel = u"(Drücke ESC zum Abbrechen)"_qs;
        // Fixes the separators that the size texts are compared with, such as 1.048.576 and 1,50,
        // whatever the machine's own locale is.
        rows.Locale = QLocale(QLocale::German, QLocale::Germany);
        root = store.addRow(NoRow, u"Suchergebnis"_qs);
        dir = folder.path();
    }

    // A group of the named files in the test's folder; archive members where the name starts with "zip:".
    RowId group(const QString& caption, const QStringList& names, int64_t size = 1048576)
    {
        const ResultCellKeys& k = rows.Keys();
        const RowId g = store.addRow(root, caption);
        // The size is stored at the group only. The file rows get none, so the size a thumbnail
        // row shows comes from its group.
        store.setCell(g, k.sizeG, size);
        for (QString name : names) {
            const bool member = name.startsWith(u"zip:"_qs);
            const RowId file = store.addRow(g, member ? name.mid(4) : name);
            store.setCell(file, k.archiv, member ? 1 : 0);
            // For an archive member the path cell names the archive itself, for a plain file the
            // folder. No fotos.zip is written to disk, and the tests expect no row for a member.
            store.setCell(file, k.path, member ? dir + u"/fotos.zip"_qs : dir);
        }
        return g;
    }
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // Lists the names in row order, so a comparison also checks that the order of the group is
    // kept.
    QStringList names() const
    {
        QStringList shown;
        for (int i = 0; i < thumbnails.model().rowCount(); ++i)
            shown << thumbnails.model().row(i).Name;
        return shown;
    }

    // The order of these members matters: rows is built from the store, the view and the two
    // counters, and thumbnails from rows, the pane and the window. Each has to exist before the
    // one that takes it and is destroyed after it.
    TreeGridStore store;
    StoppingView view;
    int32_t duplicateFiles = 0;
    int64_t duplicateBytes = 0;
    ResultRows rows{store, view, duplicateFiles, duplicateBytes};
    RecordingPane pane;
    QWidget window;
    ThumbnailGrid thumbnails{rows, pane, &window};
    RowId root = NoRow;
    QString dir;
};

TEST_F(ThumbnailGridTest, ShowsEveryPictureThatLoadsFittedIntoTheEdge)
{
    PictureFiles::Save(file("gross.jpg"), 160, 120, "JPEG");
    PictureFiles::Save(file("klein.png"), 10, 8, "PNG");
    PictureFiles::Write(file("notiz.txt"), "kein Bild");
    PictureFiles::Write(file("kaputt.png"), "kein Bild");
    PictureFiles::Write(file("a.gif"), PictureFiles::Gif1x1());
    pane.edgeText = u"40"_qs;
    // Three of the seven names give a row. The text file, the archive member, the missing file and
    // the broken PNG are left out, and the empty reports list below shows that this happens
    // without a message.
    const RowId g = group(u"g"_qs, {u"gross.jpg"_qs, u"notiz.txt"_qs, u"zip:im.png"_qs, u"klein.png"_qs,
                                   u"fehlt.png"_qs, u"kaputt.png"_qs, u"a.gif"_qs});
    thumbnails.Report_ShowTumbnails(g);

    EXPECT_EQ(names(), (QStringList{u"gross.jpg"_qs, u"klein.png"_qs, u"a.gif"_qs}));
    const ThumbnailModel& model = thumbnails.model();
    // The longer side is brought to the edge and the proportions stay: 160 x 120 with an edge of
    // 40 is divided by 4. The 10 x 8 picture below already fits and is not enlarged.
    EXPECT_EQ(model.row(0).Thumbnail.size(), QSize(40, 30));
    EXPECT_EQ(model.data(model.index(0, ThumbnailModel::Resolution), Qt::DisplayRole).toString(), u"160 x 120"_qs);
    EXPECT_EQ(model.row(1).Thumbnail.size(), QSize(10, 8));
    EXPECT_EQ(model.data(model.index(1, ThumbnailModel::Folder), Qt::DisplayRole).toString(), dir);
    EXPECT_EQ(model.data(model.index(1, ThumbnailModel::Size), Qt::DisplayRole).toString(), u"1.048.576"_qs);
    EXPECT_GE(thumbnails.tvwThumbnail->columnWidth(ThumbnailModel::Picture), 40);
    EXPECT_GE(thumbnails.tvwThumbnail->rowHeight(0), 30);

    EXPECT_EQ(pane.shown, thumbnails.tvwThumbnail);
    EXPECT_EQ(pane.cleared, 1);
    EXPECT_EQ(view.busyEntered, 1);
    EXPECT_EQ(view.busyLeft, 1);
    EXPECT_EQ(view.panes[1], u"Bereit"_qs) << "the status text is put back";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ThumbnailGridTest, BuildsAGroupOnceButTellsGroupsOfEqualTextApart)
{
    PictureFiles::Save(file("a.png"), 30, 30, "PNG");
    PictureFiles::Save(file("b.png"), 30, 30, "PNG");
    // Both groups have the same caption and differ only in their row and their file, so a grid
    // that compared captions would wrongly keep the first one's pictures.
    const RowId first = group(u"Bild"_qs, {u"a.png"_qs});
    const RowId second = group(u"Bild"_qs, {u"b.png"_qs});

    thumbnails.Report_ShowTumbnails(first);
    thumbnails.Report_ShowTumbnails(first);
    EXPECT_EQ(pane.cleared, 1) << "the same group twice builds once";
    EXPECT_EQ(view.busyEntered, 1);

    thumbnails.Report_ShowTumbnails(second);
    EXPECT_EQ(pane.cleared, 2);
    EXPECT_EQ(names(), QStringList{u"b.png"_qs});

    thumbnails.LastThumbnailGroup = NoRow;  // a file was rendered in between
    thumbnails.Report_ShowTumbnails(second);
    EXPECT_EQ(pane.cleared, 3);
}

TEST_F(ThumbnailGridTest, EscKeepsTheRowsMadeSoFar)
{
    QStringList files;
    // The group stores the folder apart from the name, so only the part after the last slash is
    // kept.
    for (const char* name : {"1.png", "2.png", "3.png", "4.png"})
        files << PictureFiles::Save(file(name), 20, 20, "PNG").section(u'/', -1);
    // The run is cancelled while the status text of 3.png is set, before that file has a row. The
    // first two rows stay, and 4.png is not reached.
    view.stopAt = 3;
    thumbnails.Report_ShowTumbnails(group(u"g"_qs, files));

    EXPECT_EQ(names(), (QStringList{u"1.png"_qs, u"2.png"_qs}));
    // The cancel must not outlast the build, or the next run would begin as already stopped.
    EXPECT_EQ(RunState, RunRunning);
    EXPECT_EQ(pane.shown, thumbnails.tvwThumbnail);
    EXPECT_EQ(view.busyLeft, 1);
}

TEST_F(ThumbnailGridTest, AGroupWithoutPicturesLeavesTheEmptyTextView)
{
    PictureFiles::Write(file("notiz.txt"), "kein Bild");
    thumbnails.Report_ShowTumbnails(group(u"g"_qs, {u"notiz.txt"_qs, u"zip:x.png"_qs}));
    EXPECT_EQ(thumbnails.model().rowCount(), 0);
    // The pane was cleared but no view was handed to it afterwards, so the pointer is still null.
    EXPECT_EQ(pane.shown, nullptr);
    EXPECT_EQ(pane.cleared, 1);

    // A group with no file rows still clears the pane but does not enter the busy state; the count
    // of 1 comes from the call before.
    const RowId empty = store.addRow(root, u"leer"_qs);
    thumbnails.Report_ShowTumbnails(empty);
    EXPECT_EQ(pane.cleared, 2);
    EXPECT_EQ(view.busyEntered, 1) << "a group without files builds nothing";
}

TEST_F(ThumbnailGridTest, SizesFollowTheResultWindowsUnitAndTheEdgeTheBox)
{
    PictureFiles::Save(file("a.png"), 400, 50, "PNG");
    rows.m_SizeUnit = SizeMB;
    pane.edgeText = u"abc"_qs;
    // 3 * 1048576 / 2 is 1572864 bytes, shown as 1,50 MB. The unit changes only the text; the row
    // keeps the bytes.
    thumbnails.Report_ShowTumbnails(group(u"g"_qs, {u"a.png"_qs}, 3 * 1048576 / 2));
    const ThumbnailModel& model = thumbnails.model();
    EXPECT_EQ(model.data(model.index(0, ThumbnailModel::Size), Qt::DisplayRole).toString(), u"1,50 MB"_qs);
    EXPECT_EQ(model.row(0).Size, 3 * 1048576 / 2);
    EXPECT_EQ(model.row(0).Thumbnail.size(), QSize(200, 25)) << "200 when the box holds no number";

    // Spaces around the number are ignored, and a half goes to the even neighbour: 80.5 gives 80
    // and 81.5 gives 82. Text that is no number gives 200.
    const struct {
        const char* text;
        int edge;
    } edges[] = {{"120", 120}, {" 80.5 ", 80}, {"81.5", 82}, {"", 200}, {"x1", 200}};
    for (const auto& e : edges)
        EXPECT_EQ(ThumbnailGrid::ThumbnailEdge(QString::fromUtf8(e.text)), e.edge) << e.text;
}

TEST_F(ThumbnailGridTest, ADoubleClickOpensShowsOrDescribesTheFileByColumn)
{
    FakeDesktop desktop;
    desktop.DBusFails = false;
    // The fake lives only as long as this test body, so the services that were set before are kept
    // here and put back at the end.
    DesktopServices* previous = SetDesktopServices(&desktop);
    PictureFiles::Save(file("a.png"), 20, 20, "PNG");
    thumbnails.Report_ShowTumbnails(group(u"g"_qs, {u"a.png"_qs}));
    const ThumbnailModel& model = thumbnails.model();
    const QString path = file("a.png");

    thumbnails.tvwThumbnail_GridCellDblClick(model.index(0, ThumbnailModel::File));
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_EQ(desktop.Opened[0].toLocalFile(), path);

    // The folder column asks the file manager to show the file, and the other three ask for its
    // properties. The calls are recorded in order, so one ShowItems followed by three
    // ShowItemProperties is expected.
    thumbnails.tvwThumbnail_GridCellDblClick(model.index(0, ThumbnailModel::Folder));
    for (int column : {ThumbnailModel::Picture, ThumbnailModel::Resolution, ThumbnailModel::Size})
        thumbnails.tvwThumbnail_GridCellDblClick(model.index(0, column));
    QStringList asked;
    for (const DBusCall& call : desktop.Calls)
        asked << call.Method + u' ' + call.Arguments.value(0).toStringList().join(u',');
    const QString url = QUrl::fromLocalFile(path).toString();
    EXPECT_EQ(asked, (QStringList{u"ShowItems "_qs + url, u"ShowItemProperties "_qs + url,
                                  u"ShowItemProperties "_qs + url, u"ShowItemProperties "_qs + url}));

    // An invalid index belongs to no cell, so the number of opened files must stay at one.
    thumbnails.tvwThumbnail_GridCellDblClick(QModelIndex());
    EXPECT_EQ(desktop.Opened.size(), 1);
    SetDesktopServices(previous);
}

}  // namespace
