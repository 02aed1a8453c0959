/*
 * Checks how the main window handles the program log: showing and deleting it, merging the
 * temporary log into it, and pruning old lines at start-up. The tests write the log, temporary log
 * or settings file directly, then call the window or start one. They look at the files afterwards
 * and at two lists of the fixture: messages for what the user is told and reports for errors that
 * are reported.
 */
#include "tests/setup/MainWindowFixture.h"

#include "process/ProgramLog.h"
#include "setup/OptionsPage.h"

#include <QLineEdit>

#include <fcntl.h>

namespace {

using namespace std::chrono_literals;

class MainWindowLogTest : public MainWindowFixture {
protected:
    QString tmpLog() const { return folder.filePath(Process().TmpLogName); }

    // Replaces the whole file. A failed open is a fatal failure, but it only leaves this helper
    // and the test goes on.
    void write(const QString& file, const QByteArray& content) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }
};

}  // namespace

TEST_F(MainWindowLogTest, TheLogCommandsTellWhatTheyFind)
{
    frmMain* window = open();
    // Start-up may have left a log, so it is removed to make sure the first two commands find
    // none.
    QFile::remove(ProgramLog::Path());
    messages.clear();
    window->LogLöschen();
    EXPECT_TRUE(messages.isEmpty()) << "no log: nothing to say";
    window->LogAnzeigen();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Es ist keine Protokolldatei vorhanden.")});

    write(ProgramLog::Path(), "19.12.2026 10:00:00 - x\r\n");
    window->LogLöschen();
    EXPECT_EQ(messages.last(), QStringLiteral("Das Protokoll wurde gelöscht."));
    EXPECT_FALSE(QFile::exists(ProgramLog::Path()));
}

TEST_F(MainWindowLogTest, ALockedLogIsToldOnceAndTheCloseMergesWhatWaits)
{
    frmMain* window = open();
    // Keeps the merge from waiting long for a lock that this test itself holds and cannot release
    // meanwhile.
    window->setLogLockWait(1, 0ms);
    write(tmpLog(), "19.12.2026 10:00:00 - eins\r\n");
    messages.clear();
    {
        // Holds the lock until the end of the block. It has to be released before the close below,
        // or the waiting lines could not be merged then either.
        ZxResult<OsFile> held = ProgramLog::OpenLocked(ProgramLog::Path(), O_RDONLY | O_CREAT);
        ASSERT_TRUE(held);
        window->SaveTmpLog();
        // The second attempt fails like the first but must add no message, hence the count of one
        // below.
        window->SaveTmpLog();
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Die Protokolldatei '"))) << messages[0].toStdString();
    EXPECT_TRUE(QFile::exists(tmpLog()));

    window->close();
    EXPECT_FALSE(QFile::exists(tmpLog()));
    QFile log(ProgramLog::Path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("19.12.2026 10:00:00 - eins\r\n"));
}

// The days come from the settings file at start-up: a text the days box would not make prunes
// nothing and is reported; the box the focus leaves empty gets the default.
TEST_F(MainWindowLogTest, TheStartUpPrunesByTheStoredDaysAndReportsDaysThatAreNoNumber)
{
    // One line is far older than ten days, the other nine days old. With 10 stored only the older
    // one goes; with 0 both go and an empty log is left.
    const QByteArray log = "01.11.2026 10:00:00 - alt\r\n10.12.2026 10:00:00 - neun Tage\r\n";
    const struct {
        const char* stored;
        std::optional<QByteArray> logAfter;  // none: reported, the log as it was
    } cases[] = {
        {"10", QByteArray("10.12.2026 10:00:00 - neun Tage\r\n")},
        {"0", QByteArray()},
        {"", std::nullopt},
        {"zehn", std::nullopt},
        {"-5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Overwrites the settings file completely, so each case starts with just these two values.
        write(Process().SettingsFilePath, QByteArray("[DupVerz]\r\nLogDel=1\r\nLogDelDays=") + c.stored + "\r\n");
        write(ProgramLog::Path(), log);
        reports.clear();

        frmMain* window = open(false);

        QFile after(ProgramLog::Path());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // Where no result is given, the log has to be exactly what was written before the start.
        EXPECT_EQ(after.readAll(), c.logAfter.value_or(log));
        EXPECT_EQ(reports.size(), c.logAfter ? 0 : 1);
        if (!reports.isEmpty()) {
            EXPECT_TRUE(reports[0].contains(QStringLiteral("LogfileDEL"))) << reports[0].toStdString();
        }
        // The window has to be gone before the next case writes both files anew and starts another
        // one.
        delete window;
    }
}

TEST_F(MainWindowLogTest, AnEmptiedDaysBoxBecomesTenDays)
{
    frmMain* window = open();
    QLineEdit* days = window->optionsPage()->txtTageProtokollLöschen;
    for (const auto& [typed, left] : {std::pair{"", "10"}, std::pair{"3", "3"}, std::pair{"0", "0"}}) {
        days->setText(QString::fromLatin1(typed));
        // Setting the text from code does not emit this signal, so it is sent by hand to stand for
        // leaving the box.
        emit days->editingFinished();
        EXPECT_EQ(days->text(), QString::fromLatin1(left)) << typed;
    }
    days->clear();
    // Typed keys pass through the box's input check, which setText would skip. Of the five
    // characters only the 1 is accepted.
    QTest::keyClicks(days, QStringLiteral("a-1.x"));
    EXPECT_EQ(days->text(), QStringLiteral("1")) << "digits only";
}

TEST_F(MainWindowLogTest, AMergeThatFailsIsReported)
{
    frmMain* window = open();
    window->setLogLockWait(1, 0ms);
    // A folder under the log's name makes opening the log fail for a reason other than a lock.
    // Such a failure goes to the reports, not to the messages.
    QDir(folder.path()).mkdir(QStringLiteral("Zorvex.log"));
    write(tmpLog(), "19.12.2026 10:00:00 - eins\r\n");
    reports.clear();
    window->SaveTmpLog();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("SaveTmpLog"))) << reports[0].toStdString();
    EXPECT_TRUE(QFile::exists(tmpLog())) << "kept for the next merge";
    QDir(folder.path()).rmdir(QStringLiteral("Zorvex.log"));
}
