#include "tests/setup/MainWindowFixture.h"

#include "process/ProgramLog.h"

#include <fcntl.h>

namespace {

using namespace std::chrono_literals;

class MainWindowLogTest : public MainWindowFixture {
protected:
    QString tmpLog() const { return folder.filePath(Process().TmpLogName); }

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
    window->setLogLockWait(1, 0ms);
    write(tmpLog(), "19.12.2026 10:00:00 - eins\r\n");
    messages.clear();
    {
        ZxResult<OsFile> held = ProgramLog::OpenLocked(ProgramLog::Path(), O_RDONLY | O_CREAT);
        ASSERT_TRUE(held);
        window->SaveTmpLog();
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
