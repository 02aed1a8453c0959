/*
 * Renders the thumbnail table for a group of generated pictures and checks the saved image by its
 * pixels and the columns by their widths, in German and then in English. Build has to run first:
 * it writes the files, adds the group and creates the ThumbnailGrid that Save and ExpectTheLooks
 * use. The second pass shows the same group again after the language change.
 */
#include "tests/preview/PictureFiles.h"
#include "tests/results/ui/ResultGridFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestLanguage.h"

#include "preview/ThumbnailGrid.h"
#include "preview/ThumbnailHost.h"
#include "preview/ThumbnailModel.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <cstdlib>

namespace {

// Keeps the view it was last handed, so that Build can check it is the grid's own table. The edge
// of 120 makes the 176 x 132 picture 120 x 90, while the 48 x 32 one fits as it is.
struct ShowingPane : ThumbnailHost {
    void BildLöschen() override {}
    void ShowPreviewControl(QWidget* view) override { shown = view; }
    QString ThumbnailSizeText() const override { return QStringLiteral("120"); }
    QString StatusText() const override { return {}; }
    QWidget* shown = nullptr;
};

// The sun's colour, as far as JPEG keeps it.
bool isSun(QColor colour)
{
    // Adds up the distances of the three channels, which leaves room for JPEG losses but not for
    // the other colours: the orange sky of Panorama.png is 0 + 50 + 50 = 100 away, the ground 190
    // + 70 + 10 = 270.
    return std::abs(colour.red() - 250) + std::abs(colour.green() - 210) + std::abs(colour.blue() - 40) < 40;
}

// A photo-like picture: a sky, a ground and a sun.
QString Photo(const QString& path, int w, int h, QColor sky)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(sky);
    QPainter painter(&image);
    // The height is what remains below the sky, so integer division leaves no gap: with h = 32 the
    // ground starts at 21 and is 11 high.
    painter.fillRect(0, h * 2 / 3, w, h - h * 2 / 3, QColor(60, 140, 50));
    painter.setBrush(QColor(250, 210, 40));
    // The radius depends on the width alone. In the 240 x 60 panorama it is 24 around a centre 15
    // below the top edge, so the sun is cut off there, but enough of it stays to be found.
    painter.drawEllipse(QPoint(w * 3 / 4, h / 4), w / 10, w / 10);
    painter.end();
    // QImage takes the format from the last suffix, so klein.gif.png is written as PNG. A failed
    // save gives an empty string.
    return image.save(path) ? path : QString();
}

// Builds the thumbnails of a group beside the result grid that lends them its colours, and saves
// what the grid shows as PNG files (in $ZORVEX_SCREENSHOT_DIR, else the temporary folder) in German
// and in English, for a look at the pictures, the titles and the columns.
class ThumbnailGridScreenshot : public ResultGridTest {
protected:
    void Build()
    {
        Open();
        const QString dir = folder.filePath(QStringLiteral("Urlaub 2024/Strand"));
        QDir().mkpath(dir);
        Photo(dir + QStringLiteral("/IMG_0412.jpg"), 176, 132, QColor(120, 180, 240));
        Photo(dir + QStringLiteral("/Panorama.png"), 240, 60, QColor(250, 160, 90));
        Photo(dir + QStringLiteral("/Turm.bmp"), 60, 180, QColor(170, 200, 230));
        Photo(dir + QStringLiteral("/klein.gif.png"), 48, 32, QColor(200, 120, 200));
        // The fifth name of the group is no picture and must get no row, hence the four rows that
        // ExpectTheLooks asks for.
        PictureFiles::Write(dir + QStringLiteral("/liesmich.txt"), "kein Bild");
        group = AddGroup(QStringLiteral("Bilder"),
                         {QStringLiteral("IMG_0412.jpg"), QStringLiteral("Panorama.png"), QStringLiteral("Turm.bmp"),
                          QStringLiteral("klein.gif.png"), QStringLiteral("liesmich.txt")},
                         734003, 0, dir);
        thumbnails = std::make_unique<ThumbnailGrid>(rows, pane, grid.get(), grid->tvwPL);
        thumbnails->Report_ShowTumbnails(group);
        ASSERT_EQ(pane.shown, thumbnails->tvwThumbnail);
        // Without a parent the table is a window of its own and takes the size given here.
        // setParent also hides a widget, so show() has to come after it.
        thumbnails->tvwThumbnail->setParent(nullptr);
        thumbnails->tvwThumbnail->resize(760, 560);
        thumbnails->tvwThumbnail->show();
    }

    QImage Save(const QString& name) { return SaveScreenshot(*thumbnails->tvwThumbnail, name); }

    void ExpectTheLooks(const QImage& image)
    {
        QTableView* view = thumbnails->tvwThumbnail;
        ASSERT_EQ(view->model()->rowCount(), 4);
        // Each thumbnail is seen in its row: the sun of every picture.
        for (int row = 0; row < 4; ++row) {
            // visualRect counts from the viewport, but the image covers the whole table with its
            // headers, so the viewport's position is added to each pixel looked up.
            const QRect cell = view->visualRect(view->model()->index(row, ThumbnailModel::Picture));
            bool sun = false;
            for (int y = cell.top(); y <= cell.bottom() && !sun; ++y)
                for (int x = cell.left(); x <= cell.right() && !sun; ++x)
                    sun = isSun(image.pixelColor(x + view->viewport()->x(), y + view->viewport()->y()));
            EXPECT_TRUE(sun) << "row " << row;
            EXPECT_GE(view->rowHeight(row), thumbnails->model().row(row).Thumbnail.height()) << row;
        }
        // Every column is wide enough for its title and its texts.
        QHeaderView* header = view->horizontalHeader();
        for (int column = 0; column < ThumbnailModel::ColumnCount; ++column) {
            const QString title = view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title)) << column;
            for (int row = 0; row < 4; ++row) {
                const QString text = view->model()->index(row, column).data().toString();
                EXPECT_GE(header->sectionSize(column), view->fontMetrics().horizontalAdvance(text)) << column << "/" << row;
            }
        }
    }

    // Declared before the ThumbnailGrid that is given it, so the pane is destroyed after the grid.
    ShowingPane pane;
    std::unique_ptr<ThumbnailGrid> thumbnails;
    RowId group = NoRow;
};

TEST_F(ThumbnailGridScreenshot, GermanAndEnglish)
{
    Build();
    ExpectTheLooks(Save(QStringLiteral("thumbnails-de.png")));
    // The resolution is that of the file, not of the 120 x 90 thumbnail.
    EXPECT_EQ(thumbnails->model().row(0).Resolution, QSize(176, 132));

    ASSERT_TRUE(UseLanguage(z_Translate::LangEnglish));
    // The grid skips a group it has just shown. Forgetting the last one forces a new build, which
    // the English texts need.
    thumbnails->LastThumbnailGroup = NoRow;
    thumbnails->Report_ShowTumbnails(group);
    EXPECT_EQ(thumbnails->model().headerData(ThumbnailModel::Resolution, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Resolution"));
    ExpectTheLooks(Save(QStringLiteral("thumbnails-en.png")));
    z_Translate::Exit_Sprache();
}

}  // namespace
