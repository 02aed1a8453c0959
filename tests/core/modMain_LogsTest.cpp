/*
 * Checks the lines that the protocol, error and debug logs write into DataFolder, and what happens
 * when that folder is missing. The fixture fixes the clock and collects error reports and message
 * boxes, so the tests can compare whole files and also prove that nothing else was raised. The
 * last part covers the log date, which must read back exactly, and file names whose bytes are not
 * UTF-8.
 */
#include "CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/DiskName.h"
#include "core/LogWriter.h"
#include "core/modMain.h"
#include "core/z_MainInit.h"

namespace {

using Logs = CoreFixture;

// The prefix expected on stamped lines; it has to match the time at which the fixture's clock
// stands.
const QString Stamp = QStringLiteral("19.12.2026 14:05:09 - ");

}  // namespace

TEST_F(Logs, ProtocolLinesWithFlags)
{
    // The label is set only if the line is an error, the status is asked for and the window is
    // open. It gets the text without the "ERROR: " that the log line carries.
    struct Case {
        bool isError;
        bool showInStatus;
        bool windowOpen;
        QString line;
        QStringList labels;
    } const cases[] = {
        {false, false, true, "Kopiert: a", {}},
        {false, true, true, "Kopiert: a", {}},
        {true, false, true, "ERROR: Kopiert: a", {}},
        {true, true, true, "ERROR: Kopiert: a", {"Kopiert: a"}},
        {true, true, false, "ERROR: Kopiert: a", {}},
    };
    for (const auto& c : cases) {
        // The log is appended to, so it is removed before each case. The last case leaves its line
        // behind, which the append check after the loop relies on.
        QFile::remove(folder.filePath(Process().TmpLogName));
        // The window lives for one pass of the loop, so a case without a window cannot see the one
        // from the case before.
        std::optional<FakeResultWindow> window;
        if (c.windowOpen)
            window.emplace();
        modMain::LogProtokoll(QStringLiteral("Kopiert: a"), c.isError, c.showInStatus);
        EXPECT_EQ(Read(Process().TmpLogName), Stamp + c.line + "\r\n") << c.line.toStdString();
        if (window) {
            EXPECT_EQ(window->labels, c.labels) << c.line.toStdString();
        }
    }
    modMain::LogProtokoll(QStringLiteral("zwei"));
    EXPECT_EQ(Read(Process().TmpLogName), Stamp + "ERROR: Kopiert: a\r\n" + Stamp + "zwei\r\n") << "appends";
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Logs, MidnightShowsTheDateAlone)
{
    // Replaces the fixture's time with an exact midnight, for which the stamp leaves out the time.
    Clock::SetNow([] { return QDateTime(QDate(2026, 1, 2), QTime(0, 0)); });
    modMain::LogProtokoll(QStringLiteral("Start"));
    EXPECT_EQ(Read(Process().TmpLogName), "02.01.2026 - Start\r\n");
}

TEST_F(Logs, LostProtocolLinesAreCountedAndToldOnce)
{
    Process().DataFolder = folder.filePath(QStringLiteral("missing"));
    // The counter belongs to the process and may already have risen in earlier tests, so the test
    // compares with the value found here. The message comes with the first loss of the process
    // only, hence the two possible counts below.
    const int32_t before = modMain::LostLogLines();
    EXPECT_NO_THROW(modMain::LogProtokoll(QStringLiteral("eins"), true, true));
    EXPECT_NO_THROW(modMain::LogProtokoll(QStringLiteral("zwei")));
    EXPECT_EQ(modMain::LostLogLines(), before + 2);
    EXPECT_EQ(messages.size(), before == 0 ? 1 : 0);
    if (!messages.isEmpty()) {
        EXPECT_TRUE(messages.front().contains(folder.filePath("missing/12345X7.log")));
    }
    EXPECT_TRUE(reports.isEmpty());
    // A lost protocol line is counted by LostLogLines() and is not treated as a program error.
    EXPECT_EQ(Process().ErrorCount, 0);
}

TEST_F(Logs, ErrorLogEntries)
{
    // The second argument adds a blank line after the entry and the third puts the stamp in front;
    // the first call uses neither, the second call both.
    z_MainInit::LogError(QStringLiteral("Bericht"), false, false);
    z_MainInit::LogError(QStringLiteral("Größe unbekannt: a"), true, true);
    EXPECT_EQ(Read("error.log"), "Bericht\r\n" + Stamp + "Größe unbekannt: a\r\n\r\n");

    Process().DataFolder = folder.filePath(QStringLiteral("missing"));
    // An error log that cannot be written stays silent and raises no error of its own.
    EXPECT_NO_THROW(z_MainInit::LogError(QStringLiteral("verloren"), true, true));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(Process().ErrorCount, 0);
}

TEST_F(Logs, DebugLinesCarryTheirValues)
{
    QString text = QStringLiteral("SHGetItem");
    z_MainInit::LogDebug(text);
    EXPECT_EQ(text, "SHGetItem");
    // LogDebug appends the values to the caller's string, so the variable holds the complete line
    // afterwards. Each value is preceded by a comma and a blank, which is why the null string at
    // the end leaves ", " behind.
    QString withValues = QStringLiteral("RegGetValue");
    z_MainInit::LogDebug(withValues, {QVariant(-2147483646), QVariant(2.5), QVariant(true), QVariant(QString())});
    EXPECT_EQ(withValues, "RegGetValue, -2147483646, 2,5, True, ");
    EXPECT_EQ(Read("debug.log"), Stamp + "SHGetItem\r\n" + Stamp + withValues + "\r\n");

    Process().DataFolder = folder.filePath(QStringLiteral("missing"));
    QString lost = QStringLiteral("x");
    EXPECT_NO_THROW(z_MainInit::LogDebug(lost));
    // Unlike the other two logs, a debug log that fails goes through the trap, so one report
    // appears while the caller still sees no exception.
    ASSERT_EQ(reports.size(), 1) << "an unwritable debug log is reported";
    EXPECT_TRUE(reports.front().contains("Func: LogDebug\r\n"));
    EXPECT_TRUE(reports.front().contains("Debug0: FileError\r\n"));
}

TEST_F(Logs, EveryLogLineCarriesTheSameDateWhateverTheLocale)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Swedish),
                                  QLocale(QLocale::Japanese, QLocale::Japan)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Changes the default locale of the process; the stamp must keep its day.month.year form
        // all the same.
        QLocale::setDefault(locale);
        QFile::remove(folder.filePath(Process().TmpLogName));
        QFile::remove(folder.filePath("error.log"));
        modMain::LogProtokoll(QStringLiteral("eins"));
        z_MainInit::LogError(QStringLiteral("zwei"), false, true);
        EXPECT_EQ(Read(Process().TmpLogName), Stamp + "eins\r\n");
        EXPECT_EQ(Read("error.log"), Stamp + "zwei\r\n");
    }
}

TEST(LogDate, ReadsBackOnlyItsOwnForms)
{
    // The parser insists on two-digit fields, dots, a single blank and seconds. It also checks the
    // calendar: 29.02. is valid in 2024 but not in 2026, and hour 24 is refused. The sign in
    // "-026" must not pass as part of a four-digit year.
    const struct {
        const char* text;
        QDateTime expected;  // invalid: no log date
    } cases[] = {
        {"19.12.2026 14:05:09", QDateTime(QDate(2026, 12, 19), QTime(14, 5, 9))},
        {"02.01.2026", QDate(2026, 1, 2).startOfDay()},
        {"29.02.2024 23:59:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"29.02.2026 10:00:00", {}},
        {"19.12.2026 24:00:00", {}},
        {"9.12.2026 10:00:00", {}},
        {"19.12.2026T10:00:00", {}},
        {"19.12.-026 10:00:00", {}},
        {"2026-12-19 10:00:00", {}},
        {"12/19/2026 10:00:00", {}},
        {"19.12.2026 10:00", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const QDateTime parsed = LogWriter::ParseLogDate(QByteArrayView(c.text));
        EXPECT_EQ(parsed.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(parsed, c.expected) << c.text;
            // Writing the parsed date gives the same text again, including the short form without
            // a time for midnight.
            EXPECT_EQ(LogWriter::LogDate(parsed), QString::fromLatin1(c.text)) << "written as read";
        }
    }
}

// A name the system holds in bytes that are no UTF-8 is logged with those bytes, so the line names
// the file on disk and a search of the log with the name's bytes finds it.
TEST_F(Logs, NamesThatAreNoUtf8KeepTheirBytes)
{
    const QString name = DiskName::toText("/tmp/caf\xe9 M\xfcller.txt");
    const QByteArray bytes = "/tmp/caf\xe9 M\xfcller.txt";
    // Returns raw bytes, because decoding the file as UTF-8 would lose the very bytes this test
    // looks for.
    const auto readBytes = [&](const QString& fileName) {
        QFile file(folder.filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    modMain::LogProtokoll(u"DELETED: "_qs + name);
    // The line mixes encodings on purpose: stamp and label are UTF-8, while the name keeps its
    // single bytes E9 and FC.
    EXPECT_EQ(readBytes(Process().TmpLogName), Stamp.toUtf8() + "DELETED: " + bytes + "\r\n");
    z_MainInit::LogError(u"Größe unbekannt: "_qs + name, false, false);
    EXPECT_EQ(readBytes(u"error.log"_qs), "Größe unbekannt: " + bytes + "\r\n");
}
