#include "ArchiveTestSupport.h"

#include "core/RunState.h"
#include "search/ArchiveMemberPath.h"
#include "search/ArchiveScratchFolder.h"
#include "search/RunSignals.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path)
{
    return QFile::encodeName(path);
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString WriteCopy(const ArchiveScratchFolder& scratch, const char* name, const QByteArray& bytes)
{
    MemberCopyFile copy;
    QString error;
    if (!copy.Create(scratch, MemberName::Parse(name), bytes.size(), error) || !copy.Write(bytes.constData(), bytes.size(), error)
        || !copy.Finish(error))
        return QString();
    return QString::fromStdString(copy.Path());
}

QStringList RunFolders(const QString& base)
{
    return QDir(base).entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::Hidden);
}

// The base is the user's own: a private cache folder stands in for the default during the tests.
class ArchiveScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", Bytes(cache.path()));
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", previousCache); }

    QString DefaultBase() const { return cache.path() + QStringLiteral("/Zorvex"); }

    QTemporaryDir cache;
    QByteArray previousCache;
};

// Another user's folder, one that others may write, a link, "/" and the home folder are never
// used as a base: the run folder goes below the user's cache folder instead, and the refused
// folder is left as it was.
TEST_F(ArchiveScratchFolderTest, UsesOnlyAPrivateFolderOfTheUserAsBase)
{
    QTemporaryDir parent;
    const QString own = parent.filePath(QStringLiteral("own"));
    const QString shared = parent.filePath(QStringLiteral("shared"));
    const QString link = parent.filePath(QStringLiteral("link"));
    const QString foreign = parent.filePath(QStringLiteral("foreign"));
    const QString missing = parent.filePath(QStringLiteral("new/below"));
    for (const QString& folder : {own, shared, foreign})
        ASSERT_TRUE(QDir().mkpath(folder));
    chmod(Bytes(own).constData(), 0755);
    chmod(Bytes(shared).constData(), 0777);
    ASSERT_EQ(symlink(Bytes(own).constData(), Bytes(link).constData()), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(Bytes(foreign).constData(), 65534, 65534), 0);
    }

    struct Case {
        QString configured;
        QString base;  // where the run folder is to be
    };
    std::vector<Case> cases = {
        {own, own},
        {QStringLiteral("  ") + own + QStringLiteral("  "), own},
        {missing, missing},
        {shared, DefaultBase()},
        {link, DefaultBase()},
        {QStringLiteral("/"), DefaultBase()},
        {QDir::homePath(), DefaultBase()},
        {QString(), DefaultBase()},
        {QStringLiteral("relative/folder"), DefaultBase()},
    };
    if (root)
        cases.push_back({foreign, DefaultBase()});
    for (const Case& c : cases) {
        ArchiveScratchFolder scratch;
        const QString path = scratch.Prepare(c.configured);
        ASSERT_FALSE(path.isEmpty()) << c.configured.toStdString();
        EXPECT_EQ(QFileInfo(path.chopped(1)).path(), c.base) << c.configured.toStdString();
        struct stat st {};
        ASSERT_EQ(lstat(Bytes(path.chopped(1)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700U);
        scratch.Remove();
        EXPECT_FALSE(QFileInfo::exists(path)) << c.configured.toStdString();
        EXPECT_TRUE(QFileInfo(c.base).isDir()) << "the base is never deleted";
    }
    EXPECT_TRUE(RunFolders(shared).isEmpty());
    EXPECT_TRUE(RunFolders(QDir::homePath()).isEmpty());
}

// A folder of the run swapped for a link to someone's folder while the run goes on: new copies
// and the clean-up still act on the run's own folder through its descriptor; the linked folder
// keeps every file.
TEST_F(ArchiveScratchFolderTest, AFolderSwappedForALinkDuringTheRunLeadsNowhere)
{
    QTemporaryDir base;
    QTemporaryDir victim;
    Put(victim.filePath(QStringLiteral("precious.txt")), "precious");
    ASSERT_TRUE(QDir().mkpath(victim.filePath(QStringLiteral("sub"))));
    Put(victim.filePath(QStringLiteral("sub/inner.txt")), "inner");

    ArchiveScratchFolder scratch;
    const QString run = scratch.Prepare(base.path());
    ASSERT_FALSE(run.isEmpty());
    ASSERT_FALSE(WriteCopy(scratch, "before.txt", "before").isEmpty());
    const QString moved = base.filePath(QStringLiteral("moved"));
    ASSERT_EQ(rename(Bytes(run.chopped(1)).constData(), Bytes(moved).constData()), 0);
    ASSERT_EQ(symlink(Bytes(victim.path()).constData(), Bytes(run.chopped(1)).constData()), 0);

    const QString after = WriteCopy(scratch, "after.txt", "after");
    ASSERT_FALSE(after.isEmpty());
    scratch.Remove();

    EXPECT_EQ(QDir(victim.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("precious.txt"), QStringLiteral("sub")}));
    EXPECT_TRUE(QFileInfo::exists(victim.filePath(QStringLiteral("sub/inner.txt"))));
    EXPECT_TRUE(QDir(moved).isEmpty()) << "the copies went into the run's own folder and were removed there";
    EXPECT_TRUE(QFileInfo(run.chopped(1)).isSymLink()) << "the link itself is not the run's to remove";
}

// A run that ends without cleaning up (killed, crashed) leaves its folder; the next Prepare below
// the same base removes it, however deep, and leaves the folder of a live run alone.
TEST_F(ArchiveScratchFolderTest, NextRunRemovesFoldersWhoseOwnerIsGone)
{
    QTemporaryDir base;
    ArchiveScratchFolder live;
    const QString livePath = live.Prepare(base.path());
    ASSERT_FALSE(livePath.isEmpty());

    const pid_t child = fork();
    if (child == 0) {
        ArchiveScratchFolder abandoned;
        const QString path = abandoned.Prepare(base.path());
        QString deep = path;
        for (int level = 0; level < 300; ++level)
            deep += QStringLiteral("d/");
        QDir().mkpath(deep);
        QFile file(deep + QStringLiteral("x.bin"));
        file.open(QIODevice::WriteOnly);
        _exit(path.isEmpty() ? 1 : 0);  // no destructor: the folder stays behind
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(RunFolders(base.path()).size(), 2);
    // A folder of an older build without any lock is abandoned too.
    ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("run-oldstyle/a/b"))));

    ArchiveScratchFolder next;
    const QString nextPath = next.Prepare(base.path());
    ASSERT_FALSE(nextPath.isEmpty());
    QStringList expected{QFileInfo(livePath.chopped(1)).fileName(), QFileInfo(nextPath.chopped(1)).fileName()};
    expected.sort();
    EXPECT_EQ(RunFolders(base.path()), expected);
}

// SIGINT, SIGTERM or SIGHUP in the middle of an extraction cancel the run; the run folder is
// removed, then the process ends by the signal.
TEST_F(ArchiveScratchFolderTest, SignalDuringAnExtractionCancelsAndCleansUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Fixture fixtures;
    std::vector<ZipItem> items;
    for (int i = 0; i < 20; ++i)
        items.push_back({"m" + std::to_string(i) + ".bin", QByteArray(1000 + i, 'x')});
    const std::string zip = fixtures.Path(QStringLiteral("many.zip"));
    ASSERT_TRUE(WriteZip(zip, items));
    QTemporaryDir base;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                ArchiveHarness run(true);
                run.scratch.Prepare(base.path());
                const CancelOnSignals cancelOnSignals;
                int filed = 0;
                run.members.SetFileReceiver([&](const CandidateFile&) {
                    if (++filed == 3)
                        std::raise(signal);
                    return true;
                });
                run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);
                if (filed != 3 || RunState != RunCancel || cancelOnSignals.Caught() != signal)
                    _exit(1);
                run.scratch.Remove();
                cancelOnSignals.Reraise();
                _exit(2);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_TRUE(RunFolders(base.path()).isEmpty()) << signal;
    }
}

}  // namespace
