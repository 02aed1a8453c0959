/*
 * Fills a result grid with 80 made-up groups, shows it, saves a picture of it and checks that
 * picture for two colours and for titles that fit. Both tests run FillAndShow, then Save, then
 * ExpectTheLooks, in that order, since the checks read the image and the fitted column widths. The
 * English test chooses its language before the grid is opened, because a title is compared with
 * the English text.
 */
#include "core/z_Translate.h"
#include "tests/results/ui/ResultGridFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestLanguage.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>

namespace {

// Opens the grid over a few hundred rows as a search leaves them and saves what it shows as PNG
// files (in $ZORVEX_SCREENSHOT_DIR, else the temporary folder) in German and in English, for a look
// at the tree lines, check boxes, colours and titles.
class ResultGridScreenshot : public ResultGridTest {
protected:
    void FillAndShow()
    {
        parameters.ScanZip = true;
        Open(GroupByName);
        // The lowest byte is red: 0xC0F0FF is red 255, green 240, blue 192, the colour
        // ExpectTheLooks searches for.
        rows.m_SelectedColor = 0xC0F0FF;
        const ResultCellKeys& k = rows.Keys();
        for (int g = 0; g < 80; ++g) {
            const QString name = QStringLiteral("Urlaubsfoto_%1.jpg").arg(g, 3, 10, QLatin1Char('0'));
            // Group sizes run through 2, 3, 4 and 5 files, which makes 280 files over the 80
            // groups.
            std::vector<QString> names(2 + g % 4, name);
            const RowId group = AddGroup(name, names, 1024 * (g + 1) * 37, g % 7 == 3 ? 1 : 0,
                                         QStringLiteral("/home/anna/Bilder/%1").arg(2015 + g % 9));
            // The day stays within 1 to 28 and the minute within 0 to 59, so the date and time are
            // valid for each group.
            store.setCell(group, k.date, QDateTime(QDate(2024, 5, 1 + g % 28), QTime(10, g % 60, 7)));
            for (RowId file = store.firstChild(group); file != NoRow; file = store.nextSibling(file))
                store.setCell(file, k.date, QDateTime(QDate(2024, 5, 1 + g % 28), QTime(10, g % 60, 7)));
            if (g % 3 == 0)
                store.setExpanded(group, true);
        }
        rows.ShowDupCount();
        store.sortLevel(RowLevelGroup);
        grid->m_ShowUserSelectedBold = true;
        grid->Report_ChangeCheckboxStatus(store.child(groups[0], 1));
        grid->Report_ChangeCheckboxStatus(groups[3]);
        store.setHighlighted(store.child(groups[6], 0), true);
        grid->resize(1100, 520);
        grid->show();
        grid->Report_Resize_Columns(false);
    }

    QImage Save(const QString& name) { return SaveScreenshot(*grid, name); }

    static bool Shows(const QImage& image, QColor colour)
    {
        // Looking at each second pixel both ways is enough: an area of one colour that is at least
        // 2 by 2 pixels holds one of the sampled points. The match is exact, so blended edge
        // pixels do not count.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    void ExpectTheLooks(const QImage& image)
    {
        EXPECT_TRUE(Shows(image, QColor(235, 249, 249))) << "group rows in their back colour";
        EXPECT_TRUE(Shows(image, QColor(255, 240, 192))) << "ticked files in the chosen colour";
        // Every shown column is wide enough for its title.
        QHeaderView* header = grid->tvwPL->header();
        for (int column = 1; column < ResultGrid::ColumnCount; ++column) {
            const int section = TreeGridModel::sectionOf(column);
            if (!header->isSectionHidden(section)) {
                EXPECT_GE(header->sectionSize(section), header->fontMetrics().horizontalAdvance(store.column(column).title))
                    << column;
            }
        }
    }
};

TEST_F(ResultGridScreenshot, German)
{
    FillAndShow();
    const QImage image = Save(QStringLiteral("result-grid-de.png"));
    ExpectTheLooks(image);
    EXPECT_EQ(store.column(2).title, QStringLiteral("Dateipfad"));
}

TEST_F(ResultGridScreenshot, English)
{
    ASSERT_TRUE(UseLanguage(z_Translate::LangEnglish));
    FillAndShow();
    const QImage image = Save(QStringLiteral("result-grid-en.png"));
    ExpectTheLooks(image);
    EXPECT_EQ(store.column(2).title, QStringLiteral("File path"));
    // A failed EXPECT does not leave the test, so this still runs after one.
    z_Translate::Exit_Sprache();
}

}  // namespace
