/*
 * Writes small log files into the fixture's folder, prunes them with modMain::Cut_Logfile and
 * compares the remaining bytes with the lines expected to stay. Pruning cuts from the top: what
 * stands before the first line younger than keepDays goes, and the rest stays byte for byte,
 * undated and older lines included. The tests also pin the way the log is replaced, through a .tmp
 * copy beside it, so that a failure at any tested stage leaves the log as it was. Dates are read
 * under the default QLocale, which the tests set before each pruning that depends on it.
 */
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/LogWriter.h"
#include "core/ValueText.h"
#include "process/modMain_LogPruning.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A log of dated lines in the program's own line form, pruned against the fixture's today (19.12.2026).
class LogPruning : public CoreFixture {
  protected:
    // Sets only the path and creates no log, so a test that skips WriteLog starts with the log
    // missing.
    void SetUp() override
    {
        CoreFixture::SetUp();
        logPath = folder.filePath(QStringLiteral("Zorvex.log"));
    }

    // Builds a line dated a number of calendar days before the fixed today; a negative number
    // gives a future date, so -2 is 21.12.2026. The default argument is evaluated at each call and
    // takes the default locale of that moment, not the one in force when the log is pruned.
    static QByteArray Dated(int daysAgo, const char* text, const QLocale& locale = QLocale())
    {
        const QDateTime when(QDate(2026, 12, 19).addDays(-daysAgo), QTime(10, 30, 15));
        return GeneralDate(when, locale).toUtf8() + " - " + text + "\r\n";
    }

    // Returns void because the ASSERT_ macros leave the function with a plain return. Truncating
    // lets the table tests reuse one path for case after case.
    void WriteLog(const QByteArray& content) const
    {
        QFile file(logPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    // The marker keeps a missing log apart from an empty one: pruning away every line must leave
    // an empty file, and an empty result for both would hide its deletion.
    QByteArray LogContent() const
    {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Must match the name the pruning gives its copy, since the tests look for leftovers under it
    // and expect it in the error texts.
    QString TmpPath() const { return logPath + QStringLiteral(".tmp"); }

    // Gives the inode, which shows whether the log was replaced by another file, and the mode,
    // which shows whether the permissions were carried over.
    struct stat LogStat() const
    {
        struct stat status {};
        stat(QFile::encodeName(logPath).constData(), &status);
        return status;
    }

    QString logPath;
};

// One log and the index of the first line that must survive. An index equal to the number of lines
// means that nothing survives, which differs from none, where the file must not even be rewritten.
struct PruneCase {
    const char* label;
    QLocale locale;
    QByteArrayList lines;
    int16_t keepDays;
    std::optional<qsizetype> firstKept; // none: the log is left as it was
};

}  // namespace

TEST_F(LogPruning, KeepsFromTheFirstYoungLine)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    // Midnight is its own case because General Date then gives the date without a time, so the
    // line has a shorter stamp before its separator.
    const QByteArray midnight = GeneralDate(QDate(2026, 12, 1).startOfDay(), german).toUtf8() + " - Start\r\n";
    // At 102,400 bytes, a line spans several reads, so a date must be looked for only at a line's
    // start and not at the start of each chunk.
    const QByteArray longText(100 * 1024, 'x');
    const PruneCase cases[] = {
        {"young first dated line, older ones after it", german, {"Kopf\r\n", Dated(1, "neu"), Dated(30, "alt")}, 7, {}},
        {"no dated line", german, {"eins\r\n", "zwei - drei\r\n", "vier\n"}, 7, {}},
        {"undated lines go before the first young line and stay after it",
         german,
         {"Kopf\r\n", Dated(30, "alt"), "Fortsetzung alt\n", Dated(2, "neu"), "Fortsetzung neu\n", Dated(40, "danach")},
         7,
         3},
        {"keepDays 0: today counts as old", german, {Dated(3, "alt"), Dated(0, "heute")}, 0, 2},
        {"a future date is young", german, {Dated(10, "alt"), Dated(-2, "morgen"), Dated(12, "x")}, 5, 1},
        {"a date alone, written at midnight", german, {midnight, Dated(1, "neu")}, 7, 1},
        {"keepDays days ago is old, one day less is young", german, {Dated(7, "grenze"), Dated(6, "jung")}, 7, 1},
        {"many lines of old days, one day coming back",
         german,
         {Dated(9, "a"), Dated(9, "b"), Dated(8, "c"), Dated(9, "d"), Dated(2, "neu"), Dated(9, "e")},
         7,
         4},
        {"a last line without a line end", german, {Dated(30, "alt"), Dated(1, "neu"), "Ende"}, 7, 1},
        {"lines longer than the read buffer",
         german,
         {Dated(30, longText.constData()), Dated(1, longText.constData()), longText + "\n"},
         7,
         1},
        {"ISO dates (Swedish)", swedish, {Dated(30, "gammal", swedish), Dated(1, "ny", swedish)}, 7, 1},
        {"dashed dates (Dutch)", dutch, {Dated(30, "oud", dutch), Dated(1, "nieuw", dutch)}, 7, 1},
        {"twelve-hour times (US)", american, {Dated(30, "old", american), Dated(1, "new", american)}, 7, 1},
    };
    for (const PruneCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Cut_Logfile takes no locale, so the default has to be the case's own before the call.
        QLocale::setDefault(c.locale);
        const QByteArray before = c.lines.join();
        WriteLog(before);
        // Taken after the log is written and before it is pruned, so that a difference afterwards
        // can come only from the pruning.
        const ino_t inode = LogStat().st_ino;

        EXPECT_EQ(modMain::Cut_Logfile(logPath, c.keepDays), QString());

        if (c.firstKept) {
            // With keepDays 0 the index is 2 in a list of two lines; mid(2) is then empty and the
            // log must exist with no content.
            EXPECT_EQ(LogContent(), c.lines.mid(*c.firstKept).join());
        } else {
            EXPECT_EQ(LogContent(), before);
            // Equal content alone would also pass if the log had been copied and swapped; the
            // unchanged inode rules that out.
            EXPECT_EQ(LogStat().st_ino, inode) << "rewritten";
        }
        EXPECT_FALSE(QFileInfo::exists(TmpPath()));
    }
    EXPECT_TRUE(reports.isEmpty());
}

// The program writes its lines with a date of its own whatever the locale, so the pruning reads them
// back under another locale than the one they were written under, also beside a line of an earlier
// build in the current locale's General Date.
TEST_F(LogPruning, LinesThisProgramWroteArePrunedUnderAnyLocale)
{
    const QDate today(2026, 12, 19);
    // Moves the clock back to let LogWriter stamp the line, then forward to one second past
    // midnight today. A line of ten days ago at 23:59:58 is thus only nine days and three seconds
    // old, yet counts as ten days, which shows that age goes by calendar dates and not by elapsed
    // time.
    const auto written = [&](int daysAgo, const char* text) {
        Clock::SetNow([=] { return QDateTime(today.addDays(-daysAgo), QTime(23, 59, 58)); });
        const QByteArray line = LogWriter::DatedLine(QString::fromUtf8(text)).toUtf8();
        Clock::SetNow([=] { return QDateTime(today, QTime(0, 0, 1)); });
        return line;
    };
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const struct {
        QLocale writtenUnder;
        QLocale prunedUnder;
        int16_t keepDays;
        std::optional<qsizetype> firstKept;  // none: every line goes
    } cases[] = {
        {american, swedish, 10, 2},
        {american, swedish, 0, std::nullopt},
        {swedish, japanese, 10, 2},
        {swedish, japanese, 0, std::nullopt},
        {japanese, american, 10, 2},
        {japanese, american, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writtenUnder.name().toStdString() + " then " + c.prunedUnder.name().toStdString() +
                     ", keeping " + std::to_string(c.keepDays) + " days");
        QLocale::setDefault(c.writtenUnder);
        // The first line is in the General Date of the locale used for pruning, the others in the
        // program's own form. With keepDays 10, the lines of 40 and 10 days ago go and index 2,
        // nine days old, is the first kept; the undated line after it stays.
        const QByteArrayList lines = {Dated(40, "vor dem Wechsel", c.prunedUnder), written(10, "zehn Tage"),
                                      written(9, "neun Tage"), "Fortsetzung\r\n", written(0, "heute")};
        WriteLog(lines.join());
        QLocale::setDefault(c.prunedUnder);

        EXPECT_EQ(modMain::Cut_Logfile(logPath, c.keepDays), QString());

        EXPECT_EQ(LogContent(), c.firstKept ? lines.mid(*c.firstKept).join() : QByteArray());
    }
    EXPECT_TRUE(reports.isEmpty());
}

// A log that does not exist is no error: the result is empty, and neither a log nor a copy appears
// in the folder.
TEST_F(LogPruning, MissingLogTouchesNothing)
{
    EXPECT_EQ(modMain::Cut_Logfile(logPath, 7), QString());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The callback gets the check message, the number of removed lines and last an empty text that
// clears the pane. The mode is set to 0640 explicitly so that the check does not depend on the
// umask.
TEST_F(LogPruning, ProgressAndModeOfTheLog)
{
    const QByteArray content = Dated(30, "alt") + Dated(1, "neu");
    WriteLog(content);
    ASSERT_EQ(chmod(QFile::encodeName(logPath).constData(), 0640), 0);
    QStringList panes;

    EXPECT_EQ(modMain::Cut_Logfile(logPath, 7, [&](const QString& text) { panes << text; }), QString());

    EXPECT_EQ(panes, (QStringList{"Überprüfe Protokolldatei " + logPath, "Entferne Protokolleinträge: 1", ""}));
    EXPECT_EQ(LogContent(), Dated(1, "neu"));
    EXPECT_EQ(LogStat().st_mode & 0777, 0640u) << "the pruned log keeps its mode";
}

TEST_F(LogPruning, ACopyThatCannotBeMadeLeavesTheLog)
{
    const QByteArray content = Dated(30, "alt") + Dated(1, "neu");
    WriteLog(content);
    // A folder that is not empty stands where the copy should go. It cannot be removed like a
    // file, so the pruning stops at deleting the old copy, before it touches the log.
    QDir(folder.path()).mkpath(QStringLiteral("Zorvex.log.tmp/inside"));

    const QString result = modMain::Cut_Logfile(logPath, 7);

    EXPECT_TRUE(result.startsWith(u'#')) << result.toStdString();
    EXPECT_TRUE(result.endsWith(" (Delete Tempfile " + TmpPath() + ")")) << result.toStdString();
    EXPECT_EQ(LogContent(), content);
}

TEST_F(LogPruning, AnUnwritableFolderLeavesTheLog)
{
    // Root passes the permission check, so the copy could be created and the expected error would
    // not come.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QByteArray content = Dated(30, "alt") + Dated(1, "neu");
    WriteLog(content);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);

    const QString result = modMain::Cut_Logfile(logPath, 7);

    // Write permission comes back before the checks, so that the temporary folder can be cleaned
    // up whatever they find.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(result.startsWith(QStringLiteral("#13 - "))) << result.toStdString();
    EXPECT_TRUE(result.endsWith(" (Open Tempfile1 " + TmpPath() + ")")) << result.toStdString();
    EXPECT_EQ(LogContent(), content);
}

// A file-size limit below the copy's size makes the copy's write fail as a full disk would.
TEST_F(LogPruning, AFailedWriteRemovesTheCopyAndKeepsTheLog)
{
    // The 400 kept lines hold over 14,000 bytes of text, well past the 4096 allowed below, so the
    // copy cannot fit. The log itself is written before the limit is set.
    QByteArray content = Dated(30, "alt");
    for (int i = 0; i < 400; ++i)
        content += Dated(1, "neu, eine Zeile, die den Platz füllt");
    WriteLog(content);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
    // EFBIG, 27 on Linux, which the result must start with.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; without privileges a lowered hard limit could not be raised
    // again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const QString result = modMain::Cut_Logfile(logPath, 7);

    // The limit applies to the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(result.startsWith(QStringLiteral("#27 - "))) << result.toStdString();
    EXPECT_TRUE(result.endsWith(" (Write Tempfile " + TmpPath() + ")")) << result.toStdString();
    EXPECT_EQ(LogContent(), content);
    EXPECT_FALSE(QFileInfo::exists(TmpPath()));
}
