/*
 * Runs the result window with its preview pane over four small files written to the test folder.
 * SetUp registers the lists of extensions and writes the files, open builds two groups over them,
 * and the tests then run commands, select rows and look at what the pane shows. Pending events are
 * let through after such a step, so that the pane has caught up before a check. TearDown deletes
 * the window before the lists it reads are unregistered.
 */
#include "core/MainWindowHooks.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "kit/ui/TreeGridView.h"
#include "preview/FilePreview.h"
#include "preview/PicturePreview.h"
#include "preview/PreviewPane.h"
#include "preview/TextPreview.h"
#include "preview/ThumbnailGrid.h"
#include "preview/ThumbnailModel.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/frmDuplikateSuchen.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestLanguage.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QTableView>

namespace {

// The main window's preview lists as the result window reads them.
class PreviewLists : public MainWindowHooks {
public:
    std::vector<int32_t> criteriaValues() const override { return {}; }
    QStringList checkedSourceFolders() const override { return {}; }
    QString appTitleText() const override { return QStringLiteral("Zorvex"); }
    void FilterHinzufügen(QString&) override {}
    void FilterHinzufügenOrdner(QString&) override {}
    // The text list can grow during a test, pictures are fixed to png, and other kinds get an
    // empty list.
    QStringList checkedPreviewExtensions(PreviewKind list) const override
    {
        return list == PreviewText ? text : list == PreviewPicture ? QStringList{"png"} : QStringList{};
    }
    // Keeps an extension only for the text list but reports success for other kinds too.
    bool TextendungHinzufügen(QString& extension, PreviewKind target, bool) override
    {
        if (target == PreviewText)
            text << extension;
        return true;
    }
    QStringList text{"txt"};
};

// The preview pane in the result window: toggled by command 1, following the current row, storing
// its state, and for a look in German and in English.
class ResultWindowPreviewTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        MainWindow::Register(&lists);
        QFile note(folder.filePath(QStringLiteral("notiz.txt")));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("Einkaufsliste\n- Äpfel\n- Brot\n");
        note.close();
        // Both copies hold the same text; the md one counts as an unknown format until its
        // extension joins the text list.
        QFile(note.fileName()).copy(folder.filePath(QStringLiteral("kopie.txt")));
        QFile(note.fileName()).copy(folder.filePath(QStringLiteral("liesmich.md")));
        QImage photo(320, 200, QImage::Format_RGB32);
        photo.fill(QColor(90, 160, 230));
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the photo is saved. The lower 60 rows turn green, the upper 140 stay blue.
        QPainter(&photo).fillRect(QRect(0, 140, 320, 60), QColor(60, 140, 60));
        ASSERT_TRUE(photo.save(folder.filePath(QStringLiteral("foto.png"))));
    }
    void TearDown() override
    {
        // The pointer is null when no window was opened or the test closed it and it is gone.
        if (window)
            delete window.data();
        MainWindow::Unregister(&lists);
        z_Translate::Exit_Sprache();
        CoreFixture::TearDown();
    }
    void open()
    {
        window = new frmDuplikateSuchen();
        ResultRows& rows = window->rows();
        rows.Report_Create_Root_Node();
        TreeGridStore& store = window->store();
        const RowId root = store.firstChild(NoRow);
        // The first group has no picture; the second has one beside a file of unknown format,
        // which the thumbnail test relies on.
        for (const QStringList& names : {QStringList{"notiz.txt", "kopie.txt"}, QStringList{"foto.png", "liesmich.md"}}) {
            const RowId group = store.addRow(root, names[0]);
            for (const QString& name : names) {
                const RowId file = store.addRow(group, name);
                store.setCell(file, rows.Keys().path, folder.path());
                files[name] = file;
            }
            store.setExpanded(group, true);
            // A second open() in one test adds to this list, while the entries of files are
            // overwritten by name, so the early entries here then belong to the first window.
            groups << group;
        }
        store.setExpanded(root, true);
        window->resize(1000, 480);
        window->show();
        QApplication::processEvents();
    }
    // With contextMenu 0 the control is looked for in the bars, else among the direct entries of
    // that context menu.
    void execute(int id, int contextMenu = 0)
    {
        CommandControl* control = nullptr;
        if (contextMenu == 0) {
            control = window->cbrMain->findControl(id);
        } else {
            for (CommandControl* item : window->cbrMain->contextMenu(contextMenu)->controls())
                if (item->id() == id)
                    control = item;
        }
        ASSERT_NE(control, nullptr) << id;
        control->execute();
        QApplication::processEvents();
    }
    void select(RowId row)
    {
        window->ShowRow(row);
        QApplication::processEvents();
    }
    // True only when the window is shown too, since isVisible takes the parents into account.
    bool paneShown() const { return window->previewPane()->isVisible(); }
    QString shownText() const { return window->previewPane()->rtfVorschau->toPlainText(); }
    void save(const QString& name)
    {
        QString shots = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
        if (shots.isEmpty())
            shots = QDir::temp().filePath(QStringLiteral("zorvex-screenshots"));
        QDir().mkpath(shots);
        EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name)));
    }

    PreviewLists lists;
    QPointer<frmDuplikateSuchen> window;
    std::map<QString, RowId> files;
    QList<RowId> groups;
};

TEST_F(ResultWindowPreviewTest, CommandOneTogglesThePaneThatFollowsTheCurrentRow)
{
    open();
    select(files["notiz.txt"]);
    EXPECT_FALSE(paneShown()) << "the pane starts hidden";
    EXPECT_EQ(window->preview->LastPreviewPath, QString()) << "nothing is rendered while it is hidden";

    execute(1);
    EXPECT_TRUE(paneShown());
    EXPECT_TRUE(window->cbrMain->findControl(1)->checked());
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Einkaufsliste")));

    select(files["foto.png"]);
    EXPECT_EQ(window->previewPane()->currentWidget(), window->previewPane()->picVorschau);
    // picLoad gives the 320 by 200 of the photo as written, not the size of the pane.
    EXPECT_EQ(window->previewPane()->picVorschau->picLoad().size(), QSize(320, 200));

    select(files["liesmich.md"]);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Unbekanntes Format")));
    // Entry 311 of context menu 300 passes the extension of the shown file to
    // TextendungHinzufügen, so md joins the text list, and the same row is rendered again, now as
    // text.
    execute(311, 300);
    EXPECT_EQ(lists.text, (QStringList{"txt", "md"}));
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("Einkaufsliste"))) << "shown again with the new lists";

    execute(1);
    EXPECT_FALSE(paneShown());
    EXPECT_FALSE(window->cbrMain->findControl(1)->checked());
    EXPECT_EQ(window->preview->LastPreviewPath, QString());
    EXPECT_EQ(shownText(), QString());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ResultWindowPreviewTest, AGroupRowShowsItsPicturesAsThumbnailsBuiltOnceUntilAFileIsShown)
{
    open();
    execute(1);
    PreviewPane* pane = window->previewPane();
    ThumbnailGrid& thumbnails = *window->thumbnails;
    select(groups[1]);
    EXPECT_EQ(pane->currentWidget(), thumbnails.tvwThumbnail);
    // Of foto.png and liesmich.md only the picture becomes a thumbnail. This is an ASSERT because
    // the lines below read row 0.
    ASSERT_EQ(thumbnails.model().rowCount(), 1);
    EXPECT_EQ(thumbnails.model().row(0).Name, QStringLiteral("foto.png"));
    EXPECT_EQ(thumbnails.model().row(0).Resolution, QSize(320, 200));
    EXPECT_EQ(thumbnails.LastThumbnailGroup, groups[1]);

    // Showing a file resets LastThumbnailGroup to NoRow, so the group selected next is not taken
    // as already built.
    select(files["notiz.txt"]);
    EXPECT_EQ(pane->currentWidget(), pane->rtfVorschau);
    EXPECT_EQ(thumbnails.LastThumbnailGroup, NoRow) << "a file shown: the group is built again";
    select(groups[1]);
    EXPECT_EQ(pane->currentWidget(), thumbnails.tvwThumbnail);

    select(groups[0]);
    EXPECT_EQ(pane->currentWidget(), pane->rtfVorschau) << "a group without pictures shows the empty text view";
    EXPECT_EQ(shownText(), QString());
    EXPECT_FALSE(window->m_Busy);
    EXPECT_TRUE(window->cbrMain->findControl(1)->enabled()) << "busy mode is left";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ResultWindowPreviewTest, ThePaneStateIsKeptForTheNextWindow)
{
    open();
    execute(1);
    window->close();
    // The old window has to be gone before the next one opens; by then it has stored its shown
    // pane as -1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(modMain::GetSettings(QStringLiteral("Optionen"), QStringLiteral("DateivorschauAktiv"), QString(),
                                   QString()),
              "-1");
    open();
    QApplication::processEvents();
    EXPECT_TRUE(paneShown());
    EXPECT_TRUE(window->cbrMain->findControl(1)->checked());
}

TEST_F(ResultWindowPreviewTest, WithoutAPlayerTheWindowLoadsAndLogsWhy)
{
    open();
    const QString log = Read(Process().TmpLogName);
    // The outcome depends on the machine: kind 0 must log two INFO lines, kind 2 none, and any
    // other kind fails the test.
    if (window->preview->MediaPlayerKind == 0) {
        EXPECT_EQ(log.count(QStringLiteral("INFO: ")), 2) << log.toStdString();
    } else {
        EXPECT_EQ(window->preview->MediaPlayerKind, 2);
        EXPECT_FALSE(log.contains(QStringLiteral("INFO: ")));
    }
}

// Takes the language number, 7 for German and 9 for English, as its parameter and uses the fixture
// above unchanged.
class ResultWindowPreviewLook : public ResultWindowPreviewTest, public testing::WithParamInterface<int16_t> {};

TEST_P(ResultWindowPreviewLook, TextAndPictureBesideTheGrid)
{
    ASSERT_TRUE(UseLanguage(GetParam()));
    open();
    execute(1);
    window->splMain->setSizes({600, 400});
    select(files["notiz.txt"]);
    save(QStringLiteral("result-preview-text-%1.png").arg(GetParam()));
    select(files["foto.png"]);
    save(QStringLiteral("result-preview-picture-%1.png").arg(GetParam()));
    const QImage shown = window->previewPane()->grab().toImage();
    // The photo is blue near its top left corner, so this colour shows that the picture itself is
    // drawn there and not the background of the pane.
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(90, 160, 230));
    select(groups[0]);
    select(files["liesmich.md"]);
    EXPECT_TRUE(shownText().contains(GetParam() == 9 ? QStringLiteral("Unknown format")
                                                     : QStringLiteral("Unbekanntes Format")));
    save(QStringLiteral("result-preview-unknown-%1.png").arg(GetParam()));
    select(groups[1]);
    EXPECT_EQ(window->previewPane()->currentWidget(), window->thumbnails->tvwThumbnail);
    save(QStringLiteral("result-preview-thumbnails-%1.png").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultWindowPreviewLook, testing::Values(int16_t{7}, int16_t{9}));

}  // namespace
