/*
 * Checks how ProgramLog::SaveTmpLog moves the lines of a temporary log to the end of the program
 * log, and how that gets along with the pruning by Cut_Logfile. The rule behind the tests is all
 * or nothing: either every line arrives and the temporary log is gone, or the temporary log stays
 * whole and the program log is as before. The tests work on real files in the fixture's folder and
 * provoke real system errors to reach the failure paths.
 */
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "process/ProgramLog.h"
#include "process/modMain_LogPruning.h"

#include <QDir>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

class ProgramLogTest : public CoreFixture {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    void write(const char* name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // A file that cannot be opened gives nullopt, an empty one an empty array. The tables below
    // need that difference to tell a missing log from an empty one.
    std::optional<QByteArray> content(const char* name) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    ProgramLog::MergeOutcome merge() const { return mergeInto(path("Zorvex.log")).outcome; }

    ProgramLog::MergeResult mergeInto(const QString& programLog) const
    {
        return ProgramLog::SaveTmpLog(path("tmp.log"), programLog, 2, 10ms);
    }
};

}  // namespace

TEST_F(ProgramLogTest, MergeAppendsEveryLineWithCrLfAndRemovesTheTemporaryLog)
{
    // Line ends are made uniform on the way: "a\nb" arrives as "a\r\nb\r\n". An empty temporary
    // log counts as nothing to merge but is removed all the same, since the loop expects no
    // tmp.log after any case.
    const struct {
        const char* label;
        std::optional<QByteArray> tmp;
        std::optional<QByteArray> log;
        ProgramLog::MergeOutcome outcome;
        std::optional<QByteArray> logAfter;
    } cases[] = {
        {"no temporary log", std::nullopt, QByteArray("alt\r\n"), ProgramLog::MergeOutcome::NothingToMerge,
         QByteArray("alt\r\n")},
        {"empty temporary log", QByteArray(), QByteArray("alt\r\n"), ProgramLog::MergeOutcome::NothingToMerge,
         QByteArray("alt\r\n")},
        {"program log missing", QByteArray("a\r\nb\r\n"), std::nullopt, ProgramLog::MergeOutcome::Merged,
         QByteArray("a\r\nb\r\n")},
        {"last line without end, LF lines", QByteArray("a\nb"), QByteArray("alt\r\n"), ProgramLog::MergeOutcome::Merged,
         QByteArray("alt\r\na\r\nb\r\n")},
        {"no temporary log, no program log", std::nullopt, std::nullopt, ProgramLog::MergeOutcome::NothingToMerge,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Both files go first, because a case may leave a program log behind that the next one
        // expects to be missing.
        QFile::remove(path("tmp.log"));
        QFile::remove(path("Zorvex.log"));
        if (c.tmp)
            write("tmp.log", *c.tmp);
        if (c.log)
            write("Zorvex.log", *c.log);
        EXPECT_EQ(merge(), c.outcome) << c.label;
        EXPECT_EQ(content("Zorvex.log"), c.logAfter) << c.label;
        EXPECT_FALSE(QFile::exists(path("tmp.log"))) << c.label;
    }
}

TEST_F(ProgramLogTest, ALockedLogKeepsTheTemporaryLogForTheNextMergeAndStopsThePruning)
{
    write("tmp.log", "14.12.2026 10:00:00 - neu\r\n");
    write("Zorvex.log", "01.01.2020 10:00:00 - alt\r\n");
    {
        // The lock is held by this same process, so it must conflict between two separate opens of
        // the file. Classic fcntl record locks would not do that, as they never block their own
        // process. The end of the block releases it, and the merge after it succeeds.
        ZxResult<OsFile> held = ProgramLog::OpenLocked(path("Zorvex.log"), O_RDONLY);
        ASSERT_TRUE(held);
        EXPECT_EQ(merge(), ProgramLog::MergeOutcome::Locked);
        EXPECT_EQ(content("tmp.log"), QByteArray("14.12.2026 10:00:00 - neu\r\n"));
        // Cut_Logfile returns an empty string on success and a message otherwise.
        EXPECT_FALSE(modMain::Cut_Logfile(path("Zorvex.log"), 10).isEmpty()) << "the pruning waits its turn";
        EXPECT_EQ(content("Zorvex.log"), QByteArray("01.01.2020 10:00:00 - alt\r\n"));
    }
    EXPECT_EQ(merge(), ProgramLog::MergeOutcome::Merged);
    EXPECT_EQ(content("Zorvex.log"), QByteArray("01.01.2020 10:00:00 - alt\r\n14.12.2026 10:00:00 - neu\r\n"));
    EXPECT_FALSE(QFile::exists(path("tmp.log")));
}

TEST_F(ProgramLogTest, TheLockFollowsALogThatThePruningReplaced)
{
    write("Zorvex.log", "01.01.2020 10:00:00 - alt\r\n19.12.2026 10:00:00 - jung\r\n");
    EXPECT_EQ(modMain::Cut_Logfile(path("Zorvex.log"), 10), QString());
    EXPECT_EQ(content("Zorvex.log"), QByteArray("19.12.2026 10:00:00 - jung\r\n"));
    // However the pruning puts the shortened log in place, the merge has to lock and extend the
    // file that carries the name now. The new line must therefore stand behind the one that was
    // kept.
    write("tmp.log", "x\r\n");
    EXPECT_EQ(merge(), ProgramLog::MergeOutcome::Merged);
    EXPECT_EQ(content("Zorvex.log"), QByteArray("19.12.2026 10:00:00 - jung\r\nx\r\n"));
}

// A merge that cannot finish says what failed and keeps the temporary log whole; the program log
// keeps no part of it, so the next merge adds every line once.
TEST_F(ProgramLogTest, AFailedMergeKeepsTheTemporaryLogAndLeavesNoPartOfIt)
{
    const QByteArray lines = QByteArray("19.12.2026 10:00:00 - eine Zeile, die den Platz füllt\r\n").repeated(100);
    // Each case fails at another step. A folder cannot be opened for writing, which gives EISDIR.
    // /dev/full opens normally but answers every write with ENOSPC. In the last case the source
    // itself is a folder and cannot be read.
    const struct {
        const char* label;
        const char* programLog;
        bool tmpIsFolder;
        int32_t errnoValue;
    } cases[] = {
        {"the program log is a folder", "Zorvex.log.d", false, EISDIR},
        {"the disk is full", "/dev/full", false, ENOSPC},
        {"the temporary log cannot be read", "Zorvex.log", true, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The folder is emptied and made again for each case, since tmp.log is a file in some
        // cases and a folder in another, and the two cannot share the name.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        QDir(folder.path()).mkdir(QStringLiteral("Zorvex.log.d"));
        if (c.tmpIsFolder)
            QDir(folder.path()).mkdir(QStringLiteral("tmp.log"));
        else
            write("tmp.log", lines);
        const QString programLog = c.programLog[0] == '/' ? QString::fromLatin1(c.programLog) : path(c.programLog);

        const ProgramLog::MergeResult merged = mergeInto(programLog);

        EXPECT_EQ(merged.outcome, ProgramLog::MergeOutcome::Failed);
        EXPECT_EQ(merged.failure.number, c.errnoValue);
        EXPECT_TRUE(QFile::exists(path("tmp.log")));
        // content() cannot read a folder, so for that case only its existence is checked.
        if (!c.tmpIsFolder) {
            EXPECT_EQ(content("tmp.log"), lines);
        }
    }
}

// A file-size limit lets the append stop part-way, as a full disk does.
TEST_F(ProgramLogTest, AnAppendThatStopsPartWayIsTakenBack)
{
    const QByteArray earlier = QByteArray("01.12.2026 10:00:00 - alt\r\n").repeated(100);
    const QByteArray lines = QByteArray("19.12.2026 10:00:00 - neu\r\n").repeated(100);
    write("Zorvex.log", earlier);
    write("tmp.log", lines);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would end the process by default. Once it is ignored, a write beyond the limit fails
    // with EFBIG instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Both logs are 100 lines of 27 bytes, so the limit is 2700 + 1350 = 4050 bytes and half of
    // the new lines fit. Only the soft limit is lowered, so it can be raised again without
    // privileges.
    small.rlim_cur = static_cast<rlim_t>(earlier.size() + lines.size() / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const ProgramLog::MergeResult merged = mergeInto(path("Zorvex.log"));

    // The limit holds for the whole process, so it is lifted before anything else is checked or
    // written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(merged.outcome, ProgramLog::MergeOutcome::Failed);
    EXPECT_EQ(merged.failure.number, EFBIG);
    EXPECT_EQ(content("Zorvex.log"), earlier);
    EXPECT_EQ(content("tmp.log"), lines);

    // With the limit gone, the same temporary log is merged in full. Had the first attempt left
    // its 1350 bytes behind, half of the lines would now appear twice.
    EXPECT_EQ(merge(), ProgramLog::MergeOutcome::Merged);
    EXPECT_EQ(content("Zorvex.log"), earlier + lines);
}
