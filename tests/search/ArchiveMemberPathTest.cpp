#include "SearchTestSupport.h"

#include "search/ArchiveMemberPath.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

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
    EXPECT_EQ(MemberName::FromRow(QString(), QStringLiteral("c.txt")).InnerPath(), "c.txt");
}

TEST(ArchiveSubfolderTest, EveryArchiveHasItsOwnFolderDirectlyBelowTheRunFolder)
{
    const QString run = QStringLiteral("/tmp/run-x/");
    const std::string a = ArchiveMemberPath::ArchiveSubfolder(run, "/data/x.zip");
    EXPECT_EQ(a, ArchiveMemberPath::ArchiveSubfolder(run, "/data/x.zip"));
    EXPECT_NE(a, ArchiveMemberPath::ArchiveSubfolder(run, "/data/y.zip"));
    EXPECT_NE(a, ArchiveMemberPath::ArchiveSubfolder(run, "/data//x.zip"));
    EXPECT_EQ(QFileInfo(QString::fromStdString(ArchiveMemberPath::ArchiveSubfolder(run, "/../../etc"))).path(),
              QStringLiteral("/tmp/run-x"));
}

class MemberCopyFileTest : public ::testing::Test {
protected:
    std::string Subfolder() const { return (run.path() + QStringLiteral("/archive")).toStdString(); }
    QTemporaryDir run;
};

TEST_F(MemberCopyFileTest, WritesTheCopyAtItsInnerPathAndNeverReplacesAFile)
{
    QString error;
    {
        MemberCopyFile copy;
        ASSERT_TRUE(copy.Create(Subfolder(), MemberName::Parse("a/b/c.txt"), error)) << error.toStdString();
        ASSERT_TRUE(copy.Write("first", 5, error));
        ASSERT_TRUE(copy.Finish(error));
        EXPECT_EQ(copy.Path(), Subfolder() + "/a/b/c.txt");
    }
    MemberCopyFile second;
    EXPECT_FALSE(second.Create(Subfolder(), MemberName::Parse("a\\b\\c.txt"), error));
    QFile file(QString::fromStdString(Subfolder() + "/a/b/c.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "first");
}

TEST_F(MemberCopyFileTest, NeverFollowsALinkPlantedInTheFolderTree)
{
    QTemporaryDir outside;
    QDir().mkpath(QString::fromStdString(Subfolder()));
    ASSERT_EQ(symlink(outside.path().toLocal8Bit().constData(), (Subfolder() + "/a").c_str()), 0);
    ASSERT_EQ(symlink((outside.path() + QStringLiteral("/target")).toLocal8Bit().constData(),
                      (Subfolder() + "/b").c_str()),
              0);

    QString error;
    MemberCopyFile throughFolder;
    EXPECT_FALSE(throughFolder.Create(Subfolder(), MemberName::Parse("a/x.txt"), error));
    MemberCopyFile ontoLink;
    EXPECT_FALSE(ontoLink.Create(Subfolder(), MemberName::Parse("b"), error));
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

TEST_F(MemberCopyFileTest, UnfinishedCopyIsRemoved)
{
    QString error;
    std::string path;
    {
        MemberCopyFile copy;
        ASSERT_TRUE(copy.Create(Subfolder(), MemberName::Parse("part.bin"), error));
        ASSERT_TRUE(copy.Write("half", 4, error));
        path = copy.Path();
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    MemberCopyFile unsafe;
    EXPECT_FALSE(unsafe.Create(Subfolder(), MemberName::Parse("../x"), error));
    EXPECT_EQ(error, UnsafePathText());
}

}  // namespace
