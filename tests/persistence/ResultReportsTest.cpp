/*
 * Checks the text, CSV and printed reports of a result grid against what a reader of the finished
 * output gets. ReportGrid builds a small tree with hidden columns and awkward names;
 * ResultReportFormats writes it into a buffer, or ResultReports runs the whole path from dialog to
 * file. The CSV goes through Python's csv module and PDF pages are counted in the raw bytes, so
 * the writers are not measured by their own code. ResultPaginator is tested alone with plain
 * numbers, and the last test switches the time zone of the process and puts it back.
 */
#include "persistence/ResultPrintout.h"
#include "persistence/ResultReportFormats.h"
#include "persistence/ResultReports.h"
#include "tests/persistence/PersistenceFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPdfWriter>
#include <QProcess>
#include <unistd.h>

namespace {

// The grid as the window shows it: titles, keys and formats of columns 1 to 10, pathA and owner
// hidden; two groups, one file without a date, names with a quote, a semicolon and a line break.
struct ReportGrid : ResultWindowValues {
    ReportGrid()
    {
        // Index 0 is a filler so that keys and titles line up with the column numbers; the loop
        // below starts at 1 and never reads the null key.
        const char16_t* keys[] = {nullptr, u"__Tree", u"path", u"pathA", u"anz", u"size",
                                  u"date",  u"dateE",  u"attr2", u"owner", u"hardlinks"};
        const char* titles[] = {"",           "Gruppe - Dateiname", "Dateipfad",        "Archivpfad",
                                "Duplikate",  "Größe (Bytes)",      "Änderungsdatum",   "Erstellungsdatum",
                                "Attribute",  "Besitzer",           "Hardlinks"};
        for (int c = 1; c <= 10; ++c) {
            grid.column(c).key = grid.key(keys[c]);
            grid.column(c).title = QString::fromUtf8(titles[c]);
        }
        grid.column(3).visible = false;
        grid.column(9).visible = false;
        grid.column(5).format = CellFormat(QStringLiteral("*###,###,###,##0*;;;"));
        grid.column(6).format = CellFormat(QStringLiteral("dd.mm.yyyy"));

        rows.Report_Create_Root_Node();
        const RowId root = grid.firstChild(NoRow);
        const RowId first = group(root, QStringLiteral("bild"), 2, 4096);
        file(first, QStringLiteral("bild.jpg"), QStringLiteral("/home/anna"), 2048, true);
        file(first, QStringLiteral("bild \"alt\";2.jpg"), QStringLiteral("/home/anna/alt"), 2048, true);
        const RowId second = group(root, QStringLiteral("brief"), 1, 10);
        file(second, QStringLiteral("zwei\nZeilen.txt"), QStringLiteral("/tmp"), 10, false);
        // The totals of the two groups: 2 + 1 files and 4096 + 10 bytes.
        grid.setCell(root, u"anz", 3);
        grid.setCell(root, u"size", 4106);
    }
    RowId group(RowId root, const QString& text, int files, int64_t size)
    {
        const RowId row = grid.addRow(root, text);
        grid.setCell(row, u"anz", files);
        grid.setCell(row, u"size", size);
        return row;
    }
    RowId file(RowId group, const QString& name, const QString& path, int64_t size, bool dated)
    {
        const RowId row = grid.addRow(group, name);
        grid.setCell(row, u"path", path);
        grid.setCell(row, u"size", size);
        // Set on every file although column 9 is hidden, so a report that ignored visibility would
        // show the value.
        grid.setCell(row, u"owner", QStringLiteral("anna"));
        if (dated)
            grid.setCell(row, u"date", CellValue(QDateTime(QDate(2024, 5, 17), QTime(12, 0))));
        return row;
    }
};

QString Utf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// The CSV as Python's csv module reads it: a list of rows, each a list of fields.
QJsonArray ReadWithPython(const QString& path)
{
    QProcess python;
    // With strict, malformed quoting raises an error and gives a nonzero exit code; newline=''
    // hands line breaks inside quoted fields to the csv reader unchanged.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, delimiter=';', strict=True))))\n"),
                  path});
    // EXPECT is used because gtest's ASSERT macros can't return from a function that has a result.
    // Without usable output the array comes back empty, and the caller's check of its size ends
    // the test.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

int PdfPages(const QByteArray& pdf)
{
    int pages = 0;
    // The search text is 11 characters long, so the character after it tells a page object from a
    // "/Type /Pages" node of the page tree: one of each counts as 1. This needs the page objects
    // to stand uncompressed in the file.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        pages += pdf.mid(at + 11, 1) != "s";
    return pages;
}

using ReportsTest = PersistenceFixture;

}  // namespace

TEST_F(ReportsTest, TheTextReportHasALinePerRowWithTheShownCells)
{
    ReportGrid values;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ResultReportFormats::WriteText(values.grid, out, QLocale(QLocale::German, QLocale::Germany)));
    // The root has no line, files are indented by a tab, and the line break in a name is written
    // as a backslash and an n, which keeps one line per row. The file without a date gets no empty
    // brackets.
    EXPECT_EQ(Utf8(out.data()),
              QStringLiteral("bild   [2]   [4.096]\r\n"
                             "\tbild.jpg   [/home/anna]   [2.048]   [17.05.2024]\r\n"
                             "\tbild \"alt\";2.jpg   [/home/anna/alt]   [2.048]   [17.05.2024]\r\n"
                             "brief   [1]   [10]\r\n"
                             "\tzwei\\nZeilen.txt   [/tmp]   [10]\r\n"));

    // A hidden size column leaves its brackets out.
    values.grid.column(5).visible = false;
    QBuffer hidden;
    hidden.open(QIODevice::WriteOnly);
    ResultReportFormats::WriteText(values.grid, hidden, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FALSE(Utf8(hidden.data()).contains(QStringLiteral("[4.096]")));
}

TEST_F(ReportsTest, TheCsvReportReadsBackWithEveryFieldUnderItsHeading)
{
    ReportGrid values;
    dialogs->answers = {InFolder(QStringLiteral("bericht.csv"))};
    ResultReports reports(values.grid, values.view, nullptr);
    reports.Locale = QLocale(QLocale::German, QLocale::Germany);
    reports.Report_SaveToFileCSV();
    EXPECT_EQ(dialogs->requests.at(0).FileName, InFolder(QStringLiteral("Zorvex_Report.csv")));
    // Entering and leaving must balance, or the view would be left busy after the report.
    EXPECT_EQ(values.view.busyEntered, 1);
    EXPECT_EQ(values.view.busyLeft, 1);

    const QJsonArray rows = ReadWithPython(InFolder(QStringLiteral("bericht.csv")));
    // A heading and one record per file, with the group's values repeated: "bild" has two files
    // and fills two records.
    ASSERT_EQ(rows.size(), 4);
    const QStringList heading = rows[0].toVariant().toStringList();
    EXPECT_EQ(heading, (QStringList{QStringLiteral("Gruppen-Nr."), QStringLiteral("Gruppe - Dateiname"),
                                    QStringLiteral("Duplikate"), QStringLiteral("Größe (Bytes)"), QStringLiteral("Datei"),
                                    QStringLiteral("Dateipfad"), QStringLiteral("Größe (Bytes)"),
                                    QStringLiteral("Änderungsdatum")}));
    // The group's size keeps the column's format, 4.096, while the file's own size and date are
    // plain, 2048 and ISO 8601; a missing date is an empty field.
    const std::vector<QStringList> expected = {
        {"1", "bild", "2", "4.096", "bild.jpg", "/home/anna", "2048", "2024-05-17T12:00:00"},
        {"1", "bild", "2", "4.096", "bild \"alt\";2.jpg", "/home/anna/alt", "2048", "2024-05-17T12:00:00"},
        {"2", "brief", "1", "10", "zwei\nZeilen.txt", "/tmp", "10", ""},
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i + 1].toVariant().toStringList(), expected[i]) << i;
    // Looks at the raw bytes because the csv module strips quotes: the headings stand unquoted,
    // and nothing such as a byte order mark comes before them.
    EXPECT_TRUE(Bytes(QStringLiteral("bericht.csv")).startsWith("Gruppen-Nr.;Gruppe - Dateiname;"));
}

TEST_F(ReportsTest, NothingHappensWithoutAResult)
{
    ResultWindowValues empty;
    // Leaves a root without groups, so all three calls have to give up before they open a dialog.
    empty.Fill(0, 0);
    ResultReports reports(empty.grid, empty.view, nullptr);
    reports.Report_SaveToFile();
    reports.Report_SaveToFileCSV();
    reports.Report_print();
    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_EQ(dialogs->printDialogs, 0);
}

TEST_F(ReportsTest, ACsvTargetThatMayNotBeWrittenGivesMessage3700AndStaysAsItWas)
{
    // Root passes the permission check, so the read-only file below would be written after all.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anything";
    ReportGrid values;
    const QString path = InFolder(QStringLiteral("fest.csv"));
    // The temporary QFile closes at the end of the statement, so an empty file exists before the
    // write permission is taken away.
    QFile(path).open(QIODevice::WriteOnly);
    QFile::setPermissions(path, QFile::ReadOwner);
    dialogs->answers = {path};
    ResultReports(values.grid, values.view, nullptr).Report_SaveToFileCSV();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Die Datei konnte nicht gespeichert werden: 70 - ")));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(ResultPaginator, PutsEveryRowOnExactlyOnePage)
{
    struct Case {
        int64_t rows;
        int pageHeight, titleHeight, rowHeight;
        int64_t pages;
    };
    // A page of 1000 less a title of 50 has room for 95 rows of 10, so row 96 opens a second page,
    // and 1,000,001 rows take 10526 full pages and one of 31. A page of 40 is lower than its
    // title, yet each page still gets one row, hence 7 pages for 7 rows.
    for (const Case& c : {Case{0, 1000, 50, 10, 0}, Case{1, 1000, 50, 10, 1}, Case{95, 1000, 50, 10, 1},
                          Case{96, 1000, 50, 10, 2}, Case{1'000'001, 1000, 50, 10, 10527}, Case{7, 40, 50, 10, 7}}) {
        SCOPED_TRACE(c.rows);
        const ResultPaginator pages(c.rows, c.pageHeight, c.titleHeight, c.rowHeight);
        EXPECT_EQ(pages.PageCount(), c.pages);
        int64_t next = 0;
        for (int64_t page = 0; page < pages.PageCount(); ++page) {
            // Each page must begin where the one before it ended; together with the sum after the
            // loop this rules out gaps and repeats.
            EXPECT_EQ(pages.FirstRow(page), next);
            EXPECT_GE(pages.RowsOn(page), 1);
            // The second bound applies where the title and a single row already exceed the page,
            // as with 50 + 10 against 40.
            EXPECT_LE(c.titleHeight + pages.RowsOn(page) * c.rowHeight,
                      std::max(c.pageHeight, c.titleHeight + c.rowHeight));
            next += pages.RowsOn(page);
        }
        EXPECT_EQ(next, c.rows);
    }
}

TEST_F(ReportsTest, PrintingToPdfGivesThePagesOfThePaginator)
{
    ReportGrid values;
    dialogs->printTo = InFolder(QStringLiteral("liste.pdf"));
    ResultReports(values.grid, values.view, nullptr).Report_print();
    const QByteArray small = Bytes(QStringLiteral("liste.pdf"));
    EXPECT_TRUE(small.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(small), 1);

    // Enough groups for several pages: the count printed is the count in the file.
    ResultWindowValues many;
    many.Fill(150, 3);
    for (int c = 1; c <= 10; ++c)
        many.grid.column(c).title = QStringLiteral("Spalte %1").arg(c);
    QPdfWriter writer(InFolder(QStringLiteral("lang.pdf")));
    writer.setResolution(300);
    const int64_t printed = PrintResultList(many.grid, writer, QFont(QStringLiteral("Sans"), 9));
    // With a single page the next comparison would say nothing about page breaks.
    ASSERT_GT(printed, 1);
    EXPECT_EQ(PdfPages(Bytes(QStringLiteral("lang.pdf"))), printed);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ReportsTest, CsvDatesAreTheStoredLocalTimesInAnyZone)
{
    const QByteArray zoneBefore = qgetenv("TZ");
    // Lord Howe shifts its clocks by half an hour and Kathmandu is 5:45 ahead of UTC, which
    // catches code that reckons in whole hours.
    for (const char* zone : {"Europe/Berlin", "Australia/Lord_Howe", "Asia/Kathmandu", "UTC"}) {
        SCOPED_TRACE(zone);
        // The C library keeps the zone it has read, so tzset has to follow a change of TZ. The
        // grid is built after that, since its QDateTime values are made in local time.
        qputenv("TZ", zone);
        ::tzset();
        ReportGrid values;
        const RowId group = values.grid.firstChild(values.grid.firstChild(NoRow));
        std::vector<CellValue> dates;
        // Around the change to and from summer time, and far from it.
        for (const int64_t seconds : {1711846799LL, 1711846800LL, 1711850400LL, 1727571600LL, 1727575199LL,
                                      1727575200LL, 1696089600LL, 1712412000LL, 0LL, 4102444800LL, -1577923200LL, -62135596800LL + 86400}) {
            // The added 999 ms give each value a fraction of a second; the expected text comes
            // from the cell's own toText, so report and cell must treat that fraction alike.
            dates.push_back(CellValue::fromDateMs(seconds * 1000 + 999));
            const RowId file = values.grid.addRow(group, QStringLiteral("f%1").arg(seconds));
            values.grid.setCell(file, u"date", dates.back());
        }
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ResultReportFormats::WriteCsv(values.grid, out));
        const QStringList lines = QString::fromUtf8(out.data()).split(QStringLiteral("\r\n"));
        for (size_t i = 0; i < dates.size(); ++i)
            EXPECT_TRUE(lines[3 + i].endsWith(u'"' + dates[i].toText() + u'"')) << lines[3 + i].toStdString();
    }
    // qgetenv gives an empty array for an unset variable, so an empty value is restored by
    // removing TZ.
    if (zoneBefore.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneBefore);
    ::tzset();
}
