/*
 * Pins down how archive member names are split and judged, and how extracted bytes become files in
 * a run's scratch folder. MemberName::Parse feeds MemberCopyFile, whose calls go Create, Write,
 * Finish; a copy that never finishes takes its file with it when destroyed. The fixture prepares a
 * fresh scratch folder for each test and finds the copies in it by their leading "m". Later tests
 * cover the free-space budget that Create obeys, and the removal of copies, one at a time or in a
 * batch.
 */
#include "SearchTestSupport.h"

#include "search/ArchiveMemberPath.h"
#include "search/ArchiveScratchFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Both slash styles separate parts, and empty or "." parts drop out, so "./a//b/./c.txt" gives
// folder "a/b" and name "c.txt". Dots inside a longer part do no harm, as in "a..b/..c", but
// "a/.." is refused even though it does not climb above its start. Absolute and drive names are
// still split, with Safe false.
TEST(MemberNameTest, ParsesSeparatorsAndMarksNamesThatLeaveTheFolder)
{
    struct Case {
        const char* raw;
        const char* folder;  // nullptr: not looked at
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"root.txt", "", "root.txt", true},
        {"a/b/c.txt", "a/b", "c.txt", true},
        {"a\\b\\c.txt", "a/b", "c.txt", true},
        {"./a//b/./c.txt", "a/b", "c.txt", true},
        {"a..b/..c", "a..b", "..c", true},
        {"../x", nullptr, nullptr, false},
        {"a/../../x", nullptr, nullptr, false},
        {"..\\..\\x", nullptr, nullptr, false},
        {"/etc/passwd", "etc", "passwd", false},
        {"\\server\\x", "server", "x", false},
        {"C:/x.txt", "C:", "x.txt", false},
        {"c:x.txt", "", "c:x.txt", false},
        {"", "", "", false},
        {"a/..", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        const MemberName member = MemberName::Parse(c.raw);
        if (c.folder) {
            EXPECT_EQ(member.Folder, c.folder) << c.raw;
            EXPECT_EQ(member.Name, c.name) << c.raw;
        }
        EXPECT_EQ(member.Safe, c.safe) << c.raw;
    }
    EXPECT_EQ(MemberName::FromRow(QStringLiteral("a/b"), QStringLiteral("c.txt")).InnerPath(), "a/b/c.txt");
    // An empty folder must not leave a leading slash in the inner path.
    EXPECT_EQ(MemberName::FromRow(QString(), QStringLiteral("c.txt")).InnerPath(), "c.txt");
}

class MemberCopyFileTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so no test runs on an unprepared
    // folder.
    void SetUp() override { ASSERT_FALSE(scratch.Prepare(base.path()).isEmpty()); }

    QStringList Files() const
    {
        // The pattern picks the generated copy names and passes over the run folder's owner.lock.
        QStringList files = QDir(scratch.Path()).entryList({QStringLiteral("m*")}, QDir::Files | QDir::Hidden);
        return files;
    }

    // Declared before scratch, so it is destroyed after it and the parent folder still exists
    // while scratch cleans up.
    QTemporaryDir base;
    ArchiveScratchFolder scratch;
};

TEST_F(MemberCopyFileTest, EveryCopyGetsAFlatNameOfItsOwnAndNeverReplacesAFile)
{
    QString error;
    std::vector<std::string> paths;
    // Both rounds use the same member name and size, so the generated file name alone keeps the
    // second copy from replacing the first.
    for (const char* text : {"first", "again"}) {
        MemberCopyFile copy;
        ASSERT_TRUE(copy.Create(scratch, MemberName::Parse("a/b/c.txt"), 5, error)) << error.toStdString();
        ASSERT_TRUE(copy.Write(text, 5, error));
        ASSERT_TRUE(copy.Finish(error));
        // scratch.Path() ends in a slash, which path() leaves off. Equality shows that the
        // member's folders "a/b" are not recreated on disk.
        EXPECT_EQ(QFileInfo(QString::fromStdString(copy.Path())).path() + u'/', scratch.Path());
        EXPECT_TRUE(copy.Name().ends_with(".txt"));
        paths.push_back(copy.Path());
    }
    ASSERT_NE(paths[0], paths[1]);
    QFile file(QString::fromStdString(paths[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "first");
    EXPECT_EQ(Files().size(), 2);
}

// A member that gives more bytes than its header declares is damaged: its copy stops there.
TEST_F(MemberCopyFileTest, TakesNoByteBeyondTheDeclaredSizeAndNoFewer)
{
    QString error;
    MemberCopyFile oversized;
    ASSERT_TRUE(oversized.Create(scratch, MemberName::Parse("bomb.bin"), 4, error));
    EXPECT_TRUE(oversized.Write("abc", 3, error));
    // 3 bytes are in and 2 more would make 5 against a declared 4, so this Write fails without
    // waiting for Finish.
    EXPECT_FALSE(oversized.Write("de", 2, error));
    EXPECT_EQ(error, OversizedMemberText());

    MemberCopyFile truncated;
    ASSERT_TRUE(truncated.Create(scratch, MemberName::Parse("short.bin"), 4, error));
    EXPECT_TRUE(truncated.Write("abc", 3, error));
    // A shortfall can show only at Finish, since more bytes might still have come: here 3 of 4.
    // The failure also empties Path(), so a caller gets no name for the partial copy.
    EXPECT_FALSE(truncated.Finish(error));
    EXPECT_EQ(error, TruncatedMemberText());
    EXPECT_TRUE(truncated.Path().empty());
}

TEST_F(MemberCopyFileTest, UnfinishedCopyIsRemoved)
{
    QString error;
    std::string path;
    {
        // The inner scope ends the copy's life without a Finish, which is what deletes the file;
        // the path is saved first to look for it afterwards.
        MemberCopyFile copy;
        ASSERT_TRUE(copy.Create(scratch, MemberName::Parse("part.bin"), 8, error));
        ASSERT_TRUE(copy.Write("half", 4, error));
        path = copy.Path();
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_TRUE(Files().isEmpty());
    MemberCopyFile unsafe;
    EXPECT_FALSE(unsafe.Create(scratch, MemberName::Parse("../x"), 1, error));
    EXPECT_EQ(error, UnsafePathText());
}

// A member is extracted only while the file system keeps at least 10 % and 1 GiB free after it.
TEST_F(MemberCopyFileTest, BudgetKeepsTenPercentAndOneGiBFree)
{
    constexpr int64_t GiB = int64_t{1} << 30;
    struct Case {
        int64_t available, total, size;
        bool allowed;
    };
    // The floor is the larger of 1 GiB and a tenth of the total. With 4 GiB in total a tenth is
    // only 0.4 GiB, so 1 GiB rules; with 20 GiB the tenth is 2 GiB, and 100 bytes out of 2 GiB +
    // 100 just fit.
    const Case cases[] = {
        {GiB + 100, 4 * GiB, 100, true},         // the 1 GiB floor, just kept
        {GiB + 100, 4 * GiB, 101, false},        // one byte below it
        {2 * GiB + 100, 20 * GiB, 100, true},    // 10 % of 20 GiB is the larger floor
        {2 * GiB + 100, 20 * GiB, 101, false},
        {GiB / 2, 4 * GiB, 0, false},            // below the floor already: not even an empty member
        {100 * GiB, 200 * GiB, -1, false},       // no size is no budget
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that BudgetAllows and Create both decide on this case's
        // numbers instead of the real disk's.
        scratch.SetSpaceProbe([&](int, ArchiveScratchFolder::Space& space) {
            space = {c.available, c.total};
            return true;
        });
        QString reason;
        EXPECT_EQ(scratch.BudgetAllows(c.size, reason), c.allowed) << c.available << " " << c.size;
        // Create has to agree with BudgetAllows. An allowed copy is never finished, so it vanishes
        // at the end of the pass and the folder is empty after the loop.
        MemberCopyFile copy;
        QString error;
        EXPECT_EQ(copy.Create(scratch, MemberName::Parse("m.bin"), c.size, error), c.allowed);
        if (!c.allowed) {
            EXPECT_TRUE(error.contains(QStringLiteral("1 GiB"))) << error.toStdString();
        }
    }
    EXPECT_TRUE(Files().isEmpty());
}

// A copy no comparison needs loses its bytes at once; its old name never shows another member's
// bytes, and a second name of a file goes without touching the first.
TEST_F(MemberCopyFileTest, RemovedCopiesLeaveNoBytesAndNoNameToAnotherMember)
{
    QString error;
    // EXPECT instead of ASSERT: a googletest ASSERT returns without a value, which a lambda
    // returning the path cannot do.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        MemberCopyFile copy;
        EXPECT_TRUE(copy.Create(scratch, MemberName::Parse(name), bytes.size(), error));
        EXPECT_TRUE(copy.Write(bytes.constData(), bytes.size(), error));
        EXPECT_TRUE(copy.Finish(error));
        return copy.Path();
    };
    const std::string first = write("first.bin", "first bytes");
    scratch.RemoveCopy(QFileInfo(QString::fromStdString(first)).fileName().toStdString());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(first)));
    const std::string second = write("second.bin", "second");
    // A removed copy's name is not handed out again, so a path kept from before cannot lead to
    // another member's bytes.
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(first)));

    std::string linked;
    const std::string secondName = QFileInfo(QString::fromStdString(second)).fileName().toStdString();
    // linked receives a second name for the same file; removing that name must leave the first one
    // readable.
    ASSERT_TRUE(scratch.LinkCopy(secondName, "again.bin", linked));
    scratch.RemoveCopy(linked);
    QFile file(QString::fromStdString(second));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    EXPECT_EQ(Files(), QStringList{QString::fromStdString(secondName)});
    // Sums all files, not just those Files() matches, so a total of 6, the length of "second",
    // also rules out bytes left under some other name.
    int64_t bytes = 0;
    for (const QFileInfo& info : QDir(scratch.Path()).entryInfoList(QDir::Files | QDir::Hidden))
        bytes += info.size();
    EXPECT_EQ(bytes, 6) << "nothing but the one copy holds bytes";
}

// Small copies no comparison needs go together once they hold enough bytes to matter.
TEST_F(MemberCopyFileTest, SmallReleasedCopiesGoTogether)
{
    QString error;
    std::vector<std::string> names;
    for (int i = 0; i < 65; ++i) {
        MemberCopyFile copy;
        ASSERT_TRUE(copy.Create(scratch, MemberName::Parse("small.bin"), 1, error));
        ASSERT_TRUE(copy.Write("x", 1, error));
        ASSERT_TRUE(copy.Finish(error));
        names.push_back(copy.Name());
    }
    // Each as large as its member declared: just below the size that goes at once.
    const int64_t size = ArchiveScratchFolder::ReleasedAtOnce - 1;
    // The size passed in is what counts towards the batch, not the single byte each file holds.
    // After 64 releases nothing is deleted yet; the 65th reaches the limit and takes all 65 files
    // with it.
    for (int i = 0; i < 64; ++i)
        scratch.ReleaseCopy(names[i], size);
    EXPECT_EQ(Files().size(), 65) << "64 of them hold less than ReleasedTogether";
    scratch.ReleaseCopy(names[64], size);
    EXPECT_TRUE(Files().isEmpty());
}

}  // namespace
